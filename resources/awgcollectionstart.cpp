// A start: the stored list read, with what other runs left in journals folded in and the
// deletions a killed removal left finished, and every entry looked for in the data folder.

#include "resources/awgcollectioninternal.h"

#include "resources/resourcestate.h"

#include <QFile>
#include <QFileInfo>

using awgfiles::dataFolderPath;
using awgfiles::deletePending;
using awgfiles::finishKilledImports;
using awgfiles::folded;
using awgfiles::KeptSignature;
using awgfiles::listFilePath;
using awgfiles::ListRecord;
using awgfiles::movedCopy;
using awgfiles::nameInUse;
using awgfiles::pendingOf;
using awgfiles::PendingRemovals;
using awgfiles::recordOf;
using awgfiles::RemovalRecord;
using awgfiles::removeStagingLeftovers;
using awgfiles::RestoreDigests;
using awgfiles::searchableFolder;
using awgfiles::stillPending;
using awgfiles::storedEntries;
using awgfiles::StoredEntry;
using awgfiles::storedPending;
using awgfiles::writeList;

void FunctionGeneratorAwgFilesCollection::restore()
{
    m_d->cache.clear();
    m_d->files.clear();
    m_d->useOrder.clear();
    m_d->pins.clear();
    m_d->signatures.clear();
    m_d->ids.clear();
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
    // The collection removes its files from disk, so it lists only what it can have copied in
    // itself: regular files inside its own data folder, each once. A start makes no folder: a
    // folder that cannot be seen (no Documents yet, no data folder) or searched (no rights, a
    // share refusing access) leaves every entry as stored.
    const QString folderPath = dataFolderPath();
    const QString folder = searchableFolder(folderPath);
    const QString inside = folder + QLatin1Char('/');
    // Other runs' changes that they could not merge are this run's list too; merged now unless
    // another copy is merging, else by this run's next store. Read and folded once, under the lock
    // when it is free: a start after hundreds of journals did all of it twice. So is a deletion a
    // run killed in its removal left: its list unlists the copy, recorded as pending.
    bool read = false;
    const bool journaled = !AwgListJournal::paths(settingsFolder).isEmpty();
    ResourceState state;
    if (!journaled)
        state = loadStateFromFile(listPath);
    if (journaled || !pendingOf(state).isEmpty()) {
        const AwgListJournal::MergeLock lock(listPath, 0);
        if (lock.held()) {
            state = loadStateFromFile(listPath);
            const QVector<AwgListJournal> merging = AwgListJournal::readAll(settingsFolder);
            QSet<QString> record = recordOf(state);
            QStringList mergedNow;
            ListRecord written;
            written.removals = RemovalRecord::of(state);
            const PendingRemovals stored = pendingOf(state);
            PendingRemovals journaledPending;
            m_d->base = folded(storedEntries(state), merging, record, mergedNow, written.removals,
                               &journaledPending);
            written.journals = AwgListJournal::recorded(
                    state.value(AwgListJournal::recordKey()).toStringList(), mergedNow);
            // Finished only where the copies can be seen; else they wait for a start that can.
            written.pending =
                    stillPending(deletePending(stored + journaledPending, m_d->base, false, folder),
                                 written.removals);
            const bool finished = storedPending(written.pending) != storedPending(stored);
            // Journals the list records already are only removed.
            if ((mergedNow.isEmpty() && !finished) || writeList(m_d->base, listPath, written)) {
                for (const AwgListJournal &journal : merging)
                    QFile::remove(journal.path);
            }
            read = true;
        }
    }
    if (!read) {
        if (journaled)
            state = loadStateFromFile(listPath);
        QSet<QString> record = recordOf(state);
        QStringList marks;
        RemovalRecord removals = RemovalRecord::of(state);
        m_d->base = folded(storedEntries(state), AwgListJournal::readAll(settingsFolder), record,
                           marks, removals);
    }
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
        m_d->ids.insert(path, entry.identity());
    }
    // Found again under the new path: stored, so that the next start hashes nothing.
    if (moved)
        store();
    if (!folder.isEmpty())
        removeStagingLeftovers(folder);
}

bool FunctionGeneratorAwgFilesCollection::isStoredNow(const QString &path) const
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    const QString listPath = listFilePath();
    const ResourceState state = loadStateFromFile(listPath);
    QSet<QString> record = recordOf(state);
    QStringList marks;
    RemovalRecord removals = RemovalRecord::of(state);
    const awgfiles::StoredList stored = folded(
            storedEntries(state), AwgListJournal::readAll(QFileInfo(listPath).absolutePath()),
            record, marks, removals);
    return awgfiles::findEntry(stored, path) != nullptr;
}
