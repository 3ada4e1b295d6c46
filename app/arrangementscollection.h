#pragma once

#include "app/arrangementstate.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QSettings;

// The current workspace layout (index 0, "Last used arrangement") and the named saved ones
// (indices 1 and up). Only a real change of the current layout is announced, so the
// workspace is rebuilt only when there is something new to show.
class ArrangementsCollection : public QObject
{
    Q_OBJECT
public:
    // Owned through a shared pointer by the options record, never by a Qt parent.
    explicit ArrangementsCollection(QObject *parent = nullptr);

    ArrangementState currentArrangement() const;
    void setCurrentArrangement(const ArrangementState &arrangement);

    int count() const;
    // An index outside 0 to count() - 1 gives an empty arrangement and an empty name.
    const ArrangementState &arrangement(int index) const;
    QString name(int index) const;

    bool setName(int index, const QString &name);
    void saveCurrent();
    bool remove(int index);
    void clear();

    void store(const std::shared_ptr<QSettings> &settings) const;
    void restore(const std::shared_ptr<QSettings> &settings);
    // The same at the top of a store's values. storeTo and storeCurrentTo first remove what the
    // values hold of what they write, so no element of a longer array stays behind.
    void storeTo(StoreValues &values) const;
    void storeCurrentTo(StoreValues &values) const;
    void restoreFrom(const StoreValues &values);

    // Another copy of the program may have stored its own arrangements since this one read
    // them, so a save lays only this run's saves, renames and removals over what the store
    // holds. They are kept from the last restore until forgetChanges, once they are stored.
    bool hasChanges() const;
    // Replays them on the saved arrangements of values. index is an arrangement index, of this
    // collection when ownIndex is set, else of the saved arrangements values held before; the
    // result is the index of the same arrangement afterwards, 0 when it is gone, and index
    // itself when it named none.
    int mergeChangesInto(StoreValues &values, int index, bool ownIndex) const;
    void forgetChanges();
    // The index the arrangement at index had when the collection was restored or its changes
    // last stored: -1 for one saved since, index itself for 0 and for an index out of range.
    int indexAsRead(int index) const;

signals:
    void currentArrangementChanged(const ArrangementState &arrangement);

private:
    // A saved arrangement is known by its name as the user sees it, together with its views,
    // which never change once it is saved: so two copies that saved the same workspace under
    // the same name hold one arrangement, and two different workspaces given one name (names
    // need not be unique) stay two. A change whose arrangement another copy has renamed or
    // removed meanwhile finds nothing and leaves the other copy's change in place.
    struct Change
    {
        enum Kind { Saved, Renamed, Removed } kind;
        QString name;
        ArrangementState arrangement;
        QString newName; // Renamed only
    };

    bool isSavedIndex(int index) const;

    ArrangementState m_current;
    QList<ArrangementState> m_saved;
    QList<QString> m_names;
    QList<Change> m_changes;
    QList<int> m_readAt; // parallel to m_saved, see indexAsRead
};
