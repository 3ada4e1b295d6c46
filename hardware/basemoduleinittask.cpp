/*
 * Runs one carrier's init on a pool thread, and its self test only after an init that returned
 * exactly 0. Afterwards, whatever the outcome, it passes the carrier's path, base and
 * NotInitialized to the collection and hands the collection back.
 */
#include "hardware/basemoduleinittask.h"

#include "hardware/modulecollection.h"
#include "hardware/modules/tavrin/tavrinmodule.h"
#include "hardware/sanitizermarks.h"

BaseModuleInitTask::BaseModuleInitTask(TavrinModule *carrier)
    : m_carrier(carrier)
{ }

void BaseModuleInitTask::run()
{
    PRALUNE_TAKE_OVER(this);
    if (m_carrier->init() == 0)
        m_carrier->selftest();
    ModuleCollection &collection = ModuleCollection::instance();
    collection.setStateByPath(m_carrier->path(), m_carrier->base(),
                              ModuleInterface::NotInitialized);
    PRALUNE_HAND_OVER(&collection);
}
