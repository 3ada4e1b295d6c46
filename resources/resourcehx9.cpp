/*
 * Adapts the HX9 module to the mezzanine oscilloscope resource with the same batch order as
 * ResourceHX2: channels and math, then trigger, then time, then performConfigure. The first failed
 * call stops the batch with the module's status. Its periods come from one table up to 1 µs with
 * no grid, ranges go out as volts, and both impedances are offered.
 */
#include "resources/resourcehx9.h"

#include "hardware/modules/hx9/hx9module.h"

#include <algorithm>

namespace {

constexpr double LongestPeriod = 1e-6;
constexpr double Tolerance = 1e-14;
// Every period the module offers, ascending; the last is the longest.
constexpr double Periods[] = {2e-10, 4e-10, 8e-10, 1e-9, 2e-9, 5e-9, 1e-8,
                              2e-8,  5e-8,  1e-7,  2e-7, 5e-7, 1e-6};

constexpr double InitialPeriod = Periods[0];
constexpr quint8 DefaultRange = 6; // 5 V
constexpr DigitalOscilloscopeStartType FreeRunStartType = DigitalOscilloscopeAutomatic;

// No grid: the result is a table entry or the upper bound itself.
double roundPeriod(double shortest, double coarse)
{
    // Example: coarse 15.625 ns and shortest 12 ns pick 20 ns from the table, which is capped to
    // 15.625 ns, so the upper bound itself is returned.
    double upper = coarse;
    double period = std::min(shortest, coarse);
    // Past 1 µs the coarse period is clamped and only the shortest decides: at 1 ms per division,
    // shortest 781.25 ns gives 1 µs from the table.
    if (coarse > LongestPeriod) {
        if (shortest > LongestPeriod)
            return LongestPeriod;
        upper = LongestPeriod;
        period = shortest;
    }
    if (period >= LongestPeriod)
        return LongestPeriod;
    // When the first entry is not below the upper bound it is returned above that bound: at 1 ns
    // per division, coarse 15.6 ps, the answer is 200 ps.
    if (Periods[0] >= upper)
        return Periods[0];
    for (double entry : Periods) {
        if (entry >= period - Tolerance)
            return std::min(upper, entry);
    }
    // Reached only for a NaN period, since the last entry equals LongestPeriod and longer periods
    // returned above.
    return upper;
}

} // namespace

ResourceHX9::ResourceHX9(QObject *parent)
    : MezzanineOscilloscopeResource(ModuleTypeHX9, DefaultRange, InitialPeriod, parent)
{ }

ResourceHX9::~ResourceHX9() = default;

QString ResourceHX9::type() const
{
    return QStringLiteral("HX9");
}

std::vector<DigitalOscilloscopeImpedanceType> ResourceHX9::supportedImpedances() const
{
    return {DigitalOscilloscopeLowImpedance, DigitalOscilloscopeHighImpedance};
}

std::vector<DigitalOscilloscopeEventMode> ResourceHX9::supportedEventModes() const
{
    return {DigitalOscilloscopeEdge, DigitalOscilloscopeRunt,    DigitalOscilloscopeWindow,
            DigitalOscilloscopeRate, DigitalOscilloscopeImpulse, DigitalOscilloscopeInterval};
}

std::vector<double> ResourceHX9::supportedRanges() const
{
    // Ascending; DefaultRange 6 selects 5 V.
    return {0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10, 20, 50};
}

std::vector<std::pair<double, QString>> ResourceHX9::supportedFilters() const
{
    return {{0.0, QStringLiteral("2 %1").arg(tr("GHz"))},
            {1.0, QStringLiteral("1.5 %1").arg(tr("GHz"))},
            {2.0, QStringLiteral("600 %1").arg(tr("MHz"))},
            {3.0, QStringLiteral("500 %1").arg(tr("MHz"))},
            {4.0, QStringLiteral("20 %1").arg(tr("MHz"))}};
}

std::function<double(double, double)> ResourceHX9::roundPeriodFunction() const
{
    return roundPeriod;
}

bool ResourceHX9::bindModule(ModuleInterface *module)
{
    m_module = qobject_cast<HX9Module *>(module);
    return m_module != nullptr;
}

bool ResourceHX9::configureChannels()
{
    const std::vector<double> ranges = supportedRanges();
    // As in ResourceHX2, takenChannel records a fully sent channel, and the second callback
    // records it when the module reports the input as taken.
    for (const DigitalOscilloscopeChannelParameters &channel : channelParameters()) {
        const bool whole = sent(
                [&] {
                    // The range goes out in volts, looked up through rangeIndex, and impedance
                    // goes out as a 0 or 1 flag.
                    m_module->configure(channel.channel, channel.state, channel.coupling ? 1 : 0,
                                        channel.impedance ? 1 : 0, channel.filter,
                                        ranges[size_t(rangeIndex(channel.range, ranges.size()))],
                                        channel.offset);
                },
                [&] {
                    if (m_module->inputTaken())
                        takenChannel(channel);
                });
        if (!whole)
            return false;
        takenChannel(channel);
    }
    const DigitalOscilloscopeMathChannelParameters math = mathChannelParameters();
    if (!sent([&] {
            m_module->configureMath(math.state, math.type, math.sourceA, math.sourceB, math.offset);
        }))
        return false;
    takenMath(math);
    return true;
}

int ResourceHX9::configure()
{
    if (!configureChannels())
        return m_module->status();

    // Free run here is the automatic start, which configures the trigger with no event record.
    const bool programStart = startType() == FreeRunStartType;
    DigitalOscilloscopeTriggerParameters trigger = triggerParameters();
    const bool triggerSent = sent(
            [&] {
                if (programStart) {
                    m_module->configureTrigger();
                } else {
                    double times[] = {trigger.time1, trigger.time2};
                    double levels[] = {trigger.level1, trigger.level2};
                    m_module->configureTrigger(trigger.channel, trigger.mode, trigger.polarity,
                                               times, levels);
                }
            },
            [&] {
                // Under a program start no events were sent, so no partial trigger is recorded.
                if (!programStart && m_module->eventsTaken())
                    takenTrigger(trigger);
            });
    if (!triggerSent)
        return m_module->status();
    takenTrigger(trigger);

    const DigitalOscilloscopeTimeParameters time = timeParameters();
    if (usableTimeBase(time) && !sent([&] {
            m_module->configureTime(time.period, time.time,
                                    programStart ? 0.0 : trigger.prehistory);
        }))
        return m_module->status();
    takenTime(time, trigger.prehistory);
    // Not ModuleInterface::configure: the module's state stays as acquisition left it.
    return m_module->performConfigure();
}

void ResourceHX9::configureForcedStart()
{
    // A failure ends the forced start with no status reported.
    if (!configureChannels())
        return;
    const DigitalOscilloscopeTimeParameters time = timeParameters();
    const double prehistory = triggerParameters().prehistory;
    // When usableTimeBase rejects the record no time call goes out, yet takenTime still records
    // it.
    if (usableTimeBase(time)
        && !sent([&] { m_module->configureTime(time.period, time.time, prehistory); }))
        return;
    takenTime(time, prehistory);
    // Program start carries no events: the trigger record the module holds stays.
    if (sent([&] { m_module->configureTrigger(); }))
        m_module->performConfigure();
}

void ResourceHX9::connectFrames()
{
    // Only frames are forwarded here; UniqueConnection keeps repeated calls from doubling the
    // connection.
    connect(m_module, &HX9Module::dataChanged, this, &ResourceHX9::changeData,
            Qt::UniqueConnection);
}

void ResourceHX9::disconnectFrames()
{
    disconnect(m_module, &HX9Module::dataChanged, this, &ResourceHX9::changeData);
}

DigitalOscilloscopeStartType ResourceHX9::freeRunStartType() const
{
    return FreeRunStartType;
}

bool ResourceHX9::storesImpedance() const
{
    // Returns true, unlike ResourceHX2, as this module offers two impedances.
    return true;
}

double ResourceHX9::shortestPeriod() const
{
    return Periods[0];
}

double ResourceHX9::longestPeriod() const
{
    return LongestPeriod;
}
