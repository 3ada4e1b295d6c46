/*
 * Keeps the current workspace arrangement beside named saved ones, held in parallel lists of
 * arrangements, names and read positions that each edit changes together. Every save, rename and
 * removal is also logged as a change, so that mergeChangesInto can replay only this run's edits
 * over what a store holds now; forgetChanges then treats the present list as read. restoreFrom
 * rebuilds the lists from stored values and drops the changes that rebuilding logged.
 */
#include "app/arrangementscollection.h"

#include "app/settingsarray.h"

#include <QSettings>

namespace {
const QString lastUsedGroup = QStringLiteral("Last used arrangement");
const QString collectionArray = QStringLiteral("ArrangementsCollection");
const QString nameKey = QStringLiteral("name");

struct Saved
{
    QString name;
    ArrangementState arrangement;
};

// An element without a name key gets an empty name; its views come from the same element's keys.
QList<Saved> savedIn(const StoreValues &values)
{
    QList<Saved> saved;
    readSettingsArray(values, collectionArray, [&](const QString &element) {
        Saved one;
        one.arrangement.restoreFrom(values, element);
        const auto name = values.find(settingsKey(element, nameKey));
        if (name != values.end())
            one.name = name->second.toString();
        saved.append(one);
    });
    return saved;
}

void storeSaved(const QList<Saved> &saved, StoreValues &values)
{
    // The old array goes first so that a shorter list leaves nothing of a longer one; elements
    // count from 1, so three arrangements become a size of 3 and elements 1 to 3.
    removeSettingsGroup(values, collectionArray);
    values[settingsKey(collectionArray, QStringLiteral("size"))] = saved.size();
    for (int j = 0; j < saved.size(); ++j) {
        const QString element = settingsKey(collectionArray, QString::number(j + 1));
        saved.at(j).arrangement.storeTo(values, element);
        values[settingsKey(element, nameKey)] = saved.at(j).name;
    }
}

// Name and views together are the identity a Change matches on; -1 for no match, which callers
// turn into index 0 by adding one.
int indexOfSaved(const QList<Saved> &saved, const QString &name,
                 const ArrangementState &arrangement)
{
    for (int j = 0; j < saved.size(); ++j) {
        if (saved.at(j).name == name && saved.at(j).arrangement == arrangement)
            return j;
    }
    return -1;
}
} // namespace

ArrangementsCollection::ArrangementsCollection(QObject *parent)
    : QObject(nullptr)
{
    Q_UNUSED(parent)
    // The signal carries the arrangement; registering it lets it cross queued connections.
    qRegisterMetaType<ArrangementState>();
}

ArrangementState ArrangementsCollection::currentArrangement() const
{
    return m_current;
}

void ArrangementsCollection::setCurrentArrangement(const ArrangementState &arrangement)
{
    // Equal layouts emit nothing, so the workspace is not rebuilt for nothing.
    if (arrangement == m_current)
        return;
    m_current = arrangement;
    emit currentArrangementChanged(m_current);
}

int ArrangementsCollection::count() const
{
    // Index 0 is the current arrangement, so an empty collection still counts 1.
    return m_saved.size() + 1;
}

const ArrangementState &ArrangementsCollection::arrangement(int index) const
{
    if (index == 0)
        return m_current;
    if (isSavedIndex(index))
        return m_saved.at(index - 1);
    static const ArrangementState empty;
    return empty;
}

QString ArrangementsCollection::name(int index) const
{
    if (index == 0)
        return QObject::tr("Last used arrangement");
    return isSavedIndex(index) ? m_names.at(index - 1) : QString();
}

bool ArrangementsCollection::setName(int index, const QString &name)
{
    if (!isSavedIndex(index))
        return false;
    // The old name goes into the change with the views, since that pair finds the arrangement in
    // the store on replay; renaming to the same name logs nothing.
    if (m_names.at(index - 1) != name)
        m_changes.append({Change::Renamed, m_names.at(index - 1), m_saved.at(index - 1), name});
    m_names[index - 1] = name;
    return true;
}

void ArrangementsCollection::saveCurrent()
{
    if (!m_current.isValid())
        return;

    // Views named A and B propose A/B; if this collection already has A/B, then A/B_1, A/B_2 and
    // so on until one is free.
    QString base = m_current.name(0);
    for (int i = 1; i < m_current.count(); ++i)
        base += QLatin1Char('/') + m_current.name(i);

    QString candidate = base;
    for (int n = 1; m_names.contains(candidate); ++n)
        candidate = base + QLatin1Char('_') + QString::number(n);

    m_saved.append(m_current);
    m_names.append(candidate);
    // -1 marks an arrangement the store has not seen yet, as indexAsRead reports.
    m_readAt.append(-1);
    m_changes.append({Change::Saved, candidate, m_current, QString()});
}

bool ArrangementsCollection::remove(int index)
{
    if (!isSavedIndex(index))
        return false;
    m_changes.append({Change::Removed, m_names.at(index - 1), m_saved.at(index - 1), QString()});
    m_saved.removeAt(index - 1);
    m_names.removeAt(index - 1);
    m_readAt.removeAt(index - 1);
    return true;
}

void ArrangementsCollection::clear()
{
    // Each is logged as removed, so a later merge takes them out of the store too.
    for (int j = 0; j < m_saved.size(); ++j)
        m_changes.append({Change::Removed, m_names.at(j), m_saved.at(j), QString()});
    m_current.clear();
    m_saved.clear();
    m_names.clear();
    m_readAt.clear();
}

void ArrangementsCollection::store(const std::shared_ptr<QSettings> &settings) const
{
    StoreValues values;
    storeTo(values);
    setSettingsValues(*settings, values);
}

void ArrangementsCollection::restore(const std::shared_ptr<QSettings> &settings)
{
    restoreFrom(settingsValues(*settings));
}

void ArrangementsCollection::storeTo(StoreValues &values) const
{
    storeCurrentTo(values);
    QList<Saved> saved;
    for (int j = 0; j < m_saved.size(); ++j)
        saved.append({m_names.at(j), m_saved.at(j)});
    storeSaved(saved, values);
}

void ArrangementsCollection::storeCurrentTo(StoreValues &values) const
{
    removeSettingsGroup(values, lastUsedGroup);
    m_current.storeTo(values, lastUsedGroup);
}

void ArrangementsCollection::restoreFrom(const StoreValues &values)
{
    // The removals that clear logs are dropped by forgetChanges at the end, which also sets each
    // read position to its 1-based place.
    clear();
    m_current.restoreFrom(values, lastUsedGroup);
    const QList<Saved> saved = savedIn(values);
    for (const Saved &one : saved) {
        m_saved.append(one.arrangement);
        m_names.append(one.name);
    }
    forgetChanges();
}

bool ArrangementsCollection::hasChanges() const
{
    return !m_changes.isEmpty();
}

int ArrangementsCollection::indexAsRead(int index) const
{
    return isSavedIndex(index) ? m_readAt.at(index - 1) : index;
}

// Changes replay in the order made, each matched against the array as the earlier ones left it: a
// save already there is not added twice, and a rename or removal whose target is gone does
// nothing.
int ArrangementsCollection::mergeChangesInto(StoreValues &values, int index, bool ownIndex) const
{
    QList<Saved> saved = savedIn(values);
    // Where each arrangement stood in values, so that an index into them follows its
    // arrangement through renames and removals; 0 for those added here.
    QList<int> stoodAt;
    const int storedCount = saved.size();
    for (int j = 0; j < storedCount; ++j)
        stoodAt.append(j + 1);

    for (const Change &change : m_changes) {
        const int found = indexOfSaved(saved, change.name, change.arrangement);
        switch (change.kind) {
        case Change::Saved:
            if (found < 0) {
                saved.append({change.name, change.arrangement});
                stoodAt.append(0);
            }
            break;
        case Change::Renamed:
            if (found >= 0)
                saved[found].name = change.newName;
            break;
        case Change::Removed:
            if (found >= 0) {
                saved.removeAt(found);
                stoodAt.removeAt(found);
            }
            break;
        }
    }
    storeSaved(saved, values);

    // Found again by its current name and views, so 0 when the merge dropped it.
    if (ownIndex && isSavedIndex(index))
        return indexOfSaved(saved, m_names.at(index - 1), m_saved.at(index - 1)) + 1;
    // With three stored and this run's removal of the first, stoodAt is [2, 3]: index 3 becomes 2
    // and index 1 becomes 0.
    if (!ownIndex && index >= 1 && index <= storedCount)
        return int(stoodAt.indexOf(index)) + 1;
    return index;
}

void ArrangementsCollection::forgetChanges()
{
    m_changes.clear();
    m_readAt.clear();
    // After a store each saved arrangement counts as read at its present place, from 1 up.
    for (int j = 0; j < m_saved.size(); ++j)
        m_readAt.append(j + 1);
}

bool ArrangementsCollection::isSavedIndex(int index) const
{
    return index >= 1 && index < count();
}
