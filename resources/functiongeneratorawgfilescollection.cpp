#include "resources/functiongeneratorawgfilescollection.h"

// The import's staging copy, its placement under the final name, the start's clean-up and the
// merge of the stored list are kept together here: nothing but a staging leftover is ever
// removed, and no name the list gives is ever taken twice or dropped by another copy's close.
// What keeps the list whole between copies (the merge lock, the journals and the naming rule of
// the program's own temporary files) is awglistjournal.h.

#include "resources/awglistjournal.h"
#include "resources/channeldatafile.h"
#include "resources/resourcestate.h"
#include "resources/signalcollection.h"
#include "resources/storefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kListFileName = QStringLiteral("FunctionGeneratorAwgFilesCollection.ini");
const QString kListKey = QStringLiteral("awgDataFiles");
// One entry per listed file, in the list's order: "<size>;<modified, ms since 1970>;<hex digest>".
const QString kSignaturesKey = QStringLiteral("awgDataSignatures");

QString listFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/')
            + kListFileName;
}

// Whether anything lies at path, a dangling link included: a link to an unmounted drive still
// holds its name.
bool nameInUse(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// The first free name in the data folder: the source's own name, then base_1.suffix, base_2...,
// passing over the names in taken (named by the list meanwhile). A source named like a staging
// file (in the broad form, so that no older program takes it for one either) loses its leading
// dot, so that no start takes its copy for a leftover.
QString freeCandidate(const QDir &folder, QString sourceName, const QSet<QString> &taken)
{
    if (sourceName.startsWith(QLatin1String(FunctionGeneratorAwgFilesCollection::stagingPrefix))
        && sourceName.endsWith(QLatin1String(FunctionGeneratorAwgFilesCollection::stagingSuffix)))
        sourceName.remove(0, 1);
    const QString suffix = QFileInfo(sourceName).completeSuffix();
    QString base = sourceName;
    base.remove(QLatin1Char('.') + suffix);
    QString candidate = sourceName;
    for (int counter = 1; nameInUse(folder.absoluteFilePath(candidate))
         || taken.contains(folder.absoluteFilePath(candidate));
         ++counter)
        candidate = base + QStringLiteral("_%1").arg(counter) + QLatin1Char('.')
                + QFileInfo(candidate).completeSuffix();
    return candidate;
}

FunctionGeneratorAwgFilesCollection::PlacementSeam &placementSeam()
{
    static FunctionGeneratorAwgFilesCollection::PlacementSeam seam;
    return seam;
}

} // namespace

QByteArray createSignature(const QString &path)
{
    // A device or a pipe may never end; only regular files are hashed.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

bool functionGeneratorPlayableFields(const ChannelsDataFieldCounts &fields, double reach)
{
    return fields.numbers > 0 && fields.texts == 0 && fields.nonFinite == 0
            && std::abs(fields.peak) <= reach;
}

AwgSourceRefusal awgSourceRefusal(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return AwgSourceRefusal::NotRegular;
    if (info.size() > maxChannelsDataFileSize)
        return AwgSourceRefusal::TooLarge;
    return AwgSourceRefusal::None;
}

namespace {

// A digest with the size and time of the file it was taken from: a file changed since has
// another size or time, and is hashed again.
struct KeptSignature
{
    qint64 size = -1;
    QDateTime modified;
    QByteArray digest;

    // Size and time are taken before the hash: a file that changes while it is hashed then no
    // longer matches its digest, and the next look hashes it again.
    static KeptSignature take(const QString &path)
    {
        const QFileInfo info(path);
        return {info.size(), info.lastModified(), createSignature(path)};
    }

    bool holdsFor(const QFileInfo &info) const
    {
        return !digest.isEmpty() && info.isFile() && info.size() == size
                && info.lastModified() == modified;
    }

    QString toStored() const
    {
        if (digest.isEmpty())
            return {};
        return QStringLiteral("%1;%2;%3")
                .arg(size)
                .arg(modified.toMSecsSinceEpoch())
                .arg(QString::fromLatin1(digest.toHex()));
    }

    // An entry that does not read as one gives no digest: its file is hashed when asked.
    static KeptSignature fromStored(const QString &stored)
    {
        const QStringList parts = stored.split(QLatin1Char(';'));
        if (parts.size() != 3)
            return {};
        bool sizeRead = false;
        bool timeRead = false;
        KeptSignature kept;
        kept.size = parts.at(0).toLongLong(&sizeRead);
        kept.modified = QDateTime::fromMSecsSinceEpoch(parts.at(1).toLongLong(&timeRead));
        kept.digest = QByteArray::fromHex(parts.at(2).toLatin1());
        if (!sizeRead || !timeRead || kept.size < 0
            || kept.digest.size() != QCryptographicHash::hashLength(QCryptographicHash::Sha1))
            return {};
        return kept;
    }
};

// The digests restore() takes, each file once: a list naming one moved file many times (a
// hand-edited or merged list) hashed it once per entry.
class RestoreDigests
{
public:
    // Whether path may be hashed: the start hashes no more files than the list may hold.
    bool mayTake(const QString &path) const
    {
        return m_taken.contains(path)
                || m_taken.size() < FunctionGeneratorAwgFilesCollection::maxFiles;
    }
    QByteArray of(const QString &path)
    {
        auto it = m_taken.find(path);
        if (it == m_taken.end())
            it = m_taken.insert(path, createSignature(path));
        return *it;
    }

private:
    QHash<QString, QByteArray> m_taken;
};

// A listed copy whose stored path does not resolve inside the data folder (the home moved or
// was copied, the Documents folder renamed or moved) is looked for there under its file name:
// taken when the file there has the size and digest stored with it, so that another file of
// that name is not. Its time is only a hint: a copy made without times (cp -r, an archive of
// whole seconds) still holds the same content. Empty when there is none.
QString movedCopy(const QString &folderPath, const QString &fileName, const KeptSignature &kept,
                  RestoreDigests &digests)
{
    if (fileName.isEmpty() || kept.digest.isEmpty())
        return {};
    const QString path = folderPath + fileName;
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || info.size() != kept.size
        || digests.of(path) != kept.digest)
        return {};
    return path;
}

enum class Placement {
    Placed,
    Taken, // a file of that name appeared meanwhile; it is left as it is
    Failed,
};

bool missingFeature(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP
            || error == EPERM || error == EMLINK;
}

// Gives the file at from the name to, never replacing a file that has it.
Placement placeWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const FunctionGeneratorAwgFilesCollection::PlacementSeam &seam = placementSeam();
    if (!seam.noRenameNoReplace) {
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(),
                        RENAME_NOREPLACE)
            == 0)
            return Placement::Placed;
        if (errno == EEXIST)
            return Placement::Taken;
        if (!missingFeature(errno))
            return Placement::Failed;
    }
    // A file system without that rename: a second name, which link never takes from a file that
    // has it, then the staging name dropped. A run ending between the two leaves both names of
    // one file, and the start removes only the staging one.
    if (!seam.noHardLinks) {
        if (::link(source.constData(), target.constData()) == 0) {
            ::unlink(source.constData());
            return Placement::Placed;
        }
        if (errno == EEXIST)
            return Placement::Taken;
        if (!missingFeature(errno))
            return Placement::Failed;
    }
    // Nor hard links (FAT, some network mounts): the name is reserved by an empty file only this
    // call can have made, and the copy renamed over that. A run ending between the two leaves
    // the listed name empty and the staging leftover.
    const int fd =
            ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? Placement::Taken : Placement::Failed;
    struct stat reserved;
    const bool known = ::fstat(fd, &reserved) == 0;
    ::close(fd);
    if (::rename(source.constData(), target.constData()) == 0)
        return Placement::Placed;
    // The reservation goes again, and only while it is still the empty file made here.
    struct stat named;
    if (known && ::lstat(target.constData(), &named) == 0 && named.st_ino == reserved.st_ino
        && named.st_dev == reserved.st_dev && named.st_size == 0)
        ::unlink(target.constData());
    return Placement::Failed;
}

// An import's copy while it is made: a new file under a staging name in the data folder, locked
// as long as this lives so that another copy of the program starting meanwhile leaves it alone.
// Removed at the end unless it was placed under its final name.
class StagedCopy
{
public:
    explicit StagedCopy(const QString &folder)
        : m_file(folder + QLatin1String(FunctionGeneratorAwgFilesCollection::stagingPrefix)
                 + QStringLiteral("XXXXXX")
                 + QLatin1String(FunctionGeneratorAwgFilesCollection::stagingSuffix))
    {
        m_file.setAutoRemove(false);
        m_usable = m_file.open();
        // A file system without locks leaves the age alone to tell a copy being made: it is
        // written on at every chunk, and placed seconds after its last write.
        if (m_usable) {
            ::flock(m_file.handle(), LOCK_EX | LOCK_NB);
            m_path = m_file.fileName();
        }
    }

    ~StagedCopy()
    {
        if (!m_placed && !m_path.isEmpty())
            QFile::remove(m_path);
        m_file.close(); // and the lock with it
    }

    StagedCopy(const StagedCopy &) = delete;
    StagedCopy &operator=(const StagedCopy &) = delete;

    QString path() const { return m_path; }

    // Copies the source, taking its digest on the way when hash is set; a source that grows
    // while it is read is copied one byte beyond the reader's bound, which then refuses it.
    bool copyFrom(const QString &sourcePath, bool hash)
    {
        QFile source(sourcePath);
        if (!m_usable || !source.open(QIODevice::ReadOnly))
            return false;
        QCryptographicHash digest(QCryptographicHash::Sha1);
        QByteArray chunk;
        qint64 copied = 0;
        while (copied <= maxChannelsDataFileSize) {
            chunk = source.read(qMin<qint64>(1 << 20, maxChannelsDataFileSize + 1 - copied));
            if (chunk.isEmpty())
                break;
            if (m_file.write(chunk) != chunk.size())
                return false;
            if (hash)
                digest.addData(chunk);
            copied += chunk.size();
        }
        // Written through before the list names it: a power cut must not leave a listed file
        // without its data.
        if (source.error() != QFileDevice::NoError || !m_file.flush()
            || ::fdatasync(m_file.handle()) != 0)
            return false;
        m_file.setPermissions(source.permissions() | QFileDevice::ReadOwner
                              | QFileDevice::WriteOwner);
        if (hash)
            m_digest = digest.result();
        return true;
    }

    QByteArray digest() const { return m_digest; }

    Placement placeAs(const QString &target)
    {
        const Placement placement = placeWithoutReplacing(m_path, target);
        m_placed = placement == Placement::Placed;
        return placement;
    }

private:
    QTemporaryFile m_file;
    QString m_path;
    QByteArray m_digest;
    bool m_usable = false;
    bool m_placed = false;
};

// The staging copies in folder: regular files under the exact staging name, no link. With aged,
// only those untouched for the staging age, old enough to be a run's leftover.
QFileInfoList stagingCopies(const QString &folder, bool aged)
{
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addSecs(
            -FunctionGeneratorAwgFilesCollection::stagingAgeSeconds);
    QFileInfoList found;
    const QFileInfoList entries = QDir(folder).entryInfoList(
            {QLatin1String(FunctionGeneratorAwgFilesCollection::stagingPrefix) + QLatin1Char('*')},
            QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (FunctionGeneratorAwgFilesCollection::isStagingName(entry.fileName())
            && !entry.isSymLink() && entry.isFile() && (!aged || entry.lastModified() <= oldest))
            found.append(entry);
    }
    return found;
}

// Removes the staging leftovers in folder that no import holds: those a run left that ended
// while it imported. A leftover younger than the age may have been created by an import that
// has not locked it yet. Nothing else is touched: not a link, nor a folder, nor a file of
// another name.
void removeStagingLeftovers(const QString &folder)
{
    const QFileInfoList entries = stagingCopies(folder, true);
    for (const QFileInfo &entry : entries) {
        const QByteArray name = QFile::encodeName(entry.absoluteFilePath());
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened
        {
        };
        struct stat named
        {
        };
        // Locked by this process too: the name must still be the file that was locked.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0
            && S_ISREG(opened.st_mode) && ::lstat(name.constData(), &named) == 0
            && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev
            && ::unlink(name.constData()) == 0)
            reportStoreProblem(QStringLiteral("%1 was left by an import that did not end; removed")
                                       .arg(entry.absoluteFilePath()));
        ::close(fd);
    }
}

using StoredEntry = AwgListEntry;
using StoredList = AwgList;

StoredList storedEntries(const ResourceState &state)
{
    const QStringList paths = state.value(kListKey).toStringList();
    const QStringList signatures = state.value(kSignaturesKey).toStringList();
    StoredList entries;
    entries.reserve(paths.size());
    for (int k = 0; k < paths.size(); ++k)
        entries.append({paths.at(k), signatures.value(k)});
    return entries;
}

const StoredEntry *findEntry(const StoredList &list, const QString &path)
{
    const auto it = std::find_if(list.cbegin(), list.cend(),
                                 [&](const StoredEntry &entry) { return entry.path == path; });
    return it == list.cend() ? nullptr : &*it;
}

// Whether two stored entries of one name name the same copy: not when another copy of the
// program removed the file and gave its name to a new import. Only matching digests prove it;
// without one, only an entry stored just as it was is the same (a list written before digests
// were kept), and another copy's newer import of that name is not.
bool sameCopy(const QString &signature, const QString &other)
{
    const QByteArray digest = KeptSignature::fromStored(signature).digest;
    const QByteArray otherDigest = KeptSignature::fromStored(other).digest;
    if (!digest.isEmpty() && !otherDigest.isEmpty())
        return digest == otherDigest;
    return signature == other;
}

// Where each path is first in list: every merge and fold looks entries up by path, and a list of
// a thousand entries looked up one by one froze the window for seconds.
QHash<QString, int> firstIndices(const StoredList &list)
{
    QHash<QString, int> indices;
    indices.reserve(list.size());
    for (int k = 0; k < list.size(); ++k) {
        if (!indices.contains(list.at(k).path))
            indices.insert(list.at(k).path, k);
    }
    return indices;
}

const StoredEntry *findIn(const StoredList &list, const QHash<QString, int> &indices,
                          const QString &path)
{
    const auto it = indices.constFind(path);
    return it == indices.cend() ? nullptr : &list.at(*it);
}

// Whether ours differs from base by more than a repeated entry: an entry added, removed or
// given a new digest, or this run's entries in another order.
bool differs(const StoredList &base, const StoredList &ours)
{
    const QHash<QString, int> inBase = firstIndices(base);
    QSet<QString> inOurs;
    QStringList ourOrder;
    for (const StoredEntry &entry : ours) {
        const StoredEntry *before = findIn(base, inBase, entry.path);
        if (!before || (!entry.signature.isEmpty() && entry.signature != before->signature))
            return true;
        if (!inOurs.contains(entry.path))
            ourOrder.append(entry.path);
        inOurs.insert(entry.path);
    }
    QStringList baseOrder;
    QSet<QString> seen;
    for (const StoredEntry &entry : base) {
        if (!inOurs.contains(entry.path))
            return true;
        if (!seen.contains(entry.path))
            baseOrder.append(entry.path);
        seen.insert(entry.path);
    }
    return ourOrder != baseOrder;
}

enum class Awaiting { No, Missing, Reserved };

// Whether the listed path waits for its copy: no file at all there, or an empty regular file.
Awaiting awaitingCopy(const QString &path)
{
    struct stat named;
    if (::lstat(QFile::encodeName(path).constData(), &named) != 0)
        return errno == ENOENT ? Awaiting::Missing : Awaiting::No;
    return S_ISREG(named.st_mode) && named.st_size == 0 ? Awaiting::Reserved : Awaiting::No;
}

// An import stores the list naming its final name before its copy takes that name: a run that
// ended between the two left the listed name missing, or, without hard links or a rename that
// never replaces, reserved by an empty file, and the staging copy beside it. Such a leftover, held
// by no running import, whose size and digest are the ones stored for that listed name, takes the
// name: the import is done. Whatever its age: an import locks its copy before it writes a byte of
// it, so a copy that holds the whole content and that nobody holds is a run's that ended. Left
// waiting, a later start removed it as a leftover, and the entry stayed listed without its file.
void finishKilledImports(const QString &folder, const StoredList &list)
{
    QVector<QPair<QString, KeptSignature>> awaiting;
    for (const StoredEntry &entry : list) {
        const KeptSignature kept = KeptSignature::fromStored(entry.signature);
        if (kept.digest.isEmpty() || kept.size <= 0 || awaitingCopy(entry.path) == Awaiting::No
            || QFileInfo(QFileInfo(entry.path).absolutePath()).canonicalFilePath() != folder
            || FunctionGeneratorAwgFilesCollection::isStagingName(QFileInfo(entry.path).fileName()))
            continue;
        awaiting.append({entry.path, kept});
    }
    if (awaiting.isEmpty())
        return;
    const QFileInfoList entries = stagingCopies(folder, false);
    for (const QFileInfo &entry : entries) {
        if (awaiting.isEmpty())
            break;
        const auto sized = [&entry](const QPair<QString, KeptSignature> &awaited) {
            return awaited.second.size == entry.size();
        };
        if (std::none_of(awaiting.cbegin(), awaiting.cend(), sized))
            continue;
        const QByteArray name = QFile::encodeName(entry.absoluteFilePath());
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A running import holds its copy locked; this one's run has ended.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            const QByteArray digest = createSignature(entry.absoluteFilePath());
            for (int k = 0; k < awaiting.size(); ++k) {
                const QString &target = awaiting.at(k).first;
                const Awaiting state = awaitingCopy(target);
                if (!sized(awaiting.at(k)) || awaiting.at(k).second.digest != digest
                    || state == Awaiting::No)
                    continue;
                // A reservation is replaced; a missing name is taken only while nobody has it.
                const bool placed = state == Awaiting::Reserved
                        ? ::rename(name.constData(), QFile::encodeName(target).constData()) == 0
                        : placeWithoutReplacing(entry.absoluteFilePath(), target)
                                == Placement::Placed;
                if (placed) {
                    syncFolder(folder);
                    reportStoreProblem(QStringLiteral("%1 was left by an import that did not "
                                                      "end; placed as %2")
                                               .arg(entry.absoluteFilePath(), target));
                    awaiting.remove(k);
                }
                break;
            }
        }
        ::close(fd);
    }
}

// record: the merged journals the list records (see AwgListJournal::recordKey).
bool writeList(const StoredList &list, const QString &path, const QStringList &record)
{
    QStringList paths;
    QStringList digests;
    for (const StoredEntry &entry : list) {
        paths.append(entry.path);
        digests.append(entry.signature);
    }
    ResourceState state;
    state[kListKey] = paths;
    state[kSignaturesKey] = digests;
    if (!record.isEmpty())
        state[AwgListJournal::recordKey()] = record;
    return saveStateToFile(state, path);
}

QSet<QString> recordOf(const ResourceState &state)
{
    const QStringList record = state.value(AwgListJournal::recordKey()).toStringList();
    return QSet<QString>(record.cbegin(), record.cend());
}

// The journals merged into list, oldest first, each at most once: one that record holds was
// merged already (by a copy killed before it removed it), and applied again it would bring back
// what was removed since. record gains, and marks lists, those merged now.
StoredList folded(StoredList list, const QVector<AwgListJournal> &journals, QSet<QString> &record,
                  QStringList &marks)
{
    for (const AwgListJournal &journal : journals) {
        const QString mark = journal.mark();
        if (record.contains(mark))
            continue;
        list = mergedAwgList(journal.baseGiven(record), journal.ours, list);
        record.insert(mark);
        marks.append(mark);
    }
    return list;
}

// A copy a removal or an eviction took off the list, deleted only once a stored list no longer
// names it: until then a start offers it again, and must find it. The file as it was proved the
// entry's copy; another file at its name since is left alone.
struct PendingRemoval
{
    QString path;
    struct stat proved;

    static bool sameFile(const struct stat &a, const struct stat &b)
    {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
                && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
    }

    void deleteIfSame() const
    {
        struct stat now;
        if (::lstat(QFile::encodeName(path).constData(), &now) == 0 && S_ISREG(now.st_mode)
            && sameFile(now, proved))
            QFile::remove(path);
    }
};

enum class ListStore {
    Stored,
    Failed,
    NameTaken, // the name an import claims is listed by another copy meanwhile
};

} // namespace

struct FunctionGeneratorAwgFilesCollection::Internal
{
    std::map<int, SignalCollection> cache;
    QStringList files;
    QVector<int> useOrder;
    QVector<int> pins;
    // Every import compares the new file with each listed one; hashing the whole list again each
    // time froze the window for seconds with large files. By path of a listed file.
    QHash<QString, KeptSignature> signatures;
    // The file findByContent was last asked about: the import that follows copies it, and the
    // copy takes this digest instead of being hashed again.
    QString askedPath;
    KeptSignature asked;
    bool listStored = true;
    // The list as this run last read or wrote it; what this run changed is told from it.
    StoredList base;
    // Entries of the stored list this run keeps without listing them, in their order: their
    // folder cannot be seen (unseen names them), or the list holds more than this run examines,
    // or another copy of the program added them.
    StoredList carried;
    QSet<QString> unseen;
    // Listed here, but removed from the stored list by another copy since: not added back.
    QSet<QString> forgotten;
    // The journals this run wrote whose fate the list does not tell yet, oldest first.
    QVector<AwgListJournal> journals;
    // Those of them this run removed itself, said again by a later one: a merge may have read one
    // before it went, and record it later.
    QSet<QString> withdrawn;
    // Copies taken off the list whose deletion waits for a stored list without them.
    QVector<PendingRemoval> removals;
    // The last store kept its changes in a journal: the lock's holder may be stopped, and the
    // next store tries the lock without waiting for it again.
    bool journaled = false;

    // The list as this run has it: its listed files in use order, then the entries it carries.
    StoredList picture() const
    {
        StoredList list;
        for (int index : useOrder) {
            const QString &path = files.at(index);
            if (!forgotten.contains(path))
                list.append({path, signatures.value(path).toStored()});
        }
        return list + carried;
    }

    ListStore store(const QString &claim = QString());
    // Takes index out of the list this run shows, renumbering the rest; its file is left alone.
    void takeOut(int index);
    // Takes index out as a removal or an eviction: its copy, when the entry's digest proves it
    // is, waits for finishRemovals.
    void drop(int index);
    // Deletes the copies waiting whose entry stored names no more.
    void finishRemovals(const StoredList &stored);
    // The least recently used file no channel pins; -1 when every file is pinned.
    int leastRecentlyUsedUnpinned() const
    {
        for (int k = useOrder.size() - 1; k >= 0; --k) {
            if (pins.at(useOrder.at(k)) <= 0)
                return useOrder.at(k);
        }
        return -1;
    }
    // The paths of this run's journals gone from the settings folder.
    QSet<QString> goneJournals() const
    {
        QSet<QString> gone;
        for (const AwgListJournal &journal : journals) {
            if (!nameInUse(journal.path))
                gone.insert(journal.path);
        }
        return gone;
    }
    // Tells from the list in state what became of this run's journals; gone: those gone before
    // state was read. A journal the list records was merged, and the earlier ones with it: the
    // change is told from its picture. One gone that the list does not record was deleted, not
    // merged (a merging copy records a journal before it removes it): its changes are still to
    // write, told from the list this run last read or wrote. Not so for one this run removed
    // itself, unless nobody merges meanwhile (held: under the merge lock).
    void settle(const ResourceState &state, const QSet<QString> &gone, bool held);

    QByteArray signatureOf(const QString &path)
    {
        const QFileInfo info(path);
        if (!info.isFile())
            return {};
        // An import is never empty: an empty file at a listed name is the name reserved for a
        // copy that a run killed did not place yet, and its digest stored with the entry would
        // make the copy the list names look like another file.
        if (info.size() == 0)
            return createSignature(path);
        auto it = signatures.find(path);
        if (it == signatures.end() || !it->holdsFor(info)) {
            const KeptSignature taken = KeptSignature::take(path);
            if (taken.digest.isEmpty()) {
                signatures.remove(path);
                return {};
            }
            it = signatures.insert(path, taken);
        }
        return it->digest;
    }

    // The digest of the file last asked about, if it has not changed since.
    QByteArray askedDigestFor(const QString &sourcePath) const
    {
        if (askedPath != sourcePath || !asked.holdsFor(QFileInfo(sourcePath)))
            return {};
        return asked.digest;
    }

    bool valid(int index) const { return index >= 0 && index < files.size(); }

    static SignalCollection read(const QString &path)
    {
        SignalCollection read;
        read.columns =
                loadChannelsData(path, &read.names, &read.fields, &read.refusal, &read.place);
        return read;
    }

    const SignalCollection &signalsOf(int index)
    {
        auto it = cache.find(index);
        if (it == cache.end())
            it = cache.emplace(index, read(files.at(index))).first;
        return it->second;
    }

    bool canMakeRoom() const
    {
        if (files.size() < maxFiles)
            return true;
        return std::any_of(pins.cbegin(), pins.cend(), [](int pin) { return pin <= 0; });
    }
};

// Writes this run's changes over the list on disk (see mergedAwgList), with the journals other
// runs left. claim: the final name an import is about to take, refused when another copy's list
// named it since this run last looked. A list that is missing or unreadable is no copy's removal
// of its entries: this run's whole picture is written. When another copy holds the merge lock,
// the changes go to a journal of this run's own, as durable as the list. A run with nothing of
// its own to write neither waits for the lock nor writes a journal.
void FunctionGeneratorAwgFilesCollection::Internal::settle(const ResourceState &state,
                                                           const QSet<QString> &gone, bool held)
{
    const QSet<QString> record = recordOf(state);
    for (int k = journals.size() - 1; k >= 0; --k) {
        if (record.contains(journals.at(k).mark())) {
            base = journals.at(k).ours;
            for (int done = 0; done <= k; ++done)
                withdrawn.remove(journals.at(done).path);
            journals.remove(0, k + 1);
            break;
        }
    }
    for (int k = journals.size() - 1; k >= 0; --k) {
        const QString &path = journals.at(k).path;
        if (gone.contains(path) && (held || !withdrawn.contains(path))) {
            withdrawn.remove(path);
            journals.remove(k);
        }
    }
}

ListStore FunctionGeneratorAwgFilesCollection::Internal::store(const QString &claim)
{
    const StoredList ours = picture();
    const QString path = listFilePath();
    const QString folder = QFileInfo(path).absolutePath();

    // Looked for before the list is read: a copy that merges a journal writes the list that
    // records it before it removes the journal.
    QSet<QString> gone = goneJournals();
    const ResourceState seen = loadStateFromFile(path);
    settle(seen, gone, false);
    const auto ownPaths = [this] {
        QSet<QString> own;
        for (const AwgListJournal &journal : qAsConst(journals))
            own.insert(journal.path);
        return own;
    };
    QSet<QString> own = ownPaths();

    const bool readable = seen.contains(kListKey);
    const bool lost = !readable && !base.isEmpty();
    const bool ownChanges =
            !claim.isEmpty() || !listStored || differs(base, ours) || !journals.isEmpty() || lost;
    const QStringList journalsThere = AwgListJournal::paths(folder);
    const bool othersJournaled =
            std::any_of(journalsThere.cbegin(), journalsThere.cend(),
                        [&](const QString &journal) { return !own.contains(journal); });
    if (!ownChanges && !othersJournaled) {
        finishRemovals(base);
        return ListStore::Stored;
    }

    QDir().mkpath(folder);
    // Other runs' journals alone are merged when the lock is free at once: waiting for it froze
    // the window for nothing, and a journal of no change is one more file for every copy to read.
    const AwgListJournal::MergeLock lock(
            path, journaled || !ownChanges ? 0 : AwgListJournal::mergeLockWaitMs);
    if (!ownChanges && !lock.held())
        return ListStore::Stored;
    ResourceState current = seen;
    if (lock.held()) {
        // Told again under the lock, from the list this store merges into: another copy may have
        // merged this run's journals since they were looked at, and merged from the list as it
        // was before them, they would take this run's imports for another copy's.
        gone = goneJournals();
        current = loadStateFromFile(path);
        settle(current, gone, true);
        own = ownPaths();
    }
    const bool listReadable = current.contains(kListKey);
    const StoredList disk = storedEntries(current);
    const QVector<AwgListJournal> others = AwgListJournal::readAll(folder, own);
    QSet<QString> record = recordOf(current);
    QStringList marks;
    // A list gone or spoilt (a user resetting the settings, a clean-up tool) names nothing this
    // run knows: what it last read stands in for it.
    const StoredList known =
            folded(listReadable || base.isEmpty() ? disk : base, others, record, marks);
    if (!claim.isEmpty() && findEntry(known, claim) && !findEntry(base, claim))
        return ListStore::NameTaken;

    const QString lockPath = AwgListJournal::MergeLock::pathFor(path);
    if (!lock.held()) {
        // Nothing changed since this run's last journal: it says it all already.
        if (claim.isEmpty() && !journals.isEmpty() && journals.last().ours == ours
            && nameInUse(journals.last().path)) {
            listStored = true;
            finishRemovals(ours);
            return ListStore::Stored;
        }
        AwgListJournal journal;
        journal.written = QDateTime::currentMSecsSinceEpoch();
        journal.base = base;
        journal.ours = ours;
        for (const AwgListJournal &older : qAsConst(journals))
            journal.earlier.append({older.mark(), older.ours});
        const QString written = journal.write(folder);
        const QString why = lock.isUnusable()
                ? QStringLiteral("%1 cannot be used").arg(lockPath)
                : QStringLiteral("%1 is held by another process").arg(lockPath);
        if (written.isEmpty()) {
            reportStoreProblem(QStringLiteral("%1, and this run's changes cannot be kept beside "
                                              "it; %2 is not saved")
                                       .arg(why, path));
            listStored = false;
            return ListStore::Failed;
        }
        // The older journals say less than the new one; one merged meanwhile is gone already.
        for (const AwgListJournal &older : qAsConst(journals)) {
            if (QFile::remove(older.path))
                withdrawn.insert(older.path);
        }
        journal.path = written;
        journals.append(journal);
        journaled = true;
        listStored = true;
        finishRemovals(ours);
        reportStoreProblem(QStringLiteral("%1; this run's changes to the list %2 are kept in %3 "
                                          "until a later store or start merges them")
                                   .arg(why, path, written));
        return ListStore::Stored;
    }
    journaled = false;

    if (!listReadable && !base.isEmpty())
        reportStoreProblem(QStringLiteral("%1 is missing or cannot be read; the list this run "
                                          "knows is written again")
                                   .arg(path));
    const StoredList merged = mergedAwgList(base, ours, known);
    // A journal merged now is written down as such even when it changes nothing: its run tells
    // by that record that it is merged, and not deleted.
    if (merged != disk || !listReadable || !marks.isEmpty()) {
        listStored = writeList(
                merged, path,
                AwgListJournal::recorded(current.value(AwgListJournal::recordKey()).toStringList(),
                                         marks));
        if (!listStored)
            return ListStore::Failed;
    }
    for (const AwgListJournal &journal : others)
        QFile::remove(journal.path);
    for (const AwgListJournal &journal : qAsConst(journals))
        QFile::remove(journal.path);
    journals.clear();
    withdrawn.clear();
    listStored = true;
    base = merged;
    finishRemovals(merged);
    const QHash<QString, int> inMerged = firstIndices(merged);
    QSet<QString> listed;
    for (const QString &file : qAsConst(files)) {
        listed.insert(file);
        if (!inMerged.contains(file))
            forgotten.insert(file);
    }
    carried.clear();
    for (const StoredEntry &entry : merged) {
        if (!listed.contains(entry.path))
            carried.append(entry);
    }
    return ListStore::Stored;
}

void FunctionGeneratorAwgFilesCollection::Internal::drop(int index)
{
    const QString path = files.at(index);
    const KeptSignature kept = signatures.value(path);
    const QByteArray name = QFile::encodeName(path);
    struct stat before;
    struct stat after;
    if (!kept.digest.isEmpty() && ::lstat(name.constData(), &before) == 0 && S_ISREG(before.st_mode)
        && before.st_size == kept.size && createSignature(path) == kept.digest
        && ::lstat(name.constData(), &after) == 0 && PendingRemoval::sameFile(before, after))
        removals.append({path, after});
    signatures.remove(path);
    takeOut(index);
}

void FunctionGeneratorAwgFilesCollection::Internal::finishRemovals(const StoredList &stored)
{
    if (removals.isEmpty())
        return;
    const QHash<QString, int> named = firstIndices(stored);
    for (const PendingRemoval &removal : qAsConst(removals)) {
        if (!named.contains(removal.path))
            removal.deleteIfSame();
    }
    removals.clear();
}

void FunctionGeneratorAwgFilesCollection::Internal::takeOut(int index)
{
    useOrder.removeOne(index);
    for (int &entry : useOrder) {
        if (entry > index)
            --entry;
    }
    pins.remove(index);
    files.removeAt(index);
    std::map<int, SignalCollection> renumbered;
    for (auto &entry : cache) {
        if (entry.first < index)
            renumbered.emplace(entry.first, std::move(entry.second));
        else if (entry.first > index)
            renumbered.emplace(entry.first - 1, std::move(entry.second));
    }
    cache = std::move(renumbered);
}

AwgList mergedAwgList(const AwgList &base, const AwgList &ours, const AwgList &disk)
{
    const QHash<QString, int> inBase = firstIndices(base);
    const QHash<QString, int> inOurs = firstIndices(ours);
    const QHash<QString, int> inDisk = firstIndices(disk);
    StoredList merged;
    QSet<QString> done;
    for (const StoredEntry &entry : ours) {
        if (done.contains(entry.path))
            continue;
        const StoredEntry *before = findIn(base, inBase, entry.path);
        const bool changed =
                !before || (!entry.signature.isEmpty() && entry.signature != before->signature);
        const StoredEntry *now = changed ? &entry : findIn(disk, inDisk, entry.path);
        if (!now)
            continue;
        merged.append(*now);
        done.insert(entry.path);
    }
    // The later entries of a path base names twice (a hand-edited list), as stored: each is this
    // run's own entry of it too, with or without a digest.
    QSet<QString> asBefore;
    for (int k = 0; k < base.size(); ++k) {
        const StoredEntry &entry = base.at(k);
        if (inBase.value(entry.path) != k)
            asBefore.insert(entry.signature + QLatin1Char('\n') + entry.path);
    }
    for (const StoredEntry &entry : disk) {
        const StoredEntry *before = findIn(base, inBase, entry.path);
        const bool dropped = before && !inOurs.contains(entry.path)
                && (sameCopy(before->signature, entry.signature)
                    || (!asBefore.isEmpty()
                        && asBefore.contains(entry.signature + QLatin1Char('\n') + entry.path)));
        if (done.contains(entry.path) || dropped)
            continue;
        merged.append(entry);
        done.insert(entry.path);
    }
    return merged;
}

bool FunctionGeneratorAwgFilesCollection::isStagingName(const QString &fileName)
{
    return isAwgTemporaryName(fileName, QLatin1String(stagingPrefix), QLatin1String(stagingSuffix));
}

void FunctionGeneratorAwgFilesCollection::setPlacementSeam(PlacementSeam seam)
{
    placementSeam() = std::move(seam);
}

void FunctionGeneratorAwgFilesCollection::setMergeLockPause(std::function<void(int ms)> pause)
{
    AwgListJournal::setMergeLockPause(std::move(pause));
}

FunctionGeneratorAwgFilesCollection &FunctionGeneratorAwgFilesCollection::instance()
{
    static FunctionGeneratorAwgFilesCollection *collection =
            new FunctionGeneratorAwgFilesCollection;
    return *collection;
}

// The program sets no display name of its own, so the display name is the application name;
// asking the core application for it keeps this layer free of the GUI module.
namespace {

QString dataFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/')
            + QCoreApplication::organizationName() + QLatin1Char('/')
            + QCoreApplication::applicationName() + QStringLiteral("/awg/");
}

// The data folder's canonical path when its files can be looked for; empty when it is not there
// or cannot be searched.
QString searchableFolder(const QString &folderPath)
{
    const QFileInfo info(folderPath);
    if (!info.isDir() || ::access(QFile::encodeName(folderPath).constData(), R_OK | X_OK) != 0)
        return {};
    return info.canonicalFilePath();
}

} // namespace

QString FunctionGeneratorAwgFilesCollection::dataPath()
{
    const QString path = dataFolderPath();
    if (!QDir().mkpath(path))
        return {};
    return path;
}

FunctionGeneratorAwgFilesCollection::FunctionGeneratorAwgFilesCollection(QObject *parent)
    : QObject(parent)
    , m_d(std::make_unique<Internal>())
{
    restore();
}

FunctionGeneratorAwgFilesCollection::~FunctionGeneratorAwgFilesCollection() = default;

int FunctionGeneratorAwgFilesCollection::count() const
{
    return m_d->files.size();
}

QString FunctionGeneratorAwgFilesCollection::file(int index) const
{
    return m_d->valid(index) ? m_d->files.at(index) : QString();
}

int FunctionGeneratorAwgFilesCollection::indexOf(const QString &path) const
{
    return m_d->files.indexOf(path);
}

int FunctionGeneratorAwgFilesCollection::addCopy(const QString &sourcePath, double reach)
{
    const QFileInfo source(sourcePath);
    // A FIFO or a device would hold the copy for ever, and a file beyond the reader's bound
    // would be copied whole only to be refused.
    if (!source.exists() || source.size() == 0
        || awgSourceRefusal(sourcePath) != AwgSourceRefusal::None)
        return -1;
    const QString folderPath = dataPath();
    if (folderPath.isEmpty())
        return -1;
    // Refuse before copying, so a refused import leaves nothing behind in the data folder.
    if (!m_d->canMakeRoom())
        return -1;

    const QByteArray askedDigest = m_d->askedDigestFor(sourcePath);
    StagedCopy staged(folderPath);
    if (!staged.copyFrom(sourcePath, askedDigest.isEmpty()))
        return -1;

    // The copy is judged before anything is evicted for it: one without a signal to play is
    // dropped by its importer after the message, and must not have cost a listed file its place.
    // Its signals are read here once, so the importer's judgement reads nothing again.
    SignalCollection signalsRead = Internal::read(staged.path());
    const bool plays = std::any_of(signalsRead.fields.cbegin(), signalsRead.fields.cend(),
                                   [reach](const ChannelsDataFieldCounts &fields) {
                                       return functionGeneratorPlayableFields(fields, reach);
                                   });
    // One file goes for one: a list that grew beyond the limit by a merge of two copies' imports
    // loses none of them for it. Stored with the import, its copy deleted only once it is.
    if (plays && m_d->files.size() >= maxFiles) {
        const int evicted = m_d->leastRecentlyUsedUnpinned();
        if (evicted >= 0) {
            m_d->drop(evicted);
            emit removed(evicted);
        }
    }

    const QFileInfo copy(staged.path());
    const KeptSignature kept {copy.size(), copy.lastModified(),
                              askedDigest.isEmpty() ? staged.digest() : askedDigest};
    const QDir folder(folderPath);
    const int index = m_d->files.size();
    m_d->files.append(QString());
    m_d->useOrder.append(index);
    m_d->pins.append(0);
    // The list names the copy before the copy takes that name: a run that ends in between leaves
    // a listed name without its file and a staging leftover, never a file no list names. A list
    // that cannot be stored now is stored at the next change or at the close.
    QSet<QString> listedElsewhere;
    for (int attempt = 0;; ++attempt) {
        const QString target =
                folder.absoluteFilePath(freeCandidate(folder, source.fileName(), listedElsewhere));
        m_d->signatures.remove(m_d->files.at(index));
        m_d->files[index] = target;
        m_d->signatures.insert(target, kept);
        const ListStore stored = m_d->store(target);
        Placement placement = Placement::Taken;
        if (stored == ListStore::NameTaken) {
            listedElsewhere.insert(target);
        } else {
            // A copy: what it runs may set another seam.
            if (const auto before = placementSeam().beforePlacing)
                before(target);
            placement = staged.placeAs(target);
        }
        if (placement == Placement::Placed)
            break;
        // A file that took the name meanwhile keeps it: the next free name is tried.
        if (placement == Placement::Failed || attempt >= 100) {
            m_d->signatures.remove(target);
            m_d->files.removeLast();
            m_d->useOrder.removeLast();
            m_d->pins.removeLast();
            m_d->store();
            return -1;
        }
    }
    syncFolder(folderPath);
    m_d->cache.emplace(index, std::move(signalsRead));
    emit added(index);
    return index;
}

void FunctionGeneratorAwgFilesCollection::remove(int index)
{
    if (!m_d->valid(index))
        return;

    // Another copy of the program may have removed this file and given its name to a new import
    // since: only the copy this entry names is deleted, else the entry alone goes. An entry
    // stored without a digest (a list written before digests were kept) proves nothing of the
    // file at its name, which stays. The copy goes with the store that unlists it: while the list
    // cannot be stored, a start offers the entry again, and its file is there.
    m_d->drop(index);
    store();
    emit removed(index);
}

void FunctionGeneratorAwgFilesCollection::removeOne()
{
    const int index = m_d->leastRecentlyUsedUnpinned();
    if (index >= 0)
        remove(index);
}

void FunctionGeneratorAwgFilesCollection::lock(int index)
{
    if (!m_d->valid(index))
        return;
    m_d->useOrder.removeOne(index);
    m_d->useOrder.prepend(index);
    ++m_d->pins[index];
}

void FunctionGeneratorAwgFilesCollection::unlock(int index)
{
    if (!m_d->valid(index))
        return;
    int &pin = m_d->pins[index];
    if (pin > 0) {
        --pin;
        if (pin == 0)
            m_d->cache.erase(index);
    }
}

int FunctionGeneratorAwgFilesCollection::countSignals(int index)
{
    if (!m_d->valid(index))
        return 0;
    return m_d->signalsOf(index).columns.size();
}

QStringList FunctionGeneratorAwgFilesCollection::signalNames(int index)
{
    if (!m_d->valid(index))
        return {};
    return m_d->signalsOf(index).names;
}

ChannelsDataFieldCounts FunctionGeneratorAwgFilesCollection::fieldCounts(int index, int signal)
{
    if (!m_d->valid(index) || signal < 0)
        return {};
    const QVector<ChannelsDataFieldCounts> &fields = m_d->signalsOf(index).fields;
    return signal < fields.size() ? fields.at(signal) : ChannelsDataFieldCounts();
}

ChannelsDataRefusal FunctionGeneratorAwgFilesCollection::refusal(int index)
{
    return m_d->valid(index) ? m_d->signalsOf(index).refusal : ChannelsDataRefusal::None;
}

ChannelsDataFieldPlace FunctionGeneratorAwgFilesCollection::refusalPlace(int index)
{
    return m_d->valid(index) ? m_d->signalsOf(index).place : ChannelsDataFieldPlace();
}

bool FunctionGeneratorAwgFilesCollection::isPlayable(int index, int signal, double reach)
{
    return signal >= 0 && signal < countSignals(index)
            && functionGeneratorPlayableFields(fieldCounts(index, signal), reach);
}

QVector<double> FunctionGeneratorAwgFilesCollection::data(int index, int signal)
{
    if (!m_d->valid(index) || signal < 0)
        return {};
    const SignalCollection &read = m_d->signalsOf(index);
    return signal < read.columns.size() ? read.columns.at(signal) : QVector<double>();
}

void FunctionGeneratorAwgFilesCollection::update(const QString &picked)
{
    // A folder out of sight (Documents unmounted meanwhile) says nothing of the copies in it: they
    // stay listed, as at a start without it.
    const QString folder = searchableFolder(dataFolderPath());
    if (folder.isEmpty())
        return;
    // Missing is not gone (an empty mount point, a share not back yet): only the entry picked
    // goes when its file is missing. Every other file missing is kept unseen, as at a start.
    for (int index = m_d->files.size() - 1; index >= 0; --index) {
        const QString path = m_d->files.at(index);
        if (QFileInfo::exists(path)) {
            if (m_d->pins.at(index) <= 0)
                m_d->cache.erase(index);
        } else if (path == picked) {
            remove(index);
        } else {
            if (!m_d->forgotten.contains(path)) {
                m_d->carried.append({path, m_d->signatures.value(path).toStored()});
                m_d->unseen.insert(path);
            }
            m_d->signatures.remove(path);
            m_d->takeOut(index);
            emit removed(index);
        }
    }
    // An entry kept unseen that a channel still names, picked and still missing, goes as well.
    if (!picked.isEmpty() && m_d->unseen.contains(picked) && !nameInUse(picked)) {
        m_d->unseen.remove(picked);
        const auto gone = [&picked](const StoredEntry &entry) { return entry.path == picked; };
        m_d->carried.erase(std::remove_if(m_d->carried.begin(), m_d->carried.end(), gone),
                           m_d->carried.end());
        store();
    }
}

int FunctionGeneratorAwgFilesCollection::findByContent(const QString &path) const
{
    m_d->askedPath = path;
    m_d->asked = KeptSignature();
    if (awgSourceRefusal(path) != AwgSourceRefusal::None)
        return -1;
    m_d->asked = KeptSignature::take(path);
    // An unreadable file has no content to compare, so it is nobody's duplicate.
    if (m_d->asked.digest.isEmpty())
        return -1;
    for (int index = 0; index < m_d->files.size(); ++index) {
        if (m_d->signatureOf(m_d->files.at(index)) == m_d->asked.digest)
            return index;
    }
    return -1;
}

bool FunctionGeneratorAwgFilesCollection::listStored() const
{
    return m_d->listStored;
}

QStringList FunctionGeneratorAwgFilesCollection::unstoredFiles() const
{
    QStringList unstored;
    if (m_d->listStored)
        return unstored;
    for (const QString &path : qAsConst(m_d->files)) {
        if (!findEntry(m_d->base, path) && !m_d->forgotten.contains(path))
            unstored.append(path);
    }
    return unstored;
}

bool FunctionGeneratorAwgFilesCollection::store() const
{
    return m_d->store() == ListStore::Stored;
}

void FunctionGeneratorAwgFilesCollection::restore()
{
    m_d->cache.clear();
    m_d->files.clear();
    m_d->useOrder.clear();
    m_d->pins.clear();
    m_d->signatures.clear();
    m_d->carried.clear();
    m_d->unseen.clear();
    m_d->forgotten.clear();
    m_d->journals.clear();
    m_d->withdrawn.clear();
    // A copy whose removal was never stored is listed again, and offered.
    m_d->removals.clear();
    m_d->journaled = false;
    m_d->listStored = true;

    const QString listPath = listFilePath();
    const QString settingsFolder = QFileInfo(listPath).absolutePath();
    AwgListJournal::removeLeftovers(settingsFolder, stagingAgeSeconds);
    // Other runs' changes that they could not merge are this run's list too; merged now unless
    // another copy is merging, else by this run's next store. Read and folded once, under the lock
    // when it is free: a start after hundreds of journals did all of it twice.
    bool read = false;
    if (!AwgListJournal::paths(settingsFolder).isEmpty()) {
        const AwgListJournal::MergeLock lock(listPath, 0);
        if (lock.held()) {
            const ResourceState state = loadStateFromFile(listPath);
            const QVector<AwgListJournal> merging = AwgListJournal::readAll(settingsFolder);
            QSet<QString> record = recordOf(state);
            QStringList mergedNow;
            m_d->base = folded(storedEntries(state), merging, record, mergedNow);
            // Journals the list records already are only removed.
            if (mergedNow.isEmpty()
                || writeList(m_d->base, listPath,
                             AwgListJournal::recorded(
                                     state.value(AwgListJournal::recordKey()).toStringList(),
                                     mergedNow))) {
                for (const AwgListJournal &journal : merging)
                    QFile::remove(journal.path);
            }
            read = true;
        }
    }
    if (!read) {
        const ResourceState state = loadStateFromFile(listPath);
        QSet<QString> record = recordOf(state);
        QStringList marks;
        m_d->base = folded(storedEntries(state), AwgListJournal::readAll(settingsFolder), record,
                           marks);
    }
    // The collection removes its files from disk, so it lists only what it can have copied in
    // itself: regular files inside its own data folder, each once. A start makes no folder: a
    // folder that cannot be seen (no Documents yet, no data folder) or searched (no rights, a
    // share refusing access) leaves every entry as stored.
    const QString folderPath = dataFolderPath();
    const QString folder = searchableFolder(folderPath);
    const QString inside = folder + QLatin1Char('/');
    if (!folder.isEmpty())
        finishKilledImports(folder, m_d->base);
    QSet<QString> canonical;
    QSet<QString> examinedPaths;
    RestoreDigests digests;
    bool moved = false;
    for (const StoredEntry &entry : qAsConst(m_d->base)) {
        if (examinedPaths.contains(entry.path))
            continue;
        examinedPaths.insert(entry.path);
        // Names no file, ever: the only entry a start drops.
        if (entry.path.isEmpty())
            continue;
        if (folder.isEmpty()) {
            m_d->carried.append(entry);
            m_d->unseen.insert(entry.path);
            continue;
        }
        const KeptSignature kept = KeptSignature::fromStored(entry.signature);
        QString path = entry.path;
        QFileInfo info(path);
        if (!path.isEmpty() && !info.canonicalFilePath().startsWith(inside)) {
            // Looking for moved copies hashes files: bounded, and an entry beyond the bound
            // stays as stored.
            if (!digests.mayTake(folderPath + info.fileName())) {
                m_d->carried.append(entry);
                continue;
            }
            const QString found = movedCopy(folderPath, info.fileName(), kept, digests);
            if (!found.isEmpty()) {
                path = found;
                info = QFileInfo(path);
                moved = true;
            }
        }
        const QString real = info.canonicalFilePath();
        if (path.isEmpty() || real.isEmpty() || !info.isFile() || !real.startsWith(inside)
            || canonical.contains(real) || isStagingName(info.fileName())) {
            // Stays stored, whatever lies at its name: a file not there now (an empty mount point,
            // a share not back yet, a folder emptied) is kept unseen until a start finds it.
            m_d->carried.append(entry);
            if (!nameInUse(entry.path))
                m_d->unseen.insert(entry.path);
            continue;
        }
        canonical.insert(real);
        m_d->useOrder.append(m_d->files.size());
        m_d->files.append(path);
        m_d->pins.append(0);
        if (!kept.digest.isEmpty())
            m_d->signatures.insert(path, kept);
    }
    // Found again under the new path: stored, so that the next start hashes nothing.
    if (moved)
        store();
    if (!folder.isEmpty())
        removeStagingLeftovers(folder);
}

bool FunctionGeneratorAwgFilesCollection::isKeptUnseen(const QString &path) const
{
    return m_d->unseen.contains(path) && findEntry(m_d->carried, path);
}

QVector<int> FunctionGeneratorAwgFilesCollection::useOrder() const
{
    return m_d->useOrder;
}

int FunctionGeneratorAwgFilesCollection::pinCount(int index) const
{
    return m_d->valid(index) ? m_d->pins.at(index) : 0;
}

bool FunctionGeneratorAwgFilesCollection::isCached(int index) const
{
    return m_d->cache.count(index) > 0;
}
