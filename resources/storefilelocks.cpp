#include "resources/storefilelocks.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSysInfo>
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

// Tries the lock until it is had or patience runs out, a little at a time: first often, as a
// save of another process ends within milliseconds, then every 50 ms.
StoreLock::Outcome tryLockFor(StoreLock &lock, int patienceMs)
{
    constexpr int stepMs = 50;
    QDeadlineTimer deadline(patienceMs);
    for (int pauseMs = 1;; pauseMs = std::min(2 * pauseMs, stepMs)) {
        const StoreLock::Outcome outcome = lock.tryTake();
        if (outcome != StoreLock::Outcome::Held || deadline.hasExpired())
            return outcome;
        const int pause =
                int(std::min<qint64>(pauseMs, std::max<qint64>(1, deadline.remainingTime())));
        if (const std::function<void(int ms)> &hook = lockRetryPause())
            hook(pause);
        else
            QThread::msleep(ulong(pause));
    }
}

// The owner as Qt's lock file names it, for an earlier version's lock file to read.
QByteArray ownerLines()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n'
            + QCoreApplication::applicationName().toUtf8() + '\n'
            + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n'
            + QSysInfo::bootUniqueId() + '\n';
}

// Whether the name path still leads to the file open at fd.
bool stillNamed(const QByteArray &path, int fd)
{
    struct stat named;
    struct stat open;
    return ::lstat(path.constData(), &named) == 0 && ::fstat(fd, &open) == 0
            && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// The kernel's locks a lock file's holder keeps; a remover of another process first takes
// them too (as Qt's lock file does before it removes a stale one). The record lock is only for
// network file systems whose flock stays on one machine; where there is none, flock is enough.
bool takeNativeLocks(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    struct flock record = {};
    record.l_type = F_WRLCK;
    record.l_whence = SEEK_SET;
    if (::fcntl(fd, F_SETLK, &record) != 0 && (errno == EAGAIN || errno == EACCES)) {
        ::flock(fd, LOCK_UN);
        return false;
    }
    return true;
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

// An earlier version's store object takes the lock beside a store before every write and waits
// for it without end, so a save first makes sure it can have it. A lock is stale only when no
// process holds its flock (see StoreLock); an earlier version removes one only while it holds
// the helper lock beside it, so a helper that stays is waited for. True when the store may be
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
    // A helper left by a run that ended while removing a lock would keep an earlier version from
    // removing the lock for half a minute, and nothing else removes it; one nothing holds is
    // removed, and what is not a regular file there is removed unopened.
    if (removeIfOdd(helperPath) == OddFile::None)
        lockHolder(helperPath, true);
    // Without a lock a save makes its own and never looks at the helper: whatever still lies
    // there is no reason to refuse the save.
    if (!somethingAt(lockPath))
        return true;
    if (somethingAt(helperPath))
        return waitBesideStuckHelper(path, lockPath, helperPath, use);

    const LockPatience patience =
            use == StoreUse::Write ? patienceFor(lockPath) : LockPatience {LockPatience::Alone, 0};
    StoreLock probe(lockPath);
    const StoreLock::Outcome outcome = tryLockFor(probe, patience.ms);
    probe.release();
    if (outcome == StoreLock::Outcome::Taken || outcome == StoreLock::Outcome::CannotMake
        || use == StoreUse::Read)
        return true;
    markBlocked(lockPath);
    reportStoreProblem(blockedLine(path, lockPath, patience));
    return false;
}

bool lockForWrite(StoreLock &lock, const QString &path)
{
    const QString lockPath = path + QStringLiteral(".lock");
    const LockPatience patience = patienceFor(lockPath);
    switch (tryLockFor(lock, patience.ms)) {
    case StoreLock::Outcome::Taken:
    case StoreLock::Outcome::CannotMake:
        return true;
    case StoreLock::Outcome::Held:
    case StoreLock::Outcome::Stuck:
        break;
    }
    markBlocked(lockPath);
    reportStoreProblem(blockedLine(path, lockPath, patience));
    return false;
}

StoreLock::StoreLock(const QString &lockPath)
    : m_path(lockPath)
{ }

StoreLock::~StoreLock()
{
    release();
}

StoreLock::Outcome StoreLock::tryTake()
{
    if (m_fd >= 0)
        return Outcome::Taken;
    const QByteArray name = QFile::encodeName(m_path);
    // A remover may take a lock between its making and its flock here: it is then gone, and
    // is made anew; a name that keeps changing under this is held by others.
    for (int tries = 0; tries < 8; ++tries) {
        const int fd =
                ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (takeNativeLocks(fd) && stillNamed(name, fd)) {
                // Read by an earlier version's lock file only; a full disk leaves it short,
                // which changes nothing for this one.
                const QByteArray owner = ownerLines();
                if (::write(fd, owner.constData(), size_t(owner.size())) < 0)
                    errno = 0;
                m_fd = fd;
                return Outcome::Taken;
            }
            ::close(fd);
            continue;
        }
        if (errno != EEXIST)
            return Outcome::CannotMake;
        const int found = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (found < 0) {
            if (errno == ENOENT)
                continue;
            return Outcome::Held;
        }
        struct stat info;
        Outcome outcome = Outcome::Held;
        if (::fstat(found, &info) == 0 && S_ISREG(info.st_mode)
            && ::flock(found, LOCK_EX | LOCK_NB) == 0 && stillNamed(name, found)) {
            outcome = ::unlink(name.constData()) == 0 ? Outcome::Taken : Outcome::Stuck;
            if (outcome == Outcome::Taken)
                reportStoreProblem(
                        QStringLiteral("%1 was held by no running process; removed").arg(m_path));
        }
        ::close(found);
        if (outcome != Outcome::Taken)
            return outcome;
    }
    return Outcome::Held;
}

void StoreLock::release()
{
    if (m_fd < 0)
        return;
    // Removed while still held: a remover that finds it free finds it gone, never one made
    // after this one went.
    const QByteArray name = QFile::encodeName(m_path);
    if (stillNamed(name, m_fd))
        ::unlink(name.constData());
    ::close(m_fd);
    m_fd = -1;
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
