#include "resources/storefile.h"

#include "hardware/tracelogger.h"
#include "resources/storefilewriting.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using storefile::WorkFolder;

// Qt decodes a stored "@Variant(...)" value when it is first read; a list that claims 2^31
// entries makes it throw std::bad_alloc from inside the store. Every key is read here once,
// so that such a value is met by this guard and not by the program's readers.
bool everyValueReads(const QString &path, StoreValues *values)
{
    try {
        QSettings probe(path, QSettings::IniFormat);
        const QStringList keys = probe.allKeys();
        for (const QString &key : keys) {
            QVariant value = probe.value(key);
            if (values)
                (*values)[key] = std::move(value);
        }
    } catch (...) {
        if (values)
            values->clear();
        return false;
    }
    return true;
}

// Reads the file at path, its links followed, under a name of work no store object has had.
// False also when no such name can be made.
bool readThrough(const WorkFolder &work, const QString &path, StoreValues *values, bool *named)
{
    const QString alias = work.filePath(QStringLiteral("read.ini"));
    *named = work.isValid()
            && ::symlink(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData(),
                         QFile::encodeName(alias).constData())
                    == 0;
    return *named && everyValueReads(alias, values);
}

// Reads a file privately (see WorkFolder). Without room for a name of its own the path is read
// itself: no store object is ever written on it (see updateStoreFile), so what Qt keeps of it
// holds nothing unsaved.
bool readPrivately(const QString &path, StoreValues *values)
{
    const WorkFolder work;
    bool named = false;
    const bool read = readThrough(work, path, values, &named);
    return named ? read : everyValueReads(path, values);
}

// The file a write at path lands in: its links followed one by one, as Qt's save file follows
// them, so that a link to a file not there yet, or into a folder that is away, still leads to
// it. Empty for links that lead on without end.
QString finalTarget(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == 128)
            return {};
        info.setFile(info.symLinkTarget());
    }
    return info.absoluteFilePath();
}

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
    LockWaits &waits = lockWaits();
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
    LockWaits &waits = lockWaits();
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

// Moves the file path leads to, which cannot be read, aside beside itself (a link stays). False,
// and said, when it cannot be moved.
bool moveAside(const QString &path)
{
    const QString target = finalTarget(path);
    const QString aside = corruptStoreFileName(target, QDateTime::currentDateTime());
    if (target.isEmpty() || !QFile::rename(target, aside)) {
        reportStoreProblem(QStringLiteral("%1 cannot be read nor moved aside; it is treated as "
                                          "missing and nothing is written to it")
                                   .arg(path));
        return false;
    }
    reportStoreProblem(QStringLiteral("%1 cannot be read; moved aside to %2, defaults are used")
                               .arg(path, aside));
    return true;
}

// Whether the file path leads to may be written: missing, or a regular file. Said when not.
bool regularOrMissing(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return true;
    reportStoreProblem(QStringLiteral("%1 is not a regular file; it is treated as missing "
                                      "and nothing is written to it")
                               .arg(path));
    return false;
}

StoreFileStatus prepare(const QString &path, StoreUse use, StoreValues *values)
{
    if (!clearLockBeside(path, use) || !regularOrMissing(path))
        return StoreFileStatus::Refused;
    if (!QFileInfo::exists(path) || readPrivately(path, values))
        return StoreFileStatus::Usable;
    return moveAside(path) ? StoreFileStatus::MovedAside : StoreFileStatus::Refused;
}

// Writes the store's changes; a failure gives one line naming path.
bool syncStore(QSettings &settings, const QString &path)
{
    try {
        settings.sync();
    } catch (...) {
        reportStoreProblem(
                QStringLiteral("%1 could not be saved: a stored value cannot be read").arg(path));
        return false;
    }
    // A format error belongs to the reading; only an access error means the write failed.
    if (settings.status() == QSettings::AccessError) {
        reportStoreProblem(QStringLiteral("%1 could not be saved").arg(path));
        return false;
    }
    return true;
}

// What the INI form gives back for a value: numbers and truth values come back as text, which
// compares equal to them, an empty list as no value, and a NaN, also inside a list or a map, as
// a NaN, which equals nothing.
bool readsBackAs(const QVariant &written, const QVariant &read)
{
    if (written == read)
        return true;
    if (!read.isValid())
        return written.canConvert<QVariantList>() && written.toList().isEmpty();
    const auto isList = [](const QVariant &value) {
        return value.userType() == QMetaType::QVariantList
                || value.userType() == QMetaType::QStringList;
    };
    if (isList(written) && isList(read)) {
        const QVariantList a = written.toList();
        const QVariantList b = read.toList();
        return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin(), readsBackAs);
    }
    const auto sameEntries = [](const auto &a, const auto &b) {
        if (a.size() != b.size())
            return false;
        for (auto entry = a.cbegin(); entry != a.cend(); ++entry) {
            const auto found = b.constFind(entry.key());
            if (found == b.cend() || !readsBackAs(entry.value(), found.value()))
                return false;
        }
        return true;
    };
    if (written.userType() == QMetaType::QVariantMap && read.userType() == QMetaType::QVariantMap)
        return sameEntries(written.toMap(), read.toMap());
    if (written.userType() == QMetaType::QVariantHash && read.userType() == QMetaType::QVariantHash)
        return sameEntries(written.toHash(), read.toHash());
    bool writtenNumber = false;
    bool readNumber = false;
    const double a = written.toDouble(&writtenNumber);
    const double b = read.toDouble(&readNumber);
    return writtenNumber && readNumber && std::isnan(a) && std::isnan(b);
}

bool holdsAll(const StoreValues &stored, const StoreValues &values)
{
    return std::all_of(values.cbegin(), values.cend(), [&stored](const auto &entry) {
        const auto found = stored.find(entry.first);
        return found != stored.end() && readsBackAs(entry.second, found->second);
    });
}

// The content of a file holding values, as Qt's own writer gives it: written in work and read
// back there under a name no store object has had, so that what Qt keeps of a file it wrote is
// not taken for what the file holds. Qt may take a write cut short by a full disk for a whole
// one: the content counts only when it holds every value as written.
bool contentFor(const WorkFolder &work, const QString &path, const StoreValues &values,
                QByteArray &content)
{
    const QString written = work.filePath(QStringLiteral("written.ini"));
    {
        QSettings settings(written, QSettings::IniFormat);
        for (const auto &entry : values)
            settings.setValue(entry.first, entry.second);
        if (!syncStore(settings, path))
            return false;
    }
    const QString check = work.filePath(QStringLiteral("check.ini"));
    // With no values Qt writes no file at all: the content is empty.
    if (QFileInfo::exists(written)) {
        QFile file(check);
        if (!QFile::rename(written, check) || !file.open(QIODevice::ReadOnly)) {
            reportStoreProblem(QStringLiteral("%1 could not be saved").arg(path));
            return false;
        }
        content = file.readAll();
        if (file.error() != QFileDevice::NoError || content.size() != file.size()) {
            reportStoreProblem(QStringLiteral("%1 could not be saved").arg(path));
            return false;
        }
    }
    StoreValues stored;
    const bool holds = everyValueReads(check, &stored) && holdsAll(stored, values);
    // Its room is the new file's, where the temporary folder shares the file's disk.
    QFile::remove(check);
    if (!holds) {
        reportStoreProblem(
                QStringLiteral("%1 could not be saved: the new file does not hold what was "
                               "written (a full disk?); the old one is kept")
                        .arg(path));
        return false;
    }
    return true;
}

} // namespace

StoreFileStatus prepareStoreFile(const QString &path, StoreUse use)
{
    return prepare(path, use, nullptr);
}

StoreFileStatus readStoreFile(const QString &path, StoreValues &values)
{
    values.clear();
    const StoreFileStatus status = prepare(path, StoreUse::Read, &values);
    if (status != StoreFileStatus::Usable)
        values.clear();
    return status;
}

bool writeStoreFile(const QString &path, const StoreValues &values)
{
    return updateStoreFile(path, [&values](StoreValues &stored) {
        for (const auto &entry : values)
            stored[entry.first] = entry.second;
    });
}

bool updateStoreFile(const QString &path, const std::function<void(StoreValues &)> &change)
{
    if (!clearLockBeside(path, StoreUse::Write))
        return false;
    // A link is written through, as Qt's own write does, also to a file not there yet.
    const QString target = finalTarget(path);
    if (target.isEmpty()) {
        reportStoreProblem(
                QStringLiteral("%1 could not be saved: its links lead on without end").arg(path));
        return false;
    }
    if (!regularOrMissing(path))
        return false;
    // Held from the reading of what the file holds to the new file in its place, as Qt holds
    // it for its own writes: another process's store in between is not lost. One that cannot
    // be made at all does not stop the write, which then fails on its own and says so.
    const QString lockPath = path + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    lock.setStaleLockTime(staleLockMs);
    const LockPatience patience = patienceFor(lockPath);
    if (!tryLockFor(lock, patience.ms) && lock.error() == QLockFile::LockFailedError) {
        markBlocked(lockPath);
        reportStoreProblem(blockedLine(path, lockPath, patience));
        return false;
    }
    storefile::sweepWorkFolders();
    const WorkFolder work;
    if (!work.isValid()) {
        reportStoreProblem(QStringLiteral("%1 could not be saved: the temporary folder %2 has no "
                                          "room for its new content")
                                   .arg(path, QDir::tempPath()));
        return false;
    }
    // What the file holds, for change to lay its own changes over; a file that cannot be read
    // is moved aside, as a load moves it.
    StoreValues merged;
    bool named = false;
    if (QFileInfo::exists(target) && !readThrough(work, target, &merged, &named)) {
        if (!named) {
            reportStoreProblem(QStringLiteral("%1 could not be saved: the temporary folder %2 "
                                              "has no room to read it")
                                       .arg(path, QDir::tempPath()));
            return false;
        }
        if (!moveAside(path))
            return false;
        merged.clear();
    }
    change(merged);
    // The file is replaced by a new one, never written through a store object opened on its
    // own path, which would keep a failed write's values for the next one (see WorkFolder).
    QByteArray content;
    if (!contentFor(work, path, merged, content))
        return false;
    storefile::removeLeftCopies(target);
    return storefile::replaceWith(path, target, content);
}

SharedStoreWait::SharedStoreWait()
{
    LockWaits &waits = lockWaits();
    const QMutexLocker locker(&waits.mutex);
    if (waits.sharers++ == 0)
        waits.shared.setRemainingTime(lockWaitMs);
}

SharedStoreWait::~SharedStoreWait()
{
    LockWaits &waits = lockWaits();
    const QMutexLocker locker(&waits.mutex);
    --waits.sharers;
}

void setLockRetryPause(std::function<void(int ms)> pause)
{
    lockRetryPause() = std::move(pause);
}

QString corruptStoreFileName(const QString &path, const QDateTime &when)
{
    const QString base =
            path + QStringLiteral(".corrupt-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int counter = 1; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++counter)
        name = base + QStringLiteral("-%1").arg(counter);
    return name;
}

void syncFolder(const QString &folder)
{
    const int fd =
            ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void reportStoreProblem(const QString &line)
{
    std::fprintf(stderr, "pralune: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    TraceLogger::instance().warning(line);
}
