// Recovery copies of unsaved edits: one file per script in a private folder of the user's state
// folder, each written atomically and holding the script's path, section, time and lines, so
// that a crash, a power cut or a killed program loses no typing. A writer thread does the
// disk work, so that typing never waits for it.
#pragma once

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

  // Creates the missing folders (mode 0700) and replaces the copy atomically. Throws "Cannot
  // create file %s" and the folder errors.
  void Write(const TRecoveryCopy& copy) const;
  // nullopt when the script has no copy. A copy that cannot be read throws "Cannot read the
  // recovery copy %s" and stays where it is.
  std::optional<TRecoveryCopy> Read(const TScriptNodeInfo& script) const;
  // Throws "Cannot delete file %s" when a copy exists and cannot be removed.
  void Remove(const TScriptNodeInfo& script) const;

 private:
  void EnsureFolders() const;

  std::string FFolder;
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
  void Write(TRecoveryCopy copy);
  void Remove(const TScriptNodeInfo& script);
  // Waits until every job asked for is done, so that the store can be read.
  void Flush();

 private:
  struct TJob {
    TScriptNodeInfo Script;
    std::optional<TRecoveryCopy> Copy;  // nullopt: remove the copy
  };

  void Enqueue(TJob job);
  void Run();

  const TRecoveryStore FStore;
  const std::function<void(const std::string&)> FOnError;
  std::mutex FMutex;
  std::condition_variable FWake;
  std::condition_variable FIdle;
  std::deque<TJob> FJobs;
  bool FBusy = false;
  bool FStopping = false;
  std::thread FThread;  // last: starts once everything above is ready
};

}  // namespace zolt
