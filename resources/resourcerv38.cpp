#include "resources/resourcerv38.h"

#include "hardware/facilitiesrequirementsfactory.h"
#include "hardware/facilitiesrequirementsinterface.h"
#include "hardware/modules/rv31/rv31module.h"
#include "resources/resourcedependence.h"
#include "resources/storedvalue.h"

#include <QMutexLocker>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>

const QVector<double> wireResistanceRanges {100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
const QVector<double> voltageRanges {0.1, 1, 10, 100, 400};
const QVector<double> periodFrequencyRanges {0.1, 1, 10, 100, 300};
const QVector<double> alternatingCurrentRanges {1, 3};
const QVector<double> directCurrentRanges {0.01, 0.1, 1, 3};
const QVector<double> hz50IntegrationTime {3.33e-5, 6.67e-5, 1.33e-4, 5e-4, 1e-3,
                                           2e-3,    0.01,    0.02,    0.2,  2};
const QVector<double> hz60IntegrationTime {3.33e-5, 6.67e-5, 1.33e-4, 5e-4,  1e-3,
                                           2e-3,    0.01,    0.0167,  0.167, 1.67};
const QVector<double> frequencyIntegrationTime {0.01, 0.1, 1};
const QVector<int> filterValues {5, 20, 200};
const QVector<int> powerFrequencyValues {50, 60};
const QMap<FunctionsMode, QVector<double>> rangeSettings {
        {FunctionFrequency, periodFrequencyRanges},
        {FunctionPeriod, periodFrequencyRanges},
        {FunctionFourWireResistance, wireResistanceRanges},
        {FunctionTwoWireResistance, wireResistanceRanges},
        {FunctionAcVoltage, voltageRanges},
        {FunctionDcVoltage, voltageRanges},
        {FunctionAcCurrent, alternatingCurrentRanges},
        {FunctionDcCurrent, directCurrentRanges},
        {FunctionContinuity, wireResistanceRanges},
};

const std::vector<EvaluationType> ResourceRV38::DefaultEvaluations {
        EvaluationAmplitude,  EvaluationMaximum, EvaluationPeriod, EvaluationMinimum,
        EvaluationPeakToPeak, EvaluationMean,    EvaluationRms,    EvaluationFrequency};

namespace {

constexpr double AutomaticRange = -1.0;
constexpr double LongestIntegrationTime = 2.0; // the longest entry of the time tables
constexpr int AutoZeroLast = 2; // before each measurement
constexpr double LongestDelay = 60.0; // the view's longest trigger delay, seconds
// The history plot's spans the view offers, in seconds.
constexpr double ShortestScanTime = 1.0;
constexpr double LongestScanTime = 30.0;
const QString Owner = QStringLiteral("multimeter");
// Start options: a trigger of one measurement, immediate or after the delay on an edge.
constexpr unsigned char ImmediateStart = 0;
constexpr unsigned char TriggeredStart = 1;
constexpr quint64 StartCount = 1;
constexpr double ImmediateStartTime = 0.002;

QString key(const char *pattern, int n)
{
    return QString::fromLatin1(pattern).arg(n);
}

FunctionsMode tableFunction(FunctionsMode function)
{
    return FunctionsMode(std::clamp<int>(function, FunctionsModeFirst, FunctionsModeLast));
}

int nearestPowerFrequency(int frequency)
{
    int nearest = powerFrequencyValues.front();
    for (int value : powerFrequencyValues) {
        if (std::llabs(qint64(value) - frequency) < std::llabs(qint64(nearest) - frequency))
            nearest = value;
    }
    return nearest;
}

// The record as the module can take it. Values from the view's controls pass unchanged; a
// restored state may hold anything, and the record keeps what it holds.
DigitalGeneratorMainParameters programmable(const DigitalGeneratorMainParameters &record)
{
    DigitalGeneratorMainParameters p = record;
    p.function = tableFunction(record.function);
    if (std::isnan(p.range))
        p.range = AutomaticRange;
    else if (p.range > 0.0)
        p.range = std::min(p.range, rangeSettings.value(p.function).back());
    p.filter_index = std::clamp(p.filter_index, 0, int(filterValues.size()) - 1);
    p.power_frequency = nearestPowerFrequency(p.power_frequency);
    p.point_count = std::clamp(p.point_count, 0, ResourceRV38::MaximumPointCount);
    if (!(p.integration_time > 0.0)) // also NaN
        p.integration_time = 0.0;
    p.integration_time = std::min(p.integration_time, LongestIntegrationTime);
    if (!std::isfinite(p.delay_time) || p.delay_time < 0.0)
        p.delay_time = 0.0;
    return p;
}

bool isFunction(int function)
{
    return function >= FunctionsModeFirst && function <= FunctionsModeLast;
}

// Automatic (0 or the resource's own -1), or one of the function's ranges.
bool isRange(FunctionsMode function, double range)
{
    return (range >= AutomaticRange && range <= 0.0)
            || rangeSettings.value(function).contains(range);
}

bool isIntegrationTime(double time)
{
    return hz50IntegrationTime.contains(time) || hz60IntegrationTime.contains(time)
            || frequencyIntegrationTime.contains(time);
}

// A measurement: the list never holds "no measurement", which the program does not write.
bool isEvaluationType(int type)
{
    return type >= EvaluationTypeFirst && type <= EvaluationTypeLast;
}

// A list that is refused gives the fresh list whole; a missing length an empty list, as an
// older state without evaluations had.
std::vector<EvaluationType> restoredEvaluations(const ResourceState &state)
{
    const std::optional<std::vector<int>> stored = restoredList(
            state, Owner, QStringLiteral("evaluation_size"),
            [](int i) { return key("evaluation_%1", i); }, ResourceRV38::MaximumEvaluationCount,
            isEvaluationType, QStringLiteral("the list of a new multimeter"));
    if (!stored)
        return ResourceRV38::DefaultEvaluations;
    std::vector<EvaluationType> evaluations;
    for (int type : *stored)
        evaluations.push_back(EvaluationType(type));
    return evaluations;
}

// The time the module takes for one package, cut to whole milliseconds, never below the
// minimum.
int dataInterval(const DigitalGeneratorMainParameters &record)
{
    const DigitalGeneratorMainParameters p = programmable(record);
    const double t = p.point_count * p.integration_time * 1000.0;
    if (!(t >= ResourceRV38::MinimumIntervalMs))
        return ResourceRV38::MinimumIntervalMs;
    return int(std::min(t, double(std::numeric_limits<int>::max())));
}

} // namespace

struct ResourceRV38::Internal
{
    DigitalGeneratorMainParameters main;
    DigitalGeneratorAdditionalParameters additional;
    DigitalGeneratorUIParameters ui;
    std::vector<EvaluationType> evaluations = DefaultEvaluations;
    QPointer<RV31Module> module; // not owned
    std::atomic<bool> running {false};
    std::atomic<bool> forced {false};
    MeasurementType mode = MeasurementOnePackage;
    std::optional<Package> lastPackage;
    std::optional<OverRange> lastOverRange;
    // The records the module holds: each setting from the call that took it, or, before a call
    // of this run took it, as the run restored it (a fresh resource's before any restore).
    struct Settings
    {
        DigitalGeneratorMainParameters main;
        DigitalGeneratorAdditionalParameters additional;
    };
    Settings inForce;
};

ResourceRV38::ResourceRV38(QObject *parent)
    : ResourceInterface(parent)
    , m_d(std::make_unique<Internal>())
{
    m_d->main.ranges = rangeSettings.value(m_d->main.function);
    m_d->inForce = Internal::Settings {m_d->main, m_d->additional};

    const FacilitiesRequirementsFactory requirementsFactory;
    getDependencies()->add(ModuleTypeRV31,
                           std::shared_ptr<FacilitiesRequirementsInterface>(
                                   requirementsFactory.create(ModuleTypeRV31)));

    m_dataTimer.setTimerType(Qt::PreciseTimer);
    m_dataTimer.setInterval(dataInterval(m_d->main));
}

ResourceRV38::~ResourceRV38() = default;

QString ResourceRV38::type() const
{
    return QStringLiteral("RV31");
}

QString ResourceRV38::viewType() const
{
    return QStringLiteral("Digital Multimeter");
}

bool ResourceRV38::create()
{
    const std::shared_ptr<ResourceDependence> dependencies = getDependencies();
    if (!dependencies->first())
        return false;
    auto *module = qobject_cast<RV31Module *>(dependencies->module());
    if (!module)
        return false;
    m_d->module = module;
    connect(module, &ModuleInterface::errorOccured, this, &ResourceInterface::setError);
    // In error until the program starts again: the failing instrument is read no more.
    connect(this, &ResourceInterface::errorOccured, &m_dataTimer, &QTimer::stop);
    // Connected before any view listens, so a view that hears of the error reads the records
    // in force, not the ones the module refused.
    connect(this, &ResourceInterface::errorOccured, this, &ResourceRV38::returnToSettingsInForce);
    return true;
}

void ResourceRV38::returnToSettingsInForce()
{
    m_d->main = m_d->inForce.main;
    m_d->additional = m_d->inForce.additional;
}

int ResourceRV38::configure()
{
    RV31Module *module = m_d->module.data();
    m_dataTimer.setInterval(dataInterval(m_d->main));
    const DigitalGeneratorMainParameters main = m_d->main;
    const DigitalGeneratorMainParameters p = programmable(main);
    const DigitalGeneratorAdditionalParameters additional = m_d->additional;
    if (m_d->mode == MeasurementTriggered)
        module->configureStartOptions(TriggeredStart, StartCount, p.delay_time, false, p.rise_fall);
    else
        module->configureStartOptions(ImmediateStart, StartCount, ImmediateStartTime, false, false);
    // The module knows continuity as the 2-wire resistance it measures.
    const int function =
            p.function == FunctionContinuity ? FunctionTwoWireResistance : int(p.function);
    // The gate after every call that reaches the driver: the first that fails ends the batch.
    // What a call carried is in force from the call on, noted before the next can fail, so
    // that the fall-back to it comes before any view hears of the error.
    DigitalGeneratorMainParameters &taken = m_d->inForce.main;
    int status = module->configureMeasurement(function, p.range <= 0.0, p.range, p.integration_time,
                                              p.filter_index, p.impedance);
    if (!reachable())
        return status;
    taken.function = main.function;
    taken.ranges = main.ranges;
    taken.range = main.range;
    taken.integration_time = main.integration_time;
    taken.filter_index = main.filter_index;
    taken.impedance = main.impedance;
    status = module->configureLineFrequency(p.power_frequency);
    if (!reachable())
        return status;
    taken.power_frequency = main.power_frequency;
    status = module->configureSampleCount(p.point_count);
    if (!reachable())
        return status;
    taken.point_count = main.point_count;
    status = module->configurePacketCount(p.point_count);
    if (!reachable())
        return status;
    // The start options: the triggered run's delay and edge go with them.
    status = module->configureTrigger();
    if (!reachable())
        return status;
    taken.delay_time = main.delay_time;
    taken.rise_fall = main.rise_fall;
    status = module->configureAutoZero(double(std::clamp(additional.auto_zero, 0, AutoZeroLast)));
    if (!reachable())
        return status;
    m_d->inForce.additional = additional;
    return module->configure();
}

void ResourceRV38::startData()
{
    RV31Module *module = m_d->module.data();
    connect(module, &RV31Module::dataChanged, this, &ResourceRV38::changeData,
            Qt::UniqueConnection);
    connect(module, &RV31Module::overMeasurement, this, &ResourceRV38::overMeasurementData,
            Qt::UniqueConnection);
    module->start();
    if (isError())
        return;
    connect(&m_dataTimer, &QTimer::timeout, module, &ModuleInterface::dataReading,
            Qt::UniqueConnection);
    m_dataTimer.setSingleShot(false);
    m_dataTimer.start();
}

void ResourceRV38::stopData()
{
    RV31Module *module = m_d->module.data();
    if (module) {
        disconnect(module, &RV31Module::dataChanged, this, &ResourceRV38::changeData);
        disconnect(module, &RV31Module::overMeasurement, this, &ResourceRV38::overMeasurementData);
    }
    m_dataTimer.stop();
    m_dataTimer.disconnect();
    if (module)
        module->stop();
}

bool ResourceRV38::reachable() const
{
    return m_d->module && !isError();
}

void ResourceRV38::restart()
{
    // Every road that programs the module comes through here or asks the same: a multimeter
    // in error gets nothing more but its stop.
    if (!reachable())
        return;
    if (m_d->running.load())
        stopData();
    // Set before the batch: a module left half programmed by a failure still gets its stop.
    m_d->running.exchange(true);
    if (!reachable())
        return;
    configure();
    if (reachable())
        startData();
}

void ResourceRV38::start(MeasurementType mode)
{
    QMutexLocker locker(&m_mutex);
    if (!reachable())
        return;
    // A trigger forced in an earlier run must not turn this one into the triggered mode.
    m_d->forced.exchange(false);
    m_d->mode = mode;
    restart();
}

void ResourceRV38::stop()
{
    QMutexLocker locker(&m_mutex);
    stopData();
    m_d->running.exchange(false);
    m_d->forced.exchange(false);
}

std::optional<MeasurementType> ResourceRV38::runningMode() const
{
    // An instrument in error is read no more, though its stop is still owed.
    if (!m_d->running.load() || isError())
        return std::nullopt;
    return m_d->mode;
}

void ResourceRV38::stopOutputs()
{
    QMutexLocker locker(&m_mutex);
    if (!m_d->running.load())
        return;
    // At the program's close the modules close before the workspace lets its resources go; a
    // closed module has no session left to stop, only the timer that would read it.
    const RV31Module *module = m_d->module.data();
    if (module && module->state() == ModuleInterface::NotInitialized) {
        m_dataTimer.stop();
        m_d->running.exchange(false);
        return;
    }
    stop();
}

void ResourceRV38::configureMainParameters(const DigitalGeneratorMainParameters &parameters)
{
    QMutexLocker locker(&m_mutex);
    // A multimeter in error keeps the settings it is known to have: a change would never reach
    // it, and a view made later must not show it as in force.
    if (isError())
        return;
    DigitalGeneratorMainParameters main = parameters;
    main.point_count = std::max(0, parameters.point_count);
    // A view made anew over a running multimeter sends the record it read: nothing changed,
    // and the measurement goes on uninterrupted.
    if (main == m_d->main)
        return;
    m_d->main = main;
    m_dataTimer.setInterval(dataInterval(m_d->main));
    if (m_d->running.load())
        restart();
}

void ResourceRV38::configureAdditionalParameters(
        const DigitalGeneratorAdditionalParameters &parameters)
{
    QMutexLocker locker(&m_mutex);
    if (isError() || parameters == m_d->additional)
        return;
    m_d->additional = parameters;
    if (m_d->running.load())
        restart();
}

void ResourceRV38::configureUIParameters(const DigitalGeneratorUIParameters &parameters)
{
    QMutexLocker locker(&m_mutex);
    m_d->ui = parameters;
}

void ResourceRV38::configureEvaluationTypes(const std::vector<EvaluationType> &types)
{
    m_d->evaluations = types;
}

std::vector<EvaluationType> ResourceRV38::evaluationTypes() const
{
    return m_d->evaluations;
}

DigitalGeneratorMainParameters ResourceRV38::mainParameters() const
{
    return m_d->main;
}

DigitalGeneratorAdditionalParameters ResourceRV38::additionalParameters() const
{
    return m_d->additional;
}

DigitalGeneratorUIParameters ResourceRV38::uiParameters() const
{
    return m_d->ui;
}

void ResourceRV38::startAutoZero()
{
    QMutexLocker locker(&m_mutex);
    if (!reachable())
        return;
    if (m_d->running.load())
        stopData();
    m_d->running.exchange(true);
    if (reachable())
        m_d->module->startAutoZero();
    if (reachable())
        startData();
}

void ResourceRV38::forceTriggers()
{
    QMutexLocker locker(&m_mutex);
    if (!reachable() || !m_d->running.load() || m_d->mode != MeasurementTriggered)
        return;
    m_d->forced.exchange(true);
    m_d->mode = MeasurementOnePackage;
    restart();
}

void ResourceRV38::changeData(double timeStart, QVector<double> values)
{
    if (!isError()) {
        m_d->lastPackage = Package {timeStart, values, m_d->inForce.main};
        m_d->lastOverRange.reset();
    }
    emit dataChanged(timeStart, values);
    finishPackage();
}

void ResourceRV38::overMeasurementData(double timeStart, int pointCount)
{
    if (!isError())
        m_d->lastOverRange = OverRange {timeStart, pointCount, m_d->inForce.main};
    emit overMeasurement(timeStart, pointCount);
    finishPackage();
}

const std::optional<ResourceRV38::Package> &ResourceRV38::lastPackage() const
{
    return m_d->lastPackage;
}

const std::optional<ResourceRV38::OverRange> &ResourceRV38::lastOverRange() const
{
    return m_d->lastOverRange;
}

void ResourceRV38::finishPackage()
{
    QMutexLocker locker(&m_mutex);
    // A receiver of the package may have stopped acquisition meanwhile; it stays stopped.
    if (!m_d->running.load())
        return;
    if (m_d->forced.exchange(false)) {
        m_d->mode = MeasurementTriggered;
        restart();
        return;
    }
    if (m_d->mode == MeasurementOnePackage) {
        stopData();
        m_d->running.exchange(false);
    }
}

ResourceState ResourceRV38::storeState()
{
    const DigitalGeneratorMainParameters main = mainParameters();
    ResourceState state;
    state[QStringLiteral("function")] = int(main.function);
    state[QStringLiteral("range")] = main.range;
    state.joinKeys({QStringLiteral("function"), QStringLiteral("range")});
    state[QStringLiteral("filter_index")] = main.filter_index;
    state[QStringLiteral("impedance")] = main.impedance;
    state[QStringLiteral("power_frequency")] = main.power_frequency;
    state[QStringLiteral("point_count")] = main.point_count;
    state[QStringLiteral("integration_time")] = main.integration_time;
    state[QStringLiteral("delay_time")] = main.delay_time;
    state[QStringLiteral("rise_fall")] = main.rise_fall;
    state[QStringLiteral("auto_zero")] = additionalParameters().auto_zero;
    const std::vector<EvaluationType> evaluations = evaluationTypes();
    state[QStringLiteral("evaluation_size")] = int(evaluations.size());
    for (int i = 0; i < int(evaluations.size()); ++i)
        state[key("evaluation_%1", i)] = int(evaluations[size_t(i)]);
    state.markList(QStringLiteral("evaluation_size"),
                   [](int i) { return key("evaluation_%1", i); });
    state[QStringLiteral("scanTime")] = uiParameters().scanTime;
    return state;
}

struct ResourceRV38::Restored
{
    DigitalGeneratorMainParameters main;
    DigitalGeneratorAdditionalParameters additional;
    std::vector<EvaluationType> evaluations;
    double scanTime = 0.0;
};

ResourceRV38::Restored ResourceRV38::restored(const ResourceState &state) const
{
    const DigitalGeneratorMainParameters fresh;
    Restored r;
    DigitalGeneratorMainParameters &main = r.main;
    main = mainParameters();
    main.function = FunctionsMode(
            restoredChoice(state, Owner, QStringLiteral("function"), fresh.function, isFunction));
    main.range = restoredListedNumber(state, Owner, QStringLiteral("range"), fresh.range,
                                      [&](double range) { return isRange(main.function, range); });
    main.filter_index =
            restoredChoice(state, Owner, QStringLiteral("filter_index"), fresh.filter_index,
                           [](int index) { return index >= 0 && index < filterValues.size(); });
    main.impedance = restoredSwitch(state, Owner, QStringLiteral("impedance"), fresh.impedance);
    main.power_frequency =
            restoredChoice(state, Owner, QStringLiteral("power_frequency"), fresh.power_frequency,
                           [](int frequency) { return powerFrequencyValues.contains(frequency); });
    main.point_count =
            restoredChoice(state, Owner, QStringLiteral("point_count"), fresh.point_count,
                           [](int count) { return count >= 1 && count <= MaximumPointCount; });
    main.integration_time = restoredListedNumber(state, Owner, QStringLiteral("integration_time"),
                                                 fresh.integration_time, isIntegrationTime);
    main.delay_time = restoredNumber(state, Owner, QStringLiteral("delay_time"), fresh.delay_time,
                                     0.0, LongestDelay);
    main.rise_fall = restoredSwitch(state, Owner, QStringLiteral("rise_fall"), fresh.rise_fall);
    main.ranges = rangeSettings.value(main.function);
    r.additional.auto_zero =
            restoredChoice(state, Owner, QStringLiteral("auto_zero"), r.additional.auto_zero,
                           [](int mode) { return mode >= 0 && mode <= AutoZeroLast; });
    r.evaluations = restoredEvaluations(state);
    r.scanTime = restoredNumber(state, Owner, QStringLiteral("scanTime"),
                                DigitalGeneratorUIParameters().scanTime, ShortestScanTime,
                                LongestScanTime);
    return r;
}

std::set<QString> ResourceRV38::refusedKeys(const ResourceState &state) const
{
    return quietlyRefusedKeys([&] { restored(state); });
}

void ResourceRV38::restoreState(const ResourceState &state)
{
    const Restored r = restored(state);
    configureMainParameters(r.main);
    configureAdditionalParameters(r.additional);
    {
        QMutexLocker locker(&m_mutex);
        m_d->ui.scanTime = r.scanTime;
    }
    configureEvaluationTypes(r.evaluations);
    // A run that sent nothing yet holds what it restored.
    QMutexLocker locker(&m_mutex);
    if (!m_d->running.load() && !isError())
        m_d->inForce = Internal::Settings {m_d->main, m_d->additional};
}
