#include "WorkerThread.h"

#include <QPointer>
#include <utility>

namespace zolt {

QThread* StartWorkerThread(QObject* owner, std::function<void()> work, QThread* const& current,
                           std::function<void()> finished) {
  QThread* thread = QThread::create(std::move(work));
  const QPointer<QThread> guard(thread);
  QObject::connect(
      thread, &QThread::finished, owner,
      [guard, &current, finished = std::move(finished)] {
        if (guard && guard == current) finished();
      },
      Qt::QueuedConnection);
  thread->start(QThread::LowPriority);
  return thread;
}

}  // namespace zolt
