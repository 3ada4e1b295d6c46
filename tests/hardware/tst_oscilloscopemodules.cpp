/*
 * Runs the HX2 and HX9 oscilloscope modules against a simulated driver bench. `init` loads the
 * bench before each test. Each test then builds a module, either in demo mode or opened on a
 * carrier slot, and drives `configure`, `configureTime`, `start` and `dataReading` while
 * `simbench` scripts the driver's out values and failures. Frames arrive through `dataChanged`,
 * which `FrameRecorder` copies. Errors are checked through `errorOccured` and `errorString`.
 * Driver traffic is checked through the call log, filtered by library prefix and cleared just
 * before the step under test so only that step's calls are compared.
 */
#include "hardware/modules/hx2/hx2module.h"
#include "hardware/modules/hx9/hx9module.h"
#include "support/modulesbench.h"

#include "simbench/simcontrol.h"
#include "visatype.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>
#include <random>

using Rows = QVector<QVector<double>>;

namespace {

// Keeps a copy of every frame, as the rows are lent only for the signal's duration.
template<typename Module>
struct FrameRecorder
{
    // Connects with the module as context object, so the recorder must stay alive for as long as
    // the module can emit `dataChanged`.
    explicit FrameRecorder(Module *module)
    {
        QObject::connect(module, &Module::dataChanged, module, [this](double start, Rows &rows) {
            // `startTimes` and `frames` grow together, so index i of each belongs to the same
            // emission.
            startTimes << start;
            frames << rows;
        });
    }
    QList<double> startTimes;
    QList<Rows> frames;
};

} // namespace

class TestOscilloscopeModules : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void pointCount_data();
    void pointCount();
    void invalidTimeBaseIsRefused_data();
    void invalidTimeBaseIsRefused();
    void demoFrameWithoutTimeBaseDoesNotCrash();
    void demoFrameMatchesStandardLibrary();
    void offsetShiftsChannelsButNotMath();
    void disabledChannelGivesEmptyRow();
    void frameEndsWithReArm();
    void overdriveEndsFrameSilently();
    void readsFailingOnAreAnError_data();
    void readsFailingOnAreAnError();
    void hx9NotReadyReadsNothing();
    void hx9EmptyReadKeepsEarlierSamples();
    void deliveredCountIsClamped_data();
    void deliveredCountIsClamped();
    void hx9DriverFailureEndsTheFrame_data();
    void hx9DriverFailureEndsTheFrame();
    void failedTimeBaseKeepsTheOldOne_data();
    void failedTimeBaseKeepsTheOldOne();
    void closeStopsAtFailure_data();
    void closeStopsAtFailure();
};

// QtTest calls this before every test function, so a bench that fails to load fails that test at
// its start.
void TestOscilloscopeModules::init()
{
    QVERIFY(modulesbench::load());
}

// The expected points are duration over period rounded to nearest with halves up: 1e-3/3e-6 =
// 333.3 gives 333, 10/4 = 2.5 gives 3, and 1/0.25 gives 4.
void TestOscilloscopeModules::pointCount_data()
{
    QTest::addColumn<double>("duration");
    QTest::addColumn<double>("period");
    QTest::addColumn<int>("points");
    QTest::newRow("1 ms at 3 us") << 1e-3 << 3e-6 << 333;
    QTest::newRow("10 at 4, half rounds up") << 10.0 << 4.0 << 3;
    QTest::newRow("1 at 0.25") << 1.0 << 0.25 << 4;
}

void TestOscilloscopeModules::pointCount()
{
    QFETCH(double, duration);
    QFETCH(double, period);
    QFETCH(int, points);
    HX2Module module;
    module.setDemoMode(true);
    // Demo mode lets the time base be accepted without an opened driver; the third argument is the
    // start time, read back unchanged.
    QCOMPARE(module.configureTime(period, duration, 1e-6), 0);
    QCOMPARE(module.pointCount(), points);
    QCOMPARE(module.period(), period);
    QCOMPARE(module.startTime(), 1e-6);
}

// Every row must be refused. A duration of 1e-7 at a period of 1e-6 gives 0.1 point, and 1.0 at
// 1e-9 gives 1e9 points, above 2^26 = 67108864.
void TestOscilloscopeModules::invalidTimeBaseIsRefused_data()
{
    QTest::addColumn<double>("period");
    QTest::addColumn<double>("duration");
    QTest::newRow("period 0") << 0.0 << 1e-3;
    QTest::newRow("negative period") << -1e-6 << 1e-3;
    QTest::newRow("period NaN") << std::numeric_limits<double>::quiet_NaN() << 1e-3;
    QTest::newRow("period infinite") << std::numeric_limits<double>::infinity() << 1e-3;
    QTest::newRow("no point") << 1e-6 << 1e-7;
    QTest::newRow("more than 2^26 points") << 1e-9 << 1.0;
}

void TestOscilloscopeModules::invalidTimeBaseIsRefused()
{
    QFETCH(double, period);
    QFETCH(double, duration);
    // Run with and without demo mode. Without an open handle, the valid baseline call returns
    // VI_ERROR_INV_OBJECT, yet the bad values must be refused the same way in both modes.
    for (bool demo : {true, false}) {
        HX2Module module;
        module.setDemoMode(demo);
        QSignalSpy errors(&module, &ModuleInterface::errorOccured);
        // Baseline with start time 0.0, so a refused call's start time of 5.0 would show if it
        // were taken.
        QCOMPARE(module.configureTime(1e-6, 1e-3, 0.0), demo ? 0 : VI_ERROR_INV_OBJECT);
        const int before = module.pointCount();
        simbench::clearCallLog();
        // Refusal returns VI_ERROR_INV_PARAMETER, keeps the point count and start time, sets the
        // error text, and never reaches `zqhx2_configTime`.
        QCOMPARE(module.configureTime(period, duration, 5.0), int(VI_ERROR_INV_PARAMETER));
        QCOMPARE(module.pointCount(), before);
        QCOMPARE(module.startTime(), 0.0);
        QVERIFY(!module.errorString().isEmpty());
        QVERIFY(modulesbench::calledFunctions("zqhx2_configTime").isEmpty());
        module.performDemoDataReading(); // whatever the state, no crash
    }
}

void TestOscilloscopeModules::demoFrameWithoutTimeBaseDoesNotCrash()
{
    // A restored state without a period never calls configureTime: the module's own
    // initial time base holds.
    for (ModuleInterface *m : {static_cast<ModuleInterface *>(new HX2Module),
                               static_cast<ModuleInterface *>(new HX9Module)}) {
        // Owns each module made in the initializer list so it is deleted when the loop body ends.
        QScopedPointer<ModuleInterface> module(m);
        module->setDemoMode(true);
        QCOMPARE(module->dataReading(), 0);
    }
    HX2Module hx2;
    // A positive default period is what lets the demo frames above have points at all.
    QVERIFY(hx2.period() > 0.0);
    HX9Module hx9;
    QVERIFY(hx9.period() > 0.0);
}

// Rebuilds the demo signal: a sine of amplitude 2 at 6280 rad/s plus 0.1 times the fractional part
// of a normal draw with deviation 5, so the noise stays inside ±0.1. The engine with seed 5489
// carries on across channels and frames. The expected values therefore match only if the module
// draws in the same order: all of channel 0's samples, then channel 1's, frame after frame.
void TestOscilloscopeModules::demoFrameMatchesStandardLibrary()
{
    constexpr int Points = 2000;
    constexpr double Period = 1e-6;
    HX2Module module;
    module.setDemoMode(true);
    // The second argument enables the channel and the last is its offset; both channels here are
    // on with no offset, so the rows are the bare signal.
    QCOMPARE(module.configure(0, 1, 0, 1, 0, 0.0), 0);
    QCOMPARE(module.configure(1, 1, 0, 1, 0, 0.0), 0);
    module.configureMath(1, 0, 0, 1, 0.0);
    // 2000 points at 1e-6 s give a 2 ms frame; at k = 250 the phase is 6280·250·1e-6 = 1.57, near
    // the sine's peak.
    QCOMPARE(module.configureTime(Period, Points * Period, 0.0), 0);
    QCOMPARE(module.pointCount(), Points);
    // Connected only after configuration, so only frames from `dataReading` are recorded.
    FrameRecorder<HX2Module> recorder(&module);

    std::mt19937 engine(5489u);
    for (int frame = 0; frame < 2; ++frame) {
        QCOMPARE(module.dataReading(), 0);
        QCOMPARE(recorder.frames.size(), frame + 1);
        const Rows &rows = recorder.frames.last();
        QCOMPARE(rows.size(), 3);
        // Rebuilt each frame while the engine persists, so only the engine's state links one
        // frame's draws to the next.
        std::normal_distribution<double> noise(0.0, 5.0);
        for (int c = 0; c < 2; ++c) {
            QCOMPARE(rows[c].size(), Points);
            for (int k = 0; k < Points; ++k) {
                const double g = noise(engine);
                const double expected =
                        2 * std::sin(6280.0 * k * Period) + 0.1 * (g - std::trunc(g));
                // The 1e-9 tolerance absorbs rounding in the sine while still catching any noise
                // draw taken out of order.
                QVERIFY2(std::abs(rows[c][k] - expected) <= 1e-9,
                         qPrintable(QStringLiteral("frame %1 row %2 sample %3")
                                            .arg(frame)
                                            .arg(c)
                                            .arg(k)));
            }
        }
        // Row 2 is the math row; with this math setting it must be channel 0 plus channel 1 at
        // every sample.
        QCOMPARE(rows[2].size(), Points);
        for (int k = 0; k < Points; ++k)
            QCOMPARE(rows[2][k], rows[0][k] + rows[1][k]);
    }
    // Sample 250 lies on the sine within the noise.
    QVERIFY(std::abs(recorder.frames[0][0][250] - 2 * std::sin(1.57)) < 0.1);
}

// Relies on two fresh demo modules producing identical samples, so the only difference left is the
// offset. The offset moves channel rows (+0.5, -0.25) but the math row stays equal, so math is
// built from the unshifted values.
void TestOscilloscopeModules::offsetShiftsChannelsButNotMath()
{
    HX2Module plain;
    HX2Module shifted;
    for (HX2Module *m : {&plain, &shifted}) {
        m->setDemoMode(true);
        m->configureTime(1e-6, 500e-6, 0.0);
        m->configureMath(1, 1, 0, 1, 0.0);
    }
    plain.configure(0, 1, 0, 1, 0, 0.0);
    plain.configure(1, 1, 0, 1, 0, 0.0);
    shifted.configure(0, 1, 0, 1, 0, 0.5);
    shifted.configure(1, 1, 0, 1, 0, -0.25);
    FrameRecorder<HX2Module> a(&plain);
    FrameRecorder<HX2Module> b(&shifted);
    plain.dataReading();
    shifted.dataReading();
    const Rows &p = a.frames.first();
    const Rows &s = b.frames.first();
    // 500e-6 s at 1e-6 s gives 500 samples per row.
    for (int k = 0; k < p[0].size(); ++k) {
        QVERIFY(std::abs(s[0][k] - (p[0][k] + 0.5)) < 1e-12);
        QVERIFY(std::abs(s[1][k] - (p[1][k] - 0.25)) < 1e-12);
        QCOMPARE(s[2][k], p[2][k]);
    }
}

// The third `configure` turns channel 1 off again after it was enabled, so the latest call wins.
// The frame still has three rows: 100e-6/1e-6 = 100 samples for channel 0, and empty rows for the
// disabled channel and the unconfigured math.
void TestOscilloscopeModules::disabledChannelGivesEmptyRow()
{
    HX9Module module;
    module.setDemoMode(true);
    module.configureTime(1e-6, 100e-6, 0.0);
    // HX9's `configure` takes one more argument than HX2's (1.0 here) before the offset.
    module.configure(0, 1, 0, 0, 0, 1.0, 0.0);
    module.configure(1, 1, 0, 0, 0, 1.0, 0.0);
    module.configure(1, 0, 0, 0, 0, 1.0, 0.0);
    FrameRecorder<HX9Module> recorder(&module);
    module.dataReading();
    const Rows &rows = recorder.frames.first();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].size(), 100);
    QVERIFY(rows[1].isEmpty());
    QVERIFY(rows[2].isEmpty()); // math off: present but empty
}

namespace {

// An HX2 on the bench, channel 0 on, programmed and armed.
void armHx2(HX2Module &module)
{
    // HX2 sits on carrier slot 1, HX9 on slot 2; the tests below depend on this open, channels,
    // time base, trigger, start order having succeeded.
    QCOMPARE(modulesbench::openOnCarrier(&module, 1), 0);
    QCOMPARE(module.configure(0, 1, 0, 0, 0, 0.0), 0); // the upper range: no overdrive
    // Channel 1 is left disabled, so a frame from this setup has samples in row 0 only.
    QCOMPARE(module.configure(1, 0, 0, 1, 0, 0.0), 0);
    // 100e-6/1e-6 gives the 100-point frame the clamping and time-base tests rely on.
    QCOMPARE(module.configureTime(1e-6, 100e-6, 0.0), 0);
    QCOMPARE(module.configureTriggerForProgrammStart(), 0);
    QCOMPARE(module.start(), 0);
}

// An HX9 on the bench, channel 0 on, 100 points, armed.
void armHx9(HX9Module &module)
{
    QCOMPARE(modulesbench::openOnCarrier(&module, 2), 0);
    QCOMPARE(module.configure(0, 1, 0, 0, 0, 1.0, 0.0), 0);
    QCOMPARE(module.configureTime(1e-6, 100e-6, 0.0), 0);
    QCOMPARE(module.configureTrigger(), 0);
    QCOMPARE(module.start(), 0);
}

} // namespace

// A delivered frame must be followed by a stop and a fresh trigger, in that order, leaving the
// module in the Started state for the next reading.
void TestOscilloscopeModules::frameEndsWithReArm()
{
    HX2Module module;
    armHx2(module);
    FrameRecorder<HX2Module> recorder(&module);
    simbench::clearCallLog();
    QCOMPARE(module.dataReading(), 0);
    QCOMPARE(recorder.frames.size(), 1);
    QCOMPARE(recorder.frames.first()[0].size(), module.pointCount());
    QCOMPARE(modulesbench::calledFunctions("zqhx2"),
             (QStringList {"zqhx2_readWaveform", "zqhx2_stop", "zqhx2_trigger"}));
    QCOMPARE(module.state(), ModuleInterface::Started);
}

// An input overdrive on the read returns its warning code, emits `overDriveWarning` once, sends no
// frame and does not re-arm.
void TestOscilloscopeModules::overdriveEndsFrameSilently()
{
    HX2Module module;
    armHx2(module);
    FrameRecorder<HX2Module> recorder(&module);
    QSignalSpy overdrive(&module, &HX2Module::overDriveWarning);
    simbench::clearCallLog();
    simbench::failCall("zqhx2_readWaveform", 1, ZQ_WARN_INPUT_OVERDRIVE);
    QCOMPARE(module.dataReading(), int(ZQ_WARN_INPUT_OVERDRIVE));
    QCOMPARE(overdrive.count(), 1);
    QVERIFY(recorder.frames.isEmpty());
    QCOMPARE(modulesbench::calledFunctions("zqhx2"), QStringList {"zqhx2_readWaveform"});

    // A read that delivers nothing ends the frame silently as well.
    simbench::clearCallLog();
    // Scripting the read's out value to 0 makes it report no delivered samples.
    simbench::scriptOutValues("zqhx2_readWaveform", {0});
    QCOMPARE(module.dataReading(), 0);
    QVERIFY(recorder.frames.isEmpty());
    QCOMPARE(modulesbench::calledFunctions("zqhx2"), QStringList {"zqhx2_readWaveform"});
}

// Steps: "fail" a reading whose read the driver refuses ("fail 2": the second channel's, "fail
// ready": HX9's readiness query), "frame" one that delivers, "waiting" one that finds no frame
// while the trigger has not come, "overdrive" one that HX2's input overdrive ends, "restart" a
// stop and a start.
void TestOscilloscopeModules::readsFailingOnAreAnError_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("frames");
    // Repeats one step name `count` times to build runs of failures.
    const auto failures = [](int count, const QString &step = QStringLiteral("fail")) {
        QStringList steps;
        for (int i = 0; i < count; ++i)
            steps << step;
        return steps;
    };
    // One failure short of `FailedReads::ForError`, so such a run alone raises no error. Two runs
    // joined by another step reach the limit only if that step fails to reset the count, which is
    // what the rows with a step between test.
    const QStringList nine = failures(FailedReads::ForError - 1);
    for (const char *model : {"HX2", "HX9"}) {
        // Prefixes every row name with the model so the rows of both loops stay distinct.
        const auto row = [model](const char *name) -> QTestData & {
            return QTest::addRow("%s, %s", model, name);
        };
        row("one failure is tried again") << model << QStringList {"fail", "frame"} << 0 << 1;
        row("failing on is an error") << model << failures(FailedReads::ForError) << 1 << 0;
        // A frame between the runs must reset the failure count, so eighteen failures in total
        // still give no error.
        row("a frame between ends the run")
                << model << nine + QStringList {"frame"} + nine << 0 << 1;
        row("waiting for the trigger is no failure")
                << model << nine + QStringList {"waiting"} + nine << 0 << 0;
        row("a stop ends the run") << model << nine + QStringList {"restart"} + nine << 0 << 0;
        row("the second channel failing on is an error")
                << model << failures(FailedReads::ForError, QStringLiteral("fail 2")) << 1 << 0;
        // A frame first, then ForError consecutive failures: the one frame counts and the run
        // after it still becomes an error.
        row("failing on after a frame")
                << model << QStringList {"frame"} + nine + QStringList {"fail"} << 1 << 1;
    }
    QTest::newRow("HX2, an overdrive ends the run")
            << "HX2" << nine + QStringList {"overdrive"} + nine << 0 << 0;
    // Only HX9 queries readiness before reading, so these rows exist for it alone.
    QTest::newRow("HX9, one failed readiness query is tried again")
            << "HX9" << QStringList {"fail ready", "frame"} << 0 << 1;
    // Five failed readiness queries then five failed reads are counted as one run, expected to
    // give exactly one error.
    QTest::newRow("HX9, failed queries and reads make one run")
            << "HX9" << failures(5, QStringLiteral("fail ready")) + failures(5) << 1 << 0;
}

void TestOscilloscopeModules::readsFailingOnAreAnError()
{
    QFETCH(QString, model);
    QFETCH(QStringList, steps);
    QFETCH(int, errors);
    QFETCH(int, frames);
    // Both modules are built but only the selected one is armed; `module` points at it for the
    // shared calls below.
    HX2Module hx2;
    HX9Module hx9;
    ModuleInterface *module = &hx2;
    const std::string library = model == QLatin1String("HX2") ? "zqhx2" : "zqhx9";
    int sent = 0;
    const auto countFrame = [&sent](double, Rows &) { ++sent; };
    if (model == QLatin1String("HX2")) {
        armHx2(hx2);
        // Enabling channel 1 gives each reading a second read, which the "fail 2" step fails.
        QCOMPARE(hx2.configure(1, 1, 0, 0, 0, 0.0), 0);
        connect(&hx2, &HX2Module::dataChanged, this, countFrame);
    } else {
        module = &hx9;
        armHx9(hx9);
        QCOMPARE(hx9.configure(1, 1, 0, 0, 0, 1.0, 0.0), 0);
        connect(&hx9, &HX9Module::dataChanged, this, countFrame);
    }
    const std::string read = library + "_readWaveform";
    const std::string ready = library + "_ready_Q";
    QSignalSpy errorSignals(module, &ModuleInterface::errorOccured);
    for (const QString &step : steps) {
        simbench::clearCallLog();
        if (step == QLatin1String("restart")) {
            QCOMPARE(module->stop(), 0);
            QCOMPARE(module->start(), 0);
            continue;
        }
        const bool fails = step.startsWith(QLatin1String("fail"));
        const std::string failing = step == QLatin1String("fail ready") ? ready : read;
        // The middle argument picks which coming call fails: 2 lets channel 0's read pass and
        // fails channel 1's.
        if (fails)
            simbench::failCall(failing, step == QLatin1String("fail 2") ? 2 : 1, VI_ERROR_TMO);
        if (step == QLatin1String("overdrive"))
            simbench::failCall(read, 1, ZQ_WARN_INPUT_OVERDRIVE);
        // HX2 finds no frame in a read that delivers nothing, HX9 asks first.
        const std::string waited = model == QLatin1String("HX2") ? read : ready;
        if (step == QLatin1String("waiting"))
            simbench::scriptOutValues(waited, {0});
        const int status = module->dataReading();
        // Failing steps expect VI_ERROR_TMO, overdrive its warning, and every other step, waiting
        // included, a plain 0.
        const int expected = fails                   ? int(VI_ERROR_TMO)
                : step == QLatin1String("overdrive") ? int(ZQ_WARN_INPUT_OVERDRIVE)
                                                     : 0;
        QCOMPARE(status, expected);
        // A failed read sends no frame of the samples it did not write and does not re-arm.
        if (fails)
            QCOMPARE(modulesbench::calledFunctions(QString::fromStdString(library)).last(),
                     QString::fromStdString(failing));
        // While waiting, the reading must make only the one call that found no frame: no block
        // read, stop or trigger.
        if (step == QLatin1String("waiting"))
            QCOMPARE(modulesbench::calledFunctions(QString::fromStdString(library)),
                     QStringList {QString::fromStdString(waited)});
    }
    // Counted over all steps, so only the errors of whole runs of failures show here, never single
    // failures.
    QCOMPARE(errorSignals.count(), errors);
    QCOMPARE(sent, frames);
    // The error text is set exactly when an error was raised during the steps.
    QCOMPARE(module->errorString().isEmpty(), errors == 0);
}

void TestOscilloscopeModules::hx9NotReadyReadsNothing()
{
    HX9Module module;
    QCOMPARE(modulesbench::openOnCarrier(&module, 2), 0);
    QCOMPARE(module.configure(0, 1, 0, 0, 0, 1.0, 0.0), 0);
    QCOMPARE(module.configureTime(1e-6, 100e-6, 0.0), 0);
    QCOMPARE(module.configureTrigger(), 0);
    QCOMPARE(module.start(), 0);
    FrameRecorder<HX9Module> recorder(&module);

    simbench::clearCallLog();
    // A ready count of 0 means the trigger has not come, so the reading ends after the query with
    // status 0 and no frame.
    simbench::scriptOutValues("zqhx9_ready_Q", {0});
    QCOMPARE(module.dataReading(), 0);
    QVERIFY(recorder.frames.isEmpty());
    QCOMPARE(modulesbench::calledFunctions("zqhx9"), QStringList {"zqhx9_ready_Q"});

    // Ready, but the driver delivers nothing: the row keeps its size and the frame goes out.
    simbench::clearCallLog();
    simbench::scriptOutValues("zqhx9_readWaveform", {0});
    QCOMPARE(module.dataReading(), 0);
    QCOMPARE(recorder.frames.size(), 1);
    QCOMPARE(recorder.frames.first()[0].size(), 100);
    // Once ready, a frame goes out and the reading ends with stop and trigger, the same re-arm HX2
    // does.
    QCOMPARE(modulesbench::calledFunctions("zqhx9"),
             (QStringList {"zqhx9_ready_Q", "zqhx9_readWaveform", "zqhx9_stop", "zqhx9_trigger"}));
}

namespace {

// Reads one frame after the driver's block read reports `delivered` samples; the frames sent.
template<typename Module>
QList<Rows> readDelivering(Module &module, const char *readFunction, int delivered)
{
    // The recorder is local, so only this one reading's frames are returned.
    FrameRecorder<Module> recorder(&module);
    // The scripted out value is the count of samples the block read claims to have delivered.
    simbench::scriptOutValues(readFunction, {double(delivered)});
    // A non-zero status gives an empty list, read by the caller as no frame.
    if (module.dataReading() != 0)
        return {};
    return recorder.frames;
}

} // namespace

// The frame goes into a buffer the receivers do not hold; a read that delivers nothing must
// still give the samples of the frame before, which the receiver keeps.
void TestOscilloscopeModules::hx9EmptyReadKeepsEarlierSamples()
{
    HX9Module module;
    armHx9(module);
    FrameRecorder<HX9Module> recorder(&module);
    QCOMPARE(module.dataReading(), 0);
    simbench::scriptOutValues("zqhx9_readWaveform", {0});
    QCOMPARE(module.dataReading(), 0);
    QCOMPARE(recorder.frames.size(), 2);
    QCOMPARE(recorder.frames[0][0].size(), 100);
    // A first frame that is not all zeros is what makes the equality below show that its samples
    // were kept.
    QVERIFY(recorder.frames[0][0] != QVector<double>(100, 0.0));
    QCOMPARE(recorder.frames[1][0], recorder.frames[0][0]);
}

// The driver's count of delivered samples is never trusted beyond the row it filled.
void TestOscilloscopeModules::deliveredCountIsClamped_data()
{
    // 100 points are requested: 250 delivered is clamped to 100, and 40 shortens the row to 40. A
    // negative count makes HX2 drop the frame, while HX9 sends the row at its full 100.
    QTest::addColumn<bool>("hx9");
    QTest::addColumn<int>("delivered");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("rowSize");
    QTest::newRow("HX2, more than asked") << false << 250 << 1 << 100;
    QTest::newRow("HX2, fewer") << false << 40 << 1 << 40;
    QTest::newRow("HX2, negative ends the frame") << false << -7 << 0 << 0;
    QTest::newRow("HX9, more than asked") << true << 250 << 1 << 100;
    QTest::newRow("HX9, fewer") << true << 40 << 1 << 40;
    QTest::newRow("HX9, negative keeps the row") << true << -7 << 1 << 100;
}

void TestOscilloscopeModules::deliveredCountIsClamped()
{
    QFETCH(bool, hx9);
    QFETCH(int, delivered);
    QFETCH(int, frames);
    QFETCH(int, rowSize);
    QList<Rows> sent;
    if (hx9) {
        HX9Module module;
        armHx9(module);
        sent = readDelivering(module, "zqhx9_readWaveform", delivered);
    } else {
        HX2Module module;
        armHx2(module);
        // Confirms the requested 100 points, against which the expected row sizes are clamped.
        QCOMPARE(module.pointCount(), 100);
        sent = readDelivering(module, "zqhx2_readWaveform", delivered);
    }
    QCOMPARE(sent.size(), frames);
    // The row size is only checked when a frame was sent.
    if (frames > 0)
        QCOMPARE(sent.first()[0].size(), rowSize);
}

void TestOscilloscopeModules::hx9DriverFailureEndsTheFrame_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QStringList>("calls");
    // Each row lists the calls made up to and including the failing one, and nothing after it.
    QTest::newRow("ready status") << "zqhx9_ready_Q" << QStringList {"zqhx9_ready_Q"};
    QTest::newRow("block read") << "zqhx9_readWaveform"
                                << QStringList {"zqhx9_ready_Q", "zqhx9_readWaveform"};
}

void TestOscilloscopeModules::hx9DriverFailureEndsTheFrame()
{
    QFETCH(QString, failing);
    QFETCH(QStringList, calls);
    HX9Module module;
    armHx9(module);
    FrameRecorder<HX9Module> recorder(&module);
    QSignalSpy errors(&module, &ModuleInterface::errorOccured);
    simbench::clearCallLog();
    simbench::failCall(failing.toStdString(), 1, VI_ERROR_TMO);
    QCOMPARE(module.dataReading(), int(VI_ERROR_TMO));
    QVERIFY(recorder.frames.isEmpty());
    // One failure is no fault of the instrument yet.
    QCOMPARE(errors.count(), 0);
    QVERIFY(module.errorString().isEmpty());
    // No stop and no re-arm after a failure: the next reading tries again.
    QCOMPARE(modulesbench::calledFunctions("zqhx9"), calls);
    // The failure was scripted for one call only, so the next reading succeeds and sends its
    // frame.
    QCOMPARE(module.dataReading(), 0);
    QCOMPARE(recorder.frames.size(), 1);
}

void TestOscilloscopeModules::failedTimeBaseKeepsTheOldOne_data()
{
    QTest::addColumn<bool>("hx9");
    QTest::newRow("HX2") << false;
    QTest::newRow("HX9") << true;
}

// Armed at 1e-6 s, 100 points and start 0. A failed `configTime` with 2e-6, 1e-3 and 5e-6 (which
// would give 500 points) must emit one error and leave all three values as they were.
void TestOscilloscopeModules::failedTimeBaseKeepsTheOldOne()
{
    QFETCH(bool, hx9);
    // A generic lambda lets one check serve both module types.
    const auto check = [](auto &module, const char *function) {
        QSignalSpy errors(&module, &ModuleInterface::errorOccured);
        simbench::failCall(function, 1, VI_ERROR_TMO);
        QCOMPARE(module.configureTime(2e-6, 1e-3, 5e-6), int(VI_ERROR_TMO));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(module.pointCount(), 100);
        QCOMPARE(module.period(), 1e-6);
        QCOMPARE(module.startTime(), 0.0);
    };
    if (hx9) {
        HX9Module module;
        armHx9(module);
        check(module, "zqhx9_configTime");
    } else {
        HX2Module module;
        armHx2(module);
        check(module, "zqhx2_configTime");
    }
}

void TestOscilloscopeModules::closeStopsAtFailure_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QStringList>("calls");
    // `close` calls stop, reset and close in that order and makes no further call after the first
    // failure.
    QTest::newRow("stop fails") << "zqhx2_stop" << QStringList {"zqhx2_stop"};
    QTest::newRow("reset fails") << "zqhx2_reset" << QStringList {"zqhx2_stop", "zqhx2_reset"};
    QTest::newRow("close fails") << "zqhx2_close"
                                 << QStringList {"zqhx2_stop", "zqhx2_reset", "zqhx2_close"};
}

void TestOscilloscopeModules::closeStopsAtFailure()
{
    QFETCH(QString, failing);
    QFETCH(QStringList, calls);
    HX2Module module;
    QCOMPARE(modulesbench::openOnCarrier(&module, 1), 0);
    simbench::clearCallLog();
    simbench::failCall(failing.toStdString(), 1, VI_ERROR_TMO);
    QCOMPARE(module.close(), int(VI_ERROR_TMO));
    QCOMPARE(modulesbench::calledFunctions("zqhx2"), calls);
    // Even after a failure the handle is cleared to 0, the state is NotInitialized and the error
    // text is set.
    QCOMPARE(module.handle(), 0u);
    QCOMPARE(module.state(), ModuleInterface::NotInitialized);
    QVERIFY(!module.errorString().isEmpty());

    // In demo mode `close` clears any handle it was given, returns 0 and makes no driver call at
    // all.
    HX2Module demo;
    demo.setDemoMode(true);
    demo.setHandle(7);
    simbench::clearCallLog();
    QCOMPARE(demo.close(), 0);
    QCOMPARE(demo.handle(), 0u);
    QVERIFY(simbench::callLog().empty());
}

// Generates a `main` with a core application only, as the tests need events and signals but no
// GUI.
QTEST_GUILESS_MAIN(TestOscilloscopeModules)
#include "tst_oscilloscopemodules.moc"
