/*
 * Tests that PowerSupplyView binds one power-supply resource to its full-screen panel and its
 * pinned miniature. Widgets made before or after setResource are filled from the resource, an edit
 * in either widget reaches the resource once and shows in the other, and the resource's readings,
 * mode and error reach both. Some cases use a RecordingPowerSupply that logs each request; others
 * drive a KT220Resource against a simulated bench loaded from text, where simbench::failCall makes
 * a chosen driver call fail. The helpers find children by object name, so the tests depend on
 * those names. The bench-backed cases release the resource before closing its module, and cleanup
 * empties the collections and resets the bench after each case.
 */
#include "assets/assets.h"
#include "hardware/modulecollection.h"
#include "hardware/modules/kt220/kt220module.h"
#include "resources/kt220resource.h"
#include "resources/resourcecollection.h"
#include "resources/resourcedependence.h"
#include "resources/resourcerv38.h"
#include "support/recordingpowersupply.h"
#include "tests/views/support/screenshotlooks.h"
#include "ui/activeviewcollection.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/pinnedviewminiaturebutton.h"
#include "ui/viewfactory.h"
#include "ui/viewselectionwidget.h"
#include "views/powersupply/powersupplypinnedwidget.h"
#include "views/powersupply/powersupplyview.h"
#include "views/powersupply/powersupplywidget.h"

#include "simbench/simcontrol.h"
#include "vekwidgets/vekdoublespinbox.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {
// The view's static type string: the factory is asked for it, type() and displayType() are
// compared with it, and NotAPowerSupply is given it to pose as a supply.
const QString SupplyType = PowerSupplyView::staticViewType();

template<typename T>
T *child(QWidget *widget, const char *name)
{
    // findChild searches recursively and returns null when no child has the name; the helpers
    // below dereference the result unchecked, so a renamed widget crashes the case rather than
    // failing a comparison.
    return widget->findChild<T *>(QString::fromLatin1(name));
}

QString text(QWidget *widget, const char *label)
{
    return child<QLabel>(widget, label)->text();
}

int blockCount(QWidget *panel)
{
    // Each channel block holds one label with this name, so the count is the number of blocks; an
    // unbound panel has 0.
    return panel->findChildren<QLabel *>(QStringLiteral("channelNameLabel")).size();
}

void typeInto(QWidget *widget, const char *box, const char *value)
{
    // The spin box is looked up by name and typed into as a person would, so the edit goes through
    // the box's own commit path.
    auto *spin = child<VekDoubleSpinBox>(widget, box);
    // Selecting all first makes the typed text replace the whole value instead of being inserted
    // into it.
    spin->selectAll();
    QTest::keyClicks(spin, QString::fromLatin1(value));
    // The set point goes when the edit is committed.
    QTest::keyClick(spin, Qt::Key_Return);
}

// The simulated bench's supply into a 10 ohm load, its module initialized and its resource
// bound and created.
struct BenchSupply
{
    // Members are destroyed in reverse order, so even without close() the resource is released
    // before the module.
    std::unique_ptr<KT220Module> module;
    std::shared_ptr<KT220Resource> supply;

    bool create()
    {
        // The same string names the bench section and the module's path, so the module finds the
        // simulated instrument.
        const char *const path = "TCPIP0::192.168.1.20::INSTR";
        // One section keyed by the path, holding what the simulated bench reads for this
        // instrument; load = 10 is the 10 ohm load, so 12 V drives 1.2 A.
        const std::string bench = std::string("[") + path
                + "]\n"
                  "interface = TCPIP\n"
                  "manufacturer = 0xE76\n"
                  "model = 0x10D\n"
                  "idn = ZQVOLTA,KT220,00001,1.0\n"
                  "lock = grant\n"
                  "kind = powersupply\n"
                  "load = 10\n";
        std::string error;
        // On failure the bench writes its reason into error, and create() returns false so the
        // caller's QVERIFY fails.
        if (!simbench::loadBenchText(bench, &error)) {
            qWarning("%s", error.c_str());
            return false;
        }
        module = std::make_unique<KT220Module>(nullptr);
        module->setPath(QString::fromLatin1(path));
        supply = std::make_shared<KT220Resource>();
        // init() returns 0 on success; the resource's dependencies must pass their check before
        // the module is set on them.
        if (module->init() != 0 || !supply->getDependencies()->first())
            return false;
        supply->getDependencies()->setModule(module.get());
        // The result of create() decides whether the case goes on.
        return supply->create();
    }

    // The resource goes before its module; the views holding it go first.
    void close()
    {
        // This drops only the struct's own reference; callers release their copies and views first
        // so the resource is really gone before the module closes.
        supply.reset();
        module->close();
    }
};

// Makes the widgets before or after the binding, as the workspace may.
void build(PowerSupplyView &view, std::shared_ptr<ResourceInterface> resource, bool widgetsFirst)
{
    // With widgetsFirst the widgets exist before the binding, so setResource must fill widgets
    // already made.
    if (widgetsFirst) {
        view.fullScreenUserInterface();
        view.pinnedUserInterface();
    }
    // With widgetsFirst false the widgets are first made below, from a bound view.
    view.setResource(resource);
    view.fullScreenUserInterface();
    view.pinnedUserInterface();
}

// What a person sees of the road: requests to the resource and the two widgets' boxes.
struct Road
{
    // Number of requests the recording supply has logged.
    int requests;
    // Value of the voltage box in the full-screen panel.
    double panelVoltage;
    // Value of the voltage box in the pinned miniature.
    double miniatureVoltage;
};

Road road(PowerSupplyView &view, const RecordingPowerSupply &supply)
{
    // Reads the request count and both voltage boxes at one moment, so a comparison sees both
    // widgets after the same edit.
    return {supply.requests.size(),
            child<VekDoubleSpinBox>(view.fullScreenUserInterface(), "voltageVekDoubleSpinBox")
                    ->value(),
            child<VekDoubleSpinBox>(view.pinnedUserInterface(), "voltageVekDoubleSpinBox")
                    ->value()};
}
} // namespace

// The view as the binder between one power-supply resource and its two widgets.
class TestPowerSupplyView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Redirects QStandardPaths to test locations so the cases do not read or write the user's
        // own files.
        QStandardPaths::setTestModeEnabled(true);
        // Sets up the application's assets once for all cases.
        initPraluneAssets();
        // Registers the shared view pointer as a meta type so it can travel in signals such as
        // ViewSelectionWidget::selected.
        qRegisterMetaType<std::shared_ptr<ViewInterface>>();
    }

    void cleanup()
    {
        // Each case starts with no resources, no modules and a fresh bench; the resources go
        // before the modules they use.
        ResourceCollection::instance()->removeAll();
        ModuleCollection::instance().reset();
        simbench::reset();
    }

    void factoryPrototypeBuildsNothing()
    {
        // The factory is made before the count, so only widgets made by create() would change it.
        ViewFactory factory; // the other views' prototypes may build their widgets
        const int widgets = QApplication::allWidgets().size();
        std::unique_ptr<QObject> made(factory.create(SupplyType));
        auto *view = qobject_cast<PowerSupplyView *>(made.get());
        QVERIFY(view);
        // Creating the view must build no widget; its panels appear only on request.
        QCOMPARE(QApplication::allWidgets().size(), widgets);
        QCOMPARE(view->type(), SupplyType);
        QCOMPARE(view->displayType(), SupplyType);
        // With no resource the view reports itself in error.
        QVERIFY(view->isError());
        QWidget *settings = view->settingsUserInterface();
        // The settings widget is bare: no parent and no children.
        QVERIFY(settings && !settings->parent() && settings->children().isEmpty());
        // A second call returns the same widget, not a new one.
        QCOMPARE(view->settingsUserInterface(), settings);
        view->close();
    }

    // A panel made before the binding has no block; the binding builds it from the resource.
    void bindingBuildsAnEarlierPanel()
    {
        PowerSupplyView view;
        QWidget *panel = view.fullScreenUserInterface();
        // Unbound, the panel has no channel block.
        QCOMPARE(blockCount(panel), 0);
        auto supply = std::make_shared<RecordingPowerSupply>();
        PowerSupplyOutputOptions held;
        held.voltage = 12.5;
        // Beyond the maximum.
        held.current = 14.0; // above the 10 A maximum
        supply->hold(0, held);
        std::shared_ptr<ResourceInterface> resource = supply;
        view.setResource(resource);
        QCOMPARE(blockCount(panel), 1);
        QCOMPARE(text(panel, "channelNameLabel"), QStringLiteral("Channel 1"));
        QCOMPARE(child<VekDoubleSpinBox>(panel, "voltageVekDoubleSpinBox")->value(), 12.5);
        // The box clamps the held 14 A to its 10 A maximum.
        QCOMPARE(child<VekDoubleSpinBox>(panel, "currentVekDoubleSpinBox")->value(), 10.0);
        // The label shows the held voltage as given, 12.5, not to two decimals.
        QCOMPARE(text(panel, "voltageViewLabel"), QStringLiteral("12.5"));
        // Showing the held state must not send anything back to the resource.
        QCOMPARE(supply->requests.size(), 0);
        QVERIFY(!view.isError());
        // The miniature shows channel 1 once a one-channel supply is bound.
        QCOMPARE(text(view.pinnedUserInterface(), "currentChannelLabel"), QStringLiteral("1"));
    }

    void editsReachTheResourceAndTheOtherWidgetOnce_data()
    {
        // Both orders the workspace may use: widgets made before the binding, or after it.
        QTest::addColumn<bool>("widgetsFirst");
        QTest::newRow("widgets, then resource") << true;
        QTest::newRow("resource, then widgets") << false;
    }

    void editsReachTheResourceAndTheOtherWidgetOnce()
    {
        QFETCH(bool, widgetsFirst);
        PowerSupplyView view;
        auto supply = std::make_shared<RecordingPowerSupply>();
        std::shared_ptr<ResourceInterface> resource = supply;
        build(view, resource, widgetsFirst);
        QWidget *panel = view.fullScreenUserInterface();
        QWidget *mini = view.pinnedUserInterface();

        // Two passes: the second runs after the re-binding at the end of the first, so a doubled
        // connection would show as an extra request. Pass 0 types 7 then 3; pass 1 types 8 then 4,
        // that is base + 7 and base + 3.
        for (int binding = 0; binding < 2; ++binding) {
            // Requests are counted from zero in each pass.
            supply->requests.clear();
            const double base = binding;
            typeInto(panel, "voltageVekDoubleSpinBox", binding == 0 ? "7" : "8");
            Road after = road(view, *supply);
            // Exactly one request: a duplicate connection would log two.
            QCOMPARE(after.requests, 1);
            QCOMPARE(supply->requests.last().second.voltage, base + 7.0);
            // The panel's edit also shows in the miniature.
            QCOMPARE(after.miniatureVoltage, base + 7.0);

            typeInto(mini, "voltageVekDoubleSpinBox", binding == 0 ? "3" : "4");
            after = road(view, *supply);
            // The miniature's edit is the second request and shows in the panel.
            QCOMPARE(after.requests, 2);
            QCOMPARE(after.panelVoltage, base + 3.0);

            QTest::mouseClick(child<QToolButton>(mini, "stopStartModeToolButton"), Qt::LeftButton);
            // The click adds a third request.
            QCOMPARE(supply->requests.size(), 3);
            // The panel's button follows whatever enabled state was requested, on or off.
            QCOMPARE(child<QToolButton>(panel, "stopStartModeToolButton")->isChecked(),
                     supply->requests.last().second.enabled);

            // Resource signals go to both widgets: readings show to two decimals and the
            // constant-voltage mode marks the over-voltage label with CV.
            emit supply->outputChanged(0, 5.0, 0.25);
            emit supply->modeChanged(0, PowerSupplyConstantVoltage);
            for (QWidget *widget : {panel, mini}) {
                QCOMPARE(text(widget, "voltageViewLabel"), QStringLiteral("5.00"));
                QCOMPARE(text(widget, "currentViewLabel"), QStringLiteral("0.25"));
                QVERIFY(text(widget, "overVoltageViewLabel").contains(QStringLiteral("CV")));
            }
            // The workspace binds once; a second binding must still make nothing twice.
            view.setResource(resource);
            // Re-binding keeps one block.
            QCOMPARE(blockCount(panel), 1);
            // Re-binding sends no request.
            QCOMPARE(supply->requests.size(), 3);
        }
    }

    void unboundResources_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty pointer") << "none";
        QTest::newRow("multimeter") << "multimeter";
        QTest::newRow("other class typed Power Supply") << "impostor";
    }

    // Binds nothing, connects nothing and stays in error.
    void unboundResources()
    {
        QFETCH(QString, kind);
        // Left empty for the "none" row.
        std::shared_ptr<ResourceInterface> resource;
        if (kind == "multimeter")
            resource = std::make_shared<ResourceRV38>();
        else if (kind == "impostor")
            resource = std::make_shared<NotAPowerSupply>(SupplyType);
        PowerSupplyView view;
        QSignalSpy errors(&view, &ViewInterface::errorOccured);
        QWidget *panel = view.fullScreenUserInterface();
        view.setResource(resource);
        // No binding leaves the view in error.
        QVERIFY(view.isError());
        QCOMPARE(blockCount(panel), 0);
        // With nothing bound the miniature shows channel 0.
        QCOMPARE(text(view.pinnedUserInterface(), "currentChannelLabel"), QStringLiteral("0"));
        if (resource) {
            // The resource's own error must not reach a view that did not bind it: no signal, and
            // the panel stays enabled.
            resource->setError();
            QCOMPARE(errors.count(), 0);
            QVERIFY(panel->isEnabled());
        }
    }

    void resourceErrorDisablesBothWidgetsOnce()
    {
        PowerSupplyView view;
        auto supply = std::make_shared<RecordingPowerSupply>();
        std::shared_ptr<ResourceInterface> resource = supply;
        view.setResource(resource);
        // Bound twice on purpose.
        view.setResource(resource);
        QSignalSpy errors(&view, &ViewInterface::errorOccured);
        QVERIFY(!view.isError());
        supply->setError();
        // Exactly one error signal despite the second binding.
        QCOMPARE(errors.count(), 1);
        QVERIFY(view.isError());
        // The error disables both widgets.
        QVERIFY(!view.fullScreenUserInterface()->isEnabled());
        QVERIFY(!view.pinnedUserInterface()->isEnabled());
    }

    // A supply in error greys its power and channel buttons as it greys the rest of the panel
    // and the miniature: none is drawn as it was while usable, a power button that was on
    // included.
    void errorGreysThePowerButtons_data()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("dark") << 0;
        QTest::newRow("light") << 1;
    }
    void errorGreysThePowerButtons()
    {
        QFETCH(int, theme);
        // Applies the row's theme; the guard below restores the look even when a check fails.
        QVERIFY(applyScreenshotLook({theme, false, QStringLiteral("en"), QString()}));
        const auto reset = qScopeGuard([] { resetScreenshotLook(); });
        PowerSupplyView view;
        auto supply = std::make_shared<RecordingPowerSupply>();
        std::shared_ptr<ResourceInterface> resource = supply;
        build(view, resource, false);
        QWidget *panel = view.fullScreenUserInterface();
        QWidget *miniature = view.pinnedUserInterface();
        for (QWidget *widget : {panel, miniature}) {
            QEvent styleChange(QEvent::StyleChange);
            // A style change makes each widget pick up the applied look before anything is
            // grabbed.
            QCoreApplication::sendEvent(widget, &styleChange);
        }
        QList<QAbstractButton *> buttons;
        for (QWidget *widget : {panel, miniature}) {
            for (QToolButton *button : widget->findChildren<QToolButton *>())
                buttons << button;
        }
        // At least the power and channel buttons of the panel and the miniature.
        QVERIFY(buttons.size() >= 4);
        QList<QImage> usable;
        for (QAbstractButton *button : buttons) {
            // Checked so that a power button drawn as on is compared too.
            if (button->isCheckable())
                button->setChecked(true);
            // One image per button while usable, in the same order as buttons.
            usable << button->grab().toImage();
        }
        supply->setError();
        // After the error each button must be drawn differently from its usable image; the message
        // names the failing button.
        for (int i = 0; i < buttons.size(); ++i)
            QVERIFY2(buttons.at(i)->grab().toImage() != usable.at(i),
                     qPrintable(buttons.at(i)->objectName()));
    }

    // The hosts hand the widgets back before they go; the view then deletes them itself.
    void hostsGoFirstThenTheView()
    {
        auto first = std::make_shared<PowerSupplyView>();
        auto second = std::make_shared<PowerSupplyView>();
        // A recording supply built with the argument 3.
        std::shared_ptr<ResourceInterface> supply = std::make_shared<RecordingPowerSupply>(3);
        first->setResource(supply);
        QPointer<QWidget> panel = first->fullScreenUserInterface();
        QPointer<QWidget> mini = first->pinnedUserInterface();
        QPointer<QWidget> secondPanel = second->fullScreenUserInterface();
        {
            InstrumentsContentWidget page;
            page.show();
            auto *selection = page.findChild<ViewSelectionWidget *>();
            // Selecting the first view puts its panel into the page.
            emit selection->selected(first);
            QVERIFY(panel->parent());
            // The second selection frees the first panel but keeps the first view's miniature and
            // the second panel in the page.
            emit selection->selected(second); // the first is pinned now
            QVERIFY(!panel->parent());
            QVERIFY(mini->parent());
            QVERIFY(secondPanel->parent());
        }
        // Once the page is gone, all three widgets still exist.
        QVERIFY(panel && mini && secondPanel);
        // The page handed them back without parents.
        QVERIFY(!mini->parent() && !secondPanel->parent());
        first.reset();
        // Deleting the view deletes its widgets, so the QPointers go null.
        QVERIFY(!panel && !mini);
        second.reset();
        QVERIFY(!secondPanel);
    }

    // As a new user: demonstration mode, the Instruments page, the power supply's card.
    void opensFromTheInstrumentsPageInDemonstrationMode()
    {
        auto *module = new KT220Module(nullptr);
        // The collection is reset in cleanup.
        ModuleCollection::instance().add(module);
        module->setPath(QStringLiteral("SIM::4::INSTR"));
        module->setState(ModuleInterface::Initialized);
        // Demo mode, as a new user would run.
        module->setDemoMode(true);

        InstrumentsContentWidget page;
        page.resize(1280, 800);
        page.show();
        page.reset();
        const auto cards = page.findChildren<PinnedViewMiniatureButton *>();
        // After reset the page shows exactly one card.
        QCOMPARE(cards.size(), 1);
        QTest::mouseClick(cards.first(), Qt::LeftButton);
        // The clicked card opens its view maximized.
        const std::shared_ptr<ViewInterface> view = page.activeViews()->getMaximizedView();
        QVERIFY(view);
        QCOMPARE(view->type(), SupplyType);
        QVERIFY(!view->isError());
        QWidget *panel = view->fullScreenUserInterface();
        QVERIFY(panel->isVisible());
        QCOMPARE(blockCount(panel), 1);
        // The block starts at 0.1 V.
        QCOMPARE(child<VekDoubleSpinBox>(panel, "voltageVekDoubleSpinBox")->value(), 0.1);

        auto supply = std::dynamic_pointer_cast<KT220Resource>(view->resource());
        QVERIFY(supply);
        QTest::mouseClick(child<QToolButton>(panel, "stopStartModeToolButton"), Qt::LeftButton);
        // The click switches the output on through the resource.
        QVERIFY(supply->outputOptions(0).enabled);
        // Polls once so the readings reach the panel.
        supply->read(); // as its polling timer would
        // In demo mode the readings stay at 0.00.
        QCOMPARE(text(panel, "voltageViewLabel"), QStringLiteral("0.00"));
        QCOMPARE(text(panel, "currentViewLabel"), QStringLiteral("0.00"));
    }

    // The simulated bench's supply drives a 10 ohm load: switched on at 12 V with a 2 A
    // limit it reads 12 V and 1.2 A in both widgets.
    void simulatedBenchReadingsReachBothWidgets()
    {
        BenchSupply bench;
        QVERIFY(bench.create());
        const std::shared_ptr<KT220Resource> &supply = bench.supply;

        auto view = std::make_unique<PowerSupplyView>();
        std::shared_ptr<ResourceInterface> resource = supply;
        view->setResource(resource);
        QWidget *panel = view->fullScreenUserInterface();
        QWidget *mini = view->pinnedUserInterface();
        // 12 V in the panel and a 2 A limit in the miniature.
        typeInto(panel, "voltageVekDoubleSpinBox", "12");
        typeInto(mini, "currentVekDoubleSpinBox", "2");
        QTest::mouseClick(child<QToolButton>(panel, "stopStartModeToolButton"), Qt::LeftButton);
        // Switching on from the panel shows on in the miniature too.
        QVERIFY(child<QToolButton>(mini, "stopStartModeToolButton")->isChecked());
        // 12 V into 10 ohm draws 12 / 10 = 1.2 A, under the 2 A limit, so the supply holds 12 V
        // and both widgets read 12.00 and 1.20.
        supply->read();
        for (QWidget *widget : {panel, mini}) {
            QCOMPARE(text(widget, "voltageViewLabel"), QStringLiteral("12.00"));
            QCOMPARE(text(widget, "currentViewLabel"), QStringLiteral("1.20"));
        }
        // The resource goes with the view, before its module.
        resource.reset();
        view.reset();
        bench.close();
    }

    // A switch-on the supply refuses shows off in the panel and the miniature, whichever was
    // clicked and in whichever order the widgets and the resource came, and in a panel made
    // later: the supply is off.
    void refusedSwitchOnShowsOffInEveryView_data()
    {
        QTest::addColumn<QByteArray>("clicked");
        QTest::addColumn<bool>("widgetsFirst");
        for (const char *widget : {"panel", "miniature"}) {
            for (bool widgetsFirst : {false, true})
                QTest::addRow("%s clicked, widgets made %s", widget,
                              widgetsFirst ? "first" : "after the binding")
                        << QByteArray(widget) << widgetsFirst;
        }
    }

    void refusedSwitchOnShowsOffInEveryView()
    {
        QFETCH(QByteArray, clicked);
        QFETCH(bool, widgetsFirst);
        BenchSupply bench;
        QVERIFY(bench.create());
        std::shared_ptr<ResourceInterface> resource = bench.supply;
        {
            // Made before the view, so that the view takes its widgets back first.
            QWidget window;
            auto *layout = new QVBoxLayout(&window);
            PowerSupplyView view;
            // The row decides whether the widgets are made before or after the binding.
            build(view, resource, widgetsFirst);
            QWidget *panel = view.fullScreenUserInterface();
            QWidget *mini = view.pinnedUserInterface();
            layout->addWidget(panel);
            layout->addWidget(mini);
            window.show();
            // The click must land in an active window.
            QVERIFY(QTest::qWaitForWindowActive(&window));

            // The first output-enable call fails with the given status.
            simbench::failCall("zqvolta_ConfigureOutputEnabled", 1, -1073807339); // VI_ERROR_TMO
            QWidget *target = clicked == "panel" ? panel : mini;
            QTest::mouseClick(child<QToolButton>(target, "stopStartModeToolButton"),
                              Qt::LeftButton);
            // The refusal puts the supply in error.
            QVERIFY(bench.supply->isError());
            QCOMPARE(simbench::settings("TCPIP0::192.168.1.20::INSTR").count("enabled"),
                     std::size_t(0)); // never switched on
            QVERIFY(!bench.supply->outputOptions(0).enabled);
            // A view made after the refusal also shows off.
            PowerSupplyView later;
            later.setResource(resource);
            for (QWidget *widget : {panel, mini, later.fullScreenUserInterface()})
                QVERIFY2(!child<QToolButton>(widget, "stopStartModeToolButton")->isChecked(),
                         widget->metaObject()->className());
        }
        // The resource is released before its module closes.
        resource.reset();
        bench.close();
    }

    // A supply in error may still drive its load: both widgets keep its last readings, its
    // mode and the set points in force, greyed, as a view made later shows them. A reading
    // that fails emits nothing, and a set point the supply refused is not shown as taken.
    void inErrorBothWidgetsShowWhatAViewMadeLaterShows_data()
    {
        QTest::addColumn<QByteArray>("failing");
        QTest::addColumn<double>("voltage");
        QTest::addColumn<double>("current");
        // Empty means the case reads instead of typing.
        QTest::addColumn<QByteArray>("refusedVoltage"); // typed in the panel, empty for none
        QTest::addColumn<QString>("voltageReading");
        QTest::addColumn<QString>("currentReading");
        QTest::addColumn<QString>("mark"); // the regulation mark's label
        // Which call of the failing function fails, and the set voltage shown afterwards.
        QTest::addColumn<int>("nth");
        QTest::addColumn<double>("shownVoltage");
        // 5 V into 10 ohm would draw 0.5 A, above the 0.3 A limit, so the supply limits current:
        // 0.3 A × 10 ohm reads 3.00 V, and the over-current label carries the mark.
        QTest::newRow("reading fails in CC")
                << QByteArray("zqvolta_GetTelemetry") << 5.0 << 0.3 << QByteArray() << "3.00"
                << "0.30"
                << "overCurrentViewLabel" << 1 << 5.0;
        // 0.1 V into 10 ohm draws 0.01 A, under the 0.5 A limit, so it stays in constant voltage
        // at 0.10 V.
        QTest::newRow("reading fails in CV")
                << QByteArray("zqvolta_GetTelemetry") << 0.1 << 0.5 << QByteArray() << "0.10"
                << "0.01"
                << "overVoltageViewLabel" << 1 << 0.1;
        // The telemetry succeeds but the state read fails; the readings come from before.
        QTest::newRow("state read fails in CC")
                << QByteArray("zqvolta_GetState") << 5.0 << 0.3 << QByteArray() << "3.00"
                << "0.30"
                << "overCurrentViewLabel" << 1 << 5.0;
        // The first range call fails, so 5 V stays in force: still 3.00 V and 0.30 A limited.
        QTest::newRow("6 V refused while on at 5 V") << QByteArray("zqvolta_ConfigureOutputRange")
                                                     << 5.0 << 0.3 << QByteArray("6") << "3.00"
                                                     << "0.30"
                                                     << "overCurrentViewLabel" << 1 << 5.0;
        // The supply took 6 V, then refused its current limit: it drives 6 V into its load,
        // limited at 0.3 A, and shows 6 V.
        QTest::newRow("current limit refused after 6 V went through")
                << QByteArray("zqvolta_ConfigureOutputRange") << 5.0 << 0.3 << QByteArray("6")
                << "3.00"
                << "0.30"
                << "overCurrentViewLabel" << 2 << 6.0;
    }

    void inErrorBothWidgetsShowWhatAViewMadeLaterShows()
    {
        QFETCH(QByteArray, failing);
        QFETCH(double, voltage);
        QFETCH(double, current);
        QFETCH(QByteArray, refusedVoltage);
        QFETCH(QString, voltageReading);
        QFETCH(QString, currentReading);
        QFETCH(QString, mark);
        QFETCH(int, nth);
        QFETCH(double, shownVoltage);
        BenchSupply bench;
        QVERIFY(bench.create());
        const std::shared_ptr<KT220Resource> &supply = bench.supply;
        auto view = std::make_unique<PowerSupplyView>();
        std::shared_ptr<ResourceInterface> resource = supply;
        view->setResource(resource);
        QWidget *panel = view->fullScreenUserInterface();
        QWidget *mini = view->pinnedUserInterface();
        PowerSupplyOutputOptions options = supply->outputOptions(0);
        options.voltage = voltage;
        options.current = current;
        options.enabled = true;
        // Sets the output on at the row's voltage and limit.
        supply->setOutputOptions(0, options);
        view->setResource(resource); // the widgets show the record set above
        // A first good read, before anything fails.
        supply->read();
        QCOMPARE(text(panel, "voltageViewLabel"), voltageReading);
        QCOMPARE(text(mini, "currentViewLabel"), currentReading);
        // Before the error the mark label is drawn in its own colour.
        QVERIFY(text(panel, mark.toLatin1()).contains(QLatin1String("#2196f3")));

        // Spies on both resource signals, to check that the failing step emits nothing.
        QSignalSpy readings(supply.get(), &PowerSupplyResource::outputChanged);
        QSignalSpy modes(supply.get(), &PowerSupplyResource::modeChanged);
        // The row's nth call of the row's function fails with the given status.
        simbench::failCall(failing.toStdString(), nth, -1073807339); // VI_ERROR_TMO
        if (refusedVoltage.isEmpty()) {
            // A read whose driver call fails.
            supply->read();
        } else {
            typeInto(panel, "voltageVekDoubleSpinBox", refusedVoltage.constData());
            // Sends the typed set point now, so the failure happens here.
            supply->sendPending();
        }
        QVERIFY(supply->isError());
        // A failed step must leave the last readings, not emit new ones.
        QCOMPARE(readings.count(), 0);
        QCOMPARE(modes.count(), 0);

        PowerSupplyView later;
        later.setResource(resource);
        // Each old widget paired with the later view's counterpart of the same kind.
        const std::pair<QWidget *, QWidget *> pairs[] = {{panel, later.fullScreenUserInterface()},
                                                         {mini, later.pinnedUserInterface()}};
        // The panel's mark is drawn in a colour of its own, which must grey with the rest.
        QVERIFY(!text(panel, mark.toLatin1()).contains(QLatin1String("#2196f3")));
        for (const auto &[widget, made] : pairs) {
            // The error disables each widget but keeps what it showed.
            QVERIFY(!widget->isEnabled());
            QCOMPARE(text(widget, "voltageViewLabel"), voltageReading);
            QCOMPARE(text(widget, "currentViewLabel"), currentReading);
            // The mode mark stays visible.
            QVERIFY(!text(widget, mark.toLatin1()).trimmed().isEmpty());
            QCOMPARE(child<VekDoubleSpinBox>(widget, "voltageVekDoubleSpinBox")->value(),
                     shownVoltage);
            for (const char *label : {"voltageViewLabel", "currentViewLabel",
                                      "overVoltageViewLabel", "overCurrentViewLabel"})
                QCOMPARE(text(widget, label), text(made, label));
            QCOMPARE(child<VekDoubleSpinBox>(widget, "voltageVekDoubleSpinBox")->value(),
                     child<VekDoubleSpinBox>(made, "voltageVekDoubleSpinBox")->value());
        }
        // The resource's saved state holds the set voltage shown.
        QCOMPARE(supply->storeState()[QStringLiteral("voltage")].toDouble(), shownVoltage);
        const std::map<std::string, std::string> held =
                simbench::settings("TCPIP0::192.168.1.20::INSTR");
        // The bench holds the same voltage.
        QCOMPARE(QString::fromStdString(held.at("voltage")).toDouble(), shownVoltage);
        // The resource goes with the views, before its module.
        resource.reset();
        // The resource is released before the view and the module.
        view.reset();
        bench.close();
    }
};

// Builds the main function that creates the application object the widget tests need and runs the
// class's cases.
QTEST_MAIN(TestPowerSupplyView)
#include "tst_powersupplyview.moc"
