/*
 * Records every QObject as it is made and destroyed through Qt's tool hooks, and checks each event
 * just before delivery against that record. objectAdded and objectRemoved keep the set of live
 * objects and move a destroyed one into the gone map with the description its first main-thread
 * event captured; eventToBeSent takes that description and, when the receiver is in the gone map,
 * aborts or notes it and swallows the event. All four containers share one mutex. watch installs
 * the three callbacks and has to run before objects exist, and takeSeen drains the notes.
 */
#include "stalereceivers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

// Qt's hooks for tools: told of every object made and gone.
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace StaleReceivers {
namespace {

// The hooks run on every thread that makes an object, and until the last object goes, after
// the process' own statics: what they keep is never destroyed.
struct Watched
{
    // Guards every container below, since the hooks fire on whatever thread makes or destroys an
    // object.
    std::mutex lock;
    std::unordered_set<QObject *> live;
    // Description taken at an object's first main-thread event; it is dropped when the object
    // goes.
    std::unordered_map<QObject *, QString> lastSeen;
    // Address of a destroyed object mapped to its last description; every value is non-empty,
    // which eventToBeSent relies on.
    std::unordered_map<QObject *, QString> gone;
    QStringList seen;
    OnStale reaction = OnStale::Note;
};

// Allocated and never freed, so hooks that run after static destruction still find it.
Watched &watched = *new Watched;

QString describe(QObject *object)
{
    QString text =
            QStringLiteral("%1 '%2'").arg(object->metaObject()->className(), object->objectName());
    if (QObject *parent = object->parent())
        text += QStringLiteral(" in %1 '%2'")
                        .arg(parent->metaObject()->className(), parent->objectName());
    return text;
}

void objectAdded(QObject *object)
{
    const std::lock_guard<std::mutex> lock(watched.lock);
    watched.live.insert(object);
    // A new object at a freed address clears the old entries, so its events are not reported as
    // stale and its name is taken afresh.
    watched.gone.erase(object);
    watched.lastSeen.erase(object);
}

void objectRemoved(QObject *object)
{
    const std::lock_guard<std::mutex> lock(watched.lock);
    // Objects made before watch was called were never inserted, so erase returns 0 and they are
    // never reported.
    if (watched.live.erase(object)) {
        const auto last = watched.lastSeen.find(object);
        // For example, a button that got an event as "QPushButton 'ok' in QDialog ''" keeps that
        // text under its address.
        watched.gone[object] = last == watched.lastSeen.end()
                ? QStringLiteral("(never got an event)")
                : last->second;
        if (last != watched.lastSeen.end())
            watched.lastSeen.erase(last);
    }
}

bool eventToBeSent(void **data)
{
    auto *receiver = static_cast<QObject *>(data[0]);
    auto *event = static_cast<QEvent *>(data[1]);
    QString gone;
    bool live = false;
    bool known = false;
    {
        const std::lock_guard<std::mutex> lock(watched.lock);
        const auto found = watched.gone.find(receiver);
        if (found != watched.gone.end())
            gone = found->second;
        live = watched.live.count(receiver) > 0;
        known = watched.lastSeen.count(receiver) > 0;
    }
    if (!gone.isEmpty()) {
        const QString text = QStringLiteral("%1, event type %2").arg(gone).arg(int(event->type()));
        // Reaction is read without the lock, so watch is expected to run before other threads post
        // events.
        if (watched.reaction == OnStale::Abort) {
            std::fprintf(stderr, "STALE RECEIVER %p: %s\n", static_cast<void *>(receiver),
                         qPrintable(text));
#if defined(__SANITIZE_ADDRESS__)
            __sanitizer_print_stack_trace();
#endif
            std::fflush(stderr);
            std::abort();
        }
        const std::lock_guard<std::mutex> lock(watched.lock);
        watched.seen << text;
        // Delivered nowhere: the caller reads the result as not handled.
        *static_cast<bool *>(data[2]) = false;
        // Returning true tells Qt the callback consumed the event, so it never reaches the freed
        // receiver.
        return true;
    }
    // Named as first seen: an object going away gets its last events as its base classes.
    if (live && !known && qApp && QThread::currentThread() == qApp->thread()) {
        // Described only once per object and only on the application's thread, because describe
        // reads the object's and its parent's names.
        const QString text = describe(receiver);
        const std::lock_guard<std::mutex> lock(watched.lock);
        watched.lastSeen.emplace(receiver, text);
    }
    return false;
}

} // namespace

void watch(OnStale onStale)
{
    watched.reaction = onStale;
    // The add and remove callbacks go into Qt's hook table.
    qtHookData[3] = reinterpret_cast<quintptr>(&objectAdded);
    qtHookData[4] = reinterpret_cast<quintptr>(&objectRemoved);
    QInternal::registerCallback(QInternal::EventNotifyCallback, &eventToBeSent);
}

QStringList takeSeen()
{
    const std::lock_guard<std::mutex> lock(watched.lock);
    QStringList taken;
    // Swapping empties the shared list under the lock.
    taken.swap(watched.seen);
    return taken;
}

} // namespace StaleReceivers
