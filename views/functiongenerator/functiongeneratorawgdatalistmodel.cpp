/*
 * Presents the process-wide waveform file collection as a flat list model. The constructor copies
 * the collection's paths into m_files and follows its added and removed signals, turning each into
 * a one-row insert or removal. updateList instead wraps a whole collection update in a single
 * model reset, with m_resetting muting the per-row handlers meanwhile. Row numbers are collection
 * indices, so the pass-through methods take model rows as they are.
 */
#include "views/functiongenerator/functiongeneratorawgdatalistmodel.h"

#include "resources/functiongeneratorawgfilescollection.h"

#include <QFileInfo>

namespace {

FunctionGeneratorAwgFilesCollection &files()
{
    return FunctionGeneratorAwgFilesCollection::instance();
}

} // namespace

FunctionGeneratorAwgDataListModel::FunctionGeneratorAwgDataListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    for (int i = 0; i < files().count(); ++i)
        m_files << files().file(i);
    connect(&files(), &FunctionGeneratorAwgFilesCollection::added, this,
            &FunctionGeneratorAwgDataListModel::processAdd);
    connect(&files(), &FunctionGeneratorAwgFilesCollection::removed, this,
            &FunctionGeneratorAwgDataListModel::processRemove);
}

FunctionGeneratorAwgDataListModel::~FunctionGeneratorAwgDataListModel()
{
    files().store();
}

int FunctionGeneratorAwgDataListModel::rowCount(const QModelIndex &parent) const
{
    // No item has children; only the root's rows count.
    return parent.isValid() ? 0 : m_files.size();
}

QVariant FunctionGeneratorAwgDataListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_files.size())
        return {};
    switch (role) {
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft);
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QFileInfo info(m_files.at(index.row()));
        QString name = info.fileName();
        // The dot and the whole complete suffix are removed, so wave.v2.csv reads as wave.
        if (!info.completeSuffix().isEmpty())
            name.remove(QLatin1Char('.') + info.completeSuffix(), Qt::CaseSensitive);
        return name;
    }
    default:
        return {};
    }
}

bool FunctionGeneratorAwgDataListModel::removeRows(int row, int count, const QModelIndex &)
{
    // Files go one at a time at the same index, the next file moving into it; each removal reaches
    // views through processRemove, not through begin and end calls here. A count of zero or less
    // removes nothing yet still returns true.
    if (row < 0 || row >= rowCount())
        return false;
    // Each removal moves the following files up, and the collection reports each.
    for (int i = 0; i < count && row < files().count(); ++i)
        files().remove(row);
    return true;
}

void FunctionGeneratorAwgDataListModel::updateList(const QString &picked)
{
    // The collection reports every dropped file to every model over it; this one takes them
    // as one reset.
    beginResetModel();
    // Set after beginResetModel and cleared before m_files is rebuilt, so the adds and removes
    // reported during the update leave alone a list that the reset replaces anyway.
    m_resetting = true;
    files().update(picked);
    m_resetting = false;
    m_files.clear();
    for (int i = 0; i < files().count(); ++i)
        m_files << files().file(i);
    endResetModel();
}

int FunctionGeneratorAwgDataListModel::row(const QString &path) const
{
    // Collection index and model row are the same number for as long as m_files follows the
    // collection.
    return files().indexOf(path);
}

int FunctionGeneratorAwgDataListModel::addCopy(const QString &path, double reach)
{
    return files().addCopy(path, reach);
}

bool FunctionGeneratorAwgDataListModel::listStored() const
{
    return files().listStored();
}

bool FunctionGeneratorAwgDataListModel::storeList()
{
    return files().store();
}

QStringList FunctionGeneratorAwgDataListModel::unstoredFiles() const
{
    return files().unstoredFiles();
}

QString FunctionGeneratorAwgDataListModel::filePath(int row) const
{
    return files().file(row);
}

int FunctionGeneratorAwgDataListModel::rowByContent(const QString &path) const
{
    return files().findByContent(path);
}

void FunctionGeneratorAwgDataListModel::lock(int row)
{
    files().lock(row);
}

void FunctionGeneratorAwgDataListModel::unlock(int row)
{
    files().unlock(row);
}

int FunctionGeneratorAwgDataListModel::countSignals(int row) const
{
    return files().countSignals(row);
}

QStringList FunctionGeneratorAwgDataListModel::signalNames(int row) const
{
    return files().signalNames(row);
}

QVector<double> FunctionGeneratorAwgDataListModel::data(int row, int signal) const
{
    return files().data(row, signal);
}

ChannelsDataFieldCounts FunctionGeneratorAwgDataListModel::fieldCounts(int row, int signal) const
{
    return files().fieldCounts(row, signal);
}

ChannelsDataRefusal FunctionGeneratorAwgDataListModel::refusal(int row) const
{
    return files().refusal(row);
}

ChannelsDataFieldPlace FunctionGeneratorAwgDataListModel::refusalPlace(int row) const
{
    return files().refusalPlace(row);
}

void FunctionGeneratorAwgDataListModel::processAdd(int index)
{
    if (m_resetting)
        return;
    beginInsertRows(QModelIndex(), index, index);
    // The collection holds the new file at index by the time it reports, so the path is read from
    // there.
    m_files.insert(index, files().file(index));
    endInsertRows();
}

void FunctionGeneratorAwgDataListModel::processRemove(int index)
{
    if (m_resetting)
        return;
    beginRemoveRows(QModelIndex(), index, index);
    m_files.removeAt(index);
    endRemoveRows();
}
