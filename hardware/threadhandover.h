#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

// Marks for ThreadSanitizer where work crosses threads in an order that only Qt's own locking
// keeps: Qt is not built with the sanitizer, so its mutexes and wait conditions are invisible
// to it. PRALUNE_HAND_OVER(tag) on the giving thread and PRALUNE_TAKE_OVER(tag) on the taking
// thread, once the giver is known to be done, order everything before the one before
// everything after the other, and nothing else: a race outside that order is still reported.
// The tag is any address both sides share. Without the sanitizer both marks are empty.

#if defined(__SANITIZE_THREAD__)
#define PRALUNE_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PRALUNE_THREAD_SANITIZER 1
#endif
#endif

#ifdef PRALUNE_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#define PRALUNE_HAND_OVER(tag) __tsan_release(const_cast<void *>(static_cast<const void *>(tag)))
#define PRALUNE_TAKE_OVER(tag) __tsan_acquire(const_cast<void *>(static_cast<const void *>(tag)))
#else
#define PRALUNE_HAND_OVER(tag) static_cast<void>(tag)
#define PRALUNE_TAKE_OVER(tag) static_cast<void>(tag)
#endif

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

    void call(std::function<void()> call);

protected:
    void customEvent(QEvent *event) override;

private:
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_calls;
};
