/*
 * Tests how failed driver calls are reported. FailingModule's init and configure return chosen
 * statuses through PRALUNE_DRIVER_FAILED and turn errors into text through reportDriverError. The
 * tests check the returned status, errorString, errorOccured signals, the trace lines simbench
 * captures, and the standard-output line. Some tests rerun this same executable with an
 * environment variable set; main then runs runChild instead of the tests, and the parent compares
 * the child's standard output. init resets simbench so each test sees only its own trace lines.
 * TraceLogger's level prefixes and the VISA text lookup are tested as well.
 */
#include "hardware/drivercall.h"
#include "hardware/moduleinterface.h"
#include "hardware/tracelogger.h"
#include "hardware/visaerrormessage.h"

#include "simbench/simcontrol.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTextCodec>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The negative status whose text the tests expect to be the VISA timeout message.
constexpr int visaTimeout = int(0xBFFF0015);
// Set only in a child's environment. The value "repeat" selects a run of failures; any other value
// selects a single failure.
const char childModeVariable[] = "PRALUNE_TEST_DRIVERCALL_CHILD";

// A module whose "driver call" returns a chosen status, reported the way the module classes
// report theirs; the driver's own message is a chosen local 8-bit text.
class FailingModule : public ModuleInterface
{
    Q_OBJECT
public:
    // The trace choice is handed to reportDriverError: Critical gives "(EE)" lines, None writes no
    // trace line but still sets the text and emits the signal.
    explicit FailingModule(DriverErrorTrace trace)
        : m_trace(trace)
    { }

    int callStatus = 0;
    int configureStatus = 0;
    QByteArray driverText;
    int errorMessageCalls = 0;
    static int callLine; // where performInit makes its call, set when it runs

protected:
    // The tests expect status() to hold callStatus afterwards and init() to return it only when it
    // is negative; a positive warning returns 0.
    int performInit() override
    {
        // One line: the standard-output line names the line of the call.
        // clang-format off
        callLine = __LINE__; if (PRALUNE_DRIVER_FAILED(callStatus)) return status();
        // clang-format on
        return 0;
    }
    int performSelftest() override { return 0; }
    int performConfigure() override
    {
        if (PRALUNE_DRIVER_FAILED(configureStatus))
            return status();
        return 0;
    }
    int performStart() override { return 0; }
    int performReset() override { return 0; }
    int performStop() override { return 0; }
    int performClose() override { return 0; }
    // Counted so statusRules can check it runs only for negative statuses. strncpy copies at most
    // the buffer size, and longDriverTextIsCut expects the resulting text to be one character
    // shorter than that.
    void performErrorMessage(int status) override
    {
        ++errorMessageCalls;
        reportDriverError(
                this, status,
                [this](char *buffer) {
                    std::strncpy(buffer, driverText.constData(), driverErrorMessageBufferSize);
                },
                m_trace);
    }

private:
    DriverErrorTrace m_trace;
};

int FailingModule::callLine = 0;

} // namespace

class TestDriverCall : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void statusRules_data();
    void statusRules();
    void standardOutputLine();
    void repeatedFailureIsLoggedOnce();
    void failureThatClearsIsLoggedAgain();
    void cyrillicTraceLine();
    void carrierWritesNoTrace();
    void traceLevels();
    void visaTexts_data();
    void visaTexts();
    void longDriverTextIsCut();
};

void TestDriverCall::initTestCase()
{
    // With a UTF-8 locale, toLocal8Bit round-trips Cyrillic. The trace line is still expected in
    // Windows-1251, independent of the locale.
    QStandardPaths::setTestModeEnabled(true);
    // The drivers' texts are local 8-bit; make that an encoding that holds Cyrillic.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

void TestDriverCall::init()
{
    simbench::reset();
}

void TestDriverCall::statusRules_data()
{
    QTest::addColumn<int>("callStatus");
    QTest::addColumn<bool>("demo");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<int>("traceLines");
    QTest::addColumn<int>("errorSignals");

    // Rows: success reports nothing. A positive warning is kept in status() but returns 0 with no
    // text. The timeout is found in the VISA table. -1 is not there, so the driver's own text is
    // used. Demonstration mode keeps text and trace but suppresses the signal.
    const QString timeoutText = QStringLiteral("Timeout expired before operation completed");
    QTest::newRow("success") << 0 << false << 0 << QString() << 0 << 0;
    QTest::newRow("warning is kept, nothing reported")
            << 0x3FFF0005 << false << 0 << QString() << 0 << 0;
    QTest::newRow("VISA error takes the VISA text")
            << visaTimeout << false << visaTimeout << timeoutText << 1 << 1;
    QTest::newRow("other error takes the driver's text")
            << -1 << false << -1 << QStringLiteral("driver says no") << 1 << 1;
    QTest::newRow("demonstration mode: text and trace, no signal")
            << -1 << true << -1 << QStringLiteral("driver says no") << 1 << 0;
}

void TestDriverCall::statusRules()
{
    QFETCH(int, callStatus);
    QFETCH(bool, demo);
    QFETCH(int, result);
    QFETCH(QString, errorText);
    QFETCH(int, traceLines);
    QFETCH(int, errorSignals);

    FailingModule module(DriverErrorTrace::Critical);
    module.setName(QStringLiteral("RV31_1"));
    module.setDemoMode(demo);
    module.callStatus = callStatus;
    module.driverText = "driver says no";
    QSignalSpy errors(&module, &ModuleInterface::errorOccured);

    QCOMPARE(module.init(), result == 0 ? 0 : result);
    QCOMPARE(module.status(), callStatus);
    QCOMPARE(module.errorString(), errorText);
    QCOMPARE(int(simbench::traceLines().size()), traceLines);
    QCOMPARE(errors.count(), errorSignals);
    // A positive warning never asks for an error message.
    QCOMPARE(module.errorMessageCalls, result < 0 ? 1 : 0);
}

// The child makes one timeout call, and the parent compares its whole output. The format is file :
// line : function : name : text, then the status sign-extended to 64 bits in hex, a trailing space
// and a newline.
void TestDriverCall::standardOutputLine()
{
    if (qEnvironmentVariableIsSet(childModeVariable))
        QSKIP("runs in the parent only");

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childModeVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    // Runs performInit once in this process, only so the static callLine is set here; status 0
    // means nothing is reported.
    FailingModule probe(DriverErrorTrace::None);
    probe.init();

    const QByteArray expected = QStringLiteral("%1 : %2 : performInit : HX2_1 : "
                                               "Timeout expired before operation completed "
                                               "(ffffffffbfff0015) \n")
                                        .arg(QString::fromLocal8Bit(__FILE__))
                                        .arg(FailingModule::callLine)
                                        .toLocal8Bit();
    QCOMPARE(child.readAllStandardOutput(), expected);
}

// A persisting fault fails the same call at every cycle: the logs get a line when it begins and
// when its kind changes, while the module's text and error signal follow every failure.
void TestDriverCall::repeatedFailureIsLoggedOnce()
{
    if (qEnvironmentVariableIsSet(childModeVariable))
        QSKIP("runs in the parent only");

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childModeVariable), QStringLiteral("repeat"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
    QStringList statuses;
    for (const QByteArray &line : lines) {
        if (!line.trimmed().isEmpty())
            statuses << QString::fromLocal8Bit(line.mid(line.lastIndexOf('(')).trimmed());
    }
    QCOMPARE(statuses,
             QStringList({"(ffffffffbfff0015)", "(ffffffffffffffff)", "(ffffffffbfff0015)"}));

    FailingModule module(DriverErrorTrace::Critical);
    module.setName(QStringLiteral("HX9_1"));
    module.driverText = "driver says no";
    QSignalSpy errors(&module, &ModuleInterface::errorOccured);
    for (const int status : {visaTimeout, visaTimeout, visaTimeout, -1, -1, visaTimeout}) {
        module.callStatus = status;
        module.init();
    }
    // In-process, all six failures emit a signal, and the text follows the last failure while the
    // trace keeps the same three lines.
    QCOMPARE(errors.count(), 6);
    QCOMPARE(module.errorString(), QStringLiteral("Timeout expired before operation completed"));
    const std::vector<std::string> expected = {
            "(EE)  HX9_1: Timeout expired before operation completed",
            "(EE)  HX9_1: driver says no",
            "(EE)  HX9_1: Timeout expired before operation completed"};
    QCOMPARE(simbench::traceLines(), expected);
}

// A fault that clears (its operation succeeds) and comes back is a new line; another
// operation's success in between ends nothing, or a lasting fault would fill the logs.
void TestDriverCall::failureThatClearsIsLoggedAgain()
{
    FailingModule module(DriverErrorTrace::Critical);
    module.setName(QStringLiteral("RV31_1"));
    const auto initWith = [&](int status) {
        module.callStatus = status;
        module.setState(ModuleInterface::NotInitialized); // an initialized module is left
        module.init();
    };
    initWith(visaTimeout);
    QCOMPARE(module.configure(), 0);
    initWith(visaTimeout);
    initWith(0);
    initWith(visaTimeout);
    initWith(visaTimeout);
    const std::string line = "(EE)  RV31_1: Timeout expired before operation completed";
    QCOMPARE(simbench::traceLines(), (std::vector<std::string> {line, line}));
}

void TestDriverCall::cyrillicTraceLine()
{
    FailingModule module(DriverErrorTrace::Critical);
    module.setName(QStringLiteral("RV31_1"));
    module.callStatus = -7;
    // 17 Cyrillic letters and 3 spaces, 20 characters in all.
    const QString text = QStringLiteral("Нет ответа от модуля");
    module.driverText = text.toLocal8Bit();
    module.init();

    QCOMPARE(module.errorString(), text);
    const std::vector<std::string> lines = simbench::traceLines();
    QCOMPARE(int(lines.size()), 1);
    const QByteArray expected = QByteArray("(EE)  RV31_1: ")
            + QTextCodec::codecForName("Windows-1251")->fromUnicode(text);
    QCOMPARE(QByteArray::fromStdString(lines.front()), expected);
    // One byte per Cyrillic letter: really Windows-1251, not UTF-8.
    QCOMPARE(expected.size(), 14 + text.size());
}

void TestDriverCall::carrierWritesNoTrace()
{
    // No trace, yet the text is set and the signal emitted.
    FailingModule carrier(DriverErrorTrace::None);
    carrier.callStatus = -3;
    carrier.driverText = "carrier fault";
    QSignalSpy errors(&carrier, &ModuleInterface::errorOccured);
    QCOMPARE(carrier.init(), -3);
    QCOMPARE(carrier.errorString(), QStringLiteral("carrier fault"));
    QVERIFY(simbench::traceLines().empty());
    QCOMPARE(errors.count(), 1);
}

void TestDriverCall::traceLevels()
{
    // The logger is a single instance, and its lines go to the simbench capture. Prefixes are
    // (II), (WW), (EE) and (FF), with "source: " added when given. TraceLoggerNoOutput and fileLog
    // add nothing to the captured lines.
    TraceLogger &logger = TraceLogger::instance();
    QCOMPARE(&logger, &TraceLogger::instance());
    logger.info(QStringLiteral("a"), QStringLiteral("KT220_1"));
    logger.warning(QStringLiteral("b"));
    logger.critical(QStringLiteral("x"));
    logger.fatal(QStringLiteral("d"), QStringLiteral("src"));
    logger.log(QStringLiteral("hidden"), TraceLoggerNoOutput);
    logger.fileLog(QStringLiteral("hidden"), QStringLiteral("src"));
    const std::vector<std::string> expected = {"(II)  KT220_1: a", "(WW)  b", "(EE)  x",
                                               "(FF)  src: d"};
    QCOMPARE(simbench::traceLines(), expected);
}

void TestDriverCall::visaTexts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("success") << 0 << QStringLiteral("No error (the call was successful)");
    QTest::newRow("timeout") << visaTimeout
                             << QStringLiteral("Timeout expired before operation completed");
    QTest::newRow("connection lost") << int(0xBFFF00A6)
                                     << QStringLiteral("The connection for the given session "
                                                       "has been lost");
    QTest::newRow("beyond the table") << int(0xBFFF00A7) << QString();
    QTest::newRow("gap in the table") << int(0xBFFF0014) << QString();
    QTest::newRow("driver's own code") << -1 << QString();
}

void TestDriverCall::visaTexts()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    QCOMPARE(getVisaErrorMessageByCode(status), text);
}

void TestDriverCall::longDriverTextIsCut()
{
    FailingModule module(DriverErrorTrace::None);
    module.callStatus = -2;
    // 400 bytes is longer than the buffer, so the text is cut to driverErrorMessageBufferSize - 1
    // characters.
    module.driverText = QByteArray(400, 'z');
    module.init();
    QCOMPARE(module.errorString(), QString(driverErrorMessageBufferSize - 1, QLatin1Char('z')));
}

// In the child: one failing call, or a run of them, whose lines on standard output the parent
// checks.
static int runChild()
{
    // The child never runs initTestCase, so it sets the same locale codec itself.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    FailingModule module(DriverErrorTrace::Critical);
    module.setName(QStringLiteral("HX2_1"));
    module.driverText = "driver says no";
    const bool repeat = qgetenv(childModeVariable) == "repeat";
    const std::vector<int> statuses = repeat
            ? std::vector<int> {visaTimeout, visaTimeout, visaTimeout, -1, -1, visaTimeout}
            : std::vector<int> {visaTimeout};
    for (const int status : statuses) {
        module.callStatus = status;
        module.init();
    }
    // Pushes the buffered lines into the pipe before returning, so the parent reads them all.
    std::fflush(stdout);
    return 0;
}

// Replaces the usual test main so the same binary can serve as the child: with the variable set,
// it runs runChild and no tests.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(childModeVariable))
        return runChild();
    TestDriverCall test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_drivercall.moc"
