#include "thread_Grep.h"

#include <exception>

#include "ScriptSearch.h"
#include "platform/Messages.h"

namespace zolt {

// Turns the search's reports into outbox entries: the caption and the dots of each script, a
// result per hit. A script's reports go in at once, so that the GUI thread is disturbed once
// per script and the worker takes the lock once per script.
class TGrepThread::Listener : public TScriptSearchListener {
 public:
  explicit Listener(TGrepThread& thread) : FThread(thread) {}

  void ScriptStarted(const TScriptEntry& script) override {
    Flush();
    ++FScript;
    FCaption = FormatMessage(FThread.FCaptionPattern, {FThread.FTerm, script.Info.ScriptFile});
    FDots = 0;
  }
  void LineMatched(const TScriptEntry& script, const TScriptHit& hit) override {
    TGrepHit& result = FHits.emplace_back();
    result.Info.ScriptFile = script.Info.ScriptFile;
    result.Info.CaretPos = {FThread.FOpensAtMatch ? hit.MatchStart + 1 : 0, hit.LineNo};
    result.Info.SectionName = script.Info.SectionName;
    result.Line = hit.Line;
    result.ScriptText = script.Text;
    result.Script = FScript - 1;
    result.MatchStart = hit.MatchStart;
    result.MatchLength = hit.MatchLength;
    result.Encoding = hit.Encoding;
    if (FHits.size() >= kHitsPerPost) Flush();
  }
  void ProgressDot() override { ++FDots; }
  bool NeedsLineEncodings() const override { return true; }

  // Hands over what the current script produced so far.
  void Flush() {
    if (!FCaption) return;
    FThread.Post([this](TGrepProgress& outbox) {
      outbox.Caption = FCaption;
      outbox.Dots = FDots;
      for (TGrepHit& hit : FHits)
        outbox.Hits.push_back(std::move(hit));
    });
    FHits.clear();
  }

 private:
  // A script with very many hits hands them over in parts, so that the window fills while the
  // worker goes on.
  static constexpr std::size_t kHitsPerPost = 2000;

  TGrepThread& FThread;
  std::size_t FScript = 0;
  std::optional<std::string> FCaption;
  int FDots = 0;
  std::vector<TGrepHit> FHits;
};

TGrepThread::TGrepThread(std::vector<TScriptEntry> scripts, TSearchTerm term, QObject* parent)
    : TGrepThread(
          // The term is compiled in the worker, where an invalid one ends the search as a
          // failure.
          [scripts = std::move(scripts), term](const std::atomic<bool>& stop,
                                               TScriptSearchListener& listener) mutable {
            const TScriptSearch search(std::move(scripts), term, TCaseMode::Sensitive);
            search.Run(stop, listener);
          },
          "Searching for %s in %s", term.Text(), parent) {
  FOpensAtMatch = false;  // a search's hit opens on its line
}

TGrepThread::TGrepThread(std::vector<TScriptEntry> scripts, std::string term, QObject* parent)
    : TGrepThread(std::move(scripts), TSearchTerm::Bytes(std::move(term)), parent) {}

TGrepThread::TGrepThread(TWalk walk, std::string captionPattern, std::string term, QObject* parent)
    : QThread(parent),
      FWalk(std::move(walk)),
      FCaptionPattern(std::move(captionPattern)),
      FTerm(std::move(term)) {}

TGrepThread::~TGrepThread() {
  RequestStop();
  wait();
}

void TGrepThread::RequestStop() {
  FStop.store(true);
}

void TGrepThread::Post(const std::function<void(TGrepProgress&)>& change) {
  bool notify = false;
  {
    std::lock_guard lock(FMutex);
    change(FOutbox);
    notify = !std::exchange(FNotified, true);
  }
  if (notify) emit progressAvailable();
}

TGrepProgress TGrepThread::TakeProgress(std::size_t maxHits) {
  TGrepProgress taken;
  bool more = false;
  {
    std::lock_guard lock(FMutex);
    taken.Caption = std::exchange(FOutbox.Caption, std::nullopt);
    taken.Dots = FOutbox.Dots;
    if (FOutbox.Hits.size() <= maxHits) {
      taken.Hits = std::exchange(FOutbox.Hits, {});
    } else {
      const auto split = FOutbox.Hits.begin() + static_cast<std::ptrdiff_t>(maxHits);
      taken.Hits.assign(std::make_move_iterator(FOutbox.Hits.begin()),
                        std::make_move_iterator(split));
      FOutbox.Hits.erase(FOutbox.Hits.begin(), split);
      more = true;
    }
    FNotified = more;
  }
  // The rest comes with the next notification, after the GUI thread has run its events.
  if (more) emit progressAvailable();
  return taken;
}

bool TGrepThread::HasProgress() const {
  std::lock_guard lock(FMutex);
  return FOutbox.Caption || !FOutbox.Hits.empty();
}

std::optional<std::string> TGrepThread::Failure() const {
  std::lock_guard lock(FMutex);
  return FFailure;
}

void TGrepThread::run() {
  Listener listener(*this);
  try {
    FWalk(FStop, listener);
  } catch (const std::exception& error) {
    std::lock_guard lock(FMutex);
    FFailure = error.what();
  }
  // Also after a stop or an error: what was found stays.
  listener.Flush();
}

}  // namespace zolt
