#pragma once

#include <QString>

#include <set>

class ResourceState;

// Something whose settings outlive it in a stored state. Objects are never deleted through
// this interface, hence the protected destructor.
class StoredStateInterface
{
public:
    virtual ResourceState storeState() = 0;
    virtual void restoreState(const ResourceState &state) = 0;
    // The keys of state whose values restoreState would refuse or correct as the run stands now
    // (what is imported, which function a range belongs to), read by the readers it uses;
    // nothing is applied and nothing reported. An object whose restore refuses nothing has none.
    virtual std::set<QString> refusedKeys(const ResourceState &state) const
    {
        Q_UNUSED(state)
        return {};
    }

protected:
    ~StoredStateInterface() = default;
};
