/*
 * Holds one workspace layout as four parallel vectors with one entry per view, behind a pointer to
 * a private record, so copies duplicate the record and moves swap pointers. Views are only
 * appended to all four vectors at once, which keeps their positions aligned. storeTo writes them
 * as a settings array of 1-based elements under a group, and restoreFrom rebuilds them from the
 * same keys, starting empty.
 */
#include "app/arrangementstate.h"

#include "app/settingsarray.h"

#include <QSettings>
#include <QVector>

namespace {
const QString arrayKey = QStringLiteral("Arrangement");
const QString typeKey = QStringLiteral("type");
const QString uniqueIdKey = QStringLiteral("uniqueId");
const QString isMaximizedKey = QStringLiteral("isMaximized");
const QString nameKey = QStringLiteral("name");
} // namespace

struct ArrangementState::Internal
{
    QVector<QString> types;
    QVector<QString> uniqueIds;
    QVector<bool> maximized;
    QVector<QString> names;
};

ArrangementState::ArrangementState()
    : m_d(std::make_unique<Internal>())
{ }

ArrangementState::ArrangementState(const ArrangementState &other)
    : m_d(std::make_unique<Internal>(*other.m_d))
{ }

// A moved-from state stays usable as an empty one.
ArrangementState::ArrangementState(ArrangementState &&other) noexcept
    : m_d(std::make_unique<Internal>())
{
    m_d.swap(other.m_d);
}

ArrangementState &ArrangementState::operator=(const ArrangementState &other)
{
    // Self-assignment is skipped; otherwise the record is copied into the existing allocation.
    if (this != &other)
        *m_d = *other.m_d;
    return *this;
}

ArrangementState &ArrangementState::operator=(ArrangementState &&other) noexcept
{
    // Contents are exchanged, so other ends up holding this object's previous layout.
    m_d.swap(other.m_d);
    return *this;
}

ArrangementState::~ArrangementState() = default;

bool ArrangementState::isValid() const
{
    // A layout with no views is invalid; saveCurrent skips such layouts.
    return count() > 0;
}

int ArrangementState::count() const
{
    return m_d->types.size();
}

// QVector::value yields a default value for an index out of range, so these accessors accept any
// index.
QString ArrangementState::type(int index) const
{
    return m_d->types.value(index);
}

QString ArrangementState::uniqueId(int index) const
{
    return m_d->uniqueIds.value(index);
}

bool ArrangementState::isMaximized(int index) const
{
    return m_d->maximized.value(index, false);
}

QString ArrangementState::name(int index) const
{
    return m_d->names.value(index);
}

void ArrangementState::addResourceInformation(const QString &type, const QString &uniqueId,
                                              bool isMaximized, const QString &name)
{
    m_d->types.append(type);
    m_d->uniqueIds.append(uniqueId);
    m_d->maximized.append(isMaximized);
    m_d->names.append(name);
}

void ArrangementState::clear()
{
    *m_d = Internal();
}

bool ArrangementState::operator==(const ArrangementState &other) const
{
    // Layouts are equal only when every view matches in the same order, display name included.
    return m_d->types == other.m_d->types && m_d->maximized == other.m_d->maximized
            && m_d->uniqueIds == other.m_d->uniqueIds && m_d->names == other.m_d->names;
}

void ArrangementState::store(const std::shared_ptr<QSettings> &settings) const
{
    StoreValues values;
    storeTo(values, QString());
    setSettingsValues(*settings, values);
}

void ArrangementState::restore(const std::shared_ptr<QSettings> &settings)
{
    restoreFrom(settingsValues(*settings), QString());
}

void ArrangementState::storeTo(StoreValues &values, const QString &group) const
{
    const QString array = settingsKey(group, arrayKey);
    // Nothing under the array is removed first; a caller writing over a longer array removes it
    // itself, as storeCurrentTo does. Two views give size 2 and elements 1 and 2.
    values[settingsKey(array, QStringLiteral("size"))] = count();
    for (int i = 0; i < count(); ++i) {
        const QString element = settingsKey(array, QString::number(i + 1));
        values[settingsKey(element, typeKey)] = m_d->types.at(i);
        values[settingsKey(element, uniqueIdKey)] = m_d->uniqueIds.at(i);
        values[settingsKey(element, isMaximizedKey)] = m_d->maximized.at(i);
        values[settingsKey(element, nameKey)] = m_d->names.at(i);
    }
}

void ArrangementState::restoreFrom(const StoreValues &values, const QString &group)
{
    // Missing keys in an element give empty text, and a missing maximized flag gives false.
    clear();
    const auto text = [&values](const QString &key) {
        const auto found = values.find(key);
        return found == values.end() ? QString() : found->second.toString();
    };
    readSettingsArray(values, settingsKey(group, arrayKey), [&](const QString &element) {
        const auto maximized = values.find(settingsKey(element, isMaximizedKey));
        addResourceInformation(text(settingsKey(element, typeKey)),
                               text(settingsKey(element, uniqueIdKey)),
                               maximized != values.end() && maximized->second.toBool(),
                               text(settingsKey(element, nameKey)));
    });
}
