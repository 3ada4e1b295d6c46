#include "views/oscilloscope/digitaloscilloscopesettings.h"

#include "resources/oscilloscopedivisions.h"
#include "resources/resourcestate.h"
#include "resources/storedvalue.h"

#include <QDir>
#include <QStandardPaths>

#include <optional>

namespace {

const QString indexKey = QStringLiteral("customPointsCountIndex");
const QString fileName = QStringLiteral("DigitalOscilloscopeCommonSettings.ini");

} // namespace

struct DigitalOscilloscopeSettings::Internal
{
    int index = 0;
    // What the last restore read and put in force: a close writes what the run shows otherwise
    // than the file held then, and leaves another copy's choices.
    std::optional<StateBaseline> baseline;
    // The limits a stored oscilloscope state is held against.
    std::vector<uint64_t> pointCounts {OscilloscopeDivisions::readPointLimits.begin(),
                                       OscilloscopeDivisions::readPointLimits.end()};

    bool valid(int value) const { return value >= 0 && size_t(value) < pointCounts.size(); }
    // Read as the resources read a choice, so a close tells a pick from the stored index alike.
    int restoredIndex(const ResourceState &state) const
    {
        return restoredChoice(state, QStringLiteral("oscilloscope settings"), indexKey, 0,
                              [this](int value) { return valid(value); });
    }
};

DigitalOscilloscopeSettings::DigitalOscilloscopeSettings(QObject *parent)
    : QObject(parent)
    , d(std::make_shared<Internal>())
{ }

DigitalOscilloscopeSettings::~DigitalOscilloscopeSettings() = default;

const std::vector<uint64_t> &DigitalOscilloscopeSettings::defaultPointCountValues() const
{
    return d->pointCounts;
}

int DigitalOscilloscopeSettings::pointCountIndex() const
{
    return d->index;
}

const uint64_t &DigitalOscilloscopeSettings::pointCountValue() const
{
    return d->pointCounts.at(d->valid(d->index) ? size_t(d->index) : 0);
}

void DigitalOscilloscopeSettings::setPointCountIndex(int value)
{
    if (!d->valid(value) || value == d->index)
        return;
    d->index = value;
    emit maximumPointsCountChanged(d->pointCounts.at(size_t(value)));
}

ResourceState DigitalOscilloscopeSettings::storeState()
{
    ResourceState state;
    state[indexKey] = d->index;
    return state;
}

void DigitalOscilloscopeSettings::restoreState(const ResourceState &state)
{
    d->index = d->restoredIndex(state);
}

std::set<QString> DigitalOscilloscopeSettings::refusedKeys(const ResourceState &state) const
{
    return quietlyRefusedKeys([&] { d->restoredIndex(state); });
}

QString DigitalOscilloscopeSettings::stateFile() const
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + fileName;
}

void DigitalOscilloscopeSettings::store()
{
    // A failed write is reported by the writer itself; the index in memory stays in force.
    saveStateChanges(*this, d->baseline, stateFile());
}

void DigitalOscilloscopeSettings::restore()
{
    d->baseline = restoreStateFromFile(*this, stateFile());
}
