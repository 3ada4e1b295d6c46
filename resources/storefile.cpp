#include "resources/storefile.h"

#include "hardware/tracelogger.h"
#include "resources/storefilelocks.h"
#include "resources/storefilewriting.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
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

// Reads a file privately (see WorkFolder). Without room for a name of its own beside it (a
// folder the user may not write, a full disk) the path is read itself: no store object is ever
// written on it (see updateStoreFile), so what Qt keeps of it holds nothing unsaved.
bool readPrivately(const QString &path, StoreValues *values)
{
    const WorkFolder work(QFileInfo(path).absolutePath());
    bool named = false;
    const bool read = readThrough(work, path, values, &named);
    return named ? read : everyValueReads(path, values);
}

// The file a write at path lands in: its links followed one by one, as Qt's save file follows
// them, so that a link to a file not there yet, or into a folder that is away, still leads to
// it. Empty for links that lead on without end, and for a link whose target ends in a slash,
// which only a folder can satisfy: written as a file, it would never be read through the name.
QString finalTarget(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == 128)
            return {};
        const QByteArray link = QFile::encodeName(info.absoluteFilePath());
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t size = ::readlink(link.constData(), target.data(), size_t(target.size()));
        if (size > 0 && target.at(int(size) - 1) == '/')
            return {};
        info.setFile(info.symLinkTarget());
    }
    return info.absoluteFilePath();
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
    if (!QFileInfo::exists(path))
        return StoreFileStatus::Usable;
    if (!readable(path, QStringLiteral("nothing is written to it")))
        return StoreFileStatus::Refused;
    if (readPrivately(path, values))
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
    // Its room is the new file's: the work folder is on the file's disk.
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

std::function<void()> &beforeNewFile()
{
    static std::function<void()> hook;
    return hook;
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
    // A link is written through, as Qt's own write does, also to a file not there yet.
    const QString target = finalTarget(path);
    if (target.isEmpty()) {
        reportStoreProblem(QStringLiteral("%1 could not be saved: its links lead on without end "
                                          "or to a folder")
                                   .arg(path));
        return false;
    }
    if (!regularOrMissing(path))
        return false;
    // Held from the reading of what the file holds to the new file in its place, as Qt holds
    // it for its own writes: another process's store in between is not lost. One that cannot
    // be made at all does not stop the write, which then fails on its own and says so.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!storefile::lockForWrite(lock, path))
        return false;
    const bool replacing = QFileInfo::exists(target);
    // A file this run cannot read would be replaced by the run's own keys alone, and one the
    // user may not write only because the folder allows a rename over it (Qt's save file
    // refuses it too): both are kept whole.
    if (replacing && !readable(target, QStringLiteral("this save is refused")))
        return false;
    if (replacing && ::access(QFile::encodeName(target).constData(), W_OK) != 0) {
        reportStoreProblem(
                QStringLiteral("%1 could not be saved: the existing file is not writable")
                        .arg(path));
        return false;
    }
    const QString folder = QFileInfo(target).absolutePath();
    storefile::sweepWorkFolders(folder);
    const WorkFolder work(folder);
    if (!work.isValid()) {
        reportStoreProblem(QStringLiteral("%1 could not be saved: no work folder can be made in "
                                          "%2 (%3)")
                                   .arg(path, folder, work.error()));
        return false;
    }
    // What the file holds, for change to lay its own changes over; a file that cannot be read
    // is moved aside, as a load moves it.
    StoreValues merged;
    bool named = false;
    if (replacing && !readThrough(work, target, &merged, &named)) {
        if (!named) {
            reportStoreProblem(
                    QStringLiteral("%1 could not be saved: no name can be made in %2 to read it")
                            .arg(path, folder));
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
    if (beforeNewFile())
        beforeNewFile()();
    return storefile::replaceWith(path, target, content);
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
