#pragma once

#include <QString>

class QByteArray;

// The private work of the state file writer: folders of its own beside the file it reads or
// writes, and the new file that replaces a file beside it. For the store file unit alone.
namespace storefile {

// A folder of its own in folder (the file's own, so that a save needs nothing but what Qt's
// save file needed: the temporary folder may be full, away or on another disk), hidden under
// the writer's own name pattern, in which a file is read or written under
// names no store object of this process has had: Qt keeps one parsed copy of each file for the
// whole process, shared by every store object opened on it, and takes it for the file while
// the file's size and time look the same, so values written there, or read from another file
// once, would be taken for the file's. The folder is held (flock) for as long as it lives, and
// one that no running process holds is a leftover that any later save removes.
class WorkFolder
{
public:
    explicit WorkFolder(const QString &folder);
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    bool isValid() const { return m_fd >= 0; }
    // Why the folder could not be made.
    QString error() const;
    QString filePath(const QString &name) const { return m_path + QLatin1Char('/') + name; }

private:
    int m_fd = -1;
    int m_error = 0;
    QString m_path;
};

// Removes the work folders in folder that runs killed while they read or wrote a file there
// left behind.
void sweepWorkFolders(const QString &folder);

// A save killed between the naming of its new file and the rename left it beside the file; the
// next save of that file removes it. Called under the file's lock, so no save of it is under way.
void removeLeftCopies(const QString &target);

// Replaces the file target with content. True only when target then holds it on disk.
bool replaceWith(const QString &path, const QString &target, const QByteArray &content);

} // namespace storefile
