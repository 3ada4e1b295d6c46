#include "app/options.h"
#include "app/startup.h"
#include "hardware/modulecollection.h"
#include "resources/resourcecollection.h"
#include "resources/resourceinterface.h"
#include "resources/resourcestate.h"
#include "ui/activeviewcollection.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/pralunewindow.h"
#include "ui/viewbase/viewinterface.h"
#include "ui/windowplacement.h"

#include "support/mainwindowchecks.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QMap>
#include <QScreen>
#include <QSettings>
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
    void closeDropsAnUnconfirmedNumber_data();
    void closeDropsAnUnconfirmedNumber();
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

void TestWindowRestart::closeDropsAnUnconfirmedNumber_data()
{
    QTest::addColumn<QStringList>("arrangement");
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("supply voltage")
            << QStringList {"Power Supply*"} << "Power Supply" << false << "voltageVekDoubleSpinBox"
            << "7";
    QTest::newRow("supply miniature current") << QStringList {"Digital Multimeter*", "Power Supply"}
                                              << "Power Supply" << true << "currentVekDoubleSpinBox"
                                              << "1.5";
    QTest::newRow("oscilloscope prehistory")
            << QStringList {"Digital Oscilloscope*"} << "Digital Oscilloscope" << false
            << "prehistorySpinBox"
            << "3";
}

// The program closed with a number typed and not confirmed: the instrument never had it, so
// the state stored for the next start does not have it either, and the box shows again what
// the instrument has.
void TestWindowRestart::closeDropsAnUnconfirmedNumber()
{
    QFETCH(QStringList, arrangement);
    QFETCH(QString, view);
    QFETCH(bool, pinned);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    useOptions(true);
    PraluneWindow window;
    window.resize(1200, 800);
    window.show();
    openWorkspace(window, arrangement);
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    std::shared_ptr<ViewInterface> shown;
    const ActiveViewCollection *views = instruments(window)->activeViews();
    for (unsigned i = 0; i < views->size(); ++i) {
        if (views->at(i)->resource()->viewType() == view)
            shown = views->at(i);
    }
    QVERIFY(shown);
    QWidget *form = pinned ? shown->pinnedUserInterface() : shown->fullScreenUserInterface();
    auto *edited = form->findChild<QWidget *>(box);
    QVERIFY(edited);
    auto *spin = qobject_cast<QDoubleSpinBox *>(edited);
    if (!spin)
        spin = edited->findChild<QDoubleSpinBox *>();
    QVERIFY(spin && spin->isVisible());
    const std::shared_ptr<ResourceInterface> resource = shown->resource();
    const QMap<QString, QString> before = storedText(resource);
    const QString text = spin->text();

    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, typed);
    QVERIFY(spin->text() != text);
    QVERIFY(window.close());
    QCOMPARE(storedText(resource), before);
    QCOMPARE(spin->text(), text);
}

QTEST_MAIN(TestWindowRestart)
#include "tst_windowrestart.moc"
