#include "hardware/drivercall.h"

#include "hardware/moduleinterface.h"
#include "hardware/tracelogger.h"
#include "hardware/visaerrormessage.h"

#include <QByteArray>
#include <QMutexLocker>

#include <cstdio>

namespace {

void writeLine(const QString &text)
{
    const QByteArray line = text.toLocal8Bit();
    // Flushed at once: a crash or a kill would otherwise lose the line in the buffer of a file or
    // a pipe. Only the first of a run of failures gets here, so a burst costs one flush.
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

// The VISA text of the status, or else the driver's own message.
QString errorText(int status, const std::function<void(char *buffer)> &askDriver)
{
    QString text = getVisaErrorMessageByCode(status);
    if (text.isEmpty() && askDriver) {
        char buffer[driverErrorMessageBufferSize] = {};
        askDriver(buffer);
        // A driver that fills the whole buffer must not make us read past it.
        buffer[driverErrorMessageBufferSize - 1] = '\0';
        text = QString::fromLocal8Bit(buffer);
    }
    return text;
}

} // namespace

bool driverCallFailed(ModuleInterface *module, int status, const DriverCallSite &site)
{
    module->setStatus(status);
    if (status >= 0) {
        module->noteSucceededOperation(site.operation);
        return false;
    }
    runDriverErrorPath(module, status, site);
    return true;
}

int runDriverErrorPath(ModuleInterface *module, int status, const DriverCallSite &site)
{
    module->errorMessage(status);
    module->noteFailedOperation(site.operation);
    if (module->isRepeatedFailure())
        return status;
    writeLine(driverErrorLine(status, module->errorString(), module->name(), site));
    return status;
}

void writeDriverErrorLine(const ModuleInterface *module, int status,
                          const std::function<void(char *buffer)> &askDriver,
                          const DriverCallSite &site)
{
    writeLine(driverErrorLine(status, errorText(status, askDriver), module->name(), site));
}

QString driverErrorLine(int status, const QString &errorText, const QString &moduleName,
                        const DriverCallSite &site)
{
    // QString::number of a negative int in base 16 shows it as a 64-bit unsigned number.
    return QStringLiteral("%4 : %5 : %6 : %3 : %2 (%1) \n")
            .arg(QString::number(status, 16), errorText, moduleName,
                 QString::fromLocal8Bit(site.file), QString::number(site.line),
                 QString::fromLatin1(site.operation));
}

void reportDriverError(ModuleInterface *module, int status,
                       const std::function<void(char *buffer)> &askDriver, DriverErrorTrace trace)
{
    QMutexLocker locker(trace == DriverErrorTrace::Critical ? module->lockMutex() : nullptr);

    const QString text = errorText(status, askDriver);
    if (trace == DriverErrorTrace::Critical && !module->isRepeatedFailure())
        TraceLogger::instance().critical(text, module->name());
    module->setErrorString(text);
    module->sendError(status);
}
