#pragma once

#include <QString>

#include <sys/types.h>

// The private files of the state file writer: plain files of its own beside the file it reads
// or writes, and what killed runs left of them. For the store file unit alone.
namespace storefile {

// A file of the writer's own in the folder of target (the file's own folder, so that a save
// needs nothing but what Qt's save file and store object need: the temporary folder may be
// full, away or on another disk), hidden under the writer's own name pattern
// ".<name>.pralune.<random>.<kind>": a file is read or written under such a name, which no
// store object of this process has had, because Qt keeps one parsed copy of each file for the
// whole process, shared by every store object opened on it, and takes it for the file while the
// file's size and time look the same, so values written there, or read from another file once,
// would be taken for the file's. Whether one is still in use is known by a lock the kernel
// holds for as long as its maker runs, never by a process number, a machine or an age: a copy
// holds its own flock; a save's new file is covered by the lock beside the file, held for the
// whole save. Only a plain file is ever made: no link, no folder. Removed when it goes.
class OwnFile
{
public:
    enum class Kind {
        Copy, // of a file's bytes, to be read: held by its own flock
        New, // written by a store object, under the lock beside the file
        Checked, // the new file, read back under a name no store object has had
    };
    OwnFile(const QString &target, Kind kind);
    ~OwnFile();
    OwnFile(const OwnFile &) = delete;
    OwnFile &operator=(const OwnFile &) = delete;

    // Makes the file, empty, with the permission bits mode (a new file's less the umask when
    // exact is not set), and keeps it open. False, with error() set, when it cannot be made.
    bool create(mode_t mode, bool exact);
    // Makes the file holding content, read and written by this user alone. False, with
    // error() set, when it cannot be made whole (a full disk), and then nothing of it stays.
    bool createWith(const QByteArray &content);
    // Opens the file at the name for reading; false, with error() set, when it cannot.
    bool open();
    // Puts the file at this name in place of other's, which then has no name of its own.
    bool takeName(OwnFile &other);
    // Puts the file at target's name, which no longer names this one.
    bool renameTo(const QString &target);
    // Whether the file at the name is still the one made or opened: someone may have taken it
    // away meanwhile.
    bool stillHere() const;
    // Syncs the open file to the disk: a full disk may refuse its blocks only now. False, with
    // error() set, when it cannot be synced or is no regular file.
    bool sync();
    // Whether the file at path is the one this holds open.
    bool isAt(const QString &path) const;
    // The permission bits of the file open; 0 when none is.
    mode_t mode() const;
    // Whether the file open is a regular file of this user with the permission bits mode.
    bool isMadeAs(mode_t mode) const;

    QString path() const { return m_path; }
    // Why the last step failed; empty when no error number was recorded.
    QString error() const;
    void closeFile();

private:
    void fail();
    void rename(); // a new random name

    Kind m_kind;
    QString m_folder;
    QByteArray m_prefix;
    QString m_path;
    bool m_named = false; // while something of its own may lie at the name
    int m_fd = -1;
    int m_error = 0;
};

// Calls the hook a test sets (see setOwnFileMade) with the name of a file of the writer's own.
void ownFileMade(const QString &path);

// Removes what killed saves and loads left beside target of files of the writer's own: only
// regular files of this user named exactly by the writer's pattern for target (or as Qt names
// its lock and its save file's work beside one). A copy goes only when its flock can be taken;
// a save's files only when underLock, that is while this save holds the lock beside target,
// which every save holds for as long as its files are there. What earlier versions named by
// machine and process carries no lock of its maker's and is never taken for dead.
void sweepLeftovers(const QString &target, bool underLock);

// A save of an earlier version killed between the naming of its new file and the rename left it
// beside the file; the next save of that file removes it. Called under the file's lock, so no
// save of it is under way.
void removeLeftCopies(const QString &target);

} // namespace storefile
