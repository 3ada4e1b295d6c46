/*
 * Adapts the HX2 module to the mezzanine oscilloscope resource: its inputs, ranges and filters,
 * and a rule that fits periods to the module's grid or short-period table. configure sends the
 * channels and math, then the trigger, then the time base, then performConfigure. Each call goes
 * through sent, and the first failure ends the batch with the module's status.
 */
#include "resources/resourcehx2.h"

#include "hardware/modules/hx2/hx2module.h"

#include <algorithm>
#include <cmath>

namespace {

// The module's period grid: multiples of one quantum up to the longest period.
constexpr double Quantum = 6.4e-9;
constexpr int LongestQuanta = 65530;
// 65530 × 6.4 ns, about 419.4 µs.
constexpr double LongestPeriod = LongestQuanta * Quantum;
constexpr double Tolerance = 1e-14;
// Periods shorter than one quantum that the module offers besides the grid, ascending.
constexpr double ShortPeriods[] = {4e-10, 8e-10, 1.6e-9, 3.2e-9, 6.4e-9};

constexpr double InitialPeriod = ShortPeriods[0];
constexpr quint8 DefaultRange = 1; // 1.0 V
constexpr DigitalOscilloscopeStartType FreeRunStartType = DigitalOscilloscopeCyclic;

// The nearest multiple of the quantum (halves go up), at least one quantum.
double quantize(double period)
{
    // Example: 10 ns gives (10 − 6.4) / 6.4 + 0.5 ≈ 1.06, so 1 step and 12.8 ns; the step cap
    // keeps the result at or below LongestPeriod.
    const double steps = std::trunc((period - Quantum) / Quantum + 0.5);
    if (!(steps > 0.0)) // also below 1.5 quanta, and for NaN
        return Quantum;
    return Quantum + std::min(steps, double(LongestQuanta - 1)) * Quantum;
}

double roundPeriod(double shortest, double coarse)
{
    // The upper bound is the coarse period on the grid, at most LongestPeriod; quantize returns at
    // least one quantum, so upper is never below 6.4 ns.
    const double upper =
            coarse > LongestPeriod ? LongestPeriod : std::min(quantize(coarse), LongestPeriod);
    const double period = std::min(shortest, upper);
    // Example, 1 ms per division with 10240 points: shortest 781.25 ns, coarse 15.625 µs; upper
    // becomes 2441 quanta, 15.6224 µs, and the period 122 quanta, 780.8 ns.
    if (period > Quantum)
        return std::min(quantize(period), upper);
    // At or below one quantum the first table entry not shorter than the period wins: at 1 ns per
    // division the shortest is about 0.78 ps, giving 400 ps.
    for (double entry : ShortPeriods) {
        if (entry >= period - Tolerance)
            return std::min(upper, entry);
    }
    // Reached only for a NaN period, since the last entry equals one quantum and every comparison
    // with NaN is false.
    return upper;
}

// The module knows two ranges by a code: 1 selects the lower one.
int rangeCode(int rangeIndex)
{
    // supportedRanges lists 0.3 V first, so index 0 maps to code 1 and every other index to 0.
    return rangeIndex == 0 ? 1 : 0;
}

} // namespace

ResourceHX2::ResourceHX2(QObject *parent)
    : MezzanineOscilloscopeResource(ModuleTypeHX2, DefaultRange, InitialPeriod, parent)
{ }

ResourceHX2::~ResourceHX2() = default;

QString ResourceHX2::type() const
{
    return QStringLiteral("HX2");
}

std::vector<DigitalOscilloscopeImpedanceType> ResourceHX2::supportedImpedances() const
{
    return {DigitalOscilloscopeLowImpedance};
}

std::vector<DigitalOscilloscopeEventMode> ResourceHX2::supportedEventModes() const
{
    return {DigitalOscilloscopeEdge, DigitalOscilloscopeRunt, DigitalOscilloscopeWindow};
}

std::vector<double> ResourceHX2::supportedRanges() const
{
    return {0.3, 1.0};
}

std::vector<std::pair<double, QString>> ResourceHX2::supportedFilters() const
{
    return {{0.0, QStringLiteral("1 %1").arg(tr("GHz"))},
            {1.0, QStringLiteral("470 %1").arg(tr("MHz"))}};
}

std::function<double(double, double)> ResourceHX2::roundPeriodFunction() const
{
    return roundPeriod;
}

bool ResourceHX2::bindModule(ModuleInterface *module)
{
    m_module = qobject_cast<HX2Module *>(module);
    return m_module != nullptr;
}

bool ResourceHX2::configureChannels()
{
    const std::size_t rangeCount = supportedRanges().size();
    // After a full send takenChannel records the channel; the second callback also records it when
    // the module reports the input as taken.
    for (const DigitalOscilloscopeChannelParameters &channel : channelParameters()) {
        const bool whole = sent(
                [&] {
                    m_module->configure(channel.channel, channel.state, channel.coupling ? 1 : 0,
                                        rangeCode(rangeIndex(channel.range, rangeCount)),
                                        channel.filter, channel.offset);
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

int ResourceHX2::configure()
{
    if (!configureChannels())
        return m_module->status();

    DigitalOscilloscopeTriggerParameters trigger = triggerParameters();
    int source = 0; // start by program, without events
    // Single maps to source 1 and cyclic to 2; any other start type keeps 0.
    if (startType() == DigitalOscilloscopeSingle)
        source = 1;
    else if (startType() == DigitalOscilloscopeCyclic)
        source = 2;
    double times[] = {trigger.time1, trigger.time2};
    double levels[] = {trigger.level1, trigger.level2};
    const bool triggerSent = sent(
            [&] {
                m_module->configureTrigger(trigger.channel, source, trigger.mode, trigger.polarity,
                                           times, levels);
            },
            [&] {
                if (m_module->eventsTaken())
                    takenTrigger(trigger);
            });
    if (!triggerSent)
        return m_module->status();
    takenTrigger(trigger);

    const DigitalOscilloscopeTimeParameters time = timeParameters();
    const bool rateMode = trigger.mode == DigitalOscilloscopeRate;
    // When usableTimeBase rejects the record no time call goes out, yet takenTime below still
    // records the record and the prehistory.
    if (usableTimeBase(time) && !sent([&] {
            // Rate events send no prehistory.
            m_module->configureTime(time.period, time.time, rateMode ? 0.0 : trigger.prehistory);
        }))
        return m_module->status();
    takenTime(time, trigger.prehistory);
    // Not ModuleInterface::configure: the module's state stays as acquisition left it.
    return m_module->performConfigure();
}

void ResourceHX2::configureForcedStart()
{
    // A failure ends the forced start without a status to return.
    if (!configureChannels())
        return;
    const DigitalOscilloscopeTimeParameters time = timeParameters();
    const double prehistory = triggerParameters().prehistory;
    // Unlike configure, the prehistory is sent whatever the trigger mode is.
    if (usableTimeBase(time)
        && !sent([&] { m_module->configureTime(time.period, time.time, prehistory); }))
        return;
    takenTime(time, prehistory);
    // Program start carries no events: the trigger record the module holds stays.
    if (sent([&] { m_module->configureTriggerForProgrammStart(); }))
        m_module->performConfigure();
}

void ResourceHX2::connectFrames()
{
    // UniqueConnection keeps repeated calls from doubling the connections.
    connect(m_module, &HX2Module::dataChanged, this, &ResourceHX2::changeData,
            Qt::UniqueConnection);
    connect(m_module, &HX2Module::overDriveWarning, this, &ResourceHX2::overDriveWarning,
            Qt::UniqueConnection);
}

void ResourceHX2::disconnectFrames()
{
    // Only the frame signal is cut; overDriveWarning stays connected.
    disconnect(m_module, &HX2Module::dataChanged, this, &ResourceHX2::changeData);
}

DigitalOscilloscopeStartType ResourceHX2::freeRunStartType() const
{
    return FreeRunStartType;
}

bool ResourceHX2::storesImpedance() const
{
    // Only the low impedance is offered, so there is no choice to keep.
    return false;
}

double ResourceHX2::shortestPeriod() const
{
    return ShortPeriods[0];
}

double ResourceHX2::longestPeriod() const
{
    return LongestPeriod;
}
