// The list of harnesses and what they share: checks that abort, the expected-error guard and a
// scratch folder for the readers and writers that work on paths.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "FuzzHarness.h"
#include "platform/FileIO.h"

namespace zolt::fuzz {
namespace {

constexpr std::array<TFuzzHarness, 6> kHarnesses = {{
    {"ini", &FuzzIniFile},
    {"plain", &FuzzPlainScript},
    {"scheme", &FuzzSchemeFile},
    {"pattern", &FuzzPattern},
    {"scanner", &FuzzScanner},
    {"lsp", &FuzzLanguageServer},
}};

// Removes the folder and everything in it when the process ends normally.
class TScratchFolder {
 public:
  TScratchFolder() {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "zolt-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    FPath = pattern;
  }
  ~TScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }

 private:
  std::filesystem::path FPath;
};

}  // namespace

std::span<const TFuzzHarness> FuzzHarnesses() {
  return kHarnesses;
}

const TFuzzHarness* FindFuzzHarness(std::string_view name) {
  for (const TFuzzHarness& harness : kHarnesses) {
    if (harness.Name == name) return &harness;
  }
  return nullptr;
}

void Check(bool condition, std::string_view what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

bool ExpectHandled(const std::function<void()>& step,
                   const std::function<bool(std::string_view)>& isExpected) {
  try {
    step();
    return true;
  } catch (const std::runtime_error& error) {
    Check(isExpected(error.what()), std::string("unexpected error text: ") + error.what());
  }
  // Any other exception escapes: it would end the program's operation with a text that is none
  // of its messages.
  return false;
}

std::string ScratchPath(std::string_view name) {
  static const TScratchFolder folder;
  return (folder.Path() / name).string();
}

std::string WriteScratch(std::string_view name, std::string_view bytes) {
  const std::string path = ScratchPath(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  Check(out.good(), "the scratch file is written");
  return path;
}

std::string ReadScratch(const std::string& path) {
  std::optional<std::string> bytes = ReadWholeFile(path);
  Check(bytes.has_value(), "the scratch file is read");
  return std::move(*bytes);
}

}  // namespace zolt::fuzz
