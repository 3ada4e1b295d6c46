/*
 * Holds the one list of active resources and ties each resource's place in it to module ownership
 * and its state file. add occupies the modules through ResourceManager before listing the
 * resource, then restores its state and keeps a baseline per file. remove sends what is pending
 * and stores changes against that baseline, then drops it, stops outputs and releases the modules,
 * in that order.
 */
#include "resources/resourcecollection.h"

#include "resources/resourceinterface.h"
#include "resources/resourcemanager.h"
#include "resources/resourcestate.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

ResourceCollection *ResourceCollection::instance()
{
    // Made on the first call and kept until program exit; the constructor is private, so this is
    // the only instance.
    static const std::shared_ptr<ResourceCollection> collection(new ResourceCollection(nullptr));
    return collection.get();
}

ResourceCollection::ResourceCollection(QObject *parent)
    : QObject(parent)
{ }

ResourceCollection::~ResourceCollection() = default;

int ResourceCollection::count() const
{
    return m_resources.size();
}

std::shared_ptr<ResourceInterface> ResourceCollection::byOrder(int index) const
{
    if (index < 0 || index >= m_resources.size())
        return nullptr;
    return m_resources.at(index);
}

bool ResourceCollection::canAdd(const std::shared_ptr<ResourceInterface> &resource) const
{
    return ResourceManager::instance()->canOccupy(resource);
}

bool ResourceCollection::add(const std::shared_ptr<ResourceInterface> &resource)
{
    if (!resource || m_resources.contains(resource))
        return false;
    // Occupying comes before the append, so a refused resource leaves the list untouched.
    if (!ResourceManager::instance()->occupy(resource))
        return false;
    m_resources.append(resource);
    restoreResourceState(resource);
    return true;
}

void ResourceCollection::remove(const std::shared_ptr<ResourceInterface> &resource)
{
    const int index = m_resources.indexOf(resource);
    if (!resource || index < 0)
        return;
    // Saved while the resource still holds its modules: nothing can take them in between. A
    // value committed in the view's last moments still waits for the resource's next batch:
    // stored unsent, the instrument and the next start would disagree.
    resource->sendPending();
    storeResourceState(resource);
    // The baseline is dropped after the store, so a later add of the same resource reads its file
    // afresh.
    m_baselines.erase(resourceStateFileName(resource));
    resource->stopOutputs();
    ResourceManager::instance()->release(resource);
    m_resources.removeAt(index);
}

void ResourceCollection::remove(int index)
{
    if (index < 0 || index >= m_resources.size())
        return;
    // Passes a copy because remove erases the list's own pointer; the copy keeps the object alive
    // until that call returns.
    remove(std::shared_ptr<ResourceInterface>(m_resources.at(index)));
}

void ResourceCollection::removeAll()
{
    while (!m_resources.isEmpty())
        remove(std::shared_ptr<ResourceInterface>(m_resources.last()));
}

QString
ResourceCollection::resourceStateFileName(const std::shared_ptr<ResourceInterface> &resource) const
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(folder);
    return folder + QStringLiteral("/%1_%2.ini").arg(resource->type(), resource->uniqueId());
}

void ResourceCollection::storeResourceState(
        const std::shared_ptr<ResourceInterface> &resource) const
{
    const QString fileName = resourceStateFileName(resource);
    // operator[] makes an empty baseline for a file that was never restored, and saveStateChanges
    // then receives that.
    saveStateChanges(*resource, m_baselines[fileName], fileName);
}

void ResourceCollection::restoreResourceState(
        const std::shared_ptr<ResourceInterface> &resource) const
{
    const QString fileName = resourceStateFileName(resource);
    // Without a file the resource keeps its defaults; the first store makes the file, over what
    // another copy stored there meanwhile.
    if (!QFileInfo::exists(fileName)) {
        StateBaseline baseline;
        // The baseline is what the resource holds now, its defaults, marked as having no file
        // behind it.
        baseline.held = resource->storeState();
        baseline.fileMissing = true;
        m_baselines[fileName] = std::move(baseline);
        return;
    }
    m_baselines[fileName] = restoreStateFromFile(*resource, fileName);
}
