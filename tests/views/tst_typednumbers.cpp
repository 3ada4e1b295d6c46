/*
 * Checks that numbers typed into the spin boxes of the supply, multimeter, function generator and
 * trigger panels commit what the box shows, and that this value reaches the panel's change
 * signals. Builders (wired, shown) make a panel, find one box by object name and connect the
 * panel's matching signal to a list of sent values. Each test then drives keys, the wheel and
 * focus through QTest and compares the box's value and text with the last sent value, scaled to
 * base units. Each row loads its language before building, and cleanup loads English again after
 * every row.
 */
#include "app/translationloader.h"
#include "assets/assets.h"
#include "functiongenerator/support/generatortesthelpers.h"
#include "resources/digitaloscilloscopeparameters.h"
#include "resources/functiongeneratoroptions.h"
#include "resources/powersupplyoutputoptions.h"
#include "resources/resourcerv38.h"
#include "vekwidgets/vekdimensionspinbox.h"
#include "views/functiongenerator/functiongeneratorpinnedwidget.h"
#include "views/functiongenerator/functiongeneratorwidget.h"
#include "views/multimeter/digitalmultimeterwidget.h"
#include "views/oscilloscope/channelpanelsettingswidget.h"
#include "views/oscilloscope/digitaloscilloscopewidget.h"
#include "views/oscilloscope/triggerpanelsettingswidget.h"
#include "views/powersupply/powersupplypinnedwidget.h"
#include "views/powersupply/powersupplywidget.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QStandardPaths>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// A number box on its panel, with what the panel has sent on to the instrument so far.
struct Wired
{
    // Wired is returned by value, so the panel is held by unique_ptr, and the box pointer, which
    // points inside it, stays valid through the move. The sent list is shared because each
    // connected lambda holds its own copy of the pointer and keeps appending to the list the test
    // reads.
    std::unique_ptr<QWidget> panel;
    QDoubleSpinBox *box = nullptr;
    // In base units, each request as it went.
    std::shared_ptr<QList<double>> sent = std::make_shared<QList<double>>();
    // Base units per shown unit.
    double scale = 1.0;
    // The dialogs send when they are applied.
    std::function<void()> apply = [] {};
    // True only for the trigger dialog; the tests use it to call apply and check every sent value
    // instead of counting signals.
    bool dialog = false;
};

// One set point, 5 V and 2 A, given to both the supply panel and its miniature as output and
// synchronize options.
PowerSupplyOutputOptions supplyOptions()
{
    PowerSupplyOutputOptions options;
    options.voltage = 5.0;
    options.current = 2.0;
    return options;
}

// The flag picks both the box and the field recorded from outputChanged: true takes
// currentVekDoubleSpinBox and o.current, false takes the voltage box and o.voltage.
Wired supplyPanel(bool current)
{
    Wired w;
    auto *panel = new PowerSupplyWidget;
    w.panel.reset(panel);
    panel->setChannelsCount(1);
    panel->setOutputOption(0, supplyOptions());
    panel->setSynchronizeOption(0, supplyOptions());
    w.box = child<QDoubleSpinBox>(panel,
                                  current ? "currentVekDoubleSpinBox" : "voltageVekDoubleSpinBox");
    // The lambda copies the shared pointer, so it still appends to w.sent after w is returned.
    QObject::connect(panel, &PowerSupplyWidget::outputChanged,
                     [sent = w.sent, current](int, const PowerSupplyOutputOptions &o) {
                         *sent << (current ? o.current : o.voltage);
                     });
    return w;
}

// The same wiring as supplyPanel, on the pinned miniature and its own outputChanged signal.
Wired supplyMiniature(bool current)
{
    Wired w;
    auto *mini = new PowerSupplyPinnedWidget;
    w.panel.reset(mini);
    mini->setChannelsCount(1);
    mini->setOutputOption(0, supplyOptions());
    mini->setSynchronizeOption(0, supplyOptions());
    w.box = child<QDoubleSpinBox>(mini,
                                  current ? "currentVekDoubleSpinBox" : "voltageVekDoubleSpinBox");
    QObject::connect(mini, &PowerSupplyPinnedWidget::outputChanged,
                     [sent = w.sent, current](int, const PowerSupplyOutputOptions &o) {
                         *sent << (current ? o.current : o.voltage);
                     });
    return w;
}

// A DC voltage record in the 10 range with a delay of 5.0; every delayTimeChanged value is
// recorded as it comes, with scale left at 1.
Wired multimeterDelay()
{
    Wired w;
    auto *form = new DigitalMultimeterWidget;
    w.panel.reset(form);
    DigitalGeneratorMainParameters record;
    record.function = FunctionDcVoltage;
    record.range = 10.0;
    record.ranges = voltageRanges;
    record.delay_time = 5.0;
    form->setMainParameters(record);
    w.box = child<QDoubleSpinBox>(form, "delayPulseTriggerDoubleSpinBox");
    QObject::connect(form, &DigitalMultimeterWidget::delayTimeChanged,
                     [sent = w.sent](double value) { *sent << value; });
    return w;
}

// What the view gives the generator's panel and miniature: a sine of 1000 Hz, 2 V and 1.5 V
// offset on the first channel, amplitude modulation at 2000 Hz.
FunctionGeneratorStartardFunctionOptions generatorFunction()
{
    FunctionGeneratorStartardFunctionOptions options;
    options.sineOptions.double_amplitude = 2;
    options.sineOptions.double_amplitude_limits = limits(0, 10, 3, 0.001);
    options.sineOptions.frequency = 1000;
    options.sineOptions.frequency_limits = limits(0.1, 1e8, 1, 0.1);
    // A 25 % pulse and a triangle of symmetry 50 %.
    options.rectangularOptions.double_amplitude = 2;
    options.rectangularOptions.double_amplitude_limits = limits(0, 10, 3, 0.001);
    options.rectangularOptions.frequency = 1000;
    options.rectangularOptions.frequency_limits = limits(0.1, 1e8, 1, 0.1);
    options.rectangularOptions.duty_cycle = 25;
    options.rectangularOptions.duty_cycle_limits = limits(1, 99, 1, 0.1);
    options.triangluarOptions.double_amplitude = 2;
    options.triangluarOptions.double_amplitude_limits = limits(0, 10, 3, 0.001);
    options.triangluarOptions.frequency = 1000;
    options.triangluarOptions.frequency_limits = limits(0.1, 1e8, 1, 0.1);
    options.triangluarOptions.symmetry = 50;
    options.triangluarOptions.symmetry_limits = limits(0, 100, 1, 0.1);
    return options;
}

FunctionGeneratorOutputOptions generatorOutput()
{
    FunctionGeneratorOutputOptions output;
    output.offset = 1.5;
    output.offset_limits = limits(-5, 5, 3, 0.001);
    return output;
}

// A box of the generator's panel; the frequencies are shown in hertz, so that every typed
// number is in range.
Wired generatorPanel(const char *box, FunctionGeneratorMode mode)
{
    Wired w;
    auto *panel = new FunctionGeneratorWidget;
    w.panel.reset(panel);
    FunctionGeneratorModulationOptions modulation;
    modulation.type = FunctionGeneratorModulationType::Amplitude;
    modulation.frequency = 2000;
    modulation.frequency_limits = limits(0.1, 1e5, 1, 0.1);
    modulation.modulation_index = 50;
    modulation.modulation_index_limits = limits(0, 100, 1, 0.1);
    panel->setSupportedRanges({1, 10});
    panel->setChannelEnable(0, true);
    const QString name = QString::fromLatin1(box);
    // The box's name chooses the function: dutyCycleDoubleSpinBox gives Rectangular,
    // triangularSymmetryDoubleSpinBox gives Triangular, and any other box gives Sine, so the
    // edited box belongs to the function the panel shows.
    panel->setStandardFunction(0,
                               name == QLatin1String("dutyCycleDoubleSpinBox")
                                       ? FunctionGeneratorStandardFunction::Rectangular
                                       : name == QLatin1String("triangularSymmetryDoubleSpinBox")
                                       ? FunctionGeneratorStandardFunction::Triangular
                                       : FunctionGeneratorStandardFunction::Sine);
    panel->setStandardFunctionOptions(0, generatorFunction());
    panel->setOutputOptions(0, generatorOutput());
    panel->setModulationOptions(0, modulation);
    panel->setMode(mode);
    // With both unit lists at index 0, the box value and the recorded frequency are in the same
    // unit, so scale stays 1.
    child<QComboBox>(panel, "frequencyUnitsComboBox")->setCurrentIndex(0);
    child<QComboBox>(panel, "modulatingFrequencyUnitsComboBox")->setCurrentIndex(0);
    w.box = child<QDoubleSpinBox>(panel, box);
    using W = FunctionGeneratorWidget;
    // Each branch pairs the box with the signal that carries its field. The final else takes both
    // dcOffsetDoubleSpinBox and awgDCOffsetDoubleSpinBox and records o.offset from
    // outputOptionsChanged.
    if (name == QLatin1String("dutyCycleDoubleSpinBox")
        || name == QLatin1String("triangularSymmetryDoubleSpinBox")) {
        const bool duty = name == QLatin1String("dutyCycleDoubleSpinBox");
        QObject::connect(
                panel, &W::standardFuntionOptionsChanged,
                [sent = w.sent, duty](size_t, const FunctionGeneratorStartardFunctionOptions &o) {
                    *sent << (duty ? o.rectangularOptions.duty_cycle
                                   : o.triangluarOptions.symmetry);
                });
    } else if (name == QLatin1String("modulationIndexDoubleSpinBox")) {
        QObject::connect(panel, &W::modulationOptionsChanged,
                         [sent = w.sent](size_t, const FunctionGeneratorModulationOptions &o) {
                             *sent << o.modulation_index;
                         });
    } else if (name == QLatin1String("frequencyDoubleSpinBox")
               || name == QLatin1String("amplitudeDoubleSpinBox")) {
        const bool frequency = name == QLatin1String("frequencyDoubleSpinBox");
        QObject::connect(panel, &W::standardFuntionOptionsChanged,
                         [sent = w.sent,
                          frequency](size_t, const FunctionGeneratorStartardFunctionOptions &o) {
                             *sent << (frequency ? o.sineOptions.frequency
                                                 : o.sineOptions.double_amplitude);
                         });
    } else if (name == QLatin1String("modulatingFrequencyDoubleSpinBox")) {
        QObject::connect(panel, &W::modulationOptionsChanged,
                         [sent = w.sent](size_t, const FunctionGeneratorModulationOptions &o) {
                             *sent << o.frequency;
                         });
    } else {
        QObject::connect(panel, &W::outputOptionsChanged,
                         [sent = w.sent](size_t, const FunctionGeneratorOutputOptions &o) {
                             *sent << o.offset;
                         });
    }
    return w;
}

Wired generatorFrequency()
{
    return generatorPanel("frequencyDoubleSpinBox", FunctionGeneratorMode::StandardFunctions);
}

// The miniature's first channel: its frequency with a sine, its offset with a waveform.
Wired generatorMiniature(bool offset)
{
    Wired w;
    auto *mini = new FunctionGeneratorPinnedWidget;
    w.panel.reset(mini);
    // Two channels are made, but only channel 0 gets options and is watched.
    mini->setChanelCount(2);
    mini->setStandardFunction(0, FunctionGeneratorStandardFunction::Sine);
    mini->setStandardFunctionOptions(0, generatorFunction());
    mini->setOutputOptions(0, generatorOutput());
    mini->setChannelEnable(0, true);
    mini->setMode(offset ? FunctionGeneratorMode::ArbitraryWaveform
                         : FunctionGeneratorMode::StandardFunctions);
    using P = FunctionGeneratorPinnedWidget;
    if (offset) {
        w.box = child<QDoubleSpinBox>(mini, "dcOffsetChannel1DoubleSpinBox");
        QObject::connect(mini, &P::outputOptionsChanged,
                         [sent = w.sent](size_t, const FunctionGeneratorOutputOptions &o) {
                             *sent << o.offset;
                         });
    } else {
        w.box = child<QDoubleSpinBox>(mini, "frequencyChannel1DoubleSpinBox");
        QObject::connect(
                mini, &P::standardFuntionOptionsChanged,
                [sent = w.sent](size_t, const FunctionGeneratorStartardFunctionOptions &o) {
                    *sent << o.sineOptions.frequency;
                });
    }
    return w;
}

// The flag picks the maximum time box and time2; otherwise the minimum box and time1. The
// parameters are set twice, first with channel 1 only, then in impulse mode with 20 us and 40 us.
Wired triggerTime(bool maximum = false)
{
    Wired w;
    auto *dialog = new TriggerPanelSettingsWidget;
    w.panel.reset(dialog);
    DigitalOscilloscopeTriggerParameters parameters;
    parameters.channel = 1;
    dialog->setDefaultParameters(parameters);
    parameters.mode = DigitalOscilloscopeImpulse;
    parameters.time1 = 20e-6;
    parameters.time2 = 40e-6;
    dialog->setDefaultParameters(parameters);
    w.box = child<QDoubleSpinBox>(
            dialog, maximum ? "impulseMaxTimeDoubleSpinBox" : "impulseMinTimeDoubleSpinBox");
    // The box shows microseconds: 20e-6 s reads as 20, and a typed 3.7 is expected to be sent as
    // 3.7 * 1e-6 s.
    w.scale = 1e-6;
    QObject::connect(dialog, &TriggerPanelSettingsWidget::triggerParametersChanged,
                     [sent = w.sent, maximum](const DigitalOscilloscopeTriggerParameters &p) {
                         *sent << (maximum ? p.time2 : p.time1);
                     });
    // Clicking acceptButton applies the dialog; every other builder keeps the empty default.
    w.apply = [dialog] {
        QTest::mouseClick(child<QPushButton>(dialog, "acceptButton"), Qt::LeftButton);
    };
    w.dialog = true;
    return w;
}

// Maps row names to builders. Any name not listed, "trigger time" among them, falls through to
// triggerTime() with its minimum box.
Wired wired(const QString &name)
{
    if (name == QLatin1String("supply voltage"))
        return supplyPanel(false);
    if (name == QLatin1String("supply current"))
        return supplyPanel(true);
    if (name == QLatin1String("miniature voltage"))
        return supplyMiniature(false);
    if (name == QLatin1String("miniature current"))
        return supplyMiniature(true);
    if (name == QLatin1String("multimeter delay"))
        return multimeterDelay();
    if (name == QLatin1String("generator frequency"))
        return generatorFrequency();
    if (name == QLatin1String("modulating frequency"))
        return generatorPanel("modulatingFrequencyDoubleSpinBox",
                              FunctionGeneratorMode::StandardFunctions);
    if (name == QLatin1String("amplitude"))
        return generatorPanel("amplitudeDoubleSpinBox", FunctionGeneratorMode::StandardFunctions);
    if (name == QLatin1String("offset"))
        return generatorPanel("dcOffsetDoubleSpinBox", FunctionGeneratorMode::StandardFunctions);
    if (name == QLatin1String("modulation index"))
        return generatorPanel("modulationIndexDoubleSpinBox",
                              FunctionGeneratorMode::StandardFunctions);
    if (name == QLatin1String("duty"))
        return generatorPanel("dutyCycleDoubleSpinBox", FunctionGeneratorMode::StandardFunctions);
    if (name == QLatin1String("symmetry"))
        return generatorPanel("triangularSymmetryDoubleSpinBox",
                              FunctionGeneratorMode::StandardFunctions);
    if (name == QLatin1String("waveform offset"))
        return generatorPanel("awgDCOffsetDoubleSpinBox", FunctionGeneratorMode::ArbitraryWaveform);
    if (name == QLatin1String("generator miniature frequency"))
        return generatorMiniature(false);
    if (name == QLatin1String("generator miniature offset"))
        return generatorMiniature(true);
    if (name == QLatin1String("trigger max time"))
        return triggerTime(true);
    return triggerTime();
}

// QAbstractSpinBox::selectAll leaves out the prefix and suffix, so the keys replace only the
// number.
void retype(QDoubleSpinBox *box, const QString &text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Counts every signal a panel's own class declares, whatever it carries.
class SignalCounter : public QObject
{
    Q_OBJECT
public:
    // The loop starts at the superclass's method count, so only signals declared by the watched
    // object's most derived class are connected. A panel's outputChanged is counted, but
    // QObject::destroyed is not, so deleting the panel adds nothing by itself.
    explicit SignalCounter(QObject *watched)
    {
        const QMetaObject *meta = watched->metaObject();
        // The hit slot is looked up through the meta-object because connect with QMetaMethod needs
        // both ends as meta-methods.
        const QMetaMethod hit = metaObject()->method(metaObject()->indexOfSlot("hit()"));
        for (int i = meta->superClass()->methodCount(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                connect(watched, meta->method(i), this, hit);
        }
    }
    // Hits since construction, from any counted signal, whatever its arguments.
    int count = 0;

public slots:
    void hit() { ++count; }
};

// A panel shown as the workspace shows it, an edit open in one of its boxes.
struct Shown
{
    // Owns the panel; edited points into it and is cast to QDoubleSpinBox by the test.
    std::unique_ptr<QWidget> panel;
    QWidget *edited = nullptr;
};

// Four names build their own panels. Any other name goes through wired and keeps only the panel
// and box, so its sent list is dropped.
Shown shown(const QString &name)
{
    Shown s;
    if (name == QLatin1String("oscilloscope panel")) {
        auto *panel = new DigitalOscilloscopeWidget;
        s.panel.reset(panel);
        panel->setMaximumPointCount(10000);
        panel->setSupportedRanges({1.0, 2.0});
        panel->setDefaultTrigger(DigitalOscilloscopeTriggerParameters());
        // The prehistory box is a VekDimensionSpinBox; the QDoubleSpinBox found inside it is the
        // one that takes the typing.
        s.edited = child<VekDimensionSpinBox>(panel, "prehistorySpinBox")
                           ->findChild<QDoubleSpinBox *>();
    } else if (name == QLatin1String("trigger dialog")) {
        // The trigger dialog reuses triggerTime's minimum time box.
        Wired w = triggerTime();
        s.panel = std::move(w.panel);
        s.edited = w.box;
    } else if (name == QLatin1String("channel dialog")) {
        // The channel dialog is built with only a title.
        s.panel = std::make_unique<ChannelPanelSettingsWidget>(QStringLiteral("Channel 1"));
        s.edited = child<QDoubleSpinBox>(s.panel.get(), "offsetDoubleSpinBox");
    } else if (name == QLatin1String("generator miniature")) {
        s.panel = std::make_unique<FunctionGeneratorPinnedWidget>();
        s.edited = child<QDoubleSpinBox>(s.panel.get(), "frequencyChannel1DoubleSpinBox");
    } else {
        Wired w = wired(name);
        s.panel = std::move(w.panel);
        s.edited = w.box;
    }
    return s;
}

} // namespace

class TestTypedNumbers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        initPraluneAssets();
    }
    // Runs after every row, so the language a row loaded does not carry into the next.
    void cleanup() { TranslationLoader::instance()->load(QStringLiteral("en")); }

    // Seven boxes, two languages and four numbers give 56 rows. "trigger time" reaches
    // triggerTime() through wired's fallback.
    void typedNumberIsWhatIsSent_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        const char *boxes[] = {"supply voltage",    "supply current",   "miniature voltage",
                               "miniature current", "multimeter delay", "generator frequency",
                               "trigger time"};
        const struct
        {
            const char *typed;
            double value;
        } numbers[] = {{"1,000", 1.0}, {"1.000", 1.0}, {"3.7", 3.7}, {"3,7", 3.7}};
        for (const char *box : boxes) {
            for (const char *language : {"en", "ru"}) {
                for (const auto &number : numbers) {
                    // One is below the trigger time's 1.1 us: refused, the box keeps its 20.
                    const bool below = !qstrcmp(box, "trigger time") && number.value < 1.1;
                    // For the trigger time, "1,000" and "1.000" expect 20; "3,7" expects 3.7 in
                    // the box.
                    QTest::addRow("%s, %s, %s", box, language, number.typed)
                            << box << language << number.typed << (below ? 20.0 : number.value);
                }
            }
        }
    }

    // Either mark is the decimal mark in either language; what the box shows is what it
    // commits, and that is what reaches the instrument.
    void typedNumberIsWhatIsSent()
    {
        QFETCH(QString, box);
        QFETCH(QString, language);
        QFETCH(QString, typed);
        QFETCH(double, value);
        // The language is loaded before the panel is built, so the panel is made in it.
        TranslationLoader::instance()->load(language);
        Wired w = wired(box);
        retype(w.box, typed);
        // Enter commits the edit; apply then accepts the trigger dialog, and does nothing
        // elsewhere.
        QTest::keyClick(w.box, Qt::Key_Return);
        w.apply();
        QCOMPARE(w.box->value(), value);
        // The text without its suffix must equal the default locale's formatting at the box's
        // decimals; with 3 decimals and a comma locale, 3.7 must read "3,700".
        QCOMPARE(w.box->text().remove(w.box->suffix()),
                 QLocale().toString(value, 'f', w.box->decimals()));
        // The generator sends while typing too: its last request is what the box shows.
        QVERIFY(!w.sent->isEmpty());
        // QCOMPARE on doubles compares fuzzily, so the trigger's 3.7 * 1e-6 matches the dialog's
        // time in seconds despite rounding.
        QCOMPARE(w.sent->last(), value * w.scale);
    }

    // Seventeen boxes, two languages and six edits give 204 rows.
    void shownTextMeansWhatIsShown_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("edit");
        const char *boxes[] = {"generator frequency",
                               "modulating frequency",
                               "modulation index",
                               "duty",
                               "symmetry",
                               "amplitude",
                               "offset",
                               "waveform offset",
                               "generator miniature frequency",
                               "generator miniature offset",
                               "supply voltage",
                               "supply current",
                               "miniature voltage",
                               "miniature current",
                               "multimeter delay",
                               "trigger time",
                               "trigger max time"};
        for (const char *box : boxes) {
            for (const char *language : {"en", "ru"}) {
                for (const char *edit : {"typed back, Enter", "emptied, Enter", "emptied, left",
                                         "emptied key by key, Enter", "emptied key by key, Tab",
                                         "emptied key by key, a click elsewhere"})
                    QTest::addRow("%s, %s, %s", box, language, edit) << box << language << edit;
            }
        }
    }

    // The text a box shows, typed back, is the value it shows, in either language; a box
    // emptied goes back to its value, on Enter as on leaving it. Emptied all at once it sends
    // nothing; emptied key by key, a box that follows the keyboard sent the numbers left on the
    // way (200, 20, 2), and then sends its value again: box and instrument end on it.
    void shownTextMeansWhatIsShown()
    {
        QFETCH(QString, box);
        QFETCH(QString, language);
        QFETCH(QString, edit);
        TranslationLoader::instance()->load(language);
        Wired w = wired(box);
        // A child of the panel, so it is deleted with it. It takes the focus away from the box for
        // the "left" and click cases.
        auto *other = new QLineEdit(w.panel.get());
        w.panel->show();
        // The window must be active for setFocus to take effect and for the box to get the
        // focus-out events the edits rely on.
        QApplication::setActiveWindow(w.panel.get());
        QVERIFY(QTest::qWaitForWindowActive(w.panel.get()));
        // Value and text are taken before any edit; every case must end on both.
        const double before = w.box->value();
        const QString shown = w.box->text();
        w.box->setFocus();
        QTRY_VERIFY(w.box->hasFocus());
        // Made after show and focus, so signals sent while building and showing are not counted.
        SignalCounter counter(w.panel.get());

        // Ctrl+A selects the number, so the typing or Delete below replaces all of it.
        QTest::keyClick(w.box, Qt::Key_A, Qt::ControlModifier);
        if (edit == QLatin1String("typed back, Enter")) {
            // The shown text carries the suffix, which the box keeps by itself, so only the number
            // part is typed back.
            QTest::keyClicks(w.box, shown.chopped(w.box->suffix().size()));
            QTest::keyClick(w.box, Qt::Key_Return);
            w.apply();
            QCOMPARE(w.box->value(), before);
            // A box that follows the keyboard has sent each number on the way.
            if (!w.sent->isEmpty())
                QCOMPARE(w.sent->last(), before * w.scale);
        } else if (edit.startsWith(QLatin1String("emptied key by key"))) {
            QTest::keyClick(w.box, Qt::Key_End);
            // At most 30 Backspaces, stopping once only the suffix is left; if the box does not
            // empty, the check below fails.
            for (int i = 0; i < 30 && w.box->text() != w.box->suffix(); ++i)
                QTest::keyClick(w.box, Qt::Key_Backspace);
            QCOMPARE(w.box->text(), w.box->suffix());
            if (edit.endsWith(QLatin1String("Enter")))
                QTest::keyClick(w.box, Qt::Key_Return);
            else if (edit.endsWith(QLatin1String("Tab")))
                QTest::keyClick(w.box, Qt::Key_Tab);
            else
                QTest::mouseClick(other, Qt::LeftButton);
            // Enter leaves the focus in the box, so only Tab and the click must move it away.
            QTRY_VERIFY(edit.endsWith(QLatin1String("Enter")) || !w.box->hasFocus());
            w.apply();
            QCOMPARE(w.box->value(), before);
            if (!w.sent->isEmpty())
                QCOMPARE(w.sent->last(), before * w.scale);
        } else {
            // With the whole number selected, Delete empties the box at once.
            QTest::keyClick(w.box, Qt::Key_Delete);
            if (edit == QLatin1String("emptied, Enter"))
                QTest::keyClick(w.box, Qt::Key_Return);
            else
                other->setFocus();
            QTRY_VERIFY(edit == QLatin1String("emptied, Enter") || !w.box->hasFocus());
            QCOMPARE(w.box->value(), before);
            // A dialog sends when it is applied, so it is checked on what it sends, not on a count
            // of zero.
            if (w.dialog) {
                // Enter applies a dialog, with every value it shows.
                w.apply();
                for (const double sent : *w.sent)
                    QCOMPARE(sent, before * w.scale);
            } else {
                // For a panel, an emptied box that goes back to its value must emit no declared
                // signal at all.
                QCOMPARE(counter.count, 0);
            }
        }
        // Only when the panel is still shown is the focus moved away; the text must then read as
        // it did at the start.
        if (w.panel->isVisible()) {
            other->setFocus();
            QTRY_VERIFY(!w.box->hasFocus());
        }
        QCOMPARE(w.box->text(), shown);
    }

    // Six boxes, two languages and eight edits give 96 rows.
    void steppedOrEscapedEdit_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("edit");
        // How many steps each key or notch takes; none for Escape.
        QTest::addColumn<int>("steps");
        const char *boxes[] = {"generator frequency",
                               "duty",
                               "generator miniature frequency",
                               "supply voltage",
                               "miniature current",
                               "multimeter delay"};
        const struct
        {
            const char *edit;
            int steps;
        } edits[] = {{"emptied key by key, Up", 1},
                     {"emptied key by key, Down", -1},
                     {"emptied key by key, PageUp", 10},
                     {"emptied key by key, wheel", 1},
                     {"emptied, Up", 1},
                     {"typed, Escape", 0},
                     {"emptied key by key, Escape", 0},
                     {"stepped, Escape", 0}};
        for (const char *box : boxes) {
            for (const char *language : {"en", "ru"}) {
                for (const auto &edit : edits)
                    QTest::addRow("%s, %s, %s", box, language, edit.edit)
                            << box << language << edit.edit << edit.steps;
            }
        }
    }

    // A step on an emptied box steps from the value the edit began with, not from a digit left
    // on the way (the 2 of 2000); Escape takes the edit back. Then a click elsewhere: the box
    // and whoever follows it end on the same number.
    void steppedOrEscapedEdit()
    {
        QFETCH(QString, box);
        QFETCH(QString, language);
        QFETCH(QString, edit);
        QFETCH(int, steps);
        TranslationLoader::instance()->load(language);
        Wired w = wired(box);
        auto *other = new QLineEdit(w.panel.get());
        w.panel->show();
        QApplication::setActiveWindow(w.panel.get());
        QVERIFY(QTest::qWaitForWindowActive(w.panel.get()));
        const double before = w.box->value();
        const QString shown = w.box->text();
        w.box->setFocus();
        QTRY_VERIFY(w.box->hasFocus());

        if (edit.startsWith(QLatin1String("emptied key by key"))) {
            QTest::keyClick(w.box, Qt::Key_End);
            for (int i = 0; i < 30 && w.box->text() != w.box->suffix(); ++i)
                QTest::keyClick(w.box, Qt::Key_Backspace);
            QCOMPARE(w.box->text(), w.box->suffix());
        } else if (edit.startsWith(QLatin1String("emptied"))) {
            QTest::keyClick(w.box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(w.box, Qt::Key_Delete);
        } else if (edit.startsWith(QLatin1String("typed"))) {
            retype(w.box, QStringLiteral("7"));
        } else {
            // "stepped, Escape" takes one Up before the Escape below.
            QTest::keyClick(w.box, Qt::Key_Up);
        }
        // PageUp is tested before Up because "PageUp" also ends with "Up".
        if (edit.endsWith(QLatin1String("PageUp"))) {
            QTest::keyClick(w.box, Qt::Key_PageUp);
        } else if (edit.endsWith(QLatin1String("Up"))) {
            QTest::keyClick(w.box, Qt::Key_Up);
        } else if (edit.endsWith(QLatin1String("Down"))) {
            QTest::keyClick(w.box, Qt::Key_Down);
        } else if (edit.endsWith(QLatin1String("wheel"))) {
            const QPoint at = w.box->rect().center();
            // An angle delta of 120 eighths of a degree is one notch upward, which the row counts
            // as a single step.
            QWheelEvent wheel(at, w.box->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w.box, &wheel);
        } else {
            QTest::keyClick(w.box, Qt::Key_Escape);
            // Escape must bring the text back to the one shown before the edit.
            QCOMPARE(w.box->text(), shown);
        }
        QTest::mouseClick(other, Qt::LeftButton);
        QTRY_VERIFY(!w.box->hasFocus());

        const double step = w.box->singleStep();
        // QAbstractSpinBox pages by ten single steps: from 5 with a step of 0.1, PageUp expects 6.
        // The result is clamped to the box's range, and Escape rows expect the start value.
        const double expected = qBound(w.box->minimum(), before + steps * step, w.box->maximum());
        // The tolerance is a hundredth of a step, so it absorbs rounding from the stepping and
        // nothing more.
        QVERIFY2(std::abs(w.box->value() - expected) < step / 100,
                 qPrintable(QStringLiteral("%1 from %2").arg(w.box->value()).arg(before)));
        // The text must be the box's own formatting of its value, with no leftover digits from the
        // edit.
        QCOMPARE(w.box->text(), w.box->textFromValue(w.box->value()) + w.box->suffix());
        if (steps != 0) {
            // A step is reported, in a box that waits for Enter too.
            QVERIFY(!w.sent->isEmpty());
        }
        if (!w.sent->isEmpty())
            QCOMPARE(w.sent->last(), w.box->value() * w.scale);
        // Escaped, a box that waits for Enter has sent nothing.
        if (steps == 0 && !w.box->keyboardTracking() && edit != QLatin1String("stepped, Escape"))
            QCOMPARE(*w.sent, QList<double>());
    }

    // The five boxes that must wait for Enter before sending.
    void setPointGoesOnceOnEnter_data()
    {
        QTest::addColumn<QString>("box");
        for (const char *box : {"supply voltage", "supply current", "miniature voltage",
                                "miniature current", "multimeter delay"})
            QTest::newRow(box) << box;
    }

    // The instrument follows only values the user chose: none while typing.
    void setPointGoesOnceOnEnter()
    {
        QFETCH(QString, box);
        Wired w = wired(box);
        // Language is not loaded here, so the row runs in whatever language is current, English
        // after any earlier row's cleanup.
        w.box->selectAll();
        for (const char *key : {"4", ".", "8"}) {
            QTest::keyClicks(w.box, QString::fromLatin1(key));
            QCOMPARE(*w.sent, QList<double>());
        }
        // Editing inside the text, in front of what is there.
        QTest::keyClick(w.box, Qt::Key_Home);
        QTest::keyClicks(w.box, QStringLiteral("1"));
        QCOMPARE(*w.sent, QList<double>());
        // Home then "1" makes 14.8 with the cursor after the 1; Backspace removes it again, so
        // Enter sends exactly 4.8, once.
        QTest::keyClick(w.box, Qt::Key_Backspace);
        QTest::keyClick(w.box, Qt::Key_Return);
        QCOMPARE(*w.sent, QList<double>({4.8}));
    }

    // Oscilloscope, dialogs, multimeter, generator and supply panels, each closed with an edit
    // still open.
    void panelGoingAwaySendsNothing_data()
    {
        QTest::addColumn<QString>("panel");
        for (const char *panel :
             {"oscilloscope panel", "trigger dialog", "channel dialog", "multimeter delay",
              "generator frequency", "generator miniature", "supply voltage", "miniature voltage"})
            QTest::newRow(panel) << panel;
    }

    // Going away, a panel hides its boxes and the focus leaves the open edit.
    void panelGoingAwaySendsNothing()
    {
        QFETCH(QString, panel);
        Shown s = shown(panel);
        s.panel->show();
        QApplication::setActiveWindow(s.panel.get());
        QVERIFY(QTest::qWaitForWindowActive(s.panel.get()));
        s.edited->setFocus();
        QTRY_VERIFY(s.edited->hasFocus());
        // Made after focus is set, so it counts only what follows from the typing and the
        // deletion.
        SignalCounter counter(s.panel.get());
        // Every case in shown gives a QDoubleSpinBox, so this cast finds the box.
        auto *edited = qobject_cast<QDoubleSpinBox *>(s.edited);
        edited->selectAll();
        QTest::keyClicks(edited, QStringLiteral("0.5"));
        // Boxes that follow the keyboard may send while typing; only sends caused by the deletion
        // itself must be absent.
        const int whileTyping = counter.count;
        // Destroys the panel with the box still focused and its text uncommitted; any send from
        // losing focus or hiding would raise the count.
        s.panel.reset();
        QCOMPARE(counter.count, whileTyping);
    }
};

QTEST_MAIN(TestTypedNumbers)
#include "tst_typednumbers.moc"
