#include "thread_Grep.h"

#include <exception>

#include "ScriptSearch.h"
#include "platform/Messages.h"

namespace zolt {

// Turns the search's reports into outbox entries: the caption per script, a dot per 50 lines,
// a result per hit.
class TGrepThread::Listener : public TScriptSearchListener {
 public:
  explicit Listener(TGrepThread& thread) : FThread(thread) {}

  void ScriptStarted(const TScriptNodeInfo& script) override {
    FCaption = FormatMessage("Searching for %s in %s", {FThread.FTerm, script.ScriptFile});
    Post();
  }
  void LineMatched(const TScriptNodeInfo& script, int lineNo, const std::string& line) override {
    TGrepHit hit;
    hit.Info.ScriptFile = script.ScriptFile;
    hit.Info.CaretPos = {0, lineNo};
    hit.Info.SectionName = script.SectionName;
    hit.Line = line;
    FThread.Post([&hit](TGrepProgress& outbox) { outbox.Hits.push_back(std::move(hit)); });
  }
  void ProgressDot() override {
    FCaption += '.';
    Post();
  }

 private:
  void Post() {
    FThread.Post([this](TGrepProgress& outbox) { outbox.Caption = FCaption; });
  }

  TGrepThread& FThread;
  std::string FCaption;
};

TGrepThread::TGrepThread(std::vector<TScriptNodeInfo> scripts, std::string term, QObject* parent)
    : QThread(parent), FScripts(std::move(scripts)), FTerm(std::move(term)) {}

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
    if (FStop.load()) return;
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
    if (FStop.load()) return {};
    taken.Caption = std::exchange(FOutbox.Caption, std::nullopt);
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
  return !FStop.load() && (FOutbox.Caption || !FOutbox.Hits.empty());
}

std::optional<std::string> TGrepThread::Failure() const {
  std::lock_guard lock(FMutex);
  return FFailure;
}

void TGrepThread::run() {
  try {
    const TScriptSearch search(std::move(FScripts), FTerm, TCaseMode::Sensitive);
    Listener listener(*this);
    search.Run(FStop, listener);
  } catch (const std::exception& error) {
    std::lock_guard lock(FMutex);
    FFailure = error.what();
  }
}

}  // namespace zolt
