#include "RecoveryStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/FileIO.h"
#include "platform/Messages.h"

namespace zolt {
namespace {

constexpr std::string_view kMagic = "zoltscript recovery copy 1\n";

void AppendField(std::string& bytes, std::string_view field) {
  char length[24];
  const char* end = std::to_chars(length, length + sizeof length, field.size()).ptr;
  bytes.append(length, static_cast<std::size_t>(end - length));
  bytes.append(1, '\n').append(field).append(1, '\n');
}

// Reads what AppendField wrote, from the front of bytes.
class TFieldReader {
 public:
  explicit TFieldReader(std::string_view bytes) : FBytes(bytes) {}

  std::optional<std::string_view> Field() {
    const std::size_t newline = FBytes.find('\n');
    std::size_t length = 0;
    if (newline == std::string_view::npos || newline == 0) return std::nullopt;
    const auto [end, error] = std::from_chars(FBytes.data(), FBytes.data() + newline, length);
    if (error != std::errc() || end != FBytes.data() + newline) return std::nullopt;
    FBytes.remove_prefix(newline + 1);
    if (FBytes.size() <= length || FBytes[length] != '\n') return std::nullopt;
    const std::string_view field = FBytes.substr(0, length);
    FBytes.remove_prefix(length + 1);
    return field;
  }

  template <typename Number>
  std::optional<Number> NumberField() {
    const auto field = Field();
    Number number{};
    if (!field) return std::nullopt;
    const auto [end, error] = std::from_chars(field->data(), field->data() + field->size(), number);
    if (error != std::errc() || end != field->data() + field->size()) return std::nullopt;
    return number;
  }

  bool AtEnd() const { return FBytes.empty(); }

 private:
  std::string_view FBytes;
};

// FNV-1a: stable from one run and one build to the next, unlike std::hash.
std::uint64_t StableHash(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

// Letters, digits, '-' and '_' as they are; anything else, '/' and '.' included, as '_'.
std::string SafeNamePart(std::string_view text) {
  std::string part(text.substr(0, 40));
  for (char& c : part) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    if (!plain) c = '_';
  }
  return part;
}

bool IsAbsolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

// Creates each missing folder of path with mode 0700, as the XDG rules ask for the state folder.
void CreateFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      RaiseError("Cannot create folder %s", {folder});
    }
    if (slash == std::string::npos) return;
  }
}

}  // namespace

std::string EncodeRecoveryCopy(const TRecoveryCopy& copy) {
  TRecoveryEncoder encoder;
  encoder.Begin({copy.ScriptFile, false, copy.SectionName}, copy.SavedAt, copy.Lines, {});
  encoder.Continue(copy.Lines, std::chrono::steady_clock::duration::max());
  return encoder.Take();
}

std::optional<TRecoveryCopy> DecodeRecoveryCopy(std::string_view bytes) {
  if (!bytes.starts_with(kMagic)) return std::nullopt;
  TFieldReader reader(bytes.substr(kMagic.size()));
  const auto file = reader.Field();
  const auto section = reader.Field();
  const auto savedAt = reader.NumberField<std::int64_t>();
  const auto count = reader.NumberField<std::size_t>();
  // Each line takes at least three bytes: a damaged count must not reserve the memory.
  if (!file || !section || !savedAt || !count || *count > bytes.size() / 3) return std::nullopt;
  TRecoveryCopy copy{std::string(*file), std::string(*section), *savedAt, {}};
  copy.Lines.reserve(*count);
  for (std::size_t i = 0; i < *count; ++i) {
    const auto line = reader.Field();
    if (!line) return std::nullopt;
    copy.Lines.emplace_back(*line);
  }
  if (!reader.AtEnd()) return std::nullopt;
  return copy;
}

std::string DefaultRecoveryFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  std::string base;
  if (IsAbsolute(state)) {
    base = state;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home != nullptr ? home : "") + "/.local/state";
  }
  return base + "/zoltscript/recovery";
}

TRecoveryStore::TRecoveryStore(std::string folder) : FFolder(std::move(folder)) {}

std::string TRecoveryStore::PathFor(const TScriptNodeInfo& script) const {
  const std::size_t slash = script.ScriptFile.rfind('/');
  const std::string_view name =
      std::string_view(script.ScriptFile).substr(slash == std::string::npos ? 0 : slash + 1);
  std::string key = script.ScriptFile;
  key.append(1, '\0').append(script.SectionName);
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(StableHash(key)));
  return FFolder + "/" + SafeNamePart(name) + "." + SafeNamePart(script.SectionName) + "." + hash +
         ".recovery";
}

void TRecoveryStore::EnsureFolders() const {
  const std::size_t last = FFolder.rfind('/');
  const std::string programFolder = FFolder.substr(0, last);
  const std::size_t before = programFolder.rfind('/');
  if (before != std::string::npos && before > 0) CreateFolders(programFolder.substr(0, before));
  EnsurePrivateFolder(programFolder);
  EnsurePrivateFolder(FFolder);
}

void TRecoveryStore::Write(const TScriptNodeInfo& script, std::string_view encoded) const {
  EnsureFolders();
  const std::string path = PathFor(script);
  if (const TFileResult written = WriteFileAtomically(path, encoded); !written)
    RaiseFileError("Cannot create file %s", path, written.Error);
}

std::optional<TRecoveryCopy> TRecoveryStore::Read(const TScriptNodeInfo& script) const {
  const std::string path = PathFor(script);
  if (!FileStampOf(path).Exists) return std::nullopt;
  const std::optional<std::string> bytes = ReadWholeFile(path);
  std::optional<TRecoveryCopy> copy = bytes ? DecodeRecoveryCopy(*bytes) : std::nullopt;
  if (!copy) RaiseError("Cannot read the recovery copy %s", {path});
  // Two scripts whose names hash alike: the copy is the other one's.
  if (copy->ScriptFile != script.ScriptFile || copy->SectionName != script.SectionName) {
    return std::nullopt;
  }
  return copy;
}

void TRecoveryStore::Remove(const TScriptNodeInfo& script) const {
  const std::string path = PathFor(script);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) RaiseError("Cannot delete file %s", {path});
}

void TRecoveryEncoder::Begin(const TScriptNodeInfo& script, std::int64_t savedAt,
                             const TScriptLines& lines, std::string buffer) {
  if (FBegun) {
    ++FRestarts;
  } else {
    FBytes = std::move(buffer);
  }
  FBegun = true;
  FBytes.clear();
  // Grown once, here, and not by doubling while a slice runs: growing copies the whole buffer.
  std::size_t size = kMagic.size() + script.ScriptFile.size() + script.SectionName.size() + 96;
  for (const std::string& line : lines)
    size += line.size() + 24;  // the length, at most 20 digits, and two line ends
  FBytes.reserve(size);
  FBytes.append(kMagic);
  AppendField(FBytes, script.ScriptFile);
  AppendField(FBytes, script.SectionName);
  AppendField(FBytes, std::to_string(savedAt));
  AppendField(FBytes, std::to_string(lines.size()));
  FNextLine = 0;
}

bool TRecoveryEncoder::Continue(const TScriptLines& lines,
                                std::chrono::steady_clock::duration budget) {
  // Lines between two looks at the clock: a few microseconds' work.
  constexpr std::size_t kLinesPerLook = 1024;
  const bool whole = FRestarts >= kRestartsBeforeWhole;
  const auto started = std::chrono::steady_clock::now();
  while (FNextLine < lines.size()) {
    const std::size_t end = std::min(lines.size(), FNextLine + kLinesPerLook);
    for (; FNextLine < end; ++FNextLine)
      AppendField(FBytes, lines[FNextLine]);
    if (!whole && FNextLine < lines.size() &&
        std::chrono::steady_clock::now() - started >= budget) {
      return false;
    }
  }
  return true;
}

std::string TRecoveryEncoder::Take() {
  FBegun = false;
  FRestarts = 0;
  FNextLine = 0;
  return std::exchange(FBytes, {});
}

TRecoveryWriter::TRecoveryWriter(TRecoveryStore store,
                                 std::function<void(const std::string&)> onError)
    : FStore(std::move(store)), FOnError(std::move(onError)), FThread([this] { Run(); }) {}

TRecoveryWriter::~TRecoveryWriter() {
  {
    const std::lock_guard lock(FMutex);
    FStopping = true;
  }
  FWake.notify_one();
  FThread.join();
}

void TRecoveryWriter::Write(const TScriptNodeInfo& script, std::string encoded) {
  Enqueue({script, std::move(encoded)});
}

void TRecoveryWriter::Remove(const TScriptNodeInfo& script) {
  Enqueue({script, std::nullopt});
}

std::string TRecoveryWriter::TakeSpareBuffer() {
  const std::lock_guard lock(FMutex);
  return std::exchange(FSpare, {});
}

void TRecoveryWriter::Enqueue(TJob job) {
  {
    const std::lock_guard lock(FMutex);
    const auto superseded = std::find_if(FJobs.begin(), FJobs.end(), [&job](const TJob& waiting) {
      return waiting.Script.ScriptFile == job.Script.ScriptFile &&
             waiting.Script.SectionName == job.Script.SectionName;
    });
    if (superseded != FJobs.end()) {
      if (superseded->Encoded) FSpare = std::move(*superseded->Encoded);
      FJobs.erase(superseded);
    }
    FJobs.push_back(std::move(job));
  }
  FWake.notify_one();
}

void TRecoveryWriter::Flush() {
  std::unique_lock lock(FMutex);
  FIdle.wait(lock, [this] { return FJobs.empty() && !FBusy; });
}

void TRecoveryWriter::Run() {
  std::unique_lock lock(FMutex);
  for (;;) {
    FWake.wait(lock, [this] { return FStopping || !FJobs.empty(); });
    if (FJobs.empty()) return;  // stopping, and every job is done
    TJob job = std::move(FJobs.front());
    FJobs.pop_front();
    FBusy = true;
    lock.unlock();
    try {
      if (job.Encoded) {
        FStore.Write(job.Script, *job.Encoded);
      } else {
        FStore.Remove(job.Script);
      }
    } catch (const std::exception& error) {
      FOnError(error.what());
    }
    lock.lock();
    if (job.Encoded) FSpare = std::move(*job.Encoded);
    FBusy = false;
    FIdle.notify_all();
  }
}

}  // namespace zolt
