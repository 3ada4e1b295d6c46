#include "resources/functiongeneratorawgfilescollection.h"

// The import's staging copy, its placement under the final name, the start's clean-up and the
// merge of the stored list are kept together here: nothing but a staging leftover is ever
// removed, and no name the list gives is ever taken twice or dropped by another copy's close.
// What keeps the list whole between copies (the merge lock, the journals and the naming rule of
// the program's own temporary files) is awglistjournal.h; where a copy lies in the data folder is
// awgfileplacement.h, and the stored list's entries and merge awgliststore.h.

#include "resources/awgfileplacement.h"
#include "resources/awglistjournal.h"
#include "resources/awgliststore.h"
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

#include <algorithm>
#include <cmath>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

using awgfiles::deleteRemovedCopies;
using awgfiles::differs;
using awgfiles::findEntry;
using awgfiles::finishKilledImports;
using awgfiles::firstIndices;
using awgfiles::folded;
using awgfiles::freeCandidate;
using awgfiles::KeptSignature;
using awgfiles::listFilePath;
using awgfiles::listKey;
using awgfiles::mergedRemembering;
using awgfiles::movedCopy;
using awgfiles::nameInUse;
using awgfiles::Placement;
using awgfiles::placementSeam;
using awgfiles::recordOf;
using awgfiles::RemovalRecord;
using awgfiles::removeStagingLeftovers;
using awgfiles::RestoreDigests;
using awgfiles::StagedCopy;
using awgfiles::storedEntries;
using awgfiles::StoredEntry;
using awgfiles::StoredList;
using awgfiles::writeList;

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

// Whether a stored entry is the copy a row of that name has: their digests match. A side without
// one (a list written before digests were kept) proves no other copy either, and the name
// stands for it.
bool sameCopyOrUnproved(const QString &signature, const QString &other)
{
    const QByteArray digest = KeptSignature::fromStored(signature).digest;
    const QByteArray otherDigest = KeptSignature::fromStored(other).digest;
    return digest.isEmpty() || otherDigest.isEmpty() || digest == otherDigest;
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
    // This run's imports whose list could not be stored, as long as no list or journal stored since
    // names them: a removal (its importer refusing it) deletes the copy at once, for no start will
    // ever offer it.
    QSet<QString> unnamed;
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

    ListStore store(const QString &claim = QString())
    {
        const ListStore stored = storeChanges(claim);
        if (listStored)
            unnamed.clear();
        return stored;
    }
    ListStore storeChanges(const QString &claim);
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

ListStore FunctionGeneratorAwgFilesCollection::Internal::storeChanges(const QString &claim)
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

    const bool readable = seen.contains(listKey());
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
    const bool listReadable = current.contains(listKey());
    const StoredList disk = storedEntries(current);
    const QVector<AwgListJournal> others = AwgListJournal::readAll(folder, own);
    QSet<QString> record = recordOf(current);
    QStringList marks;
    RemovalRecord removals = RemovalRecord::of(current);
    // A list gone or spoilt (a user resetting the settings, a clean-up tool) names nothing this
    // run knows: what it last read stands in for it.
    const StoredList known =
            folded(listReadable || base.isEmpty() ? disk : base, others, record, marks, removals);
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
    const StoredList merged = mergedRemembering(base, ours, known, removals);
    // A journal merged now is written down as such even when it changes nothing: its run tells
    // by that record that it is merged, and not deleted.
    if (merged != disk || !listReadable || !marks.isEmpty() || removals.changed()) {
        listStored =
                writeList(merged, path,
                          AwgListJournal::recorded(
                                  current.value(AwgListJournal::recordKey()).toStringList(), marks),
                          removals);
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
    // A row stays listed only while the list names its copy: another copy of the program may have
    // removed it and imported another file under its name since, and that entry is another
    // copy's to keep, carried as stored. Taken for this run's row, the next store dropped it as
    // this run's removal.
    const QHash<QString, int> inMerged = firstIndices(merged);
    QSet<QString> listed;
    for (const QString &file : qAsConst(files)) {
        if (forgotten.contains(file))
            continue;
        const auto at = inMerged.constFind(file);
        if (at == inMerged.cend()
            || !sameCopyOrUnproved(merged.at(*at).signature, signatures.value(file).toStored())) {
            forgotten.insert(file);
            continue;
        }
        listed.insert(file);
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
        && ::lstat(name.constData(), &after) == 0 && PendingRemoval::sameFile(before, after)) {
        // No stored list ever named it: nothing waits for a list without it.
        if (unnamed.contains(path))
            PendingRemoval {path, after}.deleteIfSame();
        else
            removals.append({path, after});
    }
    unnamed.remove(path);
    // Another row of that name (a list naming one file twice by hand) keeps its digest.
    if (files.count(path) == 1)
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
    // A name forgotten no longer hides a row: a later import under it is a new entry.
    if (files.count(files.at(index)) == 1)
        forgotten.remove(files.at(index));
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
    // The name is also none that an entry this run lists or knows has: a row whose file another
    // copy removed is still here, one name listed twice would share one digest and one entry, and
    // another copy's entry whose file is not there yet (an import killed before it placed its
    // copy, which the next start places) would lose its entry to this import.
    QSet<QString> listedElsewhere;
    for (int row = 0; row < index; ++row)
        listedElsewhere.insert(m_d->files.at(row));
    for (const StoredEntry &entry : qAsConst(m_d->carried))
        listedElsewhere.insert(entry.path);
    for (const StoredEntry &entry : qAsConst(m_d->base))
        listedElsewhere.insert(entry.path);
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
    if (!m_d->listStored)
        m_d->unnamed.insert(m_d->files.at(index));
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
    m_d->unnamed.clear();
    m_d->journaled = false;
    m_d->listStored = true;

    const QString listPath = listFilePath();
    const QString settingsFolder = QFileInfo(listPath).absolutePath();
    AwgListJournal::removeLeftovers(settingsFolder, stagingAgeSeconds);
    // Other runs' changes that they could not merge are this run's list too; merged now unless
    // another copy is merging, else by this run's next store. Read and folded once, under the lock
    // when it is free: a start after hundreds of journals did all of it twice.
    bool read = false;
    RemovalRecord removals;
    if (!AwgListJournal::paths(settingsFolder).isEmpty()) {
        const AwgListJournal::MergeLock lock(listPath, 0);
        if (lock.held()) {
            const ResourceState state = loadStateFromFile(listPath);
            const QVector<AwgListJournal> merging = AwgListJournal::readAll(settingsFolder);
            QSet<QString> record = recordOf(state);
            QStringList mergedNow;
            removals = RemovalRecord::of(state);
            m_d->base = folded(storedEntries(state), merging, record, mergedNow, removals);
            // Journals the list records already are only removed.
            if (mergedNow.isEmpty()
                || writeList(
                        m_d->base, listPath,
                        AwgListJournal::recorded(
                                state.value(AwgListJournal::recordKey()).toStringList(), mergedNow),
                        removals)) {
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
        removals = RemovalRecord::of(state);
        m_d->base = folded(storedEntries(state), AwgListJournal::readAll(settingsFolder), record,
                           marks, removals);
    }
    // The collection removes its files from disk, so it lists only what it can have copied in
    // itself: regular files inside its own data folder, each once. A start makes no folder: a
    // folder that cannot be seen (no Documents yet, no data folder) or searched (no rights, a
    // share refusing access) leaves every entry as stored.
    const QString folderPath = dataFolderPath();
    const QString folder = searchableFolder(folderPath);
    const QString inside = folder + QLatin1Char('/');
    if (!folder.isEmpty()) {
        finishKilledImports(folder, m_d->base);
        deleteRemovedCopies(folder, m_d->base, removals.copies());
    }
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
