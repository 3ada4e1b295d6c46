/*
 * Widget-level tests of FunctionGeneratorWidget that separate what the panel stores from what it
 * asks for. fill loads the panel through its setters. The test then drives child widgets found by
 * object name and compares the recorded requests with the Internal record reached through state().
 * A Requests recorder captures every outgoing signal in the order it is emitted. Most tests create
 * it after fill, so only the user action under test is recorded. The last test connects the panel
 * to a KW7FunctionGeneratorResource on a simbench module and checks the driver call the chosen
 * trigger edge produces.
 */
#include "views/functiongenerator/functiongeneratorwidget.h"

#include "assets/assets.h"
#include "hardware/modules/kw7/kw7module.h"
#include "resources/kw7functiongeneratorresource.h"
#include "resources/resourcedependence.h"
#include "simbench/simcontrol.h"
#include "support/generatortesthelpers.h"
#include "ui/viewbase/rangeslider.h"
#include "vekwidgets/vekmultiswitch.h"
#include "views/functiongenerator/functiongeneratorwidgetinternal.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <qwt_plot_curve.h>

using F = FunctionGeneratorStandardFunction;

// Needed because triggerEdgeReachesTheDriver_data stores the expected driver argument as a
// std::string column.
Q_DECLARE_METATYPE(std::string)

namespace {

// Every request of a panel in the order emitted, with what it carried.
struct Requests
{
    // names, channels and values are parallel lists: entry i of each describes the i-th signal.
    QStringList names;
    std::vector<size_t> channels;
    // Only the most recent options of each kind are kept; each signal that carries them overwrites
    // the previous copy.
    FunctionGeneratorStartardFunctionOptions functionOptions;
    FunctionGeneratorOutputOptions outputOptions;
    FunctionGeneratorModulationOptions modulationOptions;
    FunctionGeneratorTriggerOptions triggerOptions;
    QVariantList values;

    // Connects to all eleven panel signals. Signals without a channel argument are recorded as
    // channel 0.
    explicit Requests(FunctionGeneratorWidget &panel)
    {
        using W = FunctionGeneratorWidget;
        QObject::connect(&panel, &W::standardFunctionChanged,
                         [this](size_t c, F f) { add("standardFunctionChanged", c, int(f)); });
        QObject::connect(&panel, &W::standardFuntionOptionsChanged,
                         [this](size_t c, const FunctionGeneratorStartardFunctionOptions &o) {
                             functionOptions = o;
                             add("standardFuntionOptionsChanged", c);
                         });
        QObject::connect(&panel, &W::outputOptionsChanged,
                         [this](size_t c, const FunctionGeneratorOutputOptions &o) {
                             outputOptions = o;
                             add("outputOptionsChanged", c);
                         });
        QObject::connect(&panel, &W::triggerOptionsChanged,
                         [this](const FunctionGeneratorTriggerOptions &o) {
                             triggerOptions = o;
                             // The trigger type, not the whole record, is kept as the value, so
                             // tests can check the edge number.
                             add("triggerOptionsChanged", 0, o.type);
                         });
        QObject::connect(&panel, &W::modulationOptionsChanged,
                         [this](size_t c, const FunctionGeneratorModulationOptions &o) {
                             modulationOptions = o;
                             add("modulationOptionsChanged", c, int(o.type));
                         });
        QObject::connect(&panel, &W::channelEnableChanged,
                         [this](size_t c, bool on) { add("channelEnableChanged", c, on); });
        QObject::connect(&panel, &W::awgOptionsChanged,
                         [this](size_t c, const FunctionGeneratorAWGOptions &) {
                             add("awgOptionsChanged", c);
                         });
        QObject::connect(&panel, &W::modeChanged,
                         [this](FunctionGeneratorMode m) { add("modeChanged", 0, int(m)); });
        // The start type is stored as an int so it compares against the int columns in
        // startStopAndForce_data.
        QObject::connect(&panel, &W::startRequested, [this](FunctionGeneratorStartType t) {
            add("startRequested", 0, int(t));
        });
        QObject::connect(&panel, &W::stopRequested, [this] { add("stopRequested", 0); });
        QObject::connect(&panel, &W::forceTriggerRequested,
                         [this] { add("forceTriggerRequested", 0); });
    }

    // The value defaults to an invalid QVariant for signals whose payload is kept only in the
    // options fields or that carry nothing.
    void add(const char *name, size_t channel, QVariant value = QVariant())
    {
        names << QString::fromLatin1(name);
        channels.push_back(channel);
        values << value;
    }
};

// A panel filled as the view fills it from a fresh generator resource.
void fill(FunctionGeneratorWidget &panel)
{
    FunctionGeneratorStartardFunctionOptions options;
    // Every block gets amplitude 2 and frequency 1000. Sine alone may reach 1e8 while the other
    // five stop at 7.5e6, so a too-large frequency shows each block's own clamp.
    auto set = [](auto &block, double maxFrequency) {
        block.double_amplitude = 2;
        block.double_amplitude_limits = limits(0, 10, 3, 0.001);
        block.frequency = 1000;
        block.frequency_limits = limits(0.1, maxFrequency, 1, 0.1);
    };
    set(options.sineOptions, 1e8);
    set(options.squareOptions, 7.5e6);
    set(options.rectangularOptions, 7.5e6);
    set(options.triangluarOptions, 7.5e6);
    set(options.positiveRampOptions, 7.5e6);
    set(options.negativeRampOptions, 7.5e6);
    // Only the blocks that have a phase, duty cycle or symmetry control get limits for it.
    options.sineOptions.phase_limits = limits(0, 360, 1, 0.1);
    options.rectangularOptions.duty_cycle_limits = limits(0, 100, 1, 0.1);
    options.triangluarOptions.symmetry_limits = limits(0, 100, 1, 0.1);
    FunctionGeneratorOutputOptions output;
    output.offset_limits = limits(-5, 5, 3, 0.001);
    // Supported ranges {1, 10} feed the amplitude and offset reach.
    panel.setSupportedRanges({1, 10});
    // Both channels are set up alike, so a later difference comes only from what a test changes.
    for (unsigned channel = 0; channel < 2; ++channel) {
        panel.setChannelEnable(int(channel), true);
        panel.setStandardFunction(channel, F::Sine);
        panel.setStandardFunctionOptions(channel, options);
        panel.setOutputOptions(channel, output);
        panel.setModulationOptions(channel, {});
    }
    FunctionGeneratorTriggerOptions trigger;
    trigger.delay_limits = limits(0, 30, 1, 0.1);
    panel.setTriggerOptions(trigger);
    // Ends in stop mode on the standard-functions page, the state the tests start from.
    panel.displayStopMode();
    panel.setMode(FunctionGeneratorMode::StandardFunctions);
}

void press(QAbstractButton *button)
{
    // A real mouse press and release, unlike click(), lets tests check that the button is not left
    // held down.
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestFunctionGeneratorEdits : public QObject
{
    Q_OBJECT
private:
    // Exposes the panel's private Internal record, so tests can check what it stored and not only
    // what it emitted.
    static FunctionGeneratorWidget::Internal &state(FunctionGeneratorWidget &panel)
    {
        return *panel.d;
    }

private slots:
    void initTestCase()
    {
        // QStandardPaths test mode keeps anything written during the tests out of the user's real
        // locations.
        QStandardPaths::setTestModeEnabled(true);
        initPraluneAssets();
    }

    void settersRequestNothing()
    {
        FunctionGeneratorWidget panel;
        // Created before fill, unlike the other tests, so every setter call, including fill's,
        // must leave the list empty.
        Requests requests(panel);
        fill(panel);
        panel.setChannelsCount(1);
        panel.setSupportedImpedance({50, 600});
        panel.displayStartMode(FunctionGeneratorStartType::Trigger);
        QCOMPARE(requests.names, QStringList());
    }

    void functionPress()
    {
        FunctionGeneratorWidget panel;
        fill(panel);
        // Shown so that mouse clicks reach the tool buttons.
        panel.show();
        Requests requests(panel);
        auto *square = child<QToolButton>(panel, "squareToolButton");
        press(square);
        // A function press asks for the function and then for standard-functions mode, in that
        // order.
        QCOMPARE(requests.names, QStringList({"standardFunctionChanged", "modeChanged"}));
        QCOMPARE(requests.values.at(0).toInt(), int(F::Square));
        QCOMPARE(requests.values.at(1).toInt(), int(FunctionGeneratorMode::StandardFunctions));
        QVERIFY(square->isChecked());
        QVERIFY(!square->isDown());
        // The choice is also stored for channel 0, the current channel.
        QCOMPARE(state(panel).channelOptions[0].standardFunction, F::Square);

        // The same button again still requests both.
        press(square);
        // Two presses give two pairs: 2 + 2 = 4 requests.
        QCOMPARE(requests.names.size(), 4);
    }

    void waveformPress()
    {
        FunctionGeneratorWidget panel;
        fill(panel);
        panel.show();
        Requests requests(panel);
        auto *awg = child<QToolButton>(panel, "awgToolButton");
        press(awg);
        // The waveform button asks only for the mode; its press also unchecks the function
        // buttons.
        QCOMPARE(requests.names, QStringList({"modeChanged"}));
        QCOMPARE(requests.values.at(0).toInt(), int(FunctionGeneratorMode::ArbitraryWaveform));
        QVERIFY(awg->isChecked());
        QVERIFY(!child<QToolButton>(panel, "sineToolButton")->isChecked());
    }

    // One entered frequency lands clamped into each block's own limits.
    void frequencyGoesIntoEveryBlock()
    {
        FunctionGeneratorWidget panel;
        fill(panel);
        Requests requests(panel);
        // With index 2 selected, an entry of 100 reaches at least sine's 1e8 maximum, so sine
        // lands on 1e8 and the other five on their 7.5e6.
        child<QComboBox>(panel, "frequencyUnitsComboBox")->setCurrentIndex(2);
        child<QDoubleSpinBox>(panel, "frequencyDoubleSpinBox")->setValue(100);
        // One request carries all six blocks at once.
        QCOMPARE(requests.names, QStringList({"standardFuntionOptionsChanged"}));
        const FunctionGeneratorStartardFunctionOptions &o = requests.functionOptions;
        QCOMPARE(o.sineOptions.frequency, 1e8);
        QCOMPARE(o.squareOptions.frequency, 7.5e6);
        QCOMPARE(o.rectangularOptions.frequency, 7.5e6);
        QCOMPARE(o.triangluarOptions.frequency, 7.5e6);
        QCOMPARE(o.positiveRampOptions.frequency, 7.5e6);
        QCOMPARE(o.negativeRampOptions.frequency, 7.5e6);
        // Amplitude keeps its filled value of 2, so only frequency was written.
        QCOMPARE(o.negativeRampOptions.double_amplitude, 2.0);
    }

    void sampleRateIsCommon()
    {
        FunctionGeneratorWidget panel;
        fill(panel);
        Requests requests(panel);
        // The fresh panel shows 1200 MHz after filling; step down one.
        child<QToolButton>(panel, "samplingLeftArrow")->click();
        QCOMPARE(requests.names, QStringList({"outputOptionsChanged"}));
        // The request names channel 0, yet channel 1's record also holds 600, so the sample rate
        // is shared by both channels.
        QCOMPARE(requests.channels.at(0), size_t(0));
        QCOMPARE(requests.outputOptions.sampling_frequency, 600u);
        QCOMPARE(state(panel).channelOptions[1].outputOptions.sampling_frequency, 600u);
        child<VekMultiSwitch>(panel, "channelMultiSwitch")->setState(1);
        // Switching to channel 1 shows the shared 600 MHz there.
        QCOMPARE(child<QLabel>(panel, "samplingValueLabel")->text(), QStringLiteral("600 MHz"));
    }

    void arrowsAtTheEndsMoveNothing()
    {
        FunctionGeneratorWidget panel;
        fill(panel);
        Requests requests(panel);
        child<QToolButton>(panel, "samplingRightArrow")->click(); // 1200 MHz is the last row
        child<QToolButton>(panel, "impedanceLeftArrow")->click(); // 50 ohms is the first
        // Neither end arrow emits anything.
        QCOMPARE(requests.names, QStringList());
    }

    void amplitudeSlider()
    {
        FunctionGeneratorWidget panel;
        fill(panel);
        Requests requests(panel);
        // A span from -1 to 3 means amplitude 3 - (-1) = 4 and offset (-1 + 3) / 2 = 1.
        child<RangeSlider>(panel, "amplitudeRangeSlider")->setSpanValue(-1, 3);
        // A slider drag emits the function options first and the output options second.
        QCOMPARE(requests.names,
                 QStringList({"standardFuntionOptionsChanged", "outputOptionsChanged"}));
        QCOMPARE(child<QDoubleSpinBox>(panel, "amplitudeDoubleSpinBox")->value(), 4.0);
        QCOMPARE(child<QDoubleSpinBox>(panel, "dcOffsetDoubleSpinBox")->value(), 1.0);
        // The waveform page's offset box mirrors the standard one.
        QCOMPARE(child<QDoubleSpinBox>(panel, "awgDCOffsetDoubleSpinBox")->value(), 1.0);
        QCOMPARE(requests.functionOptions.sineOptions.double_amplitude, 4.0);
        QCOMPARE(requests.outputOptions.offset, 1.0);
    }

    void offsetFollowsTheMode()
    {
        FunctionGeneratorWidget panel;
        fill(panel);
        Requests requests(panel);
        // A setValue on the box is recorded like a user edit.
        child<QDoubleSpinBox>(panel, "awgDCOffsetDoubleSpinBox")->setValue(2);
        QCOMPARE(requests.outputOptions.offset, 0.0); // standard mode reads the other box
        // setMode is a setter and emits nothing; it only changes which offset box the output
        // request reads.
        panel.setMode(FunctionGeneratorMode::ArbitraryWaveform);
        child<QDoubleSpinBox>(panel, "awgDCOffsetDoubleSpinBox")->setValue(3);
        QCOMPARE(requests.outputOptions.offset, 3.0);
    }

    void channelEnable()
    {
        FunctionGeneratorWidget panel;
        fill(panel);
        // Uses a QSignalSpy rather than Requests to check the raw arguments, including the size_t
        // channel.
        QSignalSpy spy(&panel, &FunctionGeneratorWidget::channelEnableChanged);
        QVERIFY(spy.isValid());
        // channel2CheckBox is channel index 1. fill enabled it, so a click turns it off.
        child<QCheckBox>(panel, "channel2CheckBox")->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<size_t>(), size_t(1));
        QCOMPARE(spy.at(0).at(1).toBool(), false);
        QCOMPARE(state(panel).channelOptions[1].enable, false);
    }

    void currentChannelRequestsNothing()
    {
        FunctionGeneratorWidget panel;
        fill(panel);
        FunctionGeneratorStartardFunctionOptions options =
                state(panel).channelOptions[1].standardFunctionOptions;
        // Channel 1 is given amplitude 5 before recording, so its value is distinguishable from
        // channel 0's 2.
        options.sineOptions.double_amplitude = 5;
        panel.setStandardFunctionOptions(1, options);
        Requests requests(panel);
        child<VekMultiSwitch>(panel, "channelMultiSwitch")->setState(1);
        // Changing the current channel only redisplays; it asks for nothing.
        QCOMPARE(requests.names, QStringList());
        QCOMPARE(child<QDoubleSpinBox>(panel, "amplitudeDoubleSpinBox")->value(), 5.0);
        // The current channel's curve is drawn above the other: z 100 against 10.
        QCOMPARE(state(panel).curves[1]->z(), 100.0);
        QCOMPARE(state(panel).curves[0]->z(), 10.0);
    }

    // Behind the waveform page the function and modulation controls are still the current
    // channel's: the slider shows its amplitude and stores into its record, and the next
    // function press shows its modulation.
    void channelChangedOnTheWaveformPage()
    {
        FunctionGeneratorWidget panel;
        fill(panel);
        FunctionGeneratorStartardFunctionOptions second =
                state(panel).channelOptions[1].standardFunctionOptions;
        second.sineOptions.double_amplitude = 5;
        second.sineOptions.frequency = 3000;
        panel.setStandardFunctionOptions(1, second);
        FunctionGeneratorModulationOptions modulation;
        modulation.type = FunctionGeneratorModulationType::Phase;
        modulation.phase_deviation = 90;
        modulation.phase_deviation_limits = limits(0, 360, 1, 0.1);
        panel.setModulationOptions(1, modulation);
        panel.show();
        // Moves to the waveform page while channel 0 is current.
        press(child<QToolButton>(panel, "awgToolButton"));

        child<VekMultiSwitch>(panel, "channelMultiSwitch")->setState(1);
        auto *slider = child<RangeSlider>(panel, "amplitudeRangeSlider");
        // The slider span already shows channel 1's amplitude of 5 after the switch.
        QCOMPARE(slider->upperValue() - slider->lowerValue(), 5.0);
        Requests requests(panel);
        // Span -1.5 to 3.5 keeps amplitude 5 with offset 1. The request is for channel 1 and
        // carries its frequency of 3000, not channel 0's 1000.
        slider->setSpanValue(-1.5, 3.5);
        QCOMPARE(requests.channels.at(0), size_t(1));
        QCOMPARE(requests.functionOptions.sineOptions.frequency, 3000.0);
        QCOMPARE(requests.outputOptions.offset, 1.0);

        press(child<QToolButton>(panel, "sineToolButton"));
        // Back on the function page, channel 1's phase modulation of 90 is shown.
        QVERIFY(child<QRadioButton>(panel, "phaseModulationButton")->isChecked());
        QCOMPARE(child<QDoubleSpinBox>(panel, "phaseDeviationDoubleSpinBox")->value(), 90.0);
        QCOMPARE(child<QDoubleSpinBox>(panel, "amplitudeDoubleSpinBox")->value(), 5.0);
    }

    void emptiedBoxKeepsItsValue_data()
    {
        QTest::addColumn<QString>("box");
        // One data row per editable spin box, named by object name.
        for (const char *box :
             {"frequencyDoubleSpinBox", "amplitudeDoubleSpinBox", "dcOffsetDoubleSpinBox",
              "sinePhaseDoubleSpinBox", "dutyCycleDoubleSpinBox", "triangularSymmetryDoubleSpinBox",
              "awgDCOffsetDoubleSpinBox", "delayDoubleSpinBox", "modulatingFrequencyDoubleSpinBox",
              "frequencyDeviationDoubleSpinBox", "phaseDeviationDoubleSpinBox",
              "modulationIndexDoubleSpinBox"})
            QTest::newRow(box) << box;
    }

    // Read as a number, an empty field is the box's minimum: a frequency of 0.1 Hz nobody chose.
    void emptiedBoxKeepsItsValue()
    {
        QFETCH(QString, box);
        FunctionGeneratorWidget panel;
        fill(panel);
        // Modulation values with limits are set so the modulation boxes hold real values instead
        // of defaults.
        FunctionGeneratorModulationOptions modulating;
        modulating.frequency = 100;
        modulating.frequency_limits = limits(0.1, 1e5, 1, 0.1);
        modulating.frequency_deviation = 10;
        modulating.frequency_deviation_limits = limits(0.1, 1e5, 1, 0.1);
        modulating.phase_deviation = 10;
        modulating.phase_deviation_limits = limits(0, 360, 1, 0.1);
        modulating.modulation_index = 50;
        modulating.modulation_index_limits = limits(0, 100, 1, 0.1);
        panel.setModulationOptions(0, modulating);
        auto *spin = child<QDoubleSpinBox>(panel, qPrintable(box));
        // Aims every box at 2.5, clamped into that box's own range.
        spin->setValue(std::min(spin->maximum(), std::max(spin->minimum(), 2.5)));
        const double before = spin->value();
        const QString shown = spin->text();
        const FunctionGeneratorModulationOptions modulation =
                state(panel).channelOptions[0].modulationOptions;
        const double frequency =
                state(panel).channelOptions[0].standardFunctionOptions.sineOptions.frequency;
        // Select all, delete, then Enter commits an empty field.
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(spin, Qt::Key_Delete);
        QTest::keyClick(spin, Qt::Key_Return);
        // The box keeps both its number and its text.
        QCOMPARE(spin->value(), before);
        QCOMPARE(spin->text(), shown);
        // What a request would carry: Enter may repeat the value, never change it.
        QCOMPARE(state(panel).channelOptions[0].standardFunctionOptions.sineOptions.frequency,
                 frequency);
        QCOMPARE(state(panel).channelOptions[0].modulationOptions.frequency, modulation.frequency);
        QCOMPARE(state(panel).channelOptions[0].modulationOptions.frequency_deviation,
                 modulation.frequency_deviation);
    }

    void modulationClick()
    {
        FunctionGeneratorWidget panel;
        fill(panel);
        Requests requests(panel);
        child<QRadioButton>(panel, "amplitudeModulationButton")->click();
        QCOMPARE(requests.names, QStringList({"modulationOptionsChanged"}));
        QCOMPARE(requests.modulationOptions.type, FunctionGeneratorModulationType::Amplitude);
        // isVisibleTo is used because the panel is never shown, so isVisible would be false.
        QVERIFY(child<QWidget>(panel, "modulationIndexPage")->isVisibleTo(&panel));
    }

    // Columns: the button, the expected request, the expected start type (-1 for none), and the
    // start button left checked (empty after stop).
    void startStopAndForce_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("checked");
        QTest::newRow("start") << "immediateStartButton"
                               << "startRequested" << 0 << "immediateStartButton";
        QTest::newRow("delayed") << "delayedStartButton"
                                 << "startRequested" << 1 << "delayedStartButton";
        QTest::newRow("trigger") << "triggerStartButton"
                                 << "startRequested" << 2 << "triggerStartButton";
        QTest::newRow("stop") << "stopButton"
                              << "stopRequested" << -1 << "";
    }

    void startStopAndForce()
    {
        QFETCH(QString, button);
        QFETCH(QString, request);
        QFETCH(int, value);
        QFETCH(QString, checked);
        FunctionGeneratorWidget panel;
        fill(panel);
        panel.show();
        // The panel starts in immediate-start display so the stop row has a checked button to
        // clear.
        panel.displayStartMode(FunctionGeneratorStartType::Immediate);
        Requests requests(panel);
        // Pressed twice: a running generator may be asked again.
        for (int i = 0; i < 2; ++i)
            press(child<QToolButton>(panel, button.toLatin1().constData()));
        QCOMPARE(requests.names, QStringList({request, request}));
        // stopRequested carries no value.
        if (value >= 0)
            QCOMPARE(requests.values.at(0).toInt(), value);
        for (const char *name :
             {"immediateStartButton", "delayedStartButton", "triggerStartButton"}) {
            auto *b = child<QToolButton>(panel, name);
            // Exactly the pressed start button is checked, and none is checked after stop.
            QCOMPARE(b->isChecked(), checked == QLatin1String(name));
            QVERIFY(!b->isDown());
        }
        // Force trigger must work from any of these states.
        press(child<QPushButton>(panel, "forceButton"));
        QCOMPARE(requests.names.last(), QStringLiteral("forceTriggerRequested"));
    }

    void triggerEdgeAndLanguageChange()
    {
        FunctionGeneratorWidget panel;
        fill(panel);
        Requests requests(panel);
        auto *edge = child<QComboBox>(panel, "triggerTypeComboBox");
        edge->setCurrentIndex(1);
        // The list order is the reverse of the record's numbering: index 1, shown as "Falling", is
        // type 0.
        QCOMPARE(requests.triggerOptions.type, 0); // "Falling"
        edge->setCurrentIndex(0);
        QCOMPARE(requests.triggerOptions.type, 1); // "Rising"
        edge->setCurrentIndex(1);
        requests.names.clear();
        // A LanguageChange refills translated texts; it must keep index 1, emit nothing and leave
        // the stored type at 0.
        QEvent languageChange(QEvent::LanguageChange);
        QApplication::sendEvent(&panel, &languageChange);
        QCOMPARE(edge->currentIndex(), 1);
        QCOMPARE(requests.names, QStringList());
        QCOMPARE(state(panel).triggerOptions.type, 0);
    }

    // The edge the user picks is the edge the generator's driver is told.
    void triggerEdgeReachesTheDriver_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<std::string>("rising");
        // Index 0 (Rising) must reach the driver as "1", and index 1 (Falling) as "0".
        QTest::newRow("Rising") << 0 << std::string("1");
        QTest::newRow("Falling") << 1 << std::string("0");
    }

    void triggerEdgeReachesTheDriver()
    {
        QFETCH(int, index);
        QFETCH(std::string, rising);
        simbench::reset();
        KW7Module module;
        KW7FunctionGeneratorResource resource;
        // The resource's first dependency is given the module before create.
        QVERIFY(resource.getDependencies()->first());
        resource.getDependencies()->setModule(&module);
        QVERIFY(resource.create());

        FunctionGeneratorWidget panel;
        // The panel starts from the resource's own trigger options instead of fill.
        panel.setTriggerOptions(resource.triggerOptions());
        connect(&panel, &FunctionGeneratorWidget::triggerOptionsChanged, &resource,
                &FunctionGeneratorResource::setTriggerOptions);
        connect(&panel, &FunctionGeneratorWidget::startRequested, &resource,
                &FunctionGeneratorResource::start);
        auto *edge = child<QComboBox>(panel, "triggerTypeComboBox");
        // Selecting the other index first makes the next call a real change. QComboBox emits
        // nothing when the index stays the same.
        edge->setCurrentIndex(1 - index);
        edge->setCurrentIndex(index);
        // Clearing the log means only calls caused by the press are counted.
        simbench::clearCallLog();
        panel.show();
        press(child<QToolButton>(panel, "delayedStartButton"));
        const auto calls = simbench::callLog("zqkw7_config_start");
        // One start press makes exactly one zqkw7_config_start call. Its first argument is the
        // start type, its second the edge.
        QCOMPARE(calls.size(), size_t(1));
        QCOMPARE(calls.front().args.at(0), std::string("1")); // delayed
        QCOMPARE(calls.front().args.at(1), rising);
    }
};

QTEST_MAIN(TestFunctionGeneratorEdits)
#include "tst_functiongeneratoredits.moc"
