/*
 * Base behaviour shared by every resource: its description and unique id come from the dependence
 * tree it builds at construction, and its stored state defaults to empty. setError latches the
 * error flag, takes the first non-empty error text among the bound modules, walked in the tree's
 * order, then emits errorOccured.
 */
#include "resources/resourceinterface.h"

#include "hardware/moduleinterface.h"
#include "resources/resourcedependence.h"
#include "resources/resourcemetatypes.h"

ResourceInterface::ResourceInterface(QObject *parent)
    : QObject(parent)
    , m_dependencies(std::make_shared<ResourceDependence>())
{
    registerResourceMetaTypes();
}

ResourceInterface::~ResourceInterface() = default;

QString ResourceInterface::description() const
{
    return m_dependencies->description();
}

QString ResourceInterface::uniqueId() const
{
    return m_dependencies->uniqueId();
}

ResourceState ResourceInterface::storeState()
{
    return ResourceState();
}

void ResourceInterface::restoreState(const ResourceState &) { }

void ResourceInterface::sendPending() { }

bool ResourceInterface::isError() const
{
    return m_error;
}

std::shared_ptr<ResourceDependence> ResourceInterface::getDependencies() const
{
    return m_dependencies;
}

QString ResourceInterface::errorText() const
{
    return m_errorText;
}

void ResourceInterface::setError()
{
    m_error = true;
    // The module has composed its text before it signals the failure.
    for (bool more = m_dependencies->first(); more; more = m_dependencies->next()) {
        const ModuleInterface *module = m_dependencies->module();
        // The first module with a non-empty text wins. When none has one, m_errorText keeps its
        // earlier value, which is empty on a first error.
        if (module && !module->errorString().isEmpty()) {
            m_errorText = module->errorString();
            break;
        }
    }
    // Emitted last, so receivers already see isError() true and the error text set.
    emit errorOccured();
}
