#include "resources/resourcestate.h"

#include "resources/storedstateinterface.h"
#include "resources/storedvalue.h"
#include "resources/storefile.h"

#include <QFile>

#include <algorithm>
#include <sys/stat.h>

void ResourceState::joinKeys(const QStringList &keys)
{
    QStringList joined = keys;
    for (auto set = m_joined.begin(); set != m_joined.end();) {
        const bool shares = std::any_of(set->begin(), set->end(),
                                        [&](const QString &key) { return joined.contains(key); });
        if (!shares) {
            ++set;
            continue;
        }
        for (const QString &key : *set) {
            if (!joined.contains(key))
                joined << key;
        }
        set = m_joined.erase(set);
    }
    m_joined.push_back(joined);
}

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

namespace {

// What the file system tells of the file at path (its links followed): which file it is, its
// size and when its content or its entry last changed. Empty when there is none.
QByteArray fileSeen(const QString &path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return QByteArray::number(quint64(info.st_dev)) + ' ' + QByteArray::number(quint64(info.st_ino))
            + ' ' + QByteArray::number(quint64(info.st_mode)) + ' '
            + QByteArray::number(qint64(info.st_size)) + ' '
            + QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.'
            + QByteArray::number(qint64(info.st_mtim.tv_nsec)) + ' '
            + QByteArray::number(qint64(info.st_ctim.tv_sec)) + '.'
            + QByteArray::number(qint64(info.st_ctim.tv_nsec));
}

} // namespace

StateBaseline restoreStateFromFile(StoredStateInterface &object, const QString &fileName)
{
    StateBaseline baseline;
    // Seen before the reading: a file replaced meanwhile is then never taken for the one read.
    const QByteArray seen = fileSeen(fileName);
    const StoreFileStatus status = readState(fileName, baseline.stored);
    baseline.fileMissing = seen.isEmpty() || status == StoreFileStatus::MovedAside;
    if (status == StoreFileStatus::Usable)
        baseline.seen = seen;
    {
        const StoredValueRefusals refusals;
        object.restoreState(baseline.stored);
        for (const QString &key : refusals.keys()) {
            if (baseline.stored.value(key).isValid())
                baseline.refused.insert(key);
        }
    }
    baseline.held = object.storeState();
    return baseline;
}

namespace {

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

bool changedByRun(const ResourceState &state, const StateBaseline &baseline, const Setting &setting)
{
    for (const QString &key : setting.keys) {
        if (state.value(key) != baseline.held.value(key))
            return true;
    }
    return false;
}

// Whether key is one of setting's, a list's entries beyond its count in this run included.
bool names(const Setting &setting, const QString &key, int bound)
{
    if (setting.keys.contains(key))
        return true;
    if (!setting.list)
        return false;
    for (int j = setting.count; j < bound; ++j) {
        if (setting.list->entryKey(j) == key)
            return true;
    }
    return false;
}

bool namesAny(const Setting &setting, const std::set<QString> &keys, int bound)
{
    return std::any_of(keys.begin(), keys.end(),
                       [&](const QString &key) { return names(setting, key, bound); });
}

ResourceState stateOf(const StoreValues &values)
{
    ResourceState state;
    for (const auto &entry : values)
        state[entry.first] = entry.second;
    return state;
}

} // namespace

bool saveStateChanges(StoredStateInterface &object, std::optional<StateBaseline> &baseline,
                      const QString &fileName)
{
    const ResourceState state = object.storeState();
    const auto written = [&state, &baseline]() {
        StateBaseline after;
        after.stored = state;
        after.held = state;
        baseline = std::move(after);
    };
    if (!baseline) {
        if (!saveStateToFile(state, fileName))
            return false;
        written();
        return true;
    }
    const std::vector<Setting> settings = settingsOf(state);
    const int refusedBound = int(baseline->stored.size());
    std::vector<const Setting *> changed;
    std::vector<const Setting *> refused;
    std::vector<const Setting *> kept;
    for (const Setting &setting : settings) {
        if (changedByRun(state, *baseline, setting))
            changed.push_back(&setting);
        else if (namesAny(setting, baseline->refused, refusedBound))
            refused.push_back(&setting);
        else if (baseline->fileMissing || holds(baseline->stored, setting))
            kept.push_back(&setting);
    }
    // What the run writes over values: its changes; what its restore refused, while values would
    // still be refused now, read as the object reads them in this run (while the file is the one
    // the restore read, nobody chose the value anew: it is still the one the run showed
    // otherwise); and what the file lacks by now of what it held: a file removed or moved aside
    // since the restore holds nothing, and the run's values are all that is left of it.
    const auto toWrite = [&](const StoreValues &values, bool asRestored) {
        std::vector<const Setting *> settings = changed;
        if (!refused.empty()) {
            std::set<QString> refusedNow =
                    asRestored ? baseline->refused : object.refusedKeys(stateOf(values));
            for (const QString &key : object.madeValidElsewhere(stateOf(values), refusedNow))
                refusedNow.erase(key);
            const int bound = int(values.size());
            for (const Setting *setting : refused) {
                if (!holds(values, *setting) || namesAny(*setting, refusedNow, bound))
                    settings.push_back(setting);
            }
        }
        for (const Setting *setting : kept) {
            if (!holds(values, *setting))
                settings.push_back(setting);
        }
        return settings;
    };
    const auto asRestored = [&] {
        return !baseline->seen.isEmpty() && fileSeen(fileName) == baseline->seen;
    };
    if (changed.empty()) {
        StoreValues values;
        bool usable = true;
        const bool unchanged = asRestored();
        if (unchanged) {
            // The very file the restore read: no need to read it again.
            values = StoreValues(baseline->stored.begin(), baseline->stored.end());
        } else {
            const StoreFileStatus status = readStoreFile(fileName, values);
            if (status == StoreFileStatus::Refused)
                return true;
            usable = status == StoreFileStatus::Usable;
        }
        if (usable && toWrite(values, unchanged).empty())
            return true;
    }
    const bool saved = updateStoreFile(fileName, [&](StoreValues &values) {
        for (const Setting *setting : toWrite(values, asRestored())) {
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
        written();
    return saved;
}
