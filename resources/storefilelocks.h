#pragma once

#include "resources/storefile.h"

#include <QString>

// The locks beside state files: the one QSettings takes before every write, which a save makes
// sure it can have, waiting for another process's no longer than its patience allows. For the
// store file unit alone.
namespace storefile {

// True when the store at path may be used: the lock beside it is free now, or it cannot be made
// at all (the write then fails on its own and says so). A read is never refused here; a
// refused write is said.
bool clearLockBeside(const QString &path, StoreUse use);

// The lock beside a store, in the form Qt's lock file gives it, so that a running earlier version
// and this one exclude each other: made only where nothing lies at its name, and held by the
// kernel's flock (and a record lock, for network file systems) for as long as it is held, which
// ends with its holder. Whether one is held is known by that alone, never by the process, machine
// or age it names: process numbers differ between namespaces and clocks between machines. One
// nothing holds is removed under the flock this takes on it, and a held one is removed by its
// holder before it lets it go, so a remover never takes a lock made meanwhile for a stale one.
class StoreLock
{
public:
    explicit StoreLock(const QString &lockPath);
    ~StoreLock();
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;

    enum class Outcome {
        Taken,
        Held, // by a running process
        Stuck, // nothing holds it, yet it cannot be removed
        CannotMake, // the folder takes no file (the write then fails on its own)
    };
    // One try, without waiting.
    Outcome tryTake();
    void release();
    bool isTaken() const { return m_fd >= 0; }

private:
    QString m_path;
    int m_fd = -1;
};

// Takes lock, the one beside the store at path, for a write, waiting for another process's
// holder as long as patience allows. False, and said, when it stays held; true also when it
// cannot be made at all.
bool lockForWrite(StoreLock &lock, const QString &path);

} // namespace storefile
