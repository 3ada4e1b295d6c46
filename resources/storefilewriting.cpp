#include "resources/storefilewriting.h"

#include "resources/storefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names of the folders, beside the files, in which they are read and written privately.
constexpr char workPrefix[] = ".pralune-work-";

// Empties the folder at name in parent (or the current folder) of what a save left there and
// removes it; a folder in it, which no save makes, keeps it.
void removeWorkFolder(int fd, int parent, const char *name)
{
    const int listing = ::dup(fd);
    if (listing < 0)
        return;
    if (DIR *dir = ::fdopendir(listing)) {
        while (const dirent *entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                ::unlinkat(fd, entry->d_name, 0);
        }
        ::closedir(dir);
    } else {
        ::close(listing);
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}
// Whether the process that made the work folder name is still running. Its folder is held
// only from just after it was made: until then its free lock says nothing.
bool makerRuns(const char *name)
{
    const char *digits = name + sizeof workPrefix - 1;
    char *end = nullptr;
    errno = 0;
    const long pid = std::strtol(digits, &end, 10);
    if (end == digits || *end != '-' || errno != 0 || pid <= 0 || pid != pid_t(pid))
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}
// The one pattern of the names this writer gives a new file beside the file it replaces, for
// the moment between its naming and its rename: "<name>.pralune-saving-" and 16 hexadecimal
// digits. Nothing else beside a file is ever taken for one.
const QString savingMark = QStringLiteral(".pralune-saving-");
constexpr int savingDigits = 16;

QString savingName(const QString &target)
{
    const quint64 random = QRandomGenerator::global()->generate64();
    return target + savingMark
            + QStringLiteral("%1").arg(random, savingDigits, 16, QLatin1Char('0'));
}

bool isSavingName(const QString &name, const QString &targetName)
{
    if (name.size() != targetName.size() + savingMark.size() + savingDigits
        || !name.startsWith(targetName + savingMark))
        return false;
    const QStringRef digits = name.rightRef(savingDigits);
    return std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
    });
}
// The new file, in the folder of the file it replaces: unnamed where the file system has them,
// as Qt's save file makes it, so that a save cut short leaves nothing; else under a saving name.
// Its mode is the file's from before its first byte: the old file's, or what a new file gets.
class NewFile
{
public:
    explicit NewFile(const QString &target)
        : m_target(target)
    {
        const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
        struct stat old;
        const bool replacing = ::stat(QFile::encodeName(target).constData(), &old) == 0;
        const mode_t mode = replacing ? old.st_mode & 0777 : 0666;
        m_fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        if (m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            for (int tries = 0; tries < 16 && m_fd < 0; ++tries) {
                m_named = savingName(target);
                m_fd = ::open(QFile::encodeName(m_named).constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
                if (m_fd < 0 && errno != EEXIST)
                    break;
            }
        }
        if (m_fd < 0) {
            m_named.clear();
            m_error = errno;
            return;
        }
        // The umask may have taken bits the old file has.
        if (replacing && ::fchmod(m_fd, mode) != 0) {
            m_error = errno;
            close();
        }
    }
    ~NewFile() { close(); }
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    // Why the last step failed.
    QString error() const { return QString::fromLocal8Bit(std::strerror(m_error)); }
    bool isOpen() const { return m_fd >= 0; }

    // Writes content whole and syncs it; true only when the file, read back, holds it byte for
    // byte: a write cut short by a full disk, or a sync that failed, is no content.
    bool write(const QByteArray &content)
    {
        for (qint64 done = 0; done < content.size();) {
            const ssize_t written =
                    ::write(m_fd, content.constData() + done, size_t(content.size() - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return fail(written < 0 ? errno : ENOSPC);
            done += written;
        }
        if (::fsync(m_fd) != 0)
            return fail(errno);
        struct stat info;
        if (::fstat(m_fd, &info) != 0 || info.st_size != content.size())
            return fail(EIO);
        QByteArray back(content.size(), Qt::Uninitialized);
        for (qint64 done = 0; done < back.size();) {
            const ssize_t read =
                    ::pread(m_fd, back.data() + done, size_t(back.size() - done), done);
            if (read < 0 && errno == EINTR)
                continue;
            if (read <= 0)
                return fail(read < 0 ? errno : EIO);
            done += read;
        }
        return back == content || fail(EIO);
    }

    // Puts the file in place of the target, and the rename in its folder on disk.
    bool place()
    {
        if (m_named.isEmpty() && !nameIt())
            return false;
        const QByteArray named = QFile::encodeName(m_named);
        if (::rename(named.constData(), QFile::encodeName(m_target).constData()) != 0)
            return fail(errno);
        m_named.clear();
        syncFolder(QFileInfo(m_target).absolutePath());
        return true;
    }

    // Whether the file at the target's name is this one: a writer that ignores the lock may
    // have put its own there meanwhile.
    bool isInPlace() const
    {
        struct stat placed;
        struct stat own;
        return ::stat(QFile::encodeName(m_target).constData(), &placed) == 0
                && ::fstat(m_fd, &own) == 0 && placed.st_dev == own.st_dev
                && placed.st_ino == own.st_ino;
    }

private:
    // Names the unnamed file, as Qt's save file names its own: through its entry in /proc, or
    // by its descriptor where /proc is not there (which needs more rights).
    bool nameIt()
    {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        for (int tries = 0; tries < 16; ++tries) {
            m_named = savingName(m_target);
            const QByteArray named = QFile::encodeName(m_named);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, named.constData(), AT_SYMLINK_FOLLOW)
                        == 0
                || (errno == ENOENT
                    && ::linkat(m_fd, "", AT_FDCWD, named.constData(), AT_EMPTY_PATH) == 0))
                return true;
            if (errno != EEXIST)
                break;
        }
        m_named.clear();
        return fail(errno);
    }
    bool fail(int error)
    {
        m_error = error;
        return false;
    }
    void close()
    {
        if (!m_named.isEmpty())
            ::unlink(QFile::encodeName(m_named).constData());
        m_named.clear();
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    QString m_target;
    QString m_named; // while the file has a saving name
    int m_fd = -1;
    int m_error = 0;
};
} // namespace

namespace storefile {

WorkFolder::WorkFolder(const QString &folder)
{
    static std::atomic<unsigned> serial {0};
    const QByteArray base = QFile::encodeName(QDir(folder).absolutePath()) + '/' + workPrefix
            + QByteArray::number(::getpid()) + '-';
    for (int tries = 0; tries < 3 && m_fd < 0; ++tries) {
        QByteArray name = base + QByteArray::number(serial++) + "-XXXXXX";
        if (!::mkdtemp(name.data())) {
            m_error = errno;
            return;
        }
        const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            m_error = errno;
            ::rmdir(name.constData());
            continue;
        }
        // A sweep that found it before it was held removes it, or has removed it.
        struct stat info;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 && info.st_nlink > 0) {
            m_fd = fd;
            m_path = QFile::decodeName(name);
        } else {
            m_error = EAGAIN;
            ::close(fd);
        }
    }
}

WorkFolder::~WorkFolder()
{
    if (m_fd < 0)
        return;
    removeWorkFolder(m_fd, AT_FDCWD, QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

QString WorkFolder::error() const
{
    return QString::fromLocal8Bit(std::strerror(m_error));
}

void sweepWorkFolders(const QString &folder)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, workPrefix, sizeof workPrefix - 1) != 0
            || makerRuns(entry->d_name))
            continue;
        const int fd = ::openat(::dirfd(dir), entry->d_name,
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info;
        if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            removeWorkFolder(fd, ::dirfd(dir), entry->d_name);
        ::close(fd);
    }
    ::closedir(dir);
}
void removeLeftCopies(const QString &target)
{
    const QFileInfo info(target);
    const QString targetName = info.fileName();
    DIR *dir = ::opendir(QFile::encodeName(info.absolutePath()).constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        struct stat found;
        if (isSavingName(QFile::decodeName(entry->d_name), targetName)
            && ::fstatat(::dirfd(dir), entry->d_name, &found, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(found.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}
bool replaceWith(const QString &path, const QString &target, const QByteArray &content)
{
    NewFile file(target);
    if (!file.isOpen()) {
        reportStoreProblem(QStringLiteral("%1 could not be saved: no new file can be made in "
                                          "%2 (%3)")
                                   .arg(path, QFileInfo(target).absolutePath(), file.error()));
        return false;
    }
    if (!file.write(content)) {
        reportStoreProblem(
                QStringLiteral("%1 could not be saved: the new file does not hold what was "
                               "written (%2; a full disk?); the old one is kept")
                        .arg(path, file.error()));
        return false;
    }
    if (!file.place()) {
        reportStoreProblem(QStringLiteral("%1 could not be saved (%2)").arg(path, file.error()));
        return false;
    }
    if (!file.isInPlace()) {
        reportStoreProblem(
                QStringLiteral("%1 does not hold what was just written to it; it was changed "
                               "meanwhile")
                        .arg(path));
        return false;
    }
    return true;
}
} // namespace storefile
