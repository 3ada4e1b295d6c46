#pragma once

#include "resources/storefile.h"

#include <QString>

class QLockFile;

// The locks beside state files: the one QSettings takes before every write, which a save makes
// sure it can have, waiting for another process's no longer than its patience allows. For the
// store file unit alone.
namespace storefile {

// True when the store at path may be used: the lock beside it is free now, or it cannot be made
// at all (the write then fails on its own and says so). A read is never refused here; a
// refused write is said.
bool clearLockBeside(const QString &path, StoreUse use);

// Takes lock, the one beside the store at path, for a write, waiting for another process's
// holder as long as patience allows. False, and said, when it stays held; true also when it
// cannot be made at all.
bool lockForWrite(QLockFile &lock, const QString &path);

} // namespace storefile
