#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

// Carries calls from other threads to the thread of the object it belongs to, for a signal with
// arguments that a pool thread would emit: the signal is emitted on the owner's thread instead.
// A queued connection would copy the arguments on the pool thread and pass the copy on under
// Qt's locks, and a receiver taking an argument by value reads it before any mark of its own
// could run; here the call waits under a lock of ours, so everything the giving thread did
// before it, the arguments included, comes before the call for the thread sanitizer as well.
// Calls run one per posted event, in the order given and in turn with the other events posted
// to the owner's thread; a call given on the owner's thread runs at once. Calls still waiting
// when the owner is destroyed are dropped with it.
class ThreadHandOver : public QObject
{
public:
    explicit ThreadHandOver(QObject *owner);
    ~ThreadHandOver() override;

    void call(std::function<void()> call);

protected:
    void customEvent(QEvent *event) override;

private:
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_calls;
};
