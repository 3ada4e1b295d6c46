#include "resources/resourcestate.h"

#include "resources/storefile.h"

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
