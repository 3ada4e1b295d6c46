#pragma once

#include "resources/functiongeneratorawgfilescollection.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// The one naming rule of the program's own temporary files beside the waveform list and in its
// data folder (an import's staging copy, a journal and the name it is written under): prefix,
// six letters or digits as QTemporaryFile fills them, suffix. A user's file that merely looks
// alike is never taken for one.
bool isAwgTemporaryName(const QString &fileName, const QString &prefix, const QString &suffix);

// What keeps the stored waveform list whole between copies of the program that share it: the
// merge lock under which one copy at a time reads the list, merges its changes and writes it
// back, and the journals in which a copy that cannot have the lock keeps its changes meanwhile.
//
// A journal is one run's changes that it could not merge: the list as that run last read it
// (base) and its own picture (ours), the very arguments of the merge. Written whole under a name
// of its own beside the list, never changed; any copy's next store or start that holds the lock
// merges it, records it in the list as merged (recordKey) and removes it. A journal is applied
// at most once: one still on disk that the list records (a copy killed between writing the list
// and removing the journal) is only removed. Its run tells what became of its own journals from
// the record alone, and again under the lock, from the list it merges into: one the list records
// was merged; one gone that the list does not record was deleted (a clean-up of the settings
// folder), not merged, and its changes are still the run's to write. A run's later journal says
// all its earlier ones said, and names them (earlier): merged after one of them, it is told from
// that one's picture, not from its base again.
struct AwgListJournal
{
    // An earlier journal of the same run, by its mark, and the picture it held.
    struct Earlier
    {
        QString mark;
        AwgList ours;
    };

    QString path;
    qint64 written = 0;
    AwgList base;
    AwgList ours;
    // This run's earlier journals that may have been merged meanwhile, oldest first.
    QVector<Earlier> earlier;
    // The deletions of copies its run took off the list, as a list stores them
    // (awgfiles::PendingRemoval): written down before their copies go, so that a run killed in
    // between leaves them to the merge. A program that keeps none ignores them.
    QStringList pending;

    // Held while a store reads the list, merges and writes it back, so that two copies of the
    // program never merge at once. A lock of its own: Qt's lock beside the list is taken by the
    // write inside. Released with the descriptor, so a run that ends leaves nothing held. Waited
    // for patienceMs at most: a copy stopped while it holds it (a terminal's Ctrl+Z, a hung mount)
    // may hold it for ever, and a store that cannot have it keeps its changes in a journal
    // instead. One that cannot be opened or locked at all (a folder at its name, a file this user
    // may not open, a file system without locks) is reported as such on standard error.
    class MergeLock
    {
    public:
        MergeLock(const QString &listPath, int patienceMs);
        ~MergeLock();
        MergeLock(const MergeLock &) = delete;
        MergeLock &operator=(const MergeLock &) = delete;

        bool held() const { return m_held; }
        // Not held because it cannot be had at all, rather than held by another copy.
        bool isUnusable() const { return m_unusable; }
        // The lock's path beside the list at listPath.
        static QString pathFor(const QString &listPath);

    private:
        void unusable(const QString &path, const QString &why);

        int m_fd = -1;
        bool m_held = false;
        bool m_unusable = false;
    };

    // How long a store with changes waits for another copy's merge: an ordinary merge takes
    // milliseconds, and the store runs on the window's thread.
    static constexpr int mergeLockWaitMs = 150;
    // The pause between two tries of the lock, given its length; empty: the real one.
    static void setMergeLockPause(std::function<void(int ms)> pause);

    // The list's key that records the journals merged into it, "<file name>;<written>", oldest
    // first: every one written within recordKeptDays, so that a run still open finds its own
    // however many other journals were merged since.
    static QString recordKey();
    static constexpr int recordKeptDays = 90;
    // record with marks added, as a list written now holds it.
    static QStringList recorded(QStringList record, const QStringList &marks);
    // The base this journal is merged from into a list recording record: the picture of its
    // latest earlier journal recorded there, else its own base.
    const AwgList &baseGiven(const QSet<QString> &record) const;
    // This journal's mark in that record: its name may come again once it is gone, with the
    // instant it was written it does not.
    QString mark() const;

    // The journals' paths in folder.
    static QStringList paths(const QString &folder);
    // The journals in folder, oldest first; those in skip (a run's own) and those that cannot be
    // read are left out.
    static QVector<AwgListJournal> readAll(const QString &folder, const QSet<QString> &skip = {});
    // Written through and only then given its name, so that a journal is whole or absent, and
    // never under a name another journal has; the path given to it, empty when it cannot be
    // written.
    QString write(const QString &folder) const;
    // Removes the journals a run left that ended while it wrote them, once older than ageSeconds:
    // no copy will ever finish them.
    static void removeLeftovers(const QString &folder, int ageSeconds);
};
