// Recovery copies of unsaved edits: one file per script in a private folder of the user's state
// folder, each written atomically and holding the script's path, section, time and lines, so
// that a crash, a power cut or a killed program loses no typing. A writer thread does the
// disk work, so that typing never waits for it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "ScriptCodec.h"
#include "zoltscript_Classes.h"

namespace zolt {

struct TRecoveryCopy {
  std::string ScriptFile;
  std::string SectionName;
  std::int64_t SavedAt = 0;  // seconds since the epoch
  TScriptLines Lines;

  friend bool operator==(const TRecoveryCopy&, const TRecoveryCopy&) = default;
};

// Byte for byte: every field is stored with its length, so any byte of a line survives.
std::string EncodeRecoveryCopy(const TRecoveryCopy& copy);
// nullopt when the bytes are not a whole copy.
std::optional<TRecoveryCopy> DecodeRecoveryCopy(std::string_view bytes);

// $XDG_STATE_HOME/zoltscript/recovery, with ~/.local/state when XDG_STATE_HOME is unset (or not
// an absolute path, which the XDG rules say to ignore).
std::string DefaultRecoveryFolder();

class TRecoveryStore {
 public:
  explicit TRecoveryStore(std::string folder);

  const std::string& Folder() const { return FFolder; }
  // The copy's file: named from the script's path and section, readable by a person, with a
  // hash that keeps scripts of the same name apart.
  std::string PathFor(const TScriptNodeInfo& script) const;

  // Creates the missing folders (mode 0700) and replaces the script's copy atomically with the
  // encoded bytes. Throws "Cannot create file %s" and the folder errors.
  void Write(const TScriptNodeInfo& script, std::string_view encoded) const;
  // nullopt when the script has no copy. A copy that cannot be read throws "Cannot read the
  // recovery copy %s" and stays where it is.
  std::optional<TRecoveryCopy> Read(const TScriptNodeInfo& script) const;
  // Throws "Cannot delete file %s" when a copy exists and cannot be removed.
  void Remove(const TScriptNodeInfo& script) const;

 private:
  void EnsureFolders() const;

  std::string FFolder;
};

// A copy of the editor's lines encoded a slice at a time, so that no turn of the event loop
// spends long on a large script. The lines must not change between slices: Begin again when
// they do. After a few such restarts a copy is finished in one go, so that typing that never
// pauses still gets its copy. The buffer handed in is reused: writing into memory already in
// use costs far less than touching fresh pages.
class TRecoveryEncoder {
 public:
  void Begin(const TScriptNodeInfo& script, std::int64_t savedAt, const TScriptLines& lines,
             std::string buffer);
  // Encodes on from where the last slice ended until the budget is spent; true when complete.
  bool Continue(const TScriptLines& lines, std::chrono::steady_clock::duration budget);
  // The encoded copy; the encoder is empty afterwards.
  std::string Take();

 private:
  static constexpr int kRestartsBeforeWhole = 3;
  std::string FBytes;
  std::size_t FNextLine = 0;
  int FRestarts = 0;
  bool FBegun = false;
};

// Writes and removes copies on a thread of its own, one job at a time in the order asked; a
// newer job for a script replaces one of it still waiting.
class TRecoveryWriter {
 public:
  // onError gets an error's text; it is called on the writer thread.
  TRecoveryWriter(TRecoveryStore store, std::function<void(const std::string&)> onError);
  ~TRecoveryWriter();  // finishes the jobs asked for
  TRecoveryWriter(const TRecoveryWriter&) = delete;
  TRecoveryWriter& operator=(const TRecoveryWriter&) = delete;

  const TRecoveryStore& Store() const { return FStore; }
  void Write(const TScriptNodeInfo& script, std::string encoded);
  void Remove(const TScriptNodeInfo& script);
  // A buffer that a written copy no longer needs, to encode the next one in.
  std::string TakeSpareBuffer();
  // Waits until every job asked for is done, so that the store can be read.
  void Flush();

 private:
  struct TJob {
    TScriptNodeInfo Script;
    std::optional<std::string> Encoded;  // nullopt: remove the copy
  };

  void Enqueue(TJob job);
  void Run();

  const TRecoveryStore FStore;
  const std::function<void(const std::string&)> FOnError;
  std::mutex FMutex;
  std::condition_variable FWake;
  std::condition_variable FIdle;
  std::deque<TJob> FJobs;
  std::string FSpare;
  bool FBusy = false;
  bool FStopping = false;
  std::thread FThread;  // last: starts once everything above is ready
};

}  // namespace zolt
