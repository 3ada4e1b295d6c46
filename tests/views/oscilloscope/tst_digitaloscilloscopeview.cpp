#include "assets/assets.h"
#include "hardware/modules/hx2/hx2module.h"
#include "hardware/modules/hx9/hx9module.h"
#include "resources/resourcedependence.h"
#include "resources/resourcehx2.h"
#include "resources/resourcehx9.h"
#include "resources/resourcerv38.h"
#include "resources/resourcestate.h"
#include "support/curvecover.h"
#include "support/screenshotstyles.h"
#include "tests/views/support/modalanswers.h"
#include "ui/viewbase/measurementsbutton.h"
#include "vekwidgets/vekdimensionspinbox.h"
#include "views/multimeter/evaluatesettingswidget.h"
#include "views/oscilloscope/customplot.h"
#include "views/oscilloscope/digitaloscilloscopepinnedwidget.h"
#include "views/oscilloscope/digitaloscilloscopeview.h"
#include "views/oscilloscope/digitaloscilloscopewidget.h"
#include "views/oscilloscope/markercollectionwidget.h"
#include "views/oscilloscope/oscilloscopescales.h"
#include "views/oscilloscope/plotarea.h"
#include "views/oscilloscope/valuemarker.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "simbench/simcontrol.h"
#include "visatype.h"
#include "zqtavrin.h"

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cmath>
#include <csignal>

#include <memory>
#include <numeric>

namespace {

using Lists = std::vector<std::vector<EvaluationType>>;

// The demonstration oscilloscope, with the calls the view makes recorded and no acquisition.
class RecordingScope : public ResourceHX9
{
public:
    void start(DigitalOscilloscopeStartType startType) override
    {
        calls << QStringLiteral("start %1").arg(int(startType));
    }
    void stop() override { calls << QStringLiteral("stop"); }
    void configureTimeParameters(DigitalOscilloscopeTimeParameters parameters) override
    {
        calls << QStringLiteral("time");
        ResourceHX9::configureTimeParameters(parameters);
    }
    void configureEvaluationTypes(const Lists &lists) override
    {
        calls << QStringLiteral("evaluations");
        ResourceHX9::configureEvaluationTypes(lists);
    }
    QString description() const override { return QStringLiteral("A::B/C"); }
    QStringList calls;
};

DigitalOscilloscopeWidget *panelOf(DigitalOscilloscopeView &view)
{
    return static_cast<DigitalOscilloscopeWidget *>(view.fullScreenUserInterface());
}

QVector<double> square(int count)
{
    QVector<double> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = (i / 50) % 2 ? -1.0 : 1.0;
    return samples;
}

// A 1 kHz sine of 2 V on channel 1 and half of it on channel 2, over the panel's scan.
QVector<QVector<double>> sineFrame(double period, int count)
{
    QVector<QVector<double>> frame(3);
    for (int i = 0; i < count; ++i) {
        const double value = 2.0 * std::sin(2.0 * M_PI * 1000.0 * period * i);
        frame[0].append(value);
        frame[1].append(value / 2.0);
    }
    return frame;
}

// While it lives no file of this process grows past `bytes`: a write beyond fails as on a
// full disk, instead of stopping the process with SIGXFSZ.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old {};
    void (*m_signal)(int) = SIG_DFL;
};

// Permissions do not bind an administrator, and the tests may run as one: while it lives,
// this thread's file access is checked as an ordinary user's would be.
class OrdinaryUserFiles
{
public:
    OrdinaryUserFiles()
    {
        if (geteuid() == 0)
            m_old = int(setfsuid(NobodyId));
    }
    ~OrdinaryUserFiles()
    {
        if (m_old >= 0)
            setfsuid(uid_t(m_old));
    }
    OrdinaryUserFiles(const OrdinaryUserFiles &) = delete;
    OrdinaryUserFiles &operator=(const OrdinaryUserFiles &) = delete;

private:
    static constexpr uid_t NobodyId = 65534;
    int m_old = -1;
};

// Whether a new file can be made in folder.
bool folderWritable(const QString &folder)
{
    QFile probe(folder + QStringLiteral("/probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.remove();
    return true;
}

// What a user sees of one run on the oscilloscope: how much of the time axis channel 1's
// curve spans, what it measures, and where the time mark stands and goes.
struct RunSeen
{
    double cover = 0.0;
    double peakToPeak = 0.0;
    double frequency = 0.0;
    QPair<double, double> markScale;
    // The mark's place on its strip at prehistories of two and four divisions.
    QVector<int> markAt;
    // The prehistory a drag of the mark to 4.4 divisions leaves.
    double dragged = 0.0;
};

MarkerCollectionWidget *stripOf(PlotArea *area, ValueMarker *mark)
{
    for (auto *candidate : area->findChildren<MarkerCollectionWidget *>()) {
        if (candidate->markers().contains(mark))
            return candidate;
    }
    return nullptr;
}

// Where the strip draws the mark now.
int drawnAt(MarkerCollectionWidget *strip, ValueMarker *mark)
{
    QSignalSpy drawn(mark, &ValueMarker::positionChanged);
    strip->repaint();
    return drawn.isEmpty() ? -1 : drawn.last().first().toInt();
}

// An HX2 (slot 2, 1 kHz) or an HX9 (slot 1, hx9Frequency) on the simulated carrier, with its
// resource created over it.
struct BenchScope
{
    std::unique_ptr<ModuleInterface> module;
    std::shared_ptr<MezzanineOscilloscopeResource> scope;
};

void benchScope(const QString &model, int slot, int hx9Frequency, BenchScope &bench)
{
    const char *const carrierPath = "VXI0::1::INSTR";
    const std::string text = "[VXI0::1::INSTR]\nmanufacturer = 0xE76\nmodel = 0x10D\nslot = 1\n"
                             "slot1 = 0x2D\nslot1.amplitude = 0.8\nslot1.frequency = "
            + std::to_string(hx9Frequency)
            + "\nslot2 = 0x39\nslot2.amplitude = 0.8\nslot2.frequency = 1000\n";
    std::string error;
    QVERIFY2(simbench::loadBenchText(text, &error), error.c_str());
    ViSession carrier = 0;
    QCOMPARE(zqtavrin_init(carrierPath, 1, 1, &carrier), VI_SUCCESS);
    if (model == "HX2") {
        bench.module = std::make_unique<HX2Module>();
        bench.scope = std::make_shared<ResourceHX2>();
    } else {
        bench.module = std::make_unique<HX9Module>();
        bench.scope = std::make_shared<ResourceHX9>();
    }
    bench.module->setMainHandle(carrier);
    bench.module->setPath(QString::fromLatin1(carrierPath));
    bench.module->setPosition(slot);
    QCOMPARE(bench.module->init(), 0);
    QVERIFY(bench.scope->getDependencies()->first());
    bench.scope->getDependencies()->setModule(bench.module.get());
    QVERIFY(bench.scope->create());
}

} // namespace

Q_DECLARE_METATYPE(ScreenshotStyle)

class TestDigitalOscilloscopeView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        initPraluneAssets();
        qRegisterMetaType<Lists>();
        qRegisterMetaType<DigitalOscilloscopeView::EvaluationValueList>();
    }

    void bindingMakesEachConnectionOnce_data()
    {
        QTest::addColumn<bool>("panelFirst");
        QTest::newRow("panel before the resource") << true;
        QTest::newRow("resource before the panel") << false;
    }
    void bindingMakesEachConnectionOnce()
    {
        QFETCH(bool, panelFirst);
        DigitalOscilloscopeView view;
        auto scope = std::make_shared<RecordingScope>();
        std::shared_ptr<ResourceInterface> resource = scope;
        if (panelFirst)
            QVERIFY(view.fullScreenUserInterface());
        view.resourceApplied(resource);
        view.resourceApplied(resource);
        DigitalOscilloscopeWidget *panel = panelOf(view);
        QCOMPARE(view.fullScreenUserInterface(), panel);
        QCOMPARE(view.pinnedUserInterface(), view.pinnedUserInterface());
        QCOMPARE(view.settingsUserInterface(), view.settingsUserInterface());
        QCOMPARE(panel->deviceName(), QStringLiteral("A_B_C"));

        scope->calls.clear();
        panel->autoStartModeHandler();
        QCOMPARE(scope->calls,
                 QStringList({"time",
                              QStringLiteral("start %1").arg(int(DigitalOscilloscopeAutomatic))}));
        scope->calls.clear();
        emit panel->stopMeasurement();
        QCOMPARE(scope->calls, QStringList({"stop"}));

        // A new selection reaches the resource and comes back at once, with the old values.
        QSignalSpy values(&view, &DigitalOscilloscopeView::evaluationValuesChanged);
        scope->calls.clear();
        const Lists chosen = {{EvaluationMean}, {}, {}};
        panel->setEvaluationTypes(chosen);
        QCOMPARE(scope->calls, QStringList({"evaluations"}));
        QCOMPARE(values.count(), 1);
        QCOMPARE(scope->evaluationTypes(), chosen);
        QCOMPARE(view.evaluationTypes(), chosen);
    }

    // The shell builds the panel before the resource arrives: binding must keep the selection
    // the resource has stored, and the panel shows it.
    void bindingKeepsTheStoredSelection()
    {
        DigitalOscilloscopeView view;
        auto scope = std::make_shared<RecordingScope>();
        const Lists stored = {{EvaluationMean}, {}, {}};
        scope->ResourceHX9::configureEvaluationTypes(stored);
        std::shared_ptr<ResourceInterface> resource = scope;
        DigitalOscilloscopeWidget *panel = panelOf(view);
        view.resourceApplied(resource);
        QCOMPARE(scope->evaluationTypes(), stored);
        QCOMPARE(view.evaluationTypes(), stored);
        QCOMPARE(panel->evaluationTypes(), stored);
    }

    void restartKeepsThePrehistory_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("blocks");
        // Below the default time base's one block, and at the stored time base's maximum.
        QTest::newRow("three blocks at 200 us/div") << 16 << 3;
        QTest::newRow("one block at 10 ns/div") << 3 << 1;
        QTest::newRow("longest at 200 us/div") << 16 << -1;
        QTest::newRow("at the default time base") << 25 << 7;
    }
    void restartKeepsThePrehistory()
    {
        QFETCH(int, index);
        QFETCH(int, blocks);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("HX9_state.ini"));
        double chosen = 0.0;
        {
            // The first run: the user picks a time base and a prehistory; the state is saved.
            DigitalOscilloscopeView view;
            auto scope = std::make_shared<RecordingScope>();
            std::shared_ptr<ResourceInterface> resource = scope;
            DigitalOscilloscopeWidget *panel = panelOf(view);
            view.resourceApplied(resource);
            const char *name = index < panel->timeDivisionIndex() ? "timeDivDecreaseButton"
                                                                  : "timeDivIncreaseButton";
            while (panel->timeDivisionIndex() != index)
                panel->findChild<QToolButton *>(QLatin1String(name))->click();
            const double step = 32.0 * panel->getPeriodValue();
            chosen = blocks > 0 ? blocks * step : panel->getScanTimeValue() - step;
            panel->findChild<VekDimensionSpinBox *>("prehistorySpinBox")->setValue(chosen);
            QCOMPARE(panel->triggerParameters().prehistory, chosen);
            QCOMPARE(scope->triggerParameters().prehistory, chosen);
            QCOMPARE(scope->channelXIndex(), index);
            saveStateToFile(scope->storeState(), file);
        }
        // The restart: the shell builds the panel before the restored resource arrives.
        DigitalOscilloscopeView view;
        auto scope = std::make_shared<RecordingScope>();
        scope->restoreState(loadStateFromFile(file));
        QCOMPARE(scope->triggerParameters().prehistory, chosen);
        std::shared_ptr<ResourceInterface> resource = scope;
        DigitalOscilloscopeWidget *panel = panelOf(view);
        view.resourceApplied(resource);
        QCOMPARE(panel->timeDivisionIndex(), index);
        QCOMPARE(panel->findChild<VekDimensionSpinBox *>("prehistorySpinBox")->value(), chosen);
        QCOMPARE(panel->triggerParameters().prehistory, chosen);
        QCOMPARE(scope->triggerParameters().prehistory, chosen);

        // The time mark stands at the restored prehistory, before anybody touches it, on the
        // time scale the plot shows.
        panel->resize(1024, 600);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::processEvents();
        ValueMarker *mark = panel->plotArea()->timeMarker();
        QCOMPARE(mark->value(), chosen);
        // The plot's visible span of the restored time base.
        const auto scale = mark->scale();
        QCOMPARE(scale.second - scale.first,
                 8.0 * DigitalOscilloscopeWidget::horizontalDivisions.at(std::size_t(index)));
        MarkerCollectionWidget *strip = nullptr;
        for (auto *candidate : panel->plotArea()->findChildren<MarkerCollectionWidget *>()) {
            if (candidate->markers().contains(mark))
                strip = candidate;
        }
        QVERIFY(strip);
        // Inside the scale at its place; before the left edge pinned there.
        QSignalSpy drawn(mark, &ValueMarker::positionChanged);
        strip->repaint();
        QVERIFY(!drawn.isEmpty());
        if (chosen > scale.first + mark->eps() && chosen < scale.second - mark->eps()) {
            QCOMPARE(mark->position(), 0);
            QCOMPARE(drawn.last().first().toDouble(), double(strip->positionScaled(mark, chosen)));
        } else {
            QCOMPARE(mark->position(), chosen < scale.first + mark->eps() ? 2 : 1);
        }
    }

    void restartShowsTheWholeTimeBase_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("1 ms/div") << 18;
        QTest::newRow("500 us/div") << 17;
        QTest::newRow("200 us/div") << 16;
        QTest::newRow("10 us/div") << 12;
        QTest::newRow("1 us/div") << 9;
    }
    // A user leaves the oscilloscope at a time base and starts the program again: the plot,
    // the measurements and the time mark are those of the run before, not of a part of it.
    void restartShowsTheWholeTimeBase()
    {
        QFETCH(int, index);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("HX9_state.ini"));
        const double division =
                DigitalOscilloscopeWidget::horizontalDivisions.at(std::size_t(index));

        const auto run = [&](bool restart, RunSeen &seen) {
            DigitalOscilloscopeView view;
            auto scope = std::make_shared<RecordingScope>();
            if (restart)
                scope->restoreState(loadStateFromFile(file));
            std::shared_ptr<ResourceInterface> resource = scope;
            // The shell builds the panel before the resource arrives.
            DigitalOscilloscopeWidget *panel = panelOf(view);
            view.resourceApplied(resource);
            panel->resize(1024, 600);
            panel->show();
            QVERIFY(QTest::qWaitForWindowExposed(panel));
            if (!restart) {
                const char *name = index < panel->timeDivisionIndex() ? "timeDivDecreaseButton"
                                                                      : "timeDivIncreaseButton";
                while (panel->timeDivisionIndex() != index)
                    panel->findChild<QToolButton *>(QLatin1String(name))->click();
            }
            QCOMPARE(panel->timeDivisionIndex(), index);
            view.setEvaluationTypes({{EvaluationPeakToPeak, EvaluationFrequency}, {}, {}});
            QTest::mouseClick(panel->findChild<QToolButton *>("startAutoModeButton"),
                              Qt::LeftButton);

            // What the instrument reads at this time base: two periods of a sine a division.
            const double period = panel->getPeriodValue();
            const int count = int(std::lround(panel->getScanTimeValue() / period));
            QVector<QVector<double>> frame(3);
            for (int i = 0; i < count; ++i)
                frame[0].append(2.0 * std::sin(2.0 * M_PI * 2.0 / division * period * i));
            frame[1] = frame[0];
            emit scope->dataChanged(0.0, frame);
            QCoreApplication::processEvents();
            seen.cover = curveCover(panel->plot(), 0);
            seen.peakToPeak = view.evaluationValues()[0].value(EvaluationPeakToPeak);
            seen.frequency = view.evaluationValues()[0].value(EvaluationFrequency);

            ValueMarker *mark = panel->plotArea()->timeMarker();
            MarkerCollectionWidget *strip = stripOf(panel->plotArea(), mark);
            QVERIFY(strip);
            seen.markScale = mark->scale();
            auto *prehistory = panel->findChild<VekDimensionSpinBox *>("prehistorySpinBox");
            for (int divisions : {2, 4}) {
                prehistory->setValue(divisions * division);
                QCoreApplication::processEvents();
                seen.markAt.append(drawnAt(strip, mark));
            }
            const int y = strip->height() / 2;
            const int to = strip->positionScaled(mark, seen.markScale.first + 4.4 * division);
            QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, QPoint(seen.markAt.last(), y));
            QMouseEvent move(QEvent::MouseMove, QPointF(to, y), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(strip, &move);
            QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, QPoint(to, y));
            QCoreApplication::processEvents();
            seen.dragged = panel->triggerParameters().prehistory;
            QCOMPARE(scope->triggerParameters().prehistory, seen.dragged);
            if (!restart)
                saveStateToFile(scope->storeState(), file);
        };

        RunSeen before;
        run(false, before);
        if (QTest::currentTestFailed())
            return;
        RunSeen after;
        run(true, after);
        if (QTest::currentTestFailed())
            return;

        const auto describe = [](const RunSeen &seen) {
            return QStringLiteral("cover %1, Pk-Pk %2 V, Freq %3 Hz, mark scale [%4, %5], "
                                  "mark at %6 and %7, dragged to %8")
                    .arg(seen.cover)
                    .arg(seen.peakToPeak)
                    .arg(seen.frequency)
                    .arg(seen.markScale.first)
                    .arg(seen.markScale.second)
                    .arg(seen.markAt.value(0))
                    .arg(seen.markAt.value(1))
                    .arg(seen.dragged);
        };
        const QString both =
                QStringLiteral("before: %1\nafter: %2").arg(describe(before), describe(after));
        // The whole time base, and what a sine of two periods a division measures.
        QVERIFY2(before.cover > 0.99, qPrintable(both));
        QVERIFY2(std::abs(before.peakToPeak - 4.0) < 0.05, qPrintable(both));
        QVERIFY2(std::abs(before.frequency * division - 2.0) < 0.02, qPrintable(both));
        QVERIFY2(std::abs(before.dragged - 4.4 * division) <= 0.1 * division, qPrintable(both));
        // And the same after the restart.
        QVERIFY2(after.cover > 0.99, qPrintable(both));
        QVERIFY2(std::abs(after.peakToPeak - before.peakToPeak) < 1e-9, qPrintable(both));
        QVERIFY2(std::abs(after.frequency - before.frequency) <= 1e-6 * before.frequency,
                 qPrintable(both));
        QVERIFY2(after.markScale == before.markScale, qPrintable(both));
        QVERIFY2(after.markAt == before.markAt, qPrintable(both));
        QVERIFY2(after.dragged == before.dragged, qPrintable(both));
    }

    void firstStartPrehistoryLiesInsideTheRange_data()
    {
        QTest::addColumn<bool>("panelFirst");
        QTest::newRow("panel before the resource") << true;
        QTest::newRow("resource before the panel") << false;
    }
    // The demonstration oscilloscope never used: its default prehistory is shorter than one
    // block of any time base, and the panel's correction reaches the resource and its state.
    void firstStartPrehistoryLiesInsideTheRange()
    {
        QFETCH(bool, panelFirst);
        DigitalOscilloscopeView view;
        auto scope = std::make_shared<RecordingScope>();
        std::shared_ptr<ResourceInterface> resource = scope;
        if (panelFirst)
            QVERIFY(view.fullScreenUserInterface());
        view.resourceApplied(resource);
        DigitalOscilloscopeWidget *panel = panelOf(view);
        const double step = 32.0 * panel->getPeriodValue();
        const double maximum = panel->getScanTimeValue() - step;
        const double prehistory = panel->triggerParameters().prehistory;
        QVERIFY2(prehistory >= step * (1.0 - 1e-9) && prehistory <= maximum,
                 qPrintable(QString::number(prehistory)));
        QCOMPARE(panel->findChild<VekDimensionSpinBox *>("prehistorySpinBox")->value(), prehistory);
        QCOMPARE(scope->triggerParameters().prehistory, prehistory);
        QCOMPARE(scope->storeState().value(QStringLiteral("trigger_prehistory")).toDouble(),
                 prehistory);
        // A run and a stop change nothing of it.
        panel->autoStartModeHandler();
        panel->stopModeHandler();
        QCOMPARE(scope->triggerParameters().prehistory, prehistory);
    }

    void failedTimeBaseStepKeepsTheTimeBaseInForce_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QByteArray>("failing");
        QTest::newRow("HX2") << "HX2" << 2 << QByteArray("zqhx2_configInput");
        QTest::newRow("HX9") << "HX9" << 1 << QByteArray("zqhx9_configInput");
    }

    // A Time/Div step whose programming fails leaves the oscilloscope with the time base it
    // took its last frame with: the panel shows that one, and the frame measures 1 kHz by it,
    // in the view that saw the error as in a view made later.
    void failedTimeBaseStepKeepsTheTimeBaseInForce()
    {
        QFETCH(QString, model);
        QFETCH(int, slot);
        QFETCH(QByteArray, failing);
        const auto reset = qScopeGuard([] { simbench::reset(); });
        BenchScope bench;
        benchScope(model, slot, 1000, bench);
        if (QTest::currentTestFailed())
            return;
        std::unique_ptr<ModuleInterface> &module = bench.module;
        std::shared_ptr<MezzanineOscilloscopeResource> &scope = bench.scope;

        std::shared_ptr<ResourceInterface> resource = scope;
        auto view = std::make_unique<DigitalOscilloscopeView>();
        DigitalOscilloscopeWidget *panel = panelOf(*view);
        view->resourceApplied(resource);
        panel->resize(1024, 600);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        view->setEvaluationTypes({{EvaluationFrequency}, {}, {}});
        QTest::mouseClick(panel->findChild<QToolButton *>("startAutoModeButton"), Qt::LeftButton);
        QVERIFY(scope->runningMode());
        const auto frequency = [](const DigitalOscilloscopeView &v) {
            return v.evaluationValues().at(0).value(EvaluationFrequency);
        };
        for (int tick = 0; tick < 10 && !scope->lastFrame(); ++tick)
            module->dataReading();
        QVERIFY(scope->lastFrame());
        QVERIFY2(std::abs(frequency(*view) - 1000.0) < 10.0,
                 qPrintable(QString::number(frequency(*view))));
        const int index = panel->timeDivisionIndex();
        const DigitalOscilloscopeTimeParameters inForce = scope->timeParameters();

        simbench::failCall(failing.toStdString(), 1, VI_ERROR_TMO);
        // Steps up to another time record: a step may keep it.
        for (int step = 0; step < 8 && scope->timeParameters() == inForce; ++step)
            panel->findChild<QToolButton *>("timeDivDecreaseButton")->click();
        QVERIFY(panel->timeDivisionIndex() < index);
        QVERIFY(!(scope->timeParameters() == inForce));
        scope->sendPending();
        QVERIFY(scope->isError());

        DigitalOscilloscopeView later;
        later.setEvaluationTypes({{EvaluationFrequency}, {}, {}});
        DigitalOscilloscopeWidget *laterPanel = panelOf(later);
        later.resourceApplied(resource);
        for (const DigitalOscilloscopeView *seen : {view.get(), &later}) {
            QVERIFY2(std::abs(frequency(*seen) - 1000.0) < 10.0,
                     qPrintable(QString::number(frequency(*seen))));
        }
        QCOMPARE(panel->timeDivisionIndex(), index);
        QCOMPARE(laterPanel->timeDivisionIndex(), index);
        QVERIFY(scope->timeParameters() == inForce);
        QCOMPARE(scope->storeState()[QStringLiteral("horizontal_index")].toInt(), index);
        view.reset();
        resource.reset();
        scope.reset();
        module->close();
    }

    void foreignResourceBindsNothing()
    {
        DigitalOscilloscopeView view;
        std::shared_ptr<ResourceInterface> resource = std::make_shared<ResourceRV38>();
        view.resourceApplied(resource);
        // Still the defaults of an unbound view, and the panel works unbound.
        QCOMPARE(view.evaluationTypes().size(), std::size_t(3));
        QVERIFY(view.evaluationValues().empty());
        QVERIFY(view.fullScreenUserInterface());
        view.setEvaluationData(1e-6, {square(200)}, 0, 200);
    }

    void measurementsOverTheVisibleSamples()
    {
        DigitalOscilloscopeView view;
        auto scope = std::make_shared<RecordingScope>();
        std::shared_ptr<ResourceInterface> resource = scope;
        view.resourceApplied(resource);
        DigitalOscilloscopeWidget *panel = panelOf(view);
        view.setEvaluationTypes({{EvaluationPeakToPeak, EvaluationMean, EvaluationRms},
                                 {EvaluationMean},
                                 {EvaluationMean}});
        view.setEvaluationData(1e-6, {square(400), square(400), QVector<double>(400, 0.5)}, 0, 400);
        QCOMPARE(view.evaluationValues()[2].value(EvaluationMean), 0.5);

        // The math channel off: its row is empty and keeps its values. Channel 2 is shorter
        // than the plot's window: nothing past its end is read.
        view.setEvaluationData(1e-6, {square(400), square(10), {}}, 100, 400);
        const auto &values = view.evaluationValues();
        QVERIFY(qAbs(values[0].value(EvaluationPeakToPeak) - 2.0) < 1e-9);
        QVERIFY(qAbs(values[0].value(EvaluationMean)) < 1e-9);
        QVERIFY(qAbs(values[0].value(EvaluationRms) - 1.0) < 1e-9);
        QCOMPARE(values[2].value(EvaluationMean), 0.5);

        const auto &buttons = panel->measurementButtons();
        QCOMPARE(buttons[0].size(), std::size_t(3));
        QCOMPARE(buttons[0][0]->measurementName(), QStringLiteral("Pk-Pk"));
        QCOMPARE(buttons[2].size(), std::size_t(1));
    }

    void miniatureTakesThePanelsColours_data()
    {
        QTest::addColumn<bool>("miniatureFirst");
        QTest::newRow("miniature first") << true;
        QTest::newRow("panel first") << false;
    }
    void miniatureTakesThePanelsColours()
    {
        QFETCH(bool, miniatureFirst);
        DigitalOscilloscopeView view;
        if (miniatureFirst)
            view.pinnedUserInterface();
        DigitalOscilloscopeWidget *panel = panelOf(view);
        auto *pinned = static_cast<DigitalOscilloscopePinnedWidget *>(view.pinnedUserInterface());
        // Exactly one connection: the first disconnect finds it, the second finds none.
        QVERIFY(QObject::disconnect(panel, &DigitalOscilloscopeWidget::colorsChahged, pinned,
                                    &DigitalOscilloscopePinnedWidget::setChannelColors));
        QVERIFY(!QObject::disconnect(panel, &DigitalOscilloscopeWidget::colorsChahged, pinned,
                                     &DigitalOscilloscopePinnedWidget::setChannelColors));
    }

    void miniatureMadeLaterDrawsTheStaleGrey_data()
    {
        QTest::addColumn<bool>("stale");
        QTest::newRow("live") << false;
        QTest::newRow("stale") << true;
    }
    // A miniature made after its panel went stale marks its measurements in the panel's grey,
    // not in the channels' colours it starts with.
    void miniatureMadeLaterDrawsTheStaleGrey()
    {
        QFETCH(bool, stale);
        DigitalOscilloscopeView view;
        if (stale)
            panelOf(view)->markStale();
        else
            panelOf(view);
        QWidget *pinned = view.pinnedUserInterface();
        pinned->resize(pinned->sizeHint());
        const QImage picture = pinned->grab().toImage();
        int coloured = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor colour = picture.pixelColor(x, y);
                coloured += colour.hsvSaturation() > 100 && colour.value() > 80;
            }
        }
        QCOMPARE(coloured == 0, stale);
    }

    void stripLayout_data()
    {
        QTest::addColumn<std::vector<int>>("counts");
        QTest::newRow("3, 2, 1") << std::vector<int> {3, 2, 1};
        QTest::newRow("4, 4, 0") << std::vector<int> {4, 4, 0};
    }
    // The strip holds the buttons in their order, in pairs one above the other.
    void stripLayout()
    {
        QFETCH(std::vector<int>, counts);
        DigitalOscilloscopeWidget panel;
        Lists types;
        for (int count : counts)
            types.push_back(std::vector<EvaluationType>(std::size_t(count), EvaluationMean));
        panel.setEvaluationValues(types, {});
        int n = 0;
        QLayout *strip = nullptr;
        for (const auto &group : panel.measurementButtons()) {
            for (MeasurementsButton *button : group) {
                strip = button->parentWidget()->layout();
                QVERIFY(strip);
                QCOMPARE(strip->indexOf(button), n);
                QCOMPARE(button->valueText().isEmpty(), false);
                ++n;
            }
        }
        QCOMPARE(n, std::accumulate(counts.begin(), counts.end(), 0));
        QCOMPARE(strip->count(), n);
        // In pairs, one above the other, across the channels: each odd button right below the
        // one before it.
        strip->setGeometry(QRect(0, 0, 2000, 200));
        for (int i = 1; i < n; i += 2) {
            const QRect upper = strip->itemAt(i - 1)->geometry();
            const QRect lower = strip->itemAt(i)->geometry();
            QVERIFY2(lower.left() == upper.left() && lower.top() > upper.top(),
                     qPrintable(QStringLiteral("button %1 at %2, %3; the one before at %4, %5")
                                        .arg(i)
                                        .arg(lower.left())
                                        .arg(lower.top())
                                        .arg(upper.left())
                                        .arg(upper.top())));
        }

        // New kinds in equal counts relabel the same buttons.
        const auto before = panel.measurementButtons();
        for (auto &group : types)
            std::fill(group.begin(), group.end(), EvaluationRms);
        panel.setEvaluationValues(types, {});
        QCOMPARE(panel.measurementButtons(), before);
    }

    void selectionEmitsOnlyOnADifference()
    {
        DigitalOscilloscopeWidget panel;
        QSignalSpy spy(&panel, &DigitalOscilloscopeWidget::evaluationTypesChanged);
        const Lists selection = {{EvaluationMean, EvaluationRms}, {}, {}};
        panel.setEvaluationTypes(selection);
        panel.setEvaluationTypes(selection);
        QCOMPARE(spy.count(), 1);
        panel.setEvaluationTypes({{EvaluationRms, EvaluationMean}, {}, {}});
        QCOMPARE(spy.count(), 2);
    }

    void exportDefaultsAndFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        DigitalOscilloscopeView view;
        auto scope = std::make_shared<RecordingScope>();
        std::shared_ptr<ResourceInterface> resource = scope;
        view.resourceApplied(resource);
        DigitalOscilloscopeWidget *panel = panelOf(view);
        panel->resize(900, 700);
        ModalAnswers modal;

        // No frame yet: nothing to save and no dialog.
        emit view.saveDataRequested();
        QCOMPARE(modal.fileDialogs().size(), 0);

        const QRegularExpression name(
                "^" + QRegularExpression::escape(QDir(QDir::homePath()).absolutePath())
                + "/A_B_C_\\d{4}_\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{2}\\.png$");
        const QString png = dir.filePath("frame.png");
        modal.answerFileDialog(png);
        emit view.savePictureRequested();
        QCOMPARE(modal.fileDialogs().size(), 1);
        QVERIFY2(name.match(modal.fileDialogs().first().directory).hasMatch(),
                 qPrintable(modal.fileDialogs().first().directory));
        QCOMPARE(QImage(png).size(), panel->plot()->grab().size());
        QCOMPARE(panel->exportFolder(), dir.path());

        QVector<QVector<double>> frame = {{1, 2, 3}, {4}, {5, 6, 7}};
        panel->setOscilloscopeData(0.0, frame);
        const QString csv = dir.filePath("frame.csv");
        modal.answerFileDialog(csv);
        emit view.saveDataRequested();
        QCOMPARE(modal.fileDialogs().size(), 2);
        QVERIFY(modal.fileDialogs().last().directory.startsWith(dir.path() + "/A_B_C_"));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.first(), QStringLiteral("channel 1;channel 2;channel 3"));
        QCOMPARE(modal.messageBoxes().size(), 0);

        // A file that cannot be written is reported with its path.
        const QString blocked = dir.filePath("missing/folder/frame.csv");
        modal.answerFileDialog(blocked);
        emit view.saveDataRequested();
        QCOMPARE(modal.messageBoxes().size(), 1);
        QVERIFY(modal.messageBoxes().first().text.contains(QDir::toNativeSeparators(blocked)));
    }

    // A full disk, a folder the user may not write to, or a folder where the file should be:
    // the user is told which file was not saved, and an earlier picture stays as it was.
    void failedPictureKeepsTheEarlierFile_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("writes fail") << QStringLiteral("writes");
        QTest::newRow("read-only folder") << QStringLiteral("read-only");
        QTest::newRow("path is a folder") << QStringLiteral("folder");
    }
    void failedPictureKeepsTheEarlierFile()
    {
        QFETCH(QString, failure);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        DigitalOscilloscopeView view;
        auto scope = std::make_shared<RecordingScope>();
        std::shared_ptr<ResourceInterface> resource = scope;
        view.resourceApplied(resource);
        panelOf(view)->resize(900, 700);

        const QString folder = dir.filePath(QStringLiteral("pictures"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/frame.png");
        QString earlier = path;
        if (failure == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
            earlier = path + QStringLiteral("/inside.png");
        }
        const QByteArray content(110, 'p');
        {
            QFile file(earlier);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
        }

        ModalAnswers modal;
        modal.answerFileDialog(path);
        if (failure == QLatin1String("writes")) {
            // As on a disk that fills up: no file grows past the size of the earlier one.
            FileSizeLimit limit(rlim_t(content.size()));
            emit view.savePictureRequested();
        } else if (failure == QLatin1String("read-only")) {
            // Open to everyone but for the folder's writing: the earlier file stays writable.
            const auto open = QFileDevice::ReadOwner | QFileDevice::ExeOwner
                    | QFileDevice::ReadOther | QFileDevice::ExeOther;
            QVERIFY(QFile::setPermissions(dir.path(), open | QFileDevice::WriteOwner));
            QVERIFY(QFile::setPermissions(folder, open));
            QVERIFY(QFile::setPermissions(earlier,
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ReadOther
                                                  | QFileDevice::WriteOther));
            bool writable = true;
            {
                OrdinaryUserFiles user;
                writable = folderWritable(folder);
                if (!writable)
                    emit view.savePictureRequested();
            }
            QVERIFY(QFile::setPermissions(folder, open | QFileDevice::WriteOwner));
            if (writable)
                QSKIP("no folder here refuses this user");
        } else {
            emit view.savePictureRequested();
        }

        QCOMPARE(modal.fileDialogs().size(), 1);
        QCOMPARE(modal.messageBoxes().size(), 1);
        QVERIFY2(modal.messageBoxes().first().text.contains(QDir::toNativeSeparators(path)),
                 qPrintable(modal.messageBoxes().first().text));
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
        // Nor is a partial copy left beside it.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList {QStringLiteral("frame.png")});
    }

    // A name picked in the file dialog that is a FIFO or a device, or a link to one, is refused
    // and said: the export never puts a plain file in its place. The device is one of the
    // test's own (making one needs root), never one of the system's.
    void exportNeverReplacesWhatIsNotAFile_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("standing");
        for (const bool picture : {true, false}) {
            const char *what = picture ? "picture" : "data";
            QTest::addRow("%s over a FIFO", what) << picture << QStringLiteral("fifo");
            QTest::addRow("%s over a device", what) << picture << QStringLiteral("device");
            QTest::addRow("%s over a link to a device", what) << picture << QStringLiteral("link");
        }
    }
    void exportNeverReplacesWhatIsNotAFile()
    {
        QFETCH(bool, picture);
        QFETCH(QString, standing);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        DigitalOscilloscopeView view;
        auto scope = std::make_shared<RecordingScope>();
        std::shared_ptr<ResourceInterface> resource = scope;
        view.resourceApplied(resource);
        DigitalOscilloscopeWidget *panel = panelOf(view);
        panel->resize(900, 700);
        QVector<QVector<double>> frame = {{1, 2, 3}};
        panel->setOscilloscopeData(0.0, frame);

        const QString device = dir.filePath(QStringLiteral("device"));
        const QString path = standing == QLatin1String("link") ? dir.filePath("chosen") : device;
        if (standing == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            // The null device's numbers: whatever is written to it goes nowhere.
            if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("no device can be made here; making one needs root");
            if (standing == QLatin1String("link"))
                QVERIFY(QFile::link(device, path));
        }
        const QStringList before = QDir(dir.path())
                                           .entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                      | QDir::NoDotAndDotDot);
        ModalAnswers modal;
        modal.answerFileDialog(path);
        if (picture)
            emit view.savePictureRequested();
        else
            emit view.saveDataRequested();

        QCOMPARE(modal.messageBoxes().size(), 1);
        QVERIFY(modal.messageBoxes().first().text.contains(QDir::toNativeSeparators(path)));
        struct stat info;
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
        if (standing == QLatin1String("fifo")) {
            QVERIFY(S_ISFIFO(info.st_mode));
        } else {
            QVERIFY(standing == QLatin1String("link") ? S_ISLNK(info.st_mode) : true);
            QCOMPARE(::lstat(QFile::encodeName(device).constData(), &info), 0);
            QVERIFY(S_ISCHR(info.st_mode));
        }
        QCOMPARE(QDir(dir.path())
                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                    | QDir::NoDotAndDotDot),
                 before);
    }

    // At the window's first width, in either font size and language, every measurement button
    // of the default selection is whole inside the strip and as wide as its widest value
    // needs: the columns that do not fit wrap below. Pictures of it when asked for.
    void stripFitsTheFirstWidth_data()
    {
        QTest::addColumn<ScreenshotStyle>("style");
        QList<ScreenshotStyle> styles = screenshotStyles();
        styles.append({"light", true, "en"});
        for (const ScreenshotStyle &style : styles)
            QTest::newRow(qPrintable(style.suffix())) << style;
    }
    void stripFitsTheFirstWidth()
    {
        QFETCH(ScreenshotStyle, style);
        applyScreenshotStyle(style);
        const auto plainAgain = qScopeGuard(resetScreenshotStyle);
        DigitalOscilloscopeView view;
        auto scope = std::make_shared<RecordingScope>();
        std::shared_ptr<ResourceInterface> resource = scope;
        view.resourceApplied(resource);
        QWidget *full = view.fullScreenUserInterface();
        auto *panel = static_cast<DigitalOscilloscopeWidget *>(full);
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(full, &change);
        full->resize(1024, 768);
        full->show();
        QVERIFY(QTest::qWaitForWindowExposed(full));
        panel->setDefaultHorizontalIndex(17);
        QVector<QVector<double>> frame = sineFrame(
                panel->getPeriodValue(), int(panel->getScanTimeValue() / panel->getPeriodValue()));
        emit scope->dataChanged(0.0, frame);
        // A strip that wraps asks its frames for more height one nesting level per pass.
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();

        const auto *strip = full->findChild<QWidget *>(QStringLiteral("measurementsFrame"));
        const QRect shown = QRect(strip->mapTo(full, QPoint()), strip->size()) & full->rect();
        int buttons = 0;
        for (const auto &group : panel->measurementButtons()) {
            for (const MeasurementsButton *button : group) {
                const QRect place(button->mapTo(full, QPoint()), button->size());
                QVERIFY2(shown.contains(place),
                         qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                            .arg(button->measurementName())
                                            .arg(place.x())
                                            .arg(place.y())
                                            .arg(place.width())
                                            .arg(place.height())));
                QVERIFY(button->width() >= button->sizeHint().width());
                ++buttons;
            }
        }
        QCOMPARE(buttons, 12);
        const QString dir = screenshotDirectory();
        if (!dir.isEmpty())
            full->grab().save(
                    QStringLiteral("%1/oscilloscope-strip-1024-%2.png").arg(dir, style.suffix()));
    }

    // Six measurements a row and the math channel on wrap the strip into more rows than its
    // two. At the height the panel has in the first-start window (its minimum) and a little
    // more, in either font size and language, every button is still whole in the part of the
    // panel that is shown: the plot gives up the height. Pictures of it when asked for.
    void wrappedStripStaysVisible_data()
    {
        QTest::addColumn<ScreenshotStyle>("style");
        QTest::addColumn<Lists>("chosen");
        QTest::addColumn<int>("height");
        const std::vector<EvaluationType> six = {EvaluationAmplitude,  EvaluationMean,
                                                 EvaluationRms,        EvaluationFrequency,
                                                 EvaluationPeakToPeak, EvaluationPeriod};
        const QList<QPair<const char *, Lists>> selections = {
                {"six for channel 1", {six, DefaultEvaluations, DefaultEvaluations}},
                {"six a row", {six, six, six}}};
        QList<ScreenshotStyle> styles = screenshotStyles();
        styles.append({"light", true, "en"});
        for (const ScreenshotStyle &style : styles) {
            for (const auto &[name, chosen] : selections) {
                for (int height : {600, 635})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3")
                                                     .arg(style.suffix(), QLatin1String(name))
                                                     .arg(height)))
                            << style << chosen << height;
            }
        }
    }
    void wrappedStripStaysVisible()
    {
        QFETCH(ScreenshotStyle, style);
        QFETCH(Lists, chosen);
        QFETCH(int, height);
        applyScreenshotStyle(style);
        const auto plainAgain = qScopeGuard(resetScreenshotStyle);
        DigitalOscilloscopeView view;
        auto scope = std::make_shared<RecordingScope>();
        std::shared_ptr<ResourceInterface> resource = scope;
        view.resourceApplied(resource);
        QWidget *full = view.fullScreenUserInterface();
        auto *panel = static_cast<DigitalOscilloscopeWidget *>(full);
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(full, &change);
        full->resize(1024, height);
        full->show();
        QVERIFY(QTest::qWaitForWindowExposed(full));
        full->findChild<QCheckBox *>(QStringLiteral("mathChannelCheckBox"))->setChecked(true);
        panel->setEvaluationTypes(chosen);
        panel->setDefaultHorizontalIndex(17);
        QVector<QVector<double>> frame = sineFrame(
                panel->getPeriodValue(), int(panel->getScanTimeValue() / panel->getPeriodValue()));
        emit scope->dataChanged(0.0, frame);
        // The strip's earlier buttons go at the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();

        QCOMPARE(full->size(), QSize(1024, height));
        int buttons = 0;
        for (const auto &group : panel->measurementButtons()) {
            for (const MeasurementsButton *button : group) {
                // What each frame around the button lets through of it.
                QRect shown = button->rect();
                for (const QWidget *w = button; w != full; w = w->parentWidget())
                    shown = shown.translated(w->pos()) & w->parentWidget()->rect();
                const QRect place(button->mapTo(full, QPoint()), button->size());
                QVERIFY2(button->isVisibleTo(full) && shown == place,
                         qPrintable(QStringLiteral("%1 at %2,%3 %4x%5, %6 px of it shown")
                                            .arg(button->measurementName())
                                            .arg(place.x())
                                            .arg(place.y())
                                            .arg(place.width())
                                            .arg(place.height())
                                            .arg(shown.height())));
                ++buttons;
            }
        }
        int expected = 0;
        for (const auto &row : chosen)
            expected += int(row.size());
        QCOMPARE(buttons, expected);
        const QString dir = screenshotDirectory();
        if (!dir.isEmpty())
            full->grab().save(QStringLiteral("%1/oscilloscope-wrapped-%2-%3-%4.png")
                                      .arg(dir, style.suffix())
                                      .arg(expected)
                                      .arg(height));
    }

    // In every look the two names of the trigger source switch keep apart: each half keeps
    // room on both sides of its text, however narrow the layout may make it.
    void triggerSourceNamesKeepApart_data()
    {
        QTest::addColumn<ScreenshotStyle>("style");
        QList<ScreenshotStyle> styles = screenshotStyles();
        styles.append({"light", true, "en"});
        for (const ScreenshotStyle &style : styles)
            QTest::newRow(qPrintable(style.suffix())) << style;
    }
    void triggerSourceNamesKeepApart()
    {
        QFETCH(ScreenshotStyle, style);
        applyScreenshotStyle(style);
        const auto plainAgain = qScopeGuard(resetScreenshotStyle);
        DigitalOscilloscopeView view;
        QWidget *full = view.fullScreenUserInterface();
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(full, &change);
        full->resize(1024, 600);
        full->show();
        QVERIFY(QTest::qWaitForWindowExposed(full));
        QCoreApplication::processEvents();
        auto *source = full->findChild<QWidget *>(QStringLiteral("triggerSourceDoubleSwitch"));
        const auto halves = source->findChildren<QPushButton *>();
        QCOMPARE(halves.size(), 2);
        for (const QPushButton *half : halves) {
            const int text = half->fontMetrics().horizontalAdvance(half->text());
            // However narrow the side column comes, as at the first start in the large font.
            const int least = std::max(half->minimumWidth(), half->minimumSizeHint().width());
            QVERIFY2(least - text >= 12 && half->width() >= least,
                     qPrintable(QStringLiteral("%1: %2 px for %3 px of text")
                                        .arg(half->text())
                                        .arg(half->width())
                                        .arg(text)));
        }
    }

    void screenshots()
    {
        const QString dir = screenshotDirectory();
        if (dir.isEmpty())
            QSKIP("set PRALUNE_SCREENSHOT_DIR to write the pictures");
        for (const ScreenshotStyle &style : screenshotStyles()) {
            applyScreenshotStyle(style);
            DigitalOscilloscopeView view;
            auto scope = std::make_shared<RecordingScope>();
            std::shared_ptr<ResourceInterface> resource = scope;
            view.resourceApplied(resource);
            QWidget *full = view.fullScreenUserInterface();
            QWidget *pinned = view.pinnedUserInterface();
            QWidget *settings = view.settingsUserInterface();
            auto *panel = static_cast<DigitalOscilloscopeWidget *>(full);
            QEvent change(QEvent::StyleChange);
            QCoreApplication::sendEvent(full, &change);
            full->resize(1280, 720);
            full->show();
            pinned->show();
            settings->show();
            QVERIFY(QTest::qWaitForWindowExposed(full));
            panel->setDefaultHorizontalIndex(17);
            QVector<QVector<double>> frame =
                    sineFrame(panel->getPeriodValue(),
                              int(panel->getScanTimeValue() / panel->getPeriodValue()));
            emit scope->dataChanged(0.0, frame);
            QCoreApplication::processEvents();
            full->grab().save(
                    QStringLiteral("%1/oscilloscope-view-%2.png").arg(dir, style.suffix()));
            pinned->grab().save(QStringLiteral("%1/oscilloscope-view-miniature-%2.png")
                                        .arg(dir, style.suffix()));
            settings->grab().save(QStringLiteral("%1/oscilloscope-view-settings-%2.png")
                                          .arg(dir, style.suffix()));
        }
        resetScreenshotStyle();
    }

    void lastFrameKeepsItsTimeBase_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("startButton");
        QTest::addColumn<int>("index"); // the time base before the step
        QTest::addColumn<double>("input"); // hertz
        // "force": Force before the next configure tick, and the re-arm after the forced frame
        // fails; "tick": the configure tick's batch fails after the new time base went through;
        // "frame, tick": as "tick", with one more frame read before the tick, still taken with
        // the armed time base.
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("failing");
        QTest::newRow("HX2 in Auto, Force, the re-arm's first call")
                << "HX2" << 2 << "startAutoModeButton" << 17 << 1000.0 << "force"
                << "zqhx2_configInput";
        QTest::newRow("HX2 in Auto, Force, the re-arm's arming")
                << "HX2" << 2 << "startAutoModeButton" << 17 << 1000.0 << "force"
                << "zqhx2_trigger";
        QTest::newRow("HX2 in Auto, the tick's mode after its time base")
                << "HX2" << 2 << "startAutoModeButton" << 17 << 1000.0 << "tick"
                << "zqhx2_configMode";
        QTest::newRow("HX2 in Auto, a frame before the tick, the tick's mode")
                << "HX2" << 2 << "startAutoModeButton" << 17 << 1000.0 << "frame, tick"
                << "zqhx2_configMode";
        QTest::newRow("HX9 in Normal, Force, the re-arm's first call")
                << "HX9" << 1 << "startNormalModeButton" << 16 << 2000.0 << "force"
                << "zqhx9_configInput";
        QTest::newRow("HX9 in Normal, Force, the re-arm's arming")
                << "HX9" << 1 << "startNormalModeButton" << 16 << 2000.0 << "force"
                << "zqhx9_trigger";
        QTest::newRow("HX9 in Normal, the tick's configuration after its time base")
                << "HX9" << 1 << "startNormalModeButton" << 16 << 2000.0 << "tick"
                << "zqhx9_config";
        QTest::newRow("HX9 in Normal, a frame before the tick, the tick's configuration")
                << "HX9" << 1 << "startNormalModeButton" << 16 << 2000.0 << "frame, tick"
                << "zqhx9_config";
    }

    // Time/Div "+", then a batch that fails after the module took the new time base: the
    // panel shows the time base the module holds, as a view made later does and the state
    // stores, and measures the last frame by the one it was taken with. After Force that is
    // the new one (the forced start sent it and its frame arrived before the re-arm failed);
    // after the configure tick the older one, a frame read before the tick included. After the
    // failing call the module gets nothing but its stops, its own frame reading included.
    void lastFrameKeepsItsTimeBase()
    {
        QFETCH(QString, model);
        QFETCH(int, slot);
        QFETCH(QString, startButton);
        QFETCH(int, index);
        QFETCH(double, input);
        QFETCH(QString, road);
        QFETCH(QString, failing);
        const auto reset = qScopeGuard([] { simbench::reset(); });
        BenchScope bench;
        benchScope(model, slot, 2000, bench);
        if (QTest::currentTestFailed())
            return;
        std::unique_ptr<ModuleInterface> &module = bench.module;
        std::shared_ptr<MezzanineOscilloscopeResource> &scope = bench.scope;
        // The time base the user left it at in an earlier run.
        scope->configureChannelXIndex(index);

        std::shared_ptr<ResourceInterface> resource = scope;
        auto view = std::make_unique<DigitalOscilloscopeView>();
        DigitalOscilloscopeWidget *panel = panelOf(*view);
        view->resourceApplied(resource);
        QCOMPARE(panel->timeDivisionIndex(), index);
        panel->resize(1024, 600);
        panel->show();
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel));
        view->setEvaluationTypes({{EvaluationFrequency}, {}, {}});
        const auto frequency = [](const DigitalOscilloscopeView &v) {
            return v.evaluationValues().at(0).value(EvaluationFrequency);
        };
        const auto near = [input](double measured) {
            return std::abs(measured - input) < 0.02 * input;
        };
        QTest::mouseClick(panel->findChild<QToolButton *>(startButton), Qt::LeftButton);
        QVERIFY(scope->runningMode());
        for (int tick = 0; tick < 10 && !scope->lastFrame(); ++tick)
            module->dataReading();
        QVERIFY(scope->lastFrame());
        QVERIFY2(near(frequency(*view)), qPrintable(QString::number(frequency(*view))));

        QTest::mouseClick(panel->findChild<QToolButton *>("timeDivIncreaseButton"), Qt::LeftButton);
        QCOMPARE(panel->timeDivisionIndex(), index + 1);
        if (road == "frame, tick") {
            // The step is not sent before the tick: the module still takes frames under the
            // time base it was armed with.
            int frames = 0;
            const QMetaObject::Connection counting =
                    connect(scope.get(), &DigitalOscilloscopeResource::dataChanged,
                            [&frames] { ++frames; });
            for (int tick = 0; tick < 10 && frames == 0; ++tick)
                module->dataReading();
            disconnect(counting);
            QCOMPARE(frames, 1);
            QVERIFY(!scope->isError());
            QVERIFY2(near(frequency(*view)), qPrintable(QString::number(frequency(*view))));
        }
        if (road == "force") {
            QTest::mouseClick(panel->findChild<QPushButton *>("forceTriggerPushButton"),
                              Qt::LeftButton);
            QVERIFY(!scope->isError());
        }
        simbench::clearCallLog();
        simbench::failCall(failing.toStdString(), 1, VI_ERROR_TMO);
        if (road == "force")
            module->dataReading(); // the forced frame, and the re-arm it starts
        else
            scope->sendPending();
        QVERIFY(scope->isError());
        QCoreApplication::processEvents();

        const auto *label = panel->findChild<QLabel *>("timeDivLabel");
        QCOMPARE(label->text(), OscilloscopeScales::timeDivisionText(index + 1));
        DigitalOscilloscopeView later;
        later.setEvaluationTypes({{EvaluationFrequency}, {}, {}});
        DigitalOscilloscopeWidget *laterPanel = panelOf(later);
        later.resourceApplied(resource);
        for (const DigitalOscilloscopeView *seen : {view.get(), &later})
            QVERIFY2(near(frequency(*seen)), qPrintable(QString::number(frequency(*seen))));
        QCOMPARE(panel->timeDivisionIndex(), index + 1);
        QCOMPARE(laterPanel->timeDivisionIndex(), index + 1);
        const ResourceState stored = scope->storeState();
        QCOMPARE(stored[QStringLiteral("horizontal_index")].toInt(), index + 1);
        // The period the module holds, which the last frame was taken with.
        const double held = std::stod(simbench::settings("VXI0::1::INSTR", slot).at("period"));
        QVERIFY2(std::abs(stored[QStringLiteral("period")].toDouble() - held) <= 1e-9 * held,
                 qPrintable(stored[QStringLiteral("period")].toString()));

        // Only the named stops after the failing call.
        view.reset();
        resource.reset();
        scope.reset();
        module->close();
        const QString prefix = failing.left(failing.indexOf('_') + 1);
        const QStringList stops = {prefix + "stop", prefix + "reset", prefix + "close"};
        QStringList after;
        for (const simbench::CallRecord &call : simbench::callLog()) {
            const QString function = QString::fromStdString(call.function);
            if (function == failing)
                after.clear();
            else if (!function.endsWith(QLatin1String("_error_message")))
                after << function;
        }
        QCOMPARE(simbench::callLog(failing.toStdString()).size(), std::size_t(1));
        for (const QString &function : after)
            QVERIFY2(stops.contains(function), qPrintable(after.join(' ')));
    }
};

QTEST_MAIN(TestDigitalOscilloscopeView)
#include "tst_digitaloscilloscopeview.moc"
