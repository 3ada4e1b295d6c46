/*
 * Qt Test suite for the digital multimeter view, its full-screen form and its pinned miniature,
 * driven against a simulated bench that carries an RV31 module. Before each test, init loads the
 * bench and initialises a fresh module, and bound() wraps that module in a ResourceRV38, which the
 * tests hand to views through setResource; cleanup drops the module afterwards. Tests reach the
 * view through its slots by name, through clicks on named child buttons, or through the resource's
 * own calls, and they watch mainParametersChanged through Records or QSignalSpy. Failure cases
 * make a named driver call fail through simbench::failCall, then compare the resource's record,
 * its stored state, the simulator's settings and the widgets of both an existing and a later view.
 * Language, theme and font are switched through TranslationLoader, setTheme and
 * applyScreenshotLook, and each test that switches them sets them back before it ends.
 */
#include "app/options.h"
#include "app/translationloader.h"
#include "assets/assets.h"
#include "hardware/modules/rv31/rv31module.h"
#include "orvexplotwidget/orvexplotwidget.h"
#include "resources/resourcedependence.h"
#include "resources/resourcerv38.h"
#include "simbench/simcontrol.h"
#include "tests/resources/support/simulatedcalls.h"
#include "tests/views/support/screenshotlooks.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/pinnedcollectionwidget.h"
#include "ui/pinnedviewminiaturebutton.h"
#include "ui/viewbase/measurementsbutton.h"
#include "ui/viewselectionwidget.h"
#include "views/multimeter/digitalmultimeterpinnedwidget.h"
#include "views/multimeter/digitalmultimeterview.h"
#include "views/multimeter/digitalmultimeterwidget.h"
#include "views/multimeter/evaluatesettingswidget.h"
#include "visatype.h"
#include "zqtavrin.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>
#include <memory>

#include <qwt_plot_curve.h>

namespace {

// Opened by zqtavrin_init and used as the module's path in init; it is the same string as the
// section header in Bench, so the session reaches the carrier that the bench text describes.
const char *const Carrier = "VXI0::3::INSTR";
// A carrier with an RV31 in slot 1.
const char *const Bench = "[VXI0::3::INSTR]\n"
                          "manufacturer = 0xE76\n"
                          "model = 0x155\n"
                          "slot = 3\n"
                          "slot1 = 0x20\n";

using Record = DigitalGeneratorMainParameters;

// A resource over no modules that names the multimeter's view type but is no multimeter.
class ForeignResource : public ResourceInterface
{
public:
    // Any type name other than the multimeter resource's own, so the view sees a resource that is
    // not the one it drives.
    QString type() const override { return QStringLiteral("ForeignResource"); }
    // Returns the multimeter view's own type, so a check on the view type alone would accept this
    // resource; foreignResourceAndErrors expects the view to stay in error all the same.
    QString viewType() const override { return DigitalMultimeterView::staticViewType(); }
    // A fixed id, the same for every instance.
    QString uniqueId() const override { return QStringLiteral("dmm-1"); }
    // Reports success without binding any module.
    bool create() override { return true; }
};

// Counts the timers that the current thread's event dispatcher holds for the object; wiredOnce
// uses it to tell one display timer on the miniature from two, or from none after Stop.
int registeredTimers(QObject *object)
{
    return QAbstractEventDispatcher::instance()->registeredTimers(object).size();
}

// The records a view emits, in order.
struct Records
{
    // Catches only the records emitted after it is built. In tests that call setResource first,
    // whatever the view emits while binding is therefore left out, and the list holds just the
    // reaction to the step under test.
    explicit Records(DigitalMultimeterView &view)
    {
        // The view is the context object, so the connection goes away with the view; the lambda
        // appends each record in the order of emission.
        QObject::connect(&view, &DigitalMultimeterView::mainParametersChanged, &view,
                         [this](const Record &record) { main << record; });
    }
    // Appended to only, so last() is the view's most recent record and size() counts emissions,
    // including emissions of an unchanged record.
    QList<Record> main;
};

// Calls a slot that takes no arguments, by name, on the view's thread; invokeMethod returns false
// when there is no such slot. A failed QVERIFY returns only from this helper, but the test is
// still marked as failed.
void invoke(DigitalMultimeterView &view, const char *slot)
{
    QVERIFY(QMetaObject::invokeMethod(&view, slot));
}

// Succeeds only if the view has a setFunctionMode slot that takes a FunctionsMode, so a renamed
// slot or a changed signature makes the test fail here.
void setFunction(DigitalMultimeterView &view, FunctionsMode mode)
{
    QVERIFY(QMetaObject::invokeMethod(&view, "setFunctionMode", Q_ARG(FunctionsMode, mode)));
}

// Sets the range in the function's units, the same scale as the entries of record.ranges.
void setRange(DigitalMultimeterView &view, double range)
{
    QVERIFY(QMetaObject::invokeMethod(&view, "setRange", Q_ARG(double, range)));
}

// Sets the mains frequency in hertz; the tests pass 50 or 60, and the integration time table
// follows from it.
void setPowerFrequency(DigitalMultimeterView &view, int hertz)
{
    QVERIFY(QMetaObject::invokeMethod(&view, "setPowerFrequency", Q_ARG(int, hertz)));
}

// Searches the children recursively by object name and type; the result is null when nothing
// matches both, and callers use it directly.
template<typename T>
T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QString::fromLatin1(name));
}

QString text(QWidget *parent, const char *name)
{
    // Reads a QLabel child by object name, so a match that is not a QLabel comes back null here.
    return child<QLabel>(parent, name)->text();
}

// Reads the stored options, changes only the colour theme and writes them back, so every other
// cached option keeps its value.
void setTheme(int theme)
{
    Options options = load_from_cache();
    options.color_theme = theme;
    save_to_cache(options);
}

// The pixels drawn in a colour; the grid, the scales, the texts and a stale trace are grey,
// black or white.
int colouredPixels(QWidget *widget)
{
    // Grabs the widget as it is rendered now, so pending paints must have happened first; callers
    // wait for exposure or retry with QTRY.
    const QImage picture = widget->grab().toImage();
    int coloured = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            // A pixel counts when its HSV saturation is above 100 and its value above 80, both out
            // of 255. Greys, black and white have saturation 0 and never count, and dark colours
            // fail the value test. For example (255, 0, 0) counts, while (128, 128, 128) and (40,
            // 0, 0) do not. The bool adds as 0 or 1.
            coloured += colour.hsvSaturation() > 100 && colour.value() > 80;
        }
    }
    return coloured;
}

} // namespace

// Each private slot is one test; Qt Test calls init before each of them and cleanup after, so
// every test gets a freshly initialised module in m_module.
class TestDigitalMultimeterView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Points QStandardPaths at test-only locations for the whole run; it is turned on before
        // any asset or option path is resolved.
        QStandardPaths::setTestModeEnabled(true);
        // Called once for the run, before any widget is built.
        initPraluneAssets();
    }

    // The order matters: the bench text must be loaded before zqtavrin_init opens the carrier, and
    // the module needs its handle, path and position before init() is called. Position 1 is the
    // slot that Bench fills.
    void init()
    {
        std::string error;
        // Stops the test with the loader's error text if the bench text is rejected.
        QVERIFY2(simbench::loadBenchText(Bench, &error), error.c_str());
        ViSession carrier = 0;
        // Fills carrier with the session handle on success; the test stops on any status other
        // than VI_SUCCESS.
        QCOMPARE(zqtavrin_init(Carrier, 1, 1, &carrier), VI_SUCCESS);
        m_module = std::make_unique<RV31Module>();
        m_module->setMainHandle(carrier);
        m_module->setPath(QString::fromLatin1(Carrier));
        m_module->setPosition(1);
        // init() must return 0, or the test stops before bound() can use a module that did not
        // initialise.
        QCOMPARE(m_module->init(), 0);
    }

    // Resources from bound() keep only a raw pointer to this module, so they have to be gone
    // before it is reset. In each test they are local variables, destroyed when the test function
    // returns.
    void cleanup() { m_module.reset(); }

    void freshView()
    {
        // Built without a resource, which the view treats as an error state.
        DigitalMultimeterView view;
        QVERIFY(view.isError());
        Records records(view);
        // A change of delay makes the view emit its whole record, which exposes the defaults of
        // every other field next to the new delay.
        QVERIFY(QMetaObject::invokeMethod(&view, "setDelay", Q_ARG(double, 0.002)));
        QCOMPARE(records.main.size(), 1);
        const Record record = records.main.first();
        QCOMPARE(record.function, FunctionDcVoltage);
        // A range of 0.0 here goes with automatic range in the view's first record.
        QCOMPARE(record.range, 0.0);
        QCOMPARE(record.ranges, voltageRanges);
        QCOMPARE(record.point_count, 256);
        QCOMPARE(record.power_frequency, 50);
        QCOMPARE(record.integration_time, hz50IntegrationTime.first());
        QCOMPARE(record.delay_time, 0.002);
        QCOMPARE(view.type(), DigitalMultimeterView::staticViewType());
        QWidget *settings = view.settingsUserInterface();
        // The settings widget exists but has no children, and a second call returns the same
        // object rather than a new one.
        QVERIFY(settings && settings->children().isEmpty());
        QCOMPARE(view.settingsUserInterface(), settings);
    }

    // The count moves in steps of 32 between 32 and 8224. A step that would leave that span emits
    // nothing. Counts off the grid keep their remainder: 300 goes to 332 or 268, and 8192 goes to
    // 8224.
    void pointCount_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QList<int>>("emitted");
        QTest::newRow("8192 up to the top") << 8192 << "upPointCount" << QList<int>({8224});
        QTest::newRow("8224 stays") << 8224 << "upPointCount" << QList<int>();
        QTest::newRow("64 down to 32") << 64 << "downPointCount" << QList<int>({32});
        QTest::newRow("32 stays") << 32 << "downPointCount" << QList<int>();
        QTest::newRow("a remainder kept up") << 300 << "upPointCount" << QList<int>({332});
        QTest::newRow("a remainder kept down") << 300 << "downPointCount" << QList<int>({268});
    }
    // Drives one step through upPointCount or downPointCount and compares the point counts of
    // every record emitted after binding with the expected list.
    void pointCount()
    {
        QFETCH(int, start);
        QFETCH(QString, slot);
        QFETCH(QList<int>, emitted);
        // The point count reaches the view only from a resource's record.
        auto resource = bound();
        Record record = resource->mainParameters();
        record.point_count = start;
        // The start value is written through the resource, because the point count reaches the
        // view only from a resource's record.
        resource->configureMainParameters(record);
        DigitalMultimeterView view;
        // setResource is given a named std::shared_ptr<ResourceInterface> converted from the
        // concrete resource.
        std::shared_ptr<ResourceInterface> any = resource;
        view.setResource(any);
        // Built after setResource, so the record the binding emits is not counted; an empty
        // expected list means the step emitted nothing at all.
        Records records(view);
        invoke(view, qPrintable(slot));
        QList<int> counts;
        for (const Record &r : records.main)
            counts << r.point_count;
        QCOMPARE(counts, emitted);
    }

    // Each power frequency has its own table of integration times, and frequency and period share
    // a third. The view keeps a position in each table, so switching the power frequency and back
    // restores the earlier choice.
    void integrationTime()
    {
        DigitalMultimeterView view;
        Records records(view);
        // Seven steps up from the 50 Hz table's first entry are expected to land on 0.02 s.
        for (int i = 0; i < 7; ++i)
            invoke(view, "upIntegrationTime");
        QCOMPARE(records.main.last().integration_time, 0.02);
        setPowerFrequency(view, 60);
        // At 60 Hz the view starts at that table's first entry and does not carry 0.02 s across.
        QCOMPARE(records.main.last().integration_time, hz60IntegrationTime.at(0));
        invoke(view, "upIntegrationTime");
        QCOMPARE(records.main.last().integration_time, hz60IntegrationTime.at(1));
        setPowerFrequency(view, 50);
        // Back at 50 Hz the earlier 0.02 s comes back, although the 60 Hz position has moved one
        // step in between.
        QCOMPARE(records.main.last().integration_time, 0.02);
        // Frequency and period have their own table, at either power frequency.
        setFunction(view, FunctionPeriod);
        // Choosing period switches to the frequency table, starting at its first entry.
        QCOMPARE(records.main.last().integration_time, frequencyIntegrationTime.at(0));
        for (int i = 0; i < 5; ++i)
            invoke(view, "upIntegrationTime");
        // Unlike the point count, a step at the end of this table still emits the unchanged
        // record, so the list grows by one.
        const int before = records.main.size();
        invoke(view, "upIntegrationTime"); // at the last entry: the unchanged record again
        QCOMPARE(records.main.size(), before + 1);
        QCOMPARE(records.main.last().integration_time, frequencyIntegrationTime.last());
        setPowerFrequency(view, 60);
        // A change of power frequency leaves the frequency table's entry where it is.
        QCOMPARE(records.main.last().integration_time, frequencyIntegrationTime.last());
        setFunction(view, FunctionDcVoltage);
        // Returning to DC voltage at 60 Hz restores the 60 Hz position the view kept, the second
        // entry.
        QCOMPARE(records.main.last().integration_time, hz60IntegrationTime.at(1));
    }

    // A stored integration time that matches no entry of the 50 Hz table; one step up is expected
    // to give that table's second entry.
    void integrationTimeOutsideTheTables()
    {
        auto resource = bound();
        Record record = resource->mainParameters();
        record.integration_time = 0.05;
        record.power_frequency = 50;
        resource->configureMainParameters(record);
        DigitalMultimeterView view;
        std::shared_ptr<ResourceInterface> any = resource;
        view.setResource(any);
        Records records(view);
        invoke(view, "upIntegrationTime");
        QCOMPARE(records.main.last().integration_time, hz50IntegrationTime.at(1));
    }

    // Each function keeps its own range. The first visit to four-wire resistance gets automatic
    // range, 0.0, with the resistance ranges. Each later return restores the range last chosen for
    // that function: 10 V for DC voltage and 10000 for four-wire resistance.
    void rangeMemory()
    {
        DigitalMultimeterView view;
        Records records(view);
        setRange(view, 10.0);
        setFunction(view, FunctionFourWireResistance);
        QCOMPARE(records.main.last().range, 0.0);
        QCOMPARE(records.main.last().ranges, wireResistanceRanges);
        setRange(view, 10000.0);
        setFunction(view, FunctionDcVoltage);
        QCOMPARE(records.main.last().range, 10.0);
        setFunction(view, FunctionFourWireResistance);
        QCOMPARE(records.main.last().range, 10000.0);
    }

    // A range the resource brought back from its stored state is the function's memory too.
    void restoredRangeMemory()
    {
        // The 10 V reaches the view only through the resource's record, which is configured before
        // the view is bound.
        auto resource = bound();
        Record stored = resource->mainParameters();
        stored.function = FunctionDcVoltage;
        stored.ranges = voltageRanges;
        stored.range = 10.0;
        resource->configureMainParameters(stored);
        DigitalMultimeterView view;
        std::shared_ptr<ResourceInterface> any = resource;
        view.setResource(any);
        Records records(view);
        setFunction(view, FunctionTwoWireResistance);
        // The first visit to two-wire resistance gets automatic range, so the DC memory belongs to
        // DC alone.
        QCOMPARE(records.main.last().range, 0.0);
        setFunction(view, FunctionDcVoltage);
        QCOMPARE(records.main.last().range, 10.0);
    }

    // Either creation order, and a second binding: one Auto press reaches the driver once and
    // starts one miniature timer; Stop ends it.
    void wiredOnce_data()
    {
        QTest::addColumn<bool>("widgetsFirst");
        QTest::addColumn<bool>("bindTwice");
        QTest::newRow("widgets first") << true << false;
        QTest::newRow("resource first") << false << false;
        QTest::newRow("widgets first, bound twice") << true << true;
        QTest::newRow("resource first, bound twice") << false << true;
    }
    // Builds the form and the miniature in either order around setResource, with an optional
    // second binding through resourceApplied. One click each is then expected to cause one driver
    // call, one timer, one evaluation signal and one record, so any connection made twice shows up
    // as a count of two.
    void wiredOnce()
    {
        QFETCH(bool, widgetsFirst);
        QFETCH(bool, bindTwice);
        auto resource = bound();
        std::shared_ptr<ResourceInterface> any = resource;
        DigitalMultimeterView view;
        if (widgetsFirst) {
            view.fullScreenUserInterface();
            view.pinnedUserInterface();
            view.setResource(any);
        } else {
            view.setResource(any);
            view.pinnedUserInterface();
            view.fullScreenUserInterface();
        }
        // The same resource is applied again, which should leave the connections that already
        // exist unchanged.
        if (bindTwice)
            view.resourceApplied(any);
        QWidget *form = view.fullScreenUserInterface();
        QWidget *pinned = view.pinnedUserInterface();
        form->show();
        // The form must be on screen so that the mouse clicks reach its buttons.
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // Both spies are attached after the binding, so they count only what the clicks and the
        // package cause.
        QSignalSpy values(&view, &DigitalMultimeterView::evaluationValuesChanged);
        QSignalSpy records(&view, &DigitalMultimeterView::mainParametersChanged);
        // Clears the simulator's call log, so the count of zqrv31_initImm below covers only the
        // Auto click.
        simbench::clearCallLog();

        QTest::mouseClick(child<QToolButton>(form, "autoStartModeToolButton"), Qt::LeftButton);
        QCOMPARE(simulatedcalls::count("zqrv31_initImm"), 1);
        // Auto starts exactly one timer on the miniature.
        QCOMPARE(registeredTimers(pinned), 1);
        // One package from the resource must give exactly one evaluationValuesChanged.
        resource->changeData(1.0, {1.0, 2.0, 3.0});
        QCOMPARE(values.count(), 1);
        // Raising the count emits exactly one record.
        QTest::mouseClick(child<QToolButton>(form, "countUpAcquisitionToolButton"), Qt::LeftButton);
        QCOMPARE(records.count(), 1);
        QTest::mouseClick(child<QToolButton>(form, "stopStartModeToolButton"), Qt::LeftButton);
        // Stop removes the miniature's timer.
        QCOMPARE(registeredTimers(pinned), 0);
        QVERIFY(!view.isError());
    }

    // A switch from DC to AC voltage that the multimeter refuses: the panel keeps DC lit, the
    // state stores DC, and the last DC reading stays that of the function in force, as a view
    // made later shows it.
    void refusedFunctionIsNeitherShownNorStored()
    {
        // The view is bound and started in Auto with a DC package before the failure, so a DC
        // reading exists to be kept.
        auto resource = bound();
        std::shared_ptr<ResourceInterface> any = resource;
        DigitalMultimeterView view;
        view.setResource(any);
        QWidget *form = view.fullScreenUserInterface();
        QWidget *pinned = view.pinnedUserInterface();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QTest::mouseClick(child<QToolButton>(form, "autoStartModeToolButton"), Qt::LeftButton);
        resource->changeData(1.0, {1.0, 1.0, 1.0});

        // Makes zqrv31_conf_func fail with VI_ERROR_TMO, so the switch to AC voltage is refused by
        // the driver.
        simbench::failCall("zqrv31_conf_func", 1, VI_ERROR_TMO);
        QTest::mouseClick(child<QToolButton>(form, "alternatingVoltageToolButton"), Qt::LeftButton);
        // The refusal puts the resource in error, while its record and its stored state both keep
        // DC voltage.
        QVERIFY(resource->isError());
        QCOMPARE(resource->mainParameters().function, FunctionDcVoltage);
        QCOMPARE(resource->storeState()[QStringLiteral("function")].toInt(),
                 int(FunctionDcVoltage));
        // The DC package received before the refusal is still held by the resource.
        QVERIFY(resource->lastPackage());

        // A view bound later knows only what the resource holds, so its agreement with the first
        // view shows that the resource itself kept DC.
        DigitalMultimeterView later;
        later.setResource(any);
        QWidget *laterForm = later.fullScreenUserInterface();
        QWidget *laterPinned = later.pinnedUserInterface();
        for (QWidget *widget : {form, laterForm}) {
            QVERIFY(child<QToolButton>(widget, "directVoltageToolButton")->isChecked());
            QVERIFY(!child<QToolButton>(widget, "alternatingVoltageToolButton")->isChecked());
        }
        // The unit label shows the same unit in both forms.
        QCOMPARE(text(form, "dimentionsCentralViewLabel"),
                 text(laterForm, "dimentionsCentralViewLabel"));
        // Compares every named label of the two miniatures by object name; unnamed labels, and
        // labels the later miniature lacks, are skipped.
        for (QLabel *label : pinned->findChildren<QLabel *>()) {
            auto *match = laterPinned->findChild<QLabel *>(label->objectName());
            if (!label->objectName().isEmpty() && match)
                QCOMPARE(label->text(), match->text());
        }
    }

    // V~ pressed over a multimeter measuring DC, its batch cut by a failing call: the panel,
    // the miniature, a view made later and the stored state show the function the module
    // holds, and a DC reading is never shown under AC. On the first batch of a run (opened
    // stopped, V~ pressed, then Auto) the module holds what the run restored.
    void refusedBatchShowsWhatTheModuleHolds_data()
    {
        // With firstBatch set, the view is stopped when V~ is pressed, so no driver call goes out
        // until Auto starts the run.
        QTest::addColumn<bool>("firstBatch");
        QTest::addColumn<QString>("failing");
        // When conf_func itself fails, the module still holds DC. When a later call of the batch
        // fails, the module has already taken AC, so AC is what it holds.
        QTest::addColumn<int>("held"); // the function the module holds afterwards
        QTest::newRow("function refused") << false << "zqrv31_conf_func" << int(FunctionDcVoltage);
        QTest::newRow("sample count fails after AC")
                << false << "zqrv31_sampCoun" << int(FunctionAcVoltage);
        QTest::newRow("auto zero fails after AC")
                << false << "zqrv31_calZeroAuto" << int(FunctionAcVoltage);
        QTest::newRow("configure fails after AC")
                << false << "zqrv31_confInstr" << int(FunctionAcVoltage);
        QTest::newRow("start fails after the whole AC set-up")
                << false << "zqrv31_initImm" << int(FunctionAcVoltage);
        QTest::newRow("first batch of a run refuses AC")
                << true << "zqrv31_conf_func" << int(FunctionDcVoltage);
    }

    // The view, the resource's record, its stored state and the simulator's own settings must all
    // agree on the function the module holds. A DC reading may stay on screen only while DC is the
    // function in force.
    void refusedBatchShowsWhatTheModuleHolds()
    {
        QFETCH(bool, firstBatch);
        QFETCH(QString, failing);
        QFETCH(int, held);
        auto resource = bound();
        // The run starts from a stored state with DC voltage, so that is what the module holds
        // before the first batch.
        ResourceState restored = resource->storeState();
        restored[QStringLiteral("function")] = int(FunctionDcVoltage);
        resource->restoreState(restored);
        std::shared_ptr<ResourceInterface> any = resource;
        // Made before the view, so that the view takes its widgets back first.
        QWidget window;
        // The layout is owned by the window and takes both widgets into it, so they are shown side
        // by side.
        auto *layout = new QVBoxLayout(&window);
        DigitalMultimeterView view;
        view.setResource(any);
        QWidget *form = view.fullScreenUserInterface();
        QWidget *pinned = view.pinnedUserInterface();
        layout->addWidget(form);
        layout->addWidget(pinned);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Captured before any reading, so the later checks can tell a reading from the empty
        // display.
        const QString formPlaceholder = text(form, "currentValueCentralViewLabel");
        const QString pinnedPlaceholder = text(pinned, "currentValueViewLabel");
        if (!firstBatch) {
            // The simulated module's DC readings reach both widgets.
            QTest::mouseClick(child<QToolButton>(form, "autoStartModeToolButton"), Qt::LeftButton);
            // QTRY retries until the display's own timer has drawn the DC reading in the form.
            QTRY_VERIFY(text(form, "currentValueCentralViewLabel") != formPlaceholder);
            QTRY_VERIFY(text(pinned, "currentValueViewLabel") != pinnedPlaceholder);
        }

        simbench::clearCallLog();
        // Armed after the log is cleared, so the log shows only what the V~ press and the Auto
        // click send.
        simbench::failCall(failing.toStdString(), 1, VI_ERROR_TMO);
        QTest::mouseClick(child<QToolButton>(form, "alternatingVoltageToolButton"), Qt::LeftButton);
        if (firstBatch) {
            // While stopped, pressing V~ sends nothing; the refused call happens on the Auto
            // click.
            QVERIFY(simbench::callLog().empty()); // stopped: nothing sent
            QTest::mouseClick(child<QToolButton>(form, "autoStartModeToolButton"), Qt::LeftButton);
        }
        QVERIFY(resource->isError());
        QCOMPARE(int(resource->mainParameters().function), held);
        QCOMPARE(resource->storeState()[QStringLiteral("function")].toInt(), held);
        // The simulator's record of the settings given to the module at position 1 of the carrier.
        const std::map<std::string, std::string> module = simbench::settings(Carrier, 1);
        // In the first batch conf_func failed before the module took any function, so the
        // simulator has no function entry.
        if (firstBatch)
            QVERIFY(module.find("function") == module.end()); // never configured
        else
            QCOMPARE(QString::fromStdString(module.at("function")).toInt(), held);

        // A display tick or two, as a person would look.
        QTest::qWait(500);
        DigitalMultimeterView later;
        later.setResource(any);
        // The button of the function held must be the one shown as checked.
        const char *const button = held == FunctionAcVoltage ? "alternatingVoltageToolButton"
                                                             : "directVoltageToolButton";
        for (QWidget *widget : {form, later.fullScreenUserInterface()}) {
            QVERIFY(child<QToolButton>(widget, button)->isChecked());
            const QString reading = text(widget, "currentValueCentralViewLabel");
            // The DC reading stays where DC is in force; under AC it is no reading at all.
            QCOMPARE(reading == formPlaceholder, held == FunctionAcVoltage || firstBatch);
        }
        for (QWidget *widget : {pinned, later.pinnedUserInterface()}) {
            const QString reading = text(widget, "currentValueViewLabel");
            QCOMPARE(reading == pinnedPlaceholder, held == FunctionAcVoltage || firstBatch);
        }
    }

    void miniature()
    {
        // A miniature alone, with no view or resource, fed records and packages directly.
        DigitalMultimeterPinnedWidget pinned;
        Record record;
        record.function = FunctionDcVoltage;
        record.ranges = voltageRanges;
        record.range = 10.0;
        pinned.setMainParameters(record);
        QSignalSpy ranges(&pinned, &DigitalMultimeterPinnedWidget::rangeChanged);
        // The package holds 1.0 and 5.0, and the label is expected to show 5 on the 10 V range: a
        // leading blank for the sign, then two integer places and five decimal places.
        pinned.setDigitalMultimeterData(0.0, {1.0, 5.0});
        // Sent directly, so the display is drawn without waiting for the widget's own timer.
        QTimerEvent tick(0);
        QCoreApplication::sendEvent(&pinned, &tick);
        QCOMPARE(text(&pinned, "currentValueViewLabel"), QStringLiteral(" 05.00000"));
        QCOMPARE(text(&pinned, "dimensionViewLabel"), QStringLiteral("V"));
        // The view's record selects an item without a request going back.
        QCOMPARE(ranges.count(), 0);
        auto *combo = child<QComboBox>(&pinned, "rangeComboBox");
        // The items are automatic, then each voltage range, so 10 V is the fourth item, index 3.
        QCOMPARE(combo->currentIndex(), 3);
        combo->setCurrentIndex(0);
        QCOMPARE(ranges.count(), 1);
        // Choosing automatic range asks for -1.0.
        QCOMPARE(ranges.at(0).at(0).toDouble(), -1.0);

        pinned.setOverData();
        QCoreApplication::sendEvent(&pinned, &tick);
        // Over range shows a fixed word instead of digits and clears the unit.
        QCOMPARE(text(&pinned, "currentValueViewLabel"), QStringLiteral("    OVER"));
        QCOMPARE(text(&pinned, "dimensionViewLabel"), QString());
        auto *value = child<QLabel>(&pinned, "currentValueViewLabel");
        // Over range in DC voltage has no coloured border, only the transparent style with the
        // large font.
        QVERIFY(value->styleSheet().endsWith("transparent; font-size: 32px; }"));
        record.function = FunctionContinuity;
        record.ranges = wireResistanceRanges;
        record.range = 0.0;
        pinned.setMainParameters(record);
        pinned.setOverData();
        // In continuity, over range draws a 5 px border in #90CAF9, the colour
        // miniatureUnitClearOfTheFrame searches for in pixels.
        QVERIFY(value->styleSheet().contains("border: 5px solid #90CAF9;"));

        QTranslator russian;
        // A compiled translation from the test fixtures; the test stops if it does not load.
        QVERIFY(russian.load(QStringLiteral(MULTIMETER_FIXTURE_DIR "/multimeter_ru.qm")));
        record.function = FunctionPeriod;
        pinned.setMainParameters(record);
        // A package ends the over-range display; no reading is drawn before the next tick.
        pinned.setDigitalMultimeterData(0.0, {});
        // Installing the translator generates a LanguageChange event, and processEvents lets the
        // miniature handle it before its labels are read.
        QCoreApplication::installTranslator(&russian);
        QCoreApplication::processEvents();
        const QString unit = text(&pinned, "dimensionViewLabel");
        auto *rangeBox = child<QComboBox>(&pinned, "rangeComboBox");
        const QString automatic = rangeBox->itemText(0);
        // Removed again right after reading, so the rest of the run is in English.
        QCoreApplication::removeTranslator(&russian);
        QCoreApplication::processEvents();
        // The unit of period as the Russian translation gives it.
        QCOMPARE(unit, QString::fromUtf8("с"));
        // The automatic range follows the language too, not only the next record.
        QCOMPARE(automatic, QString::fromUtf8("Авто"));
        QCOMPARE(rangeBox->itemText(0), QStringLiteral("Auto"));
    }

    // In automatic range the panel and the miniature read a reading against the smallest of
    // the function's ranges that holds it; the history's over-range line stays at the largest.
    void automaticRangeReading_data()
    {
        QTest::addColumn<int>("function");
        QTest::addColumn<double>("reading");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("unit");
        // The ohm sign, U+2126, is the unit the widgets are expected to show for resistance.
        const QString ohm = QString(QChar(0x2126));
        QTest::newRow("1.54 ohm") << int(FunctionTwoWireResistance) << 1.54 << " 001.5400" << ohm;
        QTest::newRow("-1.54 ohm, 4-wire")
                << int(FunctionFourWireResistance) << -1.54 << "-001.5400" << ohm;
        QTest::newRow("1000.2 ohm") << int(FunctionTwoWireResistance) << 1000.2 << " 01.00020"
                                    << "k" + ohm;
        QTest::newRow("1.2 Mohm") << int(FunctionTwoWireResistance) << 1.2e6 << " 01.20000"
                                  << "M" + ohm;
        QTest::newRow("0.9999 V") << int(FunctionDcVoltage) << 0.9999 << " 0999.900"
                                  << "mV";
    }
    // Feeds the same record and single reading to a form and to a miniature, expects both to
    // format them alike, then checks where the form's history draws an over-range point.
    void automaticRangeReading()
    {
        QFETCH(int, function);
        QFETCH(double, reading);
        QFETCH(QString, number);
        QFETCH(QString, unit);
        Record record;
        record.function = FunctionsMode(function);
        // Takes the function's own list of ranges from rangeSettings.
        record.ranges = rangeSettings.value(record.function);
        // A range of -1.0 is automatic range, the value the miniature asks for when Auto is
        // chosen.
        record.range = -1.0;
        record.point_count = 1;
        record.integration_time = 0.001;
        DigitalMultimeterWidget form;
        form.setMainParameters(record);
        DigitalMultimeterPinnedWidget pinned;
        pinned.setMainParameters(record);
        form.setDigitalMultimeterData(1.0, {reading});
        pinned.setDigitalMultimeterData(1.0, {reading});
        QTimerEvent tick(0);
        QCoreApplication::sendEvent(&form, &tick);
        QCoreApplication::sendEvent(&pinned, &tick);
        QCOMPARE(text(&form, "currentValueCentralViewLabel"), number);
        QCOMPARE(text(&form, "dimentionsCentralViewLabel"), unit);
        QCOMPARE(text(&pinned, "currentValueViewLabel"), number);
        QCOMPARE(text(&pinned, "dimensionViewLabel"), unit);
        // The over-range line stands above the largest range, where no reading can reach.
        form.setOverData(2.0, 1);
        auto *plot = child<OrvexPlotWidget>(&form, "plotWidget");
        QCOMPARE(plot->curveCount(), 1);
        const QwtPlotCurve *history = plot->curve(0);
        // The point sits at 1.1 times the largest range of the function, 10% above the top of the
        // scale, whichever range the reading used.
        QCOMPARE(history->sample(int(history->dataSize()) - 1).y(), 1.1 * record.ranges.last());
    }

    // Made in English and switched to Russian, the miniature's range list is the one a
    // miniature made in Russian has, on the range chosen before; and back again.
    void miniatureRangeListFollowsLanguage()
    {
        Record record;
        record.function = FunctionDcVoltage;
        record.ranges = voltageRanges;
        record.range = 0.1;
        // Collects the texts of a combo box's items in order.
        auto items = [](QComboBox *box) {
            QStringList texts;
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
            return texts;
        };
        // Loads the language for the whole application first, so the miniature is built in that
        // language from the start.
        auto listMadeIn = [&](const QString &language) {
            TranslationLoader::instance()->load(language);
            DigitalMultimeterPinnedWidget made;
            made.setMainParameters(record);
            return items(child<QComboBox>(&made, "rangeComboBox"));
        };
        const QStringList russian = listMadeIn(QStringLiteral("ru"));
        const QStringList english = listMadeIn(QStringLiteral("en"));
        // The two lists must differ, or the later comparisons would prove nothing.
        QVERIFY(russian != english);

        DigitalMultimeterPinnedWidget pinned;
        pinned.setMainParameters(record);
        auto *box = child<QComboBox>(&pinned, "rangeComboBox");
        const int chosen = box->currentIndex();
        // Range 0.1 is the first range after automatic, so item 1.
        QCOMPARE(box->itemText(chosen), english.value(1));
        QSignalSpy ranges(&pinned, &DigitalMultimeterPinnedWidget::rangeChanged);
        // Switches the language on a miniature that already exists; its list must become the one a
        // miniature built in Russian has.
        TranslationLoader::instance()->load(QStringLiteral("ru"));
        QCoreApplication::processEvents();
        const QStringList shownInRussian = items(box);
        TranslationLoader::instance()->load(QStringLiteral("en"));
        QCoreApplication::processEvents();
        QCOMPARE(shownInRussian, russian);
        QCOMPARE(items(box), english);
        // Retranslation keeps the chosen item and does not emit rangeChanged.
        QCOMPARE(box->currentIndex(), chosen);
        QCOMPARE(ranges.count(), 0);
    }

    // The miniature's unit, with the prefix of its range, and its over-range word follow the
    // language as its range list does.
    void miniatureReadingFollowsLanguage_data()
    {
        // none leaves the display empty, reading feeds 0.4 of the range, and over calls
        // setOverData.
        QTest::addColumn<QString>("shown"); // none, reading or over
        QTest::addColumn<double>("range");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("englishUnit");
        const QString volt = QString::fromUtf8("В");
        // Before any reading the value is a row of underscores that does not change with the
        // language.
        QTest::newRow("no reading yet") << "none" << 10.0 << "___.____" << volt << "V";
        QTest::newRow("reading, 10 V") << "reading" << 10.0 << " 04.00000" << volt << "V";
        // 0.4 of 0.1 V is 0.04 V, shown as 40 in millivolts: " 040.0000" with the mV prefix in
        // either language.
        QTest::newRow("reading, 100 mV")
                << "reading" << 0.1 << " 040.0000" << QString::fromUtf8("мВ") << "mV";
        // Over range shows the translated word and no unit.
        QTest::newRow("over range") << "over" << 10.0 << QString::fromUtf8("  ПЕРЕГР") << ""
                                    << "";
    }
    void miniatureReadingFollowsLanguage()
    {
        QFETCH(QString, shown);
        QFETCH(double, range);
        QFETCH(QString, value);
        QFETCH(QString, unit);
        QFETCH(QString, englishUnit);
        DigitalMultimeterPinnedWidget pinned;
        Record record;
        record.function = FunctionDcVoltage;
        record.ranges = voltageRanges;
        record.range = range;
        pinned.setMainParameters(record);
        if (shown == QLatin1String("reading")) {
            pinned.setDigitalMultimeterData(0.0, {range * 0.4});
            QTimerEvent tick(0);
            QCoreApplication::sendEvent(&pinned, &tick);
        } else if (shown == QLatin1String("over")) {
            pinned.setOverData();
        }
        // Read in English before the switch, to be compared after switching back.
        const QString englishValue = text(&pinned, "currentValueViewLabel");
        TranslationLoader::instance()->load(QStringLiteral("ru"));
        QCoreApplication::processEvents();
        const QString russianValue = text(&pinned, "currentValueViewLabel");
        const QString russianUnit = text(&pinned, "dimensionViewLabel");
        // Switches back, so later tests run in English.
        TranslationLoader::instance()->load(QStringLiteral("en"));
        QCoreApplication::processEvents();
        QCOMPARE(russianValue, value);
        QCOMPARE(russianUnit, unit);
        // After switching back, the miniature shows the same value and unit it showed before the
        // switch.
        QCOMPARE(text(&pinned, "currentValueViewLabel"), englishValue);
        QCOMPARE(text(&pinned, "dimensionViewLabel"), englishUnit);
    }

    // Squeezed to its least width (a full row of miniatures), the miniature still shows its
    // widest reading and unit whole, in either language and font.
    void miniatureReadingWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("large");
        QTest::addColumn<int>("function");
        QTest::addColumn<double>("range");
        QTest::addColumn<double>("reading");
        const int ohms = FunctionTwoWireResistance;
        const int volts = FunctionDcVoltage;
        const int amperes = FunctionDcCurrent;
        // -99 on the 100 ohm range, with a sign and a full set of digits.
        QTest::newRow("en") << "en" << false << ohms << 100.0 << -99.0;
        QTest::newRow("ru") << "ru" << false << ohms << 100.0 << -99.0;
        QTest::newRow("ru, large font") << "ru" << true << ohms << 100.0 << -99.0;
        QTest::newRow("full scale, 100 mV") << "en" << false << volts << 0.1 << -0.1;
        QTest::newRow("full scale, 400 V") << "en" << false << volts << 400.0 << -400.0;
        // Past the range's full scale, as the demonstration gives: four integer places.
        QTest::newRow("past full scale, 100 mV") << "en" << false << volts << 0.1 << -1.5047709;
        QTest::newRow("past full scale, 10 mA, large font")
                << "en" << true << amperes << 0.01 << -2.0491234;
    }
    // Shrinks the miniature to its minimum width and requires each label to be at least as wide as
    // its text. It then requires the same of the over-range word and, for resistance, of the
    // widest unit, MΩ, even while that unit is not shown.
    void miniatureReadingWhole()
    {
        QFETCH(QString, language);
        QFETCH(bool, large);
        QFETCH(int, function);
        QFETCH(double, range);
        QFETCH(double, reading);
        // The look's fields are theme, large font, language and a name; theme 0 is the dark look
        // and the name is unused here.
        QVERIFY(applyScreenshotLook({0, large, language, QString()}));
        DigitalMultimeterPinnedWidget pinned;
        Record record;
        record.function = FunctionsMode(function);
        record.ranges = rangeSettings.value(record.function);
        record.range = range;
        pinned.setMainParameters(record);
        pinned.setDigitalMultimeterData(0.0, {reading});
        QTimerEvent tick(0);
        // One tick draws the reading before the window is shown and measured.
        QCoreApplication::sendEvent(&pinned, &tick);
        pinned.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pinned));
        // Keeps the height and sets the width to the miniature's own minimum hint, as a full row
        // would squeeze it.
        pinned.resize(pinned.minimumSizeHint().width(), pinned.height());
        QCoreApplication::processEvents();
        for (const char *name : {"currentValueViewLabel", "dimensionViewLabel"}) {
            auto *label = child<QLabel>(&pinned, name);
            // The label's contents rectangle must be at least as wide as the horizontal advance of
            // its text in the label's font.
            QVERIFY2(label->contentsRect().width()
                             >= label->fontMetrics().horizontalAdvance(label->text()),
                     qPrintable(label->text()));
        }
        // The widest value and unit of the function, not only the one shown.
        pinned.setOverData();
        QCoreApplication::processEvents();
        auto *value = child<QLabel>(&pinned, "currentValueViewLabel");
        QVERIFY(value->contentsRect().width()
                >= value->fontMetrics().horizontalAdvance(value->text()));
        if (record.function == FunctionTwoWireResistance) {
            auto *unit = child<QLabel>(&pinned, "dimensionViewLabel");
            // Built from the same translation contexts as the unit label, so the check follows the
            // active language.
            const QString widest = QCoreApplication::translate("dimension prefix", "M")
                    + QCoreApplication::translate("QObject", "Ω");
            // The minimum hint is checked, not the text shown, so the width does not depend on
            // which prefix the reading happens to have.
            QVERIFY2(unit->minimumSizeHint().width()
                             >= unit->fontMetrics().horizontalAdvance(widest),
                     qPrintable(widest));
        }
        resetScreenshotLook();
    }

    // The miniature shares a row with two others: at its least width its reading, unit and
    // range box stand side by side with less than one reading character of room besides them.
    void miniatureLeavesNoRoomUnused()
    {
        QVERIFY(applyScreenshotLook({0, false, QStringLiteral("en"), QString()}));
        DigitalMultimeterPinnedWidget pinned;
        Record record;
        record.function = FunctionDcVoltage;
        record.ranges = voltageRanges;
        record.range = voltageRanges.first();
        pinned.setMainParameters(record);
        pinned.setDigitalMultimeterData(0.0, {-voltageRanges.first()});
        QTimerEvent tick(0);
        QCoreApplication::sendEvent(&pinned, &tick);
        pinned.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pinned));
        auto *value = child<QLabel>(&pinned, "currentValueViewLabel");
        auto *unit = child<QLabel>(&pinned, "dimensionViewLabel");
        auto *box = child<QComboBox>(&pinned, "rangeComboBox");
        const int parts = value->minimumSizeHint().width() + unit->minimumSizeHint().width()
                + std::max(box->minimumSizeHint().width(),
                           child<QLabel>(&pinned, "rangeLabel")->minimumSizeHint().width());
        const int room = pinned.minimumSizeHint().width() - parts;
        // The advance of '0' in the reading's font is the width of one reading character.
        const int character = value->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        // Reset before the final check, so the look is restored even when the check fails.
        resetScreenshotLook();
        QVERIFY2(room < character, qPrintable(QStringLiteral("%1 px of room").arg(room)));
    }

    void miniatureUnitClearOfTheFrame_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("large");
        QTest::addColumn<double>("reading");
        // In automatic range: an open circuit read in ohms, kilohms and megohms.
        for (const char *language : {"en", "ru"}) {
            for (const bool large : {false, true}) {
                // Open-circuit readings that, in automatic range, show ohms, kilohms and megohms
                // respectively.
                for (const double reading : {500.0, 1000.28, 2.5e6}) {
                    QTest::addRow("%s, %s, %g ohm", language, large ? "large" : "standard", reading)
                            << QString::fromLatin1(language) << large << reading;
                }
            }
        }
    }
    // In continuity the unit beside the blue frame stands clear of it, as painted, at the
    // miniature's least width; the frame coming widens nothing.
    void miniatureUnitClearOfTheFrame()
    {
        QFETCH(QString, language);
        QFETCH(bool, large);
        QFETCH(double, reading);
        QVERIFY(applyScreenshotLook({0, large, language, QString()}));
        // Resets the look on every exit from the test, including a failed check.
        const auto plainAgain = qScopeGuard(resetScreenshotLook);
        DigitalMultimeterPinnedWidget pinned;
        Record record;
        record.function = FunctionContinuity;
        record.ranges = rangeSettings.value(record.function);
        record.range = -1.0;
        pinned.setMainParameters(record);
        // A closed circuit first: no frame.
        pinned.setDigitalMultimeterData(0.0, {-2.5});
        QTimerEvent tick(0);
        QCoreApplication::sendEvent(&pinned, &tick);
        pinned.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pinned));
        QCoreApplication::processEvents();
        // The width without a frame, the baseline for the framed case.
        const int unframed = pinned.minimumSizeHint().width();
        pinned.setDigitalMultimeterData(0.0, {reading});
        QCoreApplication::sendEvent(&pinned, &tick);
        QCoreApplication::processEvents();
        // The frame must not change the minimum width.
        QCOMPARE(pinned.minimumSizeHint().width(), unframed);
        pinned.resize(unframed, pinned.height());
        QCoreApplication::processEvents();
        auto *value = child<QLabel>(&pinned, "currentValueViewLabel");
        auto *unit = child<QLabel>(&pinned, "dimensionViewLabel");
        // The gap is measured against the unit's ink, so the unit must not be empty.
        QVERIFY(!unit->text().isEmpty());
        const QImage picture = pinned.grab().toImage();
        // The frame's last column on the reading's middle line, then the unit's first inked one.
        const QColor frame(0x90, 0xCA, 0xF9);
        // The frame is searched along the row through the vertical middle of the reading label.
        const int middle = value->mapTo(&pinned, value->rect().center()).y();
        int frameEnd = -1;
        // Keeps the last column of that row in the frame colour, the right edge of the frame.
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixelColor(x, middle) == frame)
                frameEnd = x;
        }
        QVERIFY2(frameEnd >= 0, "no frame drawn");
        // Its left side whole: the reading's blank sign slot paints nothing over it.
        const int frameStart = value->mapTo(&pinned, QPoint(0, 0)).x();
        for (int x = frameStart; x < frameStart + 5; ++x)
            QCOMPARE(picture.pixelColor(x, middle), frame);
        const QRect band(unit->mapTo(&pinned, QPoint(0, 0)), unit->size());
        // The background is sampled just right of the frame, at the top of the unit's band.
        const QColor ground = picture.pixelColor(frameEnd + 1, band.top());
        // A column counts as inked when any pixel in the unit's band differs from the background
        // by more than 60 in summed red, green and blue. Against (30, 30, 30), a pixel of (60, 60,
        // 60) differs by 90 and counts.
        auto inked = [&](int x) {
            for (int y = band.top(); y <= band.bottom(); ++y) {
                const QColor c = picture.pixelColor(x, y);
                if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                            + std::abs(c.blue() - ground.blue())
                    > 60)
                    return true;
            }
            return false;
        };
        int x = frameEnd + 1;
        while (x < picture.width() && !inked(x))
            ++x;
        // The number of clear columns between the frame and the unit's first ink; at least 4 are
        // required.
        const int gap = x - frameEnd - 1;
        QVERIFY2(gap >= 4,
                 qPrintable(
                         QStringLiteral("%1%2: %3 px").arg(value->text(), unit->text()).arg(gap)));
    }

    void miniatureKeepsItsWidthWhileRunning_data()
    {
        QTest::addColumn<int>("function");
        QTest::addColumn<double>("range");
        QTest::addColumn<QVector<double>>("readings");
        const int volts = FunctionDcVoltage;
        // The demonstration's readings of about 2 V on the 100 mV range pass its full scale.
        QTest::newRow("100 mV") << volts << 0.1 << QVector<double> {0.05, -0.1, -2.0947, 1.5, 0.0};
        QTest::newRow("400 V") << volts << 400.0 << QVector<double> {-400.0, 2.1, -0.001};
        // In automatic range the readings span the smallest and the largest scale.
        QTest::newRow("automatic range") << volts << -1.0 << QVector<double> {-2.0947, 399.9};
        QTest::newRow("100 ohm") << int(FunctionTwoWireResistance) << 100.0
                                 << QVector<double> {-99.0, 2.0, 100.0};
    }
    // While a measurement runs the miniature's width stays as the record left it, whichever
    // reading or over-range report the display draws: the pinned row around it keeps its place.
    void miniatureKeepsItsWidthWhileRunning()
    {
        QFETCH(int, function);
        QFETCH(double, range);
        QFETCH(QVector<double>, readings);
        QVERIFY(applyScreenshotLook({0, false, QStringLiteral("en"), QString()}));
        const auto plainAgain = qScopeGuard(resetScreenshotLook);
        DigitalMultimeterPinnedWidget pinned;
        Record record;
        record.function = FunctionsMode(function);
        record.ranges = rangeSettings.value(record.function);
        record.range = range;
        pinned.setMainParameters(record);
        pinned.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pinned));
        QCoreApplication::processEvents();
        const int hint = pinned.sizeHint().width();
        const int least = pinned.minimumSizeHint().width();
        auto *value = child<QLabel>(&pinned, "currentValueViewLabel");
        for (double reading : readings) {
            pinned.setDigitalMultimeterData(0.0, {reading});
            QTimerEvent tick(0);
            QCoreApplication::sendEvent(&pinned, &tick);
            QCoreApplication::processEvents();
            const QString shown = value->text();
            // The failure message lists both recorded widths, the text shown and the hints found.
            QVERIFY2(pinned.sizeHint().width() == hint && pinned.minimumSizeHint().width() == least,
                     qPrintable(QStringLiteral("%1 px, %2 at least, showing %3: %4, %5")
                                        .arg(hint)
                                        .arg(least)
                                        .arg(shown)
                                        .arg(pinned.sizeHint().width())
                                        .arg(pinned.minimumSizeHint().width())));
            QVERIFY2(value->contentsRect().width() >= value->fontMetrics().horizontalAdvance(shown),
                     qPrintable(shown));
        }
        // The over-range word, in the reading's own large digits.
        const int digits = value->fontInfo().pixelSize();
        pinned.setOverData();
        QCoreApplication::processEvents();
        QCOMPARE(value->fontInfo().pixelSize(), digits);
        QCOMPARE(pinned.sizeHint().width(), hint);
        QCOMPARE(pinned.minimumSizeHint().width(), least);
    }

    // The dialog of a form made before the resource offers the resource's list.
    void formBeforeResourcePreselects()
    {
        auto resource = bound();
        resource->configureEvaluationTypes({EvaluationRms, EvaluationMinimum});
        DigitalMultimeterView view;
        QWidget *form = view.fullScreenUserInterface();
        std::shared_ptr<ResourceInterface> any = resource;
        view.setResource(any);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QStringList checked;
        // Queued before the click. The click opens a modal dialog, and the dialog's event loop
        // fires this timer, which records the checked buttons and closes the dialog with Escape so
        // that the click returns.
        QTimer::singleShot(0, this, [&checked] {
            QWidget *dialog = QApplication::activeModalWidget();
            // If no modal dialog is open, nothing is recorded and the comparison below fails.
            if (!dialog)
                return;
            for (QToolButton *button : dialog->findChildren<QToolButton *>()) {
                if (button->isChecked())
                    checked << button->text();
            }
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::mouseClick(child<QToolButton>(form, "showSettingsToolButton"), Qt::LeftButton);
        // Sorted, because findChildren gives no order the test relies on; the expected list is in
        // the same sorted order.
        checked.sort();
        QCOMPARE(checked, QStringList({"Minimum", "RMS"}));
    }

    // A foreign resource leaves the view in error, and after close() its form is enabled. A real
    // resource clears the error, and an error raised by the resource disables both the form and
    // the miniature.
    void foreignResourceAndErrors()
    {
        DigitalMultimeterView view;
        std::shared_ptr<ResourceInterface> foreign = std::make_shared<ForeignResource>();
        // Bound to a resource whose view type matches but which is not the multimeter the view
        // drives.
        view.setResource(foreign);
        QVERIFY(view.isError());
        view.close();
        QVERIFY(view.fullScreenUserInterface()->isEnabled());

        auto resource = bound();
        std::shared_ptr<ResourceInterface> any = resource;
        view.setResource(any);
        QVERIFY(!view.isError());
        // The error arises in the resource after binding, and the view follows it.
        resource->setError();
        QVERIFY(view.isError());
        QVERIFY(!view.fullScreenUserInterface()->isEnabled());
        QVERIFY(!view.pinnedUserInterface()->isEnabled());
    }

    void inErrorKeepsItsSettings_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("main record") << "main record";
        QTest::newRow("additional record") << "additional record";
        QTest::newRow("state restored") << "state restored";
    }

    // Nothing reaches a multimeter in error, so a setting made then never takes: it keeps the
    // settings it is known to have, and the view that saw the error and one made later both
    // show them.
    void inErrorKeepsItsSettings()
    {
        QFETCH(QString, road);
        auto resource = bound();
        Record known = resource->mainParameters();
        known.function = FunctionDcVoltage;
        known.ranges = voltageRanges;
        known.range = 10.0;
        known.point_count = 256;
        resource->configureMainParameters(known);
        // Sets the additional record whose auto_zero the test checks stays 0.
        resource->configureAdditionalParameters({0});
        // Known as the run restored them: nothing was sent since.
        resource->restoreState(resource->storeState());
        DigitalMultimeterView saw;
        std::shared_ptr<ResourceInterface> any = resource;
        saw.setResource(any);
        saw.fullScreenUserInterface();
        saw.pinnedUserInterface();
        resource->setError();
        // The view is marked in error as soon as the resource is.
        QVERIFY(saw.isError());

        Record other = known;
        other.function = FunctionAcCurrent;
        other.ranges = alternatingCurrentRanges;
        other.range = 3.0;
        other.point_count = 512;
        if (road == QLatin1String("main record")) {
            resource->configureMainParameters(other);
        } else if (road == QLatin1String("additional record")) {
            resource->configureAdditionalParameters({2});
        } else {
            ResourceState state = resource->storeState();
            state[QStringLiteral("function")] = int(other.function);
            state[QStringLiteral("range")] = other.range;
            state[QStringLiteral("point_count")] = other.point_count;
            // The stored key for the additional record's auto zero, set to the value the second
            // road uses.
            state[QStringLiteral("auto_zero")] = 2;
            resource->restoreState(state);
        }
        // Whichever road was taken, the main record is still the one configured before the error.
        QCOMPARE(resource->mainParameters(), known);
        QCOMPARE(resource->additionalParameters().auto_zero, 0);

        DigitalMultimeterView later;
        later.setResource(any);
        QVERIFY(later.isError());
        for (DigitalMultimeterView *view : {&saw, &later}) {
            // Names the view in each failure message.
            const char *name = view == &saw ? "the view that saw the error" : "a view made later";
            QWidget *form = view->fullScreenUserInterface();
            QWidget *pinned = view->pinnedUserInterface();
            QVERIFY2(!form->isEnabled() && !pinned->isEnabled(), name);
            // Auto, then 0.1, 1 and 10 V.
            for (QWidget *where : {form, pinned}) {
                auto *ranges = child<QComboBox>(
                        where, where == form ? "rangeFuctionsComboBox" : "rangeComboBox");
                // Automatic range plus each voltage range.
                QVERIFY2(ranges->count() == voltageRanges.size() + 1, name);
                // Index 3 is 10 V, the range that was known before the error.
                QVERIFY2(ranges->currentIndex() == 3, name);
            }
            // The point count of 256 known before the error, as the form words it in English.
            QCOMPARE(text(form, "countViewAcquisitionLabel"), QStringLiteral("256 samples"));
            // The first item stands for auto zero 0, the value known before the error.
            QVERIFY2(child<QComboBox>(form, "autoZeroComboBox")->currentIndex() == 0, name);
        }
    }

    void inErrorDrawsItsHistoryGrey_data()
    {
        QTest::addColumn<bool>("madeLater");
        QTest::addColumn<int>("theme"); // when it fails
        QTest::addColumn<bool>("themeSwitched"); // after it failed
        QTest::newRow("the view that saw the error, dark") << false << 0 << false;
        QTest::newRow("the view that saw the error, light, then dark") << false << 1 << true;
        QTest::newRow("a view made later, light") << true << 1 << false;
        QTest::newRow("a view made later, dark, then light") << true << 0 << true;
    }

    // The history and the evaluations' marks of a multimeter in error stay, greyed as its
    // reading is: in the theme's colour they would read as measured now.
    void inErrorDrawsItsHistoryGrey()
    {
        QFETCH(bool, madeLater);
        QFETCH(int, theme);
        QFETCH(bool, themeSwitched);
        // The theme before the test, restored by the guard on every exit.
        const int before = load_from_cache().color_theme;
        const auto restoreTheme = qScopeGuard([before] { setTheme(before); });
        setTheme(theme);
        auto resource = bound();
        resource->configureEvaluationTypes({EvaluationRms, EvaluationMinimum});
        std::shared_ptr<ResourceInterface> any = resource;
        auto saw = std::make_unique<DigitalMultimeterView>();
        saw->setResource(any);
        // Builds both widgets and sends a style change before showing, so the form takes up the
        // current theme.
        const auto shown = [](DigitalMultimeterView &view) {
            QWidget *form = view.fullScreenUserInterface();
            view.pinnedUserInterface();
            QEvent styleChange(QEvent::StyleChange);
            QCoreApplication::sendEvent(form, &styleChange);
            form->show();
            return form;
        };
        QWidget *form = shown(*saw);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // Starts a single run, so the package below is drawn as a measurement.
        QTest::mousePress(child<QToolButton>(form, "singleStartModeToolButton"), Qt::LeftButton);
        QVector<double> readings(256);
        for (int i = 0; i < readings.size(); ++i)
            readings[i] = 1.0 + 0.5 * std::sin(i / 9.0);
        resource->changeData(0.0, readings);
        QWidget *canvas = child<OrvexPlotWidget>(form, "plotWidget")->canvas();
        // In the theme's colour while it measures.
        QTRY_VERIFY(colouredPixels(canvas) > 100);
        const auto marks = form->findChildren<MeasurementsButton *>();
        // One mark for each of the two evaluation types configured above.
        QCOMPARE(marks.size(), 2);
        for (MeasurementsButton *mark : marks)
            QVERIFY(colouredPixels(mark) > 0);

        resource->setError();
        std::unique_ptr<DigitalMultimeterView> later;
        if (madeLater) {
            later = std::make_unique<DigitalMultimeterView>();
            later->setResource(any);
            form = shown(*later);
            QVERIFY(QTest::qWaitForWindowExposed(form));
        }
        if (themeSwitched) {
            // Themes 0 and 1 swap: dark becomes light and light becomes dark.
            setTheme(1 - theme);
            QEvent styleChange(QEvent::StyleChange);
            QCoreApplication::sendEvent(form, &styleChange);
        }
        // Lets the error and the style change be handled before any widget is inspected.
        QCoreApplication::processEvents();
        QVERIFY(!form->isEnabled());
        auto *plot = child<OrvexPlotWidget>(form, "plotWidget");
        // The history is still there, in grey.
        QCOMPARE(plot->curveCount(), 1);
        QVERIFY(plot->curve(0)->dataSize() > 0);
        // A pen with HSL saturation 0 is a pure grey, black or white.
        QCOMPARE(plot->curve(0)->pen().color().hslSaturation(), 0);
        // Retried until the repaint in grey has happened.
        QTRY_COMPARE(colouredPixels(plot->canvas()), 0);
        const auto staleMarks = form->findChildren<MeasurementsButton *>();
        QCOMPARE(staleMarks.size(), 2);
        for (MeasurementsButton *mark : staleMarks)
            QCOMPARE(colouredPixels(mark), 0);
        // Not a check: what a person sees.
        if (const QString dir = screenshotDir(); !dir.isEmpty()) {
            // The data tag made fit for a file name: each run of other characters becomes '-', so
            // "a view made later, light" gives "a-view-made-later-light".
            QString name = QString::fromLatin1(QTest::currentDataTag());
            name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
            form->grab().save(dir + "/multimeter-in-error-" + name + ".png");
        }
    }

    // The hosts give the widgets back before they die; the view then frees them.
    void hostsGoFirst()
    {
        auto maximized = std::make_shared<DigitalMultimeterView>();
        auto pinned = std::make_shared<DigitalMultimeterView>();
        {
            InstrumentsContentWidget page;
            page.show();
            // The selection signal is emitted directly, placing the pinned view's miniature and
            // the maximized view's form in the page.
            emit page.findChild<ViewSelectionWidget *>()->selected(pinned);
            emit page.findChild<ViewSelectionWidget *>()->selected(maximized);
            QVERIFY(maximized->fullScreenUserInterface()->parent());
            QVERIFY(pinned->pinnedUserInterface()->parent());
        }
        {
            PinnedCollectionWidget collection;
            // Pinning must succeed and give the miniature a parent again, after the page that held
            // it is gone.
            QVERIFY(collection.pin(pinned));
            QVERIFY(pinned->pinnedUserInterface()->parent());
        }
        // Views released last, after every host that held their widgets is gone.
        maximized.reset();
        pinned.reset();
    }

    // Not a check: the view's widgets for a person to look at, the largest point count in
    // the form, the miniature also on its card and pinned in the Instruments page's row.
    void screenshots()
    {
        // Pictures only: nothing is written and the test is skipped unless a screenshot directory
        // is set.
        const QString dir = screenshotDir();
        if (dir.isEmpty())
            QSKIP("set PRALUNE_SCREENSHOT_DIR to write the pictures");
        // The standard looks, plus dark and light in the large font, each in English and Russian.
        QList<ScreenshotLook> looks = screenshotLooks({0, true, "en", "dark-large"});
        looks << ScreenshotLook {1, true, "en", "light-large"}
              << ScreenshotLook {0, true, "ru", "dark-large-ru"}
              << ScreenshotLook {1, true, "ru", "light-large-ru"};
        for (const ScreenshotLook &shot : looks) {
            // Each look sets theme, font and language before any widget of that round is built.
            QVERIFY(applyScreenshotLook(shot));
            auto unbound = std::make_shared<DigitalMultimeterView>();
            {
                // A miniature of a view with no resource, shown alone and then on its card.
                QWidget *empty = unbound->pinnedUserInterface();
                // The selection page's buttons are about this size.
                empty->resize(260, 70);
                empty->show();
                QVERIFY(QTest::qWaitForWindowExposed(empty));
                empty->grab().save(dir + "/multimeter-pinned-unbound-" + shot.name + ".png");
                empty->hide();
                QWidget page;
                page.setProperty("main", true);
                auto *layout = new QVBoxLayout(&page);
                auto *card =
                        new PinnedViewMiniatureButton(unbound, QStringLiteral("RV31 SIM"), &page);
                card->setAutoRaise(true);
                layout->addWidget(card);
                layout->addStretch();
                page.show();
                QVERIFY(QTest::qWaitForWindowExposed(&page));
                page.grab().save(dir + "/multimeter-card-" + shot.name + ".png");
            }

            auto resource = bound();
            Record record = resource->mainParameters();
            // Written to the resource's record, so the form shows this point count and integration
            // time.
            record.point_count = 8192;
            record.integration_time = 0.0005;
            resource->configureMainParameters(record);
            std::shared_ptr<ResourceInterface> any = resource;
            auto view = std::make_shared<DigitalMultimeterView>();
            view->setResource(any);
            QWidget *form = view->fullScreenUserInterface();
            QWidget *pinned = view->pinnedUserInterface();
            QEvent styleChange(QEvent::StyleChange);
            QCoreApplication::sendEvent(form, &styleChange);
            form->show();
            pinned->resize(330, 60);
            pinned->show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            // A single run, so the package below is drawn as a measurement.
            QTest::mousePress(child<QToolButton>(form, "singleStartModeToolButton"),
                              Qt::LeftButton);
            QVector<double> readings(256);
            for (int i = 0; i < readings.size(); ++i)
                readings[i] = 1.0 + 0.001 * std::sin(i / 9.0);
            resource->changeData(0.0, readings);
            QTimerEvent tick(0);
            // One tick draws the reading in the miniature without waiting for its timer.
            QCoreApplication::sendEvent(pinned, &tick);
            // Gives the form a moment to paint before it is grabbed.
            QTest::qWait(50);
            form->grab().save(dir + "/multimeter-view-" + shot.name + ".png");
            pinned->grab().save(dir + "/multimeter-pinned-" + shot.name + ".png");
            {
                DigitalMultimeterPinnedWidget continuity;
                Record open;
                open.function = FunctionContinuity;
                open.ranges = rangeSettings.value(open.function);
                open.range = -1.0;
                continuity.setMainParameters(open);
                // An open circuit in automatic range, which draws the continuity frame.
                continuity.setDigitalMultimeterData(0.0, {1000.28});
                QCoreApplication::sendEvent(&continuity, &tick);
                continuity.show();
                QVERIFY(QTest::qWaitForWindowExposed(&continuity));
                // Grabbed at its minimum width, as in a full row.
                continuity.resize(continuity.minimumSizeHint().width(), continuity.height());
                continuity.grab().save(dir + "/multimeter-pinned-continuity-" + shot.name + ".png");
            }
            {
                QWidget page;
                page.setProperty("main", true);
                auto *layout = new QVBoxLayout(&page);
                auto *row = new PinnedCollectionWidget(&page);
                layout->addWidget(row);
                row->pin(view);
                page.resize(600, 140);
                page.show();
                QVERIFY(QTest::qWaitForWindowExposed(&page));
                page.grab().save(dir + "/multimeter-pinned-row-" + shot.name + ".png");
            }
            {
                // Beside two more miniatures, in a window of the smallest supported width.
                QWidget page;
                page.setProperty("main", true);
                auto *layout = new QVBoxLayout(&page);
                auto *row = new PinnedCollectionWidget(&page);
                layout->addWidget(row);
                row->pin(view);
                // Two views with no resource fill the row beside the bound one.
                row->pin(std::make_shared<DigitalMultimeterView>());
                row->pin(std::make_shared<DigitalMultimeterView>());
                // 1024 px wide, the smallest window width this picture uses.
                page.resize(1024, 160);
                page.show();
                QVERIFY(QTest::qWaitForWindowExposed(&page));
                page.grab().save(dir + "/multimeter-pinned-row3-" + shot.name + ".png");
            }
            // Ends the run before the next look builds another resource over the same module.
            resource->stop();
        }
        // Restores the look after the last round.
        resetScreenshotLook();
    }

private:
    // A multimeter resource over the RV31 of the simulated bench.
    std::shared_ptr<ResourceRV38> bound()
    {
        auto resource = std::make_shared<ResourceRV38>();
        resource->getDependencies()->first();
        // The resource gets a raw pointer to the test's module, so it must not outlive cleanup.
        resource->getDependencies()->setModule(m_module.get());
        // A failed creation only warns; the test's own checks then report what went wrong.
        if (!resource->create())
            qWarning("the simulated multimeter did not bind");
        return resource;
    }

    // Created anew in init and reset in cleanup, so each test starts with a freshly initialised
    // module.
    std::unique_ptr<RV31Module> m_module;
};

// Creates the application object, runs every private slot as a test and returns the failure count
// as the exit code.
QTEST_MAIN(TestDigitalMultimeterView)
#include "tst_digitalmultimeterview.moc"
