/*
 * Exercises the power-supply resource against a simulated instrument bench. init loads a
 * one-instrument bench, opens the module on it, binds it as the resource's dependency and creates
 * the resource, then clears the simulator's call log so each test sees only its own driver calls.
 * Tests call read(), apply() and mode() directly instead of waiting for timers, and script the
 * values or failures the simulated calls return. Results are checked through signal spies, the
 * resource's options and the call log as decoded by the helpers. Whether polling or batched
 * writing runs is judged by finding the resource's child timer with the matching interval.
 */
#include "hardware/modules/kt220/kt220module.h"
#include "resources/kt220resource.h"
#include "resources/resourcedependence.h"
#include "support/frameworktestmodule.h"
#include "support/standarderror.h"

#include "simbench/simcontrol.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
// Must match the section name in Bench, or the module's init finds no simulated instrument at this
// address.
const char *const Resource = "TCPIP0::10.0.0.5::INSTR";
const char *const Bench = "[TCPIP0::10.0.0.5::INSTR]\n"
                          "interface = TCPIP\n"
                          "manufacturer = 0xE76\n"
                          "model = 0x10D\n"
                          "idn = ZQVOLTA,KT220,1,1.0\n"
                          "lock = grant\n"
                          "kind = powersupply\n"
                          "load = 10\n";

// The set points written since the log was cleared, as (kind, value) pairs: kind 1 voltage,
// kind 2 current limit.
QList<QPair<int, double>> rangeWrites()
{
    QList<QPair<int, double>> writes;
    // Argument 0 is not used. Arguments 1 and 2 are logged as text and parsed here, so a
    // non-numeric entry throws from std::stoi or std::stod rather than being skipped.
    for (const auto &call : simbench::callLog("zqvolta_ConfigureOutputRange"))
        writes.append({std::stoi(call.args.at(1)), std::stod(call.args.at(2))});
    return writes;
}

// The output switchings since the log was cleared.
QList<int> enableWrites()
{
    QList<int> writes;
    // Argument 1 is the switch value as logged: 1 for on, 0 for off.
    for (const auto &call : simbench::callLog("zqvolta_ConfigureOutputEnabled"))
        writes.append(std::stoi(call.args.at(1)));
    return writes;
}

// Returns the first child timer whose interval matches, or nullptr. Tests that dereference the
// result unchecked need the resource to own such a timer even when it is idle. Two timers with the
// same interval could not be told apart.
QTimer *timerOf(QObject *resource, int interval)
{
    for (QTimer *timer : resource->findChildren<QTimer *>()) {
        if (timer->interval() == interval)
            return timer;
    }
    return nullptr;
}
} // namespace

// The power-supply resource over the simulated instrument. Timer slots are driven directly.
class TestKT220Resource : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The simulator is reset and the bench loaded before the module's init, which must find
        // the instrument and yield a non-zero handle.
        simbench::reset();
        std::string error;
        QVERIFY2(simbench::loadBenchText(Bench, &error), error.c_str());
        m_module = std::make_unique<KT220Module>(nullptr);
        m_module->setPath(QString::fromLatin1(Resource));
        QCOMPARE(m_module->init(), 0);
        QVERIFY(m_module->handle() != 0);
        m_resource = std::make_unique<KT220Resource>(nullptr);
        // The dependency tree must have a first entry before a module can be bound to it; create()
        // then checks that binding.
        const auto tree = m_resource->getDependencies();
        QVERIFY(tree->first());
        tree->setModule(m_module.get());
        QVERIFY(m_resource->create());
        // Calls made by create() are dropped so that each test's write checks start from an empty
        // log.
        simbench::clearCallLog();
    }

    // The resource goes first, while its module is still open. The null check covers an init that
    // returned at the bench check before any module was made.
    void cleanup()
    {
        m_resource.reset();
        if (m_module)
            m_module->close();
        m_module.reset();
        simbench::reset();
    }

    // The fresh defaults matter elsewhere: 0.1 V and 0.0 A are the values a refused restore falls
    // back to, and 40 V and 10 A are the bounds it checks against.
    void identityAndDefaults()
    {
        QCOMPARE(m_resource->type(), QStringLiteral("KT220 Power Supply"));
        QCOMPARE(m_resource->viewType(), QStringLiteral("Power Supply"));
        QCOMPARE(m_resource->channelsCount(), 1);
        const PowerSupplyOutputOptions options = m_resource->outputOptions(0);
        QCOMPARE(options.voltage, 0.1);
        QCOMPARE(options.current, 0.0);
        QCOMPARE(options.enabled, false);
        QCOMPARE(options.voltageMaximum, 40.0);
        QCOMPARE(options.currentMaximum, 10.0);
    }

    // create() is refused twice: once with no module bound, and once with a framework test module
    // that carries the KT220 type id but is not a KT220Module.
    void createNeedsAPowerSupplyModule()
    {
        KT220Resource unbound;
        QVERIFY(!unbound.create());
        FrameworkTestModule other(ModuleTypeKT220, QStringLiteral("KT220"),
                                  QString::fromLatin1(Resource));
        KT220Resource wrongClass;
        QVERIFY(wrongClass.getDependencies()->first());
        wrongClass.getDependencies()->setModule(&other);
        QVERIFY(!wrongClass.create());
        // Nothing polls for a resource that create() refused.
        QVERIFY(!timerOf(&wrongClass, KT220Resource::ReadingIntervalMs)->isActive());
    }

    // Polling starts in create() on a precise timer. The apply timer already exists but stays idle
    // until an output is switched on.
    void pollingRunsFromCreate()
    {
        QTimer *reading = timerOf(m_resource.get(), KT220Resource::ReadingIntervalMs);
        QVERIFY(reading);
        QVERIFY(reading->isActive());
        QCOMPARE(reading->timerType(), Qt::PreciseTimer);
        QVERIFY(!timerOf(m_resource.get(), KT220Resource::ApplyIntervalMs)->isActive());
    }

    // One read with scripted telemetry of 12.5 V and 0.75 A emits each signal once, with channel 0
    // first. State word 2 maps to constant voltage, as in the table below.
    void readingsReachOutputChanged()
    {
        QSignalSpy output(m_resource.get(), &PowerSupplyResource::outputChanged);
        QSignalSpy mode(m_resource.get(), &PowerSupplyResource::modeChanged);
        simbench::scriptOutValues("zqvolta_GetTelemetry", {12.5, 0.75});
        simbench::scriptOutValues("zqvolta_GetState", {2});
        m_resource->read();
        QCOMPARE(output.count(), 1);
        QCOMPARE(output.at(0).at(0).toInt(), 0);
        QCOMPARE(output.at(0).at(1).toDouble(), 12.5);
        QCOMPARE(output.at(0).at(2).toDouble(), 0.75);
        QCOMPARE(mode.count(), 1);
        QCOMPARE(mode.at(0).at(0).toInt(), 0);
        QCOMPARE(mode.at(0).at(1).value<PowerSupplyModeType>(), PowerSupplyConstantVoltage);
    }

    // Because the output is switched on in the same call, the set points are written at once. 5 V
    // into 10 ohm gives 0.5 A, under the 2 A limit. The -1 starting values would fail the checks
    // if output() left them untouched.
    void simulatedOutputFollowsTheSetPoints()
    {
        PowerSupplyOutputOptions options = m_resource->outputOptions(0);
        options.voltage = 5.0;
        options.current = 2.0;
        options.enabled = true;
        m_resource->setOutputOptions(0, options);
        double voltage = -1.0;
        double current = -1.0;
        QCOMPARE(m_resource->output(0, voltage, current), 0);
        // Into 10 ohm, 5 V stays below the 2 A limit.
        QCOMPARE(voltage, 5.0);
        QCOMPARE(current, 0.5);
    }

    // Bit 4 outranks the others: 5 (4 and 1) gives over-regulation. Bit 1 outranks bit 2: 3 gives
    // constant current. A word with none of the three bits, 0 or 8, gives no mode.
    void stateWordGivesTheMode_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("mode");
        QTest::newRow("4 and 1") << 5 << int(PowerSupplyOverRegulation);
        QTest::newRow("1 and 2") << 3 << int(PowerSupplyConstantCurrent);
        QTest::newRow("2") << 2 << int(PowerSupplyConstantVoltage);
        QTest::newRow("1") << 1 << int(PowerSupplyConstantCurrent);
        QTest::newRow("4") << 4 << int(PowerSupplyOverRegulation);
        QTest::newRow("0") << 0 << int(PowerSupplyNoMode);
        QTest::newRow("8") << 8 << int(PowerSupplyNoMode);
    }

    void stateWordGivesTheMode()
    {
        QFETCH(int, word);
        QFETCH(int, mode);
        // mode(0) reads the state word afresh from the scripted call on each row.
        simbench::scriptOutValues("zqvolta_GetState", {double(word)});
        QCOMPARE(int(m_resource->mode(0)), mode);
    }

    // The scripted word 2 would give constant voltage, so getting no mode shows that the failed
    // call decides the result, not the scripted value.
    void failedStateReadGivesNoMode()
    {
        QSignalSpy error(m_resource.get(), &ResourceInterface::errorOccured);
        simbench::failCall("zqvolta_GetState", 1, -1073807339); // VI_ERROR_TMO
        simbench::scriptOutValues("zqvolta_GetState", {2});
        QCOMPARE(m_resource->mode(0), PowerSupplyNoMode);
        // The module's error reaches the resource, which reads it no more.
        QCOMPARE(error.count(), 1);
        QVERIFY(m_resource->isError());
        QVERIFY(!timerOf(m_resource.get(), KT220Resource::ReadingIntervalMs)->isActive());
    }

    // While the output is off, set points are only stored. Switching on writes voltage (kind 1),
    // then the current limit (kind 2), then enable 1, and starts the apply timer.
    void switchingOnWritesAtOnce()
    {
        PowerSupplyOutputOptions options = m_resource->outputOptions(0);
        options.voltage = 12.0;
        options.current = 1.5;
        m_resource->setOutputOptions(0, options);
        // Stopped: only stored.
        QVERIFY(rangeWrites().isEmpty());
        QVERIFY(enableWrites().isEmpty());

        options.enabled = true;
        m_resource->setOutputOptions(0, options);
        QCOMPARE(rangeWrites(), (QList<QPair<int, double>> {{1, 12.0}, {2, 1.5}}));
        QCOMPARE(enableWrites(), QList<int> {1});
        QVERIFY(timerOf(m_resource.get(), KT220Resource::ApplyIntervalMs)->isActive());
    }

    // While the output is on, changes are held until apply(). Two voltage changes collapse to the
    // last one, 4.5. The current written is the untouched default of 0.0, and apply() repeats
    // enable 1.
    void changesWhileOnAreBatched()
    {
        PowerSupplyOutputOptions options = m_resource->outputOptions(0);
        options.enabled = true;
        m_resource->setOutputOptions(0, options);
        simbench::clearCallLog();

        options.voltage = 3.0;
        m_resource->setOutputOptions(0, options);
        options.voltage = 4.5;
        m_resource->setOutputOptions(0, options);
        QVERIFY(rangeWrites().isEmpty());

        m_resource->apply();
        QCOMPARE(rangeWrites(), (QList<QPair<int, double>> {{1, 4.5}, {2, 0.0}}));
        QCOMPARE(enableWrites(), QList<int> {1});

        // Nothing changed since: the next tick writes nothing.
        simbench::clearCallLog();
        // With nothing changed since the last apply(), a tick makes no driver calls at all.
        m_resource->apply();
        QVERIFY(rangeWrites().isEmpty());
        QVERIFY(enableWrites().isEmpty());
    }

    // Switching off writes enable 0 at once and stops batching. Later changes are only stored and
    // are written in full at the next switch-on: 9.0 V and the default 0.0 A.
    void switchingOffStopsTheBatches()
    {
        PowerSupplyOutputOptions options = m_resource->outputOptions(0);
        options.enabled = true;
        m_resource->setOutputOptions(0, options);
        simbench::clearCallLog();

        options.enabled = false;
        m_resource->setOutputOptions(0, options);
        QCOMPARE(enableWrites(), QList<int> {0});
        QVERIFY(!timerOf(m_resource.get(), KT220Resource::ApplyIntervalMs)->isActive());

        simbench::clearCallLog();
        options.voltage = 9.0;
        m_resource->setOutputOptions(0, options);
        QVERIFY(rangeWrites().isEmpty());
        QVERIFY(enableWrites().isEmpty());

        // The stored change reaches the instrument with the next switch-on.
        options.enabled = true;
        m_resource->setOutputOptions(0, options);
        QCOMPARE(rangeWrites(), (QList<QPair<int, double>> {{1, 9.0}, {2, 0.0}}));
    }

    // Leaving the workspace switches an output that is on off, once, and leaves one that is
    // off alone: the record it stores comes back with the output off.
    void leavingStopsTheOutput_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QList<int>>("switched");
        QTest::newRow("output on") << true << QList<int> {0};
        QTest::newRow("output off") << false << QList<int>();
    }
    // enable 0 is written only for an output that was on. Either way, the stored record ends up
    // off and the apply timer idle.
    void leavingStopsTheOutput()
    {
        QFETCH(bool, on);
        QFETCH(QList<int>, switched);
        PowerSupplyOutputOptions options = m_resource->outputOptions(0);
        options.voltage = 5.0;
        options.enabled = on;
        m_resource->setOutputOptions(0, options);
        simbench::clearCallLog();
        m_resource->stopOutputs();
        QCOMPARE(enableWrites(), switched);
        QVERIFY(!m_resource->outputOptions(0).enabled);
        QVERIFY(!timerOf(m_resource.get(), KT220Resource::ApplyIntervalMs)->isActive());
    }

    // start() writes the stored set points and the stored switch state, which is off here, so
    // enable 0 is written. It also starts the apply timer. stop() returns 0, writes enable 0 again
    // and stops the timer.
    void startAndStopDirectly()
    {
        PowerSupplyOutputOptions options = m_resource->outputOptions(0);
        options.voltage = 2.0;
        m_resource->setOutputOptions(0, options);
        m_resource->start();
        QCOMPARE(rangeWrites(), (QList<QPair<int, double>> {{1, 2.0}, {2, 0.0}}));
        QCOMPARE(enableWrites(), QList<int> {0});
        QVERIFY(timerOf(m_resource.get(), KT220Resource::ApplyIntervalMs)->isActive());

        simbench::clearCallLog();
        QCOMPARE(m_resource->stop(), 0);
        QCOMPARE(enableWrites(), QList<int> {0});
        QVERIFY(!timerOf(m_resource.get(), KT220Resource::ApplyIntervalMs)->isActive());
    }

    // The stored state holds exactly the two set points. The on/off flag is not kept, which is why
    // a restore comes back switched off.
    void storedState()
    {
        PowerSupplyOutputOptions options = m_resource->outputOptions(0);
        options.voltage = 24.0;
        options.current = 3.5;
        m_resource->setOutputOptions(0, options);
        const ResourceState state = m_resource->storeState();
        QCOMPARE(state.size(), 2);
        QCOMPARE(state[QStringLiteral("voltage")].toDouble(), 24.0);
        QCOMPARE(state[QStringLiteral("current")].toDouble(), 3.5);
    }

    // Restoring writes enable 0 but no set points. The text "15.5" is converted, and the missing
    // current falls back to the fresh 0.0 rather than the 2.0 held before. The restored values
    // reach the instrument only at the next switch-on.
    void restoringTurnsTheOutputOff()
    {
        PowerSupplyOutputOptions options = m_resource->outputOptions(0);
        options.current = 2.0;
        options.enabled = true;
        m_resource->setOutputOptions(0, options);
        simbench::clearCallLog();

        // As read back from the INI file: text, and no "current".
        ResourceState state;
        state[QStringLiteral("voltage")] = QStringLiteral("15.5");
        m_resource->restoreState(state);

        const PowerSupplyOutputOptions restored = m_resource->outputOptions(0);
        QCOMPARE(restored.voltage, 15.5);
        QCOMPARE(restored.current, 0.0);
        QCOMPARE(restored.enabled, false);
        QCOMPARE(enableWrites(), QList<int> {0});
        QVERIFY(rangeWrites().isEmpty());
        QVERIFY(!timerOf(m_resource.get(), KT220Resource::ApplyIntervalMs)->isActive());

        PowerSupplyOutputOptions on = restored;
        on.enabled = true;
        m_resource->setOutputOptions(0, on);
        QCOMPARE(rangeWrites(), (QList<QPair<int, double>> {{1, 15.5}, {2, 0.0}}));
    }

    // A stored file can hold any text: a set point is restored only as a finite number within
    // the record's bounds; otherwise the fresh resource's set point is, and the key is named.
    void restoreKeepsSetPointsWithinLimits_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored"); // empty: the key is missing
        QTest::addColumn<double>("restored");
        QTest::addColumn<bool>("named");
        // The maximum is inclusive: 40 is kept and 40.5 refused, as are negatives and non-finite
        // values. Each refused value gives the fresh default (0.1 V, 0.0 A), not the 7.0 V and 1.0
        // A held before.
        QTest::newRow("voltage in its bounds") << "voltage"
                                               << "12.5" << 12.5 << false;
        QTest::newRow("voltage at its maximum") << "voltage"
                                                << "40" << 40.0 << false;
        QTest::newRow("text voltage") << "voltage"
                                      << "twelve volts" << 0.1 << true;
        QTest::newRow("NaN voltage") << "voltage"
                                     << "nan" << 0.1 << true;
        QTest::newRow("infinite voltage") << "voltage"
                                          << "inf" << 0.1 << true;
        QTest::newRow("negative voltage") << "voltage"
                                          << "-1" << 0.1 << true;
        QTest::newRow("voltage beyond its maximum") << "voltage"
                                                    << "40.5" << 0.1 << true;
        QTest::newRow("missing voltage") << "voltage"
                                         << "" << 0.1 << true;
        QTest::newRow("current in its bounds") << "current"
                                               << "2.5" << 2.5 << false;
        QTest::newRow("text current") << "current"
                                      << "lots" << 0.0 << true;
        QTest::newRow("NaN current") << "current"
                                     << "nan" << 0.0 << true;
        QTest::newRow("current beyond its maximum") << "current"
                                                    << "11" << 0.0 << true;
    }

    void restoreKeepsSetPointsWithinLimits()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(double, restored);
        QFETCH(bool, named);
        // What the resource held before is not what a refused value gives.
        PowerSupplyOutputOptions before = m_resource->outputOptions(0);
        before.voltage = 7.0;
        before.current = 1.0;
        m_resource->setOutputOptions(0, before);

        // As an INI file gives it back: text.
        const QString other =
                key == "voltage" ? QStringLiteral("current") : QStringLiteral("voltage");
        ResourceState state;
        state[other] = QStringLiteral("3");
        if (!stored.isEmpty())
            state[key] = stored;
        // Captures what restoreState writes to standard error, so that refused keys can be counted
        // by line.
        const QByteArray errors = standardErrorOf([&] { m_resource->restoreState(state); });

        const ResourceState back = m_resource->storeState();
        QCOMPARE(back.value(key).toDouble(), restored);
        QCOMPARE(back.value(other).toDouble(), 3.0);
        QCOMPARE(errors.contains(key.toUtf8()), named);
        // Exactly one error line for a refused key, and none when the value is accepted.
        QCOMPARE(int(errors.count('\n')), named ? 1 : 0);
    }

    // A supply in error is not marked on when nothing can switch it on; switched off, it is.
    void inErrorOnlyItsSwitchOffTakes_data()
    {
        QTest::addColumn<bool>("onBefore");
        QTest::newRow("off, switched on") << false;
        QTest::newRow("on, switched off") << true;
    }

    // A failed state read puts the resource in error. In error, a switch-on is refused in full, so
    // the stored voltage stays 5.0. A switch-off is taken together with its 7.0 V and writes
    // enable 0. Neither start() nor the switch-on writes set points or starts the apply timer.
    void inErrorOnlyItsSwitchOffTakes()
    {
        QFETCH(bool, onBefore);
        // 5 V as the run restored it, switched on or left off.
        ResourceState restored;
        // Plain doubles here, not the text an INI file gives back; restoreState accepts both.
        restored[QStringLiteral("voltage")] = 5.0;
        restored[QStringLiteral("current")] = 0.0;
        m_resource->restoreState(restored);
        PowerSupplyOutputOptions options = m_resource->outputOptions(0);
        options.enabled = onBefore;
        m_resource->setOutputOptions(0, options);
        simbench::failCall("zqvolta_GetState", 1, -1073807339);
        // This read is made only to fail and so push the resource into error; its result is not
        // checked.
        m_resource->mode(0);
        QVERIFY(m_resource->isError());
        simbench::clearCallLog();

        options.voltage = 7.0;
        options.enabled = !onBefore;
        m_resource->setOutputOptions(0, options);
        m_resource->start();
        QCOMPARE(m_resource->outputOptions(0).enabled, false);
        QCOMPARE(m_resource->outputOptions(0).voltage, onBefore ? 7.0 : 5.0);
        QVERIFY(!timerOf(m_resource.get(), KT220Resource::ApplyIntervalMs)->isActive());
        QCOMPARE(enableWrites(), onBefore ? QList<int> {0} : QList<int> {});
        QVERIFY(rangeWrites().isEmpty());
    }

    // The test passes only if these re-entrant calls complete. answered being 2 shows that each
    // handler ran exactly once: outputChanged from the read, and errorOccured from the failed
    // write.
    void viewsMayCallBackFromTheSignals()
    {
        // A view answers readings and errors by calling into the resource again, on the same
        // thread and while the resource is still inside its own call.
        QObject context;
        int answered = 0;
        connect(m_resource.get(), &PowerSupplyResource::outputChanged, &context, [&] {
            PowerSupplyOutputOptions options = m_resource->outputOptions(0);
            options.voltage = 1.0;
            m_resource->setOutputOptions(0, options);
            ++answered;
        });
        connect(m_resource.get(), &ResourceInterface::errorOccured, &context, [&] {
            double voltage = 0.0;
            double current = 0.0;
            m_resource->output(0, voltage, current);
            m_resource->mode(0);
            m_resource->setOutputOptions(0, m_resource->outputOptions(0));
            ++answered;
        });
        // Read while it works: one in error is read no more.
        m_resource->read();
        PowerSupplyOutputOptions options = m_resource->outputOptions(0);
        options.enabled = true;
        // The switch-on writes the set points first, so failing that call raises the error during
        // setOutputOptions.
        simbench::failCall("zqvolta_ConfigureOutputRange", 1, -1073807339);
        m_resource->setOutputOptions(0, options);
        QCOMPARE(answered, 2);
        QVERIFY(m_resource->isError());
    }

private:
    // Declared before m_resource, so that without cleanup the members would still be destroyed
    // with the resource first.
    std::unique_ptr<KT220Module> m_module;
    std::unique_ptr<KT220Resource> m_resource;
};

// Runs the tests without a GUI application. The .moc include is needed because a Q_OBJECT class is
// defined in this .cpp file.
QTEST_GUILESS_MAIN(TestKT220Resource)
#include "tst_kt220resource.moc"
