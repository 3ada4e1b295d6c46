#include "app/arrangementscollection.h"
#include "app/options.h"
#include "app/startup.h"
#include "hardware/modulecollection.h"
#include "hardware/moduleinterface.h"
#include "resources/resourcecollection.h"
#include "resources/resourceinterface.h"
#include "resources/resourcestate.h"
#include "ui/activeviewcollection.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/pinnedwrapframe.h"
#include "ui/pralunewindow.h"
#include "ui/viewbase/viewinterface.h"
#include "ui/windowplacement.h"
#include "vekwidgets/vekdimensionspinbox.h"

#include "simbench/simcontrol.h"

#include "support/mainwindowchecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QMap>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <memory>

// What closing the main window keeps for the next start, and what that start brings back.

namespace {

struct Entry
{
    QString type;
    QString uniqueId;
    bool maximized;
    bool operator==(const Entry &other) const
    {
        return type == other.type && uniqueId == other.uniqueId && maximized == other.maximized;
    }
};

QVector<Entry> workspace(PraluneWindow &window)
{
    QVector<Entry> entries;
    const ActiveViewCollection *views = instruments(window)->activeViews();
    for (unsigned i = 0; i < views->size(); ++i) {
        const auto view = views->at(i);
        entries.append({view->resource()->type(), view->resource()->uniqueId(),
                        view == views->getMaximizedView()});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return a.uniqueId < b.uniqueId; });
    return entries;
}

// A resource's stored state as text, to compare two of them.
QMap<QString, QString> storedText(const std::shared_ptr<ResourceInterface> &resource)
{
    QMap<QString, QString> text;
    for (const auto &[key, value] : resource->storeState())
        text.insert(key, value.toString());
    return text;
}

} // namespace

class TestWindowRestart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void closeStoresGeometryAndArrangementForTheNextStart();
    void windowStateAfterRestart_data();
    void windowStateAfterRestart();
    void firstStartFitsTheInstruments();
    void viewGoingAwayDropsItsOpenEdit_data();
    void viewGoingAwayDropsItsOpenEdit();
    void destroyedWhileAnInstrumentFails_data();
    void destroyedWhileAnInstrumentFails();
    void swapsLeaveNoWindowOfTheirOwn_data();
    void swapsLeaveNoWindowOfTheirOwn();
};

void TestWindowRestart::initTestCase()
{
    QVERIFY(prepareWindowTests());
}

void TestWindowRestart::cleanup()
{
    resetWindowTests();
}

void TestWindowRestart::closeStoresGeometryAndArrangementForTheNextStart()
{
    useOptions(true, true);
    QVector<Entry> before;
    QByteArray geometry;
    QRect frame;
    {
        PraluneWindow window;
        // Larger than any maximized view needs: the power-supply panel alone is 1024 x 600.
        window.setGeometry(40, 50, 1200, 800);
        QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
        openViews(window, 3);
        before = workspace(window);
        QCOMPARE(before.size(), 3);
        frame = window.frameGeometry();
        QVERIFY(window.close());
        Startup::writeOptionsBack();
        geometry = window.saveGeometry();
    }

    const QString organization = QString::fromLatin1(Startup::organization);
    const QString application = QString::fromLatin1(Startup::application);
    {
        QSettings store(organization, application);
        QCOMPARE(store.value("mainwindow_geometry").toByteArray(), geometry);
        store.beginGroup("Last used arrangement");
        QVERIFY(!store.childKeys().isEmpty() || !store.childGroups().isEmpty());
    }

    // A new start: the store into the cache, as start-up does.
    ResourceCollection::instance()->removeAll();
    ModuleCollection::instance().reset();
    save_to_cache(load_from_environment(organization, application));
    PraluneWindow second;
    QTRY_VERIFY_WITH_TIMEOUT(instruments(second)->activeViews()->size() == 3u, reachTimeoutMs);
    QCOMPARE(workspace(second), before);
    // Restored pinned views show their miniatures inside their frames, as pinned ones do.
    QTest::qWait(300);
    for (const auto &view : instruments(second)->activeViews()->getPinnedViews()) {
        QWidget *pinned = view->pinnedUserInterface();
        QVERIFY(pinned->isVisible());
        QVERIFY(!pinned->geometry().isEmpty());
        QVERIFY(pinned->parentWidget()->rect().contains(pinned->geometry()));
    }
    // Where it was, as far as the screen allows: the test's screen is smaller.
    QCOMPARE(second.frameGeometry(), keptInside(frame, second.screen()->availableGeometry()));
}

void TestWindowRestart::windowStateAfterRestart_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::newRow("maximized") << true;
    QTest::newRow("normal") << false;
}

// The window comes back as it was closed: a maximized one maximized, a normal one with its
// place and size.
void TestWindowRestart::windowStateAfterRestart()
{
    QFETCH(bool, maximized);
    useOptions(false);
    {
        PraluneWindow window;
        window.setGeometry(60, 70, 640, 480);
        if (maximized)
            window.showMaximized();
        QCOMPARE(window.isMaximized(), maximized);
        QVERIFY(window.close());
    }
    PraluneWindow second;
    QVERIFY(second.isVisible());
    QCOMPARE(second.isMaximized(), maximized);
    QVERIFY(!second.isFullScreen());
    if (!maximized)
        QCOMPARE(second.geometry(), QRect(60, 70, 640, 480));
}

// With no stored geometry the window opens at an instrument panel's size (within the screen), so
// the selection page's two cards side by side are not cut at the window's edge.
void TestWindowRestart::firstStartFitsTheInstruments()
{
    useOptions(false);
    Options options = load_from_cache();
    options.mainwindow_geometry.clear();
    save_to_cache(options);
    PraluneWindow window;
    QVERIFY(window.isVisible());
    const QSize screen = window.screen()->availableGeometry().size();
    // Its frame included.
    const QSize frame = window.frameGeometry().size() - window.size();
    QCOMPARE(window.size(), QSize(1024, 632).boundedTo(screen - frame));
}

namespace {

// Where the example bench puts the instruments of the table below.
const std::string Carrier = "VXI0::1::INSTR";
const std::string SupplyResource = "TCPIP0::192.168.1.20::INSTR";
constexpr int GeneratorSlot = 1;
constexpr int ScopeSlot = 2;

// Base units per shown unit, by the unit's label.
double unitMultiplier(const QString &label)
{
    static const QMap<QString, double> multipliers {{"Hz", 1.0},  {"kHz", 1e3}, {"MHz", 1e6},
                                                    {"s", 1.0},   {"ms", 1e-3}, {"mks", 1e-6},
                                                    {"ns", 1e-9}, {"V", 1.0}};
    return multipliers.value(label, qQNaN());
}

// One number box of an instrument, on its full form or its miniature, and the driver call
// that takes what it sets to the module.
struct EditedBox
{
    QString viewType;
    const char *fullName;
    const char *miniatureName; // nullptr when the miniature has none
    const char *unitsName; // the units beside the box, nullptr when fixed
    const char *miniatureUnitsName;
    QStringList functions;
    std::size_t argument;
    // The call sets the box's quantity when its first arguments are these (empty: any).
    QStringList leading;
    // A number to type, in the box's unit, that the box takes as another value.
    QString typed = QStringLiteral("3");
};

EditedBox editedBox(const QString &instrument)
{
    if (instrument == QLatin1String("supply"))
        return {"Power Supply",
                "voltageVekDoubleSpinBox",
                "voltageVekDoubleSpinBox",
                nullptr,
                nullptr,
                {"zqvolta_ConfigureOutputRange"},
                2,
                {"1", "1"}};
    if (instrument == QLatin1String("generator"))
        return {"Function Generator",
                "frequencyDoubleSpinBox",
                "frequencyChannel1DoubleSpinBox",
                "frequencyUnitsComboBox",
                "frequencyChannel1UnitsComboBox",
                {"zqkw7_config_afg"},
                2,
                {"0"}};
    return {"Digital Oscilloscope",
            "prehistorySpinBox",
            nullptr,
            nullptr,
            nullptr,
            {"zqhx9_configTime", "zqhx2_configTime"},
            2,
            {},
            QStringLiteral("10")};
}

// What the module was last sent for the box's quantity; NaN when nothing.
double moduleGot(const EditedBox &edited)
{
    uint64_t latest = 0;
    double got = qQNaN();
    for (const QString &function : edited.functions) {
        for (const simbench::CallRecord &call : simbench::callLog(function.toStdString())) {
            bool matches = call.sequence > latest && call.status == 0
                    && call.args.size() > edited.argument;
            for (int i = 0; matches && i < edited.leading.size(); ++i)
                matches = QString::fromStdString(call.args[std::size_t(i)]) == edited.leading[i];
            if (!matches)
                continue;
            latest = call.sequence;
            got = QString::fromStdString(call.args[edited.argument]).toDouble();
        }
    }
    return got;
}

std::shared_ptr<ViewInterface> openView(PraluneWindow &window, const QString &viewType)
{
    const ActiveViewCollection *views = instruments(window)->activeViews();
    for (unsigned i = 0; i < views->size(); ++i) {
        if (views->at(i)->resource()->viewType() == viewType)
            return views->at(i);
    }
    return nullptr;
}

// The spin box a person types into: the named box, or the one inside a box with units.
QDoubleSpinBox *spinIn(QWidget *form, const char *name)
{
    auto *named = form ? form->findChild<QWidget *>(QString::fromLatin1(name)) : nullptr;
    auto *spin = qobject_cast<QDoubleSpinBox *>(named);
    return spin || !named ? spin : named->findChild<QDoubleSpinBox *>();
}

// What the box shows, in base units.
double shownValue(QWidget *form, const EditedBox &edited, bool miniature)
{
    if (!form)
        return qQNaN();
    if (auto *dimension = form->findChild<VekDimensionSpinBox *>(edited.fullName))
        return dimension->value();
    QDoubleSpinBox *spin = spinIn(form, miniature ? edited.miniatureName : edited.fullName);
    if (!spin)
        return qQNaN();
    const char *units = miniature ? edited.miniatureUnitsName : edited.unitsName;
    double multiplier = 1.0;
    if (units)
        multiplier = unitMultiplier(
                form->findChild<QComboBox *>(QString::fromLatin1(units))->currentText());
    return spin->value() * multiplier;
}

// The instrument set up and giving what its full form shows: the supply at 5 V and 1 A with
// its output on, the generator playing its sine, the oscilloscope acquiring in Normal.
void setUpInstrument(const QString &instrument, QWidget *form)
{
    const auto press = [form](const char *name) {
        auto *button = form->findChild<QAbstractButton *>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    };
    const auto type = [form](const char *name, const QString &text) {
        QDoubleSpinBox *spin = spinIn(form, name);
        QVERIFY2(spin, name);
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Return);
    };
    if (instrument == QLatin1String("supply")) {
        type("voltageVekDoubleSpinBox", QStringLiteral("5"));
        type("currentVekDoubleSpinBox", QStringLiteral("1"));
        press("stopStartModeToolButton");
    } else if (instrument == QLatin1String("generator")) {
        press("sineToolButton");
        press("immediateStartButton");
    } else {
        // Normal: Auto sends no prehistory.
        press("startNormalModeButton");
    }
}

// A window on the example bench with the view of that type maximized, as a restore opens it. A
// failed check fails the test case; the caller stops on QTest::currentTestFailed().
std::unique_ptr<PraluneWindow> startOnTheBench(const QString &viewType)
{
    useOptions(true, true);
    qputenv("PRALUNE_SIM_BENCH", EXAMPLE_BENCH);
    if (!simbench::loadBench(EXAMPLE_BENCH)) {
        QTest::qFail("the example bench does not load", __FILE__, __LINE__);
        return nullptr;
    }
    auto window = std::make_unique<PraluneWindow>();
    window->resize(1280, 800);
    window->show();
    openWorkspace(*window, {viewType + QLatin1Char('*')});
    return window;
}

PinnedWrapFrame *frameOf(PraluneWindow &window, QWidget *miniature)
{
    for (PinnedWrapFrame *frame : window.findChildren<PinnedWrapFrame *>()) {
        if (frame->isAncestorOf(miniature))
            return frame;
    }
    return nullptr;
}

// The windows a person sees besides the main one: a view's panel or miniature taken out of
// the page and shown on its own would be one.
QStringList strayWindows(const QWidget *main)
{
    QStringList stray;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (widget != main && widget->isVisible() && type != Qt::Popup && type != Qt::ToolTip)
            stray << QString::fromLatin1(widget->metaObject()->className());
    }
    return stray;
}

} // namespace

void TestWindowRestart::viewGoingAwayDropsItsOpenEdit_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("edit");
    for (const char *instrument : {"supply", "generator", "oscilloscope prehistory"}) {
        for (const char *road : {"miniature's close", "maximized view closed",
                                 "arrangement applied", "window closed"}) {
            // The oscilloscope's miniature has no prehistory box.
            if (!qstrcmp(road, "miniature's close")
                && !qstrcmp(instrument, "oscilloscope prehistory"))
                continue;
            for (const char *edit : {"typed, not confirmed", "stepped, not confirmed", "committed"})
                QTest::addRow("%s, %s, %s", instrument, road, edit) << instrument << road << edit;
        }
    }
}

// Every way a view goes away treats an edit left open in it alike: dropped, the module keeps
// what it had, the state stored for the next opening is that one, and the view opened again
// shows it. A boxes that follows the keyboard sent the edit on the way and sends the value back.
// A value committed just before goes out before the state is stored.
void TestWindowRestart::viewGoingAwayDropsItsOpenEdit()
{
    QFETCH(QString, instrument);
    QFETCH(QString, road);
    QFETCH(QString, edit);
    const EditedBox edited = editedBox(instrument);
    const bool onMiniature = road == QLatin1String("miniature's close");
    const bool committing = edit == QLatin1String("committed");
    // No state of an earlier row is restored.
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).removeRecursively();
    auto window = startOnTheBench(edited.viewType);
    if (QTest::currentTestFailed())
        return;
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    std::shared_ptr<ViewInterface> view = openView(*window, edited.viewType);
    QVERIFY(view);
    setUpInstrument(instrument, view->fullScreenUserInterface());
    if (QTest::currentTestFailed())
        return;
    QWidget *form = view->fullScreenUserInterface();
    QTRY_COMPARE_WITH_TIMEOUT(moduleGot(edited), shownValue(form, edited, false), reachTimeoutMs);
    if (onMiniature) {
        QTest::mouseClick(window->findChild<QPushButton *>("pinButton"), Qt::LeftButton);
        form = view->pinnedUserInterface();
        QTRY_VERIFY(form->isVisible());
    }
    // Only the view holds the resource: it goes with the view, as in the program.
    const QString stateFile =
            ResourceCollection::instance()->resourceStateFileName(view->resource());
    const QMap<QString, QString> before = storedText(view->resource());
    const double had = moduleGot(edited);
    QDoubleSpinBox *spin = spinIn(form, onMiniature ? edited.miniatureName : edited.fullName);
    QVERIFY(spin && spin->isVisible());

    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    if (edit == QLatin1String("stepped, not confirmed")) {
        QTest::keyClick(spin, Qt::Key_Up);
    } else {
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, edited.typed);
        if (committing)
            QTest::keyClick(spin, Qt::Key_Return);
    }
    double expected = had;
    if (committing) {
        expected = shownValue(form, edited, onMiniature);
        QVERIFY(expected != had);
    }

    if (road == QLatin1String("maximized view closed")) {
        QTest::mouseClick(window->findChild<QPushButton *>("pinButton"), Qt::LeftButton);
        QTRY_VERIFY(view->pinnedUserInterface()->isVisible());
    }
    if (road == QLatin1String("window closed")) {
        QVERIFY(window->close());
        Startup::writeOptionsBack();
        window.reset();
    } else if (road == QLatin1String("arrangement applied")) {
        get_cache()->arrangements->setCurrentArrangement(
                arrangementOf({QStringLiteral("Digital Multimeter*")}));
    } else {
        PinnedWrapFrame *frame = frameOf(*window, view->pinnedUserInterface());
        QVERIFY(frame);
        QTest::mouseClick(frame->findChild<QPushButton *>("hideButton"), Qt::LeftButton);
    }
    view.reset();
    QCOMPARE(ResourceCollection::instance()->count(),
             road == QLatin1String("arrangement applied") ? 1 : 0);

    // What the module got: the value before the edit, or the one committed.
    const double got = moduleGot(edited);
    QVERIFY2(qAbs(got - expected) <= 1e-9 * qAbs(expected),
             qPrintable(QStringLiteral("module has %1, expected %2").arg(got).arg(expected)));
    // What is stored for the next opening.
    QMap<QString, QString> stored;
    for (const auto &[key, value] : loadStateFromFile(stateFile))
        stored.insert(key, value.toString());
    if (committing)
        QVERIFY(stored != before);
    else
        QCOMPARE(stored, before);

    // What the view opened again shows.
    if (!window) {
        readOptionsBackAsAtStart();
        window = std::make_unique<PraluneWindow>();
        window->resize(1280, 800);
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(openView(*window, edited.viewType), reachTimeoutMs);
    } else {
        openWorkspace(*window, {edited.viewType + QLatin1Char('*')});
        if (QTest::currentTestFailed())
            return;
    }
    view = openView(*window, edited.viewType);
    QVERIFY(view);
    const double shown = shownValue(view->fullScreenUserInterface(), edited, false);
    QVERIFY2(qAbs(shown - expected) <= 1e-9 * qAbs(expected),
             qPrintable(QStringLiteral("reopened shows %1, expected %2").arg(shown).arg(expected)));
}

void TestWindowRestart::destroyedWhileAnInstrumentFails_data()
{
    QTest::addColumn<bool>("closedFirst");
    QTest::newRow("closed, then destroyed") << true;
    QTest::newRow("destroyed") << false;
}

// Destroying the window closes the modules, which runs the event loop: an instrument failing
// there finds the window whole, not with some of its parts already gone.
void TestWindowRestart::destroyedWhileAnInstrumentFails()
{
    QFETCH(bool, closedFirst);
    const QString meterType = QStringLiteral("Digital Multimeter");
    auto window = startOnTheBench(meterType);
    if (QTest::currentTestFailed())
        return;
    const std::shared_ptr<ViewInterface> meter = openView(*window, meterType);
    QVERIFY(meter);
    auto *start = meter->fullScreenUserInterface()->findChild<QAbstractButton *>(
            QStringLiteral("autoStartModeToolButton"));
    QVERIFY(start);
    QTest::mouseClick(start, Qt::LeftButton);
    const char polled[] = "zqrv31_numReadyData";
    QTRY_VERIFY_WITH_TIMEOUT(!simbench::callLog(polled).empty(), reachTimeoutMs);
    ModuleInterface *module = nullptr;
    for (int i = 0; i < ModuleCollection::instance().count(); ++i) {
        if (ModuleCollection::instance().byOrder(i)->type() == ModuleTypeRV31)
            module = ModuleCollection::instance().byOrder(i);
    }
    QVERIFY(module);

    if (closedFirst)
        QVERIFY(window->close());
    // The cable comes loose just before the meter's next poll, and the window goes before the
    // poll comes round.
    simbench::failCall(polled, 1, int32_t(0xBFFF00A6u), simbench::Always);
    QMetaObject::invokeMethod(
            module, [module] { module->dataReading(); }, Qt::QueuedConnection);

    QObject witness; // the connections below go with it
    int partsGone = 0;
    for (QObject *part : window->findChildren<QObject *>())
        connect(part, &QObject::destroyed, &witness, [&partsGone] { ++partsGone; });
    int failures = 0;
    int failuresAfterAPartWent = 0;
    connect(instruments(*window), &InstrumentsContentWidget::currentIntsrumentErrorOccured,
            &witness, [&] {
                ++failures;
                failuresAfterAPartWent += partsGone > 0;
            });
    window.reset();
    QVERIFY(failures > 0);
    QCOMPARE(failuresAfterAPartWent, 0);
}

void TestWindowRestart::swapsLeaveNoWindowOfTheirOwn_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("oneTurn"); // the steps come before the event loop runs again
    QTest::addColumn<bool>("editOpen"); // in the oscilloscope's prehistory box
    // The event loop came round after the arrangement was applied, before the first step: all
    // that the steps leave for it is their own.
    QTest::addColumn<bool>("settled");
    const QStringList twoMaximizes {"maximize supply", "maximize generator"};
    const QStringList maximizeAndPin {"maximize supply", "pin"};
    const QStringList maximizeAndArrangement {"maximize supply", "arrangement"};
    const QStringList maximizeAndClose {"maximize supply", "close window"};
    const QStringList backAndForth {"maximize supply", "maximize oscilloscope"};
    const QStringList settingsOpenAndClose {"open channel settings", "close window"};
    for (const bool oneTurn : {true, false}) {
        const char *when = oneTurn ? "in one turn" : "one after another";
        QTest::addRow("two miniatures maximized %s", when)
                << twoMaximizes << oneTurn << false << false;
        QTest::addRow("maximized, then pinned, %s", when)
                << maximizeAndPin << oneTurn << false << false;
        QTest::addRow("maximized, then an arrangement applied, %s", when)
                << maximizeAndArrangement << oneTurn << false << false;
        QTest::addRow("maximized and back, %s", when) << backAndForth << oneTurn << false << false;
        QTest::addRow("maximized with an edit open, then the window closed, %s", when)
                << maximizeAndClose << oneTurn << true << false;
        QTest::addRow("a channel's settings window open, then the window closed, %s", when)
                << settingsOpenAndClose << oneTurn << false << false;
    }
    // A panel put on the page and taken off it again in the same turn, whatever the start
    // left for the event loop: the show its page's layout posted finds it without a parent.
    QTest::newRow("settled, two miniatures maximized in one turn")
            << twoMaximizes << true << false << true;
    QTest::newRow("settled, maximized and back in one turn")
            << backAndForth << true << false << true;
}

// The oscilloscope maximized with the supply, the multimeter and the generator pinned; views
// swap, the quicker ones before the event loop comes round again (as input queued on a busy
// machine arrives). No panel or miniature ever shows as a window of its own, and the main
// window closed leaves no window behind, a channel's settings window neither: the program
// ends with it.
void TestWindowRestart::swapsLeaveNoWindowOfTheirOwn()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, oneTurn);
    QFETCH(bool, editOpen);
    QFETCH(bool, settled);
    const QString scopeType = QStringLiteral("Digital Oscilloscope");
    auto window = startOnTheBench(scopeType);
    if (QTest::currentTestFailed())
        return;
    get_cache()->arrangements->setCurrentArrangement(
            arrangementOf({scopeType + QLatin1Char('*'), "Power Supply", "Digital Multimeter",
                           "Function Generator"}));
    QCOMPARE(int(instruments(*window)->activeViews()->size()), 4);
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    if (settled)
        QCoreApplication::processEvents();
    QVERIFY2(strayWindows(window.get()).isEmpty(),
             qPrintable(strayWindows(window.get()).join(", ")));
    const auto viewOf = [&](const QString &type) { return openView(*window, type); };
    const std::shared_ptr<ViewInterface> scope = viewOf(scopeType);
    QVERIFY(scope);

    if (editOpen) {
        QDoubleSpinBox *prehistory = spinIn(scope->fullScreenUserInterface(), "prehistorySpinBox");
        QVERIFY(prehistory);
        prehistory->setFocus();
        QTRY_VERIFY(prehistory->hasFocus());
        QTest::keyClick(prehistory, Qt::Key_Up);
        QTest::keyClicks(prehistory, QStringLiteral("7"));
    }
    const QMap<QString, QString> types {{"supply", "Power Supply"},
                                        {"generator", "Function Generator"},
                                        {"oscilloscope", scopeType}};
    bool closed = false;
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1String("maximize "))) {
            const auto view = viewOf(types.value(step.mid(9)));
            QVERIFY2(view, qPrintable(step));
            PinnedWrapFrame *frame = frameOf(*window, view->pinnedUserInterface());
            QVERIFY2(frame, qPrintable(step));
            QTest::mouseClick(frame->findChild<QPushButton *>("maximaizeButton"), Qt::LeftButton);
            QCOMPARE(instruments(*window)->activeViews()->getMaximizedView(), view);
        } else if (step == QLatin1String("open channel settings")) {
            // A window of its own, beside the main one.
            QTest::mouseClick(scope->fullScreenUserInterface()->findChild<QAbstractButton *>(
                                      "channel2SettingsButton"),
                              Qt::LeftButton);
            continue;
        } else if (step == QLatin1String("pin")) {
            QTest::mouseClick(window->findChild<QPushButton *>("pinButton"), Qt::LeftButton);
        } else if (step == QLatin1String("arrangement")) {
            get_cache()->arrangements->setCurrentArrangement(
                    arrangementOf({"Digital Multimeter*", scopeType}));
        } else if (step == QLatin1String("close window")) {
            QVERIFY(window->close());
            closed = true;
        }
        if (!oneTurn) {
            QCoreApplication::processEvents();
            QVERIFY2(strayWindows(window.get()).isEmpty(),
                     qPrintable(strayWindows(window.get()).join(", ")));
        }
    }
    // What the steps left for the event loop.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    QVERIFY2(strayWindows(window.get()).isEmpty(),
             qPrintable(strayWindows(window.get()).join(", ")));
    if (closed) {
        // Nothing keeps the program from ending.
        QVERIFY(!window->isVisible());
        Startup::writeOptionsBack();
        window.reset();
        QCoreApplication::processEvents();
        QVERIFY2(strayWindows(nullptr).isEmpty(), qPrintable(strayWindows(nullptr).join(", ")));
    }
}

QTEST_MAIN(TestWindowRestart)
#include "tst_windowrestart.moc"
