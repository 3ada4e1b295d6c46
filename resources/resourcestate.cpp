#include "resources/resourcestate.h"

#include "resources/storedstateinterface.h"
#include "resources/storefile.h"

#include <QFileInfo>

bool saveStateToFile(const ResourceState &state, const QString &fileName)
{
    return writeStoreFile(fileName, StoreValues(state.begin(), state.end()));
}

ResourceState loadStateFromFile(const QString &fileName)
{
    StoreValues values;
    if (readStoreFile(fileName, values) != StoreFileStatus::Usable)
        return {};
    ResourceState state;
    for (auto &entry : values)
        state[entry.first] = std::move(entry.second);
    return state;
}

StateBaseline restoreStateFromFile(StoredStateInterface &object, const QString &fileName)
{
    const bool missing = !QFileInfo::exists(fileName);
    object.restoreState(loadStateFromFile(fileName));
    return {object.storeState(), missing};
}

bool saveStateChanges(const ResourceState &state, std::optional<StateBaseline> &baseline,
                      const QString &fileName)
{
    if (!baseline) {
        if (!saveStateToFile(state, fileName))
            return false;
        baseline = StateBaseline {state, false};
        return true;
    }
    StoreValues changes;
    for (const auto &entry : state) {
        if (entry.second != baseline->state.value(entry.first))
            changes.insert(entry);
    }
    bool saved = true;
    if (baseline->fileMissing && !QFileInfo::exists(fileName)) {
        // Another copy may make the file meanwhile: what it holds by the time of the lock stays.
        saved = updateStoreFile(fileName, [&state, &changes](StoreValues &values) {
            for (const auto &entry : state) {
                if (changes.count(entry.first) != 0 || values.count(entry.first) == 0)
                    values[entry.first] = entry.second;
            }
        });
    } else if (!changes.empty()) {
        saved = writeStoreFile(fileName, changes);
    }
    if (saved)
        baseline = StateBaseline {state, false};
    return saved;
}
