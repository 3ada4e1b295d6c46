/*
 * Tests how the Hardware object brings up and shuts down modules against a simulated bench, which
 * each test reloads from benchText. initializeBaseModules opens one TavrinModule carrier for each
 * distinct VXI path in the ModuleCollection and hands its session to that carrier's modules as
 * their main handle. initializeModules then runs every module's init and self test off the GUI
 * thread, with the modules of one carrier run in turn on one thread. closeModules must come before
 * closeBaseModules. BenchModule writes its hooks to a shared journal and refuses init without a
 * carrier session, so ordering and carrier hand-over can be checked. Further tests drive a
 * carrier's hooks and checkMezzanineSlot directly.
 */
#include "hardware/hardware.h"
#include "hardware/mezzanineslot.h"
#include "hardware/modulecollection.h"
#include "hardware/modules/tavrin/tavrinmodule.h"

#include "simbench/simcontrol.h"
#include "support/scriptedmodule.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <string>

#include <unistd.h>

namespace {

// What one call writes to standard output: the lines of driver failures.
QByteArray standardOutputOf(const std::function<void()> &call)
{
    // The directory and the captured file are removed when this returns, after the file has been
    // read back.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("stdout.txt"));
    // Flushes first so that output buffered before the call is not written into the capture file.
    std::fflush(stdout);
    // Keeps a duplicate of the real standard output so it can be restored after the call.
    const int saved = dup(STDOUT_FILENO);
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "w");
    if (!file)
        return {};
    // From here on, anything written to descriptor 1 goes to the file, including output from the
    // driver layer.
    dup2(fileno(file), STDOUT_FILENO);
    call();
    // Flushes again so the call's buffered lines reach the file before descriptor 1 points back at
    // the terminal.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::fclose(file);
    QFile written(path);
    return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
}

// The two carrier paths used as section names in benchText and passed to simbench by several
// tests.
const char carrierA[] = "VXI0::1::INSTR";
const char carrierB[] = "VXI0::2::INSTR";
// Read by simbench::loadBenchText. carrierA lists a code only for slot1, while carrierB lists
// codes for slot1 and slot2. mezzanineSlotCheck reads carrierB's slot1 value 0x42 as module code
// 66.
const char benchText[] = R"(
[VXI0::1::INSTR]
manufacturer = 0xE76
model = 0x10D
slot = 1
slot1 = 0x20

[VXI0::2::INSTR]
manufacturer = 0xE76
model = 0x10D
slot = 2
slot1 = 0x42
slot2 = 0x20
)";

// Every hook run, in the order the pool threads ran them.
std::mutex journalMutex;
// Pool threads append to this concurrently, so every access goes through journalMutex. init()
// clears it before each test.
QStringList journal;

// A module that behaves as the module classes do towards the hardware object: a mezzanine
// needs its carrier's session, and a session of its own comes with a successful init.
class BenchModule : public ScriptedModule
{
    Q_OBJECT
public:
    // The base, path and position decide the carrier a module is grouped under and its slot. Names
    // such as KW7_1 come from the prefix once the collection has named the module.
    BenchModule(const QString &prefix, const QString &base, const QString &path, int position)
        : ScriptedModule(prefix)
    {
        setBase(base);
        setPath(path);
        setPosition(position);
    }

    // Both fields are written inside performInit on whatever thread runs it, and read by the test
    // after initializeModules returns.
    QThread *initThread = nullptr;
    quint32 carrierSessionAtInit = 0;

protected:
    // Records the thread and the main handle before the scripted hook runs, so they show what
    // Hardware had set up at entry. The carrier check comes before the scripted result, so a VXI
    // module without a carrier fails with "no carrier session" even when its script says success.
    // On success the module gets session 100 + id, for example 102 for id 2, which is non-zero and
    // distinct per module.
    int performInit() override
    {
        note(QStringLiteral("init"));
        initThread = QThread::currentThread();
        carrierSessionAtInit = mainHandle();
        const int scripted = ScriptedModule::performInit();
        if (base() == QLatin1String("VXI") && mainHandle() == 0) {
            setErrorString(QStringLiteral("no carrier session"));
            return -1;
        }
        if (scripted < 0) {
            errorMessage(scripted);
            return scripted;
        }
        setHandle(quint32(100 + id()));
        return scripted;
    }
    // Journaled so a test can prove that one module's self test finished before the next module's
    // init.
    int performSelftest() override
    {
        note(QStringLiteral("selftest"));
        return ScriptedModule::performSelftest();
    }
    // A negative scripted close result is passed to errorMessage. closeFailureIsReported expects
    // it to come back in Hardware's "Close error" text.
    int performClose() override
    {
        const int result = ScriptedModule::performClose();
        if (result < 0)
            errorMessage(result);
        return result;
    }

private:
    // Entries look like "KW7_1:init". journalMutex serialises writers from different pool threads.
    void note(const QString &what)
    {
        std::lock_guard<std::mutex> locker(journalMutex);
        journal << name() + QLatin1Char(':') + what;
    }
};

} // namespace

// QtTest runs the private slots in declaration order, calling init before each one and cleanup
// after it.
class TestHardware : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noCarrierNoWork();
    void initializeAndClose();
    void carrierInitFailure();
    void mezzanineWithoutCarrierTaskIsSkipped();
    void secondCallReusesCarriers();
    void closeFailureIsReported();
    void closeSkipsModulesNotOpen();
    void carrierHooks();
    void mezzanineSlotCheck_data();
    void mezzanineSlotCheck();

private:
    // Hands the module to the singleton collection, which cleanup resets after every test.
    BenchModule *add(const QString &prefix, const QString &base, const QString &path,
                     int position = 1)
    {
        auto *module = new BenchModule(prefix, base, path, position);
        ModuleCollection::instance().add(module);
        return module;
    }
};

void TestHardware::initTestCase()
{
    // Redirects standard paths to test locations so the run does not touch the user's settings.
    QStandardPaths::setTestModeEnabled(true);
}

void TestHardware::init()
{
    // Each test starts from a fresh simulator with both carriers loaded and an empty journal.
    simbench::reset();
    QVERIFY(simbench::loadBenchText(benchText));
    journal.clear();
}

void TestHardware::cleanup()
{
    ModuleCollection::instance().reset();
}

// With only a stand-alone LXI instrument, the base phase opens no carrier and makes no driver
// call, yet initializeModules still runs the instrument's hooks.
void TestHardware::noCarrierNoWork()
{
    BenchModule *supply =
            add(QStringLiteral("KT220"), QStringLiteral("LXI"), QStringLiteral("TCPIP0::1::INSTR"));
    Hardware hardware;
    QVERIFY(hardware.initializeBaseModules());
    QCOMPARE(hardware.baseModuleCount(), 0);
    QVERIFY(simbench::callLog().empty());
    QVERIFY(hardware.initializeModules());
    QCOMPARE(supply->calls(), (QStringList {"performInit", "performSelftest"}));
    QCOMPARE(supply->state(), ModuleInterface::Initialized);
}

void TestHardware::initializeAndClose()
{
    // Collection order mixes carriers and stand-alone instruments on purpose.
    BenchModule *b1 =
            add(QStringLiteral("KW7"), QStringLiteral("VXI"), QString::fromLatin1(carrierB), 1);
    BenchModule *supply1 =
            add(QStringLiteral("KT220"), QStringLiteral("LXI"), QStringLiteral("TCPIP0::1::INSTR"));
    BenchModule *a1 =
            add(QStringLiteral("RV31"), QStringLiteral("VXI"), QString::fromLatin1(carrierA), 1);
    BenchModule *b2 =
            add(QStringLiteral("RV31"), QStringLiteral("VXI"), QString::fromLatin1(carrierB), 2);
    BenchModule *supply2 =
            add(QStringLiteral("KT220"), QStringLiteral("LXI"), QStringLiteral("TCPIP0::2::INSTR"));
    const QList<BenchModule *> modules = {b1, supply1, a1, b2, supply2};

    QObject receiver;
    QList<QPair<QString, ModuleInterface::ModuleState>> received;
    bool allOnGuiThread = true;
    for (BenchModule *module : modules) {
        connect(module, &ModuleInterface::stateChanged, &receiver,
                [&, module](ModuleInterface::ModuleState state) {
                    received.append({module->name(), state});
                    allOnGuiThread &= QThread::currentThread() == qApp->thread();
                });
    }

    // Only the two distinct VXI paths produce carriers. The stand-alone instruments add none, and
    // an unknown path gives nullptr.
    Hardware hardware;
    QVERIFY(hardware.initializeBaseModules());
    QCOMPARE(hardware.baseModuleCount(), 2);
    TavrinModule *carrierOfA = hardware.baseModule(QString::fromLatin1(carrierA));
    TavrinModule *carrierOfB = hardware.baseModule(QString::fromLatin1(carrierB));
    QVERIFY(carrierOfA && carrierOfB);
    QCOMPARE(hardware.baseModule(QStringLiteral("VXI0::9::INSTR")), nullptr);
    QCOMPARE(carrierOfA->state(), ModuleInterface::Initialized);
    QCOMPARE(carrierOfB->state(), ModuleInterface::Initialized);
    QVERIFY(carrierOfA->handle() != 0 && carrierOfB->handle() != carrierOfA->handle());

    // One resource manager for the first carrier, then per carrier its init and self test.
    const std::vector<simbench::CallRecord> log = simbench::callLog();
    // Although there are two carriers, the log shows a single viOpenDefaultRM call, and it is the
    // first call.
    QCOMPARE(QString::fromStdString(log.front().function), QStringLiteral("viOpenDefaultRM"));
    QCOMPARE(int(simbench::callLog("viOpenDefaultRM").size()), 1);
    // The first argument of each zqtavrin_init call is the resource path. A set makes the check
    // independent of the order in which the carriers were initialised.
    std::set<std::string> initialized;
    for (const simbench::CallRecord &call : simbench::callLog("zqtavrin_init"))
        initialized.insert(call.args.front());
    QCOMPARE(initialized, (std::set<std::string> {carrierA, carrierB}));
    // Init runs before a session exists, so the only call logged against each carrier's own
    // session is its self test.
    for (TavrinModule *carrier : {carrierOfA, carrierOfB}) {
        QStringList own;
        for (const simbench::CallRecord &call : log)
            if (call.session == carrier->handle())
                own << QString::fromStdString(call.function);
        QCOMPARE(own, QStringList {"zqtavrin_self_test"});
    }
    // After the base phase, mezzanines are NotInitialized and already hold their carrier's session
    // as main handle. The stand-alone supply stays NotReached with main handle 0.
    QCOMPARE(b1->state(), ModuleInterface::NotInitialized);
    QCOMPARE(a1->state(), ModuleInterface::NotInitialized);
    QCOMPARE(supply1->state(), ModuleInterface::NotReached);
    QCOMPARE(b1->mainHandle(), carrierOfB->handle());
    QCOMPARE(a1->mainHandle(), carrierOfA->handle());
    QCOMPARE(supply1->mainHandle(), 0u);

    QVERIFY(hardware.initializeModules());
    for (BenchModule *module : modules) {
        QCOMPARE(module->calls(), (QStringList {"performInit", "performSelftest"}));
        QCOMPARE(module->state(), ModuleInterface::Initialized);
        // Every hook ran on a pool thread, never on the GUI thread.
        QVERIFY(module->initThread != qApp->thread());
    }
    QCOMPARE(b1->carrierSessionAtInit, carrierOfB->handle());
    // The modules of one carrier run one after another on one thread, in collection order.
    QCOMPARE(b1->initThread, b2->initThread);
    // KW7_1 and RV31_2 share carrierB, so its self test must be journaled before the other
    // module's init.
    QVERIFY(journal.indexOf(QStringLiteral("KW7_1:selftest"))
            < journal.indexOf(QStringLiteral("RV31_2:init")));

    // stateChanged reaches the receiver queued to the GUI thread, so QTRY keeps the event loop
    // running until all five arrive. Each module sends one signal, from its self test, because a
    // successful init is silent.
    QTRY_COMPARE(received.count(), modules.count());
    QVERIFY(allOnGuiThread);
    for (const auto &change : qAsConst(received))
        QCOMPARE(change.second, ModuleInterface::Initialized);

    QSignalSpy errors(&hardware, &Hardware::errorOccurred);
    // Closing the modules clears both the own handle and the main handle, but leaves the carriers
    // open.
    QVERIFY(hardware.closeModules());
    for (BenchModule *module : modules) {
        QCOMPARE(module->calls().last(), QStringLiteral("performClose"));
        QCOMPARE(module->state(), ModuleInterface::NotInitialized);
        QCOMPARE(module->handle(), 0u);
        QCOMPARE(module->mainHandle(), 0u);
    }
    QCOMPARE(simbench::openSessionCount("zqtavrin"), 2); // carriers still open
    // Closing the bases sends one zqtavrin_close per carrier, and afterwards no session remains
    // open, including the resource manager.
    QVERIFY(hardware.closeBaseModules());
    QCOMPARE(carrierOfA->state(), ModuleInterface::NotInitialized);
    QCOMPARE(carrierOfA->handle(), 0u);
    QCOMPARE(int(simbench::callLog("zqtavrin_close").size()), 2);
    QCOMPARE(simbench::openSessionCount(), 0);
    QCOMPARE(errors.count(), 0);
}

void TestHardware::carrierInitFailure()
{
    BenchModule *a1 =
            add(QStringLiteral("RV31"), QStringLiteral("VXI"), QString::fromLatin1(carrierA), 1);
    BenchModule *a2 =
            add(QStringLiteral("RV31"), QStringLiteral("VXI"), QString::fromLatin1(carrierA), 2);
    // Makes zqtavrin_init fail with this status, so carrierA gets no session.
    simbench::failCall("zqtavrin_init", 1, int32_t(0xBFFF0015u));
    {
        Hardware hardware;
        hardware.initializeBaseModules();
        TavrinModule *carrier = hardware.baseModule(QString::fromLatin1(carrierA));
        QCOMPARE(carrier->state(), ModuleInterface::NotInitialized);
        QCOMPARE(carrier->handle(), 0u);
        // The error text is taken from the status the simulator returned.
        QCOMPARE(carrier->errorString(),
                 QStringLiteral("Timeout expired before operation completed"));
        // A carrier whose init failed is not self-tested.
        QVERIFY(simbench::callLog("zqtavrin_self_test").empty());
        // The carrier reports no trace line.
        QVERIFY(simbench::traceLines().empty());
        QCOMPARE(a1->state(), ModuleInterface::NotInitialized);
        QCOMPARE(a2->state(), ModuleInterface::NotInitialized);

        // Only a1 is watched. Its single NotInitialized comes from the failed init, which signals
        // even though the state does not change.
        QSignalSpy failed(a1, &ModuleInterface::stateChanged);
        hardware.initializeModules();
        for (BenchModule *module : {a1, a2}) {
            QCOMPARE(module->calls(), QStringList {"performInit"}); // no self test after a failure
            QCOMPARE(module->state(), ModuleInterface::NotInitialized);
            QCOMPARE(module->errorString(), QStringLiteral("no carrier session"));
        }
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().value<ModuleInterface::ModuleState>(),
                 ModuleInterface::NotInitialized);

        // Nothing is open: nothing is closed.
        hardware.closeModules();
        hardware.closeBaseModules();
        QVERIFY(simbench::callLog("zqtavrin_close").empty());
        // A module that never opened has no close hook called.
        QCOMPARE(a1->calls(), QStringList {"performInit"});
        // Only the resource manager the failed carrier opened is left; it goes with the carrier.
        QCOMPARE(simbench::openSessionCount(), 1);
    }
    // Destroying the Hardware object at the end of the scope releases the remaining resource
    // manager.
    QCOMPARE(simbench::openSessionCount(), 0);
}

// A module added after the base phase has no carrier task. Its hooks never run, it stays
// NotReached, and no signal arrives even after events are processed.
void TestHardware::mezzanineWithoutCarrierTaskIsSkipped()
{
    Hardware hardware;
    hardware.initializeBaseModules();
    BenchModule *late =
            add(QStringLiteral("HX2"), QStringLiteral("VXI"), QString::fromLatin1(carrierA), 3);
    QSignalSpy states(late, &ModuleInterface::stateChanged);
    hardware.initializeModules();
    QVERIFY(late->calls().isEmpty());
    QCOMPARE(late->state(), ModuleInterface::NotReached);
    QCoreApplication::processEvents();
    QCOMPARE(states.count(), 0);
}

// Calling the base phase again keeps the existing carrier object and the count of one, but
// viOpenDefaultRM is called a second time. Closing still leaves no session open.
void TestHardware::secondCallReusesCarriers()
{
    add(QStringLiteral("RV31"), QStringLiteral("VXI"), QString::fromLatin1(carrierA), 1);
    Hardware hardware;
    hardware.initializeBaseModules();
    TavrinModule *first = hardware.baseModule(QString::fromLatin1(carrierA));
    hardware.initializeBaseModules();
    QCOMPARE(hardware.baseModuleCount(), 1);
    QCOMPARE(hardware.baseModule(QString::fromLatin1(carrierA)), first);
    QCOMPARE(int(simbench::callLog("viOpenDefaultRM").size()), 2);
    hardware.closeModules();
    hardware.closeBaseModules();
    QCOMPARE(simbench::openSessionCount(), 0);
}

// A failing close is reported once through Hardware::errorOccurred. The module still ends
// NotInitialized with handle 0, and the next module is still closed.
void TestHardware::closeFailureIsReported()
{
    BenchModule *failing =
            add(QStringLiteral("KT220"), QStringLiteral("LXI"), QStringLiteral("TCPIP0::1::INSTR"));
    BenchModule *next =
            add(QStringLiteral("KT220"), QStringLiteral("LXI"), QStringLiteral("TCPIP0::2::INSTR"));
    failing->script(QStringLiteral("performClose"), -5);
    Hardware hardware;
    hardware.initializeModules();
    QSignalSpy errors(&hardware, &Hardware::errorOccurred);
    hardware.closeModules();
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toString(),
             QStringLiteral("Close error KT220_1: scripted error -5"));
    QCOMPARE(failing->state(), ModuleInterface::NotInitialized);
    QCOMPARE(failing->handle(), 0u);
    QCOMPARE(next->calls().last(), QStringLiteral("performClose"));
}

// Of the three cases, only the Started module with a handle is closed. The NotInitialized module
// keeps its handle 6 untouched, and the Configured module without a handle is skipped.
void TestHardware::closeSkipsModulesNotOpen()
{
    BenchModule *started =
            add(QStringLiteral("KT220"), QStringLiteral("LXI"), QStringLiteral("TCPIP0::1::INSTR"));
    BenchModule *failedSelftest =
            add(QStringLiteral("KT220"), QStringLiteral("LXI"), QStringLiteral("TCPIP0::2::INSTR"));
    BenchModule *noSession =
            add(QStringLiteral("KT220"), QStringLiteral("LXI"), QStringLiteral("TCPIP0::3::INSTR"));
    started->setState(ModuleInterface::Started);
    started->setHandle(5);
    failedSelftest->setState(ModuleInterface::NotInitialized);
    failedSelftest->setHandle(6);
    noSession->setState(ModuleInterface::Configured);
    Hardware hardware;
    hardware.closeModules();
    QCOMPARE(started->calls(), QStringList {"performClose"});
    QVERIFY(failedSelftest->calls().isEmpty());
    QCOMPARE(failedSelftest->handle(), 6u);
    QVERIFY(noSession->calls().isEmpty());
}

void TestHardware::carrierHooks()
{
    // The carrier is used directly here, without Hardware, to check each hook's result, state,
    // status and signals.
    TavrinModule carrier;
    QCOMPARE(int(carrier.type()), int(ModuleTypeTavrin));
    QCOMPARE(carrier.base(), QStringLiteral("VXI"));
    QCOMPARE(carrier.state(), ModuleInterface::NotInitialized);
    QVERIFY(carrier.namePrefix().isEmpty());
    carrier.setPath(QString::fromLatin1(carrierA));

    // A warning from the driver's init still gives a session.
    simbench::failCall("zqtavrin_init", 1, 0x3FFF0077);
    QCOMPARE(carrier.init(), 0);
    QVERIFY(carrier.handle() != 0);
    // The positive warning status is kept, and init still reports 0.
    QCOMPARE(carrier.status(), 0x3FFF0077);

    // The carrier offers no data reading, and configure, start and stop simply return 0.
    QCOMPARE(carrier.dataReading(), -1);
    QCOMPARE(carrier.configure(), 0);
    QCOMPARE(carrier.start(), 0);
    QCOMPARE(carrier.stop(), 0);

    // A failing self test is only a result code: no text and no error signal, but the line
    // that says the call failed.
    QSignalSpy errors(&carrier, &ModuleInterface::errorOccured);
    simbench::failCall("zqtavrin_self_test", 1, int32_t(0xBFFF003Eu));
    int selfTest = -1;
    // The only trace of the failed self test is a line on standard output, so it is captured.
    const QByteArray line = standardOutputOf([&] { selfTest = carrier.selftest(); });
    QCOMPARE(selfTest, 0);
    QCOMPARE(line.count('\n'), 1);
    // The status is printed sign-extended to 64 bits: int32 0xBFFF003E becomes ffffffffbfff003e.
    QVERIFY2(line.contains(" : performSelftest : ") && line.contains("(ffffffffbfff003e)"),
             line.constData());
    // A failed self test leaves the carrier Initialized and only stores the status.
    QCOMPARE(carrier.state(), ModuleInterface::Initialized);
    QCOMPARE(carrier.status(), int(0xBFFF003Eu));
    QVERIFY(carrier.errorString().isEmpty());
    QCOMPARE(errors.count(), 0);

    // Other failures take the driver's text when VISA has none.
    simbench::setErrorMessage("zqtavrin", "carrier reset refused");
    simbench::failCall("zqtavrin_reset", 1, -1);
    QCOMPARE(carrier.reset(), -1);
    QCOMPARE(carrier.errorString(), QStringLiteral("carrier reset refused"));
    QCOMPARE(errors.count(), 1);
    // Failures that set error text print no trace line.
    QVERIFY(simbench::traceLines().empty());

    QCOMPARE(carrier.close(), 0);
    QCOMPARE(carrier.handle(), 0u);
    QCOMPARE(simbench::openSessionCount(), 0);
}

// Each row gives a slot position, whether the module holds the carrier session, the expected
// result, the expected error text and the number of errorOccured signals. A result of 1 is not a
// status: it marks the row where a negative driver status is expected and the text is only a
// prefix.
void TestHardware::mezzanineSlotCheck_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("withCarrier");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errorSignals");

    QTest::newRow("the expected module") << 2 << true << 0 << QString() << 0;
    QTest::newRow("empty slot") << 3 << true << -1
                                << QStringLiteral("Module RV31_1 not found at 3 slot") << 0;
    // carrierB's slot1 holds 0x42, which is reported as module code 66.
    QTest::newRow("another module")
            << 1 << true << -1
            << QStringLiteral("Module at 1 slot isn't RV31_1, found module has module code 66")
            << 0;
    // Slot 4 is given 0x8020 in the test. Read as qint16, that is -32736.
    QTest::newRow("code with the sign bit")
            << 4 << true << -1
            << QStringLiteral("Module at 4 slot isn't RV31_1, found module has module code -32736")
            << 0;
    // Without a main handle the driver call itself fails, which is the only row that emits
    // errorOccured.
    QTest::newRow("no carrier session") << 2 << false << 1 << QStringLiteral("scripted error") << 1;
}

void TestHardware::mezzanineSlotCheck()
{
    QFETCH(int, position);
    QFETCH(bool, withCarrier);
    QFETCH(int, result);
    QFETCH(QString, text);
    QFETCH(int, errorSignals);

    // Gives slot 4 a code with the high bit set. Slot 3 stays empty.
    simbench::setSlotModule(carrierB, 4, 0x8020);
    TavrinModule carrier;
    carrier.setPath(QString::fromLatin1(carrierB));
    QCOMPARE(carrier.init(), 0);

    ScriptedModule module(QStringLiteral("RV31"));
    module.setType(ModuleTypeRV31);
    module.setName(QStringLiteral("RV31_1"));
    module.setPosition(position);
    module.setMainHandle(withCarrier ? carrier.handle() : 0);
    QSignalSpy errors(&module, &ModuleInterface::errorOccured);
    // The expected code is narrowed to qint16, the same width as the code read from the slot, so
    // the comparison and the printed value are both signed.
    const int status = checkMezzanineSlot(&module, qint16(mezzanineModuleCode(ModuleTypeRV31)),
                                          PRALUNE_CALL_SITE);
    if (result > 0) {
        // The carrier driver's own failure: the error path with its status.
        QVERIFY(status < 0);
        QCOMPARE(module.status(), status);
        QVERIFY(module.errorString().startsWith(text));
    } else {
        QCOMPARE(status, result);
        QCOMPARE(module.errorString(), text);
    }
    QCOMPARE(errors.count(), errorSignals);
    carrier.close();
}

QTEST_GUILESS_MAIN(TestHardware)
#include "tst_hardware.moc"
