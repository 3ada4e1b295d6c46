/*
 * Counts failed reads in a row; from the tenth on, each sets the module's status and runs its
 * error path.
 */
#include "hardware/failedreads.h"

#include "hardware/moduleinterface.h"

int FailedReads::count(ModuleInterface *module, int status, const DriverCallSite &site)
{
    if (++m_run < ForError)
        return status;
    module->setStatus(status);
    return runDriverErrorPath(module, status, site);
}
