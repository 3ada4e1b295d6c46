// An arrangement applied on the real main window over the example bench: an instrument it keeps
// goes on exactly as it was (the supply's output on, the generator playing, the multimeter
// measuring, and its views say so); one it drops is stopped as when its view is closed. What
// the drivers got is read from the call log.

#include "app/arrangementscollection.h"
#include "app/arrangementstate.h"
#include "app/themestylesheet.h"
#include "resources/functiongeneratorresource.h"
#include "resources/kt220resource.h"
#include "resources/mezzanineoscilloscoperesource.h"
#include "resources/resourceinterface.h"
#include "ui/activeviewcollection.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/pinnedwrapframe.h"
#include "ui/pralunewindow.h"
#include "ui/viewbase/measurementsbutton.h"
#include "ui/viewbase/viewinterface.h"
#include "views/oscilloscope/customplot.h"
#include "views/oscilloscope/digitaloscilloscopepinnedwidget.h"
#include "views/oscilloscope/digitaloscilloscopeview.h"
#include "views/oscilloscope/digitaloscilloscopewidget.h"
#include "views/oscilloscope/oscilloscopescales.h"

#include "simbench/simcontrol.h"
#include "support/mainwindowchecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>

namespace {

const QString Scope = QStringLiteral("Digital Oscilloscope");
const QString Meter = QStringLiteral("Digital Multimeter");
const QString Generator = QStringLiteral("Function Generator");
const QString Supply = QStringLiteral("Power Supply");

QAbstractButton *button(QWidget *form, const char *name)
{
    return form ? form->findChild<QAbstractButton *>(QString::fromLatin1(name)) : nullptr;
}

// Calls of the function since the log was cleared whose last argument is value.
int callsWith(const std::string &function, const std::string &value)
{
    int count = 0;
    for (const simbench::CallRecord &call : simbench::callLog(function))
        count += !call.args.empty() && call.args.back() == value;
    return count;
}

int calls(const std::string &function)
{
    return int(simbench::callLog(function).size());
}

// Calls of one instrument's library since the log was cleared.
int callsOf(const std::string &library)
{
    int count = 0;
    for (const simbench::CallRecord &call : simbench::callLog())
        count += call.function.rfind(library + "_", 0) == 0;
    return count;
}

// A cable come loose, as the drivers report it.
constexpr int32_t connectionLost = int32_t(0xBFFF00A6u);

// An instrument brought into error while it runs, and what a person could press on it after.
struct Failing
{
    QString view;
    int occurrence; // which resource of the view type: the oscilloscopes' HX2 first, then XH9
    std::string library;
    const char *start; // on the panel, before the fault; lit while it runs
    std::string failing; // the call that fails from then on
    const char *provoke; // on the panel, after the fault; nullptr: its polling fails
    QStringList controls; // start, mode and power controls of the panel and the miniature
    QStringList modes; // of those, the ones that light the mode it runs in
    const char *pinnedPower; // in the miniature, lit while the output is on; nullptr: none
    QString companion; // the instrument the arrangements show beside it
};

Failing failing(const QString &name)
{
    const QStringList scope {"startSingleModeButton", "startAutoModeButton",
                             "startNormalModeButton"};
    const QStringList meter {"singleStartModeToolButton", "autoStartModeToolButton",
                             "normalStartModeToolButton"};
    Failing what;
    if (name == QLatin1String("HX2") || name == QLatin1String("XH9")) {
        const bool hx2 = name == QLatin1String("HX2");
        what = {Scope,
                hx2 ? 0 : 1,
                hx2 ? "zqhx2" : "zqhx9",
                "startAutoModeButton",
                {},
                nullptr,
                scope + QStringList {"stopModeButton"},
                scope,
                nullptr,
                Supply};
        what.failing = what.library + "_readWaveform";
    } else if (name == QLatin1String("multimeter")) {
        what = {Meter,
                0,
                "zqrv31",
                "autoStartModeToolButton",
                "zqrv31_read_packet",
                nullptr,
                meter + QStringList {"stopStartModeToolButton"},
                meter,
                nullptr,
                Supply};
    } else if (name == QLatin1String("supply")) {
        // On, then its readings fail.
        what = {Supply,
                0,
                "zqvolta",
                "stopStartModeToolButton",
                "zqvolta_GetTelemetry",
                nullptr,
                QStringList {"stopStartModeToolButton", "startModePushButton",
                             "stopModePushButton"},
                {},
                "stopStartModeToolButton",
                Meter};
    } else {
        // Playing, then its stop fails: it goes on playing in error.
        what = {Generator,
                0,
                "zqkw7",
                "immediateStartButton",
                "zqkw7_stop",
                "stopButton",
                QStringList {"immediateStartButton", "delayedStartButton", "triggerStartButton",
                             "stopButton", "controlToolButton"},
                {},
                "controlToolButton",
                Supply};
    }
    return what;
}

std::shared_ptr<ResourceInterface> resourceOf(const Failing &instrument)
{
    const auto resources = possibleByView().value(instrument.view);
    return instrument.occurrence < resources.size() ? resources.at(instrument.occurrence) : nullptr;
}

PinnedWrapFrame *frameOf(const std::shared_ptr<ViewInterface> &view)
{
    for (QWidget *around = view->pinnedUserInterface(); around; around = around->parentWidget()) {
        if (auto *frame = qobject_cast<PinnedWrapFrame *>(around))
            return frame;
    }
    return nullptr;
}

// The share of a widget's pixels in any of the colours.
double shareIn(QWidget *widget, const std::vector<QColor> &colours)
{
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            for (const QColor &colour : colours)
                count += pixel == (colour.rgb() & 0xFFFFFF);
        }
    }
    return image.isNull() ? 0.0 : double(count) / (image.width() * image.height());
}

// The share of a button's pixels in the fill a power or run button is lit with.
double litShare(QWidget *button)
{
    return shareIn(button, {QColor(0x90, 0xCA, 0xF9)});
}

// The supply's readings: each asks for the voltage and then the current.
int supplyReadings()
{
    return calls("zqvolta_GetTelemetry") / 2;
}

// A measurement the form shows with a value, as a running instrument's frames give it; a new
// view shows none until its first frame.
bool showsMeasuredValue(QWidget *form)
{
    const auto shown = form->findChildren<MeasurementsButton *>();
    return std::any_of(shown.begin(), shown.end(), [](MeasurementsButton *button) {
        return button->isVisible() && !button->valueText().isEmpty()
                && button->valueText() != button->createValueFormatString(0.0);
    });
}

// What a form shows as measured: the oscilloscope's measurements, the supply's readings, the
// multimeter's reading and its measurements.
QStringList measuredTexts(QWidget *form)
{
    QStringList texts;
    for (MeasurementsButton *button : form->findChildren<MeasurementsButton *>()) {
        if (button->isVisibleTo(form))
            texts << button->valueText();
    }
    for (const char *name :
         {"voltageViewLabel", "currentViewLabel", "currentValueCentralViewLabel",
          "dimentionsCentralViewLabel", "currentValueViewLabel", "dimensionViewLabel"}) {
        if (auto *label = form->findChild<QLabel *>(QString::fromLatin1(name)))
            texts << label->text();
    }
    // The regulation marks, whatever markup the form draws them in.
    static const QRegularExpression mark(QStringLiteral("CC|CV|OVR"));
    for (const char *name : {"overCurrentViewLabel", "overVoltageViewLabel"}) {
        if (auto *label = form->findChild<QLabel *>(QString::fromLatin1(name)))
            texts << mark.match(label->text()).captured();
    }
    return texts;
}

} // namespace

class TestArrangementApplied : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void keptGoOnDroppedStop_data();
    void keptGoOnDroppedStop();
    void keptOscilloscopeGoesOn_data();
    void keptOscilloscopeGoesOn();
    void keptRunningScopeDrawsThemeColours_data();
    void keptRunningScopeDrawsThemeColours();
    void keptInErrorActsOnNothing_data();
    void keptInErrorActsOnNothing();
    void inErrorShowsLastState_data();
    void inErrorShowsLastState();
    void madeInErrorShowsLastReadings_data();
    void madeInErrorShowsLastReadings();
    void keptInErrorStillStops_data();
    void keptInErrorStillStops();

private:
    std::shared_ptr<ViewInterface> view(PraluneWindow &window, const QString &type) const;
    // Opens the instrument maximized with its companion and another instrument pinned, starts
    // it and makes it fail (readFirst: once it has shown a reading); the arrangement that is to
    // keep it is returned in applied.
    std::shared_ptr<ViewInterface> bringIntoError(std::unique_ptr<PraluneWindow> &window,
                                                  const Failing &instrument, bool maximized,
                                                  ArrangementState &applied,
                                                  bool readFirst = false);
    // The view made over the instrument in error is disabled and red wherever it shows, and
    // no press on its controls reaches the instrument or changes what they show.
    void checkActsOnNothing(PraluneWindow &window, const std::shared_ptr<ViewInterface> &kept,
                            const Failing &instrument);
};

void TestArrangementApplied::initTestCase()
{
    QVERIFY(prepareWindowTests());
}

void TestArrangementApplied::cleanup()
{
    resetWindowTests();
}

std::shared_ptr<ViewInterface> TestArrangementApplied::view(PraluneWindow &window,
                                                            const QString &type) const
{
    const ActiveViewCollection *views = instruments(window)->activeViews();
    for (unsigned i = 0; i < views->size(); ++i) {
        if (views->at(i)->type() == type)
            return views->at(i);
    }
    return nullptr;
}

void TestArrangementApplied::keptGoOnDroppedStop_data()
{
    QTest::addColumn<QStringList>("after");

    // Before: the supply maximized with its output on, the generator playing and the
    // multimeter measuring, both pinned.
    QTest::newRow("generator dropped, the multimeter maximized")
            << QStringList {Supply, Meter + "*"};
    QTest::newRow("all kept, in another order") << QStringList {Meter, Generator + "*", Supply};
    QTest::newRow("supply kept, the others dropped") << QStringList {Scope + "*", Supply};
    QTest::newRow("generator and multimeter kept") << QStringList {Generator, Meter + "*"};
    QTest::newRow("all dropped") << QStringList {Scope + "*"};
}

void TestArrangementApplied::keptGoOnDroppedStop()
{
    QFETCH(QStringList, after);
    const bool supplyKept = after.contains(Supply) || after.contains(Supply + "*");
    const bool generatorKept = after.contains(Generator) || after.contains(Generator + "*");
    const bool meterKept = after.contains(Meter) || after.contains(Meter + "*");

    useOptions(true);
    qputenv("PRALUNE_SIM_BENCH", EXAMPLE_BENCH);
    QVERIFY(simbench::loadBench(EXAMPLE_BENCH));
    PraluneWindow window;
    window.resize(1280, 800);
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    // Named while every module is free: the arrangement names resources, not free ones.
    const ArrangementState applied = arrangementOf(after);
    QCOMPARE(applied.count(), after.size());
    openWorkspace(window, {Supply + "*", Generator, Meter});
    if (QTest::currentTestFailed())
        return;

    // Switched on as a person does, in the miniatures and the panel.
    QAbstractButton *power =
            button(view(window, Supply)->pinnedUserInterface(), "stopStartModeToolButton");
    QVERIFY(power);
    power->click();
    QAbstractButton *play =
            button(view(window, Generator)->pinnedUserInterface(), "controlToolButton");
    QVERIFY(play);
    play->click();
    QAbstractButton *measure =
            button(view(window, Meter)->fullScreenUserInterface(), "autoStartModeToolButton");
    QVERIFY(measure);
    measure->click();
    QTRY_VERIFY_WITH_TIMEOUT(callsWith("zqvolta_ConfigureOutputEnabled", "1") > 0, reachTimeoutMs);
    QCOMPARE(calls("zqkw7_start"), 1);
    QTRY_VERIFY_WITH_TIMEOUT(calls("zqrv31_read_packet") > 0, reachTimeoutMs);

    simbench::clearCallLog();
    get_cache()->arrangements->setCurrentArrangement(applied);
    QCOMPARE(int(instruments(window)->activeViews()->size()), after.size());
    QCoreApplication::processEvents();

    // The supply: switched off only when dropped; kept, its new views show it on.
    QCOMPARE(callsWith("zqvolta_ConfigureOutputEnabled", "0"), supplyKept ? 0 : 1);
    QCOMPARE(callsWith("zqvolta_ConfigureOutputEnabled", "1"), 0);
    if (supplyKept)
        QVERIFY(button(view(window, Supply)->pinnedUserInterface(), "stopStartModeToolButton")
                        ->isChecked());

    // The generator: stopped only when dropped, never started again; kept, it shows playing.
    QCOMPARE(calls("zqkw7_stop"), generatorKept ? 0 : 1);
    QCOMPARE(calls("zqkw7_start"), 0);
    if (generatorKept) {
        const auto generator = view(window, Generator);
        QVERIFY(button(generator->pinnedUserInterface(), "controlToolButton")->isChecked());
        QVERIFY(button(generator->fullScreenUserInterface(), "immediateStartButton")->isChecked());
    }

    // The multimeter: aborted when dropped, read on when kept.
    QCOMPARE(calls("zqrv31_abor"), meterKept ? 0 : 1);
    if (meterKept) {
        const int reads = calls("zqrv31_numReadyData");
        QTRY_VERIFY_WITH_TIMEOUT(calls("zqrv31_numReadyData") > reads + 2, reachTimeoutMs);
        QVERIFY(button(view(window, Meter)->fullScreenUserInterface(), "autoStartModeToolButton")
                        ->isChecked());
    }
}

void TestArrangementApplied::keptOscilloscopeGoesOn_data()
{
    QTest::addColumn<QString>("library"); // of the oscilloscope kept
    QTest::addColumn<bool>("maximized"); // after the arrangement
    QTest::addColumn<bool>("running");
    for (const char *library : {"zqhx2", "zqhx9"}) {
        for (const bool maximized : {false, true}) {
            const char *where = maximized ? "maximized" : "pinned";
            QTest::addRow("%s in Auto, kept %s", library, where)
                    << QString::fromLatin1(library) << maximized << true;
            QTest::addRow("%s stopped, kept %s", library, where)
                    << QString::fromLatin1(library) << maximized << false;
        }
    }
}

// Both oscilloscopes pinned beside the supply, one of them in Auto; the arrangement keeps one of
// them with the supply and drops the other and the multimeter. The one kept is not programmed
// again and its new views show what it does: running in its mode with live measurements, or
// stopped.
void TestArrangementApplied::keptOscilloscopeGoesOn()
{
    QFETCH(QString, library);
    QFETCH(bool, maximized);
    QFETCH(bool, running);
    const std::string prefix = library.toStdString();
    // The oscilloscopes' cards stand in the order of their resources: HX2, then HX9.
    const int model = library == QLatin1String("zqhx2") ? 0 : 1;
    // HX2 reads at every frame; HX9 asks whether it is ready first.
    const std::string polled = prefix + (model == 0 ? "_readWaveform" : "_ready_Q");

    useOptions(true);
    qputenv("PRALUNE_SIM_BENCH", EXAMPLE_BENCH);
    QVERIFY(simbench::loadBench(EXAMPLE_BENCH));
    PraluneWindow window;
    window.resize(1280, 800);
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    const auto possible = possibleByView();
    QCOMPARE(possible.value(Scope).size(), 2);
    const auto kept = possible.value(Scope).at(model);
    ArrangementState applied;
    applied.addResourceInformation(kept->type(), kept->uniqueId(), maximized, Scope);
    const auto supply = possible.value(Supply).first();
    applied.addResourceInformation(supply->type(), supply->uniqueId(), !maximized, Supply);
    openWorkspace(window, {Supply + "*", Scope, Scope, Meter});
    if (QTest::currentTestFailed())
        return;

    const auto before = instruments(window)->activeViews();
    std::shared_ptr<ViewInterface> scope;
    for (unsigned i = 0; i < before->size(); ++i) {
        if (before->at(i)->resource() && before->at(i)->resource()->uniqueId() == kept->uniqueId())
            scope = before->at(i);
    }
    QVERIFY(scope);
    if (running) {
        button(scope->fullScreenUserInterface(), "startAutoModeButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(calls(polled) > 0, reachTimeoutMs);
    }

    simbench::clearCallLog();
    get_cache()->arrangements->setCurrentArrangement(applied);
    QCOMPARE(int(instruments(window)->activeViews()->size()), 2);
    scope.reset();
    const auto after = instruments(window)->activeViews();
    for (unsigned i = 0; i < after->size(); ++i) {
        if (after->at(i)->type() == Scope)
            scope = after->at(i);
    }
    QVERIFY(scope);
    QCOMPARE(scope->resource()->uniqueId(), kept->uniqueId());

    // Two re-configure periods of the oscilloscope, measured in the supply's readings (which
    // come no sooner than their interval): a record taken for a change would be sent within.
    const int twoPeriods = 2 * MezzanineOscilloscopeResource::ConfigureIntervalMs
            / KT220Resource::ReadingIntervalMs;
    const int readings = supplyReadings();
    QTRY_VERIFY_WITH_TIMEOUT(supplyReadings() > readings + twoPeriods, reachTimeoutMs);
    // What a person sees of it: the miniature, or the panel when maximized.
    QWidget *shown = maximized ? scope->fullScreenUserInterface() : scope->pinnedUserInterface();
    QVERIFY(shown->isVisible());
    if (running) {
        QTRY_VERIFY_WITH_TIMEOUT(calls(polled) >= twoPeriods, reachTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(showsMeasuredValue(shown), reachTimeoutMs);
    } else {
        QCOMPARE(calls(polled), 0);
        QVERIFY(!showsMeasuredValue(shown));
    }
    for (const char *call : {"_configInput", "_configBaseFreq", "_configTime", "_configMode",
                             "_config", "_configEvents", "_configTrigger"})
        QVERIFY2(calls(prefix + call) == 0, call);

    const QString pictures = qEnvironmentVariable("PRALUNE_SCREENSHOT_DIR");
    if (!pictures.isEmpty())
        window.grab().save(QStringLiteral("%1/arrangementapplied-%2-%3-%4.png")
                                   .arg(pictures, library, maximized ? "maximized" : "pinned",
                                        running ? "auto" : "stopped"));

    QWidget *panel = scope->fullScreenUserInterface();
    for (const char *name : {"startSingleModeButton", "startNormalModeButton", "stopModeButton"})
        QVERIFY2(!button(panel, name)->isChecked(), name);
    QCOMPARE(button(panel, "startAutoModeButton")->isChecked(), running);
}

void TestArrangementApplied::keptRunningScopeDrawsThemeColours_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QString>("after"); // what a person does once the arrangement kept it
    QTest::addColumn<int>("theme"); // the one it ends in
    for (const char *instrument : {"HX2", "XH9"}) {
        for (const char *after : {"nothing", "maximized and pinned again", "the theme switched"}) {
            for (const int theme : {0, 1})
                QTest::addRow("%s in Auto, kept pinned, %s, %s", instrument, after,
                              theme == 0 ? "dark" : "light")
                        << QString::fromLatin1(instrument) << QString::fromLatin1(after) << theme;
        }
    }
}

// An oscilloscope maximized in Auto; the arrangement keeps it running but pinned. Its panel is
// made at once and stays unshown, and its miniature takes its marks' colours from it: both are
// those of the theme in use, not the other theme's (whose red would read as an error).
void TestArrangementApplied::keptRunningScopeDrawsThemeColours()
{
    QFETCH(QString, instrument);
    QFETCH(QString, after);
    QFETCH(int, theme);
    const bool maximizedAgain = after == QLatin1String("maximized and pinned again");
    const bool themeSwitched = after == QLatin1String("the theme switched");
    const Failing what = failing(instrument);
    const std::string polled = what.library + (what.occurrence == 0 ? "_readWaveform" : "_ready_Q");

    const Look look(themeSwitched ? 1 - theme : theme, 0, QStringLiteral("en"));
    QVERIFY(look.applied);
    useOptions(true);
    qputenv("PRALUNE_SIM_BENCH", EXAMPLE_BENCH);
    QVERIFY(simbench::loadBench(EXAMPLE_BENCH));
    PraluneWindow window;
    window.resize(1280, 800);
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    const auto scopeResource = resourceOf(what);
    const auto supply = possibleByView().value(Supply).first();
    QVERIFY(scopeResource && supply);
    ArrangementState before;
    before.addResourceInformation(scopeResource->type(), scopeResource->uniqueId(), true, Scope);
    before.addResourceInformation(supply->type(), supply->uniqueId(), false, Supply);
    ArrangementState applied;
    applied.addResourceInformation(scopeResource->type(), scopeResource->uniqueId(), false, Scope);
    applied.addResourceInformation(supply->type(), supply->uniqueId(), true, Supply);
    get_cache()->arrangements->setCurrentArrangement(before);
    QCoreApplication::processEvents();
    QTest::mouseClick(button(view(window, Scope)->fullScreenUserInterface(), what.start),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(calls(polled) > 0, reachTimeoutMs);

    get_cache()->arrangements->setCurrentArrangement(applied);
    QCOMPARE(int(instruments(window)->activeViews()->size()), 2);
    const auto scope = view(window, Scope);
    QVERIFY(scope);
    QCOMPARE(scope->resource()->uniqueId(), scopeResource->uniqueId());
    if (maximizedAgain) {
        // Maximized from its miniature, then pinned again as the supply is maximized from its.
        QTest::mouseClick(frameOf(scope)->findChild<QAbstractButton *>("maximaizeButton"),
                          Qt::LeftButton);
        QCOMPARE(instruments(window)->activeViews()->getMaximizedView(), scope);
        const auto supplyView = view(window, Supply);
        QTest::mouseClick(frameOf(supplyView)->findChild<QAbstractButton *>("maximaizeButton"),
                          Qt::LeftButton);
        QCOMPARE(instruments(window)->activeViews()->getMaximizedView(), supplyView);
    }
    if (themeSwitched) {
        // As the settings page switches it: the stored choice, then the sheet.
        Options options = load_from_cache();
        options.color_theme = theme;
        save_to_cache(options);
        QVERIFY(applyThemeStyleSheet(theme, 0));
    }
    QWidget *miniature = scope->pinnedUserInterface();
    QTRY_VERIFY_WITH_TIMEOUT(miniature->isVisible() && showsMeasuredValue(miniature),
                             reachTimeoutMs);
    // A miniature pinned by a swap grows into its place.
    QTRY_VERIFY_WITH_TIMEOUT(!miniature->findChild<QPropertyAnimation *>(), reachTimeoutMs);
    // Still running, and shown so.
    QVERIFY(!scope->isError());
    QVERIFY(button(scope->fullScreenUserInterface(), what.start)->isChecked());

    const QString pictures = qEnvironmentVariable("PRALUNE_SCREENSHOT_DIR");
    if (!pictures.isEmpty())
        window.grab().save(QStringLiteral("%1/arrangementapplied-%2-kept-running-%3%4.png")
                                   .arg(pictures, instrument, theme == 0 ? "dark" : "light",
                                        maximizedAgain          ? "-again"
                                                : themeSwitched ? "-switched"
                                                                : ""));
    const auto dark = OscilloscopeScales::channelColorsDark();
    const auto light = OscilloscopeScales::channelColorsLight();
    const std::vector<QColor> own = theme == 0 ? std::vector<QColor>(dark.begin(), dark.end())
                                               : std::vector<QColor>(light.begin(), light.end());
    const std::vector<QColor> other = theme == 0 ? std::vector<QColor>(light.begin(), light.end())
                                                 : std::vector<QColor>(dark.begin(), dark.end());

    // Each input channel's mark is drawn in its colour; no mark in the other theme's.
    for (std::size_t channel = 0; channel < 2; ++channel)
        QVERIFY2(shareIn(miniature, {own[channel]}) > 0.0,
                 qPrintable(QStringLiteral("channel %1 in %2 nowhere")
                                    .arg(channel + 1)
                                    .arg(own[channel].name())));
    for (std::size_t channel = 0; channel < 2; ++channel)
        QVERIFY2(shareIn(miniature, {other[channel]}) == 0.0,
                 qPrintable(QStringLiteral("channel %1 drawn in %2")
                                    .arg(channel + 1)
                                    .arg(other[channel].name())));
    // The panel, not shown yet, holds them already.
    auto *panel = qobject_cast<DigitalOscilloscopeWidget *>(scope->fullScreenUserInterface());
    QVERIFY(panel);
    QCOMPARE(panel->channelColors(), own);
}

std::shared_ptr<ViewInterface>
TestArrangementApplied::bringIntoError(std::unique_ptr<PraluneWindow> &shell,
                                       const Failing &instrument, bool maximized,
                                       ArrangementState &applied, bool readFirst)
{
    useOptions(true);
    qputenv("PRALUNE_SIM_BENCH", EXAMPLE_BENCH);
    if (!simbench::loadBench(EXAMPLE_BENCH))
        return nullptr;
    shell = std::make_unique<PraluneWindow>();
    PraluneWindow &window = *shell;
    window.resize(1280, 800);
    window.show();
    if (!QTest::qWaitFor([&] { return shows<InstrumentsContentWidget>(window); }, reachTimeoutMs)) {
        qWarning("no Instruments page");
        return nullptr;
    }
    // Named while every module is free.
    const auto resource = resourceOf(instrument);
    const auto companion = possibleByView().value(instrument.companion).first();
    const QString other = instrument.companion == Supply ? Meter : Generator;
    const auto third = possibleByView().value(other).first();
    if (!resource || !companion || !third) {
        qWarning("the bench offers no %s", qPrintable(instrument.view));
        return nullptr;
    }
    ArrangementState before;
    before.addResourceInformation(resource->type(), resource->uniqueId(), true, instrument.view);
    before.addResourceInformation(companion->type(), companion->uniqueId(), false,
                                  instrument.companion);
    before.addResourceInformation(third->type(), third->uniqueId(), false, other);
    applied = ArrangementState();
    applied.addResourceInformation(resource->type(), resource->uniqueId(), maximized,
                                   instrument.view);
    applied.addResourceInformation(companion->type(), companion->uniqueId(), !maximized,
                                   instrument.companion);
    get_cache()->arrangements->setCurrentArrangement(before);
    const auto shown = instruments(window)->activeViews()->getMaximizedView();
    if (!shown || shown->resource()->uniqueId() != resource->uniqueId()) {
        qWarning("the first arrangement does not show %s", qPrintable(instrument.view));
        return nullptr;
    }
    QCoreApplication::processEvents();

    // Pressed as a person presses it: it lights once the instrument runs.
    QAbstractButton *start = button(shown->fullScreenUserInterface(), instrument.start);
    QTest::mouseClick(start, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return start->isChecked(); }, reachTimeoutMs)) {
        qWarning("%s does not light", instrument.start);
        return nullptr;
    }
    if (readFirst) {
        QWidget *panel = shown->fullScreenUserInterface();
        const QStringList unread = measuredTexts(panel);
        if (!QTest::qWaitFor([&] { return measuredTexts(panel) != unread; }, reachTimeoutMs)) {
            qWarning("%s shows no reading", qPrintable(instrument.view));
            return nullptr;
        }
    }
    simbench::failCall(instrument.failing, 1, connectionLost, simbench::Always);
    if (instrument.provoke)
        QTest::mouseClick(button(shown->fullScreenUserInterface(), instrument.provoke),
                          Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return shown->isError(); }, reachTimeoutMs)) {
        qWarning("%s did not fail", qPrintable(instrument.view));
        return nullptr;
    }
    QCoreApplication::processEvents();
    return shown;
}

void TestArrangementApplied::checkActsOnNothing(PraluneWindow &window,
                                                const std::shared_ptr<ViewInterface> &kept,
                                                const Failing &instrument)
{
    const bool maximized = instruments(window)->activeViews()->getMaximizedView() == kept;
    QVERIFY(kept->isError());
    QVERIFY(!kept->fullScreenUserInterface()->isEnabled());
    QVERIFY(!kept->pinnedUserInterface()->isEnabled());
    if (maximized) {
        QVERIFY(window.isErrorState());
        QCOMPARE(stripColour(window), errorRed);
    } else {
        PinnedWrapFrame *frame = frameOf(kept);
        QVERIFY(frame && frame->isVisible());
        QVERIFY2(redShare(frame) > 0.3, qPrintable(QString::number(redShare(frame))));
        QCOMPARE(frame->toolTip(), ViewInterface::errorNotice(kept->errorText()));
    }
    if (auto *panel = qobject_cast<DigitalOscilloscopeWidget *>(kept->fullScreenUserInterface())) {
        for (const QColor &colour : panel->channelColors())
            QCOMPARE(colour.hslSaturation(), 0);
        // Nor does the miniature mark its measurements in the channels' colours; a red channel
        // is not told from the red of the error around it.
        std::vector<QColor> live;
        for (const auto *colours : {&DigitalOscilloscopePinnedWidget::channelColorsLight(),
                                    &DigitalOscilloscopePinnedWidget::channelColorsDark()}) {
            for (const QColor &colour : *colours) {
                if (colour.rgb() != errorRed.rgb())
                    live.push_back(colour);
            }
        }
        QCOMPARE(shareIn(kept->pinnedUserInterface(), live), 0.0);
    }
    // Its mode buttons light none: it runs in no mode any more.
    for (const QString &name : instrument.modes)
        QVERIFY2(!button(kept->fullScreenUserInterface(), qPrintable(name))->isChecked(),
                 qPrintable(name));

    // Pressed as a person presses them where they show; the hidden form's by click().
    for (QWidget *form : {kept->fullScreenUserInterface(), kept->pinnedUserInterface()}) {
        for (const QString &name : instrument.controls) {
            const QList<QAbstractButton *> found = form->findChildren<QAbstractButton *>(name);
            for (QAbstractButton *control : found) {
                const bool checked = control->isChecked();
                if (control->isVisible())
                    QTest::mouseClick(control, Qt::LeftButton);
                else
                    control->click();
                QCoreApplication::processEvents();
                QVERIFY2(control->isChecked() == checked, qPrintable(name));
            }
        }
    }
    QCOMPARE(callsOf(instrument.library), 0);
}

void TestArrangementApplied::keptInErrorActsOnNothing_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<bool>("maximized"); // by the arrangement
    QTest::addColumn<bool>("moved"); // then pinned and maximized again, or the other way
    for (const char *name : {"HX2", "XH9", "multimeter", "supply", "generator"}) {
        for (const bool maximized : {true, false}) {
            for (const bool moved : {false, true}) {
                QTest::addRow("%s in error, kept %s%s", name, maximized ? "maximized" : "pinned",
                              moved ? (maximized ? ", pinned, maximized again"
                                                 : ", maximized, pinned again")
                                    : "")
                        << QString::fromLatin1(name) << maximized << moved;
            }
        }
    }
}

// An instrument in error kept by an arrangement gets new views, which must be what the view
// that saw it fail became.
void TestArrangementApplied::keptInErrorActsOnNothing()
{
    QFETCH(QString, instrument);
    QFETCH(bool, maximized);
    QFETCH(bool, moved);
    const Failing what = failing(instrument);

    std::unique_ptr<PraluneWindow> shell;
    ArrangementState applied;
    const auto failed = bringIntoError(shell, what, maximized, applied);
    QVERIFY(failed);
    PraluneWindow &window = *shell;

    simbench::clearCallLog();
    get_cache()->arrangements->setCurrentArrangement(applied);
    QCOMPARE(int(instruments(window)->activeViews()->size()), 2);
    QCoreApplication::processEvents();
    const auto kept = view(window, what.view);
    QVERIFY(kept && kept != failed);
    QCOMPARE(kept->resource(), failed->resource());
    QCOMPARE(instruments(window)->activeViews()->getMaximizedView() == kept, maximized);

    if (moved) {
        // The view's own window controls still work on a view in error.
        auto *pin = window.findChild<QPushButton *>("pinButton");
        const auto maximize = [&] {
            return frameOf(kept)->findChild<QAbstractButton *>("maximaizeButton");
        };
        if (maximized) {
            QVERIFY(pin->isEnabled());
            QTest::mouseClick(pin, Qt::LeftButton);
            QVERIFY(frameOf(kept));
            QTest::mouseClick(maximize(), Qt::LeftButton);
        } else {
            QTest::mouseClick(maximize(), Qt::LeftButton);
            QCOMPARE(instruments(window)->activeViews()->getMaximizedView(), kept);
            QVERIFY(pin->isEnabled());
            QTest::mouseClick(pin, Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        QCOMPARE(instruments(window)->activeViews()->getMaximizedView() == kept, maximized);
    }

    const QString pictures = qEnvironmentVariable("PRALUNE_SCREENSHOT_DIR");
    if (!pictures.isEmpty()) {
        QString tag = QString::fromLatin1(QTest::currentDataTag());
        tag.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        window.grab().save(QStringLiteral("%1/arrangementapplied-%2.png").arg(pictures, tag));
    }

    // A supply on and a generator playing are drawn so, greyed, never as off.
    if (what.pinnedPower) {
        QAbstractButton *shownPower = maximized
                ? button(kept->fullScreenUserInterface(), what.start)
                : button(kept->pinnedUserInterface(), what.pinnedPower);
        QVERIFY(shownPower->isChecked());
        // A miniature pinned again grows into its place first.
        QTRY_VERIFY2_WITH_TIMEOUT(litShare(shownPower) > 0.3,
                                  qPrintable(QString::number(litShare(shownPower))),
                                  reachTimeoutMs);
    }
    checkActsOnNothing(window, kept, what);
}

void TestArrangementApplied::inErrorShowsLastState_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::newRow("HX2 in Auto fails: no mode lit") << "HX2";
    QTest::newRow("XH9 in Auto fails: no mode lit") << "XH9";
    QTest::newRow("multimeter in Auto fails: no mode lit") << "multimeter";
    QTest::newRow("supply on fails: drawn on") << "supply";
    QTest::newRow("generator playing fails: drawn playing") << "generator";
}

// The view that sees its instrument fail shows the last state the instrument is known to be in,
// greyed: a mode it runs in no more is not lit, an output still on is never drawn off.
void TestArrangementApplied::inErrorShowsLastState()
{
    QFETCH(QString, instrument);
    const Failing what = failing(instrument);

    std::unique_ptr<PraluneWindow> shell;
    ArrangementState applied;
    const auto failed = bringIntoError(shell, what, true, applied);
    QVERIFY(failed);
    QWidget *panel = failed->fullScreenUserInterface();
    QVERIFY(!panel->isEnabled());
    for (const QString &name : what.modes)
        QVERIFY2(!button(panel, qPrintable(name))->isChecked(), qPrintable(name));
    if (!what.pinnedPower)
        return;
    // Lit in the panel it failed in and in its miniature once pinned.
    QAbstractButton *shownPower = button(panel, what.start);
    QVERIFY(shownPower->isChecked());
    QVERIFY2(litShare(shownPower) > 0.3, qPrintable(QString::number(litShare(shownPower))));
    QTest::mouseClick(shell->findChild<QPushButton *>("pinButton"), Qt::LeftButton);
    QAbstractButton *pinnedPower = button(failed->pinnedUserInterface(), what.pinnedPower);
    QVERIFY(pinnedPower->isChecked());
    QTRY_VERIFY2_WITH_TIMEOUT(litShare(pinnedPower) > 0.3,
                              qPrintable(QString::number(litShare(pinnedPower))), reachTimeoutMs);
}

void TestArrangementApplied::madeInErrorShowsLastReadings_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<bool>("maximized"); // by the arrangement that keeps it
    for (const char *instrument : {"HX2", "XH9", "supply", "multimeter"}) {
        for (const bool maximized : {false, true})
            QTest::addRow("%s in error, kept %s", instrument, maximized ? "maximized" : "pinned")
                    << QString::fromLatin1(instrument) << maximized;
    }
}

// A view made over an instrument already in error shows, greyed, what the view that saw the
// error shows: the measurements of the last frame, the last readings; no zero it never read
// and no set point where a reading stands.
void TestArrangementApplied::madeInErrorShowsLastReadings()
{
    QFETCH(QString, instrument);
    QFETCH(bool, maximized);
    const Failing what = failing(instrument);
    const bool scope = what.view == Scope;
    const bool meter = what.view == Meter;

    std::unique_ptr<PraluneWindow> shell;
    ArrangementState applied;
    // Failed while read: the oscilloscope's frames, the supply's and the multimeter's readings
    // came before.
    const auto failed = bringIntoError(shell, what, maximized, applied, true);
    QVERIFY(failed);
    PraluneWindow &window = *shell;
    QWidget *sawPanel = failed->fullScreenUserInterface();
    const QStringList saw = measuredTexts(scope ? failed->pinnedUserInterface() : sawPanel);
    QVERIFY2(!saw.isEmpty(), qPrintable(saw.join(" | ")));
    // A frame measured, not only the zeros of a view that read none (the supply reads 0 V at
    // its 0 A limit, in the readings' format, not the set points').
    if (scope || meter)
        QVERIFY2(!saw.filter(QRegularExpression("[1-9]")).isEmpty(), qPrintable(saw.join(" | ")));
    // The multimeter's miniature shows its reading alone, not the panel's measurements.
    const QStringList sawPinned = measuredTexts(failed->pinnedUserInterface());
    if (meter)
        QVERIFY2(!sawPinned.filter(QRegularExpression("[1-9]")).isEmpty(),
                 qPrintable(sawPinned.join(" | ")));

    get_cache()->arrangements->setCurrentArrangement(applied);
    QCOMPARE(int(instruments(window)->activeViews()->size()), 2);
    QCoreApplication::processEvents();
    const auto made = view(window, what.view);
    QVERIFY(made && made != failed && made->isError());
    QWidget *shown = maximized ? made->fullScreenUserInterface() : made->pinnedUserInterface();
    const QString pictures = qEnvironmentVariable("PRALUNE_SCREENSHOT_DIR");
    if (!pictures.isEmpty())
        window.grab().save(QStringLiteral("%1/arrangementapplied-%2-made-in-error-%3.png")
                                   .arg(pictures, instrument, maximized ? "maximized" : "pinned"));
    QVERIFY(!shown->isEnabled());
    // The oscilloscope's measurements stand on its miniature and in the panel's strip alike.
    QCOMPARE(measuredTexts(scope ? made->pinnedUserInterface() : shown),
             meter && !maximized ? sawPinned : saw);
    if (scope) {
        auto *before = qobject_cast<DigitalOscilloscopeView *>(failed.get());
        auto *after = qobject_cast<DigitalOscilloscopeView *>(made.get());
        QVERIFY(before && after);
        QCOMPARE(after->evaluationValues(), before->evaluationValues());
        // And its plot holds the frame they were measured on, not an empty plot.
        auto *panel = qobject_cast<DigitalOscilloscopeWidget *>(made->fullScreenUserInterface());
        auto *sawPlot = qobject_cast<DigitalOscilloscopeWidget *>(sawPanel)->plot();
        QVERIFY(!sawPlot->isDataEmpty());
        QCOMPARE(panel->plot()->getRawData(), sawPlot->getRawData());
    } else if (meter) {
        // Neither widget shows the placeholder, or a reading other than the last one shown.
        QCOMPARE(measuredTexts(made->fullScreenUserInterface()), saw);
        QCOMPARE(measuredTexts(made->pinnedUserInterface()), sawPinned);
    } else {
        // Neither widget reads a set point as its measurement.
        for (QWidget *form : {made->fullScreenUserInterface(), made->pinnedUserInterface()})
            QCOMPARE(measuredTexts(form), saw);
    }
}

void TestArrangementApplied::keptInErrorStillStops_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::newRow("multimeter in error, its view closed") << "multimeter";
    QTest::newRow("generator in error playing, a start requested") << "generator";
    QTest::newRow("supply beside HX2 in error, turned off for all") << "HX2";
}

// What an instrument in error and the views beside it must still do once an arrangement kept
// them: the multimeter is stopped when its view goes, the generator stops its output at the next
// start request, and the supply beside the one in error is as usable as ever.
void TestArrangementApplied::keptInErrorStillStops()
{
    QFETCH(QString, instrument);
    const Failing what = failing(instrument);

    std::unique_ptr<PraluneWindow> shell;
    ArrangementState applied;
    // The multimeter is closed from its miniature; the oscilloscope leaves the supply beside it
    // to be maximized from its own.
    const auto failed = bringIntoError(shell, what, what.view == Scope, applied);
    QVERIFY(failed);
    PraluneWindow &window = *shell;
    if (what.view == Scope) {
        button(view(window, Supply)->pinnedUserInterface(), "stopStartModeToolButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(callsWith("zqvolta_ConfigureOutputEnabled", "1") > 0,
                                 reachTimeoutMs);
    }
    simbench::clearCallLog();
    get_cache()->arrangements->setCurrentArrangement(applied);
    QCOMPARE(int(instruments(window)->activeViews()->size()), 2);
    QCoreApplication::processEvents();
    const auto kept = view(window, what.view);
    QVERIFY(kept && kept->isError());

    if (what.view == Meter) {
        QTest::mouseClick(frameOf(kept)->findChild<QAbstractButton *>("hideButton"),
                          Qt::LeftButton);
        QCOMPARE(int(instruments(window)->activeViews()->size()), 1);
        QCOMPARE(calls("zqrv31_abor"), 1);
    } else if (what.view == Generator) {
        simbench::clearFailures();
        auto generator = std::dynamic_pointer_cast<FunctionGeneratorResource>(kept->resource());
        QVERIFY(generator);
        generator->start(FunctionGeneratorStartType::Immediate);
        QCOMPARE(calls("zqkw7_stop"), 1);
        QCOMPARE(calls("zqkw7_start"), 0);
    } else {
        // The supply beside it: kept on, untouched by the error, and turned off from its panel.
        const auto supply = view(window, Supply);
        QVERIFY(!supply->isError());
        QVERIFY(supply->pinnedUserInterface()->isEnabled());
        QCOMPARE(redShare(frameOf(supply)), 0.0);
        QVERIFY(button(supply->pinnedUserInterface(), "stopStartModeToolButton")->isChecked());
        QTest::mouseClick(frameOf(supply)->findChild<QAbstractButton *>("maximaizeButton"),
                          Qt::LeftButton);
        QCOMPARE(instruments(window)->activeViews()->getMaximizedView(), supply);
        QWidget *panel = supply->fullScreenUserInterface();
        QVERIFY(panel->isEnabled());
        QVERIFY(!window.isErrorState());
        QTest::mouseClick(button(panel, "stopModePushButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(callsWith("zqvolta_ConfigureOutputEnabled", "0") > 0,
                                 reachTimeoutMs);
        QVERIFY(!button(panel, "stopStartModeToolButton")->isChecked());
        // The one in error, now pinned, is still red.
        QVERIFY2(redShare(frameOf(kept)) > 0.3,
                 qPrintable(QString::number(redShare(frameOf(kept)))));
    }
}

QTEST_MAIN(TestArrangementApplied)
#include "tst_arrangementapplied.moc"
