#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <map>

class QDateTime;

// The files the program keeps its settings and states in (the settings store, the resource
// state files, the waveform list) are read and written under a guard: a store that cannot be
// read or written never stops the program. Every problem gives one line on standard error
// and in the trace, naming the file.

enum class StoreFileStatus {
    Usable, // missing, or a regular file whose every value reads
    MovedAside, // held a value that cannot be read: now under a ".corrupt" name, the store is new
    Refused, // not a regular file, one this run may not open (kept as it is), or unreadable and
             // not movable: never to be opened or written; for a write also: the lock beside it
             // cannot be had
};

// What a store is prepared for: reading never waits for the lock beside it; a write waits a
// few seconds at most, and is refused when the lock cannot be had by then. A lock found held
// once is not waited for again in the same run: a later write of that store tries it once.
enum class StoreUse {
    Read,
    Write,
};

// Decides whether path may be opened as a store. Only a regular file (or a symbolic link to
// one the kernel follows) is ever opened, and its values are read from a private plain copy of
// its bytes, so a hostile value never reaches a store object already open on the path; a file
// or a copy that cannot be opened or read is never taken for an empty store; one that cannot be
// read is moved aside, beside the file a link leads to (the link stays). A lock beside it that no
// running process holds (left empty, or by a process that has ended) is removed first; what is
// not a regular file at the lock's name or at the name of the helper Qt takes while it removes
// a lock is unlinked unopened, so nothing that follows waits for it. For a write, call this
// before the store object is given any change: a change Qt keeps pending is written later
// under a lock it waits for without end.
StoreFileStatus prepareStoreFile(const QString &path, StoreUse use = StoreUse::Read);

// The values of a store by key.
using StoreValues = std::map<QString, QVariant>;

// prepareStoreFile for reading, giving the values the file holds when it is Usable (none for a
// missing file). They are read from the file itself, never from what Qt keeps of the path in
// this process: another process may have written it since, and a write of this process that
// failed must not be read back as stored.
StoreFileStatus readStoreFile(const QString &path, StoreValues &values);

// Writes values to the store at path, prepared as prepareStoreFile does for a write; keys the
// file holds and values does not name keep their values. Under the lock beside it the file is
// read and replaced by a new one, so a write that fails leaves nothing for a later store to
// write over what another process stores meanwhile. A link at path is written through to the
// file it leads to, made when missing, its links followed as the kernel follows them (or the
// save refuses and says so); the new file has the old one's mode (or a new file's)
// from its first byte, and a write that fails or is killed leaves nothing that outlives the
// next write of the file. A file this run may not open, or may not write, is kept whole; the
// save needs nothing but plain files in the file's own folder: the new file, its lock and one
// private file at a time (with Qt's lock beside the one Qt writes the new content in). True only
// when the bytes on disk, read back, hold every value as written; every failure is reported and
// keeps the old file.
bool writeStoreFile(const QString &path, const StoreValues &values);

// As writeStoreFile, but change is given what the file holds, read under the lock, and what it
// leaves is the whole new content: a key it removes is removed from the file. This is how a
// writer applies only its own changes to what other processes stored meanwhile.
bool updateStoreFile(const QString &path, const std::function<void(StoreValues &)> &change);

// While one lives, the writes made share one wait for locks held by other processes, no
// longer than a single write would wait: a close saves many stores one after the other, and
// each held lock would otherwise add its own wait. Nested ones keep the outermost's deadline.
class SharedStoreWait
{
public:
    SharedStoreWait();
    ~SharedStoreWait();
    SharedStoreWait(const SharedStoreWait &) = delete;
    SharedStoreWait &operator=(const SharedStoreWait &) = delete;
};

// The pause a write makes between two tries of a lock it waits for, given its length in
// milliseconds. A test passes its own to learn how long a write would wait, without waiting;
// an empty one brings back the real pause.
void setLockRetryPause(std::function<void(int ms)> pause);

// Called by each write once the new content is made, right before the new file is written
// beside the old one. A test passes its own to change the disk at that moment (fill it up); an
// empty one removes it.
void setBeforeNewFile(std::function<void()> hook);

// Called by each read and write once a file of its own beside the file is made and before it
// is used, with that file's name. A test passes its own to take the file away at that moment;
// an empty one removes it.
void setOwnFileMade(std::function<void(const QString &path)> hook);

// The name beside path for a store that cannot be read:
// "<name>.corrupt-<yyyyMMdd-HHmmss>", with "-<n>" added while that name is taken.
QString corruptStoreFileName(const QString &path, const QDateTime &when);

// Makes the renames in folder last: a power cut may otherwise bring the folder back without them.
void syncFolder(const QString &folder);

// One line on standard error and in the trace.
void reportStoreProblem(const QString &line);
