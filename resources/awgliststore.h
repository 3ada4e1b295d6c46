#pragma once

// The stored waveform list as data: its entries read from and written to the list's state, the
// digests kept with them, and how one run's changes are told and merged into the list on disk
// (mergedAwgList). Nothing here touches the data folder. Internal to the waveform list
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

// The copies that removals and evictions took off the list, as the list records them: each by
// its path and its stored signature (size, time and digest: a later import of the same content
// under that name is another copy, made at another instant), with the instant of its removal.
// A journal merged later, or a run's picture, that adds such a copy back does not: the removal
// was made from a list that held it (another run's journal read before it was merged, then
// withdrawn). And a start deletes a recorded copy still at its name that no list names, when its
// run ended before it could. Kept recordKeptDays, at most maxKept, newest last.
class RemovalRecord
{
public:
    static constexpr int maxKept = 250;
    static RemovalRecord of(const ResourceState &state);

    bool holds(const StoredEntry &entry) const;
    // Records the entries of base, with a digest, whose path ours names no more.
    void add(const StoredList &base, const StoredList &ours);
    bool changed() const { return m_changed; }
    // The copies recorded, oldest first.
    StoredList copies() const;
    // As the list stores it.
    QStringList stored() const { return m_items; }

private:
    static QString key(const StoredEntry &entry);
    // The copy an item of the stored record names.
    static StoredEntry copyOf(const QString &item);

    QStringList m_items;
    QSet<QString> m_keys;
    bool m_changed = false;
};

QString listFilePath();
// The state key naming the listed paths: a state without it holds no list.
QString listKey();

StoredList storedEntries(const ResourceState &state);
const StoredEntry *findEntry(const StoredList &list, const QString &path);
QHash<QString, int> firstIndices(const StoredList &list);
bool differs(const StoredList &base, const StoredList &ours);
bool writeList(const StoredList &list, const QString &path, const QStringList &record,
               const RemovalRecord &removals);
QSet<QString> recordOf(const ResourceState &state);
// mergedAwgList of one run's changes, save that a copy removals records is not added again; the
// run's own removals are recorded.
StoredList mergedRemembering(const StoredList &base, const StoredList &ours, const StoredList &disk,
                             RemovalRecord &removals);
StoredList folded(StoredList list, const QVector<AwgListJournal> &journals, QSet<QString> &record,
                  QStringList &marks, RemovalRecord &removals);

} // namespace awgfiles
