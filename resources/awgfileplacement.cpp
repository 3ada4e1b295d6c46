#include "resources/awgfileplacement.h"

#include "resources/storefile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QVector>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using awgfiles::KeptSignature;
using awgfiles::StoredEntry;
using awgfiles::StoredList;

bool missingFeature(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP
            || error == EPERM || error == EMLINK;
}

// The staging copies in folder: regular files under the exact staging name, no link. With aged,
// only those untouched for the staging age, old enough to be a run's leftover.
QFileInfoList stagingCopies(const QString &folder, bool aged)
{
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addSecs(
            -FunctionGeneratorAwgFilesCollection::stagingAgeSeconds);
    QFileInfoList found;
    const QFileInfoList entries = QDir(folder).entryInfoList(
            {QLatin1String(FunctionGeneratorAwgFilesCollection::stagingPrefix) + QLatin1Char('*')},
            QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (FunctionGeneratorAwgFilesCollection::isStagingName(entry.fileName())
            && !entry.isSymLink() && entry.isFile() && (!aged || entry.lastModified() <= oldest))
            found.append(entry);
    }
    return found;
}

enum class Awaiting { No, Missing, Reserved };

// Whether the listed path waits for its copy: no file at all there, or an empty regular file.
Awaiting awaitingCopy(const QString &path)
{
    struct stat named;
    if (::lstat(QFile::encodeName(path).constData(), &named) != 0)
        return errno == ENOENT ? Awaiting::Missing : Awaiting::No;
    return S_ISREG(named.st_mode) && named.st_size == 0 ? Awaiting::Reserved : Awaiting::No;
}

} // namespace

namespace awgfiles {

// Whether anything lies at path, a dangling link included: a link to an unmounted drive still
// holds its name.
bool nameInUse(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// The first free name in the data folder: the source's own name, then base_1.suffix, base_2...,
// passing over the names in taken (named by the list meanwhile). A source named like a staging
// file (in the broad form, so that no older program takes it for one either) loses its leading
// dot, so that no start takes its copy for a leftover.
QString freeCandidate(const QDir &folder, QString sourceName, const QSet<QString> &taken)
{
    if (sourceName.startsWith(QLatin1String(FunctionGeneratorAwgFilesCollection::stagingPrefix))
        && sourceName.endsWith(QLatin1String(FunctionGeneratorAwgFilesCollection::stagingSuffix)))
        sourceName.remove(0, 1);
    const QString suffix = QFileInfo(sourceName).completeSuffix();
    QString base = sourceName;
    base.remove(QLatin1Char('.') + suffix);
    QString candidate = sourceName;
    for (int counter = 1; nameInUse(folder.absoluteFilePath(candidate))
         || taken.contains(folder.absoluteFilePath(candidate));
         ++counter)
        candidate = base + QStringLiteral("_%1").arg(counter) + QLatin1Char('.')
                + QFileInfo(candidate).completeSuffix();
    return candidate;
}

FunctionGeneratorAwgFilesCollection::PlacementSeam &placementSeam()
{
    static FunctionGeneratorAwgFilesCollection::PlacementSeam seam;
    return seam;
}

// A listed copy whose stored path does not resolve inside the data folder (the home moved or
// was copied, the Documents folder renamed or moved) is looked for there under its file name:
// taken when the file there has the size and digest stored with it, so that another file of
// that name is not. Its time is only a hint: a copy made without times (cp -r, an archive of
// whole seconds) still holds the same content. Empty when there is none.
QString movedCopy(const QString &folderPath, const QString &fileName, const KeptSignature &kept,
                  RestoreDigests &digests)
{
    if (fileName.isEmpty() || kept.digest.isEmpty())
        return {};
    const QString path = folderPath + fileName;
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || info.size() != kept.size
        || digests.of(path) != kept.digest)
        return {};
    return path;
}

Placement placeWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const FunctionGeneratorAwgFilesCollection::PlacementSeam &seam = placementSeam();
    if (!seam.noRenameNoReplace) {
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(),
                        RENAME_NOREPLACE)
            == 0)
            return Placement::Placed;
        if (errno == EEXIST)
            return Placement::Taken;
        if (!missingFeature(errno))
            return Placement::Failed;
    }
    // A file system without that rename: a second name, which link never takes from a file that
    // has it, then the staging name dropped. A run ending between the two leaves both names of
    // one file, and the start removes only the staging one.
    if (!seam.noHardLinks) {
        if (::link(source.constData(), target.constData()) == 0) {
            ::unlink(source.constData());
            return Placement::Placed;
        }
        if (errno == EEXIST)
            return Placement::Taken;
        if (!missingFeature(errno))
            return Placement::Failed;
    }
    // Nor hard links (FAT, some network mounts): the name is reserved by an empty file only this
    // call can have made, and the copy renamed over that. A run ending between the two leaves
    // the listed name empty and the staging leftover.
    const int fd =
            ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? Placement::Taken : Placement::Failed;
    struct stat reserved;
    const bool known = ::fstat(fd, &reserved) == 0;
    ::close(fd);
    if (::rename(source.constData(), target.constData()) == 0)
        return Placement::Placed;
    // The reservation goes again, and only while it is still the empty file made here.
    struct stat named;
    if (known && ::lstat(target.constData(), &named) == 0 && named.st_ino == reserved.st_ino
        && named.st_dev == reserved.st_dev && named.st_size == 0)
        ::unlink(target.constData());
    return Placement::Failed;
}

StagedCopy::StagedCopy(const QString &folder)
    : m_file(folder + QLatin1String(FunctionGeneratorAwgFilesCollection::stagingPrefix)
             + QStringLiteral("XXXXXX")
             + QLatin1String(FunctionGeneratorAwgFilesCollection::stagingSuffix))
{
    m_file.setAutoRemove(false);
    m_usable = m_file.open();
    // A file system without locks leaves the age alone to tell a copy being made: it is
    // written on at every chunk, and placed seconds after its last write.
    if (m_usable) {
        ::flock(m_file.handle(), LOCK_EX | LOCK_NB);
        m_path = m_file.fileName();
    }
}

StagedCopy::~StagedCopy()
{
    if (!m_placed && !m_path.isEmpty())
        QFile::remove(m_path);
    m_file.close(); // and the lock with it
}

bool StagedCopy::copyFrom(const QString &sourcePath, bool hash)
{
    QFile source(sourcePath);
    if (!m_usable || !source.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash digest(QCryptographicHash::Sha1);
    QByteArray chunk;
    qint64 copied = 0;
    while (copied <= maxChannelsDataFileSize) {
        chunk = source.read(qMin<qint64>(1 << 20, maxChannelsDataFileSize + 1 - copied));
        if (chunk.isEmpty())
            break;
        if (m_file.write(chunk) != chunk.size())
            return false;
        if (hash)
            digest.addData(chunk);
        copied += chunk.size();
    }
    // Written through before the list names it: a power cut must not leave a listed file
    // without its data.
    if (source.error() != QFileDevice::NoError || !m_file.flush()
        || ::fdatasync(m_file.handle()) != 0)
        return false;
    m_file.setPermissions(source.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (hash)
        m_digest = digest.result();
    return true;
}

Placement StagedCopy::placeAs(const QString &target)
{
    const Placement placement = placeWithoutReplacing(m_path, target);
    m_placed = placement == Placement::Placed;
    return placement;
}

// Removes the staging leftovers in folder that no import holds: those a run left that ended
// while it imported. A leftover younger than the age may have been created by an import that
// has not locked it yet. Nothing else is touched: not a link, nor a folder, nor a file of
// another name.
void removeStagingLeftovers(const QString &folder)
{
    const QFileInfoList entries = stagingCopies(folder, true);
    for (const QFileInfo &entry : entries) {
        const QByteArray name = QFile::encodeName(entry.absoluteFilePath());
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened
        {
        };
        struct stat named
        {
        };
        // Locked by this process too: the name must still be the file that was locked.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0
            && S_ISREG(opened.st_mode) && ::lstat(name.constData(), &named) == 0
            && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev
            && ::unlink(name.constData()) == 0)
            reportStoreProblem(QStringLiteral("%1 was left by an import that did not end; removed")
                                       .arg(entry.absoluteFilePath()));
        ::close(fd);
    }
}

// An import stores the list naming its final name before its copy takes that name: a run that
// ended between the two left the listed name missing, or, without hard links or a rename that
// never replaces, reserved by an empty file, and the staging copy beside it. Such a leftover, held
// by no running import, whose size and digest are the ones stored for that listed name, takes the
// name: the import is done. Whatever its age: an import locks its copy before it writes a byte of
// it, so a copy that holds the whole content and that nobody holds is a run's that ended. Left
// waiting, a later start removed it as a leftover, and the entry stayed listed without its file.
void finishKilledImports(const QString &folder, const StoredList &list)
{
    QVector<QPair<QString, KeptSignature>> awaiting;
    for (const StoredEntry &entry : list) {
        const KeptSignature kept = KeptSignature::fromStored(entry.signature);
        if (kept.digest.isEmpty() || kept.size <= 0 || awaitingCopy(entry.path) == Awaiting::No
            || QFileInfo(QFileInfo(entry.path).absolutePath()).canonicalFilePath() != folder
            || FunctionGeneratorAwgFilesCollection::isStagingName(QFileInfo(entry.path).fileName()))
            continue;
        awaiting.append({entry.path, kept});
    }
    if (awaiting.isEmpty())
        return;
    const QFileInfoList entries = stagingCopies(folder, false);
    for (const QFileInfo &entry : entries) {
        if (awaiting.isEmpty())
            break;
        const auto sized = [&entry](const QPair<QString, KeptSignature> &awaited) {
            return awaited.second.size == entry.size();
        };
        if (std::none_of(awaiting.cbegin(), awaiting.cend(), sized))
            continue;
        const QByteArray name = QFile::encodeName(entry.absoluteFilePath());
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A running import holds its copy locked; this one's run has ended.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            const QByteArray digest = createSignature(entry.absoluteFilePath());
            for (int k = 0; k < awaiting.size(); ++k) {
                const QString &target = awaiting.at(k).first;
                const Awaiting state = awaitingCopy(target);
                if (!sized(awaiting.at(k)) || awaiting.at(k).second.digest != digest
                    || state == Awaiting::No)
                    continue;
                // A reservation is replaced; a missing name is taken only while nobody has it.
                const bool placed = state == Awaiting::Reserved
                        ? ::rename(name.constData(), QFile::encodeName(target).constData()) == 0
                        : placeWithoutReplacing(entry.absoluteFilePath(), target)
                                == Placement::Placed;
                if (placed) {
                    syncFolder(folder);
                    reportStoreProblem(QStringLiteral("%1 was left by an import that did not "
                                                      "end; placed as %2")
                                               .arg(entry.absoluteFilePath(), target));
                    awaiting.remove(k);
                }
                break;
            }
        }
        ::close(fd);
    }
}

} // namespace awgfiles
