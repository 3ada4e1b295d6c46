#pragma once

// The stored waveform list as data: its entries read from and written to the list's state, the
// digests and import identities kept with them, and how one run's changes are told and merged
// into the list on disk (mergedAwgList). Nothing here touches the data folder but the deletion
// of a copy a removal proved (PendingRemoval). Internal to the waveform list
// (functiongeneratorawgfilescollection.cpp).

#include "resources/awglistjournal.h"
#include "resources/functiongeneratorawgfilescollection.h"
#include "resources/resourcestate.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <sys/stat.h>

namespace awgfiles {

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

using StoredEntry = AwgListEntry;
using StoredList = AwgList;

// A new import's identity: random, so that no other import, in this copy of the program or
// another, ever has it.
QString newIdentity();
// The identity of an entry read without one: made of its path and signature alone, so that every
// copy gives it the same.
QString derivedIdentity(const QString &path, const QString &signature);

// The imports that removals and evictions took off the list, by identity, with the instant of
// their removal. A journal merged later, or a run's picture, that adds such an entry back does
// not: the removal was made from a list that held it (another run's journal read before it was
// merged, then withdrawn). Kept recordKeptDays, at most maxKept, newest last. It only tells the
// merge what stays removed: no file is ever deleted for it.
class RemovalRecord
{
public:
    static constexpr int maxKept = 250;
    static RemovalRecord of(const ResourceState &state);

    bool holds(const QString &identity) const
    {
        return !m_ids.isEmpty() && m_ids.contains(identity);
    }
    void add(const QString &identity, const QString &now);
    // Drops the oldest beyond maxKept.
    void trim();
    bool changed() const { return m_changed; }
    // As the list stores it.
    QStringList stored() const { return m_items; }

private:
    QStringList m_items;
    QSet<QString> m_ids;
    bool m_changed = false;
};

// A copy a removal or an eviction took off the list, to be deleted once a stored list names its
// path by no other entry. The file as it was proved the entry's copy; another file at its name
// since is left alone. Recorded in the list or the journal that unlists the entry before the copy
// is deleted, and cleared once it is: a start finishes only a deletion a kill cut short. Only a
// copy in the data folder is ever deleted: a record naming another folder (a home copied, with
// the old one kept) is dropped. One whose copy cannot be told now (the folder out of sight, or
// on another drive than the copy was: an empty mount point, a drive away) is kept for a later
// start, as long as the removal record holds its removal.
struct PendingRemoval
{
    QString id;
    QString path;
    struct stat proved;

    static bool sameFile(const struct stat &a, const struct stat &b)
    {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
                && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
    }

    QString toStored() const;
    // False for an item that does not read as one.
    static bool fromStored(const QString &item, PendingRemoval *removal);
};
using PendingRemovals = QVector<PendingRemoval>;

// What a list stores beside its entries.
struct ListRecord
{
    // The merged journals (see AwgListJournal::recordKey).
    QStringList journals;
    RemovalRecord removals;
    PendingRemovals pending;
};

QString listFilePath();
// The state key naming the listed paths: a state without it holds no list.
QString listKey();

StoredList storedEntries(const ResourceState &state);
PendingRemovals pendingOf(const ResourceState &state);
const StoredEntry *findEntry(const StoredList &list, const QString &path);
QHash<QString, int> firstIndices(const StoredList &list);
bool differs(const StoredList &base, const StoredList &ours);
bool writeList(const StoredList &list, const QString &path, const ListRecord &record);
QSet<QString> recordOf(const ResourceState &state);
StoredList folded(StoredList list, const QVector<AwgListJournal> &journals, QSet<QString> &record,
                  QStringList &marks, RemovalRecord &removals, PendingRemovals *pending = nullptr);
StoredList merged(const StoredList &base, const StoredList &ours, const StoredList &disk,
                  RemovalRecord *removals);
// The pending deletions as a list or journal stores them, and back.
QStringList storedPending(const PendingRemovals &pending);
PendingRemovals pendingFrom(const QStringList &items);
// Deletes each copy of pending whose path no entry of list names, while it is still the file
// proved and lies in folder (the data folder's canonical path; empty when it cannot be
// searched); with unmerged, the entries removed are left out of list (a list this run's change is
// not merged into yet). The ones whose copy cannot be told now, to try again later.
PendingRemovals deletePending(const PendingRemovals &pending, const StoredList &list, bool unmerged,
                              const QString &folder);
// Of pending kept for later, those whose removal removals still holds, each once.
PendingRemovals stillPending(const PendingRemovals &pending, const RemovalRecord &removals);

// The work counted (FunctionGeneratorAwgFilesCollection::WorkCounts).
FunctionGeneratorAwgFilesCollection::WorkCounts &work();

} // namespace awgfiles
