#pragma once

// The private state of the waveform list: what a run lists and how it keeps that in step with
// the stored list. Shared by the collection's own units alone.

#include "resources/awgfileplacement.h"
#include "resources/awglistjournal.h"
#include "resources/awgliststore.h"
#include "resources/channeldatafile.h"
#include "resources/functiongeneratorawgfilescollection.h"
#include "resources/signalcollection.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <map>

#include <sys/stat.h>

class ResourceState;

namespace awgfiles {

// The data folder, whether or not it is there.
QString dataFolderPath();
// The data folder's canonical path when its files can be looked for; empty when it is not there
// or cannot be searched.
QString searchableFolder(const QString &folderPath);

enum class ListStore {
    Stored,
    Failed,
    NameTaken, // the name an import claims is listed by another copy meanwhile
};

} // namespace awgfiles

struct FunctionGeneratorAwgFilesCollection::Internal
{
    using ListStore = awgfiles::ListStore;
    using PendingRemoval = awgfiles::PendingRemoval;
    using PendingRemovals = awgfiles::PendingRemovals;
    using StoredList = awgfiles::StoredList;
    using KeptSignature = awgfiles::KeptSignature;

    std::map<int, SignalCollection> cache;
    QStringList files;
    QVector<int> useOrder;
    QVector<int> pins;
    // Every import compares the new file with each listed one; hashing the whole list again each
    // time froze the window for seconds with large files. By path of a listed file.
    QHash<QString, KeptSignature> signatures;
    // The identity of the import each listed file is, by its path.
    QHash<QString, QString> ids;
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
    PendingRemovals removals;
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
                list.append({path, signatures.value(path).toStored(), ids.value(path)});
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
    // is, waits for finishRemovals, which deletes it only while no other entry names its path.
    void drop(int index);
    // Deletes the copies waiting whose path no entry of stored or ours names but their own.
    void finishRemovals(const StoredList &stored, const StoredList &ours);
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
            if (!awgfiles::nameInUse(journal.path))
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
