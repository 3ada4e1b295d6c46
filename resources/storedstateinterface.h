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
    // Of refused, keys of state whose values another copy made valid since in a file of its own
    // (a waveform it imported again into the stored list): the file naming them is not the file
    // that still says what the restore refused, though not a byte of it changed.
    virtual std::set<QString> madeValidElsewhere(const ResourceState &state,
                                                 const std::set<QString> &refused) const
    {
        Q_UNUSED(state)
        Q_UNUSED(refused)
        return {};
    }

protected:
    ~StoredStateInterface() = default;
};
