// What a person does on the bench, end to end: the real main window on the simulated bench (or
// the demonstration), the person's clicks and keys on the controls by name, and then what each
// panel shows held against what the simulated instruments were last told. A restart is the
// program's own: the window closed and destroyed, the options read back, a new window.
#include "benchsteps.h"

#include "app/arrangementscollection.h"
#include "app/options.h"
#include "resources/digitaloscilloscoperesource.h"
#include "resources/resourcecreator.h"
#include "resources/resourceinterface.h"
#include "resources/resourcemanager.h"
#include "ui/activeviewcollection.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/pinnedviewminiaturebutton.h"
#include "ui/pinnedwrapframe.h"
#include "ui/pralunewindow.h"
#include "ui/viewbase/viewinterface.h"
#include "ui/viewselectionwidget.h"
#include "views/oscilloscope/digitaloscilloscopesettings.h"
#include "views/oscilloscope/digitaloscilloscopeview.h"
#include "views/oscilloscope/digitaloscilloscopewidget.h"
#include "views/oscilloscope/plotarea.h"
#include "views/oscilloscope/valuemarker.h"

#include "simbench/simcontrol.h"
#include "support/mainwindowchecks.h"
#include "tests/views/functiongenerator/support/generatortesthelpers.h"
#include "tests/views/oscilloscope/support/curvecover.h"
#include "tests/views/support/modalanswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <tuple>

namespace {

const QString Supply = QStringLiteral("Power Supply");
const QString Generator = QStringLiteral("Function Generator");
const QString Meter = QStringLiteral("Digital Multimeter");
const QString Scope = QStringLiteral("Digital Oscilloscope");

// Where the example bench puts its instruments.
const std::string Carrier = "VXI0::1::INSTR";
const std::string SupplyResource = "TCPIP0::192.168.1.20::INSTR";
constexpr int GeneratorSlot = 1;
constexpr double SupplyLoadOhms = 10.0;
// The sine each oscilloscope of the example bench sees on channel 1 (peak volts, hertz);
// channel 2 gets half of it, a quarter period later.
struct BenchSine
{
    double peak;
    double frequency;
};
constexpr BenchSine Hx9Sine {1.5, 2000.0};
constexpr BenchSine Hx2Sine {0.8, 1000.0};
// The demonstration's sine of either model, sin(6280 t), under a noise of up to 0.1 V.
constexpr BenchSine DemoSine {2.0, 6280.0 / (2.0 * M_PI)};

// The simulated bench's steady multimeter reading per driver function code (frequency, period,
// 4-wire and 2-wire resistance, AC and DC voltage, AC and DC current), with a ripple of 1e-4.
constexpr double MeterReadings[] = {1000.0, 0.001, 1000.0, 1000.2, 0.7071, 1.0, 0.1, 0.05};

enum class Task { Supply, GeneratorStandard, GeneratorFile, Oscilloscope, Multimeter, Workspace };

} // namespace

Q_DECLARE_METATYPE(Task)

class TestBenchTasks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void task_data();
    void task();
    void generatorLooks();
    void closedAndReopened_data();
    void closedAndReopened();
    void meterAutomaticRange();
    void meterPastItsRange();
    void backspaceEdit_data();
    void backspaceEdit();
    void miniatureClosedWithOpenEdit_data();
    void miniatureClosedWithOpenEdit();
    void miniaturePowerWithOpenEdit_data();
    void miniaturePowerWithOpenEdit();
    void stoppedTimeBaseAcrossRestart();

private:
    void start(bool simulated);
    void restart();
    PraluneWindow &window() { return *m_window; }
    // A view that is not there is told as a warning and answered with nullptr, for the caller
    // to fail its row with and the table to go on with the next.
    QWidget *open(const QString &viewType);
    std::shared_ptr<ViewInterface> view(const QString &viewType);
    QWidget *panel(const QString &viewType);
    QWidget *miniature(const QString &viewType);

    void supply();
    void generatorStandard();
    void generatorFile();
    void oscilloscope();
    void multimeter();
    void workspace();
    // Closes the view as the road says: "miniature" by its miniature's close button, with
    // another view maximized; "arrangement" by applying one that holds only the multimeter.
    void closeView(const QString &viewType, const QString &road);

    // Checks of what a panel shows against what its instrument got.
    void supplyAgrees();
    void generatorAgrees();
    void scopeAgrees(const QString &when);
    // Not a check: the window for a person to look at, when asked for.
    void picture(const QString &moment);

    std::unique_ptr<PraluneWindow> m_window;
    bool m_simulated = true;
    // The home of this run: its settings and the waveform files it imports, which a run before
    // (or one of another build at the same time) would otherwise leave or take away.
    QTemporaryDir m_home;
};

void TestBenchTasks::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    QVERIFY(prepareWindowTests());
}

void TestBenchTasks::init()
{
    // Each task starts with no stored instrument state: a state left by the task before would be
    // restored when its view opens.
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).removeRecursively();
}

void TestBenchTasks::cleanup()
{
    m_window.reset();
    resetWindowTests();
}

void TestBenchTasks::start(bool simulated)
{
    m_simulated = simulated;
    Options options = load_from_cache();
    options.app_language = QStringLiteral("en");
    save_to_cache(options);
    startProgram(m_window, simulated);
}

// Close as the person closes it, the program's last act, and a new start with the same home.
void TestBenchTasks::restart()
{
    closeProgram(m_window);
    if (QTest::currentTestFailed())
        return;
    // A closed module is called no more until it is opened again: its session is gone.
    if (m_simulated) {
        QStringList closed;
        for (const simbench::CallRecord &call : simbench::callLog()) {
            const QString function = QString::fromStdString(call.function);
            const QString library = function.section(QLatin1Char('_'), 0, 0);
            if (function.endsWith(QLatin1String("_init")))
                closed.removeAll(library);
            QVERIFY2(!closed.contains(library),
                     qPrintable(QStringLiteral("%1 called after %2_close").arg(function, library)));
            if (function.endsWith(QLatin1String("_close")))
                closed << library;
        }
    }
    startProgramAgain(m_window, m_simulated);
}

std::shared_ptr<ViewInterface> TestBenchTasks::view(const QString &viewType)
{
    const ActiveViewCollection *views = instruments(window())->activeViews();
    for (unsigned i = 0; i < views->size(); ++i) {
        if (views->at(i)->type() == viewType)
            return views->at(i);
    }
    qWarning("no open view %s", qPrintable(viewType));
    return nullptr;
}

QWidget *TestBenchTasks::panel(const QString &viewType)
{
    const auto shown = view(viewType);
    return shown ? shown->fullScreenUserInterface() : nullptr;
}

QWidget *TestBenchTasks::miniature(const QString &viewType)
{
    const auto shown = view(viewType);
    return shown ? shown->pinnedUserInterface() : nullptr;
}

// Picks the view's card on the selection page (reached through the tool bar's pin button when
// a view is maximized), as a person does; the panel it opens.
QWidget *TestBenchTasks::open(const QString &viewType)
{
    InstrumentsContentWidget *content = instruments(window());
    if (content->activeViews()->getMaximizedView())
        QTest::mouseClick(window().findChild<QPushButton *>("pinButton"), Qt::LeftButton);
    // Cards of a rebuilt list go on the next turn of the event loop, before a person looks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The cards stand in the order of the resources the free modules offer.
    ResourceCreator creator;
    QStringList offered;
    for (const QString &type : creator.availableTypes()) {
        for (const auto &resource : creator.create(type)) {
            if (ResourceManager::instance()->canOccupy(resource))
                offered << resource->viewType();
        }
    }
    QLayout *cards = window().findChild<ViewSelectionWidget *>()->layout();
    const int index = offered.indexOf(viewType);
    if (index < 0 || index >= cards->count() || cards->count() != offered.size()) {
        qWarning("no card for %s", qPrintable(viewType));
        return nullptr;
    }
    QTest::mouseClick(qobject_cast<PinnedViewMiniatureButton *>(cards->itemAt(index)->widget()),
                      Qt::LeftButton);
    const auto maximized = content->activeViews()->getMaximizedView();
    if (!maximized || maximized->type() != viewType) {
        qWarning("the card opened no %s", qPrintable(viewType));
        return nullptr;
    }
    QCoreApplication::processEvents();
    return maximized->fullScreenUserInterface();
}

void TestBenchTasks::task_data()
{
    QTest::addColumn<Task>("task");
    QTest::addColumn<bool>("simulated");
    QTest::newRow("supply") << Task::Supply << true;
    QTest::newRow("generator, standard") << Task::GeneratorStandard << true;
    QTest::newRow("generator, waveform file") << Task::GeneratorFile << true;
    QTest::newRow("oscilloscope") << Task::Oscilloscope << true;
    QTest::newRow("multimeter") << Task::Multimeter << true;
    QTest::newRow("whole workspace across a restart") << Task::Workspace << true;
    QTest::newRow("demonstration: whole workspace across a restart") << Task::Workspace << false;
}

void TestBenchTasks::task()
{
    QFETCH(Task, task);
    QFETCH(bool, simulated);
    start(simulated);
    if (QTest::currentTestFailed())
        return;
    switch (task) {
    case Task::Supply:
        supply();
        break;
    case Task::GeneratorStandard:
        generatorStandard();
        break;
    case Task::GeneratorFile:
        generatorFile();
        break;
    case Task::Oscilloscope:
        oscilloscope();
        break;
    case Task::Multimeter:
        multimeter();
        break;
    case Task::Workspace:
        workspace();
        break;
    }
}

// --- supply ----------------------------------------------------------------------------------

void TestBenchTasks::supplyAgrees()
{
    const double voltage = setting(SupplyResource, 0, "voltage");
    const double current = setting(SupplyResource, 0, "current");
    const bool enabled = setting(SupplyResource, 0, "enabled") == 1.0;
    QWidget *form = panel(Supply);
    QWidget *mini = miniature(Supply);
    QVERIFY(form && mini);
    for (QWidget *shown : {form, mini}) {
        QCOMPARE(shownValue(child<QDoubleSpinBox>(shown, "voltageVekDoubleSpinBox")), voltage);
        QCOMPARE(shownValue(child<QDoubleSpinBox>(shown, "currentVekDoubleSpinBox")), current);
        QCOMPARE(child<QAbstractButton>(shown, "stopStartModeToolButton")->isChecked(), enabled);
    }
    // The output drives the bench's load at the set point or the limit, whichever is lower.
    const double output = enabled ? std::min(voltage, current * SupplyLoadOhms) : 0.0;
    const QString readback = QString::number(output, 'f', 2);
    const QString currentReadback = QString::number(output / SupplyLoadOhms, 'f', 2);
    for (QWidget *shown : {form, mini}) {
        QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(shown, "voltageViewLabel")->text(), readback,
                                  settleMs);
        QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(shown, "currentViewLabel")->text(), currentReadback,
                                  settleMs);
    }
}

void TestBenchTasks::supply()
{
    QWidget *form = open(Supply);
    QVERIFY(form);
    typeInto(form, "voltageVekDoubleSpinBox", "5.000");
    typeInto(form, "currentVekDoubleSpinBox", "0.500");
    click(form, "stopStartModeToolButton");
    QCOMPARE(setting(SupplyResource, 0, "voltage"), 5.0);
    QCOMPARE(setting(SupplyResource, 0, "current"), 0.5);
    QCOMPARE(setting(SupplyResource, 0, "enabled"), 1.0);
    supplyAgrees();
    typeInto(form, "voltageVekDoubleSpinBox", "12");
    QTRY_COMPARE_WITH_TIMEOUT(setting(SupplyResource, 0, "voltage"), 12.0, settleMs);
    supplyAgrees();
    click(form, "stopStartModeToolButton");
    QCOMPARE(setting(SupplyResource, 0, "enabled"), 0.0);
    supplyAgrees();
}

// --- generator -------------------------------------------------------------------------------

// What a channel of the generator plays, as the module was told: the sine's frequency and peak,
// or the period and swing of the table it plays; nothing for a table of one sample (a level).
// A table's period is whole samples, so it plays the frequency asked for within a sample or
// two of its length: that is how near a box can be to it.
struct Played
{
    double frequency = qQNaN();
    double peakToPeak = qQNaN();
    double tolerance = 1e-9;
};

static Played played(int ch)
{
    const auto module = simbench::settings(Carrier, GeneratorSlot);
    auto got = [&](const char *name) {
        const auto found = module.find("ch" + std::to_string(ch) + "." + name);
        return found == module.end() ? qQNaN() : QString::fromStdString(found->second).toDouble();
    };
    if (got("generator") == 0.0)
        return {got("frequency"), 2.0 * got("amplitude")};
    const auto tables = simbench::callLog("zqkw7_afg_setData");
    for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
        if (table->args.at(0) != std::to_string(ch))
            continue;
        if (table->data.size() < 2)
            return {};
        const double period = double(table->data.size()) * std::stod(table->args.at(3));
        const auto [low, high] = std::minmax_element(table->data.begin(), table->data.end());
        return {1.0 / period, *high - *low, 2.0 / double(table->data.size())};
    }
    return {};
}

// Every box that shows a channel's frequency, amplitude and offset, read as a person reads
// them, against what the module's channel plays, for both channels.
void TestBenchTasks::generatorAgrees()
{
    // The generator applies what changed every half second.
    settle(600);
    QWidget *form = panel(Generator);
    QWidget *mini = miniature(Generator);
    QVERIFY(form && mini);
    const auto halves = child<QWidget>(form, "channelMultiSwitch")->findChildren<QPushButton *>();
    QCOMPARE(halves.size(), 2);
    const auto module = simbench::settings(Carrier, GeneratorSlot);
    for (int ch = 0; ch < 2; ++ch) {
        QTest::mouseClick(halves.at(ch), Qt::LeftButton);
        const QString where = QStringLiteral("channel %1").arg(ch + 1);
        auto got = [&](const char *name) {
            const auto found = module.find("ch" + std::to_string(ch) + "." + name);
            return found == module.end() ? qQNaN()
                                         : QString::fromStdString(found->second).toDouble();
        };
        auto miniBox = [&](const char *pattern) {
            return child<QWidget>(mini, QString::fromLatin1(pattern).arg(ch + 1).toLatin1());
        };
        // The waveform's frequency and swing reach the module while the channel plays one of
        // the standard functions; a table is played at its sampling rate, to a sample.
        const Played signal = played(ch);
        if (got("output") == 1.0 && setting(Carrier, GeneratorSlot, "mode") == 0.0
            && !std::isnan(signal.frequency))
            [&] {
                const double tolerance = signal.tolerance;
                const double frequency =
                        shownHertz(child<QDoubleSpinBox>(form, "frequencyDoubleSpinBox"),
                                   child<QComboBox>(form, "frequencyUnitsComboBox"));
                QVERIFY2(near(frequency, signal.frequency, tolerance),
                         qPrintable(QStringLiteral("%1: frequency shows %2 Hz, the module plays "
                                                   "%3")
                                            .arg(where)
                                            .arg(frequency)
                                            .arg(signal.frequency)));
                const double miniFrequency = shownHertz(
                        qobject_cast<QDoubleSpinBox *>(miniBox("frequencyChannel%1DoubleSpinBox")),
                        qobject_cast<QComboBox *>(miniBox("frequencyChannel%1UnitsComboBox")));
                QVERIFY2(near(miniFrequency, signal.frequency, tolerance),
                         qPrintable(QStringLiteral("%1: the miniature shows %2 Hz, the module "
                                                   "plays %3")
                                            .arg(where)
                                            .arg(miniFrequency)
                                            .arg(signal.frequency)));
                // The panel shows peak to peak.
                const double amplitude =
                        shownValue(child<QDoubleSpinBox>(form, "amplitudeDoubleSpinBox"));
                QVERIFY2(near(amplitude, signal.peakToPeak, tolerance),
                         qPrintable(QStringLiteral("%1: amplitude shows %2 Vpp, the module "
                                                   "plays %3 Vpp")
                                            .arg(where)
                                            .arg(amplitude)
                                            .arg(signal.peakToPeak)));
            }();
        // Both pages' offset boxes and the miniature's show the offset the output gets.
        [&] {
            const double offset = got("offset");
            for (const char *box : {"dcOffsetDoubleSpinBox", "awgDCOffsetDoubleSpinBox"}) {
                const double shown = shownValue(child<QDoubleSpinBox>(form, box));
                QVERIFY2(near(shown, offset, 1e-9),
                         qPrintable(QStringLiteral("%1: %2 shows %3, the module got %4")
                                            .arg(where, box)
                                            .arg(shown)
                                            .arg(offset)));
            }
            const double shown = shownValue(
                    qobject_cast<QDoubleSpinBox *>(miniBox("dcOffsetChannel%1DoubleSpinBox")));
            QVERIFY2(near(shown, offset, 1e-9),
                     qPrintable(QStringLiteral("%1: the miniature's offset shows %2, the module "
                                               "got %3")
                                        .arg(where)
                                        .arg(shown)
                                        .arg(offset)));
        }();
    }
    QTest::mouseClick(halves.at(0), Qt::LeftButton);
}

void TestBenchTasks::generatorStandard()
{
    QWidget *form = open(Generator);
    QVERIFY(form);
    click(form, "immediateStartButton");
    QVERIFY(child<QAbstractButton>(form, "immediateStartButton")->isChecked());
    click(form, "sineToolButton");
    QVERIFY(choose(child<QComboBox>(form, "frequencyUnitsComboBox"), QStringLiteral("kHz")));
    typeInto(form, "frequencyDoubleSpinBox", "1");
    typeInto(form, "amplitudeDoubleSpinBox", "2");
    typeInto(form, "dcOffsetDoubleSpinBox", "0.5");
    QTRY_COMPARE_WITH_TIMEOUT(setting(Carrier, GeneratorSlot, "ch0.frequency"), 1000.0, settleMs);
    QTRY_COMPARE_WITH_TIMEOUT(setting(Carrier, GeneratorSlot, "ch0.amplitude"), 1.0, settleMs);
    QTRY_COMPARE_WITH_TIMEOUT(setting(Carrier, GeneratorSlot, "ch0.offset"), 0.5, settleMs);
    generatorAgrees();

    // In hertz the box shows "1,000.00": typed back exactly as shown it means 1 kHz still; and
    // emptied and left for another box, it goes back to what it was. Each time the module gets
    // what the box shows, and that is 1 kHz.
    [&] {
        auto *frequency = child<QDoubleSpinBox>(form, "frequencyDoubleSpinBox");
        auto *units = child<QComboBox>(form, "frequencyUnitsComboBox");
        QVERIFY(choose(units, QStringLiteral("Hz")));
        const QString asShown = frequency->text();
        typeInto(frequency, asShown);
        QTRY_COMPARE_WITH_TIMEOUT(setting(Carrier, GeneratorSlot, "ch0.frequency"),
                                  shownHertz(frequency, units), settleMs);
        QVERIFY2(shownHertz(frequency, units) == 1000.0,
                 qPrintable(QStringLiteral("\"%1\" typed back: the box shows %2, the module "
                                           "got %3 Hz")
                                    .arg(asShown, frequency->text())
                                    .arg(setting(Carrier, GeneratorSlot, "ch0.frequency"))));
    }();
    [&] {
        auto *frequency = child<QDoubleSpinBox>(form, "frequencyDoubleSpinBox");
        auto *units = child<QComboBox>(form, "frequencyUnitsComboBox");
        typeInto(frequency, QStringLiteral("1000"));
        QTest::mouseClick(frequency, Qt::LeftButton);
        QTest::keyClick(frequency, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(frequency, Qt::Key_Delete);
        QTest::mouseClick(child<QWidget>(form, "amplitudeDoubleSpinBox"), Qt::LeftButton);
        QVERIFY(!frequency->hasFocus());
        QTRY_COMPARE_WITH_TIMEOUT(setting(Carrier, GeneratorSlot, "ch0.frequency"),
                                  shownHertz(frequency, units), settleMs);
        QVERIFY2(shownHertz(frequency, units) == 1000.0,
                 qPrintable(QStringLiteral("emptied and left: the box shows %1, the module got "
                                           "%2 Hz")
                                    .arg(frequency->text())
                                    .arg(setting(Carrier, GeneratorSlot, "ch0.frequency"))));
    }();
    typeInto(form, "frequencyDoubleSpinBox", "1000");

    // Amplitude modulation: the module is told, the carrier's values stay.
    click(form, "amplitudeModulationButton");
    QTRY_COMPARE_WITH_TIMEOUT(setting(Carrier, GeneratorSlot, "ch0.modulation"), 2.0, settleMs);
    generatorAgrees();

    // A square at 25 %: the module plays a table whose high part is a quarter of it.
    click(form, "rectangularToolButton");
    typeInto(form, "dutyCycleDoubleSpinBox", "25");
    QTRY_VERIFY_WITH_TIMEOUT(!simbench::callLog("zqkw7_afg_setData").empty(), settleMs);
    const auto tables = simbench::callLog("zqkw7_afg_setData");
    const std::vector<double> &table = tables.back().data;
    QVERIFY(!table.empty());
    const double high = *std::max_element(table.begin(), table.end());
    const double highShare =
            double(std::count(table.begin(), table.end(), high)) / double(table.size());
    QVERIFY2(near(highShare * 100.0,
                  shownValue(child<QDoubleSpinBox>(form, "dutyCycleDoubleSpinBox")), 0.05),
             qPrintable(
                     QStringLiteral("duty shows %1 %, the module's table is high for %2 %")
                             .arg(shownValue(child<QDoubleSpinBox>(form, "dutyCycleDoubleSpinBox")))
                             .arg(highShare * 100.0)));
    generatorAgrees();

    // An offset typed on one page, then the other page: the offset the output gets is the one
    // both pages show, either way round.
    click(form, "sineToolButton");
    typeInto(form, "dcOffsetDoubleSpinBox", "0.3");
    QTRY_COMPARE_WITH_TIMEOUT(setting(Carrier, GeneratorSlot, "ch0.offset"), 0.3, settleMs);
    click(form, "awgToolButton");
    generatorAgrees();
    typeInto(form, "awgDCOffsetDoubleSpinBox", "0.2");
    QTRY_COMPARE_WITH_TIMEOUT(setting(Carrier, GeneratorSlot, "ch0.offset"), 0.2, settleMs);
    click(form, "sineToolButton");
    generatorAgrees();
}

// Every look of the generator that has a frequency and an amplitude: each periodic function on
// each channel, with a frequency and a swing of its own typed into it. The module plays what was
// typed, and every box shows what the module plays.
void TestBenchTasks::generatorLooks()
{
    start(true);
    if (QTest::currentTestFailed())
        return;
    QWidget *form = open(Generator);
    QVERIFY(form);
    const auto halves = child<QWidget>(form, "channelMultiSwitch")->findChildren<QPushButton *>();
    QCOMPARE(halves.size(), 2);
    for (int ch = 0; ch < 2; ++ch) {
        QTest::mouseClick(halves.at(ch), Qt::LeftButton);
        auto *on =
                child<QCheckBox>(form, QStringLiteral("channel%1CheckBox").arg(ch + 1).toLatin1());
        if (!on->isChecked())
            tick(on);
        QVERIFY(on->isChecked());
    }
    click(form, "immediateStartButton");
    const char *functions[] = {"sineToolButton",         "squareToolButton",
                               "rectangularToolButton",  "triangularToolButton",
                               "positiveRampToolButton", "negativeRampToolButton"};
    for (int ch = 0; ch < 2; ++ch) {
        for (int i = 0; i < int(std::size(functions)); ++i) {
            const QString look = QStringLiteral("channel %1, %2").arg(ch + 1).arg(functions[i]);
            QTest::mouseClick(halves.at(ch), Qt::LeftButton);
            click(form, functions[i]);
            QVERIFY2(child<QAbstractButton>(form, functions[i])->isChecked(), qPrintable(look));
            QVERIFY(choose(child<QComboBox>(form, "frequencyUnitsComboBox"), QStringLiteral("Hz")));
            const double frequency = 1000.0 + 250.0 * i + 50.0 * ch;
            const double amplitude = 1.0 + 0.5 * i + 0.25 * ch;
            typeInto(form, "frequencyDoubleSpinBox", QString::number(frequency));
            typeInto(form, "amplitudeDoubleSpinBox", QString::number(amplitude, 'f', 2));
            const bool reached = eventually([&] {
                const Played signal = played(ch);
                return near(signal.frequency, frequency, signal.tolerance)
                        && near(signal.peakToPeak, amplitude, signal.tolerance);
            });
            QVERIFY2(reached,
                     qPrintable(QStringLiteral("%1: %2 Hz and %3 Vpp typed, the module plays %4 "
                                               "Hz and %5 Vpp")
                                        .arg(look)
                                        .arg(frequency)
                                        .arg(amplitude)
                                        .arg(played(ch).frequency)
                                        .arg(played(ch).peakToPeak)));
            generatorAgrees();
            if (QTest::currentTestFailed()) {
                qWarning("in the look %s", qPrintable(look));
                return;
            }
        }
    }
}

void TestBenchTasks::closeView(const QString &viewType, const QString &road)
{
    if (road == QLatin1String("miniature")) {
        // Another view maximized pins this one; its miniature's close button closes it.
        QVERIFY(open(Meter));
        QWidget *frame = miniature(viewType);
        while (frame && !qobject_cast<PinnedWrapFrame *>(frame))
            frame = frame->parentWidget();
        QVERIFY(frame);
        QTest::mouseClick(frame->findChild<QPushButton *>("hideButton"), Qt::LeftButton);
    } else {
        get_cache()->arrangements->setCurrentArrangement(arrangementOf({Meter + "*"}));
    }
    QCoreApplication::processEvents();
    const ActiveViewCollection *views = instruments(window())->activeViews();
    for (unsigned i = 0; i < views->size(); ++i)
        QVERIFY2(views->at(i)->type() != viewType, qPrintable(viewType + " is still open"));
}

void TestBenchTasks::closedAndReopened_data()
{
    QTest::addColumn<QString>("viewType");
    QTest::addColumn<QString>("road");
    for (const QString &type : {Supply, Generator}) {
        for (const QString &road : {QStringLiteral("miniature"), QStringLiteral("arrangement")})
            QTest::addRow("%s, %s", qPrintable(type), qPrintable(road)) << type << road;
    }
}

// An output switched on, its view closed and opened again from its card: the panel's run
// switch says what the instrument does, and switching it works from there.
void TestBenchTasks::closedAndReopened()
{
    QFETCH(QString, viewType);
    QFETCH(QString, road);
    start(true);
    if (QTest::currentTestFailed())
        return;
    const bool supply = viewType == Supply;
    // Whether the instrument gives its output, and whether the panel says it does.
    auto running = [&] {
        return supply ? setting(SupplyResource, 0, "enabled") == 1.0
                      : setting(Carrier, GeneratorSlot, "running") == 1.0;
    };
    auto shownRunning = [&](QWidget *form) {
        if (supply)
            return child<QAbstractButton>(form, "stopStartModeToolButton")->isChecked();
        return child<QAbstractButton>(form, "immediateStartButton")->isChecked()
                || child<QAbstractButton>(form, "delayedStartButton")->isChecked()
                || child<QAbstractButton>(form, "triggerStartButton")->isChecked();
    };
    QWidget *form = open(viewType);
    QVERIFY(form);
    if (supply) {
        typeInto(form, "voltageVekDoubleSpinBox", "5");
        typeInto(form, "currentVekDoubleSpinBox", "0.5");
        click(form, "stopStartModeToolButton");
    } else {
        click(form, "immediateStartButton");
    }
    QVERIFY(running());
    QVERIFY(shownRunning(form));

    closeView(viewType, road);
    if (QTest::currentTestFailed())
        return;
    form = open(viewType);
    QVERIFY(form);
    settle();
    QVERIFY2(shownRunning(form) == running(),
             qPrintable(QStringLiteral("reopened: the panel shows the output %1, the instrument "
                                       "has it %2")
                                .arg(shownRunning(form) ? "on" : "off")
                                .arg(running() ? "on" : "off")));
    QVERIFY(!running());
    if (supply) {
        // The readback says the same: no output.
        QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(form, "voltageViewLabel")->text(),
                                  QStringLiteral("0.00"), settleMs);
        // Switched on again, the instrument gives the set points the panel shows.
        click(form, "stopStartModeToolButton");
        QVERIFY(running());
        QCOMPARE(setting(SupplyResource, 0, "voltage"),
                 shownValue(child<QDoubleSpinBox>(form, "voltageVekDoubleSpinBox")));
    } else {
        click(form, "immediateStartButton");
        QVERIFY(running());
        QVERIFY(shownRunning(form));
    }
}

// The multimeter in automatic range, as it starts: each reading shows with the digits of the
// smallest range that holds it, as a range-switching meter shows it, in the panel and the
// miniature. At the largest range a reading of a kilohm kept two of its digits.
void TestBenchTasks::meterAutomaticRange()
{
    start(true);
    if (QTest::currentTestFailed())
        return;
    QWidget *form = open(Meter);
    QVERIFY(form);
    QCOMPARE(child<QComboBox>(form, "rangeFuctionsComboBox")->currentIndex(), 0);
    click(form, "autoStartModeToolButton");
    QWidget *mini = miniature(Meter);
    QVERIFY(mini);
    struct Function
    {
        const char *button;
        int code;
    };
    const Function functions[] = {{"twoWireResistanceToolButton", 3},
                                  {"fourWireResistanceToolButton", 2},
                                  {"directVoltageToolButton", 5},
                                  {"alternatingVoltageToolButton", 4}};
    for (const Function &f : functions) {
        click(form, f.button);
        QTRY_COMPARE_WITH_TIMEOUT(setting(Carrier, 3, "function"), double(f.code), settleMs);
        QCOMPARE(setting(Carrier, 3, "autorange"), 1.0);
        const double reading = MeterReadings[f.code];
        for (const auto &[root, value, units] :
             {std::make_tuple(form, "currentValueCentralViewLabel", "dimentionsCentralViewLabel"),
              std::make_tuple(mini, "currentValueViewLabel", "dimensionViewLabel")}) {
            auto number = [&] { return child<QLabel>(root, value)->text(); };
            auto unit = [&] { return child<QLabel>(root, units)->text(); };
            // The reading within its ripple, to the last digit of a range that holds it.
            const bool readable = eventually([&] {
                return near(shownNumber(number() + QLatin1Char(' ') + unit()), reading, 2e-4)
                        && shownResolution(number(), unit()) <= 2e-5 * reading;
            });
            QVERIFY2(readable,
                     qPrintable(QStringLiteral("%1: %2 reads \"%3 %4\" for %5")
                                        .arg(f.button, root == form ? "the panel" : "the miniature",
                                             number(), unit())
                                        .arg(reading)));
        }
    }
}

// The multimeter given, in its miniature, a range its reading lies past: the module gets the
// range and reports over range, and the miniature and the panel both say so; back in automatic
// range both read the module again. Maximized by the miniature's own button, in continuity the
// reading of a kilohm puts the blue frame round both readings, and a restart brings the
// function, the module's setting and the frame back.
void TestBenchTasks::meterPastItsRange()
{
    start(true);
    if (QTest::currentTestFailed())
        return;
    QWidget *form = open(Meter);
    QVERIFY(form);
    click(form, "autoStartModeToolButton");
    click(form, "twoWireResistanceToolButton");
    QTRY_COMPARE_WITH_TIMEOUT(setting(Carrier, 3, "function"), 3.0, settleMs);
    QVERIFY(open(Generator)); // the multimeter goes to the row
    QWidget *mini = miniature(Meter);
    QVERIFY(mini && mini->isVisible());
    auto reads = [](QWidget *root, const char *value, const char *units) -> QString {
        return child<QLabel>(root, value)->text() + QLatin1Char(' ')
                + child<QLabel>(root, units)->text();
    };
    auto panelReads = [&]() -> QString {
        return reads(form, "currentValueCentralViewLabel", "dimentionsCentralViewLabel");
    };
    auto miniatureReads = [&]() -> QString {
        return reads(mini, "currentValueViewLabel", "dimensionViewLabel");
    };

    auto *miniRanges = child<QComboBox>(mini, "rangeComboBox");
    QVERIFY(chooseIndex(miniRanges, 1)); // the 100 ohm range
    QTRY_COMPARE_WITH_TIMEOUT(setting(Carrier, 3, "autorange"), 0.0, settleMs);
    QCOMPARE(setting(Carrier, 3, "range"), 100.0);
    QCOMPARE(child<QComboBox>(form, "rangeFuctionsComboBox")->currentText(),
             miniRanges->currentText());
    const QString over = QStringLiteral("    OVER ");
    QVERIFY2(eventually([&] { return panelReads() == over && miniatureReads() == over; }),
             qPrintable(QStringLiteral("1000.2 ohms on the 100 ohm range: the panel reads \"%1\", "
                                       "the miniature \"%2\"")
                                .arg(panelReads(), miniatureReads())));

    QVERIFY(chooseIndex(miniRanges, 0));
    QTRY_COMPARE_WITH_TIMEOUT(setting(Carrier, 3, "autorange"), 1.0, settleMs);
    const double reading = MeterReadings[3];
    QVERIFY2(eventually([&] {
                 return near(shownNumber(panelReads()), reading, 2e-4)
                         && near(shownNumber(miniatureReads()), reading, 2e-4);
             }),
             qPrintable(QStringLiteral("automatic range: the panel reads \"%1\", the miniature "
                                       "\"%2\", the module %3")
                                .arg(panelReads(), miniatureReads())
                                .arg(reading)));

    // The blue frame's left and top edges, half its width in.
    auto framed = [](QWidget *root, const char *value) {
        const QImage picture = child<QLabel>(root, value)->grab().toImage();
        const QColor blue(0x90, 0xCA, 0xF9);
        return picture.pixelColor(2, picture.height() / 2) == blue
                && picture.pixelColor(picture.width() / 2, 2) == blue;
    };
    QWidget *frame = mini->parentWidget();
    while (frame && !qobject_cast<PinnedWrapFrame *>(frame))
        frame = frame->parentWidget();
    QVERIFY(frame);
    QTest::mouseClick(frame->findChild<QPushButton *>("maximaizeButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(form->isVisible(), settleMs);
    click(form, "continuityToolButton");
    QVERIFY(eventually([&] { return framed(form, "currentValueCentralViewLabel"); }));
    QCOMPARE(setting(Carrier, 3, "function"), 3.0);
    QTest::mouseClick(window().findChild<QPushButton *>("pinButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(mini->isVisible(), settleMs);
    QVERIFY(eventually([&] { return framed(mini, "currentValueViewLabel"); }));

    restart();
    if (QTest::currentTestFailed())
        return;
    form = panel(Meter);
    mini = miniature(Meter);
    QVERIFY(form && mini);
    QVERIFY(child<QAbstractButton>(form, "continuityToolButton")->isChecked());
    click(form, "autoStartModeToolButton");
    QTRY_COMPARE_WITH_TIMEOUT(setting(Carrier, 3, "function"), 3.0, settleMs);
    QCOMPARE(setting(Carrier, 3, "autorange"), 1.0);
    QVERIFY(eventually([&] { return framed(mini, "currentValueViewLabel"); }));
}

void TestBenchTasks::backspaceEdit_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("leave");
    for (const QString &where : {QStringLiteral("panel"), QStringLiteral("miniature")}) {
        for (const QString &leave :
             {QStringLiteral("Enter"), QStringLiteral("Tab"), QStringLiteral("click")})
            QTest::addRow("%s, %s", qPrintable(where), qPrintable(leave)) << where << leave;
    }
}

// The generator's frequency, its output playing, emptied with Backspace key by key and left:
// the box goes back to the frequency it had before the edit, and the module plays it again,
// though each key sent the number left in the box.
void TestBenchTasks::backspaceEdit()
{
    QFETCH(QString, where);
    QFETCH(QString, leave);
    start(true);
    if (QTest::currentTestFailed())
        return;
    QWidget *form = open(Generator);
    QVERIFY(form);
    click(form, "immediateStartButton");
    QVERIFY(choose(child<QComboBox>(form, "frequencyUnitsComboBox"), QStringLiteral("Hz")));
    typeInto(form, "frequencyDoubleSpinBox", "2000");
    QTRY_COMPARE_WITH_TIMEOUT(setting(Carrier, GeneratorSlot, "ch0.frequency"), 2000.0, settleMs);
    QWidget *root = form;
    if (where == QLatin1String("miniature")) {
        QVERIFY(open(Meter));
        root = miniature(Generator);
        QVERIFY(root);
    }
    const bool panel = root == form;
    auto *box = child<QDoubleSpinBox>(
            root, panel ? "frequencyDoubleSpinBox" : "frequencyChannel1DoubleSpinBox");
    auto *units = child<QComboBox>(
            root, panel ? "frequencyUnitsComboBox" : "frequencyChannel1UnitsComboBox");
    const double before = shownHertz(box, units);
    QCOMPARE(before, 2000.0);

    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_End);
    for (int i = box->text().size(); i > 0; --i)
        QTest::keyClick(box, Qt::Key_Backspace);
    // Emptied: no number is left in it.
    QVERIFY2(std::isnan(shownNumber(box->text())), qPrintable(box->text()));
    if (leave == QLatin1String("Enter"))
        QTest::keyClick(box, Qt::Key_Return);
    else if (leave == QLatin1String("Tab"))
        QTest::keyClick(box, Qt::Key_Tab);
    else
        QTest::mouseClick(
                child<QWidget>(root,
                               panel ? "amplitudeDoubleSpinBox" : "dcOffsetChannel1DoubleSpinBox"),
                Qt::LeftButton);
    settle(600);
    QVERIFY2(shownHertz(box, units) == before,
             qPrintable(QStringLiteral("emptied and left with %1: the box shows %2")
                                .arg(leave, box->text())));
    QTRY_COMPARE_WITH_TIMEOUT(setting(Carrier, GeneratorSlot, "ch0.frequency"), before, settleMs);
}

void TestBenchTasks::miniatureClosedWithOpenEdit_data()
{
    QTest::addColumn<QString>("viewType");
    QTest::newRow("supply, a voltage typed") << Supply;
    QTest::newRow("generator, a frequency typed") << Generator;
}

// A number typed into a miniature and not confirmed, then the miniature's close button: the
// instrument is not told, and the view opened again shows what the instrument had.
void TestBenchTasks::miniatureClosedWithOpenEdit()
{
    QFETCH(QString, viewType);
    start(true);
    if (QTest::currentTestFailed())
        return;
    const bool supply = viewType == Supply;
    QWidget *form = open(viewType);
    QVERIFY(form);
    if (supply) {
        typeInto(form, "voltageVekDoubleSpinBox", "5");
        typeInto(form, "currentVekDoubleSpinBox", "1");
        click(form, "stopStartModeToolButton");
        QCOMPARE(setting(SupplyResource, 0, "voltage"), 5.0);
    } else {
        click(form, "immediateStartButton");
        QVERIFY(choose(child<QComboBox>(form, "frequencyUnitsComboBox"), QStringLiteral("Hz")));
        typeInto(form, "frequencyDoubleSpinBox", "2000");
        QTRY_COMPARE_WITH_TIMEOUT(setting(Carrier, GeneratorSlot, "ch0.frequency"), 2000.0,
                                  settleMs);
    }
    QVERIFY(open(Meter));
    QWidget *mini = miniature(viewType);
    QVERIFY(mini);
    auto *box = child<QAbstractSpinBox>(
            mini, supply ? "voltageVekDoubleSpinBox" : "frequencyChannel1DoubleSpinBox");
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, supply ? "7" : "0");
    simbench::clearCallLog();
    QWidget *frame = mini;
    while (frame && !qobject_cast<PinnedWrapFrame *>(frame))
        frame = frame->parentWidget();
    QVERIFY(frame);
    QTest::mouseClick(frame->findChild<QPushButton *>("hideButton"), Qt::LeftButton);
    settle(600);
    // Nothing of the edit reached the instrument.
    if (supply) {
        QVERIFY(simbench::callLog("zqvolta_ConfigureOutputRange").empty());
        QCOMPARE(setting(SupplyResource, 0, "voltage"), 5.0);
    } else {
        // The generator follows the keyboard: a batch may go out as the edit is dropped, with
        // the frequency the box went back to.
        for (const simbench::CallRecord &call : simbench::callLog("zqkw7_config_afg")) {
            if (call.args.at(0) == "0")
                QCOMPARE(QString::fromStdString(call.args.at(2)).toDouble(), 2000.0);
        }
        QCOMPARE(setting(Carrier, GeneratorSlot, "ch0.frequency"), 2000.0);
    }
    form = open(viewType);
    QVERIFY(form);
    if (supply)
        QCOMPARE(shownValue(child<QDoubleSpinBox>(form, "voltageVekDoubleSpinBox")), 5.0);
    else
        QCOMPARE(shownHertz(child<QDoubleSpinBox>(form, "frequencyDoubleSpinBox"),
                            child<QComboBox>(form, "frequencyUnitsComboBox")),
                 2000.0);
}

void TestBenchTasks::miniaturePowerWithOpenEdit_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<double>("voltage");
    QTest::addColumn<double>("current");
    QTest::newRow("7 typed in V") << "voltageVekDoubleSpinBox"
                                  << "7" << 7.0 << 0.5;
    QTest::newRow("0,2 typed in A") << "currentVekDoubleSpinBox"
                                    << "0,2" << 5.0 << 0.2;
    QTest::newRow("V emptied") << "voltageVekDoubleSpinBox"
                               << "" << 5.0 << 0.5;
}

// The supply at 5 V and 0.5 A, output off, pinned beside the multimeter; a number typed into its
// miniature or the box emptied, no Enter, then the miniature's power button: the output goes on
// at the set point the miniature shows, and the panels and the readback agree with the module.
void TestBenchTasks::miniaturePowerWithOpenEdit()
{
    QFETCH(QString, box);
    QFETCH(QString, edit);
    QFETCH(double, voltage);
    QFETCH(double, current);
    start(true);
    if (QTest::currentTestFailed())
        return;
    QWidget *form = open(Supply);
    QVERIFY(form);
    typeInto(form, "voltageVekDoubleSpinBox", "5");
    typeInto(form, "currentVekDoubleSpinBox", "0.5");
    // The output is off: never switched on since the start.
    QVERIFY(setting(SupplyResource, 0, "enabled") != 1.0);
    QVERIFY(open(Meter));
    QWidget *mini = miniature(Supply);
    QVERIFY(mini);
    auto *edited = child<QDoubleSpinBox>(mini, qPrintable(box));
    auto *power = child<QAbstractButton>(mini, "stopStartModeToolButton");
    // Clicked once the person sees it, laid out in the row.
    QTRY_VERIFY_WITH_TIMEOUT(!power->rect().isEmpty(), settleMs);
    QTest::mouseClick(edited, Qt::LeftButton);
    if (edit.isEmpty()) {
        QTest::keyClick(edited, Qt::Key_End);
        for (int i = edited->text().size(); i > 0; --i)
            QTest::keyClick(edited, Qt::Key_Backspace);
    } else {
        QTest::keyClick(edited, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edited, edit);
    }
    QTest::mouseClick(power, Qt::LeftButton);
    QCOMPARE(setting(SupplyResource, 0, "voltage"), voltage);
    QCOMPARE(setting(SupplyResource, 0, "current"), current);
    QCOMPARE(setting(SupplyResource, 0, "enabled"), 1.0);
    supplyAgrees();
}

void TestBenchTasks::generatorFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("two.csv"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a;b\n0.1;-0.5\n0.2;-0.4\n0.3;-0.3\n0.4;-0.2\n0.5;-0.1\n");
    }
    const std::vector<double> first {0.1, 0.2, 0.3, 0.4, 0.5};
    const std::vector<double> second {-0.5, -0.4, -0.3, -0.2, -0.1};

    QWidget *form = open(Generator);
    QVERIFY(form);
    click(form, "awgToolButton");
    {
        ModalAnswers modal;
        modal.answerFileDialog(path);
        click(form, "loadAWGDataPushButton");
        QCOMPARE(modal.fileDialogs().size(), 1);
        QCOMPARE(modal.messageBoxes().size(), 0);
    }
    // Channel 1 plays the second signal, channel 2 the first.
    const auto halves = child<QWidget>(form, "channelMultiSwitch")->findChildren<QPushButton *>();
    for (int ch = 0; ch < 2; ++ch) {
        QTest::mouseClick(halves.at(ch), Qt::LeftButton);
        QVERIFY(choose(child<QComboBox>(form, "awgDataFileComboBox"), QStringLiteral("two")));
        QVERIFY(chooseIndex(child<QComboBox>(form, "awgDataChannelComboBox"), ch == 0 ? 1 : 0));
        // A channel can be switched on once it has something to play.
        const QByteArray enable = QStringLiteral("channel%1CheckBox").arg(ch + 1).toLatin1();
        auto *on = child<QCheckBox>(form, enable.constData());
        if (!on->isChecked())
            tick(on);
        QVERIFY(on->isChecked());
    }
    simbench::clearCallLog();
    click(form, "immediateStartButton");
    QCOMPARE(simbench::callLog("zqkw7_start").size(), size_t(1));
    const auto writes = simbench::callLog("zqkw7_writeAWG");
    QVERIFY(!writes.empty());
    const std::vector<double> &buffer = writes.back().data;
    QVERIFY(buffer.size() >= 2 * first.size());
    std::vector<double> played1, played2;
    for (size_t k = 0; k < first.size(); ++k) {
        played1.push_back(buffer[2 * k]);
        played2.push_back(buffer[2 * k + 1]);
    }
    QCOMPARE(played1, second);
    QCOMPARE(played2, first);
    QCOMPARE(setting(Carrier, GeneratorSlot, "ch0.output"), 1.0);
    QCOMPARE(setting(Carrier, GeneratorSlot, "ch1.output"), 1.0);
    generatorAgrees();

    simbench::clearCallLog();
    click(form, "stopButton");
    QCOMPARE(simbench::callLog("zqkw7_stop").size(), size_t(1));
    QCOMPARE(simbench::callLog("zqkw7_start").size(), size_t(0));
    QCOMPARE(setting(Carrier, GeneratorSlot, "running"), 0.0);
}

// --- oscilloscope ----------------------------------------------------------------------------

// The curve fills the time axis and channel 1's measurements are those of the bench's sine.
// The curve fills the time axis and channel 1's measurements are those of the bench's sine,
// once the frames of the last change have come in.
void TestBenchTasks::scopeAgrees(const QString &when)
{
    auto *scope = qobject_cast<DigitalOscilloscopeWidget *>(panel(Scope));
    QVERIFY(scope);
    const QString at =
            QStringLiteral("%1 (%2/div)").arg(when, child<QLabel>(scope, "timeDivLabel")->text());
    const bool covered = eventually([&] { return curveCover(scope->plot(), 0) > 0.95; });
    QVERIFY2(covered,
             qPrintable(QStringLiteral("%1: channel 1's curve covers %2 % of the time axis")
                                .arg(at)
                                .arg(curveCover(scope->plot(), 0) * 100.0, 0, 'f', 1)));
    const BenchSine sine = !m_simulated ? DemoSine : scopeIsHx9() ? Hx9Sine : Hx2Sine;
    const double noise = m_simulated ? 0.05 : 0.1;
    auto amplitude = [&] { return measured(scope, 0, QStringLiteral("Ampl")); };
    auto frequency = [&] { return measured(scope, 0, QStringLiteral("Freq")); };
    const bool amplitudeAgrees =
            eventually([&] { return near(amplitude(), 2.0 * sine.peak, noise); });
    QVERIFY2(amplitudeAgrees,
             qPrintable(QStringLiteral("%1: Ampl shows %2 V for a sine of %3 V peak")
                                .arg(at)
                                .arg(amplitude())
                                .arg(sine.peak)));
    const bool frequencyAgrees =
            eventually([&] { return near(frequency(), sine.frequency, 0.02); });
    QVERIFY2(frequencyAgrees,
             qPrintable(QStringLiteral("%1: Freq shows %2 Hz for a sine of %3 Hz")
                                .arg(at)
                                .arg(frequency())
                                .arg(sine.frequency)));
}

void TestBenchTasks::picture(const QString &moment)
{
    const QString dir = qEnvironmentVariable("PRALUNE_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        window().grab().save(
                QStringLiteral("%1/benchtask-%2-%3.png")
                        .arg(dir, m_simulated ? "simulated" : "demonstration", moment));
}

void TestBenchTasks::oscilloscope()
{
    QWidget *form = open(Scope);
    QVERIFY(form);
    click(form, "startAutoModeButton");
    scopeAgrees(QStringLiteral("Auto"));
    // Down to time bases that show a few periods of the bench's sines, and a step each way.
    for (int i = 0; i < 8; ++i)
        click(form, "timeDivDecreaseButton");
    click(form, "channel1VDivIncreaseButton");
    scopeAgrees(QStringLiteral("time base eight steps down"));
    click(form, "timeDivDecreaseButton");
    scopeAgrees(QStringLiteral("a step down"));
    click(form, "timeDivIncreaseButton");
    scopeAgrees(QStringLiteral("a step up"));

    // A measurement the person chooses: the period of channel 1's sine joins the strip.
    clickIntoModal(form, "showMeasurementsSettingsToolButton", [](QWidget *dialog) {
        QWidget *page = child<QStackedWidget>(dialog, "channelSettingsStackedWidget")->widget(0);
        QToolButton *period = nullptr;
        for (QToolButton *button : page->findChildren<QToolButton *>()) {
            if (button->text() == QLatin1String("Period"))
                period = button;
        }
        if (period && !period->isChecked())
            QTest::mouseClick(period, Qt::LeftButton);
        dialog->close();
    });
    {
        const BenchSine sine = scopeIsHx9() ? Hx9Sine : Hx2Sine;
        auto *scope = qobject_cast<DigitalOscilloscopeWidget *>(form);
        auto shown = [scope] { return measured(scope, 0, QStringLiteral("Period")); };
        const bool periodAgrees =
                eventually([&] { return near(shown(), 1.0 / sine.frequency, 0.02); });
        QVERIFY2(periodAgrees,
                 qPrintable(QStringLiteral("channel 1's Period shows %1 s for a sine of %2 Hz")
                                    .arg(shown())
                                    .arg(sine.frequency)));
    }

    // A window, then an edge: what the trigger dialog shows is what the module got. The edge
    // comes second: it is the trigger a fresh oscilloscope starts with.
    const char *events = scopeIsHx9() ? "zqhx9_configEvents" : "zqhx2_configEvents";
    QDialog *trigger = nullptr;
    clickIntoModal(form, "triggerToolBarButton", [&trigger](QWidget *dialog) {
        trigger = qobject_cast<QDialog *>(dialog);
        choose(child<QComboBox>(dialog, "modeComboBox"), QStringLiteral("Window"));
        typeInto(dialog, "windowLevel1DoubleSpinBox", "-0.3");
        typeInto(dialog, "windowLevel2DoubleSpinBox", "0.4");
        click(dialog, "acceptButton");
    });
    QVERIFY(trigger);
    QVERIFY(!trigger->isVisible());
    click(form, "startNormalModeButton");
    QTRY_COMPARE_WITH_TIMEOUT(lastCallArgument(events, 1), 2.0, settleMs);
    QCOMPARE(lastCallArgument(events, 7),
             shownValue(child<QDoubleSpinBox>(trigger, "windowLevel1DoubleSpinBox")));
    QCOMPARE(lastCallArgument(events, 8),
             shownValue(child<QDoubleSpinBox>(trigger, "windowLevel2DoubleSpinBox")));
    clickIntoModal(form, "triggerToolBarButton", [](QWidget *dialog) {
        choose(child<QComboBox>(dialog, "modeComboBox"), QStringLiteral("Edge"));
        typeInto(dialog, "edgeLevelDoublSpinBox", "0.2");
        click(dialog, "acceptButton");
    });
    QTRY_COMPARE_WITH_TIMEOUT(lastCallArgument(events, 1), 0.0, settleMs);
    QCOMPARE(lastCallArgument(events, 7),
             shownValue(child<QDoubleSpinBox>(trigger, "edgeLevelDoublSpinBox")));

    // The A - B math channel: its amplitude is that of the difference of the two sines.
    click(form, "startAutoModeButton");
    auto *math = child<QCheckBox>(form, "mathChannelCheckBox");
    if (!math->isChecked())
        tick(math);
    QVERIFY(math->isChecked());
    click(form, "mathChannelSettingsButton");
    QWidget *settings = shownWindowWith("sourceBComboBox");
    QVERIFY(settings);
    QVERIFY(choose(child<QComboBox>(settings, "functionComboBox"), QStringLiteral("A - B")));
    QVERIFY(choose(child<QComboBox>(settings, "sourceAComboBox"), QStringLiteral("Channel 1")));
    QVERIFY(choose(child<QComboBox>(settings, "sourceBComboBox"), QStringLiteral("Channel 2")));
    click(settings, "acceptButton");
    scopeAgrees(QStringLiteral("math channel on"));
    const BenchSine sine = scopeIsHx9() ? Hx9Sine : Hx2Sine;
    // A sin(wt) - A/2 sin(wt - pi/2) has the peak A * sqrt(1 + 1/4).
    const double difference = 2.0 * sine.peak * std::sqrt(1.25);
    auto *scope = qobject_cast<DigitalOscilloscopeWidget *>(form);
    auto shown = [scope] { return measured(scope, 2, QStringLiteral("Ampl")); };
    const bool differenceAgrees = eventually([&] { return near(shown(), difference, 0.05); });
    QVERIFY2(differenceAgrees,
             qPrintable(QStringLiteral("the math channel's Ampl shows %1 V, A - B is %2 V")
                                .arg(shown())
                                .arg(difference)));
}

// --- multimeter ------------------------------------------------------------------------------

void TestBenchTasks::multimeter()
{
    QWidget *form = open(Meter);
    QVERIFY(form);
    click(form, "autoStartModeToolButton");
    struct Function
    {
        const char *button;
        int code;
    };
    const Function functions[] = {{"directVoltageToolButton", 5},
                                  {"alternatingVoltageToolButton", 4},
                                  {"directCurrentToolButton", 7},
                                  {"alternatingCurrentToolButton", 6},
                                  {"twoWireResistanceToolButton", 3},
                                  {"fourWireResistanceToolButton", 2},
                                  {"periodToolButton", 1},
                                  {"frequencyToolButton", 0}};
    QWidget *mini = miniature(Meter);
    QVERIFY(mini);
    for (const Function &f : functions) {
        // Only the functions this model offers.
        if (!child<QAbstractButton>(form, f.button)->isVisible())
            continue;
        click(form, f.button);
        QVERIFY(child<QAbstractButton>(form, f.button)->isChecked());
        QTRY_COMPARE_WITH_TIMEOUT(setting(Carrier, 3, "function"), double(f.code), settleMs);
        // The largest fixed range: the reading lies inside it.
        auto *ranges = child<QComboBox>(form, "rangeFuctionsComboBox");
        QVERIFY(chooseIndex(ranges, ranges->count() - 1));
        QTRY_COMPARE_WITH_TIMEOUT(setting(Carrier, 3, "autorange"), 0.0, settleMs);
        const double range = setting(Carrier, 3, "range");
        QVERIFY2(near(shownNumber(ranges->currentText()), range, 1e-9),
                 qPrintable(QStringLiteral("%1: range shows %2, the module has %3")
                                    .arg(f.button, ranges->currentText())
                                    .arg(range)));
        QCOMPARE(child<QComboBox>(mini, "rangeComboBox")->currentText(), ranges->currentText());
        // The reading, once a packet of the new function has come.
        const double reading = MeterReadings[f.code];
        auto shownReading = [&](QWidget *root, const char *value, const char *units) {
            return shownNumber(child<QLabel>(root, value)->text() + QLatin1Char(' ')
                               + child<QLabel>(root, units)->text());
        };
        QTRY_VERIFY2_WITH_TIMEOUT(
                near(shownReading(form, "currentValueCentralViewLabel",
                                  "dimentionsCentralViewLabel"),
                     reading, 1e-3),
                qPrintable(QStringLiteral("%1: the panel reads %2 %3, the module reads %4")
                                   .arg(f.button)
                                   .arg(child<QLabel>(form, "currentValueCentralViewLabel")->text())
                                   .arg(child<QLabel>(form, "dimentionsCentralViewLabel")->text())
                                   .arg(reading)),
                settleMs);
        QTRY_VERIFY_WITH_TIMEOUT(
                near(shownReading(mini, "currentValueViewLabel", "dimensionViewLabel"), reading,
                     1e-3),
                settleMs);
    }
}

// --- the whole workspace ---------------------------------------------------------------------

void TestBenchTasks::workspace()
{
    // Supply, generator and multimeter set up and pinned, the oscilloscope maximized.
    QWidget *supplyForm = open(Supply);
    QVERIFY(supplyForm);
    typeInto(supplyForm, "voltageVekDoubleSpinBox", "5");
    typeInto(supplyForm, "currentVekDoubleSpinBox", "0.5");
    click(supplyForm, "stopStartModeToolButton");
    QWidget *generatorForm = open(Generator);
    QVERIFY(generatorForm);
    click(generatorForm, "immediateStartButton");
    typeInto(generatorForm, "frequencyDoubleSpinBox", "1500");
    typeInto(generatorForm, "dcOffsetDoubleSpinBox", "0.5");
    QWidget *meterForm = open(Meter);
    QVERIFY(meterForm);
    click(meterForm, "alternatingVoltageToolButton");
    click(meterForm, "autoStartModeToolButton");
    QWidget *scopeForm = open(Scope);
    QVERIFY(scopeForm);
    click(scopeForm, "startAutoModeButton");
    for (int i = 0; i < 8; ++i)
        click(scopeForm, "timeDivDecreaseButton");
    click(scopeForm, "channel1VDivIncreaseButton");
    click(scopeForm, "channel2VDivIncreaseButton");
    scopeAgrees(QStringLiteral("before the restart"));
    if (QTest::currentTestFailed())
        return;
    // A frame is measured with the time base it was taken with, so the oscilloscope agrees
    // before its configure tick has sent the new one; what the instruments were told is read
    // once they took the changes at their own ticks.
    if (m_simulated) {
        auto *scopeResource = dynamic_cast<DigitalOscilloscopeResource *>(
                instruments(window())->activeViews()->getMaximizedView()->resource().get());
        QVERIFY(scopeResource);
        QVERIFY(eventually([&] {
            const auto &frame = scopeResource->lastFrame();
            return frame && frame->time.period == scopeResource->timeParameters().period;
        }));
        QVERIFY(eventually([&] {
            return configured(Carrier, GeneratorSlot).value(QStringLiteral("ch0.frequency"))
                    == QLatin1String("1500");
        }));
    }
    picture(QStringLiteral("before-restart"));
    auto *scope = qobject_cast<DigitalOscilloscopeWidget *>(scopeForm);
    const double amplitude = measured(scope, 0, QStringLiteral("Ampl"));
    const double frequency = measured(scope, 0, QStringLiteral("Freq"));

    const ActiveViewCollection *views = instruments(window())->activeViews();
    QCOMPARE(int(views->size()), 4);
    QCOMPARE(views->getMaximizedView()->type(), Scope);
    const QMap<QString, QString> shownBefore = shownState(views);
    const QMap<QString, QString> supplyBefore = configured(SupplyResource, 0);
    const QMap<QString, QString> generatorBefore = configured(Carrier, GeneratorSlot);
    const QMap<QString, QString> meterBefore = configured(Carrier, 3);
    const QMap<QString, QString> scopeBefore = scopeConfiguration();

    restart();
    if (QTest::currentTestFailed())
        return;
    views = instruments(window())->activeViews();
    QTRY_COMPARE_WITH_TIMEOUT(int(views->size()), 4, reachTimeoutMs);
    QVERIFY(views->getMaximizedView());
    QCOMPARE(views->getMaximizedView()->type(), Scope);
    QCoreApplication::processEvents();

    // What the views show and what the instruments are told again, the oscilloscope running
    // again with Auto, the supply's output, the generator and the multimeter started again.
    // Each check on its own, so that one that fails leaves the others to be seen.
    QWidget *scopePanel = panel(Scope);
    QVERIFY(scopePanel);
    click(scopePanel, "startAutoModeButton");
    [&] {
        const QStringList shownChanged = differences(shownBefore, shownState(views));
        QVERIFY2(shownChanged.isEmpty(), qPrintable(shownChanged.join(QLatin1String("; "))));
    }();
    if (m_simulated)
        [&] {
            QWidget *supplyMini = miniature(Supply);
            QWidget *generatorMini = miniature(Generator);
            QWidget *meterPanel = panel(Meter);
            QVERIFY(supplyMini && generatorMini && meterPanel);
            click(supplyMini, "stopStartModeToolButton");
            click(generatorMini, "controlToolButton");
            click(meterPanel, "autoStartModeToolButton");
            settle();
            QVERIFY(!supplyBefore.isEmpty() && !generatorBefore.isEmpty()
                    && !meterBefore.isEmpty());
            const QStringList moduleChanged =
                    differences(supplyBefore, configured(SupplyResource, 0))
                    + differences(generatorBefore, configured(Carrier, GeneratorSlot))
                    + differences(meterBefore, configured(Carrier, 3));
            QVERIFY2(moduleChanged.isEmpty(), qPrintable(moduleChanged.join(QLatin1String("; "))));
        }();
    // The oscilloscope is configured again as before: time base, inputs, trigger.
    if (m_simulated)
        [&] {
            QVERIFY(!scopeBefore.isEmpty());
            const QStringList changed = differences(scopeBefore, scopeConfiguration());
            QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QLatin1String("; "))));
        }();

    // The oscilloscope's curve and measurements as before the restart.
    scopeAgrees(QStringLiteral("after the restart"));
    picture(QStringLiteral("after-restart"));
    scope = qobject_cast<DigitalOscilloscopeWidget *>(panel(Scope));
    QVERIFY(scope);
    const double amplitudeAfter = measured(scope, 0, QStringLiteral("Ampl"));
    const double frequencyAfter = measured(scope, 0, QStringLiteral("Freq"));
    QVERIFY2(near(amplitudeAfter, amplitude, 0.05),
             qPrintable(QStringLiteral("Ampl %1 V before the restart, %2 V after")
                                .arg(amplitude)
                                .arg(amplitudeAfter)));
    QVERIFY2(near(frequencyAfter, frequency, 0.02),
             qPrintable(QStringLiteral("Freq %1 Hz before the restart, %2 Hz after")
                                .arg(frequency)
                                .arg(frequencyAfter)));

    // The time mark after the restart: 800 us typed in the unit shown stands 1.6 divisions
    // into the restored time base, on a whole block, and the instrument records from there.
    constexpr double division = 500e-6;
    constexpr double typed = 800e-6;
    auto *prehistory = child<QWidget>(scope, "prehistorySpinBox");
    auto *number = prehistory->findChild<QDoubleSpinBox *>();
    QVERIFY(number);
    auto *unit = prehistory->findChild<QComboBox *>();
    QVERIFY(unit);
    // The unit beside the number, as a person reads it: "ms" is a thousandth of a second.
    const double shownPerSecond = 1.0 / shownNumber(QStringLiteral("1 ") + unit->currentText());
    typeInto(number, QString::number(typed * shownPerSecond));
    const double kept = scope->triggerParameters().prehistory;
    QVERIFY2(std::fabs(kept - typed) <= 32.0 * scope->getPeriodValue(),
             qPrintable(QStringLiteral("%1 s typed, %2 s kept").arg(typed).arg(kept)));
    ValueMarker *mark = scope->plotArea()->timeMarker();
    QCOMPARE(mark->value(), kept);
    QCOMPARE(mark->scale(), qMakePair(0.0, 8.0 * division));
    if (m_simulated) {
        click(scope, "startNormalModeButton");
        const char *time = scopeIsHx9() ? "zqhx9_configTime" : "zqhx2_configTime";
        QTRY_VERIFY_WITH_TIMEOUT(near(lastCallArgument(time, 2), kept, 1e-9), settleMs);
    }
}

// At 500000 read points, HX2 opened stopped and its time base stepped down to 1 ns: its module
// gets nothing, and after a restart the panel shows the same time base and prehistory, which the
// module gets at the next start.
void TestBenchTasks::stoppedTimeBaseAcrossRestart()
{
    // The settings are the process's: the tasks after this one read at the first limit again.
    struct FirstLimitAfterwards
    {
        ~FirstLimitAfterwards() { DigitalOscilloscopeView::settings()->setPointCountIndex(0); }
    } firstLimitAfterwards;
    start(true);
    if (QTest::currentTestFailed())
        return;
    auto *scope = qobject_cast<DigitalOscilloscopeWidget *>(open(Scope));
    QVERIFY(scope);
    QVERIFY(!scopeIsHx9());
    auto *limits = view(Scope)->settingsUserInterface()->findChild<QComboBox *>(
            QStringLiteral("pointsCountComboBox"));
    QVERIFY(limits);
    QVERIFY(chooseIndex(limits, 2));
    QCOMPARE(DigitalOscilloscopeView::settings()->pointCountValue(), uint64_t(500000));

    simbench::clearCallLog();
    for (int i = 0; i < 40; ++i)
        click(scope, "timeDivDecreaseButton");
    QCOMPARE(scope->timeDivisionIndex(), 0);
    const double prehistory = scope->triggerParameters().prehistory;
    QVERIFY(prehistory > 0.0);
    settle();
    for (const simbench::CallRecord &call : simbench::callLog())
        QVERIFY2(call.function.rfind("zqhx2_", 0) != 0, call.function.c_str());

    restart();
    if (QTest::currentTestFailed())
        return;
    const auto restored = instruments(window())->activeViews()->getMaximizedView();
    scope = qobject_cast<DigitalOscilloscopeWidget *>(restored && restored->type() == Scope
                                                              ? restored->fullScreenUserInterface()
                                                              : open(Scope));
    QVERIFY(scope);
    QCOMPARE(scope->timeDivisionIndex(), 0);
    QCOMPARE(scope->triggerParameters().prehistory, prehistory);
    QCOMPARE(child<QLabel>(scope, "timeDivLabel")->text().simplified(), QStringLiteral("1 ns"));
    click(scope, "startNormalModeButton");
    QTRY_VERIFY_WITH_TIMEOUT(near(lastCallArgument("zqhx2_configTime", 2), prehistory, 1e-9),
                             settleMs);
    picture(QStringLiteral("stopped-time-base-after-restart"));
}

QTEST_MAIN(TestBenchTasks)
#include "tst_benchtasks.moc"
