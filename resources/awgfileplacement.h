#pragma once

// Where an import's copy lies in the data folder: made under a staging name, placed under its
// final name without replacing anything, and what a start does with the copies a run that
// ended left there. Only staging leftovers are ever removed. Internal to the waveform list
// (functiongeneratorawgfilescollection.cpp).

#include "resources/awgliststore.h"
#include "resources/functiongeneratorawgfilescollection.h"

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QSet>
#include <QString>
#include <QTemporaryFile>

namespace awgfiles {

bool nameInUse(const QString &path);
QString freeCandidate(const QDir &folder, QString sourceName, const QSet<QString> &taken);
FunctionGeneratorAwgFilesCollection::PlacementSeam &placementSeam();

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

QString movedCopy(const QString &folderPath, const QString &fileName, const KeptSignature &kept,
                  RestoreDigests &digests);

enum class Placement {
    Placed,
    Taken, // a file of that name appeared meanwhile; it is left as it is
    Failed,
};

// Gives the file at from the name to, never replacing a file that has it.
Placement placeWithoutReplacing(const QString &from, const QString &to);

// An import's copy while it is made: a new file under a staging name in the data folder, locked
// as long as this lives so that another copy of the program starting meanwhile leaves it alone.
// Removed at the end unless it was placed under its final name.
class StagedCopy
{
public:
    explicit StagedCopy(const QString &folder);
    ~StagedCopy();

    StagedCopy(const StagedCopy &) = delete;
    StagedCopy &operator=(const StagedCopy &) = delete;

    QString path() const { return m_path; }

    // Copies the source, taking its digest on the way when hash is set; a source that grows
    // while it is read is copied one byte beyond the reader's bound, which then refuses it.
    bool copyFrom(const QString &sourcePath, bool hash);

    QByteArray digest() const { return m_digest; }

    Placement placeAs(const QString &target);

private:
    QTemporaryFile m_file;
    QString m_path;
    QByteArray m_digest;
    bool m_usable = false;
    bool m_placed = false;
};

void removeStagingLeftovers(const QString &folder);
void finishKilledImports(const QString &folder, const StoredList &list);

} // namespace awgfiles
