/*
 * Drives one two-channel oscilloscope mezzanine through a zqhx2 driver session, which joins the
 * carrier's session at the module's position. The configure calls set up the driver and mirror
 * channel, math and time-base settings in m_frame. A reading fills one frame row per enabled
 * channel, sends the frame through dataChanged and starts the next acquisition. m_failedReads
 * counts failed reads until a run is long enough to be an error. In demo mode the operations
 * return before their driver calls, and readings come from generated data.
 */
#include "hardware/modules/hx2/hx2module.h"

#include "hardware/drivercall.h"
#include "hardware/mezzanineslot.h"
#include "hardware/oscilloscopetimebase.h"

#include "zqhx2.h"

#include <QByteArray>
#include <QMutexLocker>

#include <algorithm>

namespace {

constexpr int ChannelCount = 2;
// The shortest period of the module's table: a module always has a usable time base.
constexpr double InitialPeriod = 4e-10;

} // namespace

HX2Module::HX2Module(QObject *parent)
    : ModuleInterface(parent)
    , m_frame(ChannelCount, InitialPeriod)
{
    setType(ModuleTypeHX2);
    // With the VXI base, the hardware object makes a carrier for this module's path, and the init
    // task skips the module while it is still NotReached.
    setBase(QStringLiteral("VXI"));
}

QString HX2Module::namePrefix() const
{
    return tr("HX2");
}

// Rejects a request without calling the driver: the status takes the same error path as a failed
// driver call and is returned as the call's result.
int HX2Module::refuse(int status, const DriverCallSite &site)
{
    setStatus(status);
    return runDriverErrorPath(this, status, site);
}

int HX2Module::performInit()
{
    if (demoMode())
        return 0;
    // A nonzero result of the slot check becomes init's result, so ModuleInterface::init leaves
    // the module NotInitialized and no session is opened.
    const int slot = checkMezzanineSlot(this, ZQHX2_MODULE_CODE, PRALUNE_CALL_SITE);
    if (slot != 0)
        return slot;
    ViSession session = 0;
    // The module's path is the resource name passed to the driver.
    const QByteArray resource = path().toLatin1();
    if (PRALUNE_DRIVER_FAILED(zqhx2_init(resource.constData(), VI_TRUE, VI_TRUE, &session)))
        return status();
    setHandle(session);
    // Joins this session to the carrier's session, which the hardware object stores as mainHandle
    // once every carrier task is done, at the module's position.
    if (PRALUNE_DRIVER_FAILED(zqhx2_connect(handle(), mainHandle(), ViInt16(position()), 1, 1)))
        return status();
    return 0;
}

int HX2Module::performSelftest()
{
    // No driver test runs: clearing the results and returning 0 makes ModuleInterface::selftest
    // mark the module Initialized.
    setStatus(0);
    setSelfTestResultCode(0);
    setSelfTestMessage(QString());
    return 0;
}

int HX2Module::performConfigure()
{
    if (demoMode())
        return 0;
    // Mode 0 is set before the configuration call, and the first failure ends the sequence.
    if (PRALUNE_DRIVER_FAILED(zqhx2_configMode(handle(), 0)))
        return status();
    if (PRALUNE_DRIVER_FAILED(zqhx2_config(handle())))
        return status();
    return 0;
}

int HX2Module::performStart()
{
    QMutexLocker locker(lockMutex());
    if (demoMode())
        return 0;
    zqhx2_stop(handle()); // halts a running acquisition, if any; the result does not matter
    // performDataReading calls performStart again after each frame that completes.
    if (PRALUNE_DRIVER_FAILED(zqhx2_trigger(handle())))
        return status();
    return 0;
}

int HX2Module::performReset()
{
    QMutexLocker locker(lockMutex());
    if (demoMode())
        return 0;
    if (PRALUNE_DRIVER_FAILED(zqhx2_reset(handle())))
        return status();
    return 0;
}

int HX2Module::performStop()
{
    QMutexLocker locker(lockMutex());
    // The failed-read run ends before the demo check, so a stop ends it in demo mode too.
    m_failedReads.end();
    if (demoMode())
        return 0;
    if (PRALUNE_DRIVER_FAILED(zqhx2_stop(handle())))
        return status();
    return 0;
}

int HX2Module::performClose()
{
    QMutexLocker locker(lockMutex());
    // The first failing call returns with the handle as it is; ModuleInterface::close clears it
    // afterwards either way.
    if (!demoMode()) {
        if (PRALUNE_DRIVER_FAILED(zqhx2_stop(handle())))
            return status();
        if (PRALUNE_DRIVER_FAILED(zqhx2_reset(handle())))
            return status();
        if (PRALUNE_DRIVER_FAILED(zqhx2_close(handle())))
            return status();
    }
    setHandle(0);
    return 0;
}

int HX2Module::configure(int channel, int enabled, int coupling, int rangeCode, int filter,
                         double offset)
{
    QMutexLocker locker(lockMutex());
    // m_inputTaken ends true once configInput has succeeded, even if configBaseFreq then fails,
    // and also in demo mode; a refused channel leaves it false.
    m_inputTaken = false;
    if (!m_frame.isChannel(channel))
        return refuse(VI_ERROR_INV_PARAMETER, PRALUNE_CALL_SITE);
    if (!demoMode()) {
        if (PRALUNE_DRIVER_FAILED(zqhx2_configInput(handle(), ViInt16(channel), ViInt16(enabled),
                                                    ViInt16(coupling), ViInt16(rangeCode),
                                                    ViInt16(filter), 0)))
            return status();
        m_inputTaken = true;
        if (PRALUNE_DRIVER_FAILED(zqhx2_configBaseFreq(handle(), 0)))
            return status();
    }
    m_inputTaken = true;
    // The frame takes the channel only after every driver call has succeeded.
    m_frame.setChannel(channel, enabled != 0, offset);
    return 0;
}

int HX2Module::configureMath(int enabled, int operation, int sourceA, int sourceB, double offset)
{
    // Math settings never reach the driver and take no lock; they only shape the frame.
    m_frame.configureMath(enabled != 0, operation, sourceA, sourceB, offset);
    return 0;
}

int HX2Module::configureTime(double period, double duration, double startTime)
{
    QMutexLocker locker(lockMutex());
    if (!validTimeBase(period, duration))
        return refuse(VI_ERROR_INV_PARAMETER, PRALUNE_CALL_SITE);
    if (!demoMode()) {
        if (PRALUNE_DRIVER_FAILED(zqhx2_configTime(handle(), &period, &duration, &startTime)))
            return status();
        // The driver gets the values by pointer, so the check runs again on what it left there;
        // the frame never takes a time base that fails validTimeBase.
        if (!validTimeBase(period, duration))
            return refuse(VI_ERROR_INV_PARAMETER, PRALUNE_CALL_SITE);
    }
    m_frame.setTimeBase(period, duration, startTime);
    return 0;
}

int HX2Module::configureTrigger(int channel, int source, int mode, bool polarity, double *times,
                                double *levels)
{
    QMutexLocker locker(lockMutex());
    // m_eventsTaken becomes true only after configEvents succeeds for a nonzero source; demo mode
    // and source 0 leave it false.
    m_eventsTaken = false;
    if (demoMode())
        return 0;
    if (source != 0) {
        if (PRALUNE_DRIVER_FAILED(zqhx2_configEvents(handle(), ViInt16(channel), ViInt16(mode),
                                                     polarity ? 1 : 0, 0, 0, times, levels)))
            return status();
        m_eventsTaken = true;
    }
    if (PRALUNE_DRIVER_FAILED(zqhx2_configTrigger(handle(), ViInt16(source))))
        return status();
    return 0;
}

int HX2Module::configureTriggerForProgrammStart()
{
    QMutexLocker locker(lockMutex());
    if (demoMode())
        return 0;
    // Source 0 as in configureTrigger, but the events and m_eventsTaken are left untouched.
    if (PRALUNE_DRIVER_FAILED(zqhx2_configTrigger(handle(), 0)))
        return status();
    return 0;
}

int HX2Module::performDataReading()
{
    if (demoMode()) {
        performDemoDataReading();
        return 0;
    }
    // A module without a session reads nothing and reports success.
    if (handle() == 0)
        return 0;
    const int points = m_frame.pointCount();
    for (int i = 0; i < m_frame.channelCount(); ++i) {
        QVector<double> &row = m_frame.writableRow(i);
        // A disabled channel sends an empty row.
        if (!m_frame.isEnabled(i)) {
            row.resize(0);
            continue;
        }
        row.resize(points);
        // count goes in as the room in the row, and after the call it is taken as the number of
        // samples read.
        ViInt32 count = points;
        const ViStatus read = zqhx2_readWaveform(handle(), ViInt16(i), -1, 0, &count, 1, 0, 0,
                                                 row.data(), 0, 0, 0);
        if (read < 0) {
            // The buffer holds no new samples: sent on, the last trace would pass for a live one.
            return m_failedReads.count(this, read, PRALUNE_CALL_SITE);
        }
        // An overdrive ends the run and the reading before the frame is sent, and the warning
        // status is returned.
        if (read == ZQHX2_WARN_INPUT_OVERDRIVE) {
            m_failedReads.end();
            emit overDriveWarning();
            return read;
        }
        // A count beyond the row is cut to it, and a negative one to 0: with 1000 points, 1200
        // becomes 1000 and -5 becomes 0.
        count = std::clamp<ViInt32>(count, 0, points);
        row.resize(count);
        // A channel with no samples ends the reading: the frame is neither sent nor followed by a
        // new start.
        if (count == 0) {
            m_failedReads.end();
            return 0;
        }
    }
    m_failedReads.end();
    // A receiver that armed the module again for the next frame (after a forced one) and
    // failed has ended the run: the module gets nothing more but its stops.
    if (!completeFrame())
        return status();
    // Starts the next acquisition; the reading reports 0 whatever this start returns.
    performStart();
    return 0;
}

void HX2Module::performDemoDataReading()
{
    m_frame.generateDemo();
    // Demo frames are sent too, and since sendError never emits in demo mode, the watch finds no
    // failure here.
    completeFrame();
}

bool HX2Module::completeFrame()
{
    m_frame.complete();
    // Receivers run at once, on this thread: the flag outlives every call of the watch.
    bool failed = false;
    const QMetaObject::Connection watch = connect(
            this, &ModuleInterface::errorOccured, this, [&failed] { failed = true; },
            Qt::DirectConnection);
    emit dataChanged(m_frame.startTime(), m_frame.rows());
    disconnect(watch);
    // sendError emits errorOccured only for a negative status outside demo mode, so only such a
    // failure inside a receiver makes this false.
    return !failed;
}

void HX2Module::performErrorMessage(int status)
{
    // The handle is read once here; for a module without a session, the lambda would ask the
    // driver with session 0.
    const ViSession session = handle();
    reportDriverError(
            this, status,
            [session, status](char *buffer) { zqhx2_error_message(session, status, buffer); },
            DriverErrorTrace::Critical);
}
