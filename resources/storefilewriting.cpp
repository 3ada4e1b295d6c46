#include "resources/storefilewriting.h"

#include "resources/storefile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The machine as Qt's lock file names it, in a form a file name can hold.
QString hostMark()
{
    static const QString host = QString::fromLatin1(
            QUrl::toPercentEncoding(QSysInfo::machineHostName(), QByteArrayLiteral("-._")));
    return host;
}

// The writer's own names, and the names Qt gives its lock and its save file's work beside
// one of them.
const QRegularExpression &ownPattern()
{
    static const QRegularExpression pattern(
            QStringLiteral("^\\..+\\.pralune-([A-Za-z0-9._%-]*)-([1-9][0-9]{0,9})-[0-9a-f]{16}"
                           "(\\.lock|\\.lock\\.rmlock|\\.[A-Za-z0-9]{6})?$"));
    return pattern;
}

// The work folders of an earlier version of the writer, which named no machine, and the only
// names it gave in them.
const QRegularExpression &oldFolderPattern()
{
    static const QRegularExpression pattern(
            QStringLiteral("^\\.pralune-work-[1-9][0-9]{0,9}-[0-9]{1,10}-[A-Za-z0-9]{6}$"));
    return pattern;
}
const QRegularExpression &oldFolderEntries()
{
    static const QRegularExpression pattern(
            QStringLiteral("^(read\\.ini|check\\.ini|written\\.ini(\\.lock|\\.lock\\.rmlock|"
                           "\\.[A-Za-z0-9]{6})?)$"));
    return pattern;
}

constexpr time_t aDay = 24 * 60 * 60;

bool olderThanADay(const struct stat &info)
{
    return info.st_mtime < std::time(nullptr) - aDay;
}

// Whether the process pid has ended; one this user may not signal still runs.
bool hasEnded(const QString &pid)
{
    bool ok = false;
    const qlonglong number = pid.toLongLong(&ok);
    if (!ok || number <= 0 || number != qlonglong(pid_t(number)))
        return false;
    return ::kill(pid_t(number), 0) != 0 && errno == ESRCH;
}

// Removes the earlier version's work folder name in dir when everything in it is what that
// version made; a folder, a link to a folder or any other name keeps it whole.
void removeOldWorkFolder(int dir, const char *name)
{
    const int fd = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    std::vector<QByteArray> entries;
    bool onlyItsOwn = true;
    if (DIR *listing = ::fdopendir(::dup(fd))) {
        while (const dirent *entry = ::readdir(listing)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            struct stat info;
            if (!oldFolderEntries().match(QFile::decodeName(entry->d_name)).hasMatch()
                || ::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0
                || S_ISDIR(info.st_mode)) {
                onlyItsOwn = false;
                break;
            }
            entries.emplace_back(entry->d_name);
        }
        ::closedir(listing);
    } else {
        onlyItsOwn = false;
    }
    if (onlyItsOwn) {
        for (const QByteArray &entry : entries)
            ::unlinkat(fd, entry.constData(), 0);
        ::unlinkat(dir, name, AT_REMOVEDIR);
    }
    ::close(fd);
}

std::function<void(const QString &)> &ownFileHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

} // namespace

void setOwnFileMade(std::function<void(const QString &path)> hook)
{
    ownFileHook() = std::move(hook);
}

namespace storefile {

OwnFile::OwnFile(const QString &target)
{
    const QFileInfo info(target);
    const QString tail =
            QStringLiteral(".pralune-%1-%2-%3")
                    .arg(hostMark())
                    .arg(::getpid())
                    .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    // Room for Qt's names beside it within the longest name a folder takes.
    QString name = info.fileName();
    while (name.size() > 1 && QFile::encodeName(name + tail).size() > 240)
        name.chop(1);
    m_path = info.path() + QStringLiteral("/.") + name + tail;
}

OwnFile::~OwnFile()
{
    closeFile();
    if (m_named)
        ::unlink(QFile::encodeName(m_path).constData());
}

bool OwnFile::create(mode_t mode, bool exact)
{
    m_fd = ::open(QFile::encodeName(m_path).constData(),
                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (m_fd < 0) {
        fail();
        return false;
    }
    m_named = true;
    // The umask may have taken bits the old file has. A file system that keeps no modes gives
    // every file the same one and refuses the change: what it gives is the old file's too.
    struct stat info;
    if (exact && ::fstat(m_fd, &info) == 0 && (info.st_mode & 0777) != mode
        && ::fchmod(m_fd, mode) != 0 && (info.st_mode & 0777 & ~mode) != 0) {
        fail();
        return false;
    }
    return true;
}

bool OwnFile::createWith(const QByteArray &content)
{
    if (!create(0600, false))
        return false;
    for (qint64 done = 0; done < content.size();) {
        const ssize_t written =
                ::write(m_fd, content.constData() + done, size_t(content.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            fail();
            closeFile();
            ::unlink(QFile::encodeName(m_path).constData());
            m_named = false;
            return false;
        }
        done += written;
    }
    return true;
}

bool OwnFile::open()
{
    closeFile();
    m_fd = ::open(QFile::encodeName(m_path).constData(),
                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        fail();
        return false;
    }
    return true;
}

bool OwnFile::takeName(OwnFile &other)
{
    if (::rename(QFile::encodeName(other.m_path).constData(), QFile::encodeName(m_path).constData())
        != 0) {
        fail();
        return false;
    }
    other.m_named = false;
    m_named = true;
    return true;
}

bool OwnFile::renameTo(const QString &target)
{
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData())
        != 0) {
        fail();
        return false;
    }
    m_named = false;
    return true;
}

bool OwnFile::stillHere() const
{
    return isAt(m_path);
}

bool OwnFile::isAt(const QString &path) const
{
    struct stat at;
    struct stat own;
    return m_fd >= 0 && ::stat(QFile::encodeName(path).constData(), &at) == 0
            && ::fstat(m_fd, &own) == 0 && at.st_dev == own.st_dev && at.st_ino == own.st_ino;
}

bool OwnFile::sync()
{
    struct stat info;
    if (::fsync(m_fd) != 0 || ::fstat(m_fd, &info) != 0) {
        fail();
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        m_error = EINVAL;
        return false;
    }
    return true;
}

QString OwnFile::error() const
{
    return QString::fromLocal8Bit(std::strerror(m_error));
}

void OwnFile::closeFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void OwnFile::fail()
{
    m_error = errno;
}

void ownFileMade(const QString &path)
{
    if (ownFileHook())
        ownFileHook()(path);
}

void sweepLeftovers(const QString &folder)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        const QRegularExpressionMatch own = ownPattern().match(name);
        const bool old = !own.hasMatch() && oldFolderPattern().match(name).hasMatch();
        struct stat info;
        if ((!own.hasMatch() && !old)
            || ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0
            || info.st_uid != ::geteuid())
            continue;
        if (own.hasMatch() && S_ISREG(info.st_mode)
            && (olderThanADay(info)
                || (own.captured(1) == hostMark() && !hostMark().isEmpty()
                    && hasEnded(own.captured(2)))))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        else if (old && S_ISDIR(info.st_mode) && olderThanADay(info))
            removeOldWorkFolder(::dirfd(dir), entry->d_name);
    }
    ::closedir(dir);
}

namespace {

// The one pattern of the names an earlier version gave a new file beside the file it replaced:
// "<name>.pralune-saving-" and 16 hexadecimal digits.
const QString savingMark = QStringLiteral(".pralune-saving-");
constexpr int savingDigits = 16;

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

} // namespace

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

} // namespace storefile
