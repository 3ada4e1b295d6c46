/*
 * Drives the KW7 function generator resource against the simulated bench and checks the driver
 * calls it makes, the values it keeps, and the state it stores and restores. Each test starts from
 * init, which resets the bench, binds a fresh resource to a new KW7 module and clears the call
 * log, so the log holds only the calls that test provokes. Checks read the bench's call log,
 * either as the ordered driver names from functions() or as the arguments and sample data of one
 * function's records. tick() stands in for the periodic apply that sends pending edits while the
 * output runs. Restore tests build ResourceState maps the way an INI file gives them back and read
 * the error lines the resource prints. The imported-file collection is a singleton shared by every
 * test, so tests that add files remove them before returning.
 */
#include "resources/kw7functiongeneratorresource.h"

#include "hardware/modules/kw7/kw7module.h"
#include "resources/functiongeneratorawgfilescollection.h"
#include "resources/resourcedependence.h"
#include "resources/resourcefactory.h"

#include "simbench/simcontrol.h"
#include "support/standarderror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include <memory>

using F = FunctionGeneratorStandardFunction;
using S = FunctionGeneratorStartType;

// A generator bound to a KW7 module on the demonstration session (handle 0), whose driver
// calls all land in the simulated bench's call log.
class TestFunctionGenerator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void freshResource();
    void factoryTypes();
    void startSequence();
    void squareTable();
    void disabledChannelGetsOnlyItsOutputStage();
    void startTypes();
    void invalidStartTypeTouchesNothing();
    void retry_data();
    void retry();
    void stopFailureKeepsState();
    void failureLineNamesTheOperation_data();
    void failureLineNamesTheOperation();
    void leavingStopsTheOutput_data();
    void leavingStopsTheOutput();
    void tickBatchesWhileRunning();
    void tickRestartsOnModeOrFile();
    void nothingSentWhileStopped();
    void channelIndexOutOfRange();
    void setterWithoutModuleRecords();
    void sampleRateIsCommon();
    void awgBuffer();
    void storeRestoreRoundTrip();
    void restorePartialState();
    void restoreKeepsValuesWithinLimits_data();
    void restoreKeepsValuesWithinLimits();
    void restoreKeepsListedValues_data();
    void restoreKeepsListedValues();
    void restoreJudgesStoredSignals_data();
    void restoreJudgesStoredSignals();
    void choiceOutlivesARunWithoutItsFolder();

private:
    // Keeps only driver calls, by a prefix test on "zqkw7_" (rfind from position 0), and drops the
    // error-message lookups. A failing call therefore does not shift the sequences compared
    // against expected lists.
    std::vector<std::string> functions() const
    {
        std::vector<std::string> names;
        for (const simbench::CallRecord &record : simbench::callLog()) {
            if (record.function.rfind("zqkw7_", 0) == 0 && record.function != "zqkw7_error_message")
                names.push_back(record.function);
        }
        return names;
    }
    // The periodic apply: while the output runs it sends pending edits, and while stopped it sends
    // nothing.
    void tick() { m_resource->onApplyOptions(); }

    KW7Module *m_module = nullptr;
    // Released in cleanup before the module it was bound to.
    std::unique_ptr<KW7FunctionGeneratorResource> m_resource;
};

void TestFunctionGenerator::initTestCase()
{
    // Test mode redirects standard locations to test folders, so the stored file lists and states
    // written here stay away from a user's own.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("corvanta"));
    QCoreApplication::setApplicationName(QStringLiteral("pralune"));
}

void TestFunctionGenerator::init()
{
    // A clean bench per test: no failures armed and no calls left over from the previous test.
    simbench::reset();
    m_module = new KW7Module(this);
    m_resource = std::make_unique<KW7FunctionGeneratorResource>();
    QVERIFY(m_resource->getDependencies()->first());
    m_resource->getDependencies()->setModule(m_module);
    QVERIFY(m_resource->create());
    // Drops the calls made by create(), so every expectation below counts only the test's own
    // calls.
    simbench::clearCallLog();
}

void TestFunctionGenerator::cleanup()
{
    m_resource.reset();
    delete m_module;
    m_module = nullptr;
}

void TestFunctionGenerator::freshResource()
{
    KW7FunctionGeneratorResource r;
    QCOMPARE(r.type(), QStringLiteral("KW7 Function Generator"));
    QCOMPARE(r.viewType(), QStringLiteral("Function Generator"));
    QCOMPARE(r.state(), S::Stopped);
    QCOMPARE(r.mode(), FunctionGeneratorMode::StandardFunctions);
    // Two channels, ranges of 1 and 10, and seven standard functions without PRBS. These facts are
    // used throughout: start configures two channels, and a range of 5 is refused on restore.
    QCOMPARE(r.channelsCount(), 2u);
    QCOMPARE(r.supportedRanges(), (std::set<unsigned> {1, 10}));
    QCOMPARE(r.supportedFunctions().size(), size_t(7));
    QVERIFY(!r.supportedFunctions().count(F::PRBS));
    for (unsigned ch = 0; ch < 2; ++ch) {
        QVERIFY(r.isChannelEnable(ch));
        QCOMPARE(r.standardFunction(ch), F::Sine);
        QCOMPARE(r.standardFunctionOptions(ch).sineOptions.double_amplitude, 2.0);
        QCOMPARE(r.standardFunctionOptions(ch).sineOptions.frequency, 2000.0);
        QCOMPARE(r.standardFunctionOptions(ch).squareOptions.frequency_limits.min, 4.89);
        QCOMPARE(r.outputOptions(ch).impedance, 1000000.0);
        QCOMPARE(r.outputOptions(ch).range, 10u);
        // 1200 is the default sample rate, which the listed-value rows below use as the value a
        // refused rate falls back to.
        QCOMPARE(r.outputOptions(ch).sampling_frequency, 1200u);
        QCOMPARE(r.modulationOptions(ch).frequency_deviation_limits.step, 5000.0);
    }
    QCOMPARE(r.triggerOptions().type, 0);
    QCOMPARE(r.triggerOptions().delay, 0.0);
    QCOMPARE(r.triggerOptions().delay_limits.max, 30.0);

    // Without a module a created resource refuses to bind.
    KW7FunctionGeneratorResource unbound;
    // create() fails without a module, and the start, stop and trigger calls that follow must
    // leave the state Stopped instead of reaching a device.
    QVERIFY(!unbound.create());
    unbound.start(S::Immediate);
    unbound.stop();
    unbound.forceTrigger();
    QCOMPARE(unbound.state(), S::Stopped);
}

void TestFunctionGenerator::factoryTypes()
{
    ResourceFactory factory;
    // The other instruments register their own prototypes beside this one.
    QVERIFY(factory.availiableTypes().contains(QStringLiteral("KW7 Function Generator")));
    // The factory builds by type name, and the cast proves it builds this class and not just some
    // QObject.
    std::unique_ptr<QObject> made(factory.create(QStringLiteral("KW7 Function Generator")));
    QVERIFY(qobject_cast<KW7FunctionGeneratorResource *>(made.get()));
}

void TestFunctionGenerator::startSequence()
{
    m_resource->start(S::Immediate);
    // The five per-channel calls, sent once for each of the two channels, in this order.
    const std::vector<std::string> channel {"zqkw7_config_chan", "zqkw7_config_afg",
                                            "zqkw7_config_afg_gen", "zqkw7_config_afg_signal",
                                            "zqkw7_config_afg_modul"};
    // Common setup comes first, then channel 0's five calls, then channel 1's, and zqkw7_start
    // last.
    std::vector<std::string> expected {"zqkw7_config_sample_freq", "zqkw7_config_source_freq",
                                       "zqkw7_config_start", "zqkw7_config_mode"};
    expected.insert(expected.end(), channel.begin(), channel.end());
    expected.insert(expected.end(), channel.begin(), channel.end());
    expected.push_back("zqkw7_start");
    QCOMPARE(functions(), expected);

    const auto args = [](const char *function) { return simbench::callLog(function).front().args; };
    // At the default rate of 1200 the first two arguments are "4" and "2"; squareTable shows the
    // rate 300 giving "2" and "2".
    QCOMPARE(args("zqkw7_config_sample_freq"), (std::vector<std::string> {"4", "2"}));
    QCOMPARE(args("zqkw7_config_source_freq"), (std::vector<std::string> {"0", "0"}));
    QCOMPARE(args("zqkw7_config_start").at(0), std::string("0"));
    QCOMPARE(args("zqkw7_config_start").at(1), std::string("0"));
    // Mode "1" is the standard-functions mode; tickRestartsOnModeOrFile shows "0" for the
    // arbitrary-waveform mode.
    QCOMPARE(args("zqkw7_config_mode"), std::vector<std::string> {"1"});
    QCOMPARE(args("zqkw7_config_chan").at(0), std::string("1"));
    QCOMPARE(args("zqkw7_config_chan").at(2), std::string("1")); // output on
    QCOMPARE(args("zqkw7_config_chan").at(3), std::string("1")); // 10 V range
    // The default double amplitude of 2.0 arrives here as 1.0.
    QCOMPARE(QString::fromStdString(args("zqkw7_config_afg").at(1)).toDouble(), 1.0);
    // "0" for Sine; squareTable expects "1" once the channel plays Square.
    QCOMPARE(args("zqkw7_config_afg_gen").at(1), std::string("0"));
    QCOMPARE(m_resource->state(), S::Immediate);
}

void TestFunctionGenerator::squareTable()
{
    FunctionGeneratorOutputOptions output = m_resource->outputOptions(0);
    output.sampling_frequency = 300;
    m_resource->setOutputOptions(0, output);
    // Square is played from a sample table, unlike Sine, which sends no zqkw7_afg_setData at all.
    m_resource->setStandardFunction(0, F::Square);
    // With channel 1 off, the single table written must be channel 0's.
    m_resource->setChannelEnable(1, false);
    FunctionGeneratorStartardFunctionOptions options = m_resource->standardFunctionOptions(0);
    options.squareOptions.double_amplitude = 2.0;
    options.squareOptions.frequency = 2000.0;
    m_resource->setStandardFunctionOptions(0, options);
    m_resource->start(S::Immediate);

    // The rate 300 gives "2","2" where the default 1200 gives "4","2".
    QCOMPARE(simbench::callLog("zqkw7_config_sample_freq").front().args,
             (std::vector<std::string> {"2", "2"}));
    const auto tables = simbench::callLog("zqkw7_afg_setData");
    QCOMPARE(tables.size(), size_t(1));
    // Worked numbers: 1020 samples at 147/300e6 s each span 149940/300e6 s, about 0.5 ms, which is
    // one period of 2000 Hz. Half of them, 510, are high.
    QCOMPARE(tables.front().args.at(2), std::string("1020"));
    QCOMPARE(QString::fromStdString(tables.front().args.at(3)).toDouble(), 147 / 300e6);
    QCOMPARE(tables.front().data.size(), size_t(1020));
    QCOMPARE(std::count(tables.front().data.begin(), tables.front().data.end(), 1.0), 510L);
    QCOMPARE(simbench::callLog("zqkw7_config_afg_gen").front().args.at(1), std::string("1"));
}

void TestFunctionGenerator::disabledChannelGetsOnlyItsOutputStage()
{
    m_resource->setChannelEnable(0, false);
    m_resource->start(S::Immediate);
    const auto chans = simbench::callLog("zqkw7_config_chan");
    // The disabled channel still gets its zqkw7_config_chan with the output flag "0", but only the
    // enabled channel gets the signal-generator and modulation calls, one each.
    QCOMPARE(chans.size(), size_t(2));
    QCOMPARE(chans.front().args.at(2), std::string("0"));
    QCOMPARE(simbench::callLog("zqkw7_config_afg").size(), size_t(1));
    QCOMPARE(simbench::callLog("zqkw7_config_afg_modul").size(), size_t(1));
}

void TestFunctionGenerator::startTypes()
{
    FunctionGeneratorTriggerOptions trigger = m_resource->triggerOptions();
    trigger.type = 1;
    trigger.delay = 2.5;
    m_resource->setTriggerOptions(trigger);
    // Delayed uses the trigger delay set just above.
    m_resource->start(S::Delayed);
    const auto args = simbench::callLog("zqkw7_config_start").front().args;
    // Start type "1" for Delayed, the trigger type, then the 2.5 s delay. Immediate sends "0" and
    // Trigger "2".
    QCOMPARE(args.at(0), std::string("1"));
    QCOMPARE(args.at(1), std::string("1"));
    QCOMPARE(QString::fromStdString(args.at(2)).toDouble(), 2.5);
    QCOMPARE(m_resource->state(), S::Delayed);

    simbench::clearCallLog();
    m_resource->start(S::Trigger); // a running output is stopped first
    // A new start while running sends zqkw7_stop before anything else.
    QCOMPARE(functions().front(), std::string("zqkw7_stop"));
    QCOMPARE(simbench::callLog("zqkw7_config_start").front().args.at(0), std::string("2"));
    QCOMPARE(m_resource->state(), S::Trigger);

    m_resource->forceTrigger();
    // forceTrigger maps to exactly one zqkw7_prog_start.
    QCOMPARE(simbench::callLog("zqkw7_prog_start").size(), size_t(1));
    m_resource->stop();
    QCOMPARE(m_resource->state(), S::Stopped);
}

void TestFunctionGenerator::invalidStartTypeTouchesNothing()
{
    // Neither Stopped nor an out-of-range value is a start type. Both are refused before any
    // driver call, and the state stays Stopped.
    m_resource->start(S::Stopped);
    m_resource->start(static_cast<S>(42));
    QVERIFY(functions().empty());
    QCOMPARE(m_resource->state(), S::Stopped);
}

void TestFunctionGenerator::retry_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("reported");
    // Each row arms zqkw7_config_mode to fail that many times. One failure is absorbed by the
    // single retry; two exhaust it.
    QTest::newRow("once: retried, not reported") << 1 << false;
    QTest::newRow("twice: reported") << 2 << true;
}

void TestFunctionGenerator::retry()
{
    QFETCH(int, failures);
    QFETCH(bool, reported);
    QSignalSpy errors(m_resource.get(), &ResourceInterface::errorOccured);
    // The last argument is how many times the call fails before succeeding. The bench values
    // passed here are not interpreted by the test.
    simbench::failCall("zqkw7_config_mode", 1, -1074000000, failures);
    m_resource->start(S::Immediate);
    // Two records either way: the first try and one retry, never a third.
    QCOMPARE(simbench::callLog("zqkw7_config_mode").size(), size_t(2));
    QCOMPARE(m_resource->isError(), reported);
    QCOMPARE(errors.size(), reported ? 1 : 0);
    // A reported failure leaves its message on the module; an absorbed one leaves the module's
    // error string empty.
    QCOMPARE(m_module->errorString().isEmpty(), !reported);
    // A failed mode ends the apply and the start; a successful retry carries on.
    QCOMPARE(simbench::callLog("zqkw7_config_chan").size(), size_t(reported ? 0 : 2));
    QCOMPARE(m_resource->state(), reported ? S::Stopped : S::Immediate);
}

void TestFunctionGenerator::stopFailureKeepsState()
{
    m_resource->start(S::Immediate);
    simbench::clearCallLog();
    // Two failures exhaust stop's single retry. Because the status is a warning, the resource does
    // not enter the error state.
    simbench::failCall("zqkw7_stop", 1, 1, 2); // warnings: reported, no error state
    m_resource->stop();
    QCOMPARE(simbench::callLog("zqkw7_stop").size(), size_t(2));
    // The stop did not succeed, so the resource still reports the running state.
    QCOMPARE(m_resource->state(), S::Immediate);
}

void TestFunctionGenerator::failureLineNamesTheOperation_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int32_t>("status");
    // The status is only matched as hex text in the output line.
    QTest::newRow("start, then a stop")
            << QStringLiteral("zqkw7_start") << QStringLiteral("start") << int32_t(-1073807339);
    // A warning, which leaves the generator out of error: one in error takes no trigger.
    QTest::newRow("stop, a trigger between two")
            << QStringLiteral("zqkw7_stop") << QStringLiteral("stop") << int32_t(0x3FFF0085);
}

// A failure's line names the operation that failed, and only a success of that operation ends
// a run of its failures: another call that succeeds in between brings no second line.
void TestFunctionGenerator::failureLineNamesTheOperation()
{
    QFETCH(QString, failing);
    QFETCH(QString, operation);
    QFETCH(int32_t, status);
    // The stop row needs a running output first, since stopping a stopped generator calls nothing.
    const bool stop = operation == QLatin1String("stop");
    if (stop)
        m_resource->start(S::Immediate);
    // Always makes every call to the failing function fail, so only a success of a different
    // operation comes between failures.
    simbench::failCall(failing.toStdString(), 1, status, simbench::Always);
    // Captures standard output during the calls, which is where the resource writes its failure
    // lines.
    const QByteArray output = standardOutputOf([&] {
        if (stop) {
            m_resource->stop();
            m_resource->forceTrigger();
            m_resource->stop();
        } else {
            m_resource->start(S::Immediate);
            m_resource->stop();
            m_resource->start(S::Immediate);
        }
    });
    if (stop) // the success in between
        QCOMPARE(simbench::callLog("zqkw7_prog_start").size(), size_t(1));
    const QList<QByteArray> lines = output.trimmed().split('\n');
    QCOMPARE(lines.size(), 1);
    const QByteArray site = "kw7functiongeneratorresource.cpp : ";
    // The site may be printed as a bare file name or as a path ending in it.
    QVERIFY2(lines.front().startsWith(site) || lines.front().contains('/' + site),
             lines.front().constData());
    QVERIFY2(lines.front().contains(" : " + operation.toLatin1() + " : "),
             lines.front().constData());
    // The status is printed in hex of its unsigned 32-bit form, so negative codes are matched that
    // way too.
    QVERIFY2(lines.front().contains(QByteArray::number(quint32(status), 16)),
             lines.front().constData());
}

// Leaving the workspace stops a generator that plays, in whatever start, once, and leaves a
// stopped one alone: the state it stores comes back stopped. At the program's close the module
// is closed first, which stops it; nothing is called on the closed module.
void TestFunctionGenerator::leavingStopsTheOutput_data()
{
    QTest::addColumn<S>("started");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<size_t>("stops");
    QTest::newRow("stopped") << S::Stopped << false << size_t(0);
    QTest::newRow("immediate") << S::Immediate << false << size_t(1);
    QTest::newRow("delayed") << S::Delayed << false << size_t(1);
    QTest::newRow("on a trigger") << S::Trigger << false << size_t(1);
    // When the module is already closed, stopOutputs must make no call at all, not even a stop.
    QTest::newRow("immediate, module closed") << S::Immediate << true << size_t(0);
}

void TestFunctionGenerator::leavingStopsTheOutput()
{
    QFETCH(S, started);
    QFETCH(bool, closed);
    QFETCH(size_t, stops);
    m_resource->start(started);
    QCOMPARE(m_resource->state(), started);
    if (closed)
        m_module->close();
    simbench::clearCallLog();
    // The stop run when leaving the workspace, separate from stop(): it is expected to stop at
    // most once and never restart.
    m_resource->stopOutputs();
    if (closed) {
        // A closed module means an empty log: no stop and no error-message lookup.
        QVERIFY(simbench::callLog().empty());
        return;
    }
    QCOMPARE(simbench::callLog("zqkw7_stop").size(), stops);
    QCOMPARE(m_resource->state(), S::Stopped);
    // Stopping on leave must not be followed by a restart.
    QVERIFY(simbench::callLog("zqkw7_start").empty());
}

void TestFunctionGenerator::tickBatchesWhileRunning()
{
    m_resource->start(S::Immediate);
    simbench::clearCallLog();
    tick();
    // A tick with nothing edited sends nothing, even while running.
    QVERIFY(functions().empty()); // nothing pending

    FunctionGeneratorStartardFunctionOptions options = m_resource->standardFunctionOptions(0);
    options.sineOptions.frequency = 1000.0;
    m_resource->setStandardFunctionOptions(0, options);
    options.sineOptions.frequency = 3000.0;
    // Two edits before one tick: only the last value, 3000, should reach the device.
    m_resource->setStandardFunctionOptions(0, options);
    QVERIFY(functions().empty()); // setters never talk to the device
    tick();
    // An option change while running is applied in place, without a stop and restart.
    QCOMPARE(simbench::callLog("zqkw7_stop").size(), size_t(0));
    QCOMPARE(simbench::callLog("zqkw7_config_sample_freq").size(), size_t(1));
    // The third argument of zqkw7_config_afg carries the frequency.
    QCOMPARE(QString::fromStdString(simbench::callLog("zqkw7_config_afg").front().args.at(2))
                     .toDouble(),
             3000.0);
    simbench::clearCallLog();
    tick();
    // The batch was consumed, so the next tick is quiet again.
    QVERIFY(functions().empty());
}

void TestFunctionGenerator::tickRestartsOnModeOrFile()
{
    m_resource->start(S::Delayed);
    simbench::clearCallLog();
    FunctionGeneratorAWGOptions awg = m_resource->AWGOptiuons(1);
    // A changed waveform file needs a restart, even though this path does not exist.
    awg.file = QStringLiteral("/nowhere.csv");
    m_resource->setAWGOptions(1, awg);
    // Channel 0 is already enabled, so this edit changes nothing, yet it is queued after the file
    // change. The restart must still happen.
    m_resource->setChannelEnable(0, true); // a later edit does not cancel the restart
    tick();
    const std::vector<std::string> names = functions();
    QCOMPARE(names.front(), std::string("zqkw7_stop"));
    QCOMPARE(names.back(), std::string("zqkw7_start"));
    // The restart keeps the start type the output ran with.
    QCOMPARE(m_resource->state(), S::Delayed);

    simbench::clearCallLog();
    m_resource->setMode(FunctionGeneratorMode::ArbitraryWaveform);
    tick();
    QCOMPARE(functions().front(), std::string("zqkw7_stop"));
    // "0" is the arbitrary-waveform mode, compared to "1" for standard functions in startSequence.
    QCOMPARE(simbench::callLog("zqkw7_config_mode").front().args, std::vector<std::string> {"0"});
}

void TestFunctionGenerator::nothingSentWhileStopped()
{
    m_resource->setStandardFunction(1, F::Level);
    // Edits while stopped, including setting the current mode again, are only recorded.
    m_resource->setMode(FunctionGeneratorMode::StandardFunctions);
    tick();
    // A tick while stopped sends nothing.
    QVERIFY(functions().empty());
    m_resource->start(S::Immediate);
    // The recorded edits all go out with the start, in one configuration pass.
    QCOMPARE(simbench::callLog("zqkw7_config_sample_freq").size(), size_t(1));
    const auto level = simbench::callLog("zqkw7_afg_setData");
    QCOMPARE(level.size(), size_t(1));
    // Level plays a one-sample table; channel 0 stays on Sine, which writes no table, so only one
    // zqkw7_afg_setData is seen.
    QCOMPARE(level.front().data, std::vector<double> {0.0});
}

void TestFunctionGenerator::channelIndexOutOfRange()
{
    // Every index here is at or beyond channelsCount() (2), so each setter must ignore it.
    m_resource->setChannelEnable(2, false);
    m_resource->setStandardFunction(5, F::Square);
    FunctionGeneratorOutputOptions output;
    output.sampling_frequency = 75;
    m_resource->setOutputOptions(9, output);
    m_resource->setAWGOptions(2, {});
    // Getters for a missing channel return a plain default record, not a channel's defaults:
    // disabled, and an impedance of 50 instead of the channels' 1000000.
    QVERIFY(!m_resource->isChannelEnable(2));
    QCOMPARE(m_resource->standardFunction(2), F::Sine);
    QCOMPARE(m_resource->outputOptions(2).impedance, 50.0);
    // The rate is common to all channels, but a write to channel 9 must not reach channel 0
    // through it.
    QCOMPARE(m_resource->outputOptions(0).sampling_frequency, 1200u);
    QCOMPARE(m_resource->AWGOptiuons(7).channel, 0u);
    m_resource->start(S::Immediate);
    // Start still configures exactly the two real channels.
    QCOMPARE(simbench::callLog("zqkw7_config_chan").size(), size_t(2));
}

void TestFunctionGenerator::setterWithoutModuleRecords()
{
    KW7FunctionGeneratorResource r;
    r.setStandardFunction(0, F::Triangular);
    r.setMode(FunctionGeneratorMode::ArbitraryWaveform);
    // Without a module, setters still record their values.
    QCOMPARE(r.standardFunction(0), F::Triangular);
    QCOMPARE(r.mode(), FunctionGeneratorMode::ArbitraryWaveform);
}

void TestFunctionGenerator::sampleRateIsCommon()
{
    FunctionGeneratorOutputOptions output = m_resource->outputOptions(1);
    output.sampling_frequency = 150;
    output.offset = 1.5;
    // Setting channel 1's rate sets both channels' rate, while its offset stays its own.
    m_resource->setOutputOptions(1, output);
    QCOMPARE(m_resource->outputOptions(0).sampling_frequency, 150u);
    QCOMPARE(m_resource->outputOptions(0).offset, 0.0);
    QCOMPARE(m_resource->outputOptions(1).offset, 1.5);
}

void TestFunctionGenerator::awgBuffer()
{
    QTemporaryDir dir;
    QFile source(dir.filePath(QStringLiteral("two.csv")));
    QVERIFY(source.open(QIODevice::WriteOnly));
    // The header row names the two signals, a and b; signal a holds 100 samples and b holds 30
    // nonzero ones followed by zeros.
    source.write("a;b\n");
    for (int i = 0; i < 100; ++i)
        source.write(QByteArray::number(i / 10.0) + ';'
                     + QByteArray::number(i < 30 ? 1 + i / 100.0 : 0) + '\n');
    source.close();
    // Signal b holds 30 samples: a shorter file for it.
    QFile shorter(dir.filePath(QStringLiteral("short.csv")));
    QVERIFY(shorter.open(QIODevice::WriteOnly));
    for (int i = 0; i < 30; ++i)
        shorter.write(QByteArray::number(1 + i / 100.0) + '\n');
    shorter.close();

    FunctionGeneratorAwgFilesCollection &files = FunctionGeneratorAwgFilesCollection::instance();
    // addCopy returns the file's row in the collection, or a negative value when the copy fails.
    const int a = files.addCopy(source.fileName());
    const int b = files.addCopy(shorter.fileName());
    QVERIFY(a >= 0 && b >= 0);
    // Channel 0 plays signal 0 (a) of two.csv, and channel 1 plays signal 0 of short.csv, its 30
    // samples.
    m_resource->setAWGOptions(0, {files.file(a), 0});
    m_resource->setAWGOptions(1, {files.file(b), 0});
    m_resource->setMode(FunctionGeneratorMode::ArbitraryWaveform);
    m_resource->start(S::Immediate);

    // The table length comes from the longer signal: 100 + 100 % 16 = 104, the same formula
    // restoreJudgesStoredSignals uses.
    QCOMPARE(simbench::callLog("zqkw7_config_awg").front().args.back(), std::string("104"));
    const auto written = simbench::callLog("zqkw7_writeAWG");
    QCOMPARE(written.size(), size_t(1));
    // Both channels share one buffer, 2 × 104 = 208 samples, with channel 0 at even and channel 1
    // at odd positions.
    QCOMPARE(written.front().args.at(1), std::string("208"));
    const std::vector<double> &buffer = written.front().data;
    QCOMPARE(buffer.size(), size_t(208));
    // Position 31 of channel 1 holds 1.01, the second sample of the 30-sample signal: the shorter
    // signal repeats instead of stopping.
    QCOMPARE(buffer.at(2 * 31 + 1), 1.01);
    // Channel 0's position 100 lies past its 100 samples, in the padding, which is 0.
    QCOMPARE(buffer.at(2 * 100), 0.0);

    // A signal index beyond the file switches that channel off.
    simbench::clearCallLog();
    // short.csv has one signal, so signal 3 is beyond the file.
    m_resource->setAWGOptions(1, {files.file(b), 3});
    m_resource->start(S::Immediate);
    // The second channel record, channel 1's, is sent with its output flag at "0".
    QCOMPARE(simbench::callLog("zqkw7_config_chan").at(1).args.at(2), std::string("0"));
    QCOMPARE(simbench::callLog("zqkw7_writeAWG").front().data.at(1), 0.0);
    files.remove(b);
    files.remove(a);
}

void TestFunctionGenerator::storeRestoreRoundTrip()
{
    // Imported waveform files with a third and fourth signal, so that the restore plays them.
    QTemporaryDir sources;
    FunctionGeneratorAwgFilesCollection &files = FunctionGeneratorAwgFilesCollection::instance();
    QStringList waves;
    for (int ch = 0; ch < 2; ++ch) {
        QFile source(sources.filePath(QStringLiteral("wave %1.csv").arg(ch)));
        QVERIFY(source.open(QIODevice::WriteOnly));
        // Four signals per file, so that channels 0 and 1 can choose signals 2 and 3.
        source.write(QByteArray::number(ch) + ";2;3;4\n5;6;7;8\n");
        source.close();
        const int row = files.addCopy(source.fileName());
        QVERIFY(row >= 0);
        waves << files.file(row);
    }
    KW7FunctionGeneratorResource r;
    for (unsigned ch = 0; ch < 2; ++ch) {
        const double k = ch + 1;
        // Channel 0 gets function 2 and channel 1 function 3, by enum value.
        r.setStandardFunction(ch, F(2 + ch));
        FunctionGeneratorOutputOptions o = r.outputOptions(ch);
        o.sampling_frequency = 600;
        o.impedance = 50 * k;
        o.range = 1;
        o.offset = -0.25 * k;
        r.setOutputOptions(ch, o);
        FunctionGeneratorModulationOptions m = r.modulationOptions(ch);
        m.type = FunctionGeneratorModulationType(3 + ch);
        m.frequency = 11 * k;
        m.modulation_index = 12 * k;
        m.frequency_deviation = 13 * k;
        m.phase_deviation = 14 * k;
        r.setModulationOptions(ch, m);
        FunctionGeneratorStartardFunctionOptions f = r.standardFunctionOptions(ch);
        // Values only, each within its limits: the limits are the resource's and stay as it
        // reports them.
        f.sineOptions.double_amplitude = 1.1 * k;
        f.sineOptions.frequency = 2.2 * k;
        f.sineOptions.phase = 3.3 * k;
        f.squareOptions.double_amplitude = 1.4 * k;
        f.squareOptions.frequency = 5.5 * k;
        f.rectangularOptions.double_amplitude = 1.6 * k;
        f.rectangularOptions.frequency = 7.7 * k;
        f.rectangularOptions.duty_cycle = 8.8 * k;
        f.triangluarOptions.double_amplitude = 1.9 * k;
        f.triangluarOptions.frequency = 10.1 * k;
        f.triangluarOptions.symmetry = 11.1 * k;
        f.positiveRampOptions.double_amplitude = 2.2 * k;
        f.positiveRampOptions.frequency = 13.3 * k;
        f.negativeRampOptions.double_amplitude = 2.4 * k;
        f.negativeRampOptions.frequency = 15.5 * k;
        r.setStandardFunctionOptions(ch, f);
        // Only channel 1 is enabled, so the restore must carry a false switch as well as a true
        // one.
        r.setChannelEnable(ch, ch == 1);
        r.setAWGOptions(ch, {waves.at(int(ch)), ch + 2});
    }
    FunctionGeneratorTriggerOptions trigger = r.triggerOptions();
    trigger.type = 1;
    trigger.delay = 7.5;
    r.setTriggerOptions(trigger);
    r.setMode(FunctionGeneratorMode::ArbitraryWaveform);

    const ResourceState stored = r.storeState();
    int keys = 0;
    // Counts by iteration, since the test reads the state only through its iterators here. 59 is
    // the number of keys the stored state must hold.
    for (auto it = stored.begin(); it != stored.end(); ++it)
        ++keys;
    QCOMPARE(keys, 59);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fg.ini"));
    // Written as INI text, where per-channel keys end in _0 and _1.
    saveStateToFile(stored, path);
    QFile ini(path);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    QVERIFY(text.contains("modulation_options.phase_deviation_1="));
    QVERIFY(text.contains("standardFunctionOptions.triangluarOptions.symmetry_0="));

    // Checks both the in-memory state and the state read back from the file, whose values come
    // back as text.
    for (const ResourceState &state : {stored, loadStateFromFile(path)}) {
        KW7FunctionGeneratorResource back;
        back.restoreState(state);
        QCOMPARE(back.mode(), FunctionGeneratorMode::ArbitraryWaveform);
        for (unsigned ch = 0; ch < 2; ++ch) {
            const double k = ch + 1;
            QCOMPARE(back.standardFunction(ch), F(2 + ch));
            // The records as the source holds them, limits included (they stay the resource's)...
            QCOMPARE(back.outputOptions(ch), r.outputOptions(ch));
            QCOMPARE(back.modulationOptions(ch), r.modulationOptions(ch));
            QCOMPARE(back.standardFunctionOptions(ch), r.standardFunctionOptions(ch));
            QCOMPARE(back.AWGOptiuons(ch), r.AWGOptiuons(ch));
            QCOMPARE(back.isChannelEnable(ch), ch == 1);
            // ...and what was set, so a setter that dropped a value cannot hide behind the source.
            QCOMPARE(back.outputOptions(ch).sampling_frequency, 600u);
            QCOMPARE(back.outputOptions(ch).offset, -0.25 * k);
            QCOMPARE(back.modulationOptions(ch).phase_deviation, 14 * k);
            QCOMPARE(back.standardFunctionOptions(ch).triangluarOptions.symmetry, 11.1 * k);
            QCOMPARE(back.standardFunctionOptions(ch).negativeRampOptions.frequency, 15.5 * k);
            // The phase limit is not stored; it comes from the fresh resource, and still reads
            // 360.
            QCOMPARE(back.standardFunctionOptions(ch).sineOptions.phase_limits.max, 360.0);
            QCOMPARE(back.AWGOptiuons(ch).file, waves.at(int(ch)));
            QCOMPARE(back.AWGOptiuons(ch).channel, ch + 2);
        }
        QCOMPARE(back.triggerOptions(), r.triggerOptions());
        QCOMPARE(back.triggerOptions().delay, 7.5);
        QCOMPARE(back.triggerOptions().delay_limits.max, 30.0);
    }
    // The collection is shared by all tests, so every file added here is removed.
    while (files.count() > 0)
        files.remove(0);
}

void TestFunctionGenerator::restorePartialState()
{
    KW7FunctionGeneratorResource r;
    r.setMode(FunctionGeneratorMode::ArbitraryWaveform);
    ResourceState state;
    // Channel 0 gets the number 75 and channel 1 the text "300". Since the rate is common, both
    // channels end at 300.
    state[QStringLiteral("outputOptions.sampling_frequency_0")] = 75;
    state[QStringLiteral("outputOptions.sampling_frequency_1")] = QStringLiteral("300");
    state[QStringLiteral("channelsEnable_0")] = QStringLiteral("true");
    state[QStringLiteral("channelsEnable_1")] = QStringLiteral("false");
    // Text where a function number belongs must be refused.
    state[QStringLiteral("standardFunction_1")] = QStringLiteral("not a number");
    r.restoreState(state);
    QCOMPARE(r.mode(), FunctionGeneratorMode::ArbitraryWaveform); // no "mode": unchanged
    QCOMPARE(r.outputOptions(0).sampling_frequency, 300u);
    QCOMPARE(r.outputOptions(1).sampling_frequency, 300u);
    // An absent range reads as 0, which the module lacks: the fresh range stands.
    QCOMPARE(r.outputOptions(0).range, 10u);
    // An absent impedance reads as 0, below the module's limits: the fresh value stands.
    QCOMPARE(r.outputOptions(0).impedance, 1000000.0);
    QCOMPARE(r.outputOptions(0).impedance_limits.min, 25.0);
    QCOMPARE(r.outputOptions(0).offset, 0.0);
    // The absent function key reads as 0, which is accepted and gives Level, while channel 1's
    // text is refused.
    QCOMPARE(r.standardFunction(0), F::Level);
    QCOMPARE(r.standardFunction(1), F::Sine); // text is refused: a new generator's function
    QVERIFY(r.isChannelEnable(0));
    QVERIFY(!r.isChannelEnable(1));
    // An absent delay reads as 0, which lies within the delay's limits and is taken.
    QCOMPARE(r.triggerOptions().delay, 0.0);
    QVERIFY(r.AWGOptiuons(0).file.isEmpty());

    // An empty state changes nothing that was already held: the mode and the fresh sine options
    // stay.
    r.restoreState(ResourceState());
    QCOMPARE(r.mode(), FunctionGeneratorMode::ArbitraryWaveform);
    QCOMPARE(r.standardFunctionOptions(1).sineOptions.frequency, 2000.0);
    QCOMPARE(r.standardFunctionOptions(1).sineOptions.phase, 0.0);
}

// A stored file can hold any text: a value is restored only when it is a finite number within
// the module's limits, otherwise the fresh resource's value is, and the key is named.
void TestFunctionGenerator::restoreKeepsValuesWithinLimits_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("kept");
    // When NaN, the expected value is the stored text when kept, or the fresh resource's value
    // otherwise.
    QTest::addColumn<double>("restored"); // NaN: the stored value itself, or fresh's
    auto row = [](const char *name, const char *key, const char *stored, bool kept,
                  double restored = qQNaN()) {
        QTest::newRow(name) << QString::fromLatin1(key) << QString::fromLatin1(stored) << kept
                            << restored;
    };
    const char *sine0 = "standardFunctionOptions.sineOptions.frequency_0";
    const char *sine1 = "standardFunctionOptions.sineOptions.frequency_1";
    row("NaN frequency, channel 1", sine0, "nan", false);
    row("infinite frequency, channel 2", sine1, "inf", false);
    row("negative frequency", sine0, "-1000", false);
    row("frequency in its limits", sine1, "1000", true);
    // 1 Hz lies below the square table's minimum frequency of 4.89 that freshResource reads.
    row("square below its table's limit", "standardFunctionOptions.squareOptions.frequency_1", "1",
        false);
    row("NaN impedance", "outputOptions.impedance_0", "nan", false);
    row("negative impedance", "outputOptions.impedance_1", "-600", false);
    row("impedance in its limits", "outputOptions.impedance_1", "600", true);
    row("offset at its limit", "outputOptions.offset_0", "-10", true);
    row("infinite offset", "outputOptions.offset_0", "-inf", false);
    row("amplitude beyond its limit",
        "standardFunctionOptions.rectangularOptions.double_amplitude_0", "11", false);
    row("negative duty cycle", "standardFunctionOptions.rectangularOptions.duty_cycle_1", "-5",
        false);
    row("NaN modulating frequency", "modulationOptions.frequency_1", "nan", false);
    row("phase deviation beyond its limit", "modulation_options.phase_deviation_0", "720", false);
    row("NaN trigger delay", "triggerOptions.delay", "nan", false);
    row("trigger delay in its limits", "triggerOptions.delay", "2.5", true);
    // Text is no number, not even an accepted 0.
    row("text amplitude", "standardFunctionOptions.sineOptions.double_amplitude_0", "two volts",
        false);
    row("text offset", "outputOptions.offset_1", "zero", false);
    row("missing amplitude", "standardFunctionOptions.squareOptions.double_amplitude_1", "", false);
    // Loads are kept in whole ohms, as the list of loads shows them.
    row("fractional load", "outputOptions.impedance_1", "75.5", true, 76.0);
}

void TestFunctionGenerator::restoreKeepsValuesWithinLimits()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(bool, kept);
    QFETCH(double, restored);
    // A fresh resource's stored state provides every key's fallback and the text each untouched
    // key holds.
    const ResourceState fresh = KW7FunctionGeneratorResource().storeState();
    // As an INI file gives it back: every value as text; an empty one stands for no key.
    ResourceState state;
    for (const auto &[name, value] : fresh)
        if (name != key || !stored.isEmpty())
            state[name] = name == key ? stored : value.toString();

    KW7FunctionGeneratorResource r;
    const QByteArray errors = standardErrorOf([&] { r.restoreState(state); });
    const ResourceState back = r.storeState();
    // Example: "fractional load" stores "75.5" and expects 76; "negative impedance" expects the
    // fresh 1000000; "impedance in its limits" expects 600.
    const double expected = !qIsNaN(restored) ? restored
            : kept                            ? stored.toDouble()
                                              : fresh.value(key).toDouble();
    QCOMPARE(back.value(key).toDouble(), expected);
    // A refused value is named in exactly one error line; a kept one prints nothing.
    QCOMPARE(errors.contains(key.toUtf8()), !kept);
    QCOMPARE(errors.count('\n'), kept ? 0 : 1);
    // The other values are those stored.
    for (const auto &[name, value] : fresh)
        if (name != key)
            QCOMPARE(back.value(name).toString(), value.toString());
}

// Whole numbers, choices and switches: only a value of the key's list is restored; any other
// number, and text, gives the fresh resource's value and a line naming the key. A switch holds
// only true or false (or 1 and 0).
void TestFunctionGenerator::restoreKeepsListedValues_data()
{
    // Rows whose key holds %1 are stored for both channels, so the shared sample rate and both
    // switches are judged together.
    QTest::addColumn<QString>("key"); // %1: every channel's key
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("restored");
    QTest::addColumn<bool>("named");
    const struct
    {
        const char *key;
        const char *fresh; // what a refused value gives
        const char *listed;
    } keys[] = {
            {"standardFunction_0", "1", "3"},
            {"modulationOptions.type_1", "0", "4"},
            {"triggerOptions.type", "0", "1"},
            {"mode", "0", "1"}, // the resource holds the waveform mode before
            {"outputOptions.sampling_frequency_%1", "1200", "600"},
            {"outputOptions.range_0", "10", "1"},
            {"awgOptions.channel_1", "0", "3"},
            {"channelsEnable_%1", "true", "false"},
    };
    for (const auto &k : keys) {
        const QString key = QString::fromLatin1(k.key);
        // Five refused values for every key: negative, NaN, huge, fractional and text. Each must
        // give the fresh value and a line naming the key.
        for (const char *refused : {"-1000", "nan", "1e308", "2.5", "text"})
            QTest::addRow("%s = %s", k.key, refused) << key << refused << k.fresh << true;
        // The listed value is restored as stored, with no line.
        QTest::addRow("%s listed", k.key) << key << k.listed << k.listed << false;
    }
    // 7 is one past the seven supported functions.
    QTest::newRow("function the module lacks") << "standardFunction_1"
                                               << "7"
                                               << "1" << true;
    QTest::newRow("modulation beyond the list") << "modulationOptions.type_0"
                                                << "6"
                                                << "0" << true;
    QTest::newRow("rate not in the module's list") << "outputOptions.sampling_frequency_%1"
                                                   << "1000"
                                                   << "1200" << true;
    QTest::newRow("unsupported range") << "outputOptions.range_1"
                                       << "5"
                                       << "10" << true;
    QTest::newRow("switch as -1") << "channelsEnable_%1"
                                  << "-1"
                                  << "true" << true;
    QTest::newRow("switch as 99") << "channelsEnable_%1"
                                  << "99"
                                  << "true" << true;
    QTest::newRow("switch off as 0") << "channelsEnable_%1"
                                     << "0"
                                     << "false" << false;
    // "1.0" is a whole number written as a decimal, accepted and stored back as "1".
    QTest::newRow("written as a decimal") << "outputOptions.range_1"
                                          << "1.0"
                                          << "1" << false;
}

void TestFunctionGenerator::restoreKeepsListedValues()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, restored);
    QFETCH(bool, named);
    const ResourceState fresh = KW7FunctionGeneratorResource().storeState();
    // Expands %1 to channel 0 and channel 1 keys.
    const QStringList keys = key.contains(QLatin1String("%1"))
            ? QStringList {key.arg(0), key.arg(1)}
            : QStringList {key};
    ResourceState state;
    for (const auto &[name, value] : fresh)
        state[name] = keys.contains(name) ? stored : value.toString();

    KW7FunctionGeneratorResource r;
    // Sets the mode away from the fresh "0", so a refused mode can only read "0" if the fresh
    // value was put back.
    r.setMode(FunctionGeneratorMode::ArbitraryWaveform);
    const QByteArray errors = standardErrorOf([&] { r.restoreState(state); });
    const ResourceState back = r.storeState();
    for (const QString &name : keys) {
        QCOMPARE(back.value(name).toString(), restored);
        QCOMPARE(errors.contains(name.toUtf8()), named);
    }
    // One line per named key, so both expanded channels count.
    QCOMPARE(int(errors.count('\n')), named ? int(keys.size()) : 0);
    for (const auto &[name, value] : fresh)
        if (!keys.contains(name))
            QCOMPARE(back.value(name).toString(), value.toString());
}

// A stored signal is played only when the panel would play it: its file in the list of imported
// files, the signal one of the file's, and a column of finite numbers. What is refused is not
// played, the resource's record shows no file for it, and the close does not write it back.
void TestFunctionGenerator::restoreJudgesStoredSignals_data()
{
    QTest::addColumn<QByteArray>("content"); // channel 1's file; empty: a path outside the list
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("played");
    QTest::addColumn<double>("sample"); // the first played sample
    QTest::newRow("one NaN in the played column")
            << QByteArray("a;b\n1;5\nnan;6\n3;7\n") << 0 << false << 0.0;
    QTest::newRow("infinity in the played column")
            << QByteArray("1;5\n-inf;6\n") << 0 << false << 0.0;
    QTest::newRow("text column") << QByteArray("name;value\nfoo;1.0\nbar;2.0\n") << 0 << false
                                 << 0.0;
    QTest::newRow("signal beyond the file") << QByteArray("1;5\n2;6\n") << 2 << false << 0.0;
    QTest::newRow("file outside the list") << QByteArray() << 0 << false << 0.0;
    QTest::newRow("NaN only in another column")
            << QByteArray("a;b\n1;5\nnan;6\n3;7\n") << 1 << true << 5.0;
    QTest::newRow("text column, its number column chosen")
            << QByteArray("name;value\nfoo;1.0\nbar;2.0\n") << 1 << true << 1.0;
    // Beyond the largest range (10 V) no sample is played, by the restore nor by the last look
    // before the module; at the range it is.
    QTest::newRow("sample beyond the largest range")
            << QByteArray("1;5\n1500;6\n") << 0 << false << 0.0;
    QTest::newRow("1e308 in the played column") << QByteArray("0.5\n1e308\n") << 0 << false << 0.0;
    QTest::newRow("largest double in the played column")
            << QByteArray("1;1\n-1.7976931348623157e308;1\n") << 0 << false << 0.0;
    // -10 and 10 sit at the 10 V range and are played; the first sample is -10.
    QTest::newRow("at the largest range") << QByteArray("-10;50\n10;60\n") << 0 << true << -10.0;
    // A field of text among the numbers of the played column would play as 0 V.
    QTest::newRow("digits grouped by a right quote") << QByteArray("0.1\n1\xE2\x80\x99"
                                                                   "000.5\n0.3\n")
                                                     << 0 << false << 0.0;
    QTest::newRow("digits grouped by points")
            << QByteArray("0.1;1\n1.000.000;1\n0.3;1\n") << 0 << false << 0.0;
}

void TestFunctionGenerator::restoreJudgesStoredSignals()
{
    QFETCH(QByteArray, content);
    QFETCH(int, signal);
    QFETCH(bool, played);
    QFETCH(double, sample);
    QTemporaryDir dir;
    auto source = [&](const char *name, const QByteArray &bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", name);
        return file.fileName();
    };
    FunctionGeneratorAwgFilesCollection &files = FunctionGeneratorAwgFilesCollection::instance();
    // Channel 2 holds what an earlier version chose by default: the first, text, column.
    const int textFile = files.addCopy(source("text.csv", "name;value\nfoo;1.0\nbar;2.0\n"));
    QVERIFY(textFile >= 0);
    const QString second = files.file(textFile);
    // An empty row content leaves channel 1 on this file, which is never added to the collection.
    QString first = source("outside.csv", "1;2\n");
    if (!content.isEmpty()) {
        const int row = files.addCopy(source("first.csv", content));
        QVERIFY(row >= 0);
        first = files.file(row);
    }

    ResourceState state;
    // Starts from a fresh resource's values as text, then overrides the mode, both switches and
    // both file choices.
    for (const auto &[name, value] : KW7FunctionGeneratorResource().storeState())
        state[name] = value.toString();
    // "1" selects the arbitrary-waveform mode, the mode the listed-value rows keep ("0" is the
    // fresh value).
    state[QStringLiteral("mode")] = QStringLiteral("1");
    state[QStringLiteral("channelsEnable_0")] = QStringLiteral("true");
    state[QStringLiteral("channelsEnable_1")] = QStringLiteral("true");
    state[QStringLiteral("awgOptions.file_0")] = first;
    state[QStringLiteral("awgOptions.channel_0")] = QString::number(signal);
    state[QStringLiteral("awgOptions.file_1")] = second;
    state[QStringLiteral("awgOptions.channel_1")] = QStringLiteral("0");
    const QByteArray errors = standardErrorOf([&] { m_resource->restoreState(state); });

    const FunctionGeneratorAWGOptions kept = {first, unsigned(signal)};
    // A refused pair reads back as an empty record, not as the stored path.
    QCOMPARE(m_resource->AWGOptiuons(0), played ? kept : FunctionGeneratorAWGOptions());
    QCOMPARE(m_resource->AWGOptiuons(1), FunctionGeneratorAWGOptions());
    // Channel 2's line is always present; channel 1 adds a second line only when refused.
    QCOMPARE(int(errors.count('\n')), played ? 1 : 2);
    QVERIFY(errors.contains("awgOptions.file_1"));
    QCOMPARE(errors.contains("awgOptions.file_0"), !played);

    m_resource->start(S::Immediate);
    const auto channels = simbench::callLog("zqkw7_config_chan");
    QCOMPARE(channels.size(), size_t(2));
    // A refused signal turns its channel's output off even though the stored switch was true.
    QCOMPARE(channels.at(0).args.at(2), std::string(played ? "1" : "0"));
    QCOMPARE(channels.at(1).args.at(2), std::string("0"));
    const auto table = simbench::callLog("zqkw7_writeAWG");
    QCOMPARE(table.size(), size_t(1));
    for (double sample : table.front().data)
        QVERIFY(std::isfinite(sample));
    // Only channel 1's signal sets the table's length; channel 2 is silent.
    const int rows = played ? files.data(files.indexOf(first), signal).size() : 0;
    QCOMPARE(simbench::callLog("zqkw7_config_awg").front().args.back(),
             std::to_string(rows + rows % 16));
    if (played) {
        QCOMPARE(table.front().data.at(0), sample);
        // Position 1 is channel 2's first sample, silent at 0.
        QCOMPARE(table.front().data.at(1), 0.0);
    }

    // The close writes back what the resource plays, not the refused pairs.
    const ResourceState back = m_resource->storeState();
    QCOMPARE(back.value(QStringLiteral("awgOptions.file_0")).toString(),
             played ? first : QString());
    QCOMPARE(back.value(QStringLiteral("awgOptions.file_1")).toString(), QString());
    QCOMPARE(back.value(QStringLiteral("awgOptions.channel_1")).toInt(), 0);

    // Handed to the resource past the restore, a refused pair is not played either.
    if (!played) {
        simbench::clearCallLog();
        // Setting the refused pairs directly is judged the same way: outputs off and only zero
        // samples.
        m_resource->setAWGOptions(0, kept);
        m_resource->setAWGOptions(1, {second, 0});
        m_resource->start(S::Immediate);
        for (const simbench::CallRecord &channel : simbench::callLog("zqkw7_config_chan"))
            QCOMPARE(channel.args.at(2), std::string("0"));
        const std::vector<simbench::CallRecord> written = simbench::callLog("zqkw7_writeAWG");
        QVERIFY(!written.empty());
        for (double sample : written.front().data)
            QCOMPARE(sample, 0.0);
    }
    // Empties the shared collection for the next row.
    while (files.count() > 0)
        files.remove(0);
}

// A run that cannot see the Documents folder (not mounted yet, renamed for a while) neither plays
// nor forgets the stored choice of a file there: the next run with the folder plays it again.
void TestFunctionGenerator::choiceOutlivesARunWithoutItsFolder()
{
    QTemporaryDir base;
    const QString home = base.filePath(QStringLiteral("home"));
    const QString documents = home + QStringLiteral("/Documents");
    QVERIFY(QDir().mkpath(home));
    FunctionGeneratorAwgFilesCollection &files = FunctionGeneratorAwgFilesCollection::instance();
    // HOME decides where the collection keeps its files; the guard puts HOME and the collection
    // back even if a check fails early.
    const QByteArray savedHome = qgetenv("HOME");
    const auto restoreHome = qScopeGuard([&] {
        qputenv("HOME", savedHome);
        files.restore();
    });
    qputenv("HOME", QFile::encodeName(home));
    // Reloads the collection from the temporary home, which starts empty.
    files.restore();

    QFile source(base.filePath(QStringLiteral("wave.csv")));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write("1;2\n3;4\n");
    source.close();
    const int row = files.addCopy(source.fileName());
    QVERIFY(row >= 0);
    // Signal 1 of wave.csv is the column 2, 4.
    const FunctionGeneratorAWGOptions chosen = {files.file(row), 1};
    m_resource->setAWGOptions(0, chosen);
    m_resource->setMode(FunctionGeneratorMode::ArbitraryWaveform);
    const QString statePath = base.filePath(QStringLiteral("state.ini"));
    QVERIFY(saveStateToFile(m_resource->storeState(), statePath));
    // Stores the collection list while its folder is present.
    QVERIFY(files.store());

    // Moving Documents away makes the stored list's files unreachable, so the restore finds none.
    QVERIFY(QDir().rename(documents, documents + QStringLiteral("-away")));
    files.restore();
    QCOMPARE(files.count(), 0);
    {
        KW7FunctionGeneratorResource unseen;
        // The stored choice is refused here because its file is not in the list; the error text is
        // captured and ignored.
        standardErrorOf([&] { unseen.restoreState(loadStateFromFile(statePath)); });
        QCOMPARE(unseen.AWGOptiuons(0), FunctionGeneratorAWGOptions());
        // Saving over the state file must not erase the choice this run could not judge.
        QVERIFY(saveStateToFile(unseen.storeState(), statePath));
    }
    // Storing the empty list must not drop the entries that could not be seen.
    QVERIFY(files.store());
    QVERIFY(QDir().rename(documents + QStringLiteral("-away"), documents));

    files.restore();
    // With the folder back, the kept list finds the file again at row 0.
    QCOMPARE(files.indexOf(chosen.file), 0);
    KW7FunctionGeneratorResource &back = *m_resource;
    // Clears the choice, so only the restore below can bring it back.
    back.setAWGOptions(0, {});
    back.restoreState(loadStateFromFile(statePath));
    QCOMPARE(back.AWGOptiuons(0), chosen);
    back.setChannelEnable(0, true);
    back.start(S::Immediate);
    const auto table = simbench::callLog("zqkw7_writeAWG");
    QCOMPARE(table.size(), size_t(1));
    // Channel 0 sits at even positions: 2 and 4 are signal 1's two samples.
    QCOMPARE(table.front().data.at(0), 2.0);
    QCOMPARE(table.front().data.at(2), 4.0);
    files.remove(0);
}

QTEST_GUILESS_MAIN(TestFunctionGenerator)
#include "tst_functiongenerator.moc"
