/*
 * Tests the multimeter resource ResourceRV38 against an RV31 module opened on a simulated bench.
 * Before every test function and data row, init loads the bench text, opens the carrier session
 * and initialises the module. Each test then calls bind, which creates the resource over that
 * module, records every package and over-range report through its signals, and clears the call
 * log. Driver traffic is checked through the simulated call log with callNames, lastArgs and
 * count. Acquisition is advanced by emitting the data timer's timeout directly rather than by
 * waiting for it. cleanup destroys the resource before the module it was bound to.
 */
#include "resources/resourcerv38.h"

#include "hardware/modules/rv31/rv31module.h"
#include "resources/resourcedependence.h"
#include "resources/resourcefactory.h"
#include "support/frameworktestmodule.h"

#include "simbench/simcontrol.h"
#include "support/simulatedcalls.h"
#include "visatype.h"
#include "zqtavrin.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Resource string of the carrier; it opens the session in init, becomes the module's path and
// names the section of Bench.
const char *const Carrier = "VXI0::3::INSTR";
// A carrier with an RV31 in slot 1; the probes see 1.0 V DC.
const char *const Bench = "[VXI0::3::INSTR]\n"
                          "manufacturer = 0xE76\n"
                          "model = 0x155\n"
                          "slot = 3\n"
                          "slot1 = 0x20\n";

// Fed into records to check that intervals and programmed values stay bounded; NaN needs isnan
// checks because it never compares equal.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Infinity = std::numeric_limits<double>::infinity();

using namespace simulatedcalls;

// Start options as the trigger call receives them: count, first flag, time, option, second flag.
void compareTrigger(const std::vector<std::string> &args, unsigned option, double time,
                    bool secondFlag)
{
    // Exactly five arguments are expected. The first two are fixed texts in every mode checked
    // here, and the time is parsed with number so it is compared as a value rather than as text.
    QCOMPARE(int(args.size()), 5);
    QCOMPARE(args[0], std::string("1"));
    QCOMPARE(args[1], std::string("0"));
    QCOMPARE(number(args[2]), time);
    QCOMPARE(args[3], std::to_string(option));
    QCOMPARE(args[4], std::string(secondFlag ? "1" : "0"));
}

// Sets one field of the records by its state key.
void setField(DigitalGeneratorMainParameters &p, DigitalGeneratorAdditionalParameters &a,
              const QString &field, double value)
{
    // Maps the state keys used by the clamping rows onto record fields; integer fields get the
    // value truncated by int(). An unknown key fails the test, but QFAIL only returns from this
    // helper, so the caller runs on already marked failed.
    if (field == "function")
        p.function = FunctionsMode(int(value));
    else if (field == "range")
        p.range = value;
    else if (field == "filter_index")
        p.filter_index = int(value);
    else if (field == "power_frequency")
        p.power_frequency = int(value);
    else if (field == "point_count")
        p.point_count = int(value);
    else if (field == "integration_time")
        p.integration_time = value;
    else if (field == "delay_time")
        p.delay_time = value;
    else if (field == "auto_zero")
        a.auto_zero = int(value);
    else
        QFAIL(qPrintable(field));
}

// Reads back the same keys as setField so a row can check what the record kept; any key not
// matched falls through to auto_zero, so only keys setField accepts give meaningful results.
double field(const DigitalGeneratorMainParameters &p, const DigitalGeneratorAdditionalParameters &a,
             const QString &field)
{
    if (field == "function")
        return p.function;
    if (field == "range")
        return p.range;
    if (field == "filter_index")
        return p.filter_index;
    if (field == "power_frequency")
        return p.power_frequency;
    if (field == "point_count")
        return p.point_count;
    if (field == "integration_time")
        return p.integration_time;
    if (field == "delay_time")
        return p.delay_time;
    return a.auto_zero;
}

} // namespace

// The multimeter resource over a module opened on the simulated bench. The data timer is
// ticked by emitting its timeout, so every tick reaches exactly the connections that exist.
class TestMultimeterResource : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs these around every test function and every data row, so each row starts from a
    // fresh bench, module and empty recording lists.
    void init();
    void cleanup();

    void factoryDefaults();
    void createNeedsAMultimeterModule();
    void intervals_data();
    void intervals();
    void programming_data();
    void programming();
    void untrustedRecordsAreClamped_data();
    void untrustedRecordsAreClamped();
    void onePackageStops_data();
    void onePackageStops();
    void singleRunsStartAtZero();
    void continuousKeepsGoing();
    void recordChangeWhileRunningRestarts();
    void forcedTriggerReturnsToTriggered();
    void forceTriggersIgnored_data();
    void forceTriggersIgnored();
    void forcedTriggerEndsWithItsRun_data();
    void forcedTriggerEndsWithItsRun();
    void autoZero();
    void restoreWhileRunningReprograms();
    void driverFailureSetsErrorAndStopsReading();
    void unboundResourceDoesNothing();
    void stopOutputsEndsTheMeasurement_data();
    void stopOutputsEndsTheMeasurement();

private:
    // Returns nullptr when create fails; every caller wraps it in QVERIFY so the test stops there.
    ResourceRV38 *bind();
    // QTimer's timeout is a private signal and cannot be emitted from here, so it is invoked by
    // name through the meta-object. That runs the connected slots synchronously, whether or not
    // the timer is active, which is how late ticks after a stop are simulated.
    void tick() { QVERIFY(QMetaObject::invokeMethod(&m_resource->m_dataTimer, "timeout")); }
    // An active data timer is what these tests treat as the resource acquiring.
    bool running() const { return m_resource->m_dataTimer.isActive(); }
    int interval() const { return m_resource->m_dataTimer.interval(); }
    // True when the data timer still drives something; cuts the connections it finds.
    bool timerConnected()
    {
        // Disconnecting with a null receiver and slot removes every connection from timeout and
        // returns true only if one existed, so the check also changes state and is used as a final
        // assertion.
        return QObject::disconnect(&m_resource->m_dataTimer, &QTimer::timeout, nullptr, nullptr);
    }

    // Declared before the resource, so implicit destruction would also drop the resource first.
    // The resource is handed this module's raw pointer in bind, so it must never outlive the
    // module.
    std::unique_ptr<RV31Module> m_module;
    std::unique_ptr<ResourceRV38> m_resource;
    QList<int> m_packages; // readings per package
    QList<int> m_overRange; // readings per over-range report
    QList<double> m_stamps; // time stamp of every package
};

void TestMultimeterResource::init()
{
    std::string error;
    QVERIFY2(simbench::loadBenchText(Bench, &error), error.c_str());
    ViSession carrier = 0;
    // The session handle written into carrier becomes the module's main handle below; anything
    // other than VI_SUCCESS ends the test.
    QCOMPARE(zqtavrin_init(Carrier, 1, 1, &carrier), VI_SUCCESS);
    m_module = std::make_unique<RV31Module>();
    m_module->setMainHandle(carrier);
    m_module->setPath(QString::fromLatin1(Carrier));
    // Position 1 matches the slot1 entry of Bench.
    m_module->setPosition(1);
    QCOMPARE(m_module->init(), 0);
    // QtTest reuses one test object for all functions and rows, so recordings from earlier tests
    // must be cleared here.
    m_packages.clear();
    m_overRange.clear();
    m_stamps.clear();
}

void TestMultimeterResource::cleanup()
{
    // Destroys the resource first so it never outlives the module it was bound to.
    m_resource.reset();
    m_module.reset();
}

ResourceRV38 *TestMultimeterResource::bind()
{
    // Replaces any earlier resource, so calling bind again gives a fresh resource with fresh
    // connections.
    m_resource = std::make_unique<ResourceRV38>();
    // first() is called before setModule here and in createNeedsAMultimeterModule; its result is
    // not used.
    m_resource->getDependencies()->first();
    m_resource->getDependencies()->setModule(m_module.get());
    if (!m_resource->create())
        return nullptr;
    // Connected after create, so these recordings see only what the resource emits from now on.
    // Each package adds its reading count and time stamp, and each over-range report adds its
    // point count.
    connect(m_resource.get(), &ResourceRV38::dataChanged, this,
            [this](double stamp, const QVector<double> &values) {
                m_packages << values.size();
                m_stamps << stamp;
            });
    connect(m_resource.get(), &ResourceRV38::overMeasurement, this,
            [this](double, int points) { m_overRange << points; });
    // Drops the calls made by module init and create, so tests see only the calls their own start,
    // configure or tick produce; intervals relies on this to expect an empty log.
    simbench::clearCallLog();
    return m_resource.get();
}

void TestMultimeterResource::factoryDefaults()
{
    ResourceFactory factory;
    // The factory builds by type name and hands ownership back as a QObject; qobject_cast yields
    // null for any other class, which the QVERIFY catches.
    std::unique_ptr<QObject> made(factory.create(QStringLiteral("RV31")));
    auto *resource = qobject_cast<ResourceRV38 *>(made.get());
    QVERIFY(resource);
    QCOMPARE(resource->viewType(), QStringLiteral("Digital Multimeter"));
    QVERIFY(resource->getDependencies()->first());
    QCOMPARE(resource->getDependencies()->moduleType(), ModuleTypeRV31);

    const DigitalGeneratorMainParameters main = resource->mainParameters();
    QCOMPARE(main.function, FunctionDcVoltage);
    // -1 is the default range; the programming rows show that both -1 and 0 program automatic
    // ranging.
    QCOMPARE(main.range, -1.0);
    QCOMPARE(main.ranges, voltageRanges);
    QCOMPARE(main.filter_index, 0);
    QCOMPARE(main.impedance, false);
    QCOMPARE(main.power_frequency, 50);
    // 256 points of 1 ms each give the 256 ms data interval expected in intervals and
    // restoreWhileRunningReprograms.
    QCOMPARE(main.point_count, 256);
    QCOMPARE(main.integration_time, 0.001);
    QCOMPARE(main.delay_time, 0.002);
    QCOMPARE(main.rise_fall, false);
    QCOMPARE(resource->additionalParameters().auto_zero, 0);
    QCOMPARE(resource->uiParameters().scanTime, 1.0);
    QCOMPARE(resource->evaluationTypes(),
             std::vector<EvaluationType>({EvaluationAmplitude, EvaluationMaximum, EvaluationPeriod,
                                          EvaluationMinimum, EvaluationPeakToPeak, EvaluationMean,
                                          EvaluationRms, EvaluationFrequency}));

    // Every function has its range list; continuity is measured as a resistance.
    QCOMPARE(rangeSettings.size(), FunctionsModeLast + 1);
    QCOMPARE(rangeSettings.value(FunctionContinuity), wireResistanceRanges);
    QCOMPARE(rangeSettings.value(FunctionPeriod), periodFrequencyRanges);
    QCOMPARE(rangeSettings.value(FunctionAcCurrent), alternatingCurrentRanges);
    QCOMPARE(rangeSettings.value(FunctionDcCurrent), directCurrentRanges);
}

void TestMultimeterResource::createNeedsAMultimeterModule()
{
    ResourceRV38 resource;
    QVERIFY(!resource.create()); // no module in the dependence
    // A module of the multimeter's type that is not the multimeter's class.
    FrameworkTestModule impostor(ModuleTypeRV31, QStringLiteral("RV31"),
                                 QString::fromLatin1(Carrier));
    // The impostor has the multimeter's type and name but another class. Since create refuses it,
    // the check looks past the module type, and the same resource can still be created once the
    // real module is set.
    resource.getDependencies()->first();
    resource.getDependencies()->setModule(&impostor);
    QVERIFY(!resource.create());
    resource.getDependencies()->setModule(m_module.get());
    QVERIFY(resource.create());

    QSignalSpy errors(&resource, &ResourceInterface::errorOccured);
    // A module error is forwarded: one emission gives exactly one resource error signal and leaves
    // the resource in error.
    emit m_module->errorOccured();
    QCOMPARE(errors.count(), 1);
    QVERIFY(resource.isError());
}

void TestMultimeterResource::intervals_data()
{
    // The expected interval is points times integration time in milliseconds, truncated, with a 5
    // ms floor. Points are held to 65535 and the time to 2 s before multiplying. For example, 3 x
    // 16.7 ms = 50.1 gives 50, 100000 x 1 ms becomes 65535 x 1 ms = 65535, and 10 x 30 s becomes
    // 10 x 2 s = 20000. Zero, negative, NaN or infinite inputs never go below 5 or above those
    // caps.
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("time");
    QTest::addColumn<int>("milliseconds");
    QTest::newRow("256 x 1 ms") << 256 << 0.001 << 256;
    QTest::newRow("1 x 1 ms is below the floor") << 1 << 0.001 << 5;
    QTest::newRow("3 x 0.5 ms is below the floor") << 3 << 0.0005 << 5;
    QTest::newRow("3 x 16.7 ms is cut, not rounded") << 3 << 0.0167 << 50;
    QTest::newRow("5.5 ms is cut to 5") << 11 << 0.0005 << 5;
    QTest::newRow("10 x 2 s") << 10 << 2.0 << 20000;
    QTest::newRow("no points") << 0 << 0.001 << 5;
    QTest::newRow("negative points") << -5 << 0.001 << 5;
    QTest::newRow("no integration time") << 256 << 0.0 << 5;
    QTest::newRow("negative integration time") << 256 << -0.001 << 5;
    QTest::newRow("integration time NaN") << 256 << NaN << 5;
    QTest::newRow("points beyond the driver's count") << 100000 << 0.001 << 65535;
    QTest::newRow("time beyond the longest") << 10 << 30.0 << 20000;
    QTest::newRow("infinite time") << 10 << Infinity << 20000;
}

void TestMultimeterResource::intervals()
{
    QFETCH(int, points);
    QFETCH(double, time);
    QFETCH(int, milliseconds);
    QVERIFY(bind());
    DigitalGeneratorMainParameters p = m_resource->mainParameters();
    p.point_count = points;
    p.integration_time = time;
    // While stopped, configuring recalculates the interval at once without touching the driver.
    m_resource->configureMainParameters(p);
    QCOMPARE(interval(), milliseconds);
    QVERIFY(simbench::callLog().empty()); // stopped: the record waits for the next start
    // The stored count keeps what it was given except that negatives become 0, so the 100000 row
    // stores 100000 even though the interval uses 65535.
    QCOMPARE(m_resource->mainParameters().point_count, std::max(points, 0));

    // Starting must keep the same interval that configuring computed.
    m_resource->start(MeasurementContinuous);
    QCOMPARE(interval(), milliseconds);
    // A count the driver refuses puts the multimeter in error, which reads nothing.
    QCOMPARE(running(), !m_resource->isError());
}

void TestMultimeterResource::programming_data()
{
    // mode is cast to MeasurementType as the row names say: 0 one package, 1 continuous, 2
    // triggered. The wire function is the text the driver receives, which need not equal the
    // function's enum value (8 is sent as "3"). autoRange is "1" for -1 and 0 and "0" for a fixed
    // range.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("function");
    QTest::addColumn<double>("range");
    QTest::addColumn<QString>("wireFunction");
    QTest::addColumn<QString>("autoRange");
    QTest::newRow("one package, DC voltage automatic") << 0 << 5 << -1.0 << "5"
                                                       << "1";
    QTest::newRow("continuous, continuity fixed") << 1 << 8 << 1000.0 << "3"
                                                  << "0";
    QTest::newRow("triggered, range 0 is automatic") << 2 << 2 << 0.0 << "2"
                                                     << "1";
}

void TestMultimeterResource::programming()
{
    QFETCH(int, mode);
    QFETCH(int, function);
    QFETCH(double, range);
    QFETCH(QString, wireFunction);
    QFETCH(QString, autoRange);
    QVERIFY(bind());
    DigitalGeneratorMainParameters p = m_resource->mainParameters();
    p.function = FunctionsMode(function);
    p.range = range;
    // Each field is set away from its default so that every one can be traced to the driver
    // argument that carries it.
    p.filter_index = 2;
    p.impedance = true;
    p.power_frequency = 60;
    p.point_count = 100;
    p.integration_time = 0.0167;
    p.delay_time = 0.005;
    p.rise_fall = true;
    m_resource->configureMainParameters(p);
    // Brace-initialises the additional record; the autoZero test shows its first member is
    // auto_zero.
    m_resource->configureAdditionalParameters({1});

    m_resource->start(MeasurementType(mode));
    // The whole start sequence is compared as a list, so a missing, extra or reordered driver call
    // fails the row.
    QCOMPARE(callNames(),
             QStringList({"zqrv31_conf_func", "zqrv31_systLfr", "zqrv31_sampCoun",
                          "zqrv31_mode_readData", "zqrv31_trigger", "zqrv31_calZeroAuto",
                          "zqrv31_confInstr", "zqrv31_initImm"}));
    const auto func = lastArgs("zqrv31_conf_func");
    QCOMPARE(func.at(0), wireFunction.toStdString());
    QCOMPARE(func.at(1), autoRange.toStdString());
    QCOMPARE(number(func.at(2)), range); // passed also when ranging automatically
    QCOMPARE(number(func.at(3)), 0.0167);
    // The filter index set above arrives as argument 4.
    QCOMPARE(func.at(4), std::string("2"));
    QCOMPARE(func.at(5), std::string("1"));
    QCOMPARE(lastArgs("zqrv31_systLfr"), std::vector<std::string> {"60"});
    QCOMPARE(lastArgs("zqrv31_sampCoun"), std::vector<std::string> {"100"});
    QCOMPARE(lastArgs("zqrv31_mode_readData"), (std::vector<std::string> {"2", "100"}));
    QCOMPARE(lastArgs("zqrv31_calZeroAuto"), std::vector<std::string> {"1"});
    // Only triggered mode passes the record's delay and rise_fall with option 1. The other modes
    // pass option 0, a 0.002 s delay and false, even though the record holds 0.005 and true.
    if (mode == MeasurementTriggered)
        compareTrigger(lastArgs("zqrv31_trigger"), 1, 0.005, true);
    else
        compareTrigger(lastArgs("zqrv31_trigger"), 0, 0.002, false);
    // 100 points x 16.7 ms = 1670 ms.
    QCOMPARE(interval(), 1670);
    QCOMPARE(m_module->state(), ModuleInterface::Started);
    QVERIFY(running());
    QVERIFY(!m_resource->isError());
}

void TestMultimeterResource::untrustedRecordsAreClamped_data()
{
    // Each row names a record key and a hostile value, the start mode, the driver call and
    // argument index to inspect, and the value the driver must receive. Power frequency goes to
    // the nearer of 50 and 60 (0 to 50, 56 to 60, 100000 to 60). Ranges go to the list's top, 400.
    // Filter, integration time, points and auto zero are held to their bounds. Bad delays become
    // 0, and a NaN range switches on automatic ranging.
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("argument");
    QTest::addColumn<double>("programmed");
    const QString func = QStringLiteral("zqrv31_conf_func");
    QTest::newRow("function beyond the table") << "function" << 200.0 << 1 << func << 0 << 3.0;
    QTest::newRow("negative function") << "function" << -4.0 << 1 << func << 0 << 0.0;
    QTest::newRow("range above the list") << "range" << 1e9 << 1 << func << 2 << 400.0;
    QTest::newRow("infinite range") << "range" << Infinity << 1 << func << 2 << 400.0;
    QTest::newRow("range NaN ranges automatically") << "range" << NaN << 1 << func << 1 << 1.0;
    QTest::newRow("filter beyond the table") << "filter_index" << 7.0 << 1 << func << 4 << 2.0;
    QTest::newRow("negative filter") << "filter_index" << -1.0 << 1 << func << 4 << 0.0;
    QTest::newRow("integration time NaN") << "integration_time" << NaN << 1 << func << 3 << 0.0;
    QTest::newRow("integration time beyond the tables")
            << "integration_time" << 30.0 << 1 << func << 3 << 2.0;
    QTest::newRow("power frequency 0")
            << "power_frequency" << 0.0 << 1 << "zqrv31_systLfr" << 0 << 50.0;
    QTest::newRow("power frequency 56")
            << "power_frequency" << 56.0 << 1 << "zqrv31_systLfr" << 0 << 60.0;
    QTest::newRow("power frequency beyond 16 bits")
            << "power_frequency" << 100000.0 << 1 << "zqrv31_systLfr" << 0 << 60.0;
    QTest::newRow("lowest power frequency")
            << "power_frequency" << double(std::numeric_limits<int>::min()) << 1 << "zqrv31_systLfr"
            << 0 << 50.0;
    QTest::newRow("points beyond 16 bits")
            << "point_count" << 100000.0 << 1 << "zqrv31_sampCoun" << 0 << 65535.0;
    QTest::newRow("infinite delay")
            << "delay_time" << Infinity << 2 << "zqrv31_trigger" << 2 << 0.0;
    QTest::newRow("negative delay") << "delay_time" << -1.0 << 2 << "zqrv31_trigger" << 2 << 0.0;
    QTest::newRow("auto zero beyond the modes")
            << "auto_zero" << 40000.0 << 1 << "zqrv31_calZeroAuto" << 0 << 2.0;
    QTest::newRow("negative auto zero")
            << "auto_zero" << -3.0 << 1 << "zqrv31_calZeroAuto" << 0 << 0.0;
}

void TestMultimeterResource::untrustedRecordsAreClamped()
{
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(int, mode);
    QFETCH(QString, call);
    QFETCH(int, argument);
    QFETCH(double, programmed);
    QVERIFY(bind());
    DigitalGeneratorMainParameters p = m_resource->mainParameters();
    DigitalGeneratorAdditionalParameters a = m_resource->additionalParameters();
    setField(p, a, field, value);
    m_resource->configureMainParameters(p);
    m_resource->configureAdditionalParameters(a);
    // A tick follows the start so that reading with the clamped settings is exercised too, not
    // only programming.
    m_resource->start(MeasurementType(mode));
    tick();

    const auto args = lastArgs(call.toLatin1().constData());
    QVERIFY2(args.size() > size_t(argument), qPrintable(call));
    // The driver sees the clamped value even though the record below keeps the raw one.
    QCOMPARE(number(args.at(size_t(argument))), programmed);
    // The record keeps what it was given.
    const double kept =
            ::field(m_resource->mainParameters(), m_resource->additionalParameters(), field);
    // NaN never equals itself, so a kept NaN is checked with isnan.
    if (std::isnan(value))
        QVERIFY(std::isnan(kept));
    else
        QCOMPARE(kept, value);
    // Clamping alone never puts the resource in error or stops it.
    QVERIFY(running());
    QVERIFY(!m_resource->isError());
}

void TestMultimeterResource::onePackageStops_data()
{
    QTest::addColumn<double>("range");
    QTest::addColumn<bool>("overRange");
    QTest::newRow("readings") << -1.0 << false;
    QTest::newRow("over range") << 0.1 << true; // 1.0 V on the 0.1 V range
}

void TestMultimeterResource::onePackageStops()
{
    QFETCH(double, range);
    QFETCH(bool, overRange);
    QVERIFY(bind());
    DigitalGeneratorMainParameters p = m_resource->mainParameters();
    p.range = range;
    m_resource->configureMainParameters(p);
    m_resource->start(MeasurementOnePackage);
    QCOMPARE(m_module->state(), ModuleInterface::Started);
    QVERIFY(running());
    // Cleared so that the abort counted below comes from the tick alone.
    simbench::clearCallLog();
    // One tick delivers the single package: either a data package of 256 readings or an over-range
    // report of 256 points, never both.
    tick();
    QCOMPARE(m_packages, overRange ? QList<int>() : QList<int>({256}));
    QCOMPARE(m_overRange, overRange ? QList<int>({256}) : QList<int>());
    // After its one package the run stops by itself: the timer is inactive, the module is back to
    // Initialized and exactly one abort was sent.
    QVERIFY(!running());
    QCOMPARE(m_module->state(), ModuleInterface::Initialized);
    QCOMPARE(count("zqrv31_abor"), 1);
    tick(); // a late tick reaches nothing
    // The late tick added nothing, so exactly one report exists in total.
    QCOMPARE(m_packages.size() + m_overRange.size(), 1);
    // Each of these checks passes only if stopping removed the connection, since disconnect
    // returns false when nothing was connected.
    QVERIFY(!timerConnected());
    QVERIFY(!disconnect(m_module.get(), &RV31Module::dataChanged, m_resource.get(), nullptr));
    QVERIFY(!disconnect(m_module.get(), &RV31Module::overMeasurement, m_resource.get(), nullptr));
}

// The run stops inside the package's emission; its reset of the time must not be overwritten.
void TestMultimeterResource::singleRunsStartAtZero()
{
    QVERIFY(bind());
    // Three back-to-back single runs each stop on their own tick; every stamp must be 0.0, so no
    // run inherits the time of the one before.
    for (int run = 0; run < 3; ++run) {
        m_resource->start(MeasurementOnePackage);
        tick();
        QVERIFY(!running());
    }
    QCOMPARE(m_packages, QList<int>({256, 256, 256}));
    QCOMPARE(m_stamps, QList<double>({0.0, 0.0, 0.0}));
}

void TestMultimeterResource::continuousKeepsGoing()
{
    QVERIFY(bind());
    m_resource->start(MeasurementContinuous);
    m_resource->start(MeasurementContinuous); // connected once each, all the same
    // Three ticks give three full packages, and the run is still going afterwards.
    for (int i = 0; i < 3; ++i)
        tick();
    QCOMPARE(m_packages, QList<int>({256, 256, 256}));
    QVERIFY(running());
    QCOMPARE(m_module->state(), ModuleInterface::Started);

    // stop ends acquisition and returns the module to Initialized; the tick that follows adds no
    // package.
    m_resource->stop();
    QVERIFY(!running());
    QCOMPARE(m_module->state(), ModuleInterface::Initialized);
    tick();
    QCOMPARE(m_packages.size(), 3);
}

void TestMultimeterResource::recordChangeWhileRunningRestarts()
{
    QVERIFY(bind());
    m_resource->start(MeasurementContinuous);
    // Cleared after start so the counts below belong to the reconfiguration alone.
    simbench::clearCallLog();
    DigitalGeneratorMainParameters p = m_resource->mainParameters();
    p.point_count = 10;
    // Changing the record while running aborts once, programs the new count of 10, starts once
    // again and keeps the timer going; the next package holds 10 readings.
    m_resource->configureMainParameters(p);
    QCOMPARE(count("zqrv31_abor"), 1);
    QCOMPARE(lastArgs("zqrv31_sampCoun"), std::vector<std::string> {"10"});
    QCOMPARE(count("zqrv31_initImm"), 1);
    QVERIFY(running());
    tick();
    QCOMPARE(m_packages, QList<int>({10}));

    // A record sent again unchanged (a view made anew over the running meter) is no change.
    simbench::clearCallLog();
    m_resource->configureMainParameters(m_resource->mainParameters());
    m_resource->configureAdditionalParameters(m_resource->additionalParameters());
    QCOMPARE(count("zqrv31_abor"), 0);
    // The running mode survives an unchanged record.
    QCOMPARE(m_resource->runningMode(), std::optional<MeasurementType>(MeasurementContinuous));

    // The view's settings of its own reach no module.
    simbench::clearCallLog();
    // Scan time and evaluation types are view settings and issue no driver call, but the scan time
    // is still stored.
    m_resource->configureUIParameters({30.0});
    m_resource->configureEvaluationTypes({EvaluationRms});
    QVERIFY(simbench::callLog().empty());
    QCOMPARE(m_resource->uiParameters().scanTime, 30.0);
}

void TestMultimeterResource::forcedTriggerReturnsToTriggered()
{
    QVERIFY(bind());
    DigitalGeneratorMainParameters p = m_resource->mainParameters();
    p.delay_time = 0.005;
    p.rise_fall = true;
    m_resource->configureMainParameters(p);
    // Triggered start uses the record's delay and rise_fall; the first tick gives one package.
    m_resource->start(MeasurementTriggered);
    compareTrigger(lastArgs("zqrv31_trigger"), 1, 0.005, true);
    tick();

    simbench::clearCallLog();
    // Forcing switches the driver to the untriggered settings while the timer keeps running.
    m_resource->forceTriggers();
    compareTrigger(lastArgs("zqrv31_trigger"), 0, 0.002, false);
    QVERIFY(running());
    simbench::clearCallLog();
    tick(); // the forced package, then the triggered mode again
    // On the tick that delivers the forced package, exactly one trigger call restores the
    // triggered settings.
    QCOMPARE(count("zqrv31_trigger"), 1);
    compareTrigger(lastArgs("zqrv31_trigger"), 1, 0.005, true);
    QCOMPARE(m_module->state(), ModuleInterface::Started);
    QVERIFY(running());
    simbench::clearCallLog();
    tick();
    // Later ticks make no further trigger call; packages total three: one before forcing, the
    // forced one and one after.
    QCOMPARE(count("zqrv31_trigger"), 0);
    QCOMPARE(m_packages.size(), 3);
    QVERIFY(running());

    // Back in the triggered mode, a trigger can be forced again.
    m_resource->forceTriggers();
    compareTrigger(lastArgs("zqrv31_trigger"), 0, 0.002, false);
}

void TestMultimeterResource::forceTriggersIgnored_data()
{
    // Forcing has an effect only in a running triggered measurement; every row here must produce
    // no driver call.
    QTest::addColumn<int>("mode"); // -1: never started
    QTest::addColumn<bool>("stopped");
    QTest::newRow("one package") << 0 << false;
    QTest::newRow("continuous") << 1 << false;
    QTest::newRow("triggered, stopped") << 2 << true;
    QTest::newRow("never started") << -1 << false;
}

void TestMultimeterResource::forceTriggersIgnored()
{
    QFETCH(int, mode);
    QFETCH(bool, stopped);
    QVERIFY(bind());
    if (mode >= 0)
        m_resource->start(MeasurementType(mode));
    if (stopped)
        m_resource->stop();
    simbench::clearCallLog();
    m_resource->forceTriggers();
    QVERIFY(simbench::callLog().empty());
    // Forcing never changes whether the timer runs.
    QCOMPARE(running(), mode >= 0 && !stopped);
    if (!running())
        return;
    // The mode is the one started: a single package still stops, continuous runs on.
    tick();
    tick();
    // With two ticks a single package stops after the first, so it yields 1; continuous yields 2.
    QCOMPARE(m_packages.size(), mode == MeasurementOnePackage ? 1 : 2);
    QCOMPARE(count("zqrv31_trigger"), 0);
}

void TestMultimeterResource::forcedTriggerEndsWithItsRun_data()
{
    QTest::addColumn<bool>("receiverStops");
    QTest::newRow("stopped, then continuous") << false;
    QTest::newRow("the receiver of the package stops") << true;
}

void TestMultimeterResource::forcedTriggerEndsWithItsRun()
{
    QFETCH(bool, receiverStops);
    QVERIFY(bind());
    m_resource->start(MeasurementTriggered);
    m_resource->forceTriggers();
    if (receiverStops) {
        // This connection is made after bind's recording lambda, and Qt calls slots in connection
        // order, so the package is counted before stop runs inside its emission.
        connect(m_resource.get(), &ResourceRV38::dataChanged, m_resource.get(),
                &ResourceRV38::stop);
        simbench::clearCallLog();
        tick();
        QCOMPARE(m_packages.size(), 1);
        QCOMPARE(count("zqrv31_initImm"), 0); // not restarted behind the receiver's back
        QVERIFY(!running());
        QCOMPARE(m_module->state(), ModuleInterface::Initialized);
        return;
    }
    // A forced trigger left pending from a stopped triggered run must not carry into the next
    // continuous run.
    m_resource->stop();
    m_resource->start(MeasurementContinuous);
    simbench::clearCallLog();
    tick();
    tick();
    QCOMPARE(m_packages.size(), 2);
    QCOMPARE(count("zqrv31_trigger"), 0); // still continuous, never triggered
    QVERIFY(running());
}

void TestMultimeterResource::autoZero()
{
    QVERIFY(bind());
    // While stopped, the auto zero setting is only stored; no driver call is made until the next
    // start programs it.
    m_resource->configureAdditionalParameters({2});
    QVERIFY(simbench::callLog().empty());
    QCOMPARE(m_resource->additionalParameters().auto_zero, 2);
    m_resource->start(MeasurementContinuous);
    QCOMPARE(lastArgs("zqrv31_calZeroAuto"), std::vector<std::string> {"2"});

    simbench::clearCallLog();
    m_resource->configureAdditionalParameters({1}); // while running: programmed at once
    // Reprogramming while running begins with an abort before anything else is sent.
    QCOMPARE(callNames().first(), QStringLiteral("zqrv31_abor"));
    QCOMPARE(lastArgs("zqrv31_calZeroAuto"), std::vector<std::string> {"1"});
    QCOMPARE(count("zqrv31_initImm"), 1);
    QVERIFY(running());

    simbench::clearCallLog();
    m_resource->startAutoZero(); // running: stopped, calibrated, started without programming
    QCOMPARE(callNames(), QStringList({"zqrv31_abor", "zqrv31_calZeroAutoExe", "zqrv31_initImm"}));
    QVERIFY(running());

    m_resource->stop();
    simbench::clearCallLog();
    m_resource->startAutoZero(); // stopped: acquires afterwards all the same
    QCOMPARE(callNames(), QStringList({"zqrv31_calZeroAutoExe", "zqrv31_initImm"}));
    QVERIFY(running());
    // After startAutoZero from a stopped state, ticks deliver packages and acquisition does not
    // stop after the first one.
    tick();
    QCOMPARE(m_packages.size(), 1);
    QVERIFY(running());
}

void TestMultimeterResource::restoreWhileRunningReprograms()
{
    QVERIFY(bind());
    m_resource->start(MeasurementContinuous);
    // The state is keyed by field names; keys left out take a new multimeter's values, and an
    // evaluation size of 0 leaves the evaluation types empty.
    ResourceState state;
    state["function"] = 4;
    state["integration_time"] = 0.001;
    state["power_frequency"] = 60;
    state["evaluation_size"] = 0;
    simbench::clearCallLog();
    // Restoring while running reprograms the driver at once and keeps the timer going.
    m_resource->restoreState(state);
    // No point count: a new multimeter's, 256 readings of 1 ms.
    QCOMPARE(m_resource->mainParameters().point_count, 256);
    // 256 points x 1 ms = 256 ms.
    QCOMPARE(interval(), 256);
    QCOMPARE(lastArgs("zqrv31_conf_func").at(0), std::string("4"));
    QCOMPARE(lastArgs("zqrv31_systLfr"), std::vector<std::string> {"60"});
    // After restoring function 4, the range list is voltageRanges.
    QCOMPARE(m_resource->mainParameters().ranges, voltageRanges);
    QVERIFY(m_resource->evaluationTypes().empty());
    QVERIFY(running());
}

// In error until the program starts again: the failing instrument is read no more.
void TestMultimeterResource::driverFailureSetsErrorAndStopsReading()
{
    QVERIFY(bind());
    QSignalSpy errors(m_resource.get(), &ResourceInterface::errorOccured);
    // Makes the function configuration call fail with VI_ERROR_INV_PARAMETER, which is the first
    // call of the start sequence.
    simbench::failCall("zqrv31_conf_func", 1, VI_ERROR_INV_PARAMETER);
    m_resource->start(MeasurementContinuous);
    // A single failure emits a single error signal.
    QCOMPARE(errors.count(), 1);
    QVERIFY(m_resource->isError());
    // The batch ended at the failure, the module's sequence and the resource's alike.
    QCOMPARE(count("zqrv31_sampCoun"), 0);
    QCOMPARE(count("zqrv31_calZeroAuto"), 0);
    QCOMPARE(count("zqrv31_confInstr"), 0);
    QCOMPARE(count("zqrv31_initImm"), 0);
    QVERIFY(!running());
    simbench::clearCallLog();
    // While in error, a new start makes no driver call at all and does not start the timer.
    m_resource->start(MeasurementContinuous);
    QVERIFY(simbench::callLog().empty());
    QVERIFY(!running());
}

void TestMultimeterResource::unboundResourceDoesNothing()
{
    // The resource is never created, so it has no module; every operation must leave the driver
    // log empty and the resource out of error.
    simbench::clearCallLog();
    ResourceRV38 resource;
    resource.start(MeasurementContinuous);
    resource.forceTriggers();
    resource.startAutoZero();
    DigitalGeneratorMainParameters p = resource.mainParameters();
    p.point_count = 10;
    resource.configureMainParameters(p);
    resource.configureAdditionalParameters({1});
    resource.stop();
    QVERIFY(simbench::callLog().empty());
    QVERIFY(!resource.m_dataTimer.isActive());
    QVERIFY(!resource.isError());
    // Configuring still stores the record even with no module to program.
    QCOMPARE(resource.mainParameters().point_count, 10);
}

void TestMultimeterResource::stopOutputsEndsTheMeasurement_data()
{
    // aborts is how many aborts stopOutputs must send in each case.
    QTest::addColumn<bool>("measuring");
    QTest::addColumn<bool>("moduleClosed");
    QTest::addColumn<bool>("inError");
    QTest::addColumn<int>("aborts");
    QTest::newRow("measuring") << true << false << false << 1;
    QTest::newRow("stopped: nothing to do") << false << false << false << 0;
    // At the program's close the module went first: no session left to call.
    QTest::newRow("module closed") << true << true << false << 0;
    // Read no more since its error, but still measuring in the module until told to stop.
    QTest::newRow("in error") << true << false << true << 1;
}

// The view goes, the resource is removed: a multimeter nobody sees does not go on measuring.
void TestMultimeterResource::stopOutputsEndsTheMeasurement()
{
    QFETCH(bool, measuring);
    QFETCH(bool, moduleClosed);
    QFETCH(bool, inError);
    QFETCH(int, aborts);
    QVERIFY(bind());
    if (measuring)
        m_resource->start(MeasurementContinuous);
    if (inError) {
        // Making the data-ready poll time out on a tick puts the resource in error and stops its
        // timer.
        simbench::failCall("zqrv31_numReadyData", 1, VI_ERROR_TMO);
        tick();
        QVERIFY(m_resource->isError());
        QVERIFY(!running());
        // No mode for a view made over it now, though the module measures until told to stop.
        QCOMPARE(m_resource->runningMode(), std::nullopt);
    }
    if (moduleClosed)
        QCOMPARE(m_module->close(), 0);
    simbench::clearCallLog();
    // An abort is sent only when a measurement was started and the module still has its session,
    // whether or not the resource is in error.
    m_resource->stopOutputs();
    QCOMPARE(count("zqrv31_abor"), aborts);
    QVERIFY(!running());
    // In every row the resource ends with no running mode and no active timer.
    QCOMPARE(m_resource->runningMode(), std::nullopt);
}

// Runs the tests under a QCoreApplication, with no GUI; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestMultimeterResource)
#include "tst_multimeterresource.moc"
