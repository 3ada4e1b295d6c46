#include "resources/awgliststore.h"

#include "resources/awgfileplacement.h"
#include "resources/storefile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

using awgfiles::KeptSignature;
using awgfiles::StoredEntry;
using awgfiles::StoredList;

const QString kListFileName = QStringLiteral("FunctionGeneratorAwgFilesCollection.ini");
const QString kListKey = QStringLiteral("awgDataFiles");
// One entry per listed file, in the list's order: "<size>;<modified, ms since 1970>;<hex digest>".
const QString kSignaturesKey = QStringLiteral("awgDataSignatures");
// One entry per listed file, in the list's order: "<identity>;<path>". The path tells an identity
// that still belongs to its entry from one a program that keeps none left beside a list it wrote
// again (a save keeps the keys it does not write).
const QString kIdsKey = QStringLiteral("awgDataIds");
// One entry per import removed: "<removed, ms since 1970>;<identity>".
const QString kRemovedKey = QStringLiteral("awgRemovedEntries");
// The copies removed as an earlier program recorded them, "<removed>;<signature>;<path>": read as
// removals of the entries of that path and signature, and written empty, so that no earlier
// program deletes a file at a start for them.
const QString kRemovedCopiesKey = QStringLiteral("awgRemovedCopies");
// One entry per copy whose deletion a store began:
// "<device>;<inode>;<size>;<modified s>;<modified ns>;<identity, percent-encoded>;<path>".
const QString kPendingKey = QStringLiteral("awgPendingDeletions");

// The index of each entry's identity in list, the first when one is there twice; identities
// gains each entry's.
QHash<QString, int> identityIndices(const StoredList &list, QStringList &identities)
{
    QHash<QString, int> indices;
    indices.reserve(list.size());
    identities.clear();
    identities.reserve(list.size());
    for (const StoredEntry &entry : list)
        identities.append(entry.identity());
    // From the last: the first of one identity is inserted last, and stays.
    for (int k = list.size() - 1; k >= 0; --k)
        indices.insert(identities.at(k), k);
    return indices;
}

} // namespace

QString AwgListEntry::identity() const
{
    return id.isEmpty() ? awgfiles::derivedIdentity(path, signature) : id;
}

namespace awgfiles {

FunctionGeneratorAwgFilesCollection::WorkCounts &work()
{
    static FunctionGeneratorAwgFilesCollection::WorkCounts counts;
    return counts;
}

QString newIdentity()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char *>(words), int(sizeof words)).toHex());
}

// A random identity is hex digits: "=" and a signature's characters tell this one from any.
QString derivedIdentity(const QString &path, const QString &signature)
{
    return QLatin1Char('=') + signature + QLatin1Char('|') + path;
}

QString listFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/')
            + kListFileName;
}

QString listKey()
{
    return kListKey;
}

// An identity belongs to the path its item names, never to a place in the list: a program that
// keeps none writes the paths again in another order and leaves the items as they were. Each
// identity goes to one entry; an entry without an item of its own, or whose identity another
// took (a list copied or edited by hand), has the one its path and signature make.
StoredList storedEntries(const ResourceState &state)
{
    ++work().listParses;
    const QStringList paths = state.value(kListKey).toStringList();
    const QStringList signatures = state.value(kSignaturesKey).toStringList();
    const QStringList ids = state.value(kIdsKey).toStringList();
    const QSet<QString> listed(paths.cbegin(), paths.cend());
    // "<identity>;<path>": the path ends it, and the identity may hold any character but is never
    // empty; the longest path listed is the item's.
    QHash<QString, QStringList> idsOf;
    for (const QString &item : ids) {
        for (int split = item.indexOf(QLatin1Char(';')); split > 0;
             split = item.indexOf(QLatin1Char(';'), split + 1)) {
            const QString path = item.mid(split + 1);
            if (listed.contains(path)) {
                idsOf[path].append(item.left(split));
                break;
            }
        }
    }
    StoredList entries;
    entries.reserve(paths.size());
    QSet<QString> taken;
    taken.reserve(paths.size());
    for (int k = 0; k < paths.size(); ++k) {
        StoredEntry entry(paths.at(k), signatures.value(k));
        const auto own = idsOf.find(entry.path);
        while (own != idsOf.end() && !own->isEmpty() && entry.id.isEmpty()) {
            const QString id = own->takeFirst();
            if (!taken.contains(id))
                entry.id = id;
        }
        if (entry.id.isEmpty())
            entry.id = derivedIdentity(entry.path, entry.signature);
        taken.insert(entry.id);
        entries.append(entry);
    }
    work().lookups += paths.size() + ids.size();
    return entries;
}

PendingRemovals pendingOf(const ResourceState &state)
{
    return pendingFrom(state.value(kPendingKey).toStringList());
}

PendingRemovals pendingFrom(const QStringList &items)
{
    PendingRemovals pending;
    for (const QString &item : items) {
        PendingRemoval removal;
        if (PendingRemoval::fromStored(item, &removal))
            pending.append(removal);
    }
    return pending;
}

QStringList storedPending(const PendingRemovals &pending)
{
    QStringList items;
    for (const PendingRemoval &removal : pending)
        items.append(removal.toStored());
    return items;
}

const StoredEntry *findEntry(const StoredList &list, const QString &path)
{
    const auto it = std::find_if(list.cbegin(), list.cend(),
                                 [&](const StoredEntry &entry) { return entry.path == path; });
    work().lookups += it == list.cend() ? list.size() : int(it - list.cbegin()) + 1;
    return it == list.cend() ? nullptr : &*it;
}

// Where each path is first in list.
QHash<QString, int> firstIndices(const StoredList &list)
{
    QHash<QString, int> indices;
    indices.reserve(list.size());
    for (int k = 0; k < list.size(); ++k) {
        if (!indices.contains(list.at(k).path))
            indices.insert(list.at(k).path, k);
    }
    work().lookups += list.size();
    return indices;
}

// Whether ours differs from base by more than a repeated entry: an import added or removed, one
// given a new path or digest, or this run's entries in another order.
bool differs(const StoredList &base, const StoredList &ours)
{
    QStringList baseIds;
    const QHash<QString, int> inBase = identityIndices(base, baseIds);
    QSet<QString> inOurs;
    QStringList ourOrder;
    for (const StoredEntry &entry : ours) {
        const QString id = entry.identity();
        const auto at = inBase.constFind(id);
        if (at == inBase.cend())
            return true;
        const StoredEntry &before = base.at(*at);
        if (entry.path != before.path
            || (!entry.signature.isEmpty() && entry.signature != before.signature))
            return true;
        if (!inOurs.contains(id))
            ourOrder.append(id);
        inOurs.insert(id);
    }
    work().lookups += base.size() + ours.size();
    QStringList baseOrder;
    QSet<QString> seen;
    for (const QString &id : qAsConst(baseIds)) {
        if (!inOurs.contains(id))
            return true;
        if (!seen.contains(id))
            baseOrder.append(id);
        seen.insert(id);
    }
    return ourOrder != baseOrder;
}

RemovalRecord RemovalRecord::of(const ResourceState &state)
{
    RemovalRecord removals;
    const qint64 oldest =
            QDateTime::currentMSecsSinceEpoch() - qint64(AwgListJournal::recordKeptDays) * 86400000;
    // An earlier program's record names a copy by its signature and path: the entry it made.
    for (const QString &item : state.value(kRemovedCopiesKey).toStringList()) {
        bool read = false;
        const qint64 at = item.section(QLatin1Char(';'), 0, 0).toLongLong(&read);
        const QString path = item.section(QLatin1Char(';'), 4);
        const QString signature = item.section(QLatin1Char(';'), 1, 3);
        if (!read || at < oldest || path.isEmpty()
            || KeptSignature::fromStored(signature).digest.isEmpty())
            continue;
        removals.add(derivedIdentity(path, signature), QString::number(at));
    }
    for (const QString &item : state.value(kRemovedKey).toStringList()) {
        const int split = item.indexOf(QLatin1Char(';'));
        bool read = false;
        const qint64 at = item.leftRef(split).toLongLong(&read);
        if (split <= 0 || !read || at < oldest || split + 1 >= item.size())
            continue;
        removals.add(item.mid(split + 1), QString::number(at));
    }
    removals.trim();
    removals.m_changed = false;
    return removals;
}

void RemovalRecord::add(const QString &identity, const QString &now)
{
    if (identity.isEmpty() || holds(identity))
        return;
    m_items.append(now + QLatin1Char(';') + identity);
    m_ids.insert(identity);
    m_changed = true;
}

void RemovalRecord::trim()
{
    if (m_items.size() <= maxKept)
        return;
    for (int k = 0; k < m_items.size() - maxKept; ++k)
        m_ids.remove(m_items.at(k).section(QLatin1Char(';'), 1));
    m_items.erase(m_items.begin(), m_items.end() - maxKept);
}

QString PendingRemoval::toStored() const
{
    return QStringLiteral("%1;%2;%3;%4;%5;%6;%7")
            .arg(quint64(proved.st_dev))
            .arg(quint64(proved.st_ino))
            .arg(qint64(proved.st_size))
            .arg(qint64(proved.st_mtim.tv_sec))
            .arg(qint64(proved.st_mtim.tv_nsec))
            .arg(QString::fromLatin1(QUrl::toPercentEncoding(id)), path);
}

bool PendingRemoval::fromStored(const QString &item, PendingRemoval *removal)
{
    const QVector<QStringRef> parts = item.splitRef(QLatin1Char(';'));
    if (parts.size() < 7)
        return false;
    bool read[5] = {};
    PendingRemoval got {};
    got.proved.st_dev = dev_t(parts.at(0).toULongLong(&read[0]));
    got.proved.st_ino = ino_t(parts.at(1).toULongLong(&read[1]));
    got.proved.st_size = off_t(parts.at(2).toLongLong(&read[2]));
    got.proved.st_mtim.tv_sec = time_t(parts.at(3).toLongLong(&read[3]));
    got.proved.st_mtim.tv_nsec = long(parts.at(4).toLongLong(&read[4]));
    got.id = QUrl::fromPercentEncoding(parts.at(5).toLatin1());
    got.path = item.section(QLatin1Char(';'), 6);
    if (!std::all_of(std::begin(read), std::end(read), [](bool ok) { return ok; })
        || got.path.isEmpty())
        return false;
    *removal = got;
    return true;
}

// record: what the list records beside its entries.
bool writeList(const StoredList &list, const QString &path, const ListRecord &record)
{
    QStringList paths;
    QStringList digests;
    QStringList ids;
    for (const StoredEntry &entry : list) {
        paths.append(entry.path);
        digests.append(entry.signature);
        ids.append(entry.identity() + QLatin1Char(';') + entry.path);
    }
    ResourceState state;
    state[kListKey] = paths;
    state[kSignaturesKey] = digests;
    state[kIdsKey] = ids;
    if (!record.journals.isEmpty())
        state[AwgListJournal::recordKey()] = record.journals;
    state[kRemovedKey] = record.removals.stored();
    state[kRemovedCopiesKey] = QStringList();
    state[kPendingKey] = storedPending(record.pending);
    return saveStateToFile(state, path);
}

QSet<QString> recordOf(const ResourceState &state)
{
    const QStringList record = state.value(AwgListJournal::recordKey()).toStringList();
    return QSet<QString>(record.cbegin(), record.cend());
}

// The journals merged into list, oldest first, each at most once: one that record holds was
// merged already (by a copy killed before it removed it), and applied again it would bring back
// what was removed since. record gains, and marks lists, those merged now; removals gains their
// removals, and pending the deletions they wait for.
StoredList folded(StoredList list, const QVector<AwgListJournal> &journals, QSet<QString> &record,
                  QStringList &marks, RemovalRecord &removals, PendingRemovals *pending)
{
    const QString now = QString::number(QDateTime::currentMSecsSinceEpoch());
    for (const AwgListJournal &journal : journals) {
        const QString mark = journal.mark();
        if (record.contains(mark))
            continue;
        list = merged(journal.baseGiven(record), journal.ours, list, &removals);
        record.insert(mark);
        marks.append(mark);
        if (!pending)
            continue;
        for (const PendingRemoval &removal : pendingFrom(journal.pending)) {
            removals.add(removal.id, now);
            pending->append(removal);
        }
    }
    removals.trim();
    return list;
}

namespace {

enum class PendingFate {
    Done, // deleted, gone, another file at its name, or named by an entry
    Outside, // not in the data folder: never touched
    Unseen, // cannot be told now
};

// The data folder as deletions act in it: through a descriptor, so that a folder renamed or
// replaced by a link meanwhile never leads one elsewhere.
class FolderInSight
{
public:
    explicit FolderInSight(const QString &folder)
        : m_folder(folder)
    {
        if (folder.isEmpty())
            return;
        m_fd = ::open(QFile::encodeName(folder).constData(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (m_fd >= 0 && ::fstat(m_fd, &m_info) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FolderInSight()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderInSight(const FolderInSight &) = delete;
    FolderInSight &operator=(const FolderInSight &) = delete;

    // Deletes removal's copy while it is still the file proved, unless named.
    PendingFate finish(const PendingRemoval &removal, bool named) const
    {
        if (m_fd < 0)
            return PendingFate::Unseen;
        // Resolved, links and all: a path elsewhere that merely begins as the folder's, or leads
        // through a link out of it, is not in it.
        const QFileInfo where(removal.path);
        if (where.fileName().isEmpty()
            || QFileInfo(where.absolutePath()).canonicalFilePath() != m_folder)
            return PendingFate::Outside;
        if (named)
            return PendingFate::Done;
        const QByteArray name = QFile::encodeName(where.fileName());
        struct stat now;
        if (::fstatat(m_fd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
            // Gone only from the drive the copy was on: an empty mount point, or the folder on
            // another drive now, does not tell.
            return errno == ENOENT && m_info.st_dev == removal.proved.st_dev ? PendingFate::Done
                                                                             : PendingFate::Unseen;
        }
        if (!S_ISREG(now.st_mode) || !PendingRemoval::sameFile(now, removal.proved))
            return PendingFate::Done;
        if (const auto before = placementSeam().beforeDeleting)
            before(removal.path);
        if (::unlinkat(m_fd, name.constData(), 0) != 0 && errno != ENOENT)
            return PendingFate::Unseen;
        return PendingFate::Done;
    }

private:
    QString m_folder;
    int m_fd = -1;
    struct stat m_info
    {
    };
};

} // namespace

PendingRemovals deletePending(const PendingRemovals &pending, const StoredList &list, bool unmerged,
                              const QString &folder)
{
    PendingRemovals kept;
    if (pending.isEmpty())
        return kept;
    QSet<QString> leaving;
    if (unmerged) {
        for (const PendingRemoval &removal : pending)
            leaving.insert(removal.id);
    }
    QSet<QString> named;
    for (const StoredEntry &entry : list) {
        if (leaving.isEmpty() || !leaving.contains(entry.identity()))
            named.insert(entry.path);
    }
    work().lookups += list.size();
    const FolderInSight inSight(folder);
    for (const PendingRemoval &removal : pending) {
        if (inSight.finish(removal, named.contains(removal.path)) == PendingFate::Unseen)
            kept.append(removal);
    }
    return kept;
}

PendingRemovals stillPending(const PendingRemovals &pending, const RemovalRecord &removals)
{
    PendingRemovals kept;
    QSet<QString> seen;
    for (const PendingRemoval &removal : pending) {
        const QString item = removal.toStored();
        if (removals.holds(removal.id) && !seen.contains(item))
            kept.append(removal);
        seen.insert(item);
    }
    return kept;
}

// One run's changes merged over disk, by identity (see mergedAwgList); with removals, an entry
// it records is not added again, and the run's removals are recorded.
StoredList merged(const StoredList &base, const StoredList &ours, const StoredList &disk,
                  RemovalRecord *removals)
{
    QStringList baseIds;
    QStringList ourIds;
    QStringList diskIds;
    const QHash<QString, int> inBase = identityIndices(base, baseIds);
    const QHash<QString, int> inOurs = identityIndices(ours, ourIds);
    const QHash<QString, int> inDisk = identityIndices(disk, diskIds);
    qint64 lookups = base.size() + ours.size() + disk.size();
    StoredList result;
    result.reserve(ours.size() + disk.size());
    QSet<QString> donePaths;
    donePaths.reserve(ours.size() + disk.size());
    for (int k = 0; k < ours.size(); ++k) {
        const StoredEntry &entry = ours.at(k);
        const QString &id = ourIds.at(k);
        lookups += 2;
        // An import once, and a path once.
        if (inOurs.value(id) != k || donePaths.contains(entry.path))
            continue;
        const auto before = inBase.constFind(id);
        const auto now = inDisk.constFind(id);
        const StoredEntry *taken = nullptr;
        if (before == inBase.cend()) {
            // Added by this run, unless its removal was recorded since (a journal read before its
            // removal, merged after it).
            if (now == inDisk.cend() && removals && removals->holds(id))
                continue;
            taken = &entry;
        } else if (now == inDisk.cend()) {
            continue; // removed by another copy
        } else {
            const StoredEntry &was = base.at(*before);
            const bool changed = entry.path != was.path
                    || (!entry.signature.isEmpty() && entry.signature != was.signature);
            taken = changed ? &entry : &disk.at(*now);
        }
        result.append(*taken);
        if (taken->id.isEmpty())
            result.last().id = id;
        donePaths.insert(taken->path);
    }
    for (int k = 0; k < disk.size(); ++k) {
        const StoredEntry &entry = disk.at(k);
        const QString &id = diskIds.at(k);
        lookups += 3;
        // Taken above, removed by this run, or there before.
        if (inOurs.contains(id) || inBase.contains(id) || inDisk.value(id) != k
            || donePaths.contains(entry.path))
            continue;
        result.append(entry);
        if (entry.id.isEmpty())
            result.last().id = id;
        donePaths.insert(entry.path);
    }
    if (removals) {
        const QString now = QString::number(QDateTime::currentMSecsSinceEpoch());
        for (const QString &id : qAsConst(baseIds)) {
            if (!inOurs.contains(id))
                removals->add(id, now);
        }
        removals->trim();
        lookups += base.size();
    }
    work().lookups += lookups;
    return result;
}

} // namespace awgfiles

AwgList mergedAwgList(const AwgList &base, const AwgList &ours, const AwgList &disk)
{
    return awgfiles::merged(base, ours, disk, nullptr);
}
