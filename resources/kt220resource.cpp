#include "resources/kt220resource.h"

#include "hardware/facilitiesrequirementsfactory.h"
#include "hardware/facilitiesrequirementsinterface.h"
#include "hardware/modules/kt220/kt220module.h"
#include "resources/resourcedependence.h"
#include "resources/storedvalue.h"

namespace {
const QString VoltageKey = QStringLiteral("voltage");
const QString CurrentKey = QStringLiteral("current");
const QString Owner = QStringLiteral("power supply");

// Bits of the instrument's state word, in the order they decide the regulation state.
constexpr struct
{
    int bit;
    PowerSupplyModeType mode;
} StateBits[] = {
        {4, PowerSupplyOverRegulation},
        {1, PowerSupplyConstantCurrent},
        {2, PowerSupplyConstantVoltage},
};
} // namespace

KT220Resource::KT220Resource(QObject *parent)
    : PowerSupplyResource(parent)
    , m_setPointsInForce(m_options.voltage, m_options.current)
    , m_readingTimer(this)
    , m_applyTimer(this)
{
    m_channelsCount = 1;
    m_readingTimer.setInterval(ReadingIntervalMs);
    m_readingTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_readingTimer, &QTimer::timeout, this, &KT220Resource::read);
    m_applyTimer.setInterval(ApplyIntervalMs);
    connect(&m_applyTimer, &QTimer::timeout, this, &KT220Resource::apply);

    const FacilitiesRequirementsFactory requirementsFactory;
    const ModuleTypes moduleType = ModuleTypeKT220;
    getDependencies()->add(moduleType,
                           std::shared_ptr<FacilitiesRequirementsInterface>(
                                   requirementsFactory.create(moduleType)));
}

KT220Resource::~KT220Resource() = default;

QString KT220Resource::type() const
{
    return QStringLiteral("KT220 Power Supply");
}

bool KT220Resource::create()
{
    const std::shared_ptr<ResourceDependence> dependencies = getDependencies();
    if (!dependencies->first())
        return false;
    auto *module = qobject_cast<KT220Module *>(dependencies->module());
    if (!module)
        return false;
    {
        QWriteLocker locker(&m_lock);
        m_module = module;
    }
    connect(module, &ModuleInterface::errorOccured, this, &ResourceInterface::setError);
    // In error until the program starts again: the failing instrument is read no more.
    connect(this, &ResourceInterface::errorOccured, &m_readingTimer, &QTimer::stop);
    // Connected before any view listens, so a view that hears of the error reads the set
    // points in force, not the ones the instrument refused.
    connect(this, &ResourceInterface::errorOccured, this, &KT220Resource::returnToSetPointsInForce);
    m_readingTimer.start();
    return true;
}

KT220Module *KT220Resource::boundModule() const
{
    QReadLocker locker(&m_lock);
    return m_module;
}

KT220Module *KT220Resource::reachableModule() const
{
    return isError() ? nullptr : boundModule();
}

void KT220Resource::setOutputOptions(int, PowerSupplyOutputOptions const &options)
{
    // A supply in error takes its switch-off and nothing more: it keeps the set points it is
    // known to have, and is not marked on when nothing can switch it on.
    if (isError() && options.enabled)
        return;
    bool switchOn = false;
    bool switchOff = false;
    {
        QWriteLocker locker(&m_lock);
        const bool wasStopped = m_stopped;
        m_options = options;
        m_changed = true;
        if (!wasStopped && !options.enabled) {
            m_stopped = true;
            switchOff = true;
        } else if (wasStopped && options.enabled) {
            m_stopped = false;
            switchOn = true;
        }
    }
    if (switchOff) {
        m_applyTimer.stop();
        switchOffOutput();
    } else if (switchOn) {
        apply();
        if (!m_applyTimer.isActive())
            m_applyTimer.start();
    }
}

PowerSupplyOutputOptions KT220Resource::outputOptions(int) const
{
    return m_options;
}

int KT220Resource::output(int, double &voltage, double &current)
{
    KT220Module *module = boundModule();
    if (!module)
        return 0;
    // In error nothing is read: the failure that put it there is the answer.
    if (isError())
        return module->status();
    return module->getOutput(voltage, current);
}

PowerSupplyModeType KT220Resource::mode(int)
{
    KT220Module *module = reachableModule();
    int state = 0;
    if (!module || module->getState(state) != 0)
        return PowerSupplyNoMode;
    for (const auto &entry : StateBits) {
        if (state & entry.bit)
            return entry.mode;
    }
    return PowerSupplyNoMode;
}

void KT220Resource::read()
{
    // Its readings end with its error: a reading not taken is not shown as one.
    if (isError())
        return;
    double voltage = 0.0;
    double current = 0.0;
    output(0, voltage, current);
    // A call that failed ends the reading: what it left is no reading, and the last one stands
    // in every view while the supply may still drive its load.
    if (isError())
        return;
    const PowerSupplyModeType regulation = mode(1);
    if (isError())
        return;
    emit outputChanged(0, voltage, current);
    emit modeChanged(0, regulation);
}

bool KT220Resource::takePending(PowerSupplyOutputOptions &pending)
{
    QWriteLocker locker(&m_lock);
    if (!m_changed)
        return false;
    m_changed = false;
    pending = m_options;
    return true;
}

void KT220Resource::write(const PowerSupplyOutputOptions &options)
{
    // The gate before every call: the first that fails ends the batch, and the output is not
    // switched over set points the instrument refused. Each call taken is noted at once: a
    // failure of the next one falls back to it before any view hears of the error.
    KT220Module *module = reachableModule();
    if (!module)
        return;
    module->configureVoltage(options.voltage);
    if (!reachableModule())
        return;
    {
        QWriteLocker locker(&m_lock);
        m_setPointsInForce.first = options.voltage;
    }
    module->configureCurrentLimit(options.current);
    if (!reachableModule())
        return;
    {
        QWriteLocker locker(&m_lock);
        m_setPointsInForce.second = options.current;
    }
    module->setEnabled(options.enabled);
    if (!reachableModule())
        return;
    QWriteLocker locker(&m_lock);
    m_enabledInForce = options.enabled;
}

void KT220Resource::returnToSetPointsInForce()
{
    QWriteLocker locker(&m_lock);
    // Nothing more reaches a supply in error, so nothing more is pending either.
    m_changed = false;
    // The switch-off still goes to an output shown off (m_stopped stays as it is): whatever
    // the failed batch left, an instrument in error is switched off when asked. An output that
    // refused its switch-off is on, and is switched off when asked again.
    m_options.enabled = m_enabledInForce;
    if (m_enabledInForce)
        m_stopped = false;
    m_options.voltage = m_setPointsInForce.first;
    m_options.current = m_setPointsInForce.second;
}

void KT220Resource::apply()
{
    PowerSupplyOutputOptions pending;
    if (takePending(pending))
        write(pending);
}

void KT220Resource::start()
{
    if (isError())
        return;
    {
        QWriteLocker locker(&m_lock);
        m_stopped = false;
    }
    apply();
    if (!m_applyTimer.isActive())
        m_applyTimer.start();
}

int KT220Resource::stop()
{
    m_applyTimer.stop();
    {
        QWriteLocker locker(&m_lock);
        m_stopped = true;
    }
    return switchOffOutput();
}

// A switch-off reaches an instrument in error too: it is one of its stops.
int KT220Resource::switchOffOutput()
{
    KT220Module *module = boundModule();
    const int status = module ? module->setEnabled(false) : 0;
    if (module && status == 0) {
        QWriteLocker locker(&m_lock);
        m_enabledInForce = false;
    }
    return status;
}

void KT220Resource::stopOutputs()
{
    bool running = false;
    {
        QWriteLocker locker(&m_lock);
        running = !m_stopped;
        m_options.enabled = false;
    }
    if (running)
        stop();
}

void KT220Resource::sendPending()
{
    bool on = false;
    {
        QReadLocker locker(&m_lock);
        on = !m_stopped;
    }
    if (on)
        apply();
}

ResourceState KT220Resource::storeState()
{
    const PowerSupplyOutputOptions options = outputOptions(0);
    ResourceState state;
    state[VoltageKey] = options.voltage;
    state[CurrentKey] = options.current;
    return state;
}

PowerSupplyOutputOptions KT220Resource::restoredOptions(const ResourceState &state) const
{
    PowerSupplyOutputOptions options = outputOptions(0);
    const PowerSupplyOutputOptions fresh;
    options.voltage = restoredNumber(state, Owner, VoltageKey, fresh.voltage,
                                     options.voltageMinimum, options.voltageMaximum);
    options.current = restoredNumber(state, Owner, CurrentKey, fresh.current,
                                     options.currentMinimum, options.currentMaximum);
    options.enabled = false;
    return options;
}

std::set<QString> KT220Resource::refusedKeys(const ResourceState &state) const
{
    return quietlyRefusedKeys([&] { restoredOptions(state); });
}

void KT220Resource::restoreState(const ResourceState &state)
{
    setOutputOptions(0, restoredOptions(state));
    // What the run restored is what the instrument is known to hold until a call of this run
    // takes another set point: set points typed with the output off are sent to it by nothing.
    if (isError())
        return;
    QWriteLocker locker(&m_lock);
    m_setPointsInForce = std::make_pair(m_options.voltage, m_options.current);
}
