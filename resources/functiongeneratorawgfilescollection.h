#pragma once

#include "resources/channeldatafile.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <limits>
#include <memory>
#include <utility>

// SHA-1 digest of a whole file; empty when the file cannot be opened or is not regular.
QByteArray createSignature(const QString &path);

// Whether the fields of one signal (a column of a waveform file) are samples a generator can
// play. The reader turns what does not convert into 0.0, so a column of names, or a field in
// another format (1’000.5, 1.000.000), would play 0 V: at least one field converted, and no
// field of text (whatever its characters) among them. Empty fields count on neither side: the
// writer leaves them under a shorter column. Any NaN or infinity refuses the signal: no
// generator plays it; so does a sample beyond reach, the largest output range of the generator
// that plays it (in volts, as the samples are).
bool functionGeneratorPlayableFields(const ChannelsDataFieldCounts &fields,
                                     double reach = std::numeric_limits<double>::infinity());

// Why a file is not even looked at as a waveform: not a regular file (a FIFO or a device may
// never end), or larger than the reader takes. Decided from the file's kind and size alone, so a
// refusal costs no reading whatever the file's size. None for a file that may be read.
enum class AwgSourceRefusal {
    None,
    NotRegular,
    TooLarge,
};
AwgSourceRefusal awgSourceRefusal(const QString &path);

// One entry of the stored list of imported files: its path, its stored digest,
// "<size>;<modified, ms since 1970>;<hex digest>" (empty when none was taken), and the identity of
// the import that made it. A re-import of one file has the name, size and digest of the copy it
// replaced, never its identity: every merge and removal speaks of the identity alone. An entry
// read without one (a list or journal written before identities were kept) is given one made of
// its path and signature, the same in every copy of the program.
struct AwgListEntry
{
    AwgListEntry() = default;
    AwgListEntry(QString path, QString signature, QString id = QString())
        : path(std::move(path))
        , signature(std::move(signature))
        , id(std::move(id))
    { }

    QString path;
    QString signature;
    QString id;

    // The identity, made of path and signature when none was stored.
    QString identity() const;
    bool operator==(const AwgListEntry &other) const
    {
        return path == other.path && signature == other.signature && id == other.id;
    }
    bool operator!=(const AwgListEntry &other) const { return !(*this == other); }
};
using AwgList = QVector<AwgListEntry>;

// What a store writes: one run's changes (from base, the list as it last read or wrote it, to
// ours, its picture) applied to the list on disk, entries told apart by their identity alone. An
// entry the run added is taken as the run has it, and so is one it gave a new digest or path
// while the disk holds it still; an entry it removed goes, and another copy's import under its
// name (another identity) stays, as does every other entry the disk has. An entry the run keeps
// but the disk no longer holds was removed by another copy, and stays removed. The run's entries
// come first, in its use order; each path once. Time grows with the lists' lengths, not their
// product.
AwgList mergedAwgList(const AwgList &base, const AwgList &ours, const AwgList &disk);

// The process-wide list of imported waveform files: copies in the application's data folder,
// at most 20, kept in order of recent use. Users pin the files they play so that an import at
// the limit evicts only files nobody uses. Signals are read on demand and cached. The list is
// stored whenever it changes, with each file's digest, so an import survives a run that does
// not close normally and the next run hashes no listed file again.
//
// Several copies of the program share the stored list, and a run may not see the data folder
// at all (Documents not mounted yet, an empty mount point, a folder it may not search). A store
// therefore applies this run's own changes (its imports, removals and use order) to the list as
// it is on disk at that moment, under a lock of its own, and a run that changed nothing writes
// nothing and waits for nothing. A copy stopped while it holds that lock keeps nothing from the
// others: a store that cannot have it within a moment keeps this run's changes in a journal of
// its own beside the list, which the next store or start of any copy merges. A list that is
// missing or unreadable is written again whole from what this run knows. Entries this run does
// not list (their files are not there, their folder cannot be seen, another copy added them) are
// kept as stored, neither played nor dropped: an entry leaves the list only by its user's
// remove, an import's eviction, or a pick of it that finds its file missing.
//
// The data folder lies among the user's documents, and the list may be lost, old or unreadable
// (another copy of the program closing last, a refused save, a hand-edited file): no file is
// ever removed because the list does not name it. An import copies under a staging name of its
// own (stagingPrefix, stagingSuffix), stores the list naming the final name, then takes that
// name without replacing a file that appeared there meanwhile. A run killed at any instant thus
// leaves a listed file or a staging leftover, and only staging leftovers are removed at a start:
// those no running import holds locked, and older than stagingAgeSeconds (a leftover younger
// may be between its creation and its lock). One whose listed name was reserved empty (a file
// system without hard links) takes that name instead, when it is the copy the list names.
class FunctionGeneratorAwgFilesCollection : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxFiles = 20;
    static constexpr char stagingPrefix[] = ".awgimport-";
    static constexpr char stagingSuffix[] = ".partial";
    static constexpr int stagingAgeSeconds = 60;
    // Only the exact names the program's staging copies take: the prefix, six letters or
    // digits, the suffix.
    static bool isStagingName(const QString &fileName);

    // What a test pretends about the data folder's file system, and what it does between the
    // list naming an import's final name being stored and the copy taking that name, or the list
    // unlisting a removal and the copy's deletion.
    struct PlacementSeam
    {
        bool noRenameNoReplace = false;
        bool noHardLinks = false;
        std::function<void(const QString &target)> beforePlacing;
        // What it does between the list that unlists a removed copy being stored and the copy's
        // deletion.
        std::function<void(const QString &path)> beforeDeleting;
    };
    static void setPlacementSeam(PlacementSeam seam);
    // The pause a store makes between two tries of the list's merge lock, given its length in
    // milliseconds: a test passes its own to let the lock go meanwhile, or to wait for nothing.
    // An empty one brings back the real pause.
    static void setMergeLockPause(std::function<void(int ms)> pause);
    // The work this process did on the stored list since the last reset, counted so that a test
    // tells work that grows with journals times entries from work that grows faster, whatever
    // the machine's load: lists and journals parsed, and entries looked at to find one.
    struct WorkCounts
    {
        qint64 listParses = 0;
        qint64 journalParses = 0;
        qint64 lookups = 0;
    };
    static WorkCounts workCounts();
    static void resetWorkCounts();

    static FunctionGeneratorAwgFilesCollection &instance();
    // The data folder, made when it is missing (an import needs it); empty when it cannot be.
    static QString dataPath();

    explicit FunctionGeneratorAwgFilesCollection(QObject *parent = nullptr);
    ~FunctionGeneratorAwgFilesCollection() override;

    int count() const;
    QString file(int index) const;
    int indexOf(const QString &path) const;

    // The copy is made under a staging name and takes its final name only after the list naming
    // it was stored. A copy without a signal to play (functionGeneratorPlayableFields, within
    // reach) evicts nothing: at the limit it is listed beyond it until its importer, which refuses
    // it, removes it again. A source awgSourceRefusal refuses is neither read nor copied: -1.
    // An import at the limit evicts the least recently used files no channel pins (removeOne)
    // until the list, the import included, is back within it.
    int addCopy(const QString &sourcePath, double reach = std::numeric_limits<double>::infinity());
    // Removes the entry's import, and with it the copy that import made: only while the stored
    // list holds that import (another copy of the program may have removed it, and imported the
    // same file under its name since: that import stays, with its file), and only once no stored
    // entry and no other copy's journal names its path. The file must still be the one hashed (its
    // size and digest): an entry without a stored digest deletes nothing. The file goes once a
    // store unlists it (the list or this run's journal): while the list cannot be stored, the file
    // stays with its entry, which the next start offers again. So does an import's eviction, stored
    // with the import. An import no stored list or journal ever named (its save failed) is deleted
    // at once: no start offers it.
    void remove(int index);
    void removeOne();

    void lock(int index);
    void unlock(int index);

    int countSignals(int index);
    QStringList signalNames(int index);
    QVector<double> data(int index, int signal);
    // What the reader made of one signal's fields; zeros for a file or signal it lacks.
    ChannelsDataFieldCounts fieldCounts(int index, int signal);
    // Why the reader refused the file, when it did (None for a file or index it did not).
    ChannelsDataRefusal refusal(int index);
    // The field that refused the file, for ForeignNumber.
    ChannelsDataFieldPlace refusalPlace(int index);
    // Whether signal of file index is one a generator plays (functionGeneratorPlayableFields).
    bool isPlayable(int index, int signal, double reach = std::numeric_limits<double>::infinity());

    // Looks the list over again after a pick (picked: the path picked). The picked entry goes
    // when its file is missing from a data folder in sight, also one kept unseen; every other
    // file missing is kept unseen (isKeptUnseen), as at a start, and back at the start that finds
    // it. One that cannot be read or played now stays listed, for its user to remove or mend;
    // what was read of it is forgotten unless a channel plays it, so that a mended file is read
    // afresh.
    void update(const QString &picked = QString());
    // Each listed file is hashed once and its digest kept while its size and time stand. A
    // source awgSourceRefusal refuses is nobody's duplicate and is not read.
    int findByContent(const QString &path) const;

    // Applies this run's changes to the stored list (see above), or keeps them in this run's
    // journal while another copy holds the list; writes nothing, and waits for no lock, when there
    // are none and the last store succeeded. False when neither could be written (reported on
    // standard error): the changes are then applied again at the next store.
    bool store() const;
    // Whether the last change of the list was stored: an import whose list could not be saved
    // is not listed at the next start until a later store succeeds, and its importer says so.
    bool listStored() const;
    // The files this run lists that a start would not, its last store having failed: empty
    // while listStored().
    QStringList unstoredFiles() const;
    // Reads the stored list back, making no folder. An entry whose path does not resolve inside
    // the data folder (a home moved or copied, a Documents folder renamed) is taken from the
    // data folder under its file name when the file there has the size and digest stored with
    // it: at most maxFiles files are hashed so, each once. Every stored entry whose copy is there
    // is listed, also beyond maxFiles.
    // Removes staging leftovers (see above), and finishes a deletion that a run killed in its
    // removal left pending in the list or in a journal (the copy as the removal found it, in the
    // data folder, which no entry names); no other file is deleted, also none whose entry went
    // because it was missing. A pending copy it cannot tell now waits for a start that can. The
    // settings folder is left as it is, a file beside the program's settings being anyone's.
    void restore();
    // Whether path is a stored entry this run keeps without listing it because its file or its
    // folder cannot be seen: it is back at the start that sees it.
    bool isKeptUnseen(const QString &path) const;
    // Whether the list as stored now, with what other copies keep in their journals, names path
    // and its copy is there: another copy may have imported the file since this run read the
    // list, and a channel that copy set to it is then no setting this run's start refused.
    bool isStoredNow(const QString &path) const;

    // Use order, most recently used first (for tests and the view's list model).
    QVector<int> useOrder() const;
    int pinCount(int index) const;
    bool isCached(int index) const;

signals:
    void added(int index);
    void removed(int index);

private:
    struct Internal;
    std::unique_ptr<Internal> m_d;
};
