// How a run keeps its waveform list in step with the stored list: its changes merged over what
// other copies stored, or kept in a journal of its own while another copy merges, and the copies
// its removals took off deleted once a stored list no longer names them.

#include "resources/awgcollectioninternal.h"

#include "resources/resourcestate.h"
#include "resources/storefile.h"

#include <QDir>

using awgfiles::dataFolderPath;
using awgfiles::differs;
using awgfiles::findEntry;
using awgfiles::firstIndices;
using awgfiles::folded;
using awgfiles::KeptSignature;
using awgfiles::listFilePath;
using awgfiles::listKey;
using awgfiles::ListRecord;
using awgfiles::ListStore;
using awgfiles::nameInUse;
using awgfiles::pendingOf;
using awgfiles::recordOf;
using awgfiles::RemovalRecord;
using awgfiles::searchableFolder;
using awgfiles::storedEntries;
using awgfiles::StoredEntry;
using awgfiles::writeList;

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
    // With nothing of its own to store, a removal deletes a copy only while neither the list nor
    // another copy's journal names its path (a stale row's file another copy imported again).
    const auto othersNaming = [&](const StoredList &stored) {
        StoredList naming = stored;
        if (!removals.isEmpty() && othersJournaled) {
            for (const AwgListJournal &journal : AwgListJournal::readAll(folder, own))
                naming += journal.ours;
        }
        return naming;
    };
    if (!ownChanges && !othersJournaled) {
        finishRemovals(storedEntries(seen), ours);
        return ListStore::Stored;
    }

    QDir().mkpath(folder);
    // Other runs' journals alone are merged when the lock is free at once: waiting for it froze
    // the window for nothing, and a journal of no change is one more file for every copy to read.
    const AwgListJournal::MergeLock lock(
            path, journaled || !ownChanges ? 0 : AwgListJournal::mergeLockWaitMs);
    if (!ownChanges && !lock.held()) {
        finishRemovals(othersNaming(storedEntries(seen)), ours);
        return ListStore::Stored;
    }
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
    RemovalRecord removed = RemovalRecord::of(current);
    PendingRemovals journaledPending;
    // A list gone or spoilt (a user resetting the settings, a clean-up tool) names nothing this
    // run knows: what it last read stands in for it.
    const StoredList known = folded(listReadable || base.isEmpty() ? disk : base, others, record,
                                    marks, removed, &journaledPending);
    if (!claim.isEmpty() && findEntry(known, claim) && !findEntry(base, claim))
        return ListStore::NameTaken;

    const QString lockPath = AwgListJournal::MergeLock::pathFor(path);
    if (!lock.held()) {
        const QStringList pending = awgfiles::storedPending(removals);
        // Nothing changed since this run's last journal: it says it all already.
        if (claim.isEmpty() && !journals.isEmpty() && journals.last().ours == ours
            && std::all_of(
                    pending.cbegin(), pending.cend(),
                    [&](const QString &item) { return journals.last().pending.contains(item); })
            && nameInUse(journals.last().path)) {
            listStored = true;
            finishRemovals(known, ours);
            return ListStore::Stored;
        }
        AwgListJournal journal;
        journal.written = QDateTime::currentMSecsSinceEpoch();
        journal.base = base;
        journal.ours = ours;
        journal.pending = pending;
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
        // Another copy's entry of that name, stored or kept in a journal, keeps the file.
        finishRemovals(known, ours);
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
    const StoredList merged = awgfiles::merged(base, ours, known, &removed);
    // The copies to delete are written down with the list that unlists them, and cleared once they
    // are deleted: a start finishes only a deletion a kill cut short. A copy whose deletion
    // another run began, which holds the lock until it is done, was cut short so; so was one a
    // merged journal's run began. Each is kept while the removal record holds its removal.
    const QString now = QString::number(QDateTime::currentMSecsSinceEpoch());
    for (const PendingRemoval &removal : qAsConst(removals))
        removed.add(removal.id, now);
    removed.trim();
    ListRecord written;
    written.journals = AwgListJournal::recorded(
            current.value(AwgListJournal::recordKey()).toStringList(), marks);
    written.removals = removed;
    written.pending = pendingOf(current) + journaledPending + removals;
    // A journal merged now is written down as such even when it changes nothing: its run tells
    // by that record that it is merged, and not deleted.
    if (merged != disk || !listReadable || !marks.isEmpty() || removed.changed()
        || !removals.isEmpty()) {
        listStored = writeList(merged, path, written);
        if (!listStored)
            return ListStore::Failed;
    }
    if (!written.pending.isEmpty()) {
        const QStringList before = awgfiles::storedPending(written.pending);
        written.pending =
                awgfiles::stillPending(awgfiles::deletePending(written.pending, merged, false,
                                                               searchableFolder(dataFolderPath())),
                                       removed);
        removals.clear();
        if (awgfiles::storedPending(written.pending) != before)
            writeList(merged, path, written);
    }
    for (const AwgListJournal &journal : others)
        QFile::remove(journal.path);
    for (const AwgListJournal &journal : qAsConst(journals))
        QFile::remove(journal.path);
    journals.clear();
    withdrawn.clear();
    listStored = true;
    base = merged;
    // A row stays listed only while the list holds its import: another copy of the program may
    // have removed it and imported the same file under its name since, and that entry is another
    // copy's to keep, carried as stored. Taken for this run's row, the next store dropped it as
    // this run's removal.
    const QHash<QString, int> inMerged = firstIndices(merged);
    QSet<QString> listed;
    for (const QString &file : qAsConst(files)) {
        if (forgotten.contains(file))
            continue;
        const auto at = inMerged.constFind(file);
        if (at == inMerged.cend() || merged.at(*at).identity() != ids.value(file)) {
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
        const PendingRemoval removal {ids.value(path), path, after};
        // No stored list ever named it: nothing waits for a list without it.
        if (unnamed.contains(path))
            awgfiles::deletePending({removal}, {}, false,
                                    awgfiles::searchableFolder(awgfiles::dataFolderPath()));
        else
            removals.append(removal);
    }
    unnamed.remove(path);
    // Another row of that name (a list naming one file twice by hand) keeps its digest.
    if (files.count(path) == 1)
        signatures.remove(path);
    takeOut(index);
}

void FunctionGeneratorAwgFilesCollection::Internal::finishRemovals(const StoredList &stored,
                                                                   const StoredList &ours)
{
    if (removals.isEmpty())
        return;
    // The list read may still hold the removed entries themselves: this run's change is not
    // merged yet. Those whose copies cannot be told now go with the next store.
    removals = awgfiles::deletePending(removals, stored + ours, true,
                                       searchableFolder(dataFolderPath()));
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
    if (files.count(files.at(index)) == 1) {
        forgotten.remove(files.at(index));
        ids.remove(files.at(index));
    }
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
