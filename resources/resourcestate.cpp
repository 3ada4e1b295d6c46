#include "resources/resourcestate.h"

#include "resources/storedstateinterface.h"
#include "resources/storefile.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <set>

bool saveStateToFile(const ResourceState &state, const QString &fileName)
{
    return writeStoreFile(fileName, StoreValues(state.begin(), state.end()));
}

namespace {

// Reads the file's values into state; none unless it is usable.
StoreFileStatus readState(const QString &fileName, ResourceState &state)
{
    StoreValues values;
    const StoreFileStatus status = readStoreFile(fileName, values);
    for (auto &entry : values)
        state[entry.first] = std::move(entry.second);
    return status;
}

} // namespace

ResourceState loadStateFromFile(const QString &fileName)
{
    ResourceState state;
    readState(fileName, state);
    return state;
}

StateBaseline restoreStateFromFile(StoredStateInterface &object, const QString &fileName)
{
    StateBaseline baseline;
    const bool existed = QFileInfo::exists(fileName);
    const StoreFileStatus status = readState(fileName, baseline.stored);
    baseline.fileMissing = !existed || status == StoreFileStatus::MovedAside;
    object.restoreState(baseline.stored);
    baseline.held = object.storeState();
    return baseline;
}

namespace {

bool isNumber(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isList(const QVariant &value)
{
    return value.userType() == QMetaType::QVariantList
            || value.userType() == QMetaType::QStringList;
}

// The INI form keeps no list of one item as a list, and an empty list as no value.
QVariantList storedItems(const QVariant &stored)
{
    if (isList(stored))
        return stored.toList();
    if (!stored.isValid() || stored.toString().isEmpty())
        return {};
    return {stored};
}

// Whether a value as the file stores it reads as the value held: 5 and "5.000", true and
// "true", a list and the text of its items are one value.
bool sameStoredValue(const QVariant &held, const QVariant &stored)
{
    if (held.userType() == stored.userType() && held == stored)
        return true;
    if (held.userType() == QMetaType::Bool) {
        if (stored.userType() == QMetaType::Bool)
            return stored.toBool() == held.toBool();
        const QString text = stored.toString().trimmed().toLower();
        if (held.toBool())
            return text == QLatin1String("true") || text == QLatin1String("1");
        return text == QLatin1String("false") || text == QLatin1String("0");
    }
    if (isNumber(held)) {
        if (isList(stored))
            return false;
        bool ok = false;
        const double read = stored.toDouble(&ok);
        const double value = held.toDouble();
        return ok && (read == value || (std::isnan(read) && std::isnan(value)));
    }
    if (isList(held)) {
        const QVariantList items = held.toList();
        const QVariantList storedList = storedItems(stored);
        if (items.size() != storedList.size())
            return false;
        for (int i = 0; i < items.size(); ++i) {
            if (!sameStoredValue(items.at(i), storedList.at(i)))
                return false;
        }
        return true;
    }
    if (!held.isValid())
        return !stored.isValid();
    return !isList(stored) && held.toString() == stored.toString();
}

// A setting of a state: its keys, and for a list its count and how its entries are named.
struct Setting
{
    QStringList keys;
    const ResourceState::List *list = nullptr;
    int count = 0;
};

std::vector<Setting> settingsOf(const ResourceState &state)
{
    std::vector<Setting> settings;
    std::set<QString> taken;
    const auto take = [&](Setting setting) {
        QStringList keys;
        for (const QString &key : setting.keys) {
            if (state.contains(key) && taken.insert(key).second)
                keys << key;
        }
        setting.keys = keys;
        if (!keys.isEmpty())
            settings.push_back(std::move(setting));
    };
    for (const ResourceState::List &list : state.lists()) {
        Setting setting;
        setting.list = &list;
        setting.count = std::max(0, state.value(list.sizeKey).toInt());
        setting.keys << list.sizeKey;
        for (int j = 0; j < setting.count; ++j)
            setting.keys << list.entryKey(j);
        take(std::move(setting));
    }
    for (const QStringList &keys : state.joinedKeys())
        take(Setting {keys});
    for (const auto &entry : state)
        take(Setting {{entry.first}});
    return settings;
}

bool hasKey(const StoreValues &values, const QString &key)
{
    return values.count(key) != 0;
}

bool hasKey(const ResourceState &values, const QString &key)
{
    return values.contains(key);
}

// A list is in a file by its count; other settings by any of their keys.
template<typename Values>
bool holds(const Values &values, const Setting &setting)
{
    if (setting.list)
        return hasKey(values, setting.list->sizeKey);
    for (const QString &key : setting.keys) {
        if (hasKey(values, key))
            return true;
    }
    return false;
}

bool differs(const ResourceState &state, const StateBaseline &baseline, const Setting &setting)
{
    for (const QString &key : setting.keys) {
        const bool different = baseline.stored.contains(key)
                ? !sameStoredValue(state.value(key), baseline.stored.value(key))
                : state.value(key) != baseline.held.value(key);
        if (different)
            return true;
    }
    return false;
}

bool changedByRun(const ResourceState &state, const StateBaseline &baseline, const Setting &setting)
{
    for (const QString &key : setting.keys) {
        if (state.value(key) != baseline.held.value(key))
            return true;
    }
    return false;
}

// The file holds the setting as the restore found it: a value the restore refused is still
// there, not replaced by another copy's choice since.
bool asRestored(const StoreValues &values, const StateBaseline &baseline, const Setting &setting)
{
    for (const QString &key : setting.keys) {
        const auto found = values.find(key);
        if (found == values.end() ? baseline.stored.contains(key)
                                  : found->second != baseline.stored.value(key))
            return false;
    }
    return true;
}

} // namespace

bool saveStateChanges(const ResourceState &state, std::optional<StateBaseline> &baseline,
                      const QString &fileName)
{
    if (!baseline) {
        if (!saveStateToFile(state, fileName))
            return false;
        baseline = StateBaseline {state, state, false};
        return true;
    }
    const std::vector<Setting> settings = settingsOf(state);
    std::vector<const Setting *> changed;
    std::vector<const Setting *> kept;
    for (const Setting &setting : settings) {
        if (differs(state, *baseline, setting))
            changed.push_back(&setting);
        else if (baseline->fileMissing || holds(baseline->stored, setting))
            kept.push_back(&setting);
    }
    // What the file lacks by now of what it held is written as well: a file removed or moved
    // aside since the restore holds nothing, and the run's values are all that is left of it.
    const auto lacking = [&kept](const StoreValues &values) {
        std::vector<const Setting *> lacks;
        for (const Setting *setting : kept) {
            if (!holds(values, *setting))
                lacks.push_back(setting);
        }
        return lacks;
    };
    if (changed.empty()) {
        StoreValues values;
        const StoreFileStatus status = readStoreFile(fileName, values);
        if (status == StoreFileStatus::Refused)
            return true;
        if (status == StoreFileStatus::Usable && lacking(values).empty()) {
            baseline = StateBaseline {state, state, false};
            return true;
        }
    }
    const bool saved = updateStoreFile(fileName, [&](StoreValues &values) {
        // A setting the run only showed otherwise than stored (the restore refused or corrected
        // it) is replaced while the file holds what the restore read; another copy's choice
        // stored since is a change this run did not make, and stays.
        std::vector<const Setting *> written;
        for (const Setting *setting : changed) {
            if (changedByRun(state, *baseline, *setting) || asRestored(values, *baseline, *setting)
                || !holds(values, *setting))
                written.push_back(setting);
        }
        const std::vector<const Setting *> lacks = lacking(values);
        written.insert(written.end(), lacks.begin(), lacks.end());
        for (const Setting *setting : written) {
            for (const QString &key : setting->keys)
                values[key] = state.value(key);
            if (!setting->list)
                continue;
            // Entries beyond the count are another copy's longer list: left, they would be
            // read as this list's should its count grow again.
            const int bound = setting->count + int(values.size());
            for (int j = setting->count; j < bound; ++j)
                values.erase(setting->list->entryKey(j));
        }
    });
    if (saved)
        baseline = StateBaseline {state, state, false};
    return saved;
}
