// Writes a client folder for the grep benchmarks: a main INI file listing many script files in
// the INI layout, remote and alias files, with lines that look like the client's scripts,
// about as many megabytes as asked. With --utf8, every tenth file is in UTF-8: its lines also
// take words beyond ASCII. The same arguments always give the same bytes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kFileBytes = 256 * 1024;

const std::vector<std::string> kWords = {
    "msg",      "$chan",    "$nick",   "echo",  "-a",       "notice", "kick",    "ban",
    "mode",     "+o",       "$1",      "$2-",   "%count",   "inc",    "set",     "if",
    "(",        ")",        "{",       "}",     "else",     "halt",   "return",  "$me",
    "join",     "part",     "timer1",  "0",     "60",       "hello",  "Welcome", "to",
    "the",      "server",   "channel", "#help", "$address", "*!*@*",  "$time",   "away",
    "nickserv", "identify", "Hello",   "topic", "op",       "deop",   "voice",   "whois"};

// Words of UTF-8 scripts: a copyright sign, accented names, a dash, box drawing, Cyrillic and
// an emoji.
const std::vector<std::string> kUtf8Words = {
    "\u00a9",     "caf\u00e9",          "Ren\u00e9e",
    "\u2014",     "\u2500\u2500\u2524", "\u043f\u0440\u0438\u0432\u0435\u0442",
    "na\u00efve", "\U0001F600"};

std::string Line(std::mt19937& random, bool utf8) {
  std::uniform_int_distribution<std::size_t> word(0, kWords.size() - 1);
  std::uniform_int_distribution<std::size_t> utf8Word(0, kUtf8Words.size() - 1);
  std::uniform_int_distribution<int> count(3, 12);
  const auto anyWord = [&]() -> const std::string& {
    return utf8 && random() % 4 == 0 ? kUtf8Words[utf8Word(random)] : kWords[word(random)];
  };
  std::ostringstream line;
  if (random() % 4 == 0) line << "on *:TEXT:*" << kWords[word(random)] << "*:#:";
  for (int i = count(random); i > 0; --i)
    line << anyWord() << (i > 1 ? " " : "");
  return line.str();
}

void WriteScript(const std::string& path, const std::string& section, bool utf8,
                 std::mt19937& random) {
  std::ostringstream out;
  out << "[" << section << "]\r\n";
  for (std::size_t n = 0; static_cast<std::size_t>(out.tellp()) < kFileBytes; ++n)
    out << "n" << n << "=" << Line(random, utf8) << "\r\n";
  std::ofstream(path, std::ios::binary) << out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTDIR [MEGABYTES [--utf8]]\n", argv[0]);
    return 2;
  }
  const bool someUtf8 = argc > 3 && std::string(argv[3]) == "--utf8";
  std::filesystem::create_directories(argv[1]);
  const std::string dir = std::string(argv[1]) + "/";
  const std::size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 50;
  std::mt19937 random(1999);
  std::ostringstream remote, aliases;
  remote << "[rfiles]\r\n";
  aliases << "[afiles]\r\n";
  std::size_t remoteCount = 0, aliasCount = 0;
  for (std::size_t i = 0; i < megabytes * 1024 * 1024 / kFileBytes; ++i) {
    // Every fourth file is an alias file, the others remote scripts, the first two of which
    // hold the "users" and "variables" sections.
    std::ostringstream name;
    const bool utf8 = someUtf8 && i % 10 == 9;
    if (i % 4 == 3) {
      name << "alias" << i << ".ini";
      WriteScript(dir + name.str(), "aliases", utf8, random);
      aliases << "n" << aliasCount++ << "=" << name.str() << "\r\n";
    } else {
      name << "remote" << i << ".ini";
      const char* section = remoteCount == 0 ? "users" : remoteCount == 1 ? "variables" : "script";
      WriteScript(dir + name.str(), section, utf8, random);
      remote << "n" << remoteCount++ << "=" << name.str() << "\r\n";
    }
  }
  std::ofstream(dir + "zolt.ini", std::ios::binary) << remote.str() << aliases.str();
  return 0;
}
