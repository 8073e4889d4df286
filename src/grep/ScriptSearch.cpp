#include "ScriptSearch.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "PatternMatch.h"

namespace zolt {
namespace {

// An open script's unsaved text in place of its file.
void ReadScript(const TScriptHitReader& reader, const TScriptEntry& script,
                const std::atomic<bool>& stop, TScriptOutcome& outcome) {
  if (script.UnsavedLines) {
    reader.ReadLines(*script.UnsavedLines, script.UnsavedEncoding, stop, outcome);
  } else {
    reader.Read(script.Info, stop, outcome);
  }
}

// Helper threads scan the scripts ahead of the caller, which reports them in order. Each
// script has a slot until the caller is done with it; a ring of slots bounds how far the scans
// run ahead, and so the memory their hits take. Whoever is free scans the next script
// not yet taken, the caller too while the script it reports next is still being scanned: a
// thread sleeps only when the ring is full or nothing is left to take, since on busy cores a
// wake-up costs more than scanning a small script.
class TScanAhead {
 public:
  TScanAhead(const std::vector<TScriptEntry>& scripts, const TScriptScan& scan,
             const std::atomic<bool>& stop, unsigned helpers)
      : FScripts(scripts), FScan(scan), FStop(stop), FSlots(2 * (helpers + 1)) {
    for (unsigned i = 0; i < helpers; ++i)
      FThreads.emplace_back([this] { Work(); });
  }
  ~TScanAhead() {
    {
      const std::lock_guard lock(FMutex);
      FQuit = true;
    }
    FRoom.notify_all();
    for (std::thread& thread : FThreads)
      thread.join();
  }
  TScanAhead(const TScanAhead&) = delete;
  TScanAhead& operator=(const TScanAhead&) = delete;

  // The outcome of script index, the oldest the caller holds; nullptr when the search stops
  // first.
  const TScriptOutcome* Take(std::size_t index) {
    std::unique_lock lock(FMutex);
    while (!SlotOf(index).Ready && !FStop) {
      if (HasRoom()) {
        ScanNext(lock);
        continue;
      }
      // The stop flag is set from outside without a notification: look at it now and then.
      FCallerWaiting = true;
      FReady.wait_for(lock, std::chrono::milliseconds(20));
      FCallerWaiting = false;
    }
    return SlotOf(index).Ready ? &SlotOf(index).Outcome : nullptr;
  }

  // The caller is done with script index: its slot may take a script further on.
  void Release(std::size_t index) {
    bool wake = false;
    {
      const std::lock_guard lock(FMutex);
      SlotOf(index).Ready = false;
      FReleased = index + 1;
      wake = FHelpersWaiting > 0;
    }
    if (wake) FRoom.notify_all();
  }

 private:
  struct Slot {
    TScriptOutcome Outcome;
    bool Ready = false;
  };

  Slot& SlotOf(std::size_t index) { return FSlots[index % FSlots.size()]; }

  // A script is left to take and its slot is free.
  bool HasRoom() const { return FNext < FScripts.size() && FNext < FReleased + FSlots.size(); }

  // Takes the next script and scans it with the mutex released. Returns with lock held.
  void ScanNext(std::unique_lock<std::mutex>& lock) {
    const std::size_t index = FNext++;
    Slot& slot = SlotOf(index);
    lock.unlock();
    if (!FStop) FScan(FScripts[index], FStop, slot.Outcome);
    lock.lock();
    slot.Ready = true;
  }

  void Work() {
    std::unique_lock lock(FMutex);
    for (;;) {
      ++FHelpersWaiting;
      FRoom.wait(lock, [this] { return FQuit || FNext >= FScripts.size() || HasRoom(); });
      --FHelpersWaiting;
      if (FQuit || FNext >= FScripts.size()) return;
      ScanNext(lock);
      if (FCallerWaiting) FReady.notify_one();
    }
  }

  const std::vector<TScriptEntry>& FScripts;
  const TScriptScan& FScan;
  const std::atomic<bool>& FStop;
  std::vector<Slot> FSlots;
  std::mutex FMutex;
  std::condition_variable FReady;  // the caller waits for a slot to be scanned
  std::condition_variable FRoom;   // helpers wait for a free slot
  std::size_t FNext = 0;           // the next script to scan
  std::size_t FReleased = 0;       // scripts the caller is done with
  bool FCallerWaiting = false;
  int FHelpersWaiting = 0;
  bool FQuit = false;
  std::vector<std::thread> FThreads;
};

// The events of one script in the order a line-by-line walk makes them: each hit, with the
// dots of the lines before it, then the remaining dots, then the error that ended the script.
// False once stop is set.
bool Report(const TScriptEntry& script, const TScriptOutcome& outcome,
            const std::atomic<bool>& stop, TScriptSearchListener& listener) {
  if (stop) return false;
  listener.ScriptStarted(script);
  if (outcome.ReadError != 0) listener.ScriptUnreadable(script, outcome.ReadError);
  int dotted = 0;  // lines whose dots are out
  const auto dotsUpTo = [&](int line) {
    for (; dotted + kLinesPerProgressDot <= line; dotted += kLinesPerProgressDot)
      listener.ProgressDot();
  };
  for (const TScriptHit& hit : outcome.Hits) {
    if (stop) return false;
    dotsUpTo(hit.LineNo - 1);
    listener.LineMatched(script, hit);
  }
  dotsUpTo(outcome.LinesRead);
  if (outcome.Error) std::rethrow_exception(outcome.Error);
  return !stop;
}

// The cores this process may run on: under a CPU set fewer than the machine has, where more
// threads would only take turns on them.
unsigned UsableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) == 0)
    return static_cast<unsigned>(CPU_COUNT(&cores));
  return std::thread::hardware_concurrency();
}

}  // namespace

TScriptSearch::TScriptSearch(std::vector<TScriptEntry> scripts, const TSearchTerm& term,
                             TCaseMode caseMode)
    : FScripts(std::move(scripts)), FTerm(term.Text()), FForms(term, caseMode) {}

TScriptSearch::TScriptSearch(std::vector<TScriptEntry> scripts, std::string term,
                             TCaseMode caseMode)
    : TScriptSearch(std::move(scripts), TSearchTerm::Bytes(std::move(term)), caseMode) {}

// Beyond four, the thread that reports the scripts in order is what the search waits for: more
// threads took more CPU time and no less wall time.
unsigned TScriptSearch::DefaultWorkers() {
  return std::clamp(UsableCores(), 1u, 4u);
}

void TScriptSearch::Run(const std::atomic<bool>& stop, TScriptSearchListener& listener,
                        unsigned workers) const {
  const TScriptHitReader reader(FForms, listener.NeedsLineEncodings());
  WalkScripts(
      FScripts,
      [&reader](const TScriptEntry& script, const std::atomic<bool>& stopped,
                TScriptOutcome& outcome) { ReadScript(reader, script, stopped, outcome); },
      stop, listener, workers);
}

void WalkScripts(const std::vector<TScriptEntry>& scripts, const TScriptScan& scan,
                 const std::atomic<bool>& stop, TScriptSearchListener& listener, unsigned workers) {
  if (workers <= 1 || scripts.size() <= 1) {
    TScriptOutcome outcome;
    for (const TScriptEntry& script : scripts) {
      if (stop) return;
      scan(script, stop, outcome);
      if (!Report(script, outcome, stop, listener)) return;
    }
    return;
  }
  TScanAhead ahead(scripts, scan, stop, workers - 1);
  for (std::size_t index = 0; index < scripts.size(); ++index) {
    const TScriptOutcome* outcome = ahead.Take(index);
    if (outcome == nullptr || !Report(scripts[index], *outcome, stop, listener)) return;
    ahead.Release(index);
  }
}

}  // namespace zolt
