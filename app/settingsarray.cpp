/*
 * Converts between a settings object and a sorted map of its keys, and reads or clears arrays
 * stored in that map under the settings object's naming. settingsValues copies the current group
 * into the map, callers read arrays with readSettingsArray or clear them with removeSettingsGroup,
 * and setSettingsValues writes the map back.
 */
#include "app/settingsarray.h"

#include <QSettings>
#include <QStringList>

namespace {
const QString sizeKey = QStringLiteral("size");

// Whether any key lies under group.
bool holdsGroup(const StoreValues &values, const QString &group)
{
    // The trailing slash keeps group "a/1" from matching keys of "a/10"; keys sharing a prefix sit
    // together in the sorted map, so the first key at or after the prefix decides.
    const QString prefix = group + QLatin1Char('/');
    const auto found = values.lower_bound(prefix);
    return found != values.end() && found->first.startsWith(prefix);
}
} // namespace

QString settingsKey(const QString &group, const QString &key)
{
    return group.isEmpty() ? key : group + QLatin1Char('/') + key;
}

void readSettingsArray(const StoreValues &values, const QString &prefix,
                       const std::function<void(const QString &element)> &readElement)
{
    const auto size = values.find(settingsKey(prefix, sizeKey));
    // A missing or non-numeric size reads as 0, and a negative one skips the loop, so nothing is
    // read.
    const int count = size == values.end() ? 0 : size->second.toInt();
    for (int i = 0; i < count; ++i) {
        const QString element = settingsKey(prefix, QString::number(i + 1));
        if (!holdsGroup(values, element))
            break;
        readElement(element);
    }
}

void removeSettingsGroup(StoreValues &values, const QString &group)
{
    const QString prefix = group + QLatin1Char('/');
    auto key = values.lower_bound(prefix);
    // erase returns the key after the removed one, so the walk goes on without a stale iterator.
    while (key != values.end() && key->first.startsWith(prefix))
        key = values.erase(key);
}

StoreValues settingsValues(QSettings &settings)
{
    StoreValues values;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys)
        values[key] = settings.value(key);
    return values;
}

void setSettingsValues(QSettings &settings, const StoreValues &values)
{
    for (const auto &entry : values)
        settings.setValue(entry.first, entry.second);
}
