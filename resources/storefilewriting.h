#pragma once

#include <QString>

#include <sys/types.h>

// The private files of the state file writer: plain files of its own beside the file it reads
// or writes, and what killed runs left of them. For the store file unit alone.
namespace storefile {

// A file of the writer's own in the folder of target (the file's own folder, so that a save
// needs nothing but what Qt's save file and store object need: the temporary folder may be
// full, away or on another disk), hidden under the writer's own name pattern
// ".<name>.pralune-<host>-<pid>-<random>": a file is read or written under such a name, which no
// store object of this process has had, because Qt keeps one parsed copy of each file for the whole
// process, shared by every store object opened on it, and takes it for the file while the
// file's size and time look the same, so values written there, or read from another file once,
// would be taken for the file's. The machine and the process are named as Qt's lock file names
// them, so that a later save can tell one a killed run left from one a running save still
// uses. Only a plain file is ever made: no link, no folder. Removed when it goes.
class OwnFile
{
public:
    explicit OwnFile(const QString &target);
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

    QString path() const { return m_path; }
    QString error() const;
    void closeFile();

private:
    void fail();

    QString m_path;
    bool m_named = false; // while something of its own may lie at the name
    int m_fd = -1;
    int m_error = 0;
};

// Calls the hook a test sets (see setOwnFileMade) with the name of a file of the writer's own.
void ownFileMade(const QString &path);

// Removes, in folder, what killed saves and loads left of files of the writer's own: only
// regular files of this user, named exactly by the writer's pattern (or as Qt names its lock
// and its save file's work beside one), and only when provably dead: made on this machine by a
// process that has ended, or older than a day. Work folders an earlier version of the writer
// left are removed by the same rule where nothing but what it made lies in them.
void sweepLeftovers(const QString &folder);

// A save of an earlier version killed between the naming of its new file and the rename left it
// beside the file; the next save of that file removes it. Called under the file's lock, so no
// save of it is under way.
void removeLeftCopies(const QString &target);

} // namespace storefile
