#pragma once

#include "hardware/drivercall.h"

class ModuleInterface;

// The run of readings in a row that ended in a failed read, kept by an oscilloscope module. The
// drivers report some passing conditions as failed reads, so such a reading is only tried again
// at the next one; a run this long (about a second of the resource's 100 ms readings) is a fault
// of the instrument. Any other end of a reading, and a stop, ends the run.
class FailedReads
{
public:
    static constexpr int ForError = 10;

    // A reading ended by the failed read with status; returns status. The failure that makes
    // the run long enough is the module's status and runs its error path.
    int count(ModuleInterface *module, int status, const DriverCallSite &site);
    void end() { m_run = 0; }

private:
    int m_run = 0;
};
