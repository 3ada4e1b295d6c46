#include "resources/functiongeneratorawgfilescollection.h"

// The import's staging copy and its placement under the final name are kept together here: no
// name the list gives is ever taken twice. A start, which removes nothing but a staging leftover
// and what a killed removal left pending, is awgcollectionstart.cpp. How a run's list is kept in
// step with the stored one, so that no other copy's close drops it, is awgcollectionstore.cpp. What
// keeps the list whole between copies (the merge lock, the journals and the naming rule of the
// program's own temporary files) is awglistjournal.h; where a copy lies in the data folder is
// awgfileplacement.h, and the stored list's entries and merge awgliststore.h.

#include "resources/awgcollectioninternal.h"
#include "resources/awgfileplacement.h"
#include "resources/awglistjournal.h"
#include "resources/awgliststore.h"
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
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

using awgfiles::dataFolderPath;
using awgfiles::findEntry;
using awgfiles::freeCandidate;
using awgfiles::KeptSignature;
using awgfiles::ListStore;
using awgfiles::nameInUse;
using awgfiles::Placement;
using awgfiles::placementSeam;
using awgfiles::searchableFolder;
using awgfiles::StagedCopy;
using awgfiles::StoredEntry;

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

bool FunctionGeneratorAwgFilesCollection::isStagingName(const QString &fileName)
{
    return isAwgTemporaryName(fileName, QLatin1String(stagingPrefix), QLatin1String(stagingSuffix));
}

void FunctionGeneratorAwgFilesCollection::setPlacementSeam(PlacementSeam seam)
{
    placementSeam() = std::move(seam);
}

void FunctionGeneratorAwgFilesCollection::setMergeLockPause(std::function<void(int ms)> pause)
{
    AwgListJournal::setMergeLockPause(std::move(pause));
}

FunctionGeneratorAwgFilesCollection::WorkCounts FunctionGeneratorAwgFilesCollection::workCounts()
{
    return awgfiles::work();
}

void FunctionGeneratorAwgFilesCollection::resetWorkCounts()
{
    awgfiles::work() = {};
}

FunctionGeneratorAwgFilesCollection &FunctionGeneratorAwgFilesCollection::instance()
{
    static FunctionGeneratorAwgFilesCollection *collection =
            new FunctionGeneratorAwgFilesCollection;
    return *collection;
}

// The program sets no display name of its own, so the display name is the application name;
// asking the core application for it keeps this layer free of the GUI module.
namespace awgfiles {

QString dataFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/')
            + QCoreApplication::organizationName() + QLatin1Char('/')
            + QCoreApplication::applicationName() + QStringLiteral("/awg/");
}

QString searchableFolder(const QString &folderPath)
{
    const QFileInfo info(folderPath);
    if (!info.isDir() || ::access(QFile::encodeName(folderPath).constData(), R_OK | X_OK) != 0)
        return {};
    return info.canonicalFilePath();
}

} // namespace awgfiles

QString FunctionGeneratorAwgFilesCollection::dataPath()
{
    const QString path = dataFolderPath();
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
    // Back to the limit, the new file included: a list that grew beyond it by a merge of several
    // copies' imports shrinks at the next import. Stored with the import, each copy deleted only
    // once it is.
    while (plays && m_d->files.size() >= maxFiles) {
        const int evicted = m_d->leastRecentlyUsedUnpinned();
        if (evicted < 0)
            break;
        m_d->drop(evicted);
        emit removed(evicted);
    }

    const QFileInfo copy(staged.path());
    const KeptSignature kept {copy.size(), copy.lastModified(),
                              askedDigest.isEmpty() ? staged.digest() : askedDigest};
    const QDir folder(folderPath);
    // The import's own: a re-import of this file later is another entry.
    const QString id = awgfiles::newIdentity();
    const int index = m_d->files.size();
    m_d->files.append(QString());
    m_d->useOrder.append(index);
    m_d->pins.append(0);
    // The list names the copy before the copy takes that name: a run that ends in between leaves
    // a listed name without its file and a staging leftover, never a file no list names. A list
    // that cannot be stored now is stored at the next change or at the close.
    // The name is also none that an entry this run lists or knows has: a row whose file another
    // copy removed is still here, one name listed twice would share one digest and one entry, and
    // another copy's entry whose file is not there yet (an import killed before it placed its
    // copy, which the next start places) would lose its entry to this import.
    QSet<QString> listedElsewhere;
    for (int row = 0; row < index; ++row)
        listedElsewhere.insert(m_d->files.at(row));
    for (const StoredEntry &entry : qAsConst(m_d->carried))
        listedElsewhere.insert(entry.path);
    for (const StoredEntry &entry : qAsConst(m_d->base))
        listedElsewhere.insert(entry.path);
    for (int attempt = 0;; ++attempt) {
        const QString target =
                folder.absoluteFilePath(freeCandidate(folder, source.fileName(), listedElsewhere));
        m_d->signatures.remove(m_d->files.at(index));
        m_d->ids.remove(m_d->files.at(index));
        m_d->files[index] = target;
        m_d->signatures.insert(target, kept);
        m_d->ids.insert(target, id);
        const ListStore stored = m_d->store(target);
        Placement placement = Placement::Taken;
        if (stored == ListStore::NameTaken) {
            listedElsewhere.insert(target);
        } else {
            // A copy: what it runs may set another seam.
            if (const auto before = placementSeam().beforePlacing)
                before(target);
            placement = staged.placeAs(target);
        }
        if (placement == Placement::Placed)
            break;
        // A file that took the name meanwhile keeps it: the next free name is tried.
        if (placement == Placement::Failed || attempt >= 100) {
            m_d->signatures.remove(target);
            m_d->ids.remove(target);
            m_d->files.removeLast();
            m_d->useOrder.removeLast();
            m_d->pins.removeLast();
            m_d->store();
            return -1;
        }
    }
    syncFolder(folderPath);
    if (!m_d->listStored)
        m_d->unnamed.insert(m_d->files.at(index));
    m_d->cache.emplace(index, std::move(signalsRead));
    emit added(index);
    return index;
}

void FunctionGeneratorAwgFilesCollection::remove(int index)
{
    if (!m_d->valid(index))
        return;

    // Another copy of the program may have removed this file and given its name to a new import
    // since: only the copy this entry names is deleted, else the entry alone goes. An entry
    // stored without a digest (a list written before digests were kept) proves nothing of the
    // file at its name, which stays. The copy goes with the store that unlists it: while the list
    // cannot be stored, a start offers the entry again, and its file is there.
    m_d->drop(index);
    store();
    emit removed(index);
}

void FunctionGeneratorAwgFilesCollection::removeOne()
{
    const int index = m_d->leastRecentlyUsedUnpinned();
    if (index >= 0)
        remove(index);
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

void FunctionGeneratorAwgFilesCollection::update(const QString &picked)
{
    // A folder out of sight (Documents unmounted meanwhile) says nothing of the copies in it: they
    // stay listed, as at a start without it.
    const QString folder = searchableFolder(dataFolderPath());
    if (folder.isEmpty())
        return;
    // Missing is not gone (an empty mount point, a share not back yet): only the entry picked
    // goes when its file is missing. Every other file missing is kept unseen, as at a start, in
    // the order of use the stored list keeps: what a later import evicts follows from it.
    QHash<QString, int> usedAt;
    for (int at = 0; at < m_d->useOrder.size(); ++at)
        usedAt.insert(m_d->files.at(m_d->useOrder.at(at)), at);
    awgfiles::StoredList unseenNow;
    bool pickedMissing = false;
    for (int index = m_d->files.size() - 1; index >= 0; --index) {
        const QString path = m_d->files.at(index);
        if (QFileInfo::exists(path)) {
            if (m_d->pins.at(index) <= 0)
                m_d->cache.erase(index);
        } else if (path == picked) {
            pickedMissing = true;
        } else {
            if (!m_d->forgotten.contains(path)) {
                unseenNow.append(
                        {path, m_d->signatures.value(path).toStored(), m_d->ids.value(path)});
                m_d->unseen.insert(path);
            }
            m_d->signatures.remove(path);
            m_d->takeOut(index);
            emit removed(index);
        }
    }
    std::sort(unseenNow.begin(), unseenNow.end(),
              [&usedAt](const StoredEntry &one, const StoredEntry &other) {
                  return usedAt.value(one.path) < usedAt.value(other.path);
              });
    m_d->carried += unseenNow;
    // Taken out once the others are carried, so that the list its removal stores still holds
    // them. Missing is not a removal of the copy: nothing is deleted for it, now or at a start,
    // and a file that comes back (the drive, a copy moved back, a backup) stays.
    if (pickedMissing)
        remove(int(m_d->files.indexOf(picked)));
    // An entry kept unseen that a channel still names, picked and still missing, goes as well.
    if (!picked.isEmpty() && m_d->unseen.contains(picked) && !nameInUse(picked)) {
        m_d->unseen.remove(picked);
        const auto gone = [&picked](const StoredEntry &entry) { return entry.path == picked; };
        m_d->carried.erase(std::remove_if(m_d->carried.begin(), m_d->carried.end(), gone),
                           m_d->carried.end());
        store();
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

QStringList FunctionGeneratorAwgFilesCollection::unstoredFiles() const
{
    QStringList unstored;
    if (m_d->listStored)
        return unstored;
    for (const QString &path : qAsConst(m_d->files)) {
        if (!findEntry(m_d->base, path) && !m_d->forgotten.contains(path))
            unstored.append(path);
    }
    return unstored;
}

bool FunctionGeneratorAwgFilesCollection::store() const
{
    return m_d->store() == ListStore::Stored;
}

bool FunctionGeneratorAwgFilesCollection::isKeptUnseen(const QString &path) const
{
    return m_d->unseen.contains(path) && findEntry(m_d->carried, path);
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
