// Stands in for `wine zoltscript-bridge.exe` in the bridge's tests: called as
// `fake-wine WINDOWS_PROGRAM`, it reads the bridge's requests from stdin and appends each to
// the file $ZOLT_FAKE_WINE_LOG as it arrived. What it does with the n-th request (counted
// over every run, from the log) is the n-th word of $ZOLT_FAKE_WINE_ANSWERS (comma-separated;
// "sent" after the last): an answer word, "exit" (ends without answering), "sent+exit"
// (answers, then ends) or "hang" (never answers).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/DdeBridgeProtocol.h"

namespace {

std::vector<std::string> Answers() {
  std::vector<std::string> words;
  const char* given = std::getenv("ZOLT_FAKE_WINE_ANSWERS");
  std::istringstream list(given != nullptr ? given : "");
  for (std::string word; std::getline(list, word, ',');)
    words.push_back(word);
  return words;
}

std::size_t RequestsLogged(const char* log) {
  std::FILE* file = std::fopen(log, "rb");
  if (file == nullptr) return 0;
  std::size_t count = 0;
  while (zolt::ReadBridgeRequest(file))
    ++count;
  std::fclose(file);
  return count;
}

}  // namespace

int main(int argc, char**) {
  const char* log = std::getenv("ZOLT_FAKE_WINE_LOG");
  if (argc != 2 || log == nullptr) return 3;
  const std::vector<std::string> answers = Answers();
  while (const auto request = zolt::ReadBridgeRequest(stdin)) {
    const std::size_t index = RequestsLogged(log);
    std::FILE* file = std::fopen(log, "ab");
    if (file == nullptr) return 3;
    const std::string bytes = zolt::FormatBridgeRequest(*request);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    const std::string word = index < answers.size() ? answers[index] : "sent";
    if (word == "exit") return 0;
    if (word == "hang") pause();
    std::printf("%s\n", word == "sent+exit" ? "sent" : word.c_str());
    std::fflush(stdout);
    if (word == "sent+exit") return 0;
  }
  return 0;
}
