// The multimeter's view goes while it reads at its fastest scan, by each road a person takes,
// in the real window on the bench the README offers: nothing of the view is used after it went,
// and the state stored for the next start holds the run's settings.

#include "app/arrangementscollection.h"
#include "app/options.h"
#include "app/startup.h"
#include "hardware/modulecollection.h"
#include "hardware/modules/rv31/rv31module.h"
#include "resources/resourcecollection.h"
#include "resources/resourcerv38.h"
#include "resources/resourcestate.h"
#include "ui/activeviewcollection.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/pinnedwrapframe.h"
#include "ui/pralunewindow.h"
#include "ui/viewbase/viewinterface.h"

#include "simbench/simcontrol.h"
#include "support/mainwindowchecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QString Meter = QStringLiteral("Digital Multimeter");
// Packages the form draws before the road is taken, and then inside which it is taken: enough
// for the history to be long and the form to be drawing it.
constexpr int readingsBefore = 5;
constexpr int readingsToTheRoad = 10;

std::shared_ptr<ViewInterface> meterView(PraluneWindow &window)
{
    const ActiveViewCollection *views = instruments(window)->activeViews();
    for (unsigned i = 0; i < views->size(); ++i) {
        if (views->at(i)->resource()->viewType() == Meter)
            return views->at(i);
    }
    return nullptr;
}

RV31Module *meterModule()
{
    ModuleCollection &modules = ModuleCollection::instance();
    for (int i = 0; i < modules.count(); ++i) {
        if (auto *module = qobject_cast<RV31Module *>(modules.byOrder(i)))
            return module;
    }
    return nullptr;
}

QAbstractButton *button(QWidget *form, const char *name)
{
    return form->findChild<QAbstractButton *>(QString::fromLatin1(name));
}

QMap<QString, QString> asText(const ResourceState &state)
{
    QMap<QString, QString> text;
    for (const auto &[key, value] : state)
        text.insert(key, value.toString());
    return text;
}

} // namespace

class TestMultimeterReadingRoads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(prepareWindowTests()); }
    void cleanup() { resetWindowTests(); }

    void viewGoesWhileItReads_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("pinned");
        // The colour theme (0 dark) and the font size (1 large) of the shell.
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("font");
        QTest::newRow("miniature's close") << "miniature's close" << true << 1 << 0;
        QTest::newRow("miniature's close, dark, large") << "miniature's close" << true << 0 << 1;
        // An arrangement that keeps the instrument makes a new view of it: the old one goes
        // while the instrument reads on.
        QTest::newRow("view closed, instrument kept")
                << "arrangement keeping it" << false << 1 << 0;
        QTest::newRow("instrument removed") << "arrangement without it" << false << 1 << 0;
        QTest::newRow("instrument removed, dark, large")
                << "arrangement without it" << false << 0 << 1;
        QTest::newRow("window closed") << "window closed" << false << 1 << 0;
        QTest::newRow("window closed, pinned, dark, large") << "window closed" << true << 0 << 1;
    }

    // The road is taken on a package of the reading, as a click or a close that arrives while
    // the form draws it; the form must finish that package before the road runs.
    void viewGoesWhileItReads()
    {
        QFETCH(QString, road);
        QFETCH(bool, pinned);
        QFETCH(int, theme);
        QFETCH(int, font);
        // No state of an earlier row is restored.
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                .removeRecursively();
        const Look look(theme, font, QStringLiteral("en"));
        QVERIFY(look.applied);
        useOptions(true, true);
        qputenv("PRALUNE_SIM_BENCH", EXAMPLE_BENCH);
        QVERIFY(simbench::loadBench(EXAMPLE_BENCH));
        auto window = std::make_unique<PraluneWindow>();
        window->resize(1280, 800);
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        openWorkspace(*window, {Meter + QLatin1Char('*')});
        if (QTest::currentTestFailed())
            return;

        // Only the workspace holds the view and the resource: they go with the road, as in
        // the program.
        std::weak_ptr<ViewInterface> view = meterView(*window);
        QVERIFY(!view.expired());
        const std::weak_ptr<ResourceInterface> resource = view.lock()->resource();
        auto *meter = qobject_cast<ResourceRV38 *>(resource.lock().get());
        QVERIFY(meter);
        const QString stateFile =
                ResourceCollection::instance()->resourceStateFileName(resource.lock());
        QPointer<QWidget> form = view.lock()->fullScreenUserInterface();
        QPointer<QWidget> miniature = view.lock()->pinnedUserInterface();

        // The fastest scan: the fewest points, the shortest integration.
        const int points = meter->mainParameters().point_count;
        for (int i = 0; i < 16 && meter->mainParameters().point_count > 32; ++i)
            QTest::mouseClick(button(form, "countDownAcquisitionToolButton"), Qt::LeftButton);
        for (int i = 0; i < hz60IntegrationTime.size(); ++i)
            QTest::mouseClick(button(form, "timeDownAcquisitionToolButton"), Qt::LeftButton);
        meter->sendPending();
        const DigitalGeneratorMainParameters fastest = meter->mainParameters();
        QCOMPARE(fastest.point_count, 32);
        QVERIFY(fastest.point_count != points); // a setting of this run
        QVERIFY(fastest.point_count * fastest.integration_time * 1000.0
                <= ResourceRV38::MinimumIntervalMs);

        // Counted where the packages leave the module, before the resource and the form get
        // them: what is posted here arrives while the form draws the package.
        RV31Module *module = meterModule();
        QVERIFY(module);
        QObject witness;
        int readings = 0;
        int roadAt = -1;
        bool roadTaken = false;
        std::function<void()> takeRoad;
        connect(module, &RV31Module::dataChanged, &witness, [&] {
            ++readings;
            if (roadAt >= 0 && readings == roadAt)
                QMetaObject::invokeMethod(&witness, takeRoad, Qt::QueuedConnection);
        });

        QTest::mouseClick(button(form, "autoStartModeToolButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(readings >= readingsBefore, reachTimeoutMs);
        if (pinned) {
            QTest::mouseClick(window->findChild<QPushButton *>("pinButton"), Qt::LeftButton);
            QTRY_VERIFY(miniature && miniature->isVisible());
        }
        const QMap<QString, QString> settings = asText(meter->storeState());

        PraluneWindow *shown = window.get();
        takeRoad = [&, shown] {
            roadTaken = true;
            if (road == QLatin1String("miniature's close")) {
                PinnedWrapFrame *frame = nullptr;
                for (PinnedWrapFrame *candidate : shown->findChildren<PinnedWrapFrame *>()) {
                    if (candidate->isAncestorOf(miniature))
                        frame = candidate;
                }
                QVERIFY(frame);
                QTest::mouseClick(frame->findChild<QPushButton *>("hideButton"), Qt::LeftButton);
            } else if (road == QLatin1String("arrangement keeping it")) {
                get_cache()->arrangements->setCurrentArrangement(
                        arrangementOf({Meter + QLatin1Char('*')}));
            } else if (road == QLatin1String("arrangement without it")) {
                get_cache()->arrangements->setCurrentArrangement(
                        arrangementOf({QStringLiteral("Power Supply*")}));
            } else {
                QVERIFY(shown->close());
            }
        };
        roadAt = readings + readingsToTheRoad;
        QTRY_VERIFY_WITH_TIMEOUT(roadTaken, reachTimeoutMs);
        if (QTest::currentTestFailed())
            return;
        // What the road left to the event loop runs: the events it posted, then the deletions
        // it deferred.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool closed = road == QLatin1String("window closed");
        if (!closed) {
            QTRY_VERIFY(!form);
            QTRY_VERIFY(!miniature);
            QVERIFY(window->close());
        }
        Startup::writeOptionsBack();
        window.reset();
        QVERIFY(view.expired());
        QVERIFY(resource.expired());
        QCOMPARE(ResourceCollection::instance()->count(), 0);

        // What the next start finds: the run's settings.
        const QMap<QString, QString> stored = asText(loadStateFromFile(stateFile));
        QCOMPARE(stored.value(QStringLiteral("point_count")), QStringLiteral("32"));
        QCOMPARE(stored, settings);
    }
};

QTEST_MAIN(TestMultimeterReadingRoads)
#include "tst_multimeterreadingroads.moc"
