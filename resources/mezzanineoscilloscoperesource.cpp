#include "resources/mezzanineoscilloscoperesource.h"

// One file on purpose: the run state, the record kept against the module and the stored state
// decide together what a kept, stopped or failing oscilloscope sends, behind the one gate for a
// module gone or in error; the two models' own differences already live in their small
// subclasses.

#include "hardware/facilitiesrequirementsfactory.h"
#include "hardware/facilitiesrequirementsinterface.h"
#include "hardware/mathchannel.h"
#include "hardware/moduleinterface.h"
#include "hardware/oscilloscopetimebase.h"
#include "resources/oscilloscopedivisions.h"
#include "resources/resourcedependence.h"
#include "resources/storedvalue.h"

#include <QMetaType>
#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>

namespace {

using Lists = std::vector<std::vector<EvaluationType>>;

// Amplitude, mean, RMS and frequency: what a new view shows for every row.
const std::vector<EvaluationType> DefaultEvaluations {EvaluationAmplitude, EvaluationMean,
                                                      EvaluationRms, EvaluationFrequency};

constexpr int RowCount = 3; // channel 1, channel 2, math channel
constexpr int DefaultYZoom = 6;
constexpr int DefaultXIndex = 25;
constexpr double FramePeriods = 16 * 1024;
constexpr double PrehistoryPeriods = 32;
// What a new resource's records hold; a stored value that cannot be used gives these.
constexpr int DefaultChannelState = 1;
constexpr int DefaultFilter = 0;
constexpr int DefaultTriggerMode = DigitalOscilloscopeEdge;
constexpr int DefaultMathType = MathChannel::Sum;
// The channel and math settings offer offsets up to 100 V either way, whatever the range.
constexpr double LargestOffset = 100.0;
// The trigger settings offer event times up to 1 s and keep 2 s for an impulse maximum that is
// switched off.
constexpr double LongestEventTime = 2.0;
// A time record agrees with a time base this closely: as the view computed it, read back.
constexpr double TimeBaseTolerance = 1e-9;

const QString Owner = QStringLiteral("oscilloscope");

QString key(const char *pattern, int n)
{
    return QString::fromLatin1(pattern).arg(n);
}

QString key(const char *pattern, int n, int m)
{
    return QString::fromLatin1(pattern).arg(n).arg(m);
}

// The view switches a channel and the math channel on and off as 1 and 0.
bool isSwitchState(int state)
{
    return state == 0 || state == 1;
}

// The math operands and the trigger source are input channels.
bool isInputChannel(int channel)
{
    return channel >= 0 && channel < 2;
}

bool isTimeIndex(int index)
{
    return index >= 0 && index < int(OscilloscopeDivisions::timeDivisions.size());
}

bool isVoltIndex(int index)
{
    return index >= 0 && index < int(OscilloscopeDivisions::voltDivisions.size());
}

// A number within -limit .. limit; a missing key reads as 0.
double restoredSymmetric(const ResourceState &state, const QString &name, double limit)
{
    return restoredNumber(state, Owner, name, 0.0, -limit, limit, MissingNumber::ReadsAsZero);
}

bool near(double value, double wanted)
{
    return std::abs(value - wanted) <= TimeBaseTolerance * std::abs(wanted);
}

bool isMathType(int type)
{
    return type >= MathChannel::Sum && type <= MathChannel::Quotient;
}

// A measurement: the lists never hold "no measurement", which the program does not write.
bool isEvaluationType(int type)
{
    return type >= EvaluationTypeFirst && type <= EvaluationTypeLast;
}

// One list per data row; a list that is refused gives a new resource's list.
Lists restoredEvaluations(const ResourceState &state, int rows, int maximumCount)
{
    Lists lists(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        const std::optional<std::vector<int>> stored = restoredList(
                state, Owner, key("evaluation_size_%1", i),
                [i](int j) { return key("evaluation_%1_%2", i, j); }, maximumCount,
                isEvaluationType, QStringLiteral("the list of a new oscilloscope"));
        if (!stored) {
            lists[size_t(i)] = DefaultEvaluations;
            continue;
        }
        for (int type : *stored)
            lists[size_t(i)].push_back(EvaluationType(type));
    }
    return lists;
}

} // namespace

struct MezzanineOscilloscopeResource::Internal
{
    std::vector<DigitalOscilloscopeChannelParameters> channels =
            std::vector<DigitalOscilloscopeChannelParameters>(2);
    DigitalOscilloscopeMathChannelParameters math;
    DigitalOscilloscopeTriggerParameters trigger;
    DigitalOscilloscopeTimeParameters time;
    Lists evaluations = Lists(RowCount, DefaultEvaluations);
    std::vector<int> yZooms = std::vector<int>(RowCount, DefaultYZoom);
    int xIndex = DefaultXIndex;
    // What a new resource holds; a stored value that cannot be used gives these.
    quint8 freshRange = 0;
    DigitalOscilloscopeTimeParameters freshTime;
    // No start type until the first start; nothing reads it before then.
    DigitalOscilloscopeStartType startType = DigitalOscilloscopeStartType(0);
    std::atomic<bool> single {false};
    std::atomic<bool> forced {false};
    std::atomic<bool> running {false};
    ModuleInterface *module = nullptr; // not owned
    bool changed = true;
    struct Settings
    {
        std::vector<DigitalOscilloscopeChannelParameters> channels;
        DigitalOscilloscopeMathChannelParameters math;
        DigitalOscilloscopeTriggerParameters trigger;
        DigitalOscilloscopeTimeParameters time;
        int xIndex = DefaultXIndex;
    };
    // What the module holds, noted call by call as it takes them; until a call of the run went
    // through, what the run restored (a new resource's records without a stored state).
    Settings inForce;
    bool taken = false;
    // The time record the module was last armed with, which its frames are taken under.
    std::optional<DigitalOscilloscopeTimeParameters> armedTime;
};

// A view made anew over a running acquisition (an arrangement that kept it) sends the records
// it read: nothing changed, and the acquisition goes on without being programmed again.
template<typename Record>
void MezzanineOscilloscopeResource::remember(Record &held, const Record &record)
{
    // An oscilloscope in error keeps the records it is known to run with: a change would never
    // reach it, and a view made later must not show it as in force.
    if (held == record || isError())
        return;
    held = record;
    m_d->changed = true;
}

MezzanineOscilloscopeResource::MezzanineOscilloscopeResource(ModuleTypes moduleType, quint8 range,
                                                             double period, QObject *parent)
    : DigitalOscilloscopeResource(parent)
    , m_d(std::make_unique<Internal>())
{
    qRegisterMetaType<QVector<QVector<double>>>("QVector<QVector<double>>");

    const FacilitiesRequirementsFactory requirementsFactory;
    getDependencies()->add(moduleType,
                           std::shared_ptr<FacilitiesRequirementsInterface>(
                                   requirementsFactory.create(moduleType)));

    m_dataTimer.setTimerType(Qt::PreciseTimer);
    m_dataTimer.setInterval(m_dataInterval);
    m_configureTimer.setTimerType(Qt::PreciseTimer);
    m_configureTimer.setInterval(ConfigureIntervalMs);

    setDefaultParameters(range, period);

    m_configureTimer.start();
    connect(&m_configureTimer, &QTimer::timeout, this,
            &MezzanineOscilloscopeResource::configureTimer);
}

// Neither stops the module nor stores the state: the resource collection stores it before.
MezzanineOscilloscopeResource::~MezzanineOscilloscopeResource() = default;

void MezzanineOscilloscopeResource::setDefaultParameters(quint8 range, double period)
{
    for (int i = 0; i < int(m_d->channels.size()); ++i) {
        DigitalOscilloscopeChannelParameters &channel = m_d->channels[size_t(i)];
        channel.channel = i;
        channel.state = DefaultChannelState;
        channel.range = range;
        channel.filter = DefaultFilter;
        channel.impedance = true;
        channel.offset = 0.0;
        channel.coupling = false;
    }
    m_d->trigger.channel = 0;
    m_d->trigger.mode = DefaultTriggerMode;
    m_d->trigger.polarity = false;
    m_d->trigger.level1 = 0.0;
    m_d->time.period = period;
    m_d->time.time = period * FramePeriods;
    m_d->trigger.prehistory = period * PrehistoryPeriods;
    m_d->math.type = DefaultMathType;
    m_d->evaluations.resize(RowCount);
    m_d->freshRange = range;
    m_d->freshTime = m_d->time;
    noteRecordsInForce();
}

bool MezzanineOscilloscopeResource::create()
{
    const std::shared_ptr<ResourceDependence> dependencies = getDependencies();
    if (!dependencies->first())
        return false;
    ModuleInterface *module = dependencies->module();
    if (!module || !bindModule(module))
        return false;
    m_d->module = module;
    connect(module, &ModuleInterface::errorOccured, this, &ResourceInterface::setError);
    connect(this, &ResourceInterface::errorOccured, this,
            &MezzanineOscilloscopeResource::stopPolling);
    // Connected before any view listens, so a view that hears of the error reads the records
    // in force, not the ones the module refused.
    connect(this, &ResourceInterface::errorOccured, this,
            &MezzanineOscilloscopeResource::returnToSettingsInForce);
    return true;
}

void MezzanineOscilloscopeResource::noteRecordsInForce()
{
    m_d->inForce =
            Internal::Settings {m_d->channels, m_d->math, m_d->trigger, m_d->time, m_d->xIndex};
}

void MezzanineOscilloscopeResource::takenChannel(
        const DigitalOscilloscopeChannelParameters &channel)
{
    if (channel.channel < 0 || channel.channel >= int(m_d->inForce.channels.size()))
        return;
    m_d->inForce.channels[size_t(channel.channel)] = channel;
    m_d->taken = true;
}

void MezzanineOscilloscopeResource::takenMath(const DigitalOscilloscopeMathChannelParameters &math)
{
    m_d->inForce.math = math;
    m_d->taken = true;
}

// The prehistory goes with the time base, not with the events.
void MezzanineOscilloscopeResource::takenTrigger(
        const DigitalOscilloscopeTriggerParameters &trigger)
{
    const double prehistory = m_d->inForce.trigger.prehistory;
    m_d->inForce.trigger = trigger;
    m_d->inForce.trigger.prehistory = prehistory;
    m_d->taken = true;
}

// The time base shown is the index the time record belongs to.
void MezzanineOscilloscopeResource::takenTime(const DigitalOscilloscopeTimeParameters &time,
                                              double prehistory)
{
    m_d->inForce.time = time;
    m_d->inForce.xIndex = m_d->xIndex;
    m_d->inForce.trigger.prehistory = prehistory;
    m_d->taken = true;
}

void MezzanineOscilloscopeResource::returnToSettingsInForce()
{
    QMutexLocker locker(&m_mutex);
    if (m_partlyTaken)
        m_partlyTaken();
    m_d->channels = m_d->inForce.channels;
    m_d->math = m_d->inForce.math;
    m_d->trigger = m_d->inForce.trigger;
    m_d->time = m_d->inForce.time;
    m_d->xIndex = m_d->inForce.xIndex;
}

DigitalOscilloscopeTimeParameters MezzanineOscilloscopeResource::frameTimeParameters() const
{
    return m_d->armedTime.value_or(m_d->time);
}

DigitalOscilloscopeStartType MezzanineOscilloscopeResource::startType() const
{
    return m_d->startType;
}

std::optional<DigitalOscilloscopeStartType> MezzanineOscilloscopeResource::runningMode() const
{
    // An instrument in error is read no more.
    if (!m_d->running.load() || isError())
        return std::nullopt;
    return m_d->startType;
}

int MezzanineOscilloscopeResource::rangeIndex(quint8 range, std::size_t count)
{
    return int(std::min<std::size_t>(range, count - 1));
}

bool MezzanineOscilloscopeResource::usableTimeBase(const DigitalOscilloscopeTimeParameters &time)
{
    return validTimeBase(time.period, time.time);
}

void MezzanineOscilloscopeResource::startData()
{
    if (m_d->startType == DigitalOscilloscopeSingle)
        m_d->single.exchange(true);
    connectFrames();
    m_d->armedTime = m_d->inForce.time;
    m_d->module->start();
    // A module that failed to start, or before, has nothing to read until the restart.
    if (!reachable())
        return;
    connect(&m_dataTimer, &QTimer::timeout, m_d->module, &ModuleInterface::dataReading,
            Qt::UniqueConnection);
    m_dataTimer.start();
}

bool MezzanineOscilloscopeResource::reachable() const
{
    return m_d->module && !isError();
}

void MezzanineOscilloscopeResource::stopPolling()
{
    QMutexLocker locker(&m_mutex);
    m_dataTimer.stop();
}

void MezzanineOscilloscopeResource::halt()
{
    m_d->single.exchange(false);
    m_d->forced.exchange(false);
    m_dataTimer.disconnect();
    if (m_d->module)
        disconnectFrames();
    m_dataTimer.stop();
    if (m_d->module)
        m_d->module->stop();
}

void MezzanineOscilloscopeResource::apply()
{
    halt();
    m_d->changed = false;
    configureAndArm();
}

// A call that failed, the halt's included, ends the batch: nothing is configured or armed
// over it. What the calls before it carried the module holds, and configure notes it.
void MezzanineOscilloscopeResource::configureAndArm()
{
    if (!reachable())
        return;
    configure();
    if (reachable())
        startData();
}

void MezzanineOscilloscopeResource::start(DigitalOscilloscopeStartType startType)
{
    QMutexLocker locker(&m_mutex);
    if (!reachable())
        return;
    m_d->changed = false;
    m_d->startType = startType;
    if (m_d->running.load())
        halt();
    m_d->running.exchange(true);
    configureAndArm();
}

void MezzanineOscilloscopeResource::stop()
{
    QMutexLocker locker(&m_mutex);
    halt();
    m_d->running.exchange(false);
}

void MezzanineOscilloscopeResource::forceTrigger()
{
    QMutexLocker locker(&m_mutex);
    if (!reachable() || m_d->startType == freeRunStartType() || !m_d->running.load())
        return;
    halt();
    m_d->changed = false;
    m_dataTimer.setInterval(m_dataInterval);
    if (reachable())
        configureForcedStart();
    m_d->running.exchange(true);
    if (!reachable())
        return;
    m_d->single.exchange(true);
    m_d->forced.exchange(true);
    startData();
}

void MezzanineOscilloscopeResource::changeData(double timeStart, QVector<QVector<double>> &data)
{
    const bool untimed = m_d->startType == freeRunStartType() || m_d->forced.load();
    emit dataChanged(untimed ? 0.0 : timeStart, data);
    // A receiver may have stopped or restarted the acquisition meanwhile; the flags say so.
    if (!m_d->single.load())
        return;
    if (!m_d->forced.load()) {
        stop();
        return;
    }
    m_d->forced.exchange(false);
    m_d->single.exchange(false);
    start(m_d->startType);
}

void MezzanineOscilloscopeResource::configureTimer()
{
    QMutexLocker locker(&m_mutex);
    if (reachable() && m_d->running.load() && m_d->changed)
        apply();
}

void MezzanineOscilloscopeResource::configureChannelParameters(
        DigitalOscilloscopeChannelParameters parameters)
{
    if (parameters.channel != 0 && parameters.channel != 1)
        return;
    QMutexLocker locker(&m_mutex);
    remember(m_d->channels[size_t(parameters.channel)], parameters);
}

std::vector<DigitalOscilloscopeChannelParameters>
MezzanineOscilloscopeResource::channelParameters() const
{
    return m_d->channels;
}

void MezzanineOscilloscopeResource::configureMathChannelParameters(
        DigitalOscilloscopeMathChannelParameters parameters)
{
    QMutexLocker locker(&m_mutex);
    remember(m_d->math, parameters);
}

DigitalOscilloscopeMathChannelParameters
MezzanineOscilloscopeResource::mathChannelParameters() const
{
    return m_d->math;
}

void MezzanineOscilloscopeResource::configureTriggerParameters(
        DigitalOscilloscopeTriggerParameters parameters)
{
    QMutexLocker locker(&m_mutex);
    remember(m_d->trigger, parameters);
}

DigitalOscilloscopeTriggerParameters MezzanineOscilloscopeResource::triggerParameters() const
{
    return m_d->trigger;
}

void MezzanineOscilloscopeResource::configureTimeParameters(
        DigitalOscilloscopeTimeParameters parameters)
{
    QMutexLocker locker(&m_mutex);
    remember(m_d->time, parameters);
}

DigitalOscilloscopeTimeParameters MezzanineOscilloscopeResource::timeParameters() const
{
    return m_d->time;
}

void MezzanineOscilloscopeResource::configureEvaluationTypes(const Lists &lists)
{
    m_d->evaluations = lists;
    m_d->evaluations.resize(size_t(channelCount() + 1));
}

Lists MezzanineOscilloscopeResource::evaluationTypes() const
{
    return m_d->evaluations;
}

void MezzanineOscilloscopeResource::configureChannelYZooms(std::vector<int> zooms)
{
    m_d->yZooms = std::move(zooms);
}

std::vector<int> MezzanineOscilloscopeResource::channelYZooms() const
{
    return m_d->yZooms;
}

void MezzanineOscilloscopeResource::configureChannelXIndex(int index)
{
    // The time base shown belongs to the time record, which an oscilloscope in error keeps.
    if (isError())
        return;
    m_d->xIndex = index;
}

int MezzanineOscilloscopeResource::channelXIndex() const
{
    return m_d->xIndex;
}

void MezzanineOscilloscopeResource::sendPending()
{
    configureTimer();
}

ResourceState MezzanineOscilloscopeResource::storeState()
{
    ResourceState state;
    for (const DigitalOscilloscopeChannelParameters &channel : channelParameters()) {
        const int n = channel.channel;
        state[key("state_%1", n)] = channel.state;
        state[key("range_%1", n)] = int(channel.range);
        state[key("filter_%1", n)] = channel.filter;
        if (storesImpedance())
            state[key("impedance_%1", n)] = channel.impedance;
        state[key("offset_%1", n)] = channel.offset;
        state[key("coupling_%1", n)] = channel.coupling;
    }

    const DigitalOscilloscopeMathChannelParameters math = mathChannelParameters();
    state[QStringLiteral("math_state")] = math.state;
    state[QStringLiteral("math_type")] = math.type;
    state[QStringLiteral("math_offset")] = math.offset;
    state[QStringLiteral("math_sourceA")] = math.sourceA;
    state[QStringLiteral("math_sourceB")] = math.sourceB;

    const DigitalOscilloscopeTriggerParameters trigger = triggerParameters();
    state[QStringLiteral("trigger_channel")] = trigger.channel;
    state[QStringLiteral("trigger_prehistory")] = trigger.prehistory;
    state[QStringLiteral("trigger_mode")] = trigger.mode;
    state[QStringLiteral("trigger_polarity")] = trigger.polarity;
    state[QStringLiteral("trigger_level1")] = trigger.level1;
    state[QStringLiteral("trigger_level2")] = trigger.level2;
    state[QStringLiteral("trigger_time1")] = trigger.time1;
    state[QStringLiteral("trigger_time2")] = trigger.time2;
    // A level is read within its source channel's range.
    state.joinKeys({QStringLiteral("trigger_channel"), QStringLiteral("trigger_level1"),
                    QStringLiteral("trigger_level2"), key("range_%1", trigger.channel)});

    const DigitalOscilloscopeTimeParameters time = timeParameters();
    state[QStringLiteral("period")] = time.period;
    state[QStringLiteral("time")] = time.time;

    const Lists lists = evaluationTypes();
    for (int i = 0; i < int(lists.size()); ++i) {
        const std::vector<EvaluationType> &list = lists[size_t(i)];
        state[key("evaluation_size_%1", i)] = quint64(list.size());
        for (int j = 0; j < int(list.size()); ++j)
            state[key("evaluation_%1_%2", i, j)] = int(list[size_t(j)]);
        state.markList(key("evaluation_size_%1", i),
                       [i](int j) { return key("evaluation_%1_%2", i, j); });
    }
    const std::vector<int> zooms = channelYZooms();
    for (int i = 0; i < int(zooms.size()); ++i)
        state[key("channel%1_zoom", i)] = zooms[size_t(i)];
    state[QStringLiteral("horizontal_index")] = channelXIndex();
    // A time record is read against its index, and the prehistory within the frame of both.
    state.joinKeys({QStringLiteral("horizontal_index"), QStringLiteral("period"),
                    QStringLiteral("time"), QStringLiteral("trigger_prehistory")});
    return state;
}

struct MezzanineOscilloscopeResource::Restored
{
    std::vector<DigitalOscilloscopeChannelParameters> channels;
    DigitalOscilloscopeMathChannelParameters math;
    DigitalOscilloscopeTriggerParameters trigger;
    DigitalOscilloscopeTimeParameters time;
    Lists evaluations;
    std::vector<int> zooms;
    int xIndex = 0;
};

MezzanineOscilloscopeResource::Restored
MezzanineOscilloscopeResource::restored(const ResourceState &state) const
{
    Restored r;
    for (int i = 0; i < channelCount(); ++i)
        r.channels.push_back(restoredChannel(state, i));

    DigitalOscilloscopeMathChannelParameters &math = r.math;
    math.state = restoredChoice(state, Owner, QStringLiteral("math_state"), 0, isSwitchState);
    math.type =
            restoredChoice(state, Owner, QStringLiteral("math_type"), DefaultMathType, isMathType);
    math.offset = restoredSymmetric(state, QStringLiteral("math_offset"), LargestOffset);
    math.sourceA = restoredChoice(state, Owner, QStringLiteral("math_sourceA"), 0, isInputChannel);
    math.sourceB = restoredChoice(state, Owner, QStringLiteral("math_sourceB"), 0, isInputChannel);

    // The prehistory lies within the frame, so the time base is read before the trigger.
    r.xIndex = restoredChoice(state, Owner, QStringLiteral("horizontal_index"), DefaultXIndex,
                              isTimeIndex);
    bool ofAnotherTimeBase = false;
    r.time = restoredTimeBase(state, r.xIndex, ofAnotherTimeBase);
    // A stopped oscilloscope sends no time record for a step of its time base, so it stores
    // the index and the prehistory its panel shows beside the record of its last run. That
    // prehistory lies within the frame of the index under the read-point limit in use, which
    // only the view knows: any limit the view offers is allowed here, and the view brings the
    // prehistory within its own limit when it opens.
    const double frame = ofAnotherTimeBase ? longestScanTime(r.xIndex) : r.time.time;
    r.trigger = restoredTrigger(state, r.channels, frame);

    r.evaluations = restoredEvaluations(state, channelCount() + 1, MaximumEvaluationCount);
    for (int i = 0; i < RowCount; ++i)
        r.zooms.push_back(
                restoredChoice(state, Owner, key("channel%1_zoom", i), DefaultYZoom, isVoltIndex));
    return r;
}

std::set<QString> MezzanineOscilloscopeResource::refusedKeys(const ResourceState &state) const
{
    return quietlyRefusedKeys([&] { restored(state); });
}

void MezzanineOscilloscopeResource::restoreState(const ResourceState &state)
{
    const Restored r = restored(state);
    for (const DigitalOscilloscopeChannelParameters &channel : r.channels)
        configureChannelParameters(channel);
    configureMathChannelParameters(r.math);
    configureTriggerParameters(r.trigger);
    configureTimeParameters(r.time);
    configureEvaluationTypes(r.evaluations);
    configureChannelXIndex(r.xIndex);
    configureChannelYZooms(r.zooms);
    // Before the run sent anything, the module is taken to hold what the run restored.
    QMutexLocker locker(&m_mutex);
    if (!m_d->taken && !isError())
        noteRecordsInForce();
}

DigitalOscilloscopeChannelParameters
MezzanineOscilloscopeResource::restoredChannel(const ResourceState &state, int i) const
{
    const std::size_t rangeCount = supportedRanges().size();
    const std::vector<std::pair<double, QString>> filters = supportedFilters();
    const auto isFilter = [&](int code) {
        return std::any_of(filters.begin(), filters.end(),
                           [&](const std::pair<double, QString> &f) { return f.first == code; });
    };
    DigitalOscilloscopeChannelParameters channel;
    channel.channel = i;
    channel.state =
            restoredChoice(state, Owner, key("state_%1", i), DefaultChannelState, isSwitchState);
    channel.range = quint8(
            restoredChoice(state, Owner, key("range_%1", i), m_d->freshRange, [&](int range) {
                return range >= 0 && std::size_t(range) < rangeCount;
            }));
    channel.filter = restoredChoice(state, Owner, key("filter_%1", i), DefaultFilter, isFilter);
    // The HX2 has only the first impedance and stores none.
    channel.impedance =
            !storesImpedance() || restoredSwitch(state, Owner, key("impedance_%1", i), true);
    channel.offset = restoredSymmetric(state, key("offset_%1", i), LargestOffset);
    channel.coupling = restoredSwitch(state, Owner, key("coupling_%1", i), false);
    return channel;
}

// Levels within the input range of the source channel, as the trigger settings offer them.
DigitalOscilloscopeTriggerParameters MezzanineOscilloscopeResource::restoredTrigger(
        const ResourceState &state,
        const std::vector<DigitalOscilloscopeChannelParameters> &channels, double scanTime) const
{
    DigitalOscilloscopeTriggerParameters trigger;
    trigger.channel =
            restoredChoice(state, Owner, QStringLiteral("trigger_channel"), 0, isInputChannel);
    trigger.prehistory = restoredNumber(state, Owner, QStringLiteral("trigger_prehistory"),
                                        m_d->freshTime.period * PrehistoryPeriods, 0.0, scanTime,
                                        MissingNumber::ReadsAsZero);
    const std::vector<DigitalOscilloscopeEventMode> modes = supportedEventModes();
    trigger.mode = restoredChoice(
            state, Owner, QStringLiteral("trigger_mode"), DefaultTriggerMode,
            [&](int mode) { return std::find(modes.begin(), modes.end(), mode) != modes.end(); });
    trigger.polarity = restoredSwitch(state, Owner, QStringLiteral("trigger_polarity"), false);
    const double range = supportedRanges().at(channels.at(std::size_t(trigger.channel)).range);
    trigger.level1 = restoredSymmetric(state, QStringLiteral("trigger_level1"), range);
    trigger.level2 = restoredSymmetric(state, QStringLiteral("trigger_level2"), range);
    const auto eventTime = [&](const QString &name) {
        return restoredNumber(state, Owner, name, 0.0, 0.0, LongestEventTime,
                              MissingNumber::ReadsAsZero);
    };
    trigger.time1 = eventTime(QStringLiteral("trigger_time1"));
    trigger.time2 = eventTime(QStringLiteral("trigger_time2"));
    return trigger;
}

// A period or scan time outside the module's limits is refused; a pair that is not what the
// view sends for the time base gives the one it sends at first. A key an older state lacks
// is not named.
DigitalOscilloscopeTimeParameters
MezzanineOscilloscopeResource::restoredTimeBase(const ResourceState &state, int timeIndex,
                                                bool &ofAnotherTimeBase) const
{
    const QString periodKey = QStringLiteral("period");
    const QString timeKey = QStringLiteral("time");
    const QVariant storedPeriod = state.value(periodKey);
    const QVariant storedTime = state.value(timeKey);
    const double shortest = shortestPeriod();
    const double longest = longestPeriod() * maximumFramePoints;
    const std::optional<double> period = numberWithin(storedPeriod, shortest, longestPeriod());
    const std::optional<double> time = numberWithin(storedTime, shortest, longest);
    DigitalOscilloscopeTimeParameters restored {period.value_or(m_d->freshTime.period),
                                                time.value_or(m_d->freshTime.time)};
    ofAnotherTimeBase = !agreesWithTimeBase(restored, timeIndex);
    if (ofAnotherTimeBase) {
        restored = OscilloscopeDivisions::timeBase(
                timeIndex, OscilloscopeDivisions::readPointLimits[0], roundPeriodFunction());
        reportRefusedKey(periodKey, QString());
        reportRefusedKey(timeKey, QString());
    }
    if (!period && storedPeriod.isValid())
        reportRefusedNumber(Owner, periodKey, storedPeriod, shortest, longestPeriod(),
                            restored.period);
    if (!time && storedTime.isValid())
        reportRefusedNumber(Owner, timeKey, storedTime, shortest, longest, restored.time);
    return restored;
}

double MezzanineOscilloscopeResource::longestScanTime(int timeIndex) const
{
    const std::function<double(double, double)> rule = roundPeriodFunction();
    double longest = 0.0;
    for (quint64 limit : OscilloscopeDivisions::readPointLimits)
        longest = std::max(longest, OscilloscopeDivisions::timeBase(timeIndex, limit, rule).time);
    return longest;
}

// What the view sends for the time base under one of its read-point limits. A new resource's
// record belongs to no time base: its view sends one when it opens.
bool MezzanineOscilloscopeResource::agreesWithTimeBase(
        const DigitalOscilloscopeTimeParameters &time, int timeIndex) const
{
    if (time == m_d->freshTime)
        return true;
    const std::function<double(double, double)> rule = roundPeriodFunction();
    return std::any_of(OscilloscopeDivisions::readPointLimits.begin(),
                       OscilloscopeDivisions::readPointLimits.end(), [&](quint64 limit) {
                           const DigitalOscilloscopeTimeParameters sent =
                                   OscilloscopeDivisions::timeBase(timeIndex, limit, rule);
                           return near(time.period, sent.period) && near(time.time, sent.time);
                       });
}
