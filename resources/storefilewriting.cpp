#include "resources/storefilewriting.h"

#include "resources/storefile.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The writer's mark between the file's name and a file of its own: the writer of an earlier
// version named its own ".pralune-" and its machine and process, which nothing here reads.
constexpr char ownMark[] = ".pralune.";

const char *kindName(storefile::OwnFile::Kind kind)
{
    switch (kind) {
    case storefile::OwnFile::Kind::Copy:
        return "copy";
    case storefile::OwnFile::Kind::New:
        return "new";
    case storefile::OwnFile::Kind::Checked:
        break;
    }
    return "checked";
}

// The name the files of the writer's own beside the file named name begin with, after the dot:
// the name itself, or, where the longest a folder takes leaves no room for the writer's and
// Qt's endings, its beginning and a digest of the whole, so that no two files share one.
QByteArray ownPrefix(const QString &name)
{
    constexpr int ending = 9 + 16 + 8 + 12; // mark, random, kind, the longest Qt adds
    constexpr int whole = 255 - 1 - ending;
    const QByteArray prefix = QFile::encodeName(name);
    if (prefix.size() <= whole)
        return '.' + prefix + ownMark;
    constexpr int room = whole - 1 - 16; // "~" and the digest
    const QByteArray digest =
            QCryptographicHash::hash(prefix, QCryptographicHash::Sha1).toHex().left(16);
    QString kept = name;
    while (kept.size() > 1 && QFile::encodeName(kept).size() > room)
        kept.chop(kept.size() > 1 && kept.at(kept.size() - 2).isHighSurrogate() ? 2 : 1);
    return '.' + QFile::encodeName(kept) + '~' + digest + ownMark;
}

// What follows the prefix in the names of the writer's own, and in those Qt gives its lock and
// its save file's work beside a new one.
const QRegularExpression &ownEnding()
{
    static const QRegularExpression pattern(QStringLiteral(
            "^[0-9a-f]{16}\\.(copy|new|checked)(\\.lock|\\.lock\\.rmlock|\\.[A-Za-z0-9]{6})?$"));
    return pattern;
}

// Whether the name path still leads to the file open at fd (relative to dir).
bool stillNamedAt(int dir, const char *name, int fd)
{
    struct stat named;
    struct stat open;
    return ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0
            && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Removes a private copy in dir whose maker has ended: its flock is free. Taken, the name is
// removed only while it still leads to the file flocked here.
void removeCopyIfFree(int dir, const char *name)
{
    const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamedAt(dir, name, fd))
        ::unlinkat(dir, name, 0);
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

OwnFile::OwnFile(const QString &target, Kind kind)
    : m_kind(kind)
{
    const QFileInfo info(target);
    m_folder = info.path();
    m_prefix = ownPrefix(info.fileName());
    rename();
}

void OwnFile::rename()
{
    m_path = m_folder + QLatin1Char('/')
            + QFile::decodeName(m_prefix
                                + QByteArray::number(QRandomGenerator::global()->generate64(), 16)
                                          .rightJustified(16, '0')
                                + '.' + kindName(m_kind));
}

OwnFile::~OwnFile()
{
    // Removed before it is let go: a copy's flock keeps a sweep off it until it is gone.
    if (m_named)
        ::unlink(QFile::encodeName(m_path).constData());
    closeFile();
}

bool OwnFile::create(mode_t mode, bool exact)
{
    // A copy is held by its flock while it is used. A sweep may take a copy between its making
    // and its flock here: it is then removed there, and one is made under another name.
    for (int tries = 0;; ++tries) {
        const QByteArray name = QFile::encodeName(m_path);
        m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (m_fd < 0) {
            fail();
            return false;
        }
        if (m_kind != Kind::Copy
            || (::flock(m_fd, LOCK_EX | LOCK_NB) == 0
                && stillNamedAt(AT_FDCWD, name.constData(), m_fd)))
            break;
        closeFile();
        if (tries == 3) {
            m_error = EAGAIN;
            return false;
        }
        rename();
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

mode_t OwnFile::mode() const
{
    struct stat info;
    return m_fd >= 0 && ::fstat(m_fd, &info) == 0 ? info.st_mode & 07777 : mode_t(0);
}

bool OwnFile::isMadeAs(mode_t mode) const
{
    struct stat info;
    return m_fd >= 0 && ::fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode)
            && info.st_uid == ::geteuid() && (info.st_mode & 07777) == mode;
}

QString OwnFile::error() const
{
    return m_error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(m_error));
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

void sweepLeftovers(const QString &target, bool underLock)
{
    const QFileInfo info(target);
    const QByteArray prefix = ownPrefix(info.fileName());
    DIR *dir = ::opendir(QFile::encodeName(info.absolutePath()).constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strncmp(name, prefix.constData(), size_t(prefix.size())) != 0)
            continue;
        const QRegularExpressionMatch own =
                ownEnding().match(QFile::decodeName(name + prefix.size()));
        if (!own.hasMatch())
            continue;
        if (own.capturedRef(1) == QLatin1String("copy") && own.capturedRef(2).isEmpty()) {
            removeCopyIfFree(::dirfd(dir), name);
            continue;
        }
        struct stat found;
        if (underLock && ::fstatat(::dirfd(dir), name, &found, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(found.st_mode) && found.st_uid == ::geteuid())
            ::unlinkat(::dirfd(dir), name, 0);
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
