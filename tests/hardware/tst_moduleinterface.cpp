/*
 * Checks ModuleInterface's public wrappers (init, selftest, configure, start, stop, close, reset)
 * against ScriptedModule, whose perform hooks return scripted results and record their calls. The
 * checks cover the state each wrapper leaves after success, a positive warning or a failure, which
 * of those emit stateChanged, and when the handles are cleared. Further tests cover a fresh
 * module's defaults, which statuses sendError signals, that setters signal only on change, how the
 * self-test code is narrowed, and that stateChanged emitted on a foreign thread reaches a
 * GUI-thread receiver only through its posted events.
 */
#include "support/scriptedmodule.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <functional>
#include <thread>

using M = ModuleInterface;
using State = ModuleInterface::ModuleState;

class TestModuleInterface : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void wrapper_data();
    void wrapper();
    void freshModule();
    void dataReading();
    void sendError_data();
    void sendError();
    void setters();
    void stateChangedCrossesThreads_data();
    void stateChangedCrossesThreads();
};

void TestModuleInterface::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

namespace {

// Looks the wrapper up by its lower-case name. An unknown name gives an empty std::function, and
// calling that throws std::bad_function_call.
int callWrapper(ModuleInterface &module, const QString &operation)
{
    static const QHash<QString, std::function<int(ModuleInterface &)>> wrappers = {
            {QStringLiteral("init"), [](ModuleInterface &m) { return m.init(); }},
            {QStringLiteral("selftest"), [](ModuleInterface &m) { return m.selftest(); }},
            {QStringLiteral("configure"), [](ModuleInterface &m) { return m.configure(); }},
            {QStringLiteral("start"), [](ModuleInterface &m) { return m.start(); }},
            {QStringLiteral("stop"), [](ModuleInterface &m) { return m.stop(); }},
            {QStringLiteral("close"), [](ModuleInterface &m) { return m.close(); }},
            {QStringLiteral("reset"), [](ModuleInterface &m) { return m.reset(); }},
    };
    return wrappers.value(operation)(module);
}

// Maps a wrapper name to the hook it calls, for example "init" to "performInit".
QString hookOf(const QString &operation)
{
    QString hook = operation;
    hook[0] = hook.at(0).toUpper();
    return QStringLiteral("perform") + hook;
}

} // namespace

// Positive hook results are warnings and count as failures for init, selftest, configure and
// start. Init and self-test failures always signal NotInitialized, even when the state does not
// change. Init success is silent, and init is skipped when already Initialized. A self-test
// success signals every time. Configure and start failures drop the state silently. A stop failure
// still leaves the module Initialized. Close always ends NotInitialized and clears both handles.
// Reset never changes the state.
void TestModuleInterface::wrapper_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<State>("initialState");
    QTest::addColumn<int>("hookResult");
    QTest::addColumn<bool>("hookCalled");
    QTest::addColumn<State>("expectedState");
    QTest::addColumn<QList<State>>("signalledStates");
    QTest::addColumn<bool>("handlesCleared");

    const QList<State> none;
    // operation, state before, hook result, hook runs, state after, stateChanged, handles 0
    QTest::newRow("init success is silent")
            << "init" << M::NotReached << 0 << true << M::Initialized << none << false;
    QTest::newRow("init failure") << "init" << M::NotReached << -5 << true << M::NotInitialized
                                  << QList<State> {M::NotInitialized} << false;
    QTest::newRow("init warning is a failure")
            << "init" << M::NotReached << 3 << true << M::NotInitialized
            << QList<State> {M::NotInitialized} << false;
    QTest::newRow("init second failure signals again")
            << "init" << M::NotInitialized << -5 << true << M::NotInitialized
            << QList<State> {M::NotInitialized} << false;
    QTest::newRow("init when not initialized runs the hook")
            << "init" << M::NotInitialized << 0 << true << M::Initialized << none << false;
    QTest::newRow("init when initialized does nothing")
            << "init" << M::Initialized << -5 << false << M::Initialized << none << false;
    QTest::newRow("init when configured runs the hook")
            << "init" << M::Configured << 0 << true << M::Initialized << none << false;

    QTest::newRow("selftest success") << "selftest" << M::NotInitialized << 0 << true
                                      << M::Initialized << QList<State> {M::Initialized} << false;
    QTest::newRow("selftest success when ready signals again")
            << "selftest" << M::Initialized << 0 << true << M::Initialized
            << QList<State> {M::Initialized} << false;
    QTest::newRow("selftest failure")
            << "selftest" << M::Initialized << -1 << true << M::NotInitialized
            << QList<State> {M::NotInitialized} << false;
    QTest::newRow("selftest failure when not initialized")
            << "selftest" << M::NotInitialized << -1 << true << M::NotInitialized
            << QList<State> {M::NotInitialized} << false;
    QTest::newRow("selftest warning is a failure")
            << "selftest" << M::Initialized << 4 << true << M::NotInitialized
            << QList<State> {M::NotInitialized} << false;

    QTest::newRow("configure success")
            << "configure" << M::Initialized << 0 << true << M::Configured << none << false;
    QTest::newRow("configure warning")
            << "configure" << M::Initialized << 2 << true << M::NotInitialized << none << false;
    QTest::newRow("configure failure")
            << "configure" << M::Initialized << -2 << true << M::NotInitialized << none << false;

    QTest::newRow("start success")
            << "start" << M::Configured << 0 << true << M::Started << none << false;
    QTest::newRow("start failure")
            << "start" << M::Configured << -1 << true << M::NotInitialized << none << false;

    QTest::newRow("stop success") << "stop" << M::Started << 0 << true << M::Initialized << none
                                  << false;
    QTest::newRow("stop failure still ready")
            << "stop" << M::Started << -1 << true << M::Initialized << none << false;

    QTest::newRow("close success")
            << "close" << M::Started << 0 << true << M::NotInitialized << none << true;
    QTest::newRow("close failure still closed")
            << "close" << M::Configured << -9 << true << M::NotInitialized << none << true;

    QTest::newRow("reset success keeps state")
            << "reset" << M::Configured << 0 << true << M::Configured << none << false;
    QTest::newRow("reset failure keeps state")
            << "reset" << M::Started << -1 << true << M::Started << none << false;
}

void TestModuleInterface::wrapper()
{
    QFETCH(QString, operation);
    QFETCH(State, initialState);
    QFETCH(int, hookResult);
    QFETCH(bool, hookCalled);
    QFETCH(State, expectedState);
    QFETCH(QList<State>, signalledStates);
    QFETCH(bool, handlesCleared);

    // Non-zero handles make it visible whether the wrapper clears them.
    ScriptedModule module;
    module.setState(initialState);
    module.setHandle(11);
    module.setMainHandle(12);
    module.script(hookOf(operation), hookResult);
    QSignalSpy spy(&module, &ModuleInterface::stateChanged);

    const int result = callWrapper(module, operation);

    // When the hook is skipped, the wrapper returns 0.
    QCOMPARE(result, hookCalled ? hookResult : 0);
    QCOMPARE(module.calls(), hookCalled ? QStringList {hookOf(operation)} : QStringList());
    QCOMPARE(module.state(), expectedState);
    QList<State> signalled;
    for (const QList<QVariant> &arguments : qAsConst(spy))
        signalled.append(arguments.at(0).value<State>());
    QCOMPARE(signalled, signalledStates);
    QCOMPARE(module.handle(), handlesCleared ? 0u : 11u);
    QCOMPARE(module.mainHandle(), handlesCleared ? 0u : 12u);
    // The wrappers leave status and error text to the concrete classes.
    QCOMPARE(module.status(), 0);
    QVERIFY(module.errorString().isEmpty());
}

void TestModuleInterface::freshModule()
{
    ScriptedModule module;
    QCOMPARE(module.state(), ModuleInterface::NotReached);
    QCOMPARE(module.id(), -1);
    QVERIFY(module.name().isEmpty());
    QCOMPARE(module.position(), 1);
    QCOMPARE(module.handle(), 0u);
    QCOMPARE(module.mainHandle(), 0u);
    QCOMPARE(int(module.type()), int(ModuleTypeNone));
    QVERIFY(!module.demoMode());
    // The lock mutex exists from construction and is recursive.
    QVERIFY(module.lockMutex());
    QVERIFY(module.lockMutex()->isRecursive());
    // Queued delivery of stateChanged looks the type up by this name.
    QVERIFY(QMetaType::type("ModuleState") != QMetaType::UnknownType);
}

void TestModuleInterface::dataReading()
{
    // The base dataReading returns -1. ReadingModule is expected to return 7.
    ScriptedModule plain;
    QCOMPARE(plain.dataReading(), -1);
    ReadingModule reading;
    QCOMPARE(reading.dataReading(), 7);
}

// Only negative statuses, including a VISA error read as int, emit errorOccured, and not in
// demonstration mode.
void TestModuleInterface::sendError_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("demo");
    QTest::addColumn<int>("emitted");
    QTest::newRow("error") << -1 << false << 1;
    QTest::newRow("error in demonstration mode") << -1 << true << 0;
    QTest::newRow("VISA error") << int(0xBFFF0015) << false << 1;
    QTest::newRow("warning") << 1 << false << 0;
    QTest::newRow("success") << 0 << false << 0;
}

void TestModuleInterface::sendError()
{
    QFETCH(int, status);
    QFETCH(bool, demo);
    QFETCH(int, emitted);
    ScriptedModule module;
    module.setDemoMode(demo);
    QSignalSpy spy(&module, &ModuleInterface::errorOccured);
    module.sendError(status);
    QCOMPARE(spy.count(), emitted);
}

void TestModuleInterface::setters()
{
    ScriptedModule module;
    // Once 5 is set, later calls with 0 and -3 leave the id unchanged.
    module.setId(5);
    module.setId(0);
    module.setId(-3);
    QCOMPARE(module.id(), 5);

    QSignalSpy names(&module, &ModuleInterface::nameChanged);
    QSignalSpy paths(&module, &ModuleInterface::pathChanged);
    QSignalSpy positions(&module, &ModuleInterface::positionChanged);
    QSignalSpy bases(&module, &ModuleInterface::baseChanged);
    // Each setter is called twice with the same value. Only the first call emits the change
    // signal.
    module.setName(QStringLiteral("TEST_1"));
    module.setName(QStringLiteral("TEST_1"));
    module.setPath(QStringLiteral("VXI0::1::INSTR"));
    module.setPath(QStringLiteral("VXI0::1::INSTR"));
    module.setPosition(3);
    module.setPosition(3);
    module.setBase(QStringLiteral("VXI"));
    module.setBase(QStringLiteral("VXI"));
    QCOMPARE(names.count(), 1);
    QCOMPARE(names.at(0).at(0).toString(), QStringLiteral("TEST_1"));
    QCOMPARE(paths.count(), 1);
    QCOMPARE(positions.count(), 1);
    QCOMPARE(positions.at(0).at(0).toInt(), 3);
    QCOMPARE(bases.count(), 1);

    // Only the low 16 bits are kept, read as signed: 65535 becomes -1 and 0x12345 becomes 0x2345.
    module.setSelfTestResultCode(65535);
    QCOMPARE(module.selfTestResultCode(), -1);
    module.setSelfTestResultCode(0x12345);
    QCOMPARE(module.selfTestResultCode(), 0x2345);
    // The long argument is narrowed back to int, so the VISA status is stored unchanged.
    module.setStatus(long(int(0xBFFF0015)));
    QCOMPARE(module.status(), int(0xBFFF0015));

    // Plain setters are silent.
    QSignalSpy states(&module, &ModuleInterface::stateChanged);
    module.setState(ModuleInterface::Started);
    QCOMPARE(states.count(), 0);
}

void TestModuleInterface::stateChangedCrossesThreads_data()
{
    QTest::addColumn<int>("initResult");
    QTest::addColumn<int>("selftestResult");
    QTest::addColumn<State>("expected");
    QTest::newRow("self test passes") << 0 << 0 << M::Initialized;
    QTest::newRow("self test fails") << 0 << -1 << M::NotInitialized;
    QTest::newRow("init fails") << -1 << 0 << M::NotInitialized;
}

// The state reaches a receiver on the GUI thread while the thread that set it, standing in for
// a pool thread, still runs, and straight from the posted events rather than through the event
// dispatcher, whose wake-up the thread sanitizer would take for an order. The thread is held
// on semaphores it cannot see either, so only the module's own hand-over orders the state
// before the receiver's read of it: without one, the sanitizer reports that read.
void TestModuleInterface::stateChangedCrossesThreads()
{
    QFETCH(int, initResult);
    QFETCH(int, selftestResult);
    QFETCH(State, expected);
    ScriptedModule module;
    module.setState(ModuleInterface::NotInitialized);
    module.script(QStringLiteral("performInit"), initResult);
    module.script(QStringLiteral("performSelftest"), selftestResult);
    QObject receiver;
    QList<State> received;
    QThread *receivedOn = nullptr;
    connect(&module, &ModuleInterface::stateChanged, &receiver, [&](State state) {
        received.append(state);
        receivedOn = QThread::currentThread();
    });

    // reported tells the test that the hooks have finished. mayEnd keeps the thread alive until
    // the test has checked the delivery.
    QSemaphore reported;
    QSemaphore mayEnd;
    std::thread task([&] {
        if (module.init() >= 0)
            module.selftest();
        reported.release();
        mayEnd.acquire();
    });
    // Releases and joins the thread even when a check returns early, so the std::thread is never
    // destroyed while joinable.
    const auto end = qScopeGuard([&] {
        mayEnd.release();
        task.join();
    });
    reported.acquire();
    // Not delivered on the other thread.
    QVERIFY(received.isEmpty());
    // Delivers the queued stateChanged directly on this thread, without going through the event
    // dispatcher.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(received, QList<State> {expected});
    QCOMPARE(receivedOn, QThread::currentThread());
}

QTEST_GUILESS_MAIN(TestModuleInterface)
#include "tst_moduleinterface.moc"
