#pragma once

#include "resources/channeldatafile.h"

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <QVector>

// The imported waveform files as list rows, one per file of the process-wide collection, in
// the collection's order; each reads as its file name without the suffix. Every panel has its
// own model over the one collection; all of them follow its changes.
class FunctionGeneratorAwgDataListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit FunctionGeneratorAwgDataListModel(QObject *parent = nullptr);
    // Stores the changes to the collection's list that are not stored yet (a refused save),
    // so that they survive the panel; stores nothing when there are none.
    ~FunctionGeneratorAwgDataListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    using QAbstractListModel::data;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Removes the files and their copies; false for a row outside the list.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // Looks the list over again after picked was chosen: picked goes when its file is missing,
    // other files missing are kept out of sight until they are back; files that cannot be read
    // or played now stay.
    void updateList(const QString &picked = QString());

    int row(const QString &path) const;
    int addCopy(const QString &path, double reach);
    // Whether the list of files was stored at its last change.
    bool listStored() const;
    // Stores what is not stored yet; false when it still cannot be.
    bool storeList();
    // The files a start would not list, the list not being stored.
    QStringList unstoredFiles() const;
    QString filePath(int row) const;
    int rowByContent(const QString &path) const;
    void lock(int row);
    void unlock(int row);
    int countSignals(int row) const;
    QStringList signalNames(int row) const;
    // The samples of one signal of a file; empty when it has no such signal.
    QVector<double> data(int row, int signal) const;
    ChannelsDataFieldCounts fieldCounts(int row, int signal) const;
    ChannelsDataRefusal refusal(int row) const;
    ChannelsDataFieldPlace refusalPlace(int row) const;

private slots:
    void processAdd(int index);
    void processRemove(int index);

private:
    // The files as announced; the collection changes before it reports, so the model keeps
    // its own list and changes it between the announcements.
    QStringList m_files;
    bool m_resetting = false;
};
