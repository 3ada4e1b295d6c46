#include "resources/storefile.h"

#include "hardware/tracelogger.h"
#include "resources/storefilelocks.h"
#include "resources/storefilewriting.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using storefile::OwnFile;

// How the values of a file were read.
enum class Reading {
    Read,
    BadValue, // a stored value cannot be read
    NotOpened, // Qt could not open the file: not an empty store
};

// Qt decodes a stored "@Variant(...)" value when it is first read; a list that claims 2^31
// entries makes it throw std::bad_alloc from inside the store. Every key is read here once,
// so that such a value is met by this guard and not by the program's readers.
Reading everyValueReads(const QString &path, StoreValues *values)
{
    try {
        QSettings probe(path, QSettings::IniFormat);
        if (probe.status() == QSettings::AccessError)
            return Reading::NotOpened;
        const QStringList keys = probe.allKeys();
        for (const QString &key : keys) {
            QVariant value = probe.value(key);
            if (values)
                (*values)[key] = std::move(value);
        }
    } catch (...) {
        if (values)
            values->clear();
        return Reading::BadValue;
    }
    return Reading::Read;
}

// The bytes of the file at path, its links followed by the kernel; false, with errno set, when
// it cannot be opened or read whole.
bool readBytes(const QString &path, QByteArray &content)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    bool read = ::fstat(fd, &info) == 0;
    if (read && !S_ISREG(info.st_mode)) {
        errno = EINVAL;
        read = false;
    }
    content.clear();
    char block[16384];
    while (read) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            read = false;
        if (got <= 0)
            break;
        content.append(block, int(got));
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return read;
}

// How a private copy of a file was read.
enum class CopyReading {
    Read,
    BadValue,
    NoCopy, // no copy can be made (a full disk, a folder this run may not write)
    Failed, // the file or its copy could not be read: said
};

// Reads the values of the file at path from a private plain copy of its bytes, made beside
// target, the file it leads to (see OwnFile). doing ends what is said when it fails.
CopyReading readCopy(const QString &path, const QString &target, StoreValues *values,
                     const QString &doing, QString *noCopyError)
{
    QByteArray bytes;
    if (!readBytes(path, bytes)) {
        reportStoreProblem(QStringLiteral("%1 cannot be read (%2); it is kept as it is and %3")
                                   .arg(path, QString::fromLocal8Bit(std::strerror(errno)), doing));
        return CopyReading::Failed;
    }
    OwnFile copy(target, OwnFile::Kind::Copy);
    if (!copy.createWith(bytes)) {
        *noCopyError = copy.error();
        return CopyReading::NoCopy;
    }
    storefile::ownFileMade(copy.path());
    const Reading reading = everyValueReads(copy.path(), values);
    // Taken away before Qt read it, it was read as an empty store.
    if (reading == Reading::NotOpened || !copy.stillHere()) {
        if (values)
            values->clear();
        reportStoreProblem(QStringLiteral("%1 cannot be read: its private copy %2 was taken away "
                                          "while it was read; it is kept as it is and %3")
                                   .arg(path, copy.path(), doing));
        return CopyReading::Failed;
    }
    return reading == Reading::Read ? CopyReading::Read : CopyReading::BadValue;
}

// The file a write at path lands in: its links followed one by one as the kernel follows them
// (a link's own folder resolved on disk before its target is joined to it), so that a link to a
// file not there yet still leads to it. Empty, with why set, for links that lead on without
// end, into a folder that is not there, or to a name only a folder can satisfy (a target
// ending in a slash, "." or ".."): written as a file, it would never be read through the name.
QString finalTarget(const QString &path, QString *why = nullptr)
{
    QByteArray current = QFile::encodeName(path);
    if (!current.startsWith('/'))
        current = QFile::encodeName(QDir::currentPath()) + '/' + current;
    const auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return QString();
    };
    for (int depth = 0; depth <= 40; ++depth) {
        const int slash = current.lastIndexOf('/');
        const QByteArray name = current.mid(slash + 1);
        if (name.isEmpty() || name == "." || name == "..")
            return refuse(QStringLiteral("it leads to a folder"));
        const QByteArray folder = slash == 0 ? QByteArray("/") : current.left(slash);
        char resolved[PATH_MAX];
        if (!::realpath(folder.constData(), resolved))
            return refuse(QStringLiteral("its folder %1 cannot be reached (%2)")
                                  .arg(QFile::decodeName(folder),
                                       QString::fromLocal8Bit(std::strerror(errno))));
        QByteArray full = resolved;
        if (!full.endsWith('/'))
            full += '/';
        full += name;
        struct stat info;
        if (::lstat(full.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return QFile::decodeName(full);
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t size = ::readlink(full.constData(), target.data(), size_t(target.size()));
        if (size <= 0 || size >= PATH_MAX)
            return refuse(QString::fromLocal8Bit(std::strerror(size < 0 ? errno : ENAMETOOLONG)));
        target.truncate(int(size));
        current = target.startsWith('/') ? target : full.left(full.lastIndexOf('/') + 1) + target;
    }
    return refuse(QStringLiteral("its links lead on without end"));
}

// Whether something is at path for the kernel, its links followed: a link it does not follow
// (a mount that follows none, a loop) is no missing file. Said when neither can be told.
bool presentAt(const QString &path, bool *present, const QString &doing)
{
    struct stat info;
    *present = ::stat(QFile::encodeName(path).constData(), &info) == 0;
    if (*present || errno == ENOENT || errno == ENOTDIR)
        return true;
    reportStoreProblem(QStringLiteral("%1 cannot be read (%2); it is kept as it is and %3")
                               .arg(path, QString::fromLocal8Bit(std::strerror(errno)), doing));
    return false;
}

// Reads a file privately (see readCopy). Without room for a copy of its own (a folder the user
// may not write, a full disk) the path is read itself: no store object is ever written on it
// (see updateStoreFile), so what Qt keeps of it holds nothing unsaved.
Reading readPrivately(const QString &path, StoreValues *values)
{
    const QString target = finalTarget(path);
    QString noCopy;
    switch (readCopy(path, target.isEmpty() ? QFileInfo(path).absoluteFilePath() : target, values,
                     QStringLiteral("nothing is written to it"), &noCopy)) {
    case CopyReading::Read:
        return Reading::Read;
    case CopyReading::BadValue:
        return Reading::BadValue;
    case CopyReading::Failed:
        return Reading::NotOpened;
    case CopyReading::NoCopy:
        break;
    }
    const Reading reading = everyValueReads(path, values);
    if (reading == Reading::NotOpened)
        reportStoreProblem(QStringLiteral("%1 cannot be opened; it is kept as it is and nothing "
                                          "is written to it")
                                   .arg(path));
    return reading;
}

// Why the file at path, which is there, cannot be opened for reading; empty when it can. Qt
// reads such a file as an empty store: one that cannot be opened is not an empty one.
QString openError(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return {};
}

// Whether the file at path, which is there, can be read; said when not. It is kept as it is:
// its values are the user's, even when this run cannot see them.
bool readable(const QString &path, const QString &doing)
{
    const QString error = openError(path);
    if (error.isEmpty())
        return true;
    reportStoreProblem(QStringLiteral("%1 cannot be read (%2); it is kept as it is and %3")
                               .arg(path, error, doing));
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
    if (!storefile::clearLockBeside(path, use) || !regularOrMissing(path))
        return StoreFileStatus::Refused;
    const QString doing = QStringLiteral("nothing is written to it");
    bool present = false;
    if (!presentAt(path, &present, doing))
        return StoreFileStatus::Refused;
    if (!present)
        return StoreFileStatus::Usable;
    switch (readPrivately(path, values)) {
    case Reading::Read:
        return StoreFileStatus::Usable;
    case Reading::NotOpened:
        return StoreFileStatus::Refused;
    case Reading::BadValue:
        break;
    }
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

std::function<void()> &beforeNewFile()
{
    static std::function<void()> hook;
    return hook;
}

// Writes the new file holding values beside target, as Qt's own writer gives it, and puts it in
// target's place. It is written by a store object under a name of the writer's own, made first
// with the mode the new file has (the old one's, or a new file's), so that Qt's save file gives
// the new content that mode from its first byte, and read back under another name no store
// object has had, so that what Qt keeps of a file it wrote is not taken for what the file
// holds. Qt may take a write cut short by a full disk for a whole one: the new file counts only
// when it holds every value as written. True only when target then holds it on disk.
bool placeNewFile(const QString &path, const QString &target, const StoreValues &values)
{
    struct stat old;
    const bool replacing = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    const mode_t mode = replacing ? old.st_mode & 0777 : 0666;
    const QString folder = QFileInfo(target).absolutePath();
    const auto takenAway = [&path](const OwnFile &file) {
        const QString error = file.error();
        reportStoreProblem(
                QStringLiteral("%1 could not be saved: its new file %2 was taken away "
                               "meanwhile%3; the old one is kept")
                        .arg(path, file.path(),
                             error.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(error)));
        return false;
    };
    OwnFile written(target, OwnFile::Kind::New);
    if (!written.create(mode, replacing)) {
        reportStoreProblem(QStringLiteral("%1 could not be saved: no new file can be made in "
                                          "%2 (%3)")
                                   .arg(path, folder, written.error()));
        return false;
    }
    // What the file system made of the mode asked for: Qt's save file gives the new content the
    // mode of the file it replaces, this one, and the new file must have it when it is checked.
    const mode_t made = written.mode();
    written.closeFile();
    if (beforeNewFile())
        beforeNewFile()();
    {
        QSettings settings(written.path(), QSettings::IniFormat);
        for (const auto &entry : values)
            settings.setValue(entry.first, entry.second);
        if (!syncStore(settings, path))
            return false;
    }
    storefile::ownFileMade(written.path());
    OwnFile checked(target, OwnFile::Kind::Checked);
    if (!checked.takeName(written) || !checked.open())
        return takenAway(checked);
    // Qt wrote it by name: taken away before that, Qt made another, with a mode of its own.
    if (!checked.isMadeAs(made)) {
        reportStoreProblem(QStringLiteral("%1 could not be saved: its new file %2 is not the one "
                                          "made for it (it was replaced meanwhile); the old one "
                                          "is kept")
                                   .arg(path, checked.path()));
        return false;
    }
    if (!checked.sync()) {
        reportStoreProblem(
                QStringLiteral("%1 could not be saved: the new file does not hold what was "
                               "written (%2; a full disk?); the old one is kept")
                        .arg(path, checked.error()));
        return false;
    }
    StoreValues stored;
    const Reading reading = everyValueReads(checked.path(), &stored);
    if (reading == Reading::NotOpened || !checked.stillHere())
        return takenAway(checked);
    if (reading != Reading::Read || !holdsAll(stored, values)) {
        reportStoreProblem(
                QStringLiteral("%1 could not be saved: the new file does not hold what was "
                               "written (a full disk?); the old one is kept")
                        .arg(path));
        return false;
    }
    storefile::ownFileMade(checked.path());
    if (!checked.renameTo(target))
        return takenAway(checked);
    syncFolder(folder);
    if (!checked.isAt(target)) {
        reportStoreProblem(
                QStringLiteral("%1 does not hold what was just written to it; it was changed "
                               "meanwhile")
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
    if (!storefile::clearLockBeside(path, StoreUse::Write))
        return false;
    // A link is written through, as the kernel follows it, also to a file not there yet.
    QString why;
    const QString target = finalTarget(path, &why);
    if (target.isEmpty()) {
        reportStoreProblem(QStringLiteral("%1 could not be saved: %2").arg(path, why));
        return false;
    }
    const QString refused = QStringLiteral("this save is refused");
    bool present = false;
    if (!regularOrMissing(path) || !presentAt(path, &present, refused))
        return false;
    // Held from the reading of what the file holds to the new file in its place, as Qt holds
    // it for its own writes: another process's store in between is not lost. One that cannot
    // be made at all does not stop the write, which then fails on its own and says so.
    storefile::StoreLock lock(path + QStringLiteral(".lock"));
    if (!storefile::lockForWrite(lock, path))
        return false;
    const bool replacing = QFileInfo::exists(target);
    // A file this run cannot read would be replaced by the run's own keys alone, and one the
    // user may not write only because the folder allows a rename over it (Qt's save file
    // refuses it too): both are kept whole.
    if (replacing && !readable(target, refused))
        return false;
    if (replacing && ::access(QFile::encodeName(target).constData(), W_OK) != 0) {
        reportStoreProblem(
                QStringLiteral("%1 could not be saved: %2")
                        .arg(path,
                             errno == EROFS ? QStringLiteral("its file system is mounted read-only")
                                            : QStringLiteral("the existing file is not writable")));
        return false;
    }
    const QString folder = QFileInfo(target).absolutePath();
    // The lock is beside the name, so a save through a link holds none beside its new files.
    storefile::sweepLeftovers(target, lock.isTaken() && !QFileInfo(path).isSymLink());
    // What the file holds, for change to lay its own changes over; a file that cannot be read
    // is moved aside, as a load moves it.
    StoreValues merged;
    if (replacing) {
        QString noCopy;
        switch (readCopy(target, target, &merged, refused, &noCopy)) {
        case CopyReading::Read:
            break;
        case CopyReading::NoCopy:
            reportStoreProblem(QStringLiteral("%1 could not be saved: no copy of it can be made "
                                              "in %2 to read it (%3)")
                                       .arg(path, folder, noCopy));
            return false;
        case CopyReading::Failed:
            return false;
        case CopyReading::BadValue:
            if (!moveAside(path))
                return false;
            merged.clear();
            break;
        }
    }
    change(merged);
    // The file is replaced by a new one, never written through a store object opened on its
    // own path, which would keep a failed write's values for the next one (see OwnFile).
    storefile::removeLeftCopies(target);
    return placeNewFile(path, target, merged);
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

void setBeforeNewFile(std::function<void()> hook)
{
    beforeNewFile() = std::move(hook);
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
