#include "resources/awgliststore.h"

#include "resources/storefile.h"

#include <QStandardPaths>

#include <algorithm>

namespace {

using awgfiles::KeptSignature;
using awgfiles::StoredEntry;
using awgfiles::StoredList;

const QString kListFileName = QStringLiteral("FunctionGeneratorAwgFilesCollection.ini");
const QString kListKey = QStringLiteral("awgDataFiles");
// One entry per listed file, in the list's order: "<size>;<modified, ms since 1970>;<hex digest>".
const QString kSignaturesKey = QStringLiteral("awgDataSignatures");
// One entry per copy removed: "<removed, ms since 1970>;<stored signature>;<path>".
const QString kRemovedKey = QStringLiteral("awgRemovedCopies");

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

const StoredEntry *findIn(const StoredList &list, const QHash<QString, int> &indices,
                          const QString &path)
{
    const auto it = indices.constFind(path);
    return it == indices.cend() ? nullptr : &list.at(*it);
}

} // namespace

namespace awgfiles {

QString listFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/')
            + kListFileName;
}

QString listKey()
{
    return kListKey;
}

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

StoredEntry RemovalRecord::copyOf(const QString &item)
{
    return {item.section(QLatin1Char(';'), 4), item.section(QLatin1Char(';'), 1, 3)};
}

RemovalRecord RemovalRecord::of(const ResourceState &state)
{
    RemovalRecord removals;
    const qint64 oldest =
            QDateTime::currentMSecsSinceEpoch() - qint64(AwgListJournal::recordKeptDays) * 86400000;
    for (const QString &item : state.value(kRemovedKey).toStringList()) {
        bool read = false;
        const qint64 at = item.section(QLatin1Char(';'), 0, 0).toLongLong(&read);
        const StoredEntry entry = copyOf(item);
        if (!read || at < oldest || entry.path.isEmpty()
            || KeptSignature::fromStored(entry.signature).digest.isEmpty())
            continue;
        removals.m_items.append(item);
        removals.m_keys.insert(key(entry));
    }
    return removals;
}

QString RemovalRecord::key(const StoredEntry &entry)
{
    return entry.signature + QLatin1Char('\n') + entry.path;
}

bool RemovalRecord::holds(const StoredEntry &entry) const
{
    return !m_keys.isEmpty() && m_keys.contains(key(entry));
}

void RemovalRecord::add(const StoredList &base, const StoredList &ours)
{
    const QHash<QString, int> inOurs = firstIndices(ours);
    // A copy found under another path (a home moved, a Documents folder renamed) is listed
    // still, and is no removal.
    QSet<QString> listedCopies;
    for (const StoredEntry &entry : ours)
        listedCopies.insert(entry.signature);
    const QString now = QString::number(QDateTime::currentMSecsSinceEpoch());
    for (const StoredEntry &entry : base) {
        if (entry.path.isEmpty() || inOurs.contains(entry.path) || holds(entry)
            || listedCopies.contains(entry.signature)
            || KeptSignature::fromStored(entry.signature).digest.isEmpty())
            continue;
        m_items.append(now + QLatin1Char(';') + entry.signature + QLatin1Char(';') + entry.path);
        m_keys.insert(key(entry));
        m_changed = true;
    }
    if (m_items.size() > maxKept) {
        for (int k = 0; k < m_items.size() - maxKept; ++k) {
            const QString &item = m_items.at(k);
            m_keys.remove(key(copyOf(item)));
        }
        m_items.erase(m_items.begin(), m_items.end() - maxKept);
    }
}

StoredList RemovalRecord::copies() const
{
    StoredList copies;
    for (const QString &item : m_items)
        copies.append(copyOf(item));
    return copies;
}

// record: the merged journals the list records (see AwgListJournal::recordKey).
bool writeList(const StoredList &list, const QString &path, const QStringList &record,
               const RemovalRecord &removals)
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
    if (!removals.stored().isEmpty())
        state[kRemovedKey] = removals.stored();
    return saveStateToFile(state, path);
}

QSet<QString> recordOf(const ResourceState &state)
{
    const QStringList record = state.value(AwgListJournal::recordKey()).toStringList();
    return QSet<QString>(record.cbegin(), record.cend());
}

StoredList mergedRemembering(const StoredList &base, const StoredList &ours, const StoredList &disk,
                             RemovalRecord &removals)
{
    // Only a path base lacks: one base names with another digest is the run's own change of
    // it, and left out it would be taken for the run's removal of it.
    const QHash<QString, int> inBase = firstIndices(base);
    StoredList kept;
    kept.reserve(ours.size());
    for (const StoredEntry &entry : ours) {
        if (!inBase.contains(entry.path) && removals.holds(entry))
            continue;
        kept.append(entry);
    }
    removals.add(base, ours);
    return mergedAwgList(base, kept, disk);
}

// The journals merged into list, oldest first, each at most once: one that record holds was
// merged already (by a copy killed before it removed it), and applied again it would bring back
// what was removed since. record gains, and marks lists, those merged now; removals gains their
// removals.
StoredList folded(StoredList list, const QVector<AwgListJournal> &journals, QSet<QString> &record,
                  QStringList &marks, RemovalRecord &removals)
{
    for (const AwgListJournal &journal : journals) {
        const QString mark = journal.mark();
        if (record.contains(mark))
            continue;
        list = mergedRemembering(journal.baseGiven(record), journal.ours, list, removals);
        record.insert(mark);
        marks.append(mark);
    }
    return list;
}

} // namespace awgfiles

using awgfiles::firstIndices;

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
