#include "hardware/modules/hx2/hx2module.h"
#include "hardware/modules/hx9/hx9module.h"
#include "hardware/modules/kt220/kt220module.h"
#include "hardware/modules/kw7/kw7module.h"
#include "hardware/modules/rv31/rv31module.h"
#include "resources/kt220resource.h"
#include "resources/kw7functiongeneratorresource.h"
#include "resources/kw7signaltables.h"
#include "resources/oscilloscopedivisions.h"
#include "resources/resourcedependence.h"
#include "resources/resourcehx2.h"
#include "resources/resourcehx9.h"
#include "resources/resourcerv38.h"

#include "simbench/simcontrol.h"
#include "visatype.h"
#include "zqtavrin.h"

#include <QCoreApplication>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const char *const Carrier = "VXI0::1::INSTR";
const char *const Supply = "TCPIP0::192.168.1.20::INSTR";
// The example bench's modules: the multimeter in slot 1, the HX9 in slot 2, the generator in
// slot 3, the HX2 in slot 4, and the supply into a 10 ohm load.
const char *const Bench = "[VXI0::1::INSTR]\n"
                          "manufacturer = 0xE76\n"
                          "model = 0x10D\n"
                          "slot = 1\n"
                          "slot1 = 0x20\n"
                          "slot2 = 0x2D\n"
                          "slot3 = 0x42\n"
                          "slot4 = 0x39\n"
                          "[TCPIP0::192.168.1.20::INSTR]\n"
                          "idn = ZQVOLTA,KT220,00001,1.0\n"
                          "load = 10\n";

constexpr int Timeout = VI_ERROR_TMO;

// One instrument of the bench, running with its settings in force, and the roads the table
// drives: the change its batch refuses, what a view reads of it, and its named stops.
struct Instrument
{
    std::unique_ptr<ModuleInterface> module;
    std::unique_ptr<ResourceInterface> resource;
    std::function<void()> change; // records the change and sends its batch
    std::function<QVariant()> shown; // the changed setting as a view reads it
    QSet<QString> stops; // the only calls the instrument may get after the failure
    QString stop; // of them, the one that must arrive
    // The settings the change's batch carries as a view reads them from the resource, by the
    // simulated instrument's names, and as the simulated instrument holds them.
    std::function<QVariantMap(ResourceInterface &)> record;
    std::function<QVariantMap()> held;
    // A resource of the same kind made anew, as the next start makes it before it restores.
    std::function<std::unique_ptr<ResourceInterface>()> fresh;
    QStringList unstored; // names of the record a stored state does not keep
};

// One batch a change sends, call by call, in order.
struct Batch
{
    QString instrument;
    QString road;
    QStringList calls;
};

// Every batch the table makes fail at each of its calls.
const QList<Batch> &batches()
{
    static const QList<Batch> all {
            {"KT220",
             "on, 5 V to 6 V and 0.5 A",
             {"zqvolta_ConfigureOutputRange", "zqvolta_ConfigureOutputRange",
              "zqvolta_ConfigureOutputEnabled"}},
            {"KT220",
             "off, switched on at 6 V and 0.5 A",
             {"zqvolta_ConfigureOutputRange", "zqvolta_ConfigureOutputRange",
              "zqvolta_ConfigureOutputEnabled"}},
            {"KT220", "on, switched off", {"zqvolta_ConfigureOutputEnabled"}},
            {"RV31",
             "running DC, to AC at 60 Hz",
             {"zqrv31_abor", "zqrv31_conf_func", "zqrv31_systLfr", "zqrv31_sampCoun",
              "zqrv31_mode_readData", "zqrv31_trigger", "zqrv31_calZeroAuto", "zqrv31_confInstr",
              "zqrv31_initImm"}},
            {"RV31",
             "stopped after DC, started at AC 60 Hz",
             {"zqrv31_conf_func", "zqrv31_systLfr", "zqrv31_sampCoun", "zqrv31_mode_readData",
              "zqrv31_trigger", "zqrv31_calZeroAuto", "zqrv31_confInstr", "zqrv31_initImm"}},
            {"KW7",
             "sine 1 to 3000 Hz, 2 to 500 Hz at 0.5 V",
             {"zqkw7_config_sample_freq", "zqkw7_config_source_freq", "zqkw7_config_start",
              "zqkw7_config_mode", "zqkw7_config_chan", "zqkw7_config_afg", "zqkw7_config_afg_gen",
              "zqkw7_config_afg_signal", "zqkw7_config_afg_modul", "zqkw7_config_chan",
              "zqkw7_config_afg", "zqkw7_config_afg_gen", "zqkw7_config_afg_signal",
              "zqkw7_config_afg_modul"}},
            {"KW7",
             "square 1 from 2000 Hz to 4000 Hz",
             {"zqkw7_config_sample_freq", "zqkw7_config_source_freq", "zqkw7_config_start",
              "zqkw7_config_mode", "zqkw7_config_chan", "zqkw7_config_afg_gen", "zqkw7_afg_setData",
              "zqkw7_config_afg_modul", "zqkw7_config_chan", "zqkw7_config_afg",
              "zqkw7_config_afg_gen", "zqkw7_config_afg_signal", "zqkw7_config_afg_modul"}},
            {"KW7",
             "restored at 1500 Hz with 2 off, started",
             {"zqkw7_config_sample_freq", "zqkw7_config_source_freq", "zqkw7_config_start",
              "zqkw7_config_mode", "zqkw7_config_chan", "zqkw7_config_afg", "zqkw7_config_afg_gen",
              "zqkw7_config_afg_signal", "zqkw7_config_afg_modul", "zqkw7_config_chan",
              "zqkw7_start"}},
    };
    return all;
}

bool isErrorText(const std::string &function)
{
    return QString::fromStdString(function).endsWith(QLatin1String("_error_message"));
}

// The driver calls after the last call of the failing function, error texts left out.
QStringList callsAfter(const QString &failing)
{
    const std::vector<simbench::CallRecord> log = simbench::callLog();
    QStringList after;
    for (const simbench::CallRecord &call : log) {
        const QString function = QString::fromStdString(call.function);
        if (function == failing)
            after.clear();
        else if (!isErrorText(call.function))
            after << function;
    }
    return after;
}

// The driver calls after the last failed one, with their arguments, error texts left out.
QStringList callsAfterTheFailure()
{
    QStringList after;
    for (const simbench::CallRecord &call : simbench::callLog()) {
        if (call.status < 0) {
            after.clear();
            continue;
        }
        if (isErrorText(call.function))
            continue;
        QStringList args;
        for (const std::string &arg : call.args)
            args << QString::fromStdString(arg);
        after << QStringLiteral("%1(%2)").arg(QString::fromStdString(call.function),
                                              args.join(','));
    }
    return after;
}

QString functionOf(const QString &call)
{
    return call.left(call.indexOf('('));
}

// What the simulated instrument holds, as numbers.
QVariantMap heldNumbers(const std::string &resource, int slot, const QStringList &names)
{
    const std::map<std::string, std::string> settings = simbench::settings(resource, slot);
    QVariantMap held;
    for (const QString &name : names) {
        const auto found = settings.find(name.toStdString());
        held.insert(name,
                    found == settings.end()
                            ? QVariant()
                            : QVariant(QString::fromStdString(found->second).toDouble()));
    }
    return held;
}

QVariantList samples(const QVector<double> &values)
{
    QVariantList list;
    for (double value : values)
        list << value;
    return list;
}

// A stored state as one value QTest can compare and print.
QVariantMap asMap(const ResourceState &state)
{
    QVariantMap map;
    for (const auto &[key, value] : state)
        map.insert(key, value);
    return map;
}

} // namespace

// Every resource over the simulated bench, running with settings in force, gets a change
// whose batch fails at its first call that reaches the driver: the batch ends there, the
// instrument gets nothing after but its named stops, and what it shows and stores is what
// it runs with.
class TestFailedBatch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstFailureEndsTheBatch_data();
    void firstFailureEndsTheBatch();
    void batchesAreAsListed();
    void eachCallTakenIsInForce_data();
    void eachCallTakenIsInForce();

    void scopeHoldsWhatEachCallTook_data();
    void scopeHoldsWhatEachCallTook();

private:
    template<typename Module>
    std::unique_ptr<Module> mezzanine(int slot);
    template<typename Resource>
    std::unique_ptr<Resource> bound(ModuleInterface *module);
    Instrument multimeter();
    Instrument oscilloscope(const QString &model);
    Instrument supply(bool on);
    Instrument generator();
    Instrument supplyOn(const QString &road);
    Instrument meterRunning(const QString &road);
    Instrument generatorRunning(const QString &road);
    Instrument byBatch(const QString &instrument, const QString &road);

    ViSession m_carrier = 0;
};

void TestFailedBatch::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestFailedBatch::init()
{
    simbench::reset();
    std::string error;
    QVERIFY2(simbench::loadBenchText(Bench, &error), error.c_str());
    QCOMPARE(zqtavrin_init(Carrier, 1, 1, &m_carrier), VI_SUCCESS);
}

void TestFailedBatch::cleanup()
{
    simbench::reset();
}

template<typename Module>
std::unique_ptr<Module> TestFailedBatch::mezzanine(int slot)
{
    auto module = std::make_unique<Module>();
    module->setMainHandle(m_carrier);
    module->setPath(QString::fromLatin1(Carrier));
    module->setPosition(slot);
    module->init();
    return module;
}

template<typename Resource>
std::unique_ptr<Resource> TestFailedBatch::bound(ModuleInterface *module)
{
    auto resource = std::make_unique<Resource>();
    resource->getDependencies()->first();
    resource->getDependencies()->setModule(module);
    if (!resource->create())
        return nullptr;
    return resource;
}

Instrument TestFailedBatch::multimeter()
{
    Instrument i;
    i.module = mezzanine<RV31Module>(1);
    auto resource = bound<ResourceRV38>(i.module.get());
    ResourceRV38 *rv = resource.get();
    rv->start(MeasurementContinuous);
    i.change = [rv] {
        DigitalGeneratorMainParameters main = rv->mainParameters();
        main.function = FunctionAcVoltage;
        main.ranges = voltageRanges;
        rv->configureMainParameters(main);
    };
    i.shown = [rv] { return int(rv->mainParameters().function); };
    i.stops = {"zqrv31_abor", "zqrv31_reset", "zqrv31_close"};
    i.stop = "zqrv31_abor";
    i.resource = std::move(resource);
    return i;
}

Instrument TestFailedBatch::oscilloscope(const QString &model)
{
    Instrument i;
    std::unique_ptr<MezzanineOscilloscopeResource> resource;
    if (model == "HX2") {
        i.module = mezzanine<HX2Module>(4);
        resource = bound<ResourceHX2>(i.module.get());
    } else {
        i.module = mezzanine<HX9Module>(2);
        resource = bound<ResourceHX9>(i.module.get());
    }
    MezzanineOscilloscopeResource *scope = resource.get();
    scope->start(DigitalOscilloscopeAutomatic);
    // A step of the time base: the view sends the index and the time record together.
    i.change = [scope] {
        DigitalOscilloscopeTimeParameters time = scope->timeParameters();
        time.period *= 2.0;
        time.time *= 2.0;
        scope->configureChannelXIndex(scope->channelXIndex() + 1);
        scope->configureTimeParameters(time);
        scope->sendPending();
    };
    i.shown = [scope] {
        return QVariantList {scope->timeParameters().period, scope->timeParameters().time,
                             scope->channelXIndex()};
    };
    const QString prefix = model == "HX2" ? QStringLiteral("zqhx2_") : QStringLiteral("zqhx9_");
    i.stops = {prefix + "stop", prefix + "reset", prefix + "close"};
    i.stop = prefix + "close";
    i.resource = std::move(resource);
    return i;
}

// On at 5 V and changed to 6 V, or off and switched on at 5 V.
Instrument TestFailedBatch::supply(bool on)
{
    Instrument i;
    i.module = std::make_unique<KT220Module>();
    i.module->setPath(QString::fromLatin1(Supply));
    i.module->init();
    auto resource = bound<KT220Resource>(i.module.get());
    KT220Resource *kt = resource.get();
    // Off, the set points in force are those the run restored.
    ResourceState restored;
    restored[QStringLiteral("voltage")] = on ? 5.0 : 4.0;
    restored[QStringLiteral("current")] = 0.3;
    kt->restoreState(restored);
    PowerSupplyOutputOptions options = kt->outputOptions(0);
    options.enabled = on;
    kt->setOutputOptions(0, options);
    if (on)
        kt->sendPending();
    i.change = [kt, on] {
        PowerSupplyOutputOptions changed = kt->outputOptions(0);
        changed.voltage = on ? 6.0 : 5.0;
        changed.enabled = true;
        kt->setOutputOptions(0, changed);
        kt->sendPending();
    };
    // A switch-on refused is not shown as on; the switch-off after it is checked below.
    i.shown = [kt, on] {
        const PowerSupplyOutputOptions shown = kt->outputOptions(0);
        QVariantList setting {shown.voltage, shown.current};
        if (!on)
            setting << shown.enabled;
        return setting;
    };
    // Switched off, then closed; ConfigureOutputEnabled switching on is checked apart.
    i.stops = {"zqvolta_ConfigureOutputEnabled", "zqvolta_reset", "zqvolta_close"};
    i.stop = "zqvolta_ConfigureOutputEnabled";
    i.resource = std::move(resource);
    return i;
}

Instrument TestFailedBatch::generator()
{
    Instrument i;
    i.module = std::make_unique<KW7Module>();
    auto resource = bound<KW7FunctionGeneratorResource>(i.module.get());
    KW7FunctionGeneratorResource *kw = resource.get();
    kw->start(FunctionGeneratorStartType::Immediate);
    i.change = [kw] {
        FunctionGeneratorStartardFunctionOptions options = kw->standardFunctionOptions(0);
        options.sineOptions.frequency = 3000.0;
        kw->setStandardFunctionOptions(0, options);
        kw->sendPending();
    };
    i.shown = [kw] { return kw->standardFunctionOptions(0).sineOptions.frequency; };
    i.stops = {"zqkw7_stop", "zqkw7_reset", "zqkw7_close"};
    i.stop = "zqkw7_stop";
    i.resource = std::move(resource);
    return i;
}

// On at 5 V with a 0.3 A limit into the 10 ohm load, every set point sent.
Instrument TestFailedBatch::supplyOn(const QString &road)
{
    Instrument i;
    i.module = std::make_unique<KT220Module>();
    i.module->setPath(QString::fromLatin1(Supply));
    i.module->init();
    auto resource = bound<KT220Resource>(i.module.get());
    KT220Resource *kt = resource.get();
    PowerSupplyOutputOptions options = kt->outputOptions(0);
    options.voltage = 5.0;
    options.current = 0.3;
    options.enabled = true;
    kt->setOutputOptions(0, options);
    if (road.startsWith(QLatin1String("off"))) {
        options.enabled = false;
        kt->setOutputOptions(0, options);
    }
    i.change = [kt, road] {
        PowerSupplyOutputOptions changed = kt->outputOptions(0);
        if (road == QLatin1String("on, switched off")) {
            changed.enabled = false;
        } else {
            changed.voltage = 6.0;
            changed.current = 0.5;
            changed.enabled = true;
        }
        kt->setOutputOptions(0, changed);
        kt->sendPending();
    };
    i.record = [](ResourceInterface &resource) {
        const PowerSupplyOutputOptions shown =
                static_cast<KT220Resource &>(resource).outputOptions(0);
        return QVariantMap {{"voltage", shown.voltage},
                            {"current", shown.current},
                            {"enabled", double(shown.enabled)}};
    };
    i.held = [] { return heldNumbers(Supply, 0, {"voltage", "current", "enabled"}); };
    i.fresh = [] { return std::make_unique<KT220Resource>(); };
    i.unstored = QStringList {"enabled"}; // a restored supply starts off
    i.stops = {"zqvolta_ConfigureOutputEnabled", "zqvolta_reset", "zqvolta_close"};
    i.stop = "zqvolta_ConfigureOutputEnabled";
    i.resource = std::move(resource);
    return i;
}

// Continuous DC voltage, sent whole; the change takes AC voltage at 60 Hz with its own
// integration time and point count, so that each call of the batch carries something new.
Instrument TestFailedBatch::meterRunning(const QString &road)
{
    Instrument i;
    i.module = mezzanine<RV31Module>(1);
    auto resource = bound<ResourceRV38>(i.module.get());
    ResourceRV38 *rv = resource.get();
    rv->start(MeasurementContinuous);
    const bool stopped = road.startsWith(QLatin1String("stopped"));
    if (stopped)
        rv->stop();
    i.change = [rv, stopped] {
        DigitalGeneratorMainParameters main = rv->mainParameters();
        main.function = FunctionAcVoltage;
        main.ranges = voltageRanges;
        main.power_frequency = 60;
        main.integration_time = 0.0167;
        main.point_count = 128;
        rv->configureMainParameters(main);
        if (stopped)
            rv->start(MeasurementContinuous);
    };
    i.record = [](ResourceInterface &resource) {
        const auto &meter = static_cast<ResourceRV38 &>(resource);
        const DigitalGeneratorMainParameters main = meter.mainParameters();
        return QVariantMap {{"function", double(main.function)},
                            {"range", main.range},
                            {"time", main.integration_time},
                            {"line_frequency", double(main.power_frequency)},
                            {"sample_count", double(main.point_count)},
                            {"autozero.mode", double(meter.additionalParameters().auto_zero)}};
    };
    i.held = [] {
        return heldNumbers(
                Carrier, 1,
                {"function", "range", "time", "line_frequency", "sample_count", "autozero.mode"});
    };
    i.fresh = [] { return std::make_unique<ResourceRV38>(); };
    i.stops = {"zqrv31_abor", "zqrv31_reset", "zqrv31_close"};
    i.stop = "zqrv31_abor";
    i.resource = std::move(resource);
    return i;
}

// Both channels playing 2000 Hz, the first a square on the square's road and else a sine,
// started; the change edits the running output. On the restored road the run restored both
// sines at 1500 Hz, not the 2000 Hz a new resource holds, and the second channel off, whose
// frequency no call sends; the change is the run's first start.
Instrument TestFailedBatch::generatorRunning(const QString &road)
{
    Instrument i;
    i.module = mezzanine<KW7Module>(3);
    auto resource = bound<KW7FunctionGeneratorResource>(i.module.get());
    KW7FunctionGeneratorResource *kw = resource.get();
    const bool square = road.startsWith(QLatin1String("square"));
    const bool restored = road.startsWith(QLatin1String("restored"));
    if (square)
        kw->setStandardFunction(0, FunctionGeneratorStandardFunction::Square);
    if (restored) {
        ResourceState state = kw->storeState();
        for (int ch = 0; ch < 2; ++ch)
            state[QStringLiteral("standardFunctionOptions.sineOptions.frequency_%1").arg(ch)] =
                    1500.0;
        state[QStringLiteral("channelsEnable_1")] = false;
        kw->restoreState(state);
    } else {
        kw->start(FunctionGeneratorStartType::Immediate);
    }
    i.change = [kw, square, restored] {
        if (restored) {
            kw->start(FunctionGeneratorStartType::Immediate);
            return;
        }
        FunctionGeneratorStartardFunctionOptions first = kw->standardFunctionOptions(0);
        if (square) {
            first.squareOptions.frequency = 4000.0;
        } else {
            first.sineOptions.frequency = 3000.0;
            FunctionGeneratorStartardFunctionOptions second = kw->standardFunctionOptions(1);
            second.sineOptions.frequency = 500.0;
            kw->setStandardFunctionOptions(1, second);
            FunctionGeneratorOutputOptions output = kw->outputOptions(1);
            output.offset = 0.5;
            kw->setOutputOptions(1, output);
        }
        kw->setStandardFunctionOptions(0, first);
        kw->sendPending();
    };
    // What the channel plays: the sine's amplitude and frequency, or the table of any other
    // function, computed as the module gets it.
    i.record = [](ResourceInterface &resource) {
        const auto &kw = static_cast<KW7FunctionGeneratorResource &>(resource);
        QVariantMap record;
        for (unsigned int ch = 0; ch < 2; ++ch) {
            const QString prefix = QStringLiteral("ch%1.").arg(ch);
            const FunctionGeneratorStandardFunction function = kw.standardFunction(ch);
            const FunctionGeneratorStartardFunctionOptions options = kw.standardFunctionOptions(ch);
            const bool sine = function == FunctionGeneratorStandardFunction::Sine;
            record.insert(prefix + "output", double(kw.isChannelEnable(ch)));
            record.insert(prefix + "offset", kw.outputOptions(ch).offset);
            record.insert(prefix + "generator", sine ? 0.0 : 1.0);
            record.insert(prefix + "modulation", double(kw.modulationOptions(ch).type));
            if (sine) {
                record.insert(prefix + "amplitude", options.sineOptions.double_amplitude / 2.0);
                record.insert(prefix + "frequency", options.sineOptions.frequency);
            } else {
                const unsigned int speed =
                        kw7::getDataSpeed(kw.outputOptions(ch).sampling_frequency);
                record.insert(prefix + "table",
                              samples(kw7::functionTable(function, options, speed).samples));
            }
        }
        return record;
    };
    // What the module was never sent is what the run restored.
    const QVariantMap unsent = restored ? i.record(*kw) : QVariantMap();
    i.held = [unsent] {
        QVariantMap held;
        for (int ch = 0; ch < 2; ++ch) {
            const QString prefix = QStringLiteral("ch%1.").arg(ch);
            const QVariantMap numbers = heldNumbers(
                    Carrier, 3, {prefix + "output", prefix + "offset", prefix + "generator"});
            held.insert(numbers);
            held.insert(
                    prefix + "modulation",
                    heldNumbers(Carrier, 3, {prefix + "modulation"}).value(prefix + "modulation"));
            if (numbers.value(prefix + "generator").toDouble() == 0.0) {
                held.insert(heldNumbers(Carrier, 3, {prefix + "amplitude", prefix + "frequency"}));
                continue;
            }
            // The table of the last call that loaded one into the channel.
            QVector<double> table;
            for (const simbench::CallRecord &call : simbench::callLog("zqkw7_afg_setData")) {
                if (call.status >= 0 && call.args.at(0) == std::to_string(ch))
                    table = QVector<double>(call.data.cbegin(), call.data.cend());
            }
            held.insert(prefix + "table", samples(table));
        }
        for (auto it = held.begin(); it != held.end(); ++it) {
            if (!it->isValid() && unsent.contains(it.key()))
                *it = unsent.value(it.key());
        }
        return held;
    };
    i.fresh = [] { return std::make_unique<KW7FunctionGeneratorResource>(); };
    i.stops = {"zqkw7_stop", "zqkw7_reset", "zqkw7_close"};
    i.stop = "zqkw7_stop";
    i.resource = std::move(resource);
    return i;
}

Instrument TestFailedBatch::byBatch(const QString &instrument, const QString &road)
{
    if (instrument == QLatin1String("KT220"))
        return supplyOn(road);
    if (instrument == QLatin1String("RV31"))
        return meterRunning(road);
    return generatorRunning(road);
}

// The table below lists each batch as the instruments send it: no call is left without its
// row.
void TestFailedBatch::batchesAreAsListed()
{
    for (const Batch &batch : batches()) {
        init();
        Instrument i = byBatch(batch.instrument, batch.road);
        QVERIFY(i.resource);
        QVERIFY(!i.resource->isError());
        simbench::clearCallLog();
        i.change();
        QVERIFY(!i.resource->isError());
        QStringList sent;
        for (const simbench::CallRecord &call : simbench::callLog())
            sent << QString::fromStdString(call.function);
        QVERIFY2(sent == batch.calls, qPrintable(batch.road + ": " + sent.join(' ')));
        // Sent whole, the batch is shown and stored as the instrument holds it.
        QCOMPARE(i.record(*i.resource), i.held());
        i.resource.reset();
        i.module->close();
        cleanup();
    }
}

void TestFailedBatch::eachCallTakenIsInForce_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("position"); // the failing call's place in its batch, from 1
    for (const Batch &batch : batches()) {
        for (int position = 1; position <= batch.calls.size(); ++position)
            QTest::addRow("%s, %s, call %d (%s)", qPrintable(batch.instrument),
                          qPrintable(batch.road), position,
                          qPrintable(batch.calls.at(position - 1)))
                    << batch.instrument << batch.road << position;
    }
}

// A batch cut at any of its calls: what the calls before it carried is in force, what the
// failing one and those after it carried is not. The record a view reads, the stored state
// and the next start are what the instrument holds, and it gets nothing after but its stops.
void TestFailedBatch::eachCallTakenIsInForce()
{
    QFETCH(QString, instrument);
    QFETCH(QString, road);
    QFETCH(int, position);
    const Batch batch = *std::find_if(batches().cbegin(), batches().cend(),
                                      [&](const Batch &b) { return b.road == road; });
    const QString failing = batch.calls.at(position - 1);
    const int nth = int(batch.calls.mid(0, position).count(failing));
    // The generator tries a failed call once more before it reports it.
    const int failures = instrument == QLatin1String("KW7") ? 2 : 1;
    Instrument i = byBatch(instrument, road);
    QVERIFY(i.resource);
    QVERIFY(!i.resource->isError());

    // The log is kept: the generator's table in force may have been sent at its start.
    simbench::failCall(failing.toStdString(), nth, Timeout, failures);
    i.change();
    QVERIFY(i.resource->isError());
    QCOMPARE(callsAfterTheFailure(), QStringList());
    const QVariantMap held = i.held();
    QCOMPARE(i.record(*i.resource), held);
    const ResourceState stored = i.resource->storeState();
    std::unique_ptr<ResourceInterface> next = i.fresh();
    next->restoreState(stored);
    QVariantMap restored = i.record(*next);
    QVariantMap heldStored = held;
    for (const QString &name : i.unstored) {
        restored.remove(name);
        heldStored.remove(name);
    }
    QCOMPARE(restored, heldStored);

    // The same change asked again in error, as a view still open could: nothing is taken but
    // a stop (a switch-off asked again still goes).
    i.change();
    for (const QString &call : callsAfterTheFailure())
        QVERIFY2(i.stops.contains(functionOf(call)), qPrintable(call));
    QCOMPARE(i.record(*i.resource), i.held());

    // The named stops still arrive, and nothing else does; a supply's stop switches it off.
    i.resource->stopOutputs();
    i.module->close();
    const QStringList after = callsAfterTheFailure();
    QStringList functions;
    for (const QString &call : after)
        functions << functionOf(call);
    QVERIFY2(functions.contains(i.stop), qPrintable(after.join(' ')));
    for (const QString &call : after) {
        QVERIFY2(i.stops.contains(functionOf(call)), qPrintable(call));
        if (functionOf(call) == QLatin1String("zqvolta_ConfigureOutputEnabled"))
            QVERIFY2(call.endsWith(QLatin1String(",0)")), qPrintable(call));
    }
}

void TestFailedBatch::firstFailureEndsTheBatch_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QString>("failing");
    // The generator tries a failed call once more before it reports it.
    QTest::addColumn<int>("failures");
    QTest::newRow("multimeter, DC to AC voltage") << "RV31"
                                                  << "zqrv31_conf_func" << 1;
    QTest::newRow("HX2, a time base step") << "HX2"
                                           << "zqhx2_configInput" << 1;
    QTest::newRow("HX9, a time base step") << "HX9"
                                           << "zqhx9_configInput" << 1;
    QTest::newRow("supply, 5 V to 6 V") << "KT220"
                                        << "zqvolta_ConfigureOutputRange" << 1;
    QTest::newRow("supply, switched on") << "KT220 off"
                                         << "zqvolta_ConfigureOutputRange" << 1;
    QTest::newRow("generator, 2000 Hz to 3000 Hz") << "KW7"
                                                   << "zqkw7_config_afg" << 2;
}

void TestFailedBatch::firstFailureEndsTheBatch()
{
    QFETCH(QString, instrument);
    QFETCH(QString, failing);
    QFETCH(int, failures);
    Instrument i = instrument == "RV31" ? multimeter()
            : instrument == "KT220"     ? supply(true)
            : instrument == "KT220 off" ? supply(false)
            : instrument == "KW7"       ? generator()
                                        : oscilloscope(instrument);
    QVERIFY(i.resource);
    QVERIFY(!i.resource->isError());
    const QVariant inForce = i.shown();
    const QVariantMap stored = asMap(i.resource->storeState());

    simbench::clearCallLog();
    simbench::failCall(failing.toStdString(), 1, Timeout, failures);
    i.change();
    QVERIFY(i.resource->isError());
    QVERIFY(!simbench::callLog(failing.toStdString()).empty());
    QCOMPARE(callsAfter(failing), QStringList());
    QCOMPARE(i.shown(), inForce);
    QCOMPARE(asMap(i.resource->storeState()), stored);
    // The same change asked again in error, as a view still open could: nothing is sent or
    // taken.
    i.change();
    QCOMPARE(callsAfter(failing), QStringList());
    QCOMPARE(i.shown(), inForce);
    QCOMPARE(asMap(i.resource->storeState()), stored);

    // The named stops still arrive, and nothing else does.
    i.resource->stopOutputs();
    i.module->close();
    const QStringList after = callsAfter(failing);
    QVERIFY2(after.contains(i.stop), qPrintable(after.join(' ')));
    for (const QString &function : after)
        QVERIFY2(i.stops.contains(function), qPrintable(function));
    for (const simbench::CallRecord &call : simbench::callLog("zqvolta_ConfigureOutputEnabled"))
        QCOMPARE(call.args.at(1), std::string("0"));
    QCOMPARE(i.shown(), inForce);
}

namespace {

// The example bench with a 1 kHz sine on the HX2's inputs and a 2 kHz one on the HX9's.
const char *const ScopeBench = "[VXI0::1::INSTR]\n"
                               "manufacturer = 0xE76\n"
                               "model = 0x10D\n"
                               "slot = 1\n"
                               "slot2 = 0x2D\n"
                               "slot2.frequency = 2000\n"
                               "slot4 = 0x39\n"
                               "slot4.frequency = 1000\n";

// A number as the bench keeps it, so that the two sides compare as the bench held them.
QString asHeld(double value)
{
    return QString::number(value, 'g', 15);
}

// A record map as lines, so that a comparison names the first setting that differs.
QStringList lines(const QVariantMap &records)
{
    QStringList all;
    for (auto it = records.begin(); it != records.end(); ++it)
        all << it.key() + '=' + it.value().toString();
    return all;
}

// The records the table follows, as a view reads them from the resource.
QVariantMap scopeShown(const MezzanineOscilloscopeResource &scope, bool events)
{
    const std::vector<DigitalOscilloscopeChannelParameters> channels = scope.channelParameters();
    QVariantMap shown {{"period", asHeld(scope.timeParameters().period)},
                       {"time", asHeld(scope.timeParameters().time)},
                       {"trigger_prehistory", asHeld(scope.triggerParameters().prehistory)},
                       {"filter_0", asHeld(channels.at(0).filter)},
                       {"filter_1", asHeld(channels.at(1).filter)},
                       {"horizontal_index", scope.channelXIndex()}};
    if (events)
        shown["trigger_level1"] = asHeld(scope.triggerParameters().level1);
    return shown;
}

// The same records as the state stores them.
QVariantMap scopeStored(MezzanineOscilloscopeResource &scope, const QVariantMap &keys)
{
    const ResourceState state = scope.storeState();
    QVariantMap stored;
    for (const QString &key : keys.keys()) {
        const QVariant value = state.value(key);
        stored[key] = key == "horizontal_index" ? QVariant(value.toInt())
                                                : QVariant(asHeld(value.toDouble()));
    }
    return stored;
}

// What the module at the slot holds of the records; what it was never sent is what the run
// restored. The time base shown is the one whose period the module holds.
QVariantMap scopeHeld(int slot, const QVariantMap &restored, const QString &steppedPeriod)
{
    const std::map<std::string, std::string> held = simbench::settings(Carrier, slot);
    QVariantMap expected = restored;
    const std::pair<const char *, const char *> keys[] = {{"period", "period"},
                                                          {"duration", "time"},
                                                          {"start_time", "trigger_prehistory"},
                                                          {"ch0.filter", "filter_0"},
                                                          {"ch1.filter", "filter_1"},
                                                          {"trigger.level1", "trigger_level1"}};
    for (const auto &[bench, record] : keys) {
        const auto found = held.find(bench);
        if (found != held.end() && expected.contains(record))
            expected[record] = asHeld(std::stod(found->second));
    }
    if (expected["period"] == steppedPeriod)
        expected["horizontal_index"] = restored["horizontal_index"].toInt() + 1;
    return expected;
}

// The frequency of channel 1's sine in a frame, by the frame's own sample period: from its
// first to its last rising zero crossing.
double measuredFrequency(const DigitalOscilloscopeResource::Frame &frame)
{
    const QVector<double> samples = frame.rows.value(0);
    int first = -1;
    int last = -1;
    int crossings = 0;
    for (int k = 1; k < samples.size(); ++k) {
        if (samples[k - 1] < 0.0 && samples[k] >= 0.0) {
            if (first < 0)
                first = k;
            last = k;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0.0;
    return (crossings - 1) / ((last - first) * frame.time.period);
}

} // namespace

void TestFailedBatch::scopeHoldsWhatEachCallTook_data()
{
    QTest::addColumn<QString>("model");
    // "arm": the configure-and-arm batch of a running oscilloscope; "force": the forced
    // start's; "rearm": the configure-and-arm batch a forced frame starts; "first": the
    // run's first batch, after a restored state.
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("nth"); // of the failing function's calls in the batch

    struct Call
    {
        const char *function;
        int nth;
    };
    // In the order the batches send them; the HX2 runs in Auto, without events, the HX9 in
    // Normal, whose configure-and-arm batch sends them.
    const std::vector<Call> hx2 = {{"stop", 1},        {"configInput", 1},    {"configBaseFreq", 1},
                                   {"configInput", 2}, {"configBaseFreq", 2}, {"configTrigger", 1},
                                   {"configTime", 1},  {"configMode", 1},     {"config", 1},
                                   {"trigger", 1}};
    const std::vector<Call> hx9 = {
            {"stop", 1},           {"configInput", 1},  {"configBaseFreq", 1}, {"configInput", 2},
            {"configBaseFreq", 2}, {"configEvents", 1}, {"configTrigger", 1},  {"configTime", 1},
            {"config", 1},         {"trigger", 1}};
    for (const QString model : {"HX2", "HX9"}) {
        const QString prefix = model == "HX2" ? "zqhx2_" : "zqhx9_";
        for (const QString road : {"arm", "force", "rearm", "first"}) {
            for (const Call &call : model == "HX2" ? hx2 : hx9) {
                const QString function = QString::fromLatin1(call.function);
                // The forced start sends no events; a first start halts nothing.
                if ((road == "force" && function == "configEvents")
                    || (road == "first" && function == "stop"))
                    continue;
                const QString name = QStringLiteral("%1 %2, %3%4 %5")
                                             .arg(model, road, prefix, function)
                                             .arg(call.nth);
                QTest::newRow(qPrintable(name)) << model << road << prefix + function << call.nth;
            }
        }
    }
}

// A batch that fails after some of its calls went through: the oscilloscope shows and stores
// what the module took, call by call, measures its last frame by the time record that frame
// was taken with, and gets nothing after the failing call but its named stops, its own frame
// reading included.
void TestFailedBatch::scopeHoldsWhatEachCallTook()
{
    QFETCH(QString, model);
    QFETCH(QString, road);
    QFETCH(QString, failing);
    QFETCH(int, nth);
    std::string error;
    QVERIFY2(simbench::loadBenchText(ScopeBench, &error), error.c_str());
    QCOMPARE(zqtavrin_init(Carrier, 1, 1, &m_carrier), VI_SUCCESS);

    const bool hx2 = model == "HX2";
    const int slot = hx2 ? 4 : 2;
    const double input = hx2 ? 1000.0 : 2000.0;
    // HX2: 500 us/div to 1 ms/div in Auto; HX9: 200 us/div to 500 us/div in Normal.
    const int index = hx2 ? 17 : 16;
    const DigitalOscilloscopeStartType mode =
            hx2 ? DigitalOscilloscopeAutomatic : DigitalOscilloscopeCyclic;
    std::unique_ptr<ModuleInterface> module;
    std::unique_ptr<MezzanineOscilloscopeResource> resource;
    if (hx2) {
        module = mezzanine<HX2Module>(slot);
        resource = bound<ResourceHX2>(module.get());
    } else {
        module = mezzanine<HX9Module>(slot);
        resource = bound<ResourceHX9>(module.get());
    }
    QVERIFY(resource);
    MezzanineOscilloscopeResource *scope = resource.get();
    const auto timeBase = [scope](int i) {
        return OscilloscopeDivisions::timeBase(i, OscilloscopeDivisions::readPointLimits[0],
                                               scope->roundPeriodFunction());
    };

    // What the run restored: the time base with a prehistory of 64 samples.
    ResourceState state = scope->storeState();
    const DigitalOscilloscopeTimeParameters before = timeBase(index);
    state["horizontal_index"] = index;
    state["period"] = before.period;
    state["time"] = before.time;
    state["trigger_prehistory"] = 64 * before.period;
    scope->restoreState(state);
    const QVariantMap restored = scopeShown(*scope, !hx2);
    QCOMPARE(restored["horizontal_index"].toInt(), index);

    const auto readFrame = [&] {
        const std::optional<DigitalOscilloscopeResource::Frame> last = scope->lastFrame();
        // An oscilloscope in error is read no more, as its stopped timer reads it no more.
        for (int tick = 0; tick < 10 && !scope->isError(); ++tick) {
            module->dataReading();
            const auto &frame = scope->lastFrame();
            if (frame && (!last || frame->rows != last->rows))
                return true;
        }
        return false;
    };
    if (road != "first") {
        scope->start(mode);
        QVERIFY(!scope->isError());
        QVERIFY(readFrame());
    }

    // A step of the time base, both inputs' filter and the prehistory; the HX9's trigger
    // level too, which its Normal mode sends as events.
    const DigitalOscilloscopeTimeParameters stepped = timeBase(index + 1);
    scope->configureChannelXIndex(index + 1);
    scope->configureTimeParameters(stepped);
    for (DigitalOscilloscopeChannelParameters channel : scope->channelParameters()) {
        channel.filter = 1;
        scope->configureChannelParameters(channel);
    }
    DigitalOscilloscopeTriggerParameters trigger = scope->triggerParameters();
    trigger.prehistory = 128 * stepped.period;
    if (!hx2)
        trigger.level1 = 0.5;
    scope->configureTriggerParameters(trigger);

    simbench::clearCallLog();
    if (road == "rearm") {
        scope->forceTrigger();
        QVERIFY(!scope->isError());
        simbench::clearCallLog();
    }
    simbench::failCall(failing.toStdString(), nth, Timeout);
    if (road == "arm")
        scope->sendPending();
    else if (road == "force")
        scope->forceTrigger();
    else if (road == "rearm")
        QVERIFY(readFrame());
    else
        scope->start(mode);
    QVERIFY(scope->isError());
    QCOMPARE(int(simbench::callLog(failing.toStdString()).size()), nth);

    const QVariantMap held = scopeHeld(slot, restored, asHeld(stepped.period));
    QCOMPARE(lines(scopeShown(*scope, !hx2)), lines(held));
    QCOMPARE(lines(scopeStored(*scope, held)), lines(held));
    if (road != "first") {
        const auto &frame = scope->lastFrame();
        QVERIFY(frame);
        const double frequency = measuredFrequency(*frame);
        QVERIFY2(std::abs(frequency - input) < 0.05 * input,
                 qPrintable(QString::number(frequency)));
    }

    const QString prefix = hx2 ? QStringLiteral("zqhx2_") : QStringLiteral("zqhx9_");
    const QSet<QString> stops = {prefix + "stop", prefix + "reset", prefix + "close"};
    scope->stopOutputs();
    module->close();
    const QStringList after = callsAfter(failing);
    QVERIFY2(after.contains(prefix + "close"), qPrintable(after.join(' ')));
    for (const QString &function : after)
        QVERIFY2(stops.contains(function), qPrintable(after.join(' ')));
    QCOMPARE(lines(scopeShown(*scope, !hx2)), lines(held));
}

QTEST_GUILESS_MAIN(TestFailedBatch)
#include "tst_failedbatch.moc"
