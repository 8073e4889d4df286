// The threads that the window's background checks run on: one job each, at low priority, its
// end reported back in the owner's thread.
#pragma once

#include <QThread>
#include <functional>

namespace zolt {

// Starts work on a thread of its own. finished runs in owner's thread once the thread ends,
// unless current (the owner's note of its running thread) no longer names it by then: a halted
// thread is deleted before its queued end arrives.
QThread* StartWorkerThread(QObject* owner, std::function<void()> work, QThread* const& current,
                           std::function<void()> finished);

}  // namespace zolt
