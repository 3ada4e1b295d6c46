// Every road that could reach the driver of an instrument in error: the public calls of its
// resource and a language or theme switch over its view. None of them reaches it but the
// stops: the generator's stop (on a start request too), the multimeter's, the oscilloscope's,
// the supply's output switched off.

#include "app/options.h"
#include "app/themestylesheet.h"
#include "app/translationloader.h"
#include "assets/assets.h"
#include "hardware/modules/hx2/hx2module.h"
#include "hardware/modules/kt220/kt220module.h"
#include "hardware/modules/kw7/kw7module.h"
#include "hardware/modules/rv31/rv31module.h"
#include "resources/kt220resource.h"
#include "resources/kw7functiongeneratorresource.h"
#include "resources/resourcedependence.h"
#include "resources/resourcehx2.h"
#include "resources/resourcerv38.h"
#include "views/functiongenerator/functiongeneratorview.h"
#include "views/multimeter/digitalmultimeterview.h"
#include "views/oscilloscope/digitaloscilloscopeview.h"
#include "views/powersupply/powersupplyview.h"

#include "simbench/simcontrol.h"
#include "zqtavrin.h"

#include <QApplication>
#include <QStandardPaths>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

const char *const Carrier = "VXI0::3::INSTR";
const char *const SupplyPath = "TCPIP0::192.168.1.20::INSTR";
// A carrier with an RV31 in slot 1 and an HX2 in slot 2, and a supply of its own.
const std::string Bench = std::string("[") + Carrier
        + "]\nmanufacturer = 0xE76\nmodel = 0x155\nslot = 3\nslot1 = 0x20\nslot2 = 0x39\n\n["
        + SupplyPath
        + "]\ninterface = TCPIP\nmanufacturer = 0xE76\nmodel = 0x10D\n"
          "idn = ZQVOLTA,KT220,00001,1.0\nlock = grant\nkind = powersupply\nload = 10\n";

// A cable come loose, as the drivers report it.
constexpr int32_t connectionLost = int32_t(0xBFFF00A6u);

const QString Generator = QStringLiteral("Function Generator");
const QString Meter = QStringLiteral("Digital Multimeter");
const QString Supply = QStringLiteral("Power Supply");
const QString Scope = QStringLiteral("Digital Oscilloscope");

// A driver call as the log has it: the function and its arguments after the session.
QString described(const simbench::CallRecord &record)
{
    QStringList args;
    for (const std::string &arg : record.args)
        args << QString::fromStdString(arg);
    return QStringLiteral("%1(%2)").arg(QString::fromStdString(record.function), args.join(','));
}

// The calls of the instrument's own driver; the failures' message look-ups are no request.
QStringList instrumentCalls(const char *prefix)
{
    QStringList calls;
    for (const simbench::CallRecord &record : simbench::callLog()) {
        if (record.function.rfind(prefix, 0) == 0
            && record.function.find("error_message") == std::string::npos)
            calls << described(record);
    }
    return calls;
}

} // namespace

class TestFailedInstrumentRoads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        initPraluneAssets();
    }

    // Gives each data row a fresh simulated bench, and stops the row if the bench text fails to
    // load, with the loader's error as the message. It also keeps the cached options so that
    // cleanup can put the theme back after a theme-switch row.
    void init()
    {
        simbench::reset();
        std::string error;
        QVERIFY2(simbench::loadBenchText(Bench, &error), error.c_str());
        m_options = load_from_cache();
    }

    // Undoes one row's setup. The road lambdas hold raw pointers into the resource, so they are
    // cleared with it. The language and cached options go back to English and the saved values, so
    // a switch road does not carry over to the next row.
    void cleanup()
    {
        m_view.reset();
        m_resource.reset();
        m_module.reset();
        m_roads.clear();
        TranslationLoader::instance()->load(QStringLiteral("en"));
        save_to_cache(m_options);
        applyThemeStyleSheet(m_options.color_theme, m_options.font_type);
        // Lets the queued handling of the restored language and theme run before the next row is
        // set up.
        QCoreApplication::processEvents();
    }

    // Builds one row per instrument type and road, and lists the exact call strings that row may
    // still send to the driver.
    void nothingButAStopReachesIt_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("road");
        // The calls that may reach the instrument on the road: its stops.
        QTest::addColumn<QStringList>("stops");

        // Adds a row named "type, road" for each road, and every road in the list shares the same
        // expected stops.
        const auto add = [](const QString &type, const QStringList &roads,
                            const QStringList &stops) {
            for (const QString &road : roads)
                QTest::addRow("%s, %s", qPrintable(type), qPrintable(road))
                        << type << road << stops;
        };
        // The two switches are appended to each type's list of roads that expect no driver call.
        const QStringList switches = {"language switch", "theme switch"};
        add(Generator,
            QStringList {"channel enable", "mode", "standard function", "output options",
                         "function options", "modulation", "waveform", "trigger options",
                         "force trigger", "pending sent"}
                    + switches,
            {});
        // A start request is listed with the stops: on a failed generator the only call it may
        // send is the stop.
        add(Generator, {"start", "stop", "leaving"}, {"zqkw7_stop()"});
        add(Meter,
            QStringList {"start", "main record", "additional record", "auto zero", "force trigger"}
                    + switches,
            {});
        add(Meter, {"stop", "leaving"}, {"zqrv31_abor()"});
        add(Scope,
            QStringList {"start", "force trigger", "channel", "trigger", "time", "pending sent"}
                    + switches,
            {});
        add(Scope, {"stop"}, {"zqhx2_stop()"});
        add(Supply,
            QStringList {"set points", "start", "read", "output", "mode", "pending sent"}
                    + switches,
            {});
        // Switching the supply off and back on may send only this one call, the output disable,
        // formatted the way described prints it.
        add(Supply, {"stop", "leaving", "switched off, then on"},
            {"zqvolta_ConfigureOutputEnabled(1,0)"});
    }

    // The instrument runs, shown in its panel and its miniature, and fails; then the road.
    void nothingButAStopReachesIt()
    {
        QFETCH(QString, type);
        QFETCH(QString, road);
        QFETCH(QStringList, stops);
        // Any type other than the first three goes to the supply helper.
        if (type == Generator)
            failGenerator();
        else if (type == Meter)
            failMultimeter();
        else if (type == Scope)
            failOscilloscope();
        else
            failSupply();
        // A failing QVERIFY or QCOMPARE inside a helper only returns from that helper, so this
        // check ends the row before the resource or view is used.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_resource->isError());
        QVERIFY(m_view->isError());
        // Drops the setup and failure calls, so only what the road itself causes is counted.
        simbench::clearCallLog();

        if (road == QLatin1String("language switch")) {
            TranslationLoader::instance()->load(QStringLiteral("ru"));
            QCoreApplication::processEvents();
        } else if (road == QLatin1String("theme switch")) {
            Options options = load_from_cache();
            // Toggles between themes 0 and 1, for example 0 becomes 1. The new value is saved to
            // the cache before it is applied, and cleanup restores the original.
            options.color_theme = 1 - options.color_theme;
            save_to_cache(options);
            QVERIFY(applyThemeStyleSheet(options.color_theme, options.font_type));
            QCoreApplication::processEvents();
        } else {
            // at() throws for a road the helper did not register, so every road in the data must
            // have a matching lambda.
            m_roads.at(road)();
        }
        // What waits for the next batch goes now, as the next tick would send it.
        m_resource->sendPending();

        // Maps each type to the prefix of its driver's function names. Calls to other drivers,
        // such as the carrier's, are not checked.
        const std::map<QString, const char *> prefixes = {
                {Generator, "zqkw7_"}, {Meter, "zqrv31_"}, {Scope, "zqhx2_"}, {Supply, "zqvolta_"}};
        const char *prefix = prefixes.at(type);
        QStringList sent = instrumentCalls(prefix);
        // The stop still reaches it.
        for (const QString &stop : stops)
            QVERIFY2(sent.removeAll(stop) > 0, qPrintable(sent.join(QStringLiteral(", "))));
        // Whatever is left after the stops are removed is a call that reached the failed
        // instrument.
        QVERIFY2(sent.isEmpty(), qPrintable(sent.join(QStringLiteral(", "))));
    }

private:
    // Creates the resource over the module and a view over the resource. The dependencies must
    // resolve through first() before the module is set, and create() must succeed before the test
    // takes ownership of the module. The view shares the resource through the shared pointer.
    template<typename Module, typename Resource, typename View>
    void bind(std::unique_ptr<Module> module)
    {
        auto resource = std::make_shared<Resource>();
        QVERIFY(resource->getDependencies()->first());
        resource->getDependencies()->setModule(module.get());
        QVERIFY(resource->create());
        m_module = std::move(module);
        m_resource = resource;
        m_view = std::make_unique<View>();
        m_view->setResource(m_resource);
        // Both made, as a maximized view with its miniature pinned later has them.
        m_view->fullScreenUserInterface();
        m_view->pinnedUserInterface();
    }

    // The module in its slot of the carrier, started as the program starts it, then bound.
    template<typename Module, typename Resource, typename View>
    void bindInSlot(int slot)
    {
        // Opens the carrier session through the simulator. Each slot module gets that handle, the
        // carrier path and its slot number, and must init with 0.
        ViSession carrier = 0;
        QCOMPARE(zqtavrin_init(Carrier, 1, 1, &carrier), VI_SUCCESS);
        auto module = std::make_unique<Module>();
        module->setMainHandle(carrier);
        module->setPath(QString::fromLatin1(Carrier));
        module->setPosition(slot);
        QCOMPARE(module->init(), 0);
        bind<Module, Resource, View>(std::move(module));
    }

    // Playing, then a frequency the device refuses.
    void failGenerator()
    {
        // The generator module is bound directly, with no carrier, path or init.
        bind<KW7Module, KW7FunctionGeneratorResource, FunctionGeneratorView>(
                std::make_unique<KW7Module>());
        auto *generator = static_cast<KW7FunctionGeneratorResource *>(m_resource.get());
        // Checks that the generator really runs before the failure is set up, so the failure hits
        // a running instrument.
        generator->start(FunctionGeneratorStartType::Immediate);
        QCOMPARE(generator->state(), FunctionGeneratorStartType::Immediate);
        // From now on the configuration call reports a lost connection. The frequency change then
        // sent makes the resource fail, which the test checks with isError.
        simbench::failCall("zqkw7_config_afg", 1, connectionLost, simbench::Always);
        FunctionGeneratorStartardFunctionOptions options = generator->standardFunctionOptions(0);
        options.sineOptions.frequency = 1500.0;
        generator->setStandardFunctionOptions(0, options);
        generator->sendPending();

        // Each road's arguments are read from the failed resource and changed in one field, so
        // every setter carries a real change. The lambdas capture copies of them and the raw
        // generator pointer.
        FunctionGeneratorOutputOptions output = generator->outputOptions(1);
        output.offset = 1.0;
        FunctionGeneratorModulationOptions modulation = generator->modulationOptions(0);
        modulation.type = FunctionGeneratorModulationType(2);
        FunctionGeneratorAWGOptions waveform = generator->AWGOptiuons(0);
        waveform.channel = 1;
        FunctionGeneratorTriggerOptions trigger = generator->triggerOptions();
        trigger.type = 1;
        m_roads = {
                {"channel enable", [=] { generator->setChannelEnable(1, false); }},
                {"mode", [=] { generator->setMode(FunctionGeneratorMode::ArbitraryWaveform); }},
                {"standard function",
                 [=] {
                     generator->setStandardFunction(0, FunctionGeneratorStandardFunction::Square);
                 }},
                {"output options", [=] { generator->setOutputOptions(1, output); }},
                {"function options",
                 [=] {
                     // Uses channel 1 and a different frequency, so the request differs from the
                     // one that failed on channel 0.
                     FunctionGeneratorStartardFunctionOptions other = options;
                     other.sineOptions.frequency = 3000.0;
                     generator->setStandardFunctionOptions(1, other);
                 }},
                {"modulation", [=] { generator->setModulationOptions(0, modulation); }},
                {"waveform", [=] { generator->setAWGOptions(0, waveform); }},
                {"trigger options", [=] { generator->setTriggerOptions(trigger); }},
                {"force trigger", [=] { generator->forceTrigger(); }},
                {"pending sent", [=] { generator->sendPending(); }},
                {"start", [=] { generator->start(FunctionGeneratorStartType::Delayed); }},
                {"stop", [=] { generator->stop(); }},
                {"leaving", [=] { generator->stopOutputs(); }},
        };
    }

    // Measuring in the triggered mode, then its readiness cannot be asked.
    void failMultimeter()
    {
        // Slot 1 is the slot the bench text gives to the meter module.
        bindInSlot<RV31Module, ResourceRV38, DigitalMultimeterView>(1);
        if (QTest::currentTestFailed())
            return;
        auto *rv31 = static_cast<RV31Module *>(m_module.get());
        auto *meter = static_cast<ResourceRV38 *>(m_resource.get());
        meter->start(MeasurementTriggered);
        QCOMPARE(meter->runningMode(), std::optional<MeasurementType>(MeasurementTriggered));
        // The readiness query fails with a lost connection. dataReading is called directly, so the
        // failing query is made at once.
        simbench::failCall("zqrv31_numReadyData", 1, connectionLost, simbench::Always);
        rv31->dataReading();

        DigitalGeneratorMainParameters main = meter->mainParameters();
        // Adds 10 points to the main record. Auto zero flips between 0 and 1, so any nonzero value
        // becomes 0.
        main.point_count += 10;
        DigitalGeneratorAdditionalParameters additional = meter->additionalParameters();
        additional.auto_zero = additional.auto_zero == 0 ? 1 : 0;
        m_roads = {
                {"start", [=] { meter->start(MeasurementContinuous); }},
                {"main record", [=] { meter->configureMainParameters(main); }},
                {"additional record", [=] { meter->configureAdditionalParameters(additional); }},
                {"auto zero", [=] { meter->startAutoZero(); }},
                {"force trigger", [=] { meter->forceTriggers(); }},
                {"stop", [=] { meter->stop(); }},
                {"leaving", [=] { meter->stopOutputs(); }},
        };
    }

    // Running in the cyclic mode, then it cannot be armed for the next frame.
    void failOscilloscope()
    {
        // Slot 2 is the slot the bench text gives to the oscilloscope module.
        bindInSlot<HX2Module, ResourceHX2, DigitalOscilloscopeView>(2);
        if (QTest::currentTestFailed())
            return;
        auto *hx2 = static_cast<HX2Module *>(m_module.get());
        auto *scope = static_cast<ResourceHX2 *>(m_resource.get());
        scope->start(DigitalOscilloscopeCyclic);
        QVERIFY(scope->runningMode());
        simbench::failCall("zqhx2_trigger", 1, connectionLost, simbench::Always);
        // Reads at most 20 frames and stops at the first error. If no frame fails, the isError
        // check in the test catches it instead of the loop hanging.
        for (int frame = 0; frame < 20 && !scope->isError(); ++frame)
            hx2->dataReading();

        // Takes the first channel and changes its offset by 0.5. The trigger level rises by 0.1
        // and the time is doubled, for example 1.0 becomes 2.0.
        DigitalOscilloscopeChannelParameters channel = scope->channelParameters().at(0);
        channel.offset += 0.5;
        DigitalOscilloscopeTriggerParameters trigger = scope->triggerParameters();
        trigger.level1 += 0.1;
        DigitalOscilloscopeTimeParameters time = scope->timeParameters();
        time.time *= 2.0;
        m_roads = {
                {"start", [=] { scope->start(DigitalOscilloscopeAutomatic); }},
                {"force trigger", [=] { scope->forceTrigger(); }},
                {"channel", [=] { scope->configureChannelParameters(channel); }},
                {"trigger", [=] { scope->configureTriggerParameters(trigger); }},
                {"time", [=] { scope->configureTimeParameters(time); }},
                {"pending sent",
                 [=] {
                     // Configures a channel first, so sendPending has something waiting to send.
                     scope->configureChannelParameters(channel);
                     scope->sendPending();
                 }},
                {"stop", [=] { scope->stop(); }},
        };
    }

    // Its output on, then its readings fail.
    void failSupply()
    {
        // The supply is a standalone instrument reached at its own path, not a module in a carrier
        // slot.
        auto module = std::make_unique<KT220Module>(nullptr);
        module->setPath(QString::fromLatin1(SupplyPath));
        QCOMPARE(module->init(), 0);
        bind<KT220Module, KT220Resource, PowerSupplyView>(std::move(module));
        auto *supply = static_cast<KT220Resource *>(m_resource.get());
        PowerSupplyOutputOptions on = supply->outputOptions(0);
        on.voltage = 5.0;
        on.current = 0.5;
        on.enabled = true;
        // Turns the output on at 5 V and 0.5 A. The telemetry call then fails with a lost
        // connection, and read() triggers the failure.
        supply->setOutputOptions(0, on);
        simbench::failCall("zqvolta_GetTelemetry", 1, connectionLost, simbench::Always);
        supply->read();

        // changed differs only in its 7 V setting, and off differs only in the output being
        // disabled.
        PowerSupplyOutputOptions changed = on;
        changed.voltage = 7.0;
        PowerSupplyOutputOptions off = on;
        off.enabled = false;
        m_roads = {
                {"set points",
                 [=] {
                     supply->setOutputOptions(0, changed);
                     supply->apply();
                 }},
                {"start", [=] { supply->start(); }},
                {"read", [=] { supply->read(); }},
                {"output",
                 [=] {
                     // The values written into voltage and current are discarded: only the calls
                     // this road sends matter.
                     double voltage = 0.0;
                     double current = 0.0;
                     supply->output(0, voltage, current);
                 }},
                {"mode", [=] { supply->mode(0); }},
                {"pending sent",
                 [=] {
                     supply->setOutputOptions(0, changed);
                     supply->sendPending();
                 }},
                {"stop", [=] { supply->stop(); }},
                {"leaving", [=] { supply->stopOutputs(); }},
                {"switched off, then on",
                 [=] {
                     // Disabling may send the one expected call, but re-enabling a failed supply
                     // must send nothing.
                     supply->setOutputOptions(0, off);
                     supply->setOutputOptions(0, on);
                 }},
        };
    }

    // Owns the module for the whole row. The resource is shared with the view, and m_roads is
    // keyed by the road names used in the data.
    std::unique_ptr<ModuleInterface> m_module;
    std::shared_ptr<ResourceInterface> m_resource;
    std::unique_ptr<ViewInterface> m_view;
    std::map<QString, std::function<void()>> m_roads;
    // The options as cached before the row, written back in cleanup.
    Options m_options;
};

QTEST_MAIN(TestFailedInstrumentRoads)
#include "tst_failedinstrumentroads.moc"
