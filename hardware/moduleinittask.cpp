/*
 * Initializes the modules whose ids it was given, in list order, on a pool thread. Each self test
 * follows only an init that returned 0 or more, and the collection is handed back at the end.
 */
#include "hardware/moduleinittask.h"

#include "hardware/modulecollection.h"
#include "hardware/moduleinterface.h"
#include "hardware/sanitizermarks.h"

ModuleInitTask::ModuleInitTask(const QList<int> &ids)
    : m_ids(ids)
{ }

void ModuleInitTask::run()
{
    PRALUNE_TAKE_OVER(this);
    ModuleCollection &collection = ModuleCollection::instance();
    for (int id : qAsConst(m_ids)) {
        ModuleInterface *module = collection.byId(id);
        // An id the collection does not resolve is skipped.
        if (!module)
            continue;
        // No carrier task reached this mezzanine's carrier: there is no session to use.
        if (module->state() == ModuleInterface::NotReached
            && module->base() == QLatin1String("VXI"))
            continue;
        // A positive warning from init leaves the state NotInitialized, but the self test still
        // runs, and a 0 from it makes the module Initialized.
        if (module->init() >= 0)
            module->selftest();
    }
    PRALUNE_HAND_OVER(&collection);
}
