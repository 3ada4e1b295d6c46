/*
 * Keeps, per channel, the last output and mode this resource signalled while not in error, so
 * lastOutput and lastMode can answer from them; the driver calls themselves are left to
 * subclasses.
 */
#include "resources/powersupplyresource.h"

PowerSupplyResource::PowerSupplyResource(QObject *parent)
    : ResourceInterface(parent)
{
    // A reading that failed is no reading: once in error the last good one stands.
    connect(this, &PowerSupplyResource::outputChanged, this,
            [this](int channel, double voltage, double current) {
                if (!isError())
                    m_lastOutputs.insert(channel, {voltage, current});
            });
    connect(this, &PowerSupplyResource::modeChanged, this,
            [this](int channel, PowerSupplyModeType mode) {
                if (!isError())
                    m_lastModes.insert(channel, mode);
            });
}

PowerSupplyResource::~PowerSupplyResource() = default;

QString PowerSupplyResource::viewType() const
{
    return QStringLiteral("Power Supply");
}

std::optional<std::pair<double, double>> PowerSupplyResource::lastOutput(int channel) const
{
    // There is no entry until an outputChanged for the channel arrives outside an error.
    const auto found = m_lastOutputs.constFind(channel);
    if (found == m_lastOutputs.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<PowerSupplyModeType> PowerSupplyResource::lastMode(int channel) const
{
    const auto found = m_lastModes.constFind(channel);
    if (found == m_lastModes.constEnd())
        return std::nullopt;
    return *found;
}
