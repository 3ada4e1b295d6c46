#include "resources/storefilelocks.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storefile {
namespace {

// Qt takes a lock's native lock the moment it creates it and writes the owner right after;
// a lock that names no owner is deemed stale only once it is older than this. A running
// process keeps the native lock for as long as it holds the lock, so a stale lock it still
// holds is never removed.
constexpr int staleLockMs = 2000;
// How long a save waits for a lock held by another process before the save is given up; saves
// that share one wait (a close) wait this long all together.
constexpr int lockWaitMs = 3000;

// How long a save may wait for its lock, and why not longer.
struct LockPatience
{
    enum Reason { Alone, Shared, FoundBlocked } reason;
    int ms;
};

// The one wait the saves of a close share, and the locks found held in this run: a save
// never waits again for those. Stores are saved on the GUI thread; the guard costs nothing.
struct LockWaits
{
    QMutex mutex;
    int sharers = 0;
    QDeadlineTimer shared;
    QSet<QString> blocked;
};

LockWaits &lockWaits()
{
    static LockWaits waits;
    return waits;
}

LockPatience patienceFor(const QString &lockPath)
{
    storefile::LockWaits &waits = storefile::lockWaits();
    const QMutexLocker locker(&waits.mutex);
    if (waits.blocked.contains(lockPath))
        return {LockPatience::FoundBlocked, 0};
    if (waits.sharers > 0)
        return {LockPatience::Shared,
                int(std::min<qint64>(lockWaitMs, waits.shared.remainingTime()))};
    return {LockPatience::Alone, lockWaitMs};
}

void markBlocked(const QString &lockPath)
{
    storefile::LockWaits &waits = storefile::lockWaits();
    const QMutexLocker locker(&waits.mutex);
    waits.blocked.insert(lockPath);
}

enum class OddFile {
    None, // nothing there, or a regular file
    Removed,
    Stuck, // still there
};

// Qt opens what lies at a lock's name to judge it, with an open that never returns on a FIFO,
// so what is not a regular file there is removed unopened, its link never followed.
OddFile removeIfOdd(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::lstat(name.constData(), &info) != 0 || S_ISREG(info.st_mode))
        return OddFile::None;
    const int removed =
            S_ISDIR(info.st_mode) ? ::rmdir(name.constData()) : ::unlink(name.constData());
    if (removed != 0)
        return OddFile::Stuck;
    reportStoreProblem(QStringLiteral("%1 is not a regular file; removed").arg(path));
    return OddFile::Removed;
}

enum class LockHolder {
    None, // no lock there, or one no running process holds
    Running,
    Unknown, // it cannot be opened to be asked
};

// Whether a running process holds the lock at path: Qt's holder keeps a native lock on it for
// as long as it holds it. Opened without following a link and without waiting; one that no
// process holds is removed when remove is set, under the native lock, as Qt removes one.
LockHolder lockHolder(const QString &path, bool remove = false)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? LockHolder::None : LockHolder::Unknown;
    struct stat info;
    LockHolder holder = LockHolder::Unknown;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            holder = LockHolder::None;
        else if (errno == EWOULDBLOCK)
            holder = LockHolder::Running;
    }
    if (holder == LockHolder::None && remove && ::unlink(name.constData()) == 0)
        reportStoreProblem(QStringLiteral("%1 was held by no running process; removed").arg(path));
    ::close(fd);
    return holder;
}

// The one line for a save given up because its lock cannot be had.
QString blockedLine(const QString &path, const QString &lockPath, const LockPatience &patience)
{
    QString what;
    switch (lockHolder(lockPath)) {
    case LockHolder::Running:
        what = QStringLiteral("is held by another process");
        break;
    case LockHolder::Unknown:
        what = QStringLiteral("cannot be opened to be checked, so it may be held");
        break;
    case LockHolder::None:
        what = QStringLiteral("is not free and could not be removed");
        break;
    }
    QString wait;
    if (patience.reason == LockPatience::FoundBlocked)
        wait = QStringLiteral("it was found so earlier in this run and is not waited for again");
    else if (patience.ms <= 0)
        wait = QStringLiteral("the wait these saves share is spent");
    else // to a tenth: a wait shared with saves just made is a few ms short of the whole
        wait = QStringLiteral("waited for %1 s").arg(std::round(patience.ms / 100.0) / 10);
    return QStringLiteral("%1 %2; %3; %4 is not saved and keeps its last content")
            .arg(lockPath, what, wait, path);
}

// Whether anything lies at path, a dangling link included.
bool somethingAt(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

std::function<void(int ms)> &lockRetryPause()
{
    static std::function<void(int ms)> pause;
    return pause;
}

// Tries the lock until it is had or patience runs out, a little at a time. Qt's own wait backs
// off to checks 1.5 s apart, so a young lock that no process holds, stale 2 s after it was
// made, cost a full 3 s; asked this often, it is removed as soon as it is stale.
bool tryLockFor(QLockFile &lock, int patienceMs)
{
    constexpr int stepMs = 50;
    QDeadlineTimer deadline(patienceMs);
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        const int pauseMs =
                int(std::min<qint64>(stepMs, std::max<qint64>(1, deadline.remainingTime())));
        if (const std::function<void(int ms)> &pause = lockRetryPause())
            pause(pauseMs);
        else
            QThread::msleep(ulong(pauseMs));
    }
}

// A helper that stays while the lock is there: Qt, judging the lock stale, would take the
// helper first, find it taken, judge that in turn and open the name beside it without a bound
// (a FIFO there never answers, a link there is followed). The lock is then left to Qt only
// once it is gone: a lock a running process holds is waited for as any other; one it does not
// hold cannot be cleared, and the save is refused at once, naming the helper.
bool waitBesideStuckHelper(const QString &path, const QString &lockPath, const QString &helperPath,
                           StoreUse use)
{
    if (use == StoreUse::Read)
        return true;
    const LockPatience patience = patienceFor(lockPath);
    if (lockHolder(lockPath) == LockHolder::Running) {
        QDeadlineTimer deadline(patience.ms);
        while (somethingAt(lockPath) && !deadline.hasExpired())
            QThread::msleep(50);
        if (!somethingAt(lockPath))
            return true;
        markBlocked(lockPath);
        reportStoreProblem(blockedLine(path, lockPath, patience));
        return false;
    }
    reportStoreProblem(QStringLiteral("%1 cannot be removed, so the lock %2 beside it cannot be "
                                      "cleared; %3 is not saved and keeps its last content")
                               .arg(helperPath, lockPath, path));
    return false;
}

} // namespace

// QSettings takes the lock beside a store before every write and waits for it without end,
// so a save first makes sure it can have it. Whether a lock is stale is Qt's own judgement,
// with a shorter stale time; Qt removes one only under its native lock, which a running
// holder keeps, and only while it holds the helper lock beside it. True when the store may be
// written: the lock is free now, or it cannot be made at all, in which case the write fails
// on its own and says so. Reading takes no lock, so a read is never refused here.
bool clearLockBeside(const QString &path, StoreUse use)
{
    const QString lockPath = path + QStringLiteral(".lock");
    const QString helperPath = lockPath + QStringLiteral(".rmlock");
    if (removeIfOdd(lockPath) == OddFile::Stuck) {
        if (use == StoreUse::Read)
            return true;
        reportStoreProblem(QStringLiteral("%1 is not a regular file and cannot be removed; "
                                          "%2 is not saved and keeps its last content")
                                   .arg(lockPath, path));
        return false;
    }
    // A helper left by a run that ended while removing a lock would keep Qt from removing the
    // lock for half a minute, and nothing else removes it; what is not a regular file there is
    // removed unopened.
    if (removeIfOdd(helperPath) == OddFile::None)
        lockHolder(helperPath, true);
    // Without a lock Qt makes its own and never looks at the helper: whatever still lies there
    // is no reason to refuse the save.
    if (!somethingAt(lockPath))
        return true;
    if (somethingAt(helperPath))
        return waitBesideStuckHelper(path, lockPath, helperPath, use);

    const bool present = QFileInfo(lockPath).isFile();
    const bool heldBefore = present && lockHolder(lockPath) == LockHolder::Running;
    const LockPatience patience =
            use == StoreUse::Write ? patienceFor(lockPath) : LockPatience {LockPatience::Alone, 0};
    QLockFile probe(lockPath);
    probe.setStaleLockTime(staleLockMs);
    if (tryLockFor(probe, patience.ms)) {
        probe.unlock();
        // A holder that freed its lock while the save waited removed it itself.
        if (present && !heldBefore)
            reportStoreProblem(
                    QStringLiteral("%1 was held by no running process; removed").arg(lockPath));
        return true;
    }
    if (use == StoreUse::Read || probe.error() != QLockFile::LockFailedError)
        return true;
    markBlocked(lockPath);
    reportStoreProblem(blockedLine(path, lockPath, patience));
    return false;
}

bool lockForWrite(QLockFile &lock, const QString &path)
{
    const QString lockPath = path + QStringLiteral(".lock");
    lock.setStaleLockTime(staleLockMs);
    const LockPatience patience = patienceFor(lockPath);
    if (tryLockFor(lock, patience.ms) || lock.error() != QLockFile::LockFailedError)
        return true;
    markBlocked(lockPath);
    reportStoreProblem(blockedLine(path, lockPath, patience));
    return false;
}

} // namespace storefile

SharedStoreWait::SharedStoreWait()
{
    storefile::LockWaits &waits = storefile::lockWaits();
    const QMutexLocker locker(&waits.mutex);
    if (waits.sharers++ == 0)
        waits.shared.setRemainingTime(storefile::lockWaitMs);
}

SharedStoreWait::~SharedStoreWait()
{
    storefile::LockWaits &waits = storefile::lockWaits();
    const QMutexLocker locker(&waits.mutex);
    --waits.sharers;
}

void setLockRetryPause(std::function<void(int ms)> pause)
{
    storefile::lockRetryPause() = std::move(pause);
}
