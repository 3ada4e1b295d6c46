#include "hardware/threadhandover.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <utility>

ThreadHandOver::ThreadHandOver(QObject *owner)
    : QObject(owner)
{ }

// The last call may have been given just now on another thread: the calls are dropped under the
// lock, so that its giving comes before their end for the thread sanitizer as well.
ThreadHandOver::~ThreadHandOver()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

void ThreadHandOver::call(std::function<void()> call)
{
    if (thread() == QThread::currentThread()) {
        call();
        return;
    }
    // The event is made before the lock is let go, so that it too is ordered before the
    // taking side; Qt posts it under its own locks only.
    auto *event = new QEvent(QEvent::User);
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    QCoreApplication::postEvent(this, event);
}

void ThreadHandOver::customEvent(QEvent *)
{
    std::function<void()> call;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_calls.empty())
            return;
        call = std::move(m_calls.front());
        m_calls.pop_front();
    }
    call();
}
