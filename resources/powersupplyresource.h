#pragma once

#include "resources/powersupplyoutputoptions.h"
#include "resources/resourceinterface.h"

#include <QMap>

#include <optional>
#include <utility>

// A power supply with one or more output channels: set points per channel, and the measured
// output and regulation state reported through signals.
class PowerSupplyResource : public ResourceInterface
{
    Q_OBJECT
public:
    explicit PowerSupplyResource(QObject *parent = nullptr);
    ~PowerSupplyResource() override;

    QString viewType() const override;

    virtual void setOutputOptions(int channel, PowerSupplyOutputOptions const &options) = 0;
    virtual PowerSupplyOutputOptions outputOptions(int channel) const = 0;
    // The measured voltage and current; returns the driver status.
    virtual int output(int channel, double &voltage, double &current) = 0;
    virtual PowerSupplyModeType mode(int channel) = 0;

    int channelsCount() const { return m_channelsCount; }
    // What the channel was last read at, before any error: a view made later over a supply in
    // error shows these, never a set point in their place. Empty when nothing was read.
    std::optional<std::pair<double, double>> lastOutput(int channel) const;
    std::optional<PowerSupplyModeType> lastMode(int channel) const;

signals:
    void outputChanged(int channel, double voltage, double current);
    void modeChanged(int channel, PowerSupplyModeType mode);

protected:
    int m_channelsCount = 0;

private:
    QMap<int, std::pair<double, double>> m_lastOutputs;
    QMap<int, PowerSupplyModeType> m_lastModes;
};
