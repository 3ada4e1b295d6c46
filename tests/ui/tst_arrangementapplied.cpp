// An arrangement applied on the real main window over the example bench: an instrument it keeps
// goes on exactly as it was (the supply's output on, the generator playing, the multimeter
// measuring, and its views say so); one it drops is stopped as when its view is closed. What
// the drivers got is read from the call log.

#include "app/arrangementscollection.h"
#include "app/arrangementstate.h"
#include "resources/kt220resource.h"
#include "resources/mezzanineoscilloscoperesource.h"
#include "resources/resourceinterface.h"
#include "ui/activeviewcollection.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/pralunewindow.h"
#include "ui/viewbase/measurementsbutton.h"
#include "ui/viewbase/viewinterface.h"

#include "simbench/simcontrol.h"
#include "support/mainwindowchecks.h"

#include <QAbstractButton>
#include <QApplication>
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

private:
    std::shared_ptr<ViewInterface> view(PraluneWindow &window, const QString &type) const;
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

QTEST_MAIN(TestArrangementApplied)
#include "tst_arrangementapplied.moc"
