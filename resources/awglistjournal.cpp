/*
 * Keeps per-run journals of the waveform list as compact JSON files beside it, and a lock that
 * serializes merging them. Each journal holds its write time, a base list, its own list ("ours"),
 * pending names and earlier lists keyed by mark, and each list is stored as [path, signature]
 * pairs with a parallel array of identities. write() fills a ".writing" file, syncs it and only
 * then gives it a ".json" name without replacing another journal. readAll() parses the finished
 * journals and orders them by write time. removeLeftovers() clears aged ".writing" files, and
 * recorded() trims the marks of merged journals by age.
 */
#include "resources/awglistjournal.h"

#include "resources/awgliststore.h"
#include "resources/storefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lock file is created next to the list on first use and is never removed; only the flock on
// it matters.
const QString kLockName = QStringLiteral("FunctionGeneratorAwgFilesCollection.merge.lock");
const QString kPrefix = QStringLiteral("FunctionGeneratorAwgFilesCollection.journal-");
const QString kSuffix = QStringLiteral(".json");
const QString kWriting = QStringLiteral(".writing");

// Empty by default, so MergeLock sleeps the thread; setMergeLockPause() puts a callable in its
// place.
std::function<void(int ms)> &mergeLockPause()
{
    static std::function<void(int ms)> pause;
    return pause;
}

// Each entry as [path, signature], as every program reads it; identities beside them.
QJsonArray entriesToJson(const AwgList &list)
{
    QJsonArray array;
    for (const AwgListEntry &entry : list)
        array.append(QJsonArray {entry.path, entry.signature});
    return array;
}

// Kept parallel to entriesToJson's array, in the same order, so that entriesFromJson can pair them
// by index.
QJsonArray identitiesToJson(const AwgList &list)
{
    QJsonArray array;
    for (const AwgListEntry &entry : list)
        array.append(entry.identity());
    return array;
}

// ids: the entries' identities, read in their order; an entry without one (a journal written
// before identities were kept) is given the one its path and signature make.
AwgList entriesFromJson(const QJsonArray &array, const QJsonArray &ids)
{
    AwgList list;
    list.reserve(array.size());
    // Identities are used only when the two counts match: 3 entries with 2 ids give every entry a
    // derived identity.
    const bool identified = ids.size() == array.size();
    int k = 0;
    for (const QJsonValue &value : array) {
        const QJsonArray pair = value.toArray();
        // The position advances even for a malformed entry that is skipped, so later entries still
        // meet their own id.
        const int at = k++;
        // Only the path is checked to be a string; a non-string signature reads as an empty
        // string.
        if (pair.size() != 2 || !pair.at(0).isString())
            continue;
        list.append({pair.at(0).toString(), pair.at(1).toString(),
                     identified ? ids.at(at).toString() : QString()});
        // An empty stored id is derived as well, the same as a missing one.
        if (list.last().id.isEmpty())
            list.last().id = list.last().identity();
    }
    return list;
}

// The files in folder named as the program names journals, or as it names them while it writes
// them (suffix).
QFileInfoList journalFiles(const QString &folder, const QString &suffix)
{
    QFileInfoList found;
    const QFileInfoList entries = QDir(folder).entryInfoList(
            {kPrefix + QLatin1Char('*') + suffix}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (isAwgTemporaryName(entry.fileName(), kPrefix, suffix))
            found.append(entry);
    }
    return found;
}

} // namespace

bool isAwgTemporaryName(const QString &fileName, const QString &prefix, const QString &suffix)
{
    // The token must be six ASCII letters or digits: prefix + "a1B2c3" + suffix passes, while a
    // five-character token or one with '-' fails.
    constexpr int places = 6;
    if (fileName.size() != prefix.size() + places + suffix.size() || !fileName.startsWith(prefix)
        || !fileName.endsWith(suffix))
        return false;
    const QStringRef token = fileName.midRef(prefix.size(), places);
    return std::all_of(token.cbegin(), token.cend(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    });
}

AwgListJournal::MergeLock::MergeLock(const QString &listPath, int patienceMs)
{
    const QString path = pathFor(listPath);
    const QByteArray name = QFile::encodeName(path);
    // O_NOFOLLOW makes the open fail on a link at the lock name, and O_NONBLOCK keeps a FIFO
    // placed there from blocking the open.
    m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat info;
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0) {
        unusable(path, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        unusable(path, QStringLiteral("not a regular file"));
        return;
    }
    constexpr int stepMs = 10;
    // Polls every 10 ms. With patienceMs 25 it tries at 0, 10, 20 and 30 ms waited, then gives up;
    // with 0 it tries once.
    for (int waited = 0;; waited += stepMs) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_held = true;
            return;
        }
        // Only an error other than "already locked" marks the lock unusable and reports it.
        if (errno != EWOULDBLOCK) {
            unusable(path, QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        // Running out of patience leaves m_held false but does not mark the lock unusable, so
        // callers can tell the two cases apart.
        if (waited >= patienceMs)
            return;
        if (const std::function<void(int ms)> &pause = mergeLockPause())
            pause(stepMs);
        else
            QThread::msleep(ulong(stepMs));
    }
}

AwgListJournal::MergeLock::~MergeLock()
{
    // Closing the descriptor releases the flock.
    if (m_fd >= 0)
        ::close(m_fd);
}

QString AwgListJournal::MergeLock::pathFor(const QString &listPath)
{
    return QFileInfo(listPath).absolutePath() + QLatin1Char('/') + kLockName;
}

void AwgListJournal::MergeLock::unusable(const QString &path, const QString &why)
{
    m_unusable = true;
    reportStoreProblem(
            QStringLiteral("%1 cannot be used as the list's merge lock: %2").arg(path, why));
}

void AwgListJournal::setMergeLockPause(std::function<void(int ms)> pause)
{
    mergeLockPause() = std::move(pause);
}

QString AwgListJournal::recordKey()
{
    return QStringLiteral("awgMergedJournals");
}

QStringList AwgListJournal::recorded(QStringList record, const QStringList &marks)
{
    record += marks;
    // By age, not by count: hundreds of journals merged at once (many runs under one stopped
    // holder) pushed out the mark of a run still open, which then wrote its old changes again.
    const qint64 oldest = QDateTime::currentMSecsSinceEpoch() - qint64(recordKeptDays) * 86400000;
    record.erase(std::remove_if(record.begin(), record.end(),
                                [oldest](const QString &mark) {
                                    bool read = false;
                                    // The last ';' section of a mark is its write time, as mark()
                                    // builds it. A mark whose time does not parse is kept.
                                    const qint64 written =
                                            mark.section(QLatin1Char(';'), -1).toLongLong(&read);
                                    return read && written < oldest;
                                }),
                 record.end());
    return record;
}

const AwgList &AwgListJournal::baseGiven(const QSet<QString> &record) const
{
    // Scans from the last earlier list back, so the latest one whose mark is already recorded
    // wins; with none recorded, base is the starting point.
    for (int k = earlier.size() - 1; k >= 0; --k) {
        if (record.contains(earlier.at(k).mark))
            return earlier.at(k).ours;
    }
    return base;
}

QString AwgListJournal::mark() const
{
    // The same file name with a different write time gives a different mark.
    return QFileInfo(path).fileName() + QLatin1Char(';') + QString::number(written);
}

QStringList AwgListJournal::paths(const QString &folder)
{
    QStringList found;
    for (const QFileInfo &entry : journalFiles(folder, kSuffix))
        found.append(entry.absoluteFilePath());
    return found;
}

QVector<AwgListJournal> AwgListJournal::readAll(const QString &folder, const QSet<QString> &skip)
{
    QVector<AwgListJournal> journals;
    for (const QString &path : paths(folder)) {
        if (skip.contains(path))
            continue;
        QFile file(path);
        // Unreadable files and files over 16 MiB (1 << 24 bytes) are passed over, and later
        // journals are still read.
        if (!file.open(QIODevice::ReadOnly) || file.size() > (qint64(1) << 24))
            continue;
        ++awgfiles::work().journalParses;
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        // Text that is not JSON yields an empty object, and like any object without an "ours"
        // array it is skipped.
        if (!object.value(QStringLiteral("ours")).isArray())
            continue;
        AwgListJournal journal;
        journal.path = path;
        // A missing "written" reads as 0, which sorts that journal first.
        journal.written = qint64(object.value(QStringLiteral("written")).toDouble());
        journal.base = entriesFromJson(object.value(QStringLiteral("base")).toArray(),
                                       object.value(QStringLiteral("baseIds")).toArray());
        journal.ours = entriesFromJson(object.value(QStringLiteral("ours")).toArray(),
                                       object.value(QStringLiteral("oursIds")).toArray());
        for (const QJsonValue &value : object.value(QStringLiteral("pending")).toArray())
            journal.pending.append(value.toString());
        for (const QJsonValue &value : object.value(QStringLiteral("earlier")).toArray()) {
            const QJsonObject earlier = value.toObject();
            journal.earlier.append(
                    {earlier.value(QStringLiteral("mark")).toString(),
                     entriesFromJson(earlier.value(QStringLiteral("ours")).toArray(),
                                     earlier.value(QStringLiteral("oursIds")).toArray())});
        }
        journals.append(journal);
    }
    // Stable, so journals with equal times keep the order paths() listed them in.
    std::stable_sort(
            journals.begin(), journals.end(),
            [](const AwgListJournal &a, const AwgListJournal &b) { return a.written < b.written; });
    return journals;
}

QString AwgListJournal::write(const QString &folder) const
{
    QJsonObject object;
    object.insert(QStringLiteral("written"), double(written));
    object.insert(QStringLiteral("base"), entriesToJson(base));
    object.insert(QStringLiteral("baseIds"), identitiesToJson(base));
    object.insert(QStringLiteral("ours"), entriesToJson(ours));
    object.insert(QStringLiteral("oursIds"), identitiesToJson(ours));
    // "pending" and "earlier" are left out when empty; readAll reads a missing array as empty, so
    // both forms load alike.
    if (!pending.isEmpty())
        object.insert(QStringLiteral("pending"), QJsonArray::fromStringList(pending));
    if (!earlier.isEmpty()) {
        QJsonArray array;
        for (const Earlier &one : earlier)
            array.append(QJsonObject {{QStringLiteral("mark"), one.mark},
                                      {QStringLiteral("ours"), entriesToJson(one.ours)},
                                      {QStringLiteral("oursIds"), identitiesToJson(one.ours)}});
        object.insert(QStringLiteral("earlier"), array);
    }
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);

    // Another copy's journal may have the name this one is given (a copy forked from another
    // draws the same names): never replaced, this one takes the next.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The ".writing" suffix keeps a half-written journal out of paths() and readAll();
        // removeLeftovers() deals with these.
        QTemporaryFile file(folder + QLatin1Char('/') + kPrefix + QStringLiteral("XXXXXX")
                            + kWriting);
        // Data reaches the disk before the journal gets its readable name, so a listed journal is
        // never short of its content.
        if (!file.open() || file.write(text) != text.size() || !file.flush()
            || ::fdatasync(file.handle()) != 0)
            return {};
        QString name = file.fileName();
        // The final name keeps the same six-character token with ".json" in place of ".writing".
        name.chop(kWriting.size());
        name += kSuffix;
        const QByteArray from = QFile::encodeName(file.fileName());
        const QByteArray to = QFile::encodeName(name);
        int failure = 0;
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE)
            != 0) {
            failure = errno;
            // A file system without that rename: a second name, which link never takes from a
            // file that has it; without links either, the rename that may replace.
            if (failure != EEXIST) {
                if (::link(from.constData(), to.constData()) == 0)
                    failure = 0;
                else if (errno == EEXIST)
                    failure = EEXIST;
                else
                    failure = ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
            }
        }
        // Another journal already has that name: a new temporary file draws a new token, up to 16
        // tries, after which the result is empty.
        if (failure == EEXIST)
            continue;
        // On other failures the QTemporaryFile removes its own temporary name when it goes, since
        // autoRemove is on by default.
        if (failure != 0)
            return {};
        // Linked: the temporary name goes with file; renamed: it is gone already.
        file.setAutoRemove(QFileInfo::exists(file.fileName()));
        // The folder is synced so that the new name itself survives a power cut.
        syncFolder(folder);
        return name;
    }
    return {};
}

// Only ".writing" files are touched, and only when older than ageSeconds; a write still in
// progress is younger than that.
void AwgListJournal::removeLeftovers(const QString &folder, int ageSeconds)
{
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addSecs(-ageSeconds);
    for (const QFileInfo &entry : journalFiles(folder, kWriting)) {
        if (entry.lastModified() < oldest)
            QFile::remove(entry.absoluteFilePath());
    }
}
