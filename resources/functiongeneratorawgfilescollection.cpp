#include "resources/functiongeneratorawgfilescollection.h"

// One file on purpose: the import's staging copy, its placement under the final name and the
// start's clean-up share one naming rule and one promise, that nothing but a staging leftover
// is ever removed; kept together, the promise is read and changed in one place.

#include "resources/channeldatafile.h"
#include "resources/resourcestate.h"
#include "resources/signalcollection.h"
#include "resources/storefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kListFileName = QStringLiteral("FunctionGeneratorAwgFilesCollection.ini");
const QString kListKey = QStringLiteral("awgDataFiles");
// One entry per listed file, in the list's order: "<size>;<modified, ms since 1970>;<hex digest>".
const QString kSignaturesKey = QStringLiteral("awgDataSignatures");

QString listFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/')
            + kListFileName;
}

// The first free name in the data folder: the source's own name, then base_1.suffix, base_2...
// A source named like a staging file loses its leading dot, so that no start takes its copy for
// a leftover.
QString freeCandidate(const QDir &folder, QString sourceName)
{
    if (FunctionGeneratorAwgFilesCollection::isStagingName(sourceName))
        sourceName.remove(0, 1);
    const QString suffix = QFileInfo(sourceName).completeSuffix();
    QString base = sourceName;
    base.remove(QLatin1Char('.') + suffix);
    QString candidate = sourceName;
    for (int counter = 1; folder.exists(candidate); ++counter)
        candidate = base + QStringLiteral("_%1").arg(counter) + QLatin1Char('.')
                + QFileInfo(candidate).completeSuffix();
    return candidate;
}

} // namespace

QByteArray createSignature(const QString &path)
{
    // A device or a pipe may never end; only regular files are hashed.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

bool functionGeneratorPlayableFields(const ChannelsDataFieldCounts &fields, double reach)
{
    return fields.numbers > 0 && fields.texts == 0 && fields.nonFinite == 0
            && std::abs(fields.peak) <= reach;
}

AwgSourceRefusal awgSourceRefusal(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return AwgSourceRefusal::NotRegular;
    if (info.size() > maxChannelsDataFileSize)
        return AwgSourceRefusal::TooLarge;
    return AwgSourceRefusal::None;
}

namespace {

// A digest with the size and time of the file it was taken from: a file changed since has
// another size or time, and is hashed again.
struct KeptSignature
{
    qint64 size = -1;
    QDateTime modified;
    QByteArray digest;

    // Size and time are taken before the hash: a file that changes while it is hashed then no
    // longer matches its digest, and the next look hashes it again.
    static KeptSignature take(const QString &path)
    {
        const QFileInfo info(path);
        return {info.size(), info.lastModified(), createSignature(path)};
    }

    bool holdsFor(const QFileInfo &info) const
    {
        return !digest.isEmpty() && info.isFile() && info.size() == size
                && info.lastModified() == modified;
    }

    QString toStored() const
    {
        if (digest.isEmpty())
            return {};
        return QStringLiteral("%1;%2;%3")
                .arg(size)
                .arg(modified.toMSecsSinceEpoch())
                .arg(QString::fromLatin1(digest.toHex()));
    }

    // An entry that does not read as one gives no digest: its file is hashed when asked.
    static KeptSignature fromStored(const QString &stored)
    {
        const QStringList parts = stored.split(QLatin1Char(';'));
        if (parts.size() != 3)
            return {};
        bool sizeRead = false;
        bool timeRead = false;
        KeptSignature kept;
        kept.size = parts.at(0).toLongLong(&sizeRead);
        kept.modified = QDateTime::fromMSecsSinceEpoch(parts.at(1).toLongLong(&timeRead));
        kept.digest = QByteArray::fromHex(parts.at(2).toLatin1());
        if (!sizeRead || !timeRead || kept.size < 0
            || kept.digest.size() != QCryptographicHash::hashLength(QCryptographicHash::Sha1))
            return {};
        return kept;
    }
};

// A listed copy whose stored path no longer resolves (the home moved, or the Documents folder
// was renamed) is looked for in the data folder under its file name: taken when the file there
// has the size, time and digest stored with it, so that another file of that name is not. Empty
// when there is none.
QString movedCopy(const QString &folderPath, const QString &fileName, const KeptSignature &kept)
{
    if (fileName.isEmpty() || kept.digest.isEmpty())
        return {};
    const QString path = folderPath + fileName;
    const QFileInfo info(path);
    if (info.isSymLink() || !kept.holdsFor(info) || createSignature(path) != kept.digest)
        return {};
    return path;
}

enum class Placement {
    Placed,
    Taken, // a file of that name appeared meanwhile; it is left as it is
    Failed,
};

// Gives the file at from the name to, never replacing a file that has it.
Placement placeWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE)
        == 0)
        return Placement::Placed;
    if (errno == EEXIST)
        return Placement::Taken;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return Placement::Failed;
    // A file system without that rename: a second name, which link never takes from a file that
    // has it, then the staging name dropped. A run ending between the two leaves both names of
    // one file, and the start removes only the staging one.
    if (::link(source.constData(), target.constData()) != 0)
        return errno == EEXIST ? Placement::Taken : Placement::Failed;
    ::unlink(source.constData());
    return Placement::Placed;
}

// An import's copy while it is made: a new file under a staging name in the data folder, locked
// as long as this lives so that another copy of the program starting meanwhile leaves it alone.
// Removed at the end unless it was placed under its final name.
class StagedCopy
{
public:
    explicit StagedCopy(const QString &folder)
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

    ~StagedCopy()
    {
        if (!m_placed && !m_path.isEmpty())
            QFile::remove(m_path);
        m_file.close(); // and the lock with it
    }

    StagedCopy(const StagedCopy &) = delete;
    StagedCopy &operator=(const StagedCopy &) = delete;

    QString path() const { return m_path; }

    // Copies the source, taking its digest on the way when hash is set; a source that grows
    // while it is read is copied one byte beyond the reader's bound, which then refuses it.
    bool copyFrom(const QString &sourcePath, bool hash)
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
        m_file.setPermissions(source.permissions() | QFileDevice::ReadOwner
                              | QFileDevice::WriteOwner);
        if (hash)
            m_digest = digest.result();
        return true;
    }

    QByteArray digest() const { return m_digest; }

    Placement placeAs(const QString &target)
    {
        const Placement placement = placeWithoutReplacing(m_path, target);
        m_placed = placement == Placement::Placed;
        return placement;
    }

private:
    QTemporaryFile m_file;
    QString m_path;
    QByteArray m_digest;
    bool m_usable = false;
    bool m_placed = false;
};

// Removes the staging leftovers in folder that no import holds: those a run left that ended
// while it imported. A leftover younger than the age may have been created by an import that
// has not locked it yet. Nothing else is touched: not a link, nor a folder, nor a file of
// another name.
void removeStagingLeftovers(const QString &folder)
{
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addSecs(
            -FunctionGeneratorAwgFilesCollection::stagingAgeSeconds);
    const QFileInfoList entries = QDir(folder).entryInfoList(
            {QLatin1String(FunctionGeneratorAwgFilesCollection::stagingPrefix) + QLatin1Char('*')},
            QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (!FunctionGeneratorAwgFilesCollection::isStagingName(entry.fileName())
            || entry.isSymLink() || !entry.isFile() || entry.lastModified() > oldest)
            continue;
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

} // namespace

struct FunctionGeneratorAwgFilesCollection::Internal
{
    std::map<int, SignalCollection> cache;
    QStringList files;
    QVector<int> useOrder;
    QVector<int> pins;
    // Every import compares the new file with each listed one; hashing the whole list again each
    // time froze the window for seconds with large files. By path of a listed file.
    QHash<QString, KeptSignature> signatures;
    // The file findByContent was last asked about: the import that follows copies it, and the
    // copy takes this digest instead of being hashed again.
    QString askedPath;
    KeptSignature asked;
    bool listStored = true;

    QByteArray signatureOf(const QString &path)
    {
        const QFileInfo info(path);
        if (!info.isFile())
            return {};
        auto it = signatures.find(path);
        if (it == signatures.end() || !it->holdsFor(info)) {
            const KeptSignature taken = KeptSignature::take(path);
            if (taken.digest.isEmpty()) {
                signatures.remove(path);
                return {};
            }
            it = signatures.insert(path, taken);
        }
        return it->digest;
    }

    // The digest of the file last asked about, if it has not changed since.
    QByteArray askedDigestFor(const QString &sourcePath) const
    {
        if (askedPath != sourcePath || !asked.holdsFor(QFileInfo(sourcePath)))
            return {};
        return asked.digest;
    }

    bool valid(int index) const { return index >= 0 && index < files.size(); }

    static SignalCollection read(const QString &path)
    {
        SignalCollection read;
        read.columns =
                loadChannelsData(path, &read.names, &read.fields, &read.refusal, &read.place);
        return read;
    }

    const SignalCollection &signalsOf(int index)
    {
        auto it = cache.find(index);
        if (it == cache.end())
            it = cache.emplace(index, read(files.at(index))).first;
        return it->second;
    }

    bool canMakeRoom() const
    {
        if (files.size() < maxFiles)
            return true;
        return std::any_of(pins.cbegin(), pins.cend(), [](int pin) { return pin <= 0; });
    }
};

bool FunctionGeneratorAwgFilesCollection::isStagingName(const QString &fileName)
{
    const int affixes = int(sizeof stagingPrefix + sizeof stagingSuffix) - 2;
    return fileName.size() > affixes && fileName.startsWith(QLatin1String(stagingPrefix))
            && fileName.endsWith(QLatin1String(stagingSuffix));
}

FunctionGeneratorAwgFilesCollection &FunctionGeneratorAwgFilesCollection::instance()
{
    static FunctionGeneratorAwgFilesCollection *collection =
            new FunctionGeneratorAwgFilesCollection;
    return *collection;
}

// The program sets no display name of its own, so the display name is the application name;
// asking the core application for it keeps this layer free of the GUI module.
QString FunctionGeneratorAwgFilesCollection::dataPath()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
            + QLatin1Char('/') + QCoreApplication::organizationName() + QLatin1Char('/')
            + QCoreApplication::applicationName() + QStringLiteral("/awg/");
    if (!QDir().mkpath(path))
        return {};
    return path;
}

FunctionGeneratorAwgFilesCollection::FunctionGeneratorAwgFilesCollection(QObject *parent)
    : QObject(parent)
    , m_d(std::make_unique<Internal>())
{
    restore();
}

FunctionGeneratorAwgFilesCollection::~FunctionGeneratorAwgFilesCollection() = default;

int FunctionGeneratorAwgFilesCollection::count() const
{
    return m_d->files.size();
}

QString FunctionGeneratorAwgFilesCollection::file(int index) const
{
    return m_d->valid(index) ? m_d->files.at(index) : QString();
}

int FunctionGeneratorAwgFilesCollection::indexOf(const QString &path) const
{
    return m_d->files.indexOf(path);
}

int FunctionGeneratorAwgFilesCollection::addCopy(const QString &sourcePath, double reach)
{
    const QFileInfo source(sourcePath);
    // A FIFO or a device would hold the copy for ever, and a file beyond the reader's bound
    // would be copied whole only to be refused.
    if (!source.exists() || source.size() == 0
        || awgSourceRefusal(sourcePath) != AwgSourceRefusal::None)
        return -1;
    const QString folderPath = dataPath();
    if (folderPath.isEmpty())
        return -1;
    // Refuse before copying, so a refused import leaves nothing behind in the data folder.
    if (!m_d->canMakeRoom())
        return -1;

    const QByteArray askedDigest = m_d->askedDigestFor(sourcePath);
    StagedCopy staged(folderPath);
    if (!staged.copyFrom(sourcePath, askedDigest.isEmpty()))
        return -1;

    // The copy is judged before anything is evicted for it: one without a signal to play is
    // dropped by its importer after the message, and must not have cost a listed file its place.
    // Its signals are read here once, so the importer's judgement reads nothing again.
    SignalCollection signalsRead = Internal::read(staged.path());
    const bool plays = std::any_of(signalsRead.fields.cbegin(), signalsRead.fields.cend(),
                                   [reach](const ChannelsDataFieldCounts &fields) {
                                       return functionGeneratorPlayableFields(fields, reach);
                                   });
    while (plays && m_d->files.size() >= maxFiles) {
        const int before = m_d->files.size();
        removeOne();
        if (m_d->files.size() == before)
            break;
    }

    const QFileInfo copy(staged.path());
    const KeptSignature kept {copy.size(), copy.lastModified(),
                              askedDigest.isEmpty() ? staged.digest() : askedDigest};
    const QDir folder(folderPath);
    const int index = m_d->files.size();
    m_d->files.append(QString());
    m_d->useOrder.append(index);
    m_d->pins.append(0);
    // The list names the copy before the copy takes that name: a run that ends in between leaves
    // a listed name without its file and a staging leftover, never a file no list names.
    for (int attempt = 0;; ++attempt) {
        const QString target = folder.absoluteFilePath(freeCandidate(folder, source.fileName()));
        m_d->signatures.remove(m_d->files.at(index));
        m_d->files[index] = target;
        m_d->signatures.insert(target, kept);
        store();
        const Placement placement = staged.placeAs(target);
        if (placement == Placement::Placed)
            break;
        // A file that took the name meanwhile keeps it: the next free name is tried.
        if (placement == Placement::Failed || attempt >= 100) {
            m_d->signatures.remove(target);
            m_d->files.removeLast();
            m_d->useOrder.removeLast();
            m_d->pins.removeLast();
            store();
            return -1;
        }
    }
    m_d->cache.emplace(index, std::move(signalsRead));
    emit added(index);
    return index;
}

void FunctionGeneratorAwgFilesCollection::remove(int index)
{
    if (!m_d->valid(index))
        return;

    m_d->useOrder.removeOne(index);
    QFile::remove(m_d->files.at(index));
    m_d->signatures.remove(m_d->files.at(index));

    for (int &entry : m_d->useOrder) {
        if (entry > index)
            --entry;
    }
    m_d->pins.remove(index);
    m_d->files.removeAt(index);

    std::map<int, SignalCollection> renumbered;
    for (auto &entry : m_d->cache) {
        if (entry.first < index)
            renumbered.emplace(entry.first, std::move(entry.second));
        else if (entry.first > index)
            renumbered.emplace(entry.first - 1, std::move(entry.second));
    }
    m_d->cache = std::move(renumbered);

    store();
    emit removed(index);
}

void FunctionGeneratorAwgFilesCollection::removeOne()
{
    for (int k = m_d->useOrder.size() - 1; k >= 0; --k) {
        const int index = m_d->useOrder.at(k);
        if (m_d->pins.at(index) <= 0) {
            remove(index);
            return;
        }
    }
}

void FunctionGeneratorAwgFilesCollection::lock(int index)
{
    if (!m_d->valid(index))
        return;
    m_d->useOrder.removeOne(index);
    m_d->useOrder.prepend(index);
    ++m_d->pins[index];
}

void FunctionGeneratorAwgFilesCollection::unlock(int index)
{
    if (!m_d->valid(index))
        return;
    int &pin = m_d->pins[index];
    if (pin > 0) {
        --pin;
        if (pin == 0)
            m_d->cache.erase(index);
    }
}

int FunctionGeneratorAwgFilesCollection::countSignals(int index)
{
    if (!m_d->valid(index))
        return 0;
    return m_d->signalsOf(index).columns.size();
}

QStringList FunctionGeneratorAwgFilesCollection::signalNames(int index)
{
    if (!m_d->valid(index))
        return {};
    return m_d->signalsOf(index).names;
}

ChannelsDataFieldCounts FunctionGeneratorAwgFilesCollection::fieldCounts(int index, int signal)
{
    if (!m_d->valid(index) || signal < 0)
        return {};
    const QVector<ChannelsDataFieldCounts> &fields = m_d->signalsOf(index).fields;
    return signal < fields.size() ? fields.at(signal) : ChannelsDataFieldCounts();
}

ChannelsDataRefusal FunctionGeneratorAwgFilesCollection::refusal(int index)
{
    return m_d->valid(index) ? m_d->signalsOf(index).refusal : ChannelsDataRefusal::None;
}

ChannelsDataFieldPlace FunctionGeneratorAwgFilesCollection::refusalPlace(int index)
{
    return m_d->valid(index) ? m_d->signalsOf(index).place : ChannelsDataFieldPlace();
}

bool FunctionGeneratorAwgFilesCollection::isPlayable(int index, int signal, double reach)
{
    return signal >= 0 && signal < countSignals(index)
            && functionGeneratorPlayableFields(fieldCounts(index, signal), reach);
}

QVector<double> FunctionGeneratorAwgFilesCollection::data(int index, int signal)
{
    if (!m_d->valid(index) || signal < 0)
        return {};
    const SignalCollection &read = m_d->signalsOf(index);
    return signal < read.columns.size() ? read.columns.at(signal) : QVector<double>();
}

void FunctionGeneratorAwgFilesCollection::update()
{
    for (int index = m_d->files.size() - 1; index >= 0; --index) {
        if (!QFileInfo::exists(m_d->files.at(index)))
            remove(index);
        else if (m_d->pins.at(index) <= 0)
            m_d->cache.erase(index);
    }
}

int FunctionGeneratorAwgFilesCollection::findByContent(const QString &path) const
{
    m_d->askedPath = path;
    m_d->asked = KeptSignature();
    if (awgSourceRefusal(path) != AwgSourceRefusal::None)
        return -1;
    m_d->asked = KeptSignature::take(path);
    // An unreadable file has no content to compare, so it is nobody's duplicate.
    if (m_d->asked.digest.isEmpty())
        return -1;
    for (int index = 0; index < m_d->files.size(); ++index) {
        if (m_d->signatureOf(m_d->files.at(index)) == m_d->asked.digest)
            return index;
    }
    return -1;
}

bool FunctionGeneratorAwgFilesCollection::listStored() const
{
    return m_d->listStored;
}

bool FunctionGeneratorAwgFilesCollection::store() const
{
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    QStringList paths;
    QStringList signatures;
    for (int index : m_d->useOrder) {
        const QString &path = m_d->files.at(index);
        paths.append(path);
        signatures.append(m_d->signatures.value(path).toStored());
    }
    ResourceState state;
    state[kListKey] = paths;
    state[kSignaturesKey] = signatures;
    m_d->listStored = saveStateToFile(state, listFilePath());
    return m_d->listStored;
}

void FunctionGeneratorAwgFilesCollection::restore()
{
    m_d->cache.clear();
    m_d->files.clear();
    m_d->useOrder.clear();
    m_d->pins.clear();
    m_d->signatures.clear();

    const ResourceState state = loadStateFromFile(listFilePath());
    const QStringList stored = state.value(kListKey).toStringList();
    const QStringList storedSignatures = state.value(kSignaturesKey).toStringList();
    // The collection removes its files from disk, so it keeps only what it can have copied
    // in itself: regular files inside its own data folder, each once. Anything else leaves
    // the list and stays untouched on disk.
    const QString folderPath = dataPath();
    const QString folder =
            folderPath.isEmpty() ? QString() : QFileInfo(folderPath).canonicalFilePath();
    if (folder.isEmpty())
        return;
    const QString inside = folder + QLatin1Char('/');
    QStringList canonical;
    bool found = false;
    for (int k = 0; k < stored.size(); ++k) {
        if (m_d->files.size() >= maxFiles)
            break;
        QString path = stored.at(k);
        const KeptSignature kept = KeptSignature::fromStored(storedSignatures.value(k));
        QFileInfo info(path);
        if (!path.isEmpty() && !info.exists()) {
            path = movedCopy(folderPath, info.fileName(), kept);
            info = QFileInfo(path);
            found = found || !path.isEmpty();
        }
        const QString real = info.canonicalFilePath();
        if (path.isEmpty() || real.isEmpty() || !info.isFile() || !real.startsWith(inside)
            || canonical.contains(real) || isStagingName(info.fileName()))
            continue;
        canonical.append(real);
        m_d->useOrder.append(m_d->files.size());
        m_d->files.append(path);
        m_d->pins.append(0);
        if (!kept.digest.isEmpty())
            m_d->signatures.insert(path, kept);
    }
    // Found again under the new path: stored, so that the next start hashes nothing.
    if (found)
        store();
    removeStagingLeftovers(folder);
}

QVector<int> FunctionGeneratorAwgFilesCollection::useOrder() const
{
    return m_d->useOrder;
}

int FunctionGeneratorAwgFilesCollection::pinCount(int index) const
{
    return m_d->valid(index) ? m_d->pins.at(index) : 0;
}

bool FunctionGeneratorAwgFilesCollection::isCached(int index) const
{
    return m_d->cache.count(index) > 0;
}
