/*
 * Drives a multimeter mezzanine: init checks the slot, opens a session and connects it to the
 * carrier's main session at the module's position. The configure methods send measurement, line
 * frequency, sample count, packet size and trigger settings to the driver, while the period and
 * the reading buffer are kept here for local use. performDataReading asks how many readings are
 * ready, reads that many into m_readings and emits them with a time stamp that advances by
 * readings × period per package and returns to 0 on stop. In demonstration mode the configure,
 * start and reading paths skip the driver and produce a noisy sine block instead.
 */
#include "hardware/modules/rv31/rv31module.h"

#include "hardware/drivercall.h"
#include "hardware/mezzanineslot.h"

#include "zqrv31.h"

#include <QByteArray>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace {

// Passed to zqrv31_mode_readData together with the packet size.
constexpr ViInt16 ReadMode = 2;
constexpr int DemoMinimumReadings = 11; // smaller blocks are simulated with 10 readings
constexpr int DemoReadings = 10;

// Any status within the inclusive bounds counts as an over-range warning.
bool isOverRange(ViStatus status)
{
    return status >= ZQRV31_WARN_OVER_RANGE_FIRST && status <= ZQRV31_WARN_OVER_RANGE_LAST;
}

} // namespace

RV31Module::RV31Module(QObject *parent)
    : ModuleInterface(parent)
    , m_random(std::make_unique<std::random_device>())
{
    setType(ModuleTypeRV31);
    setBase(QStringLiteral("VXI"));
}

RV31Module::~RV31Module() = default;

QString RV31Module::namePrefix() const
{
    return tr("RV31");
}

int RV31Module::performInit()
{
    // A nonzero slot check result becomes init's result before any session is opened.
    const int slot = checkMezzanineSlot(this, ZQRV31_MODULE_CODE, PRALUNE_CALL_SITE);
    if (slot != 0)
        return slot;
    ViSession session = 0;
    const QByteArray resource = path().toLatin1();
    if (PRALUNE_DRIVER_FAILED(zqrv31_init(resource.constData(), VI_TRUE, VI_TRUE, &session)))
        return status();
    setHandle(session);
    // The handle is stored before the connect, so a failed connect still leaves the session
    // reachable by close.
    if (PRALUNE_DRIVER_FAILED(zqrv31_connect(handle(), mainHandle(), ViInt16(position()), 1, 1)))
        return status();
    return 0;
}

int RV31Module::performSelftest()
{
    setStatus(0);
    setSelfTestResultCode(0);
    setSelfTestMessage(QString());
    return 0;
}

int RV31Module::performConfigure()
{
    if (demoMode())
        return 0;
    if (PRALUNE_DRIVER_FAILED(zqrv31_confInstr(handle())))
        return status();
    return 0;
}

int RV31Module::performStart()
{
    if (demoMode())
        return 0;
    if (PRALUNE_DRIVER_FAILED(zqrv31_initImm(handle())))
        return status();
    return 0;
}

int RV31Module::performReset()
{
    if (PRALUNE_DRIVER_FAILED(zqrv31_reset(handle())))
        return status();
    return 0;
}

int RV31Module::performStop()
{
    QMutexLocker locker(lockMutex());
    // The stamp is reset under the lock before the demo check and before the abort, so the next
    // package starts at 0.0 even if the abort fails.
    m_timeStamp = 0.0;
    if (demoMode())
        return 0;
    if (PRALUNE_DRIVER_FAILED(zqrv31_abor(handle())))
        return status();
    return 0;
}

int RV31Module::performClose()
{
    QMutexLocker locker(lockMutex());
    if (PRALUNE_DRIVER_FAILED(zqrv31_abor(handle())))
        return status();
    if (PRALUNE_DRIVER_FAILED(zqrv31_reset(handle())))
        return status();
    if (PRALUNE_DRIVER_FAILED(zqrv31_close(handle())))
        return status();
    setHandle(0);
    return 0;
}

int RV31Module::configureStartOptions(unsigned char option, quint64 count, double time,
                                      bool firstFlag, bool secondFlag)
{
    // The options only take effect at the next configureTrigger, which narrows the count to
    // ViUInt16: a count of 70000 reaches the driver as 4464.
    m_option = option;
    m_optionCount = count;
    m_optionTime = time;
    m_firstFlag = firstFlag;
    m_secondFlag = secondFlag;
    return 0;
}

int RV31Module::configureAutoZero(double mode)
{
    if (demoMode())
        return 0;
    QMutexLocker locker(lockMutex());
    // The mode is truncated toward zero: 2.7 gives 2 and -1.5 gives -1.
    if (PRALUNE_DRIVER_FAILED(zqrv31_calZeroAuto(handle(), ViInt16(std::trunc(mode)))))
        return status();
    return 0;
}

int RV31Module::startAutoZero()
{
    if (demoMode())
        return 0;
    if (PRALUNE_DRIVER_FAILED(zqrv31_calZeroAutoExe(handle())))
        return status();
    return 0;
}

int RV31Module::configureFunction(int function, bool autoRange, double range, double time,
                                  int filter, bool impedance, int lineFrequency, int pointCount)
{
    // The lock is held across the five steps, each of which locks again on the same thread; only a
    // negative status ends the chain, so warnings pass on to the next step.
    QMutexLocker locker(lockMutex());
    int status = configureMeasurement(function, autoRange, range, time, filter, impedance);
    if (status < 0)
        return status;
    status = configureLineFrequency(lineFrequency);
    if (status < 0)
        return status;
    status = configureSampleCount(pointCount);
    if (status < 0)
        return status;
    status = configurePacketCount(pointCount);
    if (status < 0)
        return status;
    return configureTrigger();
}

int RV31Module::configureMeasurement(int function, bool autoRange, double range, double time,
                                     int filter, bool impedance)
{
    QMutexLocker locker(lockMutex());
    // Stored before the demo check, because demo readings and every time stamp use the period.
    m_period = time;
    if (demoMode())
        return 0;
    if (PRALUNE_DRIVER_FAILED(zqrv31_conf_func(handle(), ViInt16(function), autoRange ? 1 : 0,
                                               range, time, ViInt16(filter), impedance ? 1 : 0)))
        return status();
    return 0;
}

int RV31Module::configureLineFrequency(int lineFrequency)
{
    QMutexLocker locker(lockMutex());
    if (demoMode())
        return 0;
    if (PRALUNE_DRIVER_FAILED(zqrv31_systLfr(handle(), ViInt16(lineFrequency))))
        return status();
    return 0;
}

int RV31Module::configureSampleCount(int pointCount)
{
    QMutexLocker locker(lockMutex());
    // A negative count sizes the buffer to 0; this also happens in demo mode, where the size sets
    // the demo block.
    m_readings.resize(std::max(0, pointCount));
    if (demoMode())
        return 0;
    if (PRALUNE_DRIVER_FAILED(zqrv31_sampCoun(handle(), ViUInt16(pointCount))))
        return status();
    return 0;
}

int RV31Module::configurePacketCount(int pointCount)
{
    QMutexLocker locker(lockMutex());
    if (demoMode())
        return 0;
    if (PRALUNE_DRIVER_FAILED(zqrv31_mode_readData(handle(), ReadMode, ViInt32(pointCount))))
        return status();
    return 0;
}

int RV31Module::configureTrigger()
{
    QMutexLocker locker(lockMutex());
    if (demoMode())
        return 0;
    if (PRALUNE_DRIVER_FAILED(zqrv31_trigger(handle(), ViUInt16(m_optionCount), m_firstFlag ? 1 : 0,
                                             m_optionTime, m_option, m_secondFlag ? 1 : 0)))
        return status();
    return 0;
}

int RV31Module::performDataReading()
{
    if (demoMode()) {
        performDemoDataReading();
        return 0;
    }
    ViInt32 ready = 0;
    const ViStatus readyStatus = zqrv31_numReadyData(handle(), &ready);
    setStatus(readyStatus);
    // A warning here is reported like an error (text and trace), though without the signal.
    if (readyStatus != 0)
        return runDriverErrorPath(this, readyStatus, PRALUNE_CALL_SITE);
    // A negative count from the driver means nothing to read, never a negative resize.
    if (ready <= 0)
        return 0;

    // The ready count replaces the size set by configureSampleCount.
    m_readings.resize(ready);
    ViInt32 got = 0;
    const ViStatus readStatus = zqrv31_read_packet(handle(), ready, m_readings.data(), &got);
    setStatus(readStatus);
    if (readStatus == 0) {
        noteSucceededOperation(__func__);
        // The driver's count is kept within what was asked: with 100 ready, 120 becomes 100 and -3
        // becomes 0.
        got = std::clamp<ViInt32>(got, 0, ready);
        if (got != ready)
            m_readings.resize(got);
        // An empty package is neither emitted nor stamped, so the stamp does not move.
        if (got == 0)
            return 0;
        emit dataChanged(advanceTimeStamp(got), m_readings);
        return 0;
    }
    if (isOverRange(readStatus)) {
        // The stamp advances by the requested count although no readings are emitted, and the
        // warning becomes the reading's result.
        emit overMeasurement(advanceTimeStamp(ready), ready);
        return readStatus;
    }
    // A read that fails leaves the reading where it was: said like a failed count, or the
    // frozen number would pass for a live one.
    return runDriverErrorPath(this, readStatus, PRALUNE_CALL_SITE);
}

void RV31Module::performDemoDataReading()
{
    // Blocks of fewer than 11 readings become 10 (5 or 0 both give 10); blocks of 11 or more keep
    // their size.
    if (m_readings.size() < DemoMinimumReadings)
        m_readings.resize(DemoReadings);
    m_readings.fill(0.0);
    std::normal_distribution<double> noise(0.0, 5.0);
    for (int k = 0; k < m_readings.size(); ++k) {
        const double g = noise(*m_random);
        // The noise is 0.1 times the fractional part of a normal draw with standard deviation 5,
        // so it always lies strictly between -0.1 and 0.1.
        m_readings[k] = 2 * std::sin(6280.0 * k * m_period) + 0.1 * (g - std::trunc(g));
    }
    emit dataChanged(advanceTimeStamp(m_readings.size()), m_readings);
}

// The stamp moves on before the package leaves: a receiver that stops the module inside the
// emission (a single package, a forced run) resets it to 0.0, and that reset must hold.
double RV31Module::advanceTimeStamp(int readings)
{
    // With stamp 0.0, period 0.002 and 10 readings, this returns 0.0 and the next package starts
    // at 0.02.
    const double stamp = m_timeStamp;
    m_timeStamp += readings * m_period;
    return stamp;
}

void RV31Module::performErrorMessage(int status)
{
    // The session is captured by value, so the message is asked of the handle as it was at report
    // time.
    const ViSession session = handle();
    reportDriverError(
            this, status,
            [session, status](char *buffer) { zqrv31_error_message(session, status, buffer); },
            DriverErrorTrace::Critical);
}
