/*
 * A test resource that asks the factory for one requirement per module type, binds modules to its
 * dependency leaves in walk order, and records what the collection does to it. Storing and
 * stopping each note the step and whether every module was still held at that moment; storing also
 * adds the name to a log shared by all instances.
 */
#include "support/frameworktestresource.h"

#include "hardware/facilitiesrequirementsfactory.h"
#include "hardware/facilitiesrequirementsinterface.h"
#include "hardware/modulefacilitiesinterface.h"
#include "resources/resourcedependence.h"
#include "resources/resourcemanager.h"

FrameworkTestResource::FrameworkTestResource(const QString &name,
                                             const QList<ModuleTypes> &moduleTypes, QObject *parent)
    : ResourceInterface(parent)
    , m_name(name)
{
    const FacilitiesRequirementsFactory factory;
    for (ModuleTypes type : moduleTypes)
        getDependencies()->add(
                type, std::shared_ptr<FacilitiesRequirementsInterface>(factory.create(type)));
}

void FrameworkTestResource::bind(const QList<ModuleInterface *> &modules)
{
    const auto tree = getDependencies();
    int i = 0;
    // Leaves beyond the given list get a null module from value(); extra modules are ignored.
    for (bool leaf = tree->first(); leaf; leaf = tree->next())
        tree->setModule(modules.value(i++));
}

ResourceState FrameworkTestResource::storeState()
{
    storeLog().append(m_name);
    m_steps.append(QStringLiteral("stored"));
    // Checked before the state is built, so it shows the holding at the moment of storing.
    m_heldWhenStored = modulesHeld();
    ResourceState state;
    state[QStringLiteral("name")] = m_name;
    state[QStringLiteral("value")] = 2.5;
    return state;
}

void FrameworkTestResource::stopOutputs()
{
    m_steps.append(QStringLiteral("stopped"));
    m_heldWhenStopped = modulesHeld();
}

// Held means no one else could take the module now.
bool FrameworkTestResource::modulesHeld() const
{
    const auto tree = getDependencies();
    for (bool leaf = tree->first(); leaf; leaf = tree->next()) {
        ModuleFacilitiesInterface *facilities = ResourceManager::instance()->get(tree->module());
        // A leaf counts as free when its module has no facilities or another user could occupy it
        // now; when first() finds no leaf, the result is true.
        if (!facilities || facilities->canOccupy(tree->requirements()))
            return false;
    }
    return true;
}

void FrameworkTestResource::restoreState(const ResourceState &state)
{
    ++m_restoreCount;
    m_restored = state;
}

QStringList &FrameworkTestResource::storeLog()
{
    // One log for the whole process, kept across instances and cases; clearing it is left to
    // callers through the returned reference.
    static QStringList log;
    return log;
}
