// Replays inputs through the fuzz harnesses without libFuzzer, so that the corpora and every
// input that once failed run with each test build.
//   fuzz_replay FUZZ_FOLDER             every harness over corpus/NAME and regressions/NAME
//   fuzz_replay NAME FILE_OR_FOLDER...  one harness over the given inputs
// A failing input aborts (the harness's check, a sanitizer or an uncaught exception); its path
// is printed first.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FuzzHarness.h"
#include "platform/FileIO.h"

namespace zolt::fuzz {
namespace {

namespace fs = std::filesystem;

// The files of a folder in name order, or the path itself when it is a file.
std::vector<fs::path> InputsAt(const fs::path& path) {
  std::vector<fs::path> inputs;
  if (fs::is_directory(path)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
  } else if (fs::is_regular_file(path)) {
    inputs.push_back(path);
  }
  return inputs;
}

std::size_t Replay(const TFuzzHarness& harness, const std::vector<fs::path>& paths) {
  std::size_t count = 0;
  for (const fs::path& path : paths) {
    for (const fs::path& input : InputsAt(path)) {
      std::fprintf(stderr, "%s: %s\n", std::string(harness.Name).c_str(), input.c_str());
      const std::optional<std::string> bytes = ReadWholeFile(input.string());
      Check(bytes.has_value(), "the input is read");
      harness.Run(*bytes);
      ++count;
    }
  }
  return count;
}

int Usage() {
  std::fprintf(stderr, "usage: fuzz_replay FUZZ_FOLDER | fuzz_replay NAME FILE_OR_FOLDER...\n");
  return 2;
}

}  // namespace
}  // namespace zolt::fuzz

int main(int argc, char** argv) {
  using namespace zolt::fuzz;
  if (argc < 2) return Usage();
  if (argc == 2) {
    const fs::path folder = argv[1];
    for (const TFuzzHarness& harness : FuzzHarnesses()) {
      const std::string name(harness.Name);
      const std::size_t count =
          Replay(harness, {folder / "corpus" / name, folder / "regressions" / name});
      std::printf("%s: %zu inputs replayed\n", name.c_str(), count);
      if (count == 0) return 1;  // a harness without a seed is a broken layout
    }
    return 0;
  }
  const TFuzzHarness* harness = FindFuzzHarness(argv[1]);
  if (harness == nullptr) return Usage();
  std::vector<fs::path> paths(argv + 2, argv + argc);
  std::printf("%zu inputs replayed\n", Replay(*harness, paths));
  return 0;
}
