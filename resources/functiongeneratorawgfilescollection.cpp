#include "resources/functiongeneratorawgfilescollection.h"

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

#include <algorithm>
#include <cmath>
#include <map>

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
QString freeCandidate(const QDir &folder, const QString &sourceName)
{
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
    return fields.numbers > 0 && fields.texts <= fields.numbers && fields.nonFinite == 0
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

// Regular files directly in folder, by their canonical paths: what the collection may have
// copied there. Links, folders and anything else are not its own.
QStringList ownFilesIn(const QString &folder)
{
    QStringList files;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden
                                                             | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries)
        if (entry.isFile() && !entry.isSymLink())
            files << entry.canonicalFilePath();
    return files;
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

    // The copy of the file last asked about has its digest already, if neither has changed.
    void keepAskedSignatureFor(const QString &sourcePath, const QString &copyPath)
    {
        const QFileInfo copy(copyPath);
        if (askedPath != sourcePath || !asked.holdsFor(QFileInfo(sourcePath))
            || copy.size() != asked.size)
            return;
        signatures.insert(copyPath, {copy.size(), copy.lastModified(), asked.digest});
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

    const QDir folder(folderPath);
    const QString target = folder.absoluteFilePath(freeCandidate(folder, source.fileName()));
    if (!QFile::copy(sourcePath, target))
        return -1;

    // The copy is judged before anything is evicted for it: one without a signal to play is
    // dropped by its importer after the message, and must not have cost a listed file its place.
    // Its signals are read here once, so the importer's judgement reads nothing again.
    SignalCollection signalsRead = Internal::read(target);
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

    const int index = m_d->files.size();
    m_d->files.append(target);
    m_d->useOrder.append(index);
    m_d->pins.append(0);
    m_d->cache.emplace(index, std::move(signalsRead));
    m_d->keepAskedSignatureFor(sourcePath, target);
    store();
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
        const QFileInfo info(m_d->files.at(index));
        const auto cached = m_d->cache.find(index);
        const bool empty = cached != m_d->cache.end() && cached->second.columns.isEmpty();
        if (!info.exists() || !info.isReadable() || empty)
            remove(index);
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

void FunctionGeneratorAwgFilesCollection::store() const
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
    saveStateToFile(state, listFilePath());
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
    for (int k = 0; k < stored.size(); ++k) {
        if (m_d->files.size() >= maxFiles)
            break;
        const QString &path = stored.at(k);
        const QFileInfo info(path);
        const QString real = info.canonicalFilePath();
        if (path.isEmpty() || real.isEmpty() || !info.isFile() || !real.startsWith(inside)
            || canonical.contains(real))
            continue;
        canonical.append(real);
        m_d->useOrder.append(m_d->files.size());
        m_d->files.append(path);
        m_d->pins.append(0);
        const KeptSignature kept = KeptSignature::fromStored(storedSignatures.value(k));
        if (!kept.digest.isEmpty())
            m_d->signatures.insert(path, kept);
    }
    // Without a stored list there is nothing to tell a lost copy by: a list that could not be
    // read costs its files their places, never the files themselves.
    if (!state.contains(kListKey))
        return;
    for (const QString &file : ownFilesIn(folder)) {
        if (!file.startsWith(inside) || canonical.contains(file))
            continue;
        if (QFile::remove(file))
            reportStoreProblem(
                    QStringLiteral("%1 was copied by a run that ended before it listed the file; "
                                   "removed")
                            .arg(file));
    }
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
