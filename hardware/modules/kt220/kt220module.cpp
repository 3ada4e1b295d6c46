/*
 * Drives a single-output power supply through a driver session opened from the module's path, and
 * every instrument call targets channel "1". Most methods return 0 without touching the instrument
 * while no session is held (handle 0), and return the status left by PRALUNE_DRIVER_FAILED when a
 * driver call fails. The public configuration and telemetry methods take the module's lock mutex,
 * as do start, reset, stop and close; init, selftest and configure do not. Output enable serves as
 * start and stop, and close turns the output off and resets the instrument before it ends the
 * session.
 */
#include "hardware/modules/kt220/kt220module.h"

#include "hardware/drivercall.h"

#include "zqvolta.h"

#include <QByteArray>
#include <QMutexLocker>
#include <QThread>

namespace {

constexpr char Channel[] = "1";
constexpr unsigned long PauseMs = 5; // the instrument needs it between two commands
// Applied by zqvolta_ModeSession both at init and on every configure.
constexpr ViInt32 SessionMode = 1;
// getState keeps only the low 13 bits of the driver's 16-bit word, so a word 0xE001 gives a state
// of 1.
constexpr int StateBits = 0x1FFF;

} // namespace

KT220Module::KT220Module(QObject *parent)
    : ModuleInterface(parent)
{
    setType(ModuleTypeKT220);
    setBase(QStringLiteral("LXI"));
}

QString KT220Module::namePrefix() const
{
    return tr("KT220");
}

int KT220Module::performInit()
{
    ViSession session = 0;
    const QByteArray resource = path().toLatin1();
    // The Latin-1 bytes sit in a named array so constData stays valid for the whole call.
    if (PRALUNE_DRIVER_FAILED(zqvolta_init(resource.constData(), VI_TRUE, VI_TRUE, &session)))
        return status();
    setHandle(session);
    // A successful init that yields a zero session skips the mode setup and still reports success;
    // every later method then returns 0 without a driver call.
    if (handle() == 0)
        return 0;
    if (PRALUNE_DRIVER_FAILED(zqvolta_ModeSession(handle(), Channel, SessionMode)))
        return status();
    return 0;
}

int KT220Module::performSelftest()
{
    // No instrument call: status, result code and message are cleared, so the self test always
    // records a pass.
    setStatus(0);
    setSelfTestResultCode(0);
    setSelfTestMessage(QString());
    return 0;
}

int KT220Module::performConfigure()
{
    if (handle() == 0)
        return 0;
    // Re-applies the same session mode that init set.
    if (PRALUNE_DRIVER_FAILED(zqvolta_ModeSession(handle(), Channel, SessionMode)))
        return status();
    return 0;
}

int KT220Module::performStart()
{
    QMutexLocker locker(lockMutex());
    if (handle() == 0)
        return 0;
    if (PRALUNE_DRIVER_FAILED(zqvolta_ConfigureOutputEnabled(handle(), Channel, 1)))
        return status();
    return 0;
}

int KT220Module::performDataReading()
{
    return 0;
}

int KT220Module::performReset()
{
    QMutexLocker locker(lockMutex());
    if (handle() == 0)
        return 0;
    if (PRALUNE_DRIVER_FAILED(zqvolta_reset(handle())))
        return status();
    return 0;
}

int KT220Module::performStop()
{
    QMutexLocker locker(lockMutex());
    if (handle() == 0)
        return 0;
    if (PRALUNE_DRIVER_FAILED(zqvolta_ConfigureOutputEnabled(handle(), Channel, 0)))
        return status();
    return 0;
}

int KT220Module::performClose()
{
    QMutexLocker locker(lockMutex());
    if (handle() == 0)
        return 0;
    if (PRALUNE_DRIVER_FAILED(zqvolta_ConfigureOutputEnabled(handle(), Channel, 0)))
        return status();
    if (PRALUNE_DRIVER_FAILED(zqvolta_reset(handle())))
        return status();
    if (PRALUNE_DRIVER_FAILED(zqvolta_close(handle())))
        return status();
    // The handle is cleared only after all three calls succeed; on a failure it stays set, so
    // later calls still go to the open session.
    setHandle(0);
    return 0;
}

int KT220Module::configureOutput(double voltage, double current)
{
    QMutexLocker locker(lockMutex());
    // The two calls below lock lockMutex() again on the same thread, so that mutex must allow
    // re-locking.
    const int status = configureVoltage(voltage);
    // Only a negative status stops the sequence; a positive status from the voltage still lets the
    // current limit be sent.
    if (status < 0)
        return status;
    return configureCurrentLimit(current);
}

int KT220Module::configureVoltage(double voltage)
{
    QMutexLocker locker(lockMutex());
    if (handle() == 0)
        return 0;
    if (PRALUNE_DRIVER_FAILED(
                zqvolta_ConfigureOutputRange(handle(), Channel, ZQVOLTA_RANGE_VOLTAGE, voltage)))
        return status();
    return 0;
}

int KT220Module::configureCurrentLimit(double current)
{
    QMutexLocker locker(lockMutex());
    if (handle() == 0)
        return 0;
    // The pause is taken even when this method is called alone, not only after configureVoltage.
    QThread::msleep(PauseMs);
    if (PRALUNE_DRIVER_FAILED(
                zqvolta_ConfigureOutputRange(handle(), Channel, ZQVOLTA_RANGE_CURRENT, current)))
        return status();
    return 0;
}

int KT220Module::getOutput(double &voltage, double &current)
{
    QMutexLocker locker(lockMutex());
    if (handle() == 0)
        return 0;
    if (PRALUNE_DRIVER_FAILED(
                zqvolta_GetTelemetry(handle(), Channel, ZQVOLTA_TELEMETRY_VOLTAGE, 1, &voltage)))
        return status();
    // If the voltage query fails, the current is not queried and its reference keeps what the
    // caller passed.
    QThread::msleep(PauseMs);
    if (PRALUNE_DRIVER_FAILED(
                zqvolta_GetTelemetry(handle(), Channel, ZQVOLTA_TELEMETRY_CURRENT, 1, &current)))
        return status();
    return 0;
}

int KT220Module::setEnabled(bool enabled)
{
    QMutexLocker locker(lockMutex());
    if (handle() == 0)
        return 0;
    if (PRALUNE_DRIVER_FAILED(zqvolta_ConfigureOutputEnabled(handle(), Channel, enabled ? 1 : 0)))
        return status();
    return 0;
}

int KT220Module::getState(int &state)
{
    QMutexLocker locker(lockMutex());
    // Zeroed first, so the caller reads 0 both without a session and after a failed query.
    state = 0;
    if (handle() == 0)
        return 0;
    ViUInt16 word = 0;
    if (PRALUNE_DRIVER_FAILED(zqvolta_GetState(handle(), Channel, &word)))
        return status();
    state = word & StateBits;
    return 0;
}

void KT220Module::performErrorMessage(int status)
{
    // The session is captured by value, so the message is asked of the handle as it was at report
    // time.
    const ViSession session = handle();
    reportDriverError(
            this, status,
            [session, status](char *buffer) { zqvolta_error_message(session, status, buffer); },
            DriverErrorTrace::Critical);
}
