#include "app/arrangementscollection.h"
#include "app/arrangementstate.h"
#include "app/options.h"
#include "app/startup.h"
#include "app/themestylesheet.h"
#include "app/translationloader.h"
#include "assets/assets.h"
#include "hardware/modulecollection.h"
#include "resources/resourcecollection.h"
#include "resources/resourcecreator.h"
#include "resources/resourceinterface.h"
#include "resources/resourcerv38.h"
#include "resources/resourcestate.h"
#include "ui/activeviewcollection.h"
#include "ui/initializationcontentwidget.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/instrumentstoolbarwidget.h"
#include "ui/pinnedcollectionwidget.h"
#include "ui/pinnedviewminiaturebutton.h"
#include "ui/pinnedwrapframe.h"
#include "ui/pralunewindow.h"
#include "ui/settingscontentwidget.h"
#include "ui/settingstoolbarwidget.h"
#include "ui/viewbase/viewinterface.h"
#include "ui/viewselectionwidget.h"
#include "views/functiongenerator/functiongeneratorpinnedwidget.h"
#include "views/multimeter/digitalmultimeterpinnedwidget.h"

#include "simbench/simcontrol.h"
#include "support/mainwindowchecks.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

const QColor toolBarBlue(0x21, 0x96, 0xF3);
const QColor errorRed(0xF4, 0x43, 0x36);

// What the modules found allow; the Instruments page offers a card for each.
int possibleResources()
{
    ResourceCreator creator;
    int count = 0;
    for (const QString &type : creator.availableTypes())
        count += creator.create(type).size();
    return count;
}

void useOptions(bool autoInitialization, bool restoreArrangement = false)
{
    Options options = load_from_cache();
    options.auto_initialization = autoInitialization;
    options.restore_arrangement = restoreArrangement;
    options.full_screen_on_start = false;
    save_to_cache(options);
}

// Opens the candidate cards one after another, as a person clicks them on the selection page.
void openViews(PraluneWindow &window, int count)
{
    for (int i = 0; i < count; ++i) {
        // Cards of a rebuilt list go on the next turn of the event loop, before a person looks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto *selection = window.findChild<ViewSelectionWidget *>();
        const auto cards = selection->findChildren<PinnedViewMiniatureButton *>();
        QVERIFY(!cards.isEmpty());
        const unsigned active = instruments(window)->activeViews()->size();
        QTest::mouseClick(cards.first(), Qt::LeftButton);
        QCOMPARE(instruments(window)->activeViews()->size(), active + 1);
        if (i + 1 < count) // back to the selection page for the next card
            QTest::mouseClick(window.findChild<QPushButton *>("pinButton"), Qt::LeftButton);
    }
}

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

// The colour of the strip where the tool bar leaves it uncovered: the gap before the help
// button.
QColor stripColour(PraluneWindow &window)
{
    auto *help = window.findChild<QPushButton *>("helpPushButton");
    auto *strip = window.findChild<QFrame *>("centralTopFrame");
    const QImage picture = strip->grab().toImage();
    const QPoint gap = help->mapTo(strip, QPoint(-3, help->height() / 2));
    return picture.pixelColor(gap);
}

// Waits for the Instruments page and opens the arrangement's views on it, as a restore does.
void openWorkspace(PraluneWindow &window, const QStringList &entries)
{
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    get_cache()->arrangements->setCurrentArrangement(arrangementOf(entries));
    QCOMPARE(int(instruments(window)->activeViews()->size()), entries.size());
    // The layouts settle over the posted requests of the views just shown.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The frame of the window shown besides the main window, which is then closed as its user
// would; an invalid rectangle when there is none.
QRect closeOtherWindow(const QWidget &main)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (window == &main || !window->isVisible() || (type != Qt::Window && type != Qt::Dialog))
            continue;
        const QRect frame = window->frameGeometry();
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->hide();
        return frame;
    }
    return QRect();
}

// Along one axis: the frame's centre is the main window's, or, where centring would cross an
// edge of the screen, the frame lies on that edge.
bool placedAlong(int low, int high, int centre, int overCentre, int availableLow, int availableHigh)
{
    const int half = (high - low) / 2;
    if (overCentre - half >= availableLow && overCentre + half <= availableHigh)
        return qAbs(centre - overCentre) <= 2;
    return low == availableLow || high == availableHigh;
}

bool saveButtonsShown(PraluneWindow &window)
{
    const bool picture = window.findChild<QPushButton *>("pictureButton")->isVisible();
    const bool data = window.findChild<QPushButton *>("dataButton")->isVisible();
    return picture && data;
}

// The first square of side tile in picture painted wholly in colour, as "x, y"; empty when
// there is none.
QString tileOf(const QImage &picture, const QColor &colour, int tile = 16)
{
    const QRgb wanted = colour.rgb();
    for (int y = 0; y + tile <= picture.height(); y += tile) {
        for (int x = 0; x + tile <= picture.width(); x += tile) {
            bool whole = true;
            for (int j = y; whole && j < y + tile; ++j) {
                for (int i = x; whole && i < x + tile; ++i)
                    whole = (picture.pixel(i, j) & 0xFFFFFF) == (wanted & 0xFFFFFF);
            }
            if (whole)
                return QStringLiteral("%1, %2").arg(x).arg(y);
        }
    }
    return QString();
}

// How far past the viewport of area, to the right and down, the visible controls of the
// page lie at the area's current position; 0 or less where they all lie inside.
QSize controlsPast(QScrollArea *area)
{
    QSize past(INT_MIN, INT_MIN);
    for (QWidget *control : area->widget()->findChildren<QWidget *>()) {
        if (!control->isVisibleTo(area)
            || !(qobject_cast<QAbstractButton *>(control) || qobject_cast<QComboBox *>(control)
                 || qobject_cast<QAbstractSpinBox *>(control) || qobject_cast<QLabel *>(control)))
            continue;
        const QRect place(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
        past = past.expandedTo(QSize(place.right() + 1 - area->viewport()->width(),
                                     place.bottom() + 1 - area->viewport()->height()));
    }
    return past;
}

// Where a card shown on the selection page is smaller than a card made afresh for its view
// wants to be; empty when it is whole.
QString cardCut(PinnedViewMiniatureButton *card, const std::shared_ptr<ViewInterface> &view,
                const QString &caption)
{
    PinnedViewMiniatureButton fresh(view, caption);
    fresh.setPinnedWidgetPixmapHeight(card->pinnedWidgetPixmapHeight());
    const QSize wanted = fresh.sizeHint();
    if (card->width() >= wanted.width() && card->height() >= wanted.height())
        return QString();
    return QStringLiteral("%1 x %2 shown, %3 x %4 wanted")
            .arg(card->width())
            .arg(card->height())
            .arg(wanted.width())
            .arg(wanted.height());
}

} // namespace

// A resource's stored state as text, to compare two of them.
QMap<QString, QString> storedText(const std::shared_ptr<ResourceInterface> &resource)
{
    QMap<QString, QString> text;
    for (const auto &[key, value] : resource->storeState())
        text.insert(key, value.toString());
    return text;
}

// Stands in for the desktop's handler of local files.
class FileOpener : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

class TestPraluneWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void autoInitializationReachesInstruments();
    void startsOnInitializationWithoutAutoInitialization();
    void closeStoresGeometryAndArrangementForTheNextStart();
    void errorStripOfTheMaximizedInstrument();
    void settingsPageAndBack();
    void screenMode_data();
    void screenMode();
    void helpOpensTheDocumentation();
    void languageChangeKeepsTheScreenMode();
    void windowStateAfterRestart_data();
    void windowStateAfterRestart();
    void firstStartFitsTheInstruments();
    void captionAfterLanguageChange();
    void saveButtonsFollowTheMaximizedView();
    void restoredWorkspace_data();
    void restoredWorkspace();
    void workspaceKeepsTheWindowWidth_data();
    void workspaceKeepsTheWindowWidth();
    void smallScreenScrollsToEveryControl_data();
    void smallScreenScrollsToEveryControl();
    void settingsWindowsOpenOverTheWindow_data();
    void settingsWindowsOpenOverTheWindow();
    void pageShowsTheThemesBackground_data();
    void pageShowsTheThemesBackground();
    void pageScrollsOnlyOverItsForm_data();
    void pageScrollsOnlyOverItsForm();
    void maximizedViewOpensAtTheTopLeft();
    void loneCardIsWhole();
    void pinnedRowFitsTheWindow_data();
    void pinnedRowFitsTheWindow();
    void miniatureRangeBoxIsWhole_data();
    void miniatureRangeBoxIsWhole();
    void generatorCardKeepsItsFrequencyBoxes();
    void closeDropsAnUnconfirmedNumber_data();
    void closeDropsAnUnconfirmedNumber();
    void screenshots();
};

void TestPraluneWindow::initTestCase()
{
    QVERIFY(prepareWindowTests());
}

void TestPraluneWindow::cleanup()
{
    resetWindowTests();
}

void TestPraluneWindow::autoInitializationReachesInstruments()
{
    useOptions(true);
    PraluneWindow window;
    QVERIFY(shows<InitializationContentWidget>(window));
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    QVERIFY(qobject_cast<InstrumentsToolBarWidget *>(shownIn(window, "centralToolBar")));
    QVERIFY(instruments(window)->isVisible());
    QVERIFY(!window.findChild<InitializationContentWidget *>()->isVisible());
    // Every resource of the four demonstration modules is offered, none opened yet.
    QVERIFY(possibleResources() >= 3);
    QCOMPARE(window.findChild<ViewSelectionWidget *>()->count(), possibleResources());
    QCOMPARE(instruments(window)->activeViews()->size(), 0u);
    QCOMPARE(ModuleCollection::instance().count(), 4);
}

void TestPraluneWindow::startsOnInitializationWithoutAutoInitialization()
{
    useOptions(false);
    PraluneWindow window;
    auto *action = window.findChild<QPushButton *>("actionPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(action->isVisible(), reachTimeoutMs);
    QTest::qWait(300);
    QVERIFY(shows<InitializationContentWidget>(window));
    QTest::mouseClick(action, Qt::LeftButton);
    QVERIFY(shows<InstrumentsContentWidget>(window));
    QCOMPARE(window.findChild<ViewSelectionWidget *>()->count(), possibleResources());
}

void TestPraluneWindow::closeStoresGeometryAndArrangementForTheNextStart()
{
    useOptions(true, true);
    QVector<Entry> before;
    QByteArray geometry;
    {
        PraluneWindow window;
        // Larger than any maximized view needs: the power-supply panel alone is 1024 x 600.
        window.setGeometry(40, 50, 1200, 800);
        QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
        openViews(window, 3);
        before = workspace(window);
        QCOMPARE(before.size(), 3);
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
    QCOMPARE(second.geometry(), QRect(40, 50, 1200, 800));
}

void TestPraluneWindow::errorStripOfTheMaximizedInstrument()
{
    useOptions(true);
    PraluneWindow window;
    window.resize(760, 560);
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    QCOMPARE(stripColour(window), toolBarBlue);

    openViews(window, 2);
    const auto current = instruments(window)->activeViews()->getMaximizedView();
    current->resource()->setError();
    QVERIFY(window.isErrorState());
    QCOMPARE(stripColour(window), errorRed);

    current->resource()->setError(); // a second error changes nothing
    QCOMPARE(stripColour(window), errorRed);

    // Pinning clears the strip; a new maximized instrument starts blue.
    QTest::mouseClick(window.findChild<QPushButton *>("pinButton"), Qt::LeftButton);
    QVERIFY(!window.isErrorState());
    QCOMPARE(stripColour(window), toolBarBlue);
}

void TestPraluneWindow::settingsPageAndBack()
{
    useOptions(true);
    PraluneWindow window;
    window.resize(760, 560);
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    openViews(window, 1);

    QTest::mouseClick(window.findChild<QPushButton *>("settingsButton"), Qt::LeftButton);
    QVERIFY(shows<SettingsContentWidget>(window));
    QVERIFY(qobject_cast<SettingsToolBarWidget *>(shownIn(window, "centralToolBar")));

    // An error while the settings are open is remembered, not shown.
    instruments(window)->activeViews()->getMaximizedView()->resource()->setError();
    QVERIFY(window.isErrorState());
    QCOMPARE(stripColour(window), toolBarBlue);

    auto *back = window.findChild<SettingsToolBarWidget *>()->findChild<QPushButton *>();
    QTest::mouseClick(back, Qt::LeftButton);
    QVERIFY(shows<InstrumentsContentWidget>(window));
    QCOMPARE(stripColour(window), errorRed);
    QCOMPARE(instruments(window)->activeViews()->size(), 1u);
}

void TestPraluneWindow::screenMode_data()
{
    QTest::addColumn<bool>("fullScreenOnStart");
    QTest::newRow("window") << false;
    QTest::newRow("full screen") << true;
}

void TestPraluneWindow::screenMode()
{
    QFETCH(bool, fullScreenOnStart);
    Options options = load_from_cache();
    options.full_screen_on_start = fullScreenOnStart;
    options.auto_initialization = false;
    save_to_cache(options);

    PraluneWindow window;
    auto *button = window.findChild<QPushButton *>("screenModeButton");
    const auto expect = [&](bool fullScreen) {
        QCOMPARE(window.isFullScreen(), fullScreen);
        QCOMPARE(button->text(), QString(QChar(fullScreen ? 0xE85B : 0xE895)));
        QCOMPARE(button->toolTip(),
                 fullScreen ? QString("Return to window view")
                            : QString("Maximize application to full screen"));
    };
    QVERIFY(window.isVisible());
    expect(fullScreenOnStart);
    QTest::mouseClick(button, Qt::LeftButton);
    expect(!fullScreenOnStart);
    QTest::mouseClick(button, Qt::LeftButton);
    expect(fullScreenOnStart);
}

void TestPraluneWindow::helpOpensTheDocumentation()
{
    useOptions(false);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    FileOpener opener;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");

    PraluneWindow window;
    auto *help = window.findChild<QPushButton *>("helpPushButton");
    QTest::mouseClick(help, Qt::LeftButton);
    QVERIFY(opener.opened.isEmpty()); // no file, nothing opened

    QFile file(QStringLiteral("Documentation.pdf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    QTest::mouseClick(help, Qt::LeftButton);
    QCOMPARE(opener.opened.size(), 1);
    const QUrl url = opener.opened.first();
    QVERIFY(url.isLocalFile());
    QCOMPARE(url, QUrl::fromLocalFile(QDir(folder.path()).absoluteFilePath("Documentation.pdf")));

    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QVERIFY(QDir::setCurrent(previous));
}

void TestPraluneWindow::languageChangeKeepsTheScreenMode()
{
    Options options = load_from_cache();
    options.full_screen_on_start = true;
    options.auto_initialization = false;
    options.app_language = QStringLiteral("en");
    save_to_cache(options);
    PraluneWindow window;
    auto *button = window.findChild<QPushButton *>("screenModeButton");

    TranslationLoader::instance()->load(QStringLiteral("ru"));
    QCoreApplication::processEvents(); // the language change reaches the widgets posted
    QVERIFY(window.isFullScreen());
    QCOMPARE(button->text(), QString(QChar(0xE85B)));
    QCOMPARE(button->toolTip(), QString::fromUtf8("Вернуться в оконный режим"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->toolTip(), QString::fromUtf8("Развернуть программу на весь экран"));

    TranslationLoader::instance()->load(QStringLiteral("en"));
    QCoreApplication::processEvents();
    QVERIFY(!window.isFullScreen());
    QCOMPARE(button->toolTip(), QString("Maximize application to full screen"));
    QCOMPARE(window.windowTitle(), QString("Pralune"));
}

void TestPraluneWindow::windowStateAfterRestart_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::newRow("maximized") << true;
    QTest::newRow("normal") << false;
}

// The window comes back as it was closed: a maximized one maximized, a normal one with its
// place and size.
void TestPraluneWindow::windowStateAfterRestart()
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
void TestPraluneWindow::firstStartFitsTheInstruments()
{
    useOptions(false);
    Options options = load_from_cache();
    options.mainwindow_geometry.clear();
    save_to_cache(options);
    PraluneWindow window;
    QVERIFY(window.isVisible());
    const QSize screen = window.screen()->availableGeometry().size();
    QCOMPARE(window.size(), QSize(1024, 632).boundedTo(screen));
}

// A language change while an instrument is maximized: its name in the new language, and the
// strip keeps the instrument's error.
void TestPraluneWindow::captionAfterLanguageChange()
{
    useOptions(true);
    PraluneWindow window;
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    get_cache()->arrangements->setCurrentArrangement(arrangementOf({"Digital Oscilloscope*"}));
    const auto scope = instruments(window)->activeViews()->getMaximizedView();
    QVERIFY(scope);
    scope->resource()->setError();
    auto *caption = window.findChild<InstrumentsToolBarWidget *>()->findChild<QLabel *>("caption");
    QCOMPARE(caption->text(), QStringLiteral("Pralune - Digital Oscilloscope"));

    TranslationLoader::instance()->load(QStringLiteral("ru"));
    QCoreApplication::processEvents();
    const QString russian = caption->text();
    const bool red = stripColour(window) == errorRed;
    TranslationLoader::instance()->load(QStringLiteral("en"));
    QCoreApplication::processEvents();
    QCOMPARE(russian, QString::fromUtf8("Pralune - Цифровой осциллограф"));
    QVERIFY(red);
    QCOMPARE(caption->text(), QStringLiteral("Pralune - Digital Oscilloscope"));

    // With nothing maximized the caption names the selection, in either language.
    QTest::mouseClick(window.findChild<QPushButton *>("pinButton"), Qt::LeftButton);
    TranslationLoader::instance()->load(QStringLiteral("ru"));
    QCoreApplication::processEvents();
    const QString selection = caption->text();
    TranslationLoader::instance()->load(QStringLiteral("en"));
    QCoreApplication::processEvents();
    QCOMPARE(selection, QString::fromUtf8("Pralune - Выбор прибора"));
}

// A maximized oscilloscope keeps its picture and data buttons when a pinned view is closed
// and when the person comes back from the Settings page.
void TestPraluneWindow::saveButtonsFollowTheMaximizedView()
{
    useOptions(true);
    PraluneWindow window;
    window.resize(900, 600);
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    get_cache()->arrangements->setCurrentArrangement(
            arrangementOf({"Digital Multimeter", "Power Supply", "Digital Oscilloscope*"}));
    const ActiveViewCollection *views = instruments(window)->activeViews();
    QCOMPARE(views->size(), 3u);
    QVERIFY(saveButtonsShown(window));

    const auto pinned = views->getPinnedViews();
    QVERIFY(!pinned.empty());
    PinnedWrapFrame *frame = nullptr;
    for (QWidget *w = pinned.front()->pinnedUserInterface(); w && !frame; w = w->parentWidget())
        frame = qobject_cast<PinnedWrapFrame *>(w);
    QVERIFY(frame);
    frame->findChild<QPushButton *>("hideButton")->click();
    QCOMPARE(views->size(), 2u);
    QVERIFY(saveButtonsShown(window));

    QTest::mouseClick(window.findChild<QPushButton *>("settingsButton"), Qt::LeftButton);
    QVERIFY(shows<SettingsContentWidget>(window));
    auto *back = window.findChild<SettingsToolBarWidget *>()->findChild<QPushButton *>();
    QTest::mouseClick(back, Qt::LeftButton);
    QVERIFY(shows<InstrumentsContentWidget>(window));
    QVERIFY(saveButtonsShown(window));

    // Closing the oscilloscope itself takes the buttons with it.
    instruments(window)->findChild<ActiveViewCollection *>()->hide(views->getMaximizedView());
    QVERIFY(!saveButtonsShown(window));
}

void TestPraluneWindow::restoredWorkspace_data()
{
    // The demonstration bench offers one resource of each view type; the example bench two
    // oscilloscopes, so that four open views still leave a card on offer.
    QTest::addColumn<bool>("exampleBench");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("views");
    QTest::addColumn<QString>("maximized");
    QTest::addColumn<bool>("pinEnabled");
    const QString scope = QStringLiteral("Digital Oscilloscope");
    const QString meter = QStringLiteral("Digital Multimeter");
    const QString generator = QStringLiteral("Function Generator");
    const QString supply = QStringLiteral("Power Supply");
    QTest::newRow("oscilloscope maximized alone")
            << false << QStringList {scope + "*"} << 1 << scope << true;
    QTest::newRow("oscilloscope maximized, three pinned")
            << false << QStringList {meter, generator, scope + "*", supply} << 4 << scope << false;
    QTest::newRow("oscilloscope pinned")
            << false << QStringList {scope, meter + "*"} << 2 << meter << true;
    QTest::newRow("nothing maximized")
            << false << QStringList {scope, supply} << 2 << QString() << false;
    QTest::newRow("two maximized")
            << false << QStringList {supply + "*", meter, scope + "*"} << 3 << supply << true;
    QTest::newRow("four views, a fifth on offer")
            << true << QStringList {meter, generator, scope + "*", supply} << 4 << scope << false;
    QTest::newRow("more than four entries")
            << true << QStringList {supply, meter, generator + "*", scope, scope} << 4 << generator
            << false;
}

// A workspace rebuilt from a stored arrangement of the demonstration bench's resources looks
// and behaves as one built by hand.
void TestPraluneWindow::restoredWorkspace()
{
    QFETCH(bool, exampleBench);
    QFETCH(QStringList, entries);
    QFETCH(int, views);
    QFETCH(QString, maximized);
    QFETCH(bool, pinEnabled);
    useOptions(true);
    if (exampleBench) {
        qputenv("PRALUNE_SIM_BENCH", EXAMPLE_BENCH);
        QVERIFY(simbench::loadBench(EXAMPLE_BENCH));
    }
    PraluneWindow window;
    window.resize(1000, 700);
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    const ArrangementState state = arrangementOf(entries);
    QCOMPARE(state.count(), entries.size()); // every entry names a resource of the bench
    const int total = possibleResources();
    get_cache()->arrangements->setCurrentArrangement(state);
    const ActiveViewCollection *active = instruments(window)->activeViews();
    QCOMPARE(int(active->size()), views);
    // Entries past the limit occupy nothing: their cards are still on offer.
    const int offered = window.findChild<ViewSelectionWidget *>()->count();
    QCOMPARE(offered, total - views);
    QCOMPARE(offered > 0, exampleBench || views < 4);
    const auto current = active->getMaximizedView();
    QCOMPARE(current ? current->type() : QString(), maximized);

    // The tool bar follows the restored workspace.
    auto *caption = window.findChild<InstrumentsToolBarWidget *>()->findChild<QLabel *>("caption");
    QCOMPARE(caption->text(),
             maximized.isEmpty() ? QStringLiteral("Pralune - Instrument selection")
                                 : QStringLiteral("Pralune - ") + maximized);
    QCOMPARE(saveButtonsShown(window), maximized == QLatin1String("Digital Oscilloscope"));
    auto *pin = window.findChild<QPushButton *>("pinButton");
    QCOMPARE(pin->isEnabled(), pinEnabled);
    if (!pinEnabled && current) {
        // Refused: the maximized view stays where it is.
        instruments(window)->pin();
        QCOMPARE(active->getMaximizedView(), current);
    }

    // The pinned views stand in one row of equal height.
    QCoreApplication::processEvents();
    int height = -1;
    for (const auto &view : active->getPinnedViews()) {
        QWidget *miniature = view->pinnedUserInterface();
        QVERIFY(miniature->isVisible());
        if (height < 0)
            height = miniature->height();
        QCOMPARE(miniature->height(), height);
    }

    // An error of the restored maximized instrument turns the strip red.
    QCOMPARE(stripColour(window), toolBarBlue);
    if (current) {
        current->resource()->setError();
        QCOMPARE(stripColour(window), errorRed);
    }
}

void TestPraluneWindow::workspaceKeepsTheWindowWidth_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QSize>("size");
    const QString scope = QStringLiteral("Digital Oscilloscope");
    const QString meter = QStringLiteral("Digital Multimeter");
    const QString generator = QStringLiteral("Function Generator");
    const QString supply = QStringLiteral("Power Supply");
    const QSize panel(1024, 632);
    QTest::newRow("oscilloscope maximized, dark")
            << 0 << QStringList {meter, generator, scope + "*", supply} << panel;
    QTest::newRow("multimeter maximized, dark")
            << 0 << QStringList {meter + "*", generator, scope, supply} << panel;
    QTest::newRow("generator maximized, light")
            << 1 << QStringList {meter, generator + "*", scope, supply} << panel;
    QTest::newRow("power supply maximized, light")
            << 1 << QStringList {meter, generator, scope, supply + "*"} << panel;
    // Narrower than the oscilloscope's panel: the window may grow to it, never past the screen.
    QTest::newRow("narrow window, dark")
            << 0 << QStringList {meter, generator, scope + "*", supply} << QSize(640, 480);
}

// Four views in the large font and Russian, the widest texts there are: the window keeps the
// width it was given, the pinned row scrolls, and no content drives the window off its screen.
void TestPraluneWindow::workspaceKeepsTheWindowWidth()
{
    QFETCH(int, theme);
    QFETCH(QStringList, entries);
    QFETCH(QSize, size);
    const Look look(theme, 1, QStringLiteral("ru"));
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(size);
    openWorkspace(window, entries);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(instruments(window)->activeViews()->getPinnedViews().size(), std::size_t(3));

    const int available = window.screen()->availableGeometry().width();
    QVERIFY2(window.minimumWidth() <= qMin(1024, available),
             qPrintable(QString::number(window.minimumWidth())));
    if (size.width() >= 1024)
        QCOMPARE(window.width(), size.width());
    else
        QVERIFY2(window.width() <= available, qPrintable(QString::number(window.width())));

    // Every miniature's close button can be scrolled into the window.
    auto *row = window.findChild<PinnedCollectionWidget *>()->findChild<QScrollArea *>();
    QVERIFY(row);
    for (PinnedWrapFrame *frame : window.findChildren<PinnedWrapFrame *>()) {
        auto *close = frame->findChild<QPushButton *>("hideButton");
        row->ensureWidgetVisible(close);
        QVERIFY(window.rect().contains(QRect(close->mapTo(&window, QPoint(0, 0)), close->size())));
    }
}

void TestPraluneWindow::smallScreenScrollsToEveryControl_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("maximized");
    const QString scope = QStringLiteral("Digital Oscilloscope");
    const QString meter = QStringLiteral("Digital Multimeter");
    const QString generator = QStringLiteral("Function Generator");
    const QString supply = QStringLiteral("Power Supply");
    QTest::newRow("instrument cards") << 0 << "en" << QString();
    QTest::newRow("oscilloscope") << 0 << "en" << scope;
    QTest::newRow("multimeter") << 0 << "en" << meter;
    QTest::newRow("generator") << 0 << "en" << generator;
    QTest::newRow("power supply") << 0 << "en" << supply;
    QTest::newRow("instrument cards, large, ru") << 1 << "ru" << QString();
    QTest::newRow("oscilloscope, large, ru") << 1 << "ru" << scope;
    QTest::newRow("multimeter, large, ru") << 1 << "ru" << meter;
    QTest::newRow("generator, large, ru") << 1 << "ru" << generator;
    QTest::newRow("power supply, large, ru") << 1 << "ru" << supply;
}

// On an 800 x 600 screen the window keeps to the screen, smaller than the panels' minimum:
// what does not fit scrolls, so that every control of the maximized view, and every card of
// the Instruments page, can still be reached.
void TestPraluneWindow::smallScreenScrollsToEveryControl()
{
    QFETCH(int, font);
    QFETCH(QString, language);
    QFETCH(QString, maximized);
    const Look look(0, font, language);
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(800, 600);
    openWorkspace(window, maximized.isEmpty() ? QStringList() : QStringList {maximized + "*"});
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(window.width() <= 800 && window.height() <= 600,
             qPrintable(QStringLiteral("%1 x %2").arg(window.width()).arg(window.height())));

    QWidget *page = window.findChild<ViewSelectionWidget *>();
    if (!maximized.isEmpty())
        page = instruments(window)->activeViews()->getMaximizedView()->fullScreenUserInterface();
    QVERIFY(page && page->isVisible());
    const QStringList out = controlsOutOfReach(window, page);
    QVERIFY2(out.isEmpty(), qPrintable(out.join(QStringLiteral("; "))));
}

void TestPraluneWindow::settingsWindowsOpenOverTheWindow_data()
{
    QTest::addColumn<QPoint>("corner");
    QTest::newRow("over the screen") << QPoint(-100, -50);
    QTest::newRow("past the right edge") << QPoint(300, 20);
    QTest::newRow("past the bottom edge") << QPoint(-100, 300);
    QTest::newRow("past the top-left corner") << QPoint(-700, -450);
}

// The oscilloscope's settings windows open over the main window, wherever it stands, and
// inside the screen: moved as far as needed where centring them would cross an edge.
void TestPraluneWindow::settingsWindowsOpenOverTheWindow()
{
    QFETCH(QPoint, corner);
    useOptions(true);
    PraluneWindow window;
    window.setGeometry(QRect(corner, QSize(1024, 632)));
    openWorkspace(window, {"Digital Oscilloscope*"});
    if (QTest::currentTestFailed())
        return;
    // The math channel's settings open once the channel is on.
    auto *math = window.findChild<QCheckBox *>("mathChannelCheckBox");
    if (!math->isChecked())
        QTest::mouseClick(math, Qt::LeftButton);
    QVERIFY(math->isChecked());

    const QRect available = window.screen()->availableGeometry();
    const QRect over = window.frameGeometry();
    for (const char *name :
         {"showMeasurementsSettingsToolButton", "channel1SettingsButton", "channel2SettingsButton",
          "mathChannelSettingsButton", "triggerToolBarButton", "cursorSettingsToolButton"}) {
        auto *button = window.findChild<QToolButton *>(name);
        QVERIFY2(button && button->isEnabled(), name);
        QRect shown;
        // A modal window is looked at inside its own loop, the others once they are shown.
        QTimer::singleShot(0, &window, [&] { shown = closeOtherWindow(window); });
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY2(shown.isValid(), name);
        const QString where = QStringLiteral("%1 at %2,%3 %4x%5")
                                      .arg(name)
                                      .arg(shown.x())
                                      .arg(shown.y())
                                      .arg(shown.width())
                                      .arg(shown.height());
        QVERIFY2(available.contains(shown), qPrintable(where));
        QVERIFY2(placedAlong(shown.left(), shown.right(), shown.center().x(), over.center().x(),
                             available.left(), available.right()),
                 qPrintable(where));
        QVERIFY2(placedAlong(shown.top(), shown.bottom(), shown.center().y(), over.center().y(),
                             available.top(), available.bottom()),
                 qPrintable(where));
    }
}

void TestPraluneWindow::pageShowsTheThemesBackground_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("maximized");
    QTest::addColumn<QSize>("size");
    for (const int theme : {0, 1}) {
        const QString name = theme == 0 ? QStringLiteral("dark") : QStringLiteral("light");
        for (const char *view :
             {"Digital Oscilloscope", "Digital Multimeter", "Function Generator", "Power Supply"}) {
            QTest::addRow("%s, %s", view, qPrintable(name))
                    << theme << QString::fromLatin1(view) << QSize(1024, 768);
        }
        QTest::addRow("Digital Multimeter, %s, 800 x 600", qPrintable(name))
                << theme << QStringLiteral("Digital Multimeter") << QSize(800, 600);
    }
}

// Where the maximized view's form leaves its page uncovered, the page shows the theme's own
// background, never the light default of a widget the theme's sheet does not reach.
void TestPraluneWindow::pageShowsTheThemesBackground()
{
    QFETCH(int, theme);
    QFETCH(QString, maximized);
    QFETCH(QSize, size);
    const Look look(theme, 0, QStringLiteral("en"));
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(size);
    openWorkspace(window, {maximized + "*"});
    if (QTest::currentTestFailed())
        return;
    auto *area = window.findChild<QScrollArea *>("fullScreenScrollArea");
    QVERIFY(area && area->isVisible());
    const QColor standard = QApplication::style()->standardPalette().color(QPalette::Window);
    // Scrolled to its far corner too, where a small window leaves the page's foot.
    for (const int end : {0, 1}) {
        area->horizontalScrollBar()->setValue(end ? area->horizontalScrollBar()->maximum() : 0);
        area->verticalScrollBar()->setValue(end ? area->verticalScrollBar()->maximum() : 0);
        const QString tile = tileOf(area->grab().toImage(), standard);
        QVERIFY2(tile.isEmpty(), qPrintable(QStringLiteral("%1 at %2").arg(standard.name(), tile)));
    }
}

void TestPraluneWindow::pageScrollsOnlyOverItsForm_data()
{
    QTest::addColumn<QString>("maximized");
    for (const char *view :
         {"Digital Oscilloscope", "Digital Multimeter", "Function Generator", "Power Supply"})
        QTest::newRow(view) << QString::fromLatin1(view);
}

// At 800 x 600 the maximized view's page scrolls only as far as its form needs: a scroll bar
// shows only where a control lies past the window's edge, so scrolling always brings one in.
void TestPraluneWindow::pageScrollsOnlyOverItsForm()
{
    QFETCH(QString, maximized);
    useOptions(true);
    PraluneWindow window;
    window.resize(800, 600);
    openWorkspace(window, {maximized + "*"});
    if (QTest::currentTestFailed())
        return;
    auto *area = window.findChild<QScrollArea *>("fullScreenScrollArea");
    QVERIFY(area && area->isVisible());
    const QSize past = controlsPast(area);
    const QString where = QStringLiteral("controls %1, %2 past the %3 x %4 viewport")
                                  .arg(past.width())
                                  .arg(past.height())
                                  .arg(area->viewport()->width())
                                  .arg(area->viewport()->height());
    if (area->horizontalScrollBar()->isVisible())
        QVERIFY2(past.width() > 0, qPrintable(where));
    if (area->verticalScrollBar()->isVisible())
        QVERIFY2(past.height() > 0, qPrintable(where));
}

// A view maximized after another opens at its page's top left, whatever position the page
// was left at by the view before.
void TestPraluneWindow::maximizedViewOpensAtTheTopLeft()
{
    useOptions(true);
    PraluneWindow window;
    window.resize(800, 600);
    openWorkspace(window, {"Digital Multimeter*", "Function Generator"});
    if (QTest::currentTestFailed())
        return;
    auto *area = window.findChild<QScrollArea *>("fullScreenScrollArea");
    QVERIFY(area && area->isVisible());
    QScrollBar *across = area->horizontalScrollBar();
    QScrollBar *down = area->verticalScrollBar();
    QVERIFY2(across->maximum() > 0 || down->maximum() > 0, "the multimeter's page fits");
    across->setValue(across->maximum());
    down->setValue(down->maximum());

    auto *frame = window.findChild<PinnedWrapFrame *>();
    QVERIFY(frame);
    QTest::mouseClick(frame->findChild<QPushButton *>("maximaizeButton"), Qt::LeftButton);
    QCOMPARE(instruments(window)->activeViews()->getMaximizedView()->displayType(),
             QStringLiteral("Function Generator"));
    QCoreApplication::processEvents();
    QCOMPARE(across->value(), 0);
    QCOMPARE(down->value(), 0);
}

// The one card left on the selection page, after its view's miniature was closed while
// another view was maximized, shows its whole picture and caption, in the standard font and
// after a switch to the large one.
void TestPraluneWindow::loneCardIsWhole()
{
    const Look look(1, 0, QStringLiteral("en"));
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(1024, 768);
    openWorkspace(
            window,
            {"Digital Oscilloscope", "Function Generator", "Digital Multimeter", "Power Supply*"});
    if (QTest::currentTestFailed())
        return;
    std::shared_ptr<ViewInterface> scope;
    const ActiveViewCollection *views = instruments(window)->activeViews();
    for (unsigned i = 0; i < views->size(); ++i) {
        if (views->at(i)->displayType() == QStringLiteral("Digital Oscilloscope"))
            scope = views->at(i);
    }
    QVERIFY(scope);
    QWidget *pinned = scope->pinnedUserInterface();
    while (pinned && !qobject_cast<PinnedWrapFrame *>(pinned))
        pinned = pinned->parentWidget();
    QVERIFY(pinned);
    QTest::mouseClick(pinned->findChild<QPushButton *>("hideButton"), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QPushButton *>("pinButton"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    auto *selection = window.findChild<ViewSelectionWidget *>();
    QVERIFY(selection->isVisible());
    for (const int font : {0, 1}) {
        QVERIFY(applyThemeStyleSheet(1, font));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const auto cards = selection->findChildren<PinnedViewMiniatureButton *>();
        QCOMPARE(cards.size(), 1);
        const QString cut = cardCut(cards.first(), scope, scope->resource()->description());
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("font %1: %2").arg(font).arg(cut)));
        const int pictureHeight = scope->pinnedUserInterface()->sizeHint().height();
        QVERIFY2(cards.first()->pinnedWidgetPixmapHeight() >= pictureHeight,
                 qPrintable(QStringLiteral("font %1: picture %2 high, %3 wanted")
                                    .arg(font)
                                    .arg(cards.first()->pinnedWidgetPixmapHeight())
                                    .arg(pictureHeight)));
    }
}

void TestPraluneWindow::pinnedRowFitsTheWindow_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<double>("reading");
    // On the 100 mV range: a full-scale reading, and one with four digits before the point,
    // as the demonstration's readings of about 2 V give there.
    QTest::newRow("full scale, dark") << 0 << -0.1;
    QTest::newRow("past full scale, dark") << 0 << -2.0947;
    QTest::newRow("past full scale, light") << 1 << -2.0947;
}

// At 1024 x 768 in the standard font and English the generator, multimeter and oscilloscope
// miniatures stand side by side without a scroll bar, each with its buttons in view, whatever
// reading the multimeter shows.
void TestPraluneWindow::pinnedRowFitsTheWindow()
{
    QFETCH(int, theme);
    QFETCH(double, reading);
    const Look look(theme, 0, QStringLiteral("en"));
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(1024, 768);
    openWorkspace(window, {"Function Generator", "Digital Multimeter", "Digital Oscilloscope"});
    if (QTest::currentTestFailed())
        return;
    auto *meter = window.findChild<DigitalMultimeterPinnedWidget *>();
    QVERIFY(meter && meter->isVisible());
    DigitalGeneratorMainParameters record;
    record.function = FunctionDcVoltage;
    record.ranges = rangeSettings.value(FunctionDcVoltage);
    record.range = 0.1;
    meter->setMainParameters(record);
    meter->setDigitalMultimeterData(0.0, {reading});
    QTimerEvent tick(0);
    QCoreApplication::sendEvent(meter, &tick);
    // The grown label's request climbs a layout a turn.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    auto *value = meter->findChild<QLabel *>("currentValueViewLabel");
    QVERIFY(value->text().startsWith(QLatin1Char('-')));
    QVERIFY2(value->contentsRect().width() >= value->fontMetrics().horizontalAdvance(value->text()),
             qPrintable(value->text()));

    auto *row = window.findChild<PinnedCollectionWidget *>()->findChild<QScrollArea *>();
    QVERIFY(row);
    const QString widths = QStringLiteral("%1 px of frames in %2 px, %3 shown")
                                   .arg(row->widget()->minimumSizeHint().width())
                                   .arg(row->viewport()->width())
                                   .arg(value->text());
    QVERIFY2(!row->horizontalScrollBar()->isVisible(), qPrintable(widths));
    const auto frames = window.findChildren<PinnedWrapFrame *>();
    QCOMPARE(frames.size(), 3);
    for (PinnedWrapFrame *frame : frames) {
        for (const char *name : {"maximaizeButton", "hideButton"}) {
            auto *button = frame->findChild<QPushButton *>(name);
            const QRect place(button->mapTo(row->viewport(), QPoint(0, 0)), button->size());
            QVERIFY2(row->viewport()->rect().contains(place), qPrintable(widths));
        }
    }

    // The generator's number boxes hold the widest number of their range whole.
    auto *generator = window.findChild<FunctionGeneratorPinnedWidget *>();
    QVERIFY(generator);
    for (QDoubleSpinBox *box : generator->findChildren<QDoubleSpinBox *>()) {
        if (!box->isVisible())
            continue;
        // Given back afterwards: the generator keeps its settings for the next start.
        const double before = box->value();
        for (const double end : {box->minimum(), box->maximum()}) {
            box->setValue(end);
            auto *edit = box->findChild<QLineEdit *>();
            const QMargins margins = edit->textMargins();
            // The line edit keeps two pixels of its own at each side of its text.
            const int room = edit->contentsRect().width() - margins.left() - margins.right() - 4;
            QVERIFY2(room >= edit->fontMetrics().horizontalAdvance(edit->text()),
                     qPrintable(QStringLiteral("%1: %2 in %3 px")
                                        .arg(box->objectName(), edit->text())
                                        .arg(room)));
        }
        box->setValue(before);
    }
}

// The generator's card on the Instruments page is a picture of its miniature before any
// resource has filled it: its frequency boxes, still on the form's own range, must not shrink
// to a fraction of what the miniature shows once it is pinned.
void TestPraluneWindow::generatorCardKeepsItsFrequencyBoxes()
{
    const Look look(0, 0, QStringLiteral("en"));
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(1024, 768);
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    QCoreApplication::processEvents();
    window.grab();
    // A card paints a miniature that is never shown; the pinned one is shown in the row.
    const auto boxWidths = [](bool shown) {
        QVector<int> widths;
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *pinned = qobject_cast<FunctionGeneratorPinnedWidget *>(widget);
            if (pinned && pinned->isVisible() == shown)
                widths << pinned->findChild<QDoubleSpinBox *>("frequencyChannel1DoubleSpinBox")
                                  ->width();
        }
        return widths;
    };
    const QVector<int> card = boxWidths(false);
    QCOMPARE(card.size(), 1);
    openWorkspace(window, {"Function Generator"});
    if (QTest::currentTestFailed())
        return;
    const QVector<int> pinned = boxWidths(true);
    QCOMPARE(pinned.size(), 1);
    QVERIFY2(
            card.first() * 10 >= pinned.first() * 9,
            qPrintable(QStringLiteral("card %1, pinned %2").arg(card.first()).arg(pinned.first())));
}

void TestPraluneWindow::miniatureRangeBoxIsWhole_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<QString>("language");
    for (const int font : {0, 1}) {
        for (const char *language : {"en", "ru"}) {
            QTest::addRow("%s, %s", font == 1 ? "large" : "standard", language)
                    << font << QString::fromLatin1(language);
        }
    }
}

// The multimeter miniature's range box shows each of its ranges whole beside its arrow, in the
// program's faces, in either font and language.
void TestPraluneWindow::miniatureRangeBoxIsWhole()
{
    QFETCH(int, font);
    QFETCH(QString, language);
    const Look look(0, font, language);
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(1024, 768);
    openWorkspace(window, {"Function Generator", "Digital Multimeter", "Digital Oscilloscope"});
    if (QTest::currentTestFailed())
        return;
    auto *box = window.findChild<DigitalMultimeterPinnedWidget *>()->findChild<QComboBox *>(
            "rangeComboBox");
    QVERIFY(box && box->isVisible() && box->count() > 1);
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.frame = box->hasFrame();
    const int field = box->style()
                              ->subControlRect(QStyle::CC_ComboBox, &option,
                                               QStyle::SC_ComboBoxEditField, box)
                              .width();
    const QFontMetrics metrics = box->fontMetrics();
    QStringList cut;
    for (int i = 0; i < box->count(); ++i) {
        const QString entry = box->itemText(i);
        if (std::max(metrics.horizontalAdvance(entry), metrics.boundingRect(entry).width()) > field)
            cut << QStringLiteral("\"%1\" in %2 px").arg(entry).arg(field);
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
}

// Not a check: the workspace of four views at 1024 x 768 and the picture export's file dialog
// over a folder with a known file, in both themes, font sizes and languages, for a person to
// look at.
void TestPraluneWindow::closeDropsAnUnconfirmedNumber_data()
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
void TestPraluneWindow::closeDropsAnUnconfirmedNumber()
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

void TestPraluneWindow::screenshots()
{
    const QString dir = qEnvironmentVariable("PRALUNE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("set PRALUNE_SCREENSHOT_DIR to write the pictures");
    QFile known(QDir::home().filePath(QStringLiteral("waveform_probe.csv")));
    QVERIFY(known.open(QIODevice::WriteOnly));
    known.write("0;1\n");
    known.close();
    const QStringList entries = {"Digital Multimeter", "Function Generator",
                                 "Digital Oscilloscope*", "Power Supply"};
    for (const int theme : {0, 1}) {
        for (const int font : {0, 1}) {
            for (const QString language : {"en", "ru"}) {
                const QString name = QString(theme == 0 ? "dark" : "light")
                        + (font == 1 ? "-large-" : "-") + language;
                const Look look(theme, font, language);
                QVERIFY(look.applied);
                PraluneWindow window;
                window.setGeometry(0, 0, 1024, 768);
                openWorkspace(window, entries);
                window.grab().save(dir + "/workspace-" + name + ".png");

                bool grabbed = false;
                QTimer::singleShot(0, &window, [&] {
                    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                    QVERIFY(dialog);
                    auto *model = dialog->findChild<QFileSystemModel *>();
                    QTRY_VERIFY(model && model->index(known.fileName()).isValid());
                    QTest::qWait(100);
                    dialog->grab().save(dir + "/export-dialog-" + name + ".png");
                    grabbed = true;
                    dialog->reject();
                });
                QTest::mouseClick(window.findChild<QPushButton *>("pictureButton"), Qt::LeftButton);
                QVERIFY(grabbed);
            }
        }
    }
}

QTEST_MAIN(TestPraluneWindow)
#include "tst_pralunewindow.moc"
