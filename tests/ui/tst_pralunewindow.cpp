/*
 * Drives the main window the way its user would and checks what it shows: the starting page, the
 * pages and tool bars, the strip's colour, the screen mode, help, the language and the settings
 * windows it opens over itself. Each test writes its options to the cache before it builds a
 * PraluneWindow, because the window's starting state is checked right after construction. It then
 * clicks buttons found by object name and polls with QTRY for changes that arrive through the
 * event loop. Windows opened over the main one are looked at from a zero timer that is started
 * before the click, so a modal window is seen inside its own loop. The windows are closed with
 * closeOtherWindow and checked with placedAlong, and cleanup resets the shared state after each
 * test.
 */
#include "app/arrangementscollection.h"
#include "app/arrangementstate.h"
#include "app/options.h"
#include "app/translationloader.h"
#include "hardware/modulecollection.h"
#include "resources/resourceinterface.h"
#include "ui/activeviewcollection.h"
#include "ui/initializationcontentwidget.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/instrumentstoolbarwidget.h"
#include "ui/pinnedwrapframe.h"
#include "ui/pralunewindow.h"
#include "ui/settingscontentwidget.h"
#include "ui/settingstoolbarwidget.h"
#include "ui/viewbase/viewinterface.h"
#include "ui/viewselectionwidget.h"

#include "support/mainwindowchecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

// The main window itself: the page it starts on, its pages and tool bars, the strip's colour,
// the screen mode, help, its language and the windows it opens over itself.

namespace {

// The frame of the window shown besides the main window, which is then closed as its user
// would; an invalid rectangle when there is none.
QRect closeOtherWindow(const QWidget &main)
{
    // Returns on the first match in Qt's list of top-level widgets, so if two other windows are
    // shown, only one is measured and closed.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        // Tool tips, popups and other window types are skipped, so an open combo box list or tip
        // is not taken for the settings window.
        if (window == &main || !window->isVisible() || (type != Qt::Window && type != Qt::Dialog))
            continue;
        // The frame geometry includes the title bar and border, so the checks that follow cover
        // everything the person sees.
        const QRect frame = window->frameGeometry();
        // A dialog is rejected so that a modal exec() loop returns and the click that opened it
        // can finish; any other window is only hidden.
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->hide();
        return frame;
    }
    // A null QRect is invalid, and callers poll isValid() to learn that a window was found.
    return QRect();
}

// Along one axis: the frame's centre is the main window's, or, where centring would cross an
// edge of the screen, the frame lies on that edge.
bool placedAlong(int low, int high, int centre, int overCentre, int availableLow, int availableHigh)
{
    // Half the frame's extent, by integer division: a frame from 100 to 399 gives 149, so centring
    // over 500 would need room from 351 to 649.
    const int half = (high - low) / 2;
    // Centring fits: the centres may differ by up to 2 px, which absorbs the rounding of odd sizes
    // and QRect's inclusive right and bottom.
    if (overCentre - half >= availableLow && overCentre + half <= availableHigh)
        return qAbs(centre - overCentre) <= 2;
    // Centring does not fit, so the frame must touch an edge exactly. Over a centre of 100 with a
    // half of 149 and a screen starting at 0, low must be 0.
    return low == availableLow || high == availableHigh;
}

} // namespace

// Stands in for the desktop's handler of local files.
class FileOpener : public QObject
{
    Q_OBJECT
public:
    // Every URL handed to the handler, in order; the help test reads its size and first entry.
    QList<QUrl> opened;
public slots:
    // Must stay a slot named "open": setUrlHandler is given this name as a string, and the handler
    // is invoked by that name.
    void open(const QUrl &url) { opened.append(url); }
};

// QTest runs these slots in declaration order; initTestCase runs once, and cleanup runs after each
// test function and each data row.
class TestPraluneWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void autoInitializationReachesInstruments();
    void startsOnInitializationWithoutAutoInitialization();
    void errorStripOfTheMaximizedInstrument();
    void settingsPageAndBack();
    void screenMode_data();
    void screenMode();
    void helpOpensTheDocumentation();
    void languageChangeKeepsTheScreenMode();
    void captionAfterLanguageChange();
    void saveButtonsFollowTheMaximizedView();
    void settingsWindowsOpenOverTheWindow_data();
    void settingsWindowsOpenOverTheWindow();
    void textBoxesAskForNoSelectionHandles();
    void programSettingsInsideASmallWindow_data();
    void programSettingsInsideASmallWindow();
    void screenshots();
};

void TestPraluneWindow::initTestCase()
{
    // A failure here stops QTest from running any test function.
    QVERIFY(prepareWindowTests());
}

void TestPraluneWindow::cleanup()
{
    // Runs after every test and data row, so options, arrangements and windows left by one test do
    // not reach the next.
    resetWindowTests();
}

void TestPraluneWindow::autoInitializationReachesInstruments()
{
    useOptions(true);
    PraluneWindow window;
    // Checked right after construction, before any events run, so the initialization page must be
    // the first one shown.
    QVERIFY(shows<InitializationContentWidget>(window));
    // Polls until the instruments page appears, failing after reachTimeoutMs.
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    QVERIFY(qobject_cast<InstrumentsToolBarWidget *>(shownIn(window, "centralToolBar")));
    QVERIFY(instruments(window)->isVisible());
    QVERIFY(!window.findChild<InitializationContentWidget *>()->isVisible());
    // Every resource of the four demonstration modules is offered, none opened yet.
    QVERIFY(possibleResources() >= 3);
    // The selection offers exactly as many entries as there are possible resources, no more.
    QCOMPARE(window.findChild<ViewSelectionWidget *>()->count(), possibleResources());
    // The literal is unsigned because QCOMPARE needs both sides of one type, and size() is
    // compared to it.
    QCOMPARE(instruments(window)->activeViews()->size(), 0u);
    QCOMPARE(ModuleCollection::instance().count(), 4);
}

void TestPraluneWindow::startsOnInitializationWithoutAutoInitialization()
{
    useOptions(false);
    PraluneWindow window;
    auto *action = window.findChild<QPushButton *>("actionPushButton");
    // Waits until the action button is shown, which tells us the initialization page has finished
    // drawing.
    QTRY_VERIFY_WITH_TIMEOUT(action->isVisible(), reachTimeoutMs);
    // The pause shows that the page stays put by itself; only the click below moves on.
    QTest::qWait(300);
    QVERIFY(shows<InitializationContentWidget>(window));
    QTest::mouseClick(action, Qt::LeftButton);
    // Checked with no waiting: the click switches pages synchronously.
    QVERIFY(shows<InstrumentsContentWidget>(window));
    QCOMPARE(window.findChild<ViewSelectionWidget *>()->count(), possibleResources());
}

void TestPraluneWindow::errorStripOfTheMaximizedInstrument()
{
    useOptions(true);
    PraluneWindow window;
    window.resize(760, 560);
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    // Before any error the strip shows the tool bar's blue.
    QCOMPARE(stripColour(window), toolBarBlue);

    // Two views are opened, and one of them is maximized; the error is set on that view.
    openViews(window, 2);
    const auto current = instruments(window)->activeViews()->getMaximizedView();
    current->resource()->setError();
    QVERIFY(window.isErrorState());
    QCOMPARE(stripColour(window), errorRed);

    current->resource()->setError(); // a second error changes nothing
    QCOMPARE(stripColour(window), errorRed);

    // Pinning clears the strip; a new maximized instrument starts blue.
    QTest::mouseClick(window.findChild<QPushButton *>("pinButton"), Qt::LeftButton);
    // Pinning the failed view away clears the window's error state as well as the colour.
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
    // The error state is set at once, even though the strip keeps its blue while the settings page
    // shows.
    QVERIFY(window.isErrorState());
    QCOMPARE(stripColour(window), toolBarBlue);

    // Takes the first QPushButton found in the settings tool bar; a button placed ahead of it
    // would be clicked instead.
    auto *back = window.findChild<SettingsToolBarWidget *>()->findChild<QPushButton *>();
    QTest::mouseClick(back, Qt::LeftButton);
    QVERIFY(shows<InstrumentsContentWidget>(window));
    // Only on return is the remembered error painted.
    QCOMPARE(stripColour(window), errorRed);
    // Opening the settings page and returning closes no view.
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
    // Auto initialization is off, so the window stays on its first page and only the screen mode
    // is exercised.
    options.auto_initialization = false;
    save_to_cache(options);

    PraluneWindow window;
    auto *button = window.findChild<QPushButton *>("screenModeButton");
    const auto expect = [&](bool fullScreen) {
        QCOMPARE(window.isFullScreen(), fullScreen);
        // The button's text is one character for each mode; the check ties each character to the
        // matching mode and tool tip.
        QCOMPARE(button->text(), QString(QChar(fullScreen ? 0xE85B : 0xE895)));
        QCOMPARE(button->toolTip(),
                 fullScreen ? QString("Return to window view")
                            : QString("Maximize application to full screen"));
    };
    QVERIFY(window.isVisible());
    expect(fullScreenOnStart);
    // Two clicks return to the starting mode, which tests the toggle in both directions.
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
    // The current folder becomes the empty temporary one, so Documentation.pdf is looked for
    // there; the expected URL is built from that folder.
    QVERIFY(QDir::setCurrent(folder.path()));
    FileOpener opener;
    // Routes the file URLs of QDesktopServices::openUrl to the opener instead of the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");

    PraluneWindow window;
    auto *help = window.findChild<QPushButton *>("helpPushButton");
    QTest::mouseClick(help, Qt::LeftButton);
    QVERIFY(opener.opened.isEmpty()); // no file, nothing opened

    QFile file(QStringLiteral("Documentation.pdf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A few bytes make the file exist; the check below is on the URL the window opens.
    file.write("%PDF-1.4\n");
    file.close();
    QTest::mouseClick(help, Qt::LeftButton);
    QCOMPARE(opener.opened.size(), 1);
    const QUrl url = opener.opened.first();
    QVERIFY(url.isLocalFile());
    // The opened URL is the absolute path in the temporary folder, not a relative name.
    QCOMPARE(url, QUrl::fromLocalFile(QDir(folder.path()).absoluteFilePath("Documentation.pdf")));

    // Undoes both changes so that later tests open files and resolve paths normally.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QVERIFY(QDir::setCurrent(previous));
}

void TestPraluneWindow::languageChangeKeepsTheScreenMode()
{
    Options options = load_from_cache();
    options.full_screen_on_start = true;
    options.auto_initialization = false;
    options.app_language = QStringLiteral("en");
    // Starts in full screen and in English, so both the mode and the texts can be seen to survive
    // the switch.
    save_to_cache(options);
    PraluneWindow window;
    auto *button = window.findChild<QPushButton *>("screenModeButton");

    TranslationLoader::instance()->load(QStringLiteral("ru"));
    QCoreApplication::processEvents(); // the language change reaches the widgets posted
    QVERIFY(window.isFullScreen());
    // The mode's character does not depend on the language; only the tool tip is translated.
    QCOMPARE(button->text(), QString(QChar(0xE85B)));
    QCOMPARE(button->toolTip(), QString::fromUtf8("Вернуться в оконный режим"));
    // The click toggles the mode while the program is in Russian, and the tool tip follows both
    // the mode and the language.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->toolTip(), QString::fromUtf8("Развернуть программу на весь экран"));

    TranslationLoader::instance()->load(QStringLiteral("en"));
    QCoreApplication::processEvents();
    // Changing the language back leaves the windowed mode the click chose.
    QVERIFY(!window.isFullScreen());
    QCOMPARE(button->toolTip(), QString("Maximize application to full screen"));
    QCOMPARE(window.windowTitle(), QString("Pralune"));
}

// A language change while an instrument is maximized: its name in the new language, and the
// strip keeps the instrument's error.
void TestPraluneWindow::captionAfterLanguageChange()
{
    useOptions(true);
    PraluneWindow window;
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    // The starred entry becomes the maximized view; the caption below confirms that it is the
    // oscilloscope.
    get_cache()->arrangements->setCurrentArrangement(arrangementOf({"Digital Oscilloscope*"}));
    const auto scope = instruments(window)->activeViews()->getMaximizedView();
    QVERIFY(scope);
    scope->resource()->setError();
    auto *caption = window.findChild<InstrumentsToolBarWidget *>()->findChild<QLabel *>("caption");
    QCOMPARE(caption->text(), QStringLiteral("Pralune - Digital Oscilloscope"));

    TranslationLoader::instance()->load(QStringLiteral("ru"));
    QCoreApplication::processEvents();
    // The Russian results are kept and only compared after English is restored, so a failed check,
    // which leaves the function, does not leave later tests in Russian.
    const QString russian = caption->text();
    // The colour is checked while the Russian texts are shown, because the language change must
    // not repaint the strip blue.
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
    // Compared only after English is back, for the same reason as above.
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
    // Climbs from the pinned widget through its parents until it meets the frame that wraps it, or
    // runs out of parents.
    for (QWidget *w = pinned.front()->pinnedUserInterface(); w && !frame; w = w->parentWidget())
        frame = qobject_cast<PinnedWrapFrame *>(w);
    QVERIFY(frame);
    // The frame's hide button closes its view, so the count drops from three to two.
    frame->findChild<QPushButton *>("hideButton")->click();
    QCOMPARE(views->size(), 2u);
    QVERIFY(saveButtonsShown(window));

    // The round trip through the settings page must restore the maximized view's buttons.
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

void TestPraluneWindow::settingsWindowsOpenOverTheWindow_data()
{
    QTest::addColumn<QPoint>("corner");
    // Top-left corners for the 1024 x 632 window; those far out put part of the window off the
    // screen, so centring a settings window over it would cross an edge.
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
    // The frame geometry is taken after the move, so each settings window is measured against
    // where the window really stands.
    window.setGeometry(QRect(corner, QSize(1024, 632)));
    openWorkspace(window, {"Digital Oscilloscope*"});
    // Leaves when opening the workspace failed, since the widgets looked up below would be
    // missing.
    if (QTest::currentTestFailed())
        return;
    // The math channel's settings open once the channel is on.
    auto *math = window.findChild<QCheckBox *>("mathChannelCheckBox");
    // Clicks only when the box is off, because a click toggles it.
    if (!math->isChecked())
        QTest::mouseClick(math, Qt::LeftButton);
    QVERIFY(math->isChecked());

    // The available geometry leaves out task bars and docks, so a window under one would fail the
    // check.
    const QRect available = window.screen()->availableGeometry();
    const QRect over = window.frameGeometry();
    // One button for each settings window; each pass opens and closes one window.
    for (const char *name :
         {"showMeasurementsSettingsToolButton", "channel1SettingsButton", "channel2SettingsButton",
          "mathChannelSettingsButton", "triggerToolBarButton", "cursorSettingsToolButton"}) {
        auto *button = window.findChild<QToolButton *>(name);
        QVERIFY2(button && button->isEnabled(), name);
        QRect shown;
        // A modal window is looked at inside its own loop, the others once they are shown.
        QTimer::singleShot(0, &window, [&] { shown = closeOtherWindow(window); });
        QTest::mouseClick(button, Qt::LeftButton);
        // Polls for up to QTRY's default timeout until the timer has found and closed a window.
        QTRY_VERIFY2(shown.isValid(), name);
        const QString where = QStringLiteral("%1 at %2,%3 %4x%5")
                                      .arg(name)
                                      .arg(shown.x())
                                      .arg(shown.y())
                                      .arg(shown.width())
                                      .arg(shown.height());
        // The whole frame, title bar included, lies inside the usable screen.
        QVERIFY2(available.contains(shown), qPrintable(where));
        // Each axis is checked on its own, since a window can be centred along one axis and pushed
        // against an edge along the other.
        QVERIFY2(placedAlong(shown.left(), shown.right(), shown.center().x(), over.center().x(),
                             available.left(), available.right()),
                 qPrintable(where));
        QVERIFY2(placedAlong(shown.top(), shown.bottom(), shown.center().y(), over.center().y(),
                             available.top(), available.bottom()),
                 qPrintable(where));
    }
}

namespace {

// The text boxes shown in the window that ask the input method for selection handles.
QStringList askingForHandles(const QWidget &window, int *textBoxes)
{
    // Counts every shown text box into the caller's counter without resetting it, so calls over
    // several windows add up.
    QStringList asking;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        // Input-method-enabled widgets are the ones the on-screen keyboard serves; hidden ones are
        // skipped.
        if (!widget->isVisible() || !widget->testAttribute(Qt::WA_InputMethodEnabled))
            continue;
        ++*textBoxes;
        // The hints come back as an int holding the flags.
        const auto hints = Qt::InputMethodHints(widget->inputMethodQuery(Qt::ImHints).toInt());
        // Any box without the no-handles hint is listed as its class and object name, so a failure
        // names each offender.
        if (!hints.testFlag(Qt::ImhNoTextHandles))
            asking << QStringLiteral("%1 %2").arg(widget->metaObject()->className(),
                                                  widget->objectName());
    }
    return asking;
}

} // namespace

// The on-screen keyboard shows no selection handles for any text box of the program: those of
// the main window and those of a settings window opened over it.
void TestPraluneWindow::textBoxesAskForNoSelectionHandles()
{
    useOptions(true);
    PraluneWindow window;
    window.resize(1024, 632);
    openWorkspace(window, {"Digital Oscilloscope*"});
    if (QTest::currentTestFailed())
        return;
    int textBoxes = 0;
    QCOMPARE(askingForHandles(window, &textBoxes), QStringList());
    // At least one box is required, so an empty list cannot pass just because nothing was looked
    // at.
    QVERIFY(textBoxes > 0);

    int settingsTextBoxes = 0;
    QStringList settingsAsking;
    bool looked = false;
    // Runs while the trigger settings window is shown, which may be inside its modal loop, and
    // closes it afterwards so the click can return.
    QTimer::singleShot(0, &window, [&] {
        for (QWidget *other : QApplication::topLevelWidgets()) {
            // The same filter as in closeOtherWindow, so the window inspected is the one that is
            // closed.
            if (other != &window && other->isVisible() && other->isWindow()
                && (other->windowType() == Qt::Window || other->windowType() == Qt::Dialog)) {
                settingsAsking << askingForHandles(*other, &settingsTextBoxes);
                looked = true;
            }
        }
        closeOtherWindow(window);
    });
    QTest::mouseClick(window.findChild<QToolButton *>("triggerToolBarButton"), Qt::LeftButton);
    // Polls until the timer has looked at a window.
    QTRY_VERIFY(looked);
    QCOMPARE(settingsAsking, QStringList());
    QVERIFY(settingsTextBoxes > 0);
}

void TestPraluneWindow::programSettingsInsideASmallWindow_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<int>("font");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("beside");
    QTest::addColumn<QString>("arrangementName");
    // Four rows of the large font at 800 x 600 that check only that the page fits, without the
    // side-by-side test.
    for (const int theme : {0, 1}) {
        for (const char *language : {"en", "ru"})
            QTest::addRow("%s, large, %s, 800 x 600", theme == 0 ? "dark" : "light", language)
                    << theme << 1 << QString::fromLatin1(language) << QSize(800, 600) << false
                    << QString();
    }
    // Where there is room the box stands beside its label, as it always did.
    QTest::newRow("dark, standard, ru, 800 x 600")
            << 0 << 0 << "ru" << QSize(800, 600) << true << QString();
    QTest::newRow("dark, large, ru, 1024 x 768")
            << 0 << 1 << "ru" << QSize(1024, 768) << true << QString();
    // Same as the dark row, in the light theme.
    QTest::newRow("light, large, ru, 1024 x 768")
            << 1 << 1 << "ru" << QSize(1024, 768) << true << QString();
    // However long the name a person gives an arrangement, the page is no wider for it.
    QTest::newRow("light, large, ru, 800 x 600, a long arrangement name")
            << 1 << 1 << "ru" << QSize(800, 600) << false
            << QStringLiteral("Стенд: мультиметр, генератор и осциллограф ").repeated(3).left(120);
}

// The program's own settings, the default arrangement box among them, lie inside a window of
// 800 x 600 in the large font, the box's text and arrow seen: below its label where the two do
// not fit side by side.
void TestPraluneWindow::programSettingsInsideASmallWindow()
{
    QFETCH(int, theme);
    QFETCH(int, font);
    QFETCH(QString, language);
    QFETCH(QSize, size);
    QFETCH(bool, beside);
    QFETCH(QString, arrangementName);
    // Applies the row's theme, font and language before any window is built; every window below is
    // made in that look.
    const Look look(theme, font, language);
    QVERIFY(look.applied);
    // The page as a person reaches it: Settings, then the program's own entry.
    const auto programPage = [&](PraluneWindow &window) -> SettingsContentWidget * {
        window.resize(size);
        window.show();
        if (!QTest::qWaitFor([&] { return shows<InstrumentsContentWidget>(window); },
                             reachTimeoutMs))
            return nullptr;
        QTest::mouseClick(window.findChild<QPushButton *>("settingsButton"), Qt::LeftButton);
        auto *page = qobject_cast<SettingsContentWidget *>(shownIn(window, "contentFrame"));
        auto *navigation = page
                ? page->findChild<QListWidget *>(QStringLiteral("navigationListWidget"))
                : nullptr;
        if (!navigation)
            return nullptr;
        // The page slides in from the right.
        QTest::qWait(400);
        // Clicks the centre of the first entry, the program's own settings, as drawn once the
        // slide has ended.
        QTest::mouseClick(navigation->viewport(), Qt::LeftButton, Qt::NoModifier,
                          navigation->visualItemRect(navigation->item(0)).center());
        QCoreApplication::processEvents();
        return page;
    };
    // The default arrangement saved under a short name, then the window opened once more with
    // the name made long: its minimum and preferred widths are the ones the short name gave.
    const auto arrangements = load_from_cache().arrangements;
    // The count before saving is the index the new arrangement takes, and setName and the guard
    // below use it.
    const int saved = arrangements->count();
    // Removes the added arrangement when the test ends, failed or not; rows without a name add
    // nothing.
    const auto forget = qScopeGuard([&] {
        if (!arrangementName.isEmpty())
            arrangements->remove(saved);
    });
    int shortNameMinimum = 0;
    int shortNameWidth = 0;
    if (!arrangementName.isEmpty()) {
        // One multimeter makes a non-empty arrangement to save; the current arrangement is then
        // cleared so the window starts without it.
        ArrangementState bench;
        bench.addResourceInformation(QStringLiteral("Digital Multimeter"),
                                     QStringLiteral("bench-multimeter"), true,
                                     QStringLiteral("Digital Multimeter"));
        arrangements->setCurrentArrangement(bench);
        arrangements->saveCurrent();
        arrangements->setCurrentArrangement(ArrangementState());
        QVERIFY(arrangements->setName(saved, QStringLiteral("bench A")));
        Options options = load_from_cache();
        // Makes the saved arrangement the default one, so the box shows its name.
        options.arrangement_index = saved;
        save_to_cache(options);
        {
            PraluneWindow shortName;
            const SettingsContentWidget *page = programPage(shortName);
            QVERIFY(page);
            shortNameMinimum = shortName.minimumWidth();
            shortNameWidth = page->sizeHint().width();
        }
        // Clears what the first window left before the second window is built.
        resetWindowTests();
        // Renamed only after the short-name widths are taken, so both windows show the same
        // arrangement.
        QVERIFY(arrangements->setName(saved, arrangementName));
    }
    PraluneWindow window;
    auto *page = programPage(window);
    QVERIFY(page);
    auto *box = page->findChild<QComboBox *>(QStringLiteral("arrangementComboBox"));
    QVERIFY(box && box->isVisibleTo(&window));
    if (!arrangementName.isEmpty()) {
        QCOMPARE(box->currentText(), arrangementName);
        // A long name must not raise the window's minimum width or the page's preferred width
        // above those the short name gave.
        QCOMPARE(window.minimumWidth(), shortNameMinimum);
        QCOMPARE(page->sizeHint().width(), shortNameWidth);
        // The box's rectangle in window coordinates must lie fully inside the window.
        const QRect shown(box->mapTo(&window, QPoint(0, 0)), box->size());
        QVERIFY2(window.rect().contains(shown),
                 qPrintable(QStringLiteral("the box at %1 to %2 in a window %3 wide")
                                    .arg(shown.left())
                                    .arg(shown.right())
                                    .arg(window.width())));
    }
    const QString dir = qEnvironmentVariable("PRALUNE_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QString name = QString::fromLatin1(QTest::currentDataTag());
        // Runs of other characters become one dash: "dark, large, ru, 800 x 600" gives
        // "dark-large-ru-800-x-600".
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        window.grab().save(QStringLiteral("%1/settings-program-%2.png").arg(dir, name));
    }
    // The window must not have grown past the size the row asked for.
    QVERIFY2(window.width() <= size.width() && window.height() <= size.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(window.width()).arg(window.height())));
    // The label is found through the box's form layout; it stays null if that layout is not a
    // QFormLayout.
    auto *form = qobject_cast<QFormLayout *>(box->parentWidget()->layout());
    QWidget *label = form ? form->labelForField(box) : nullptr;
    QVERIFY(label);
    const QStringList out = controlsOutOfReach(window, page);
    QVERIFY2(out.isEmpty(), qPrintable(out.join(QStringLiteral("; "))));
    // Beside means the box starts above the label's bottom and to the right of the label.
    if (beside)
        QVERIFY2(box->geometry().top() < label->geometry().bottom()
                         && box->geometry().left() > label->geometry().right(),
                 "the box is not beside its label");
}

// Not a check: the workspace of four views at 1024 x 768 and the picture export's file dialog
// over a folder with a known file, in both themes, font sizes and languages, for a person to
// look at.
void TestPraluneWindow::screenshots()
{
    const QString dir = qEnvironmentVariable("PRALUNE_SCREENSHOT_DIR");
    // Without a folder there is nowhere to write, so the test is skipped.
    if (dir.isEmpty())
        QSKIP("set PRALUNE_SCREENSHOT_DIR to write the pictures");
    // The file in the home folder gives the dialog's list a known entry, so the test can wait
    // until the list has loaded.
    QFile known(QDir::home().filePath(QStringLiteral("waveform_probe.csv")));
    QVERIFY(known.open(QIODevice::WriteOnly));
    known.write("0;1\n");
    known.close();
    const QStringList entries = {"Digital Multimeter", "Function Generator",
                                 "Digital Oscilloscope*", "Power Supply"};
    // Two themes, two font sizes and two languages make eight pairs of pictures.
    for (const int theme : {0, 1}) {
        for (const int font : {0, 1}) {
            for (const QString language : {"en", "ru"}) {
                // For example, the light theme, the large font and ru give "light-large-ru".
                const QString name = QString(theme == 0 ? "dark" : "light")
                        + (font == 1 ? "-large-" : "-") + language;
                const Look look(theme, font, language);
                QVERIFY(look.applied);
                PraluneWindow window;
                window.setGeometry(0, 0, 1024, 768);
                // The starred oscilloscope is maximized, and the other three views are pinned
                // around it.
                openWorkspace(window, entries);
                window.grab().save(dir + "/workspace-" + name + ".png");

                bool grabbed = false;
                // Fires inside the file dialog's modal loop, where activeModalWidget is the
                // dialog.
                QTimer::singleShot(0, &window, [&] {
                    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                    // A failing QVERIFY here leaves only the lambda, so grabbed stays false and
                    // the check after the click reports it.
                    QVERIFY(dialog);
                    auto *model = dialog->findChild<QFileSystemModel *>();
                    // The model loads folders in the background, so this polls until the known
                    // file has an index.
                    QTRY_VERIFY(model && model->index(known.fileName()).isValid());
                    QTest::qWait(100);
                    dialog->grab().save(dir + "/export-dialog-" + name + ".png");
                    grabbed = true;
                    // Rejecting ends the modal loop, so the click returns and the next pass can
                    // start.
                    dialog->reject();
                });
                QTest::mouseClick(window.findChild<QPushButton *>("pictureButton"), Qt::LeftButton);
                QVERIFY(grabbed);
            }
        }
    }
}

// Builds the QApplication the widgets need and runs the slots above.
QTEST_MAIN(TestPraluneWindow)
#include "tst_pralunewindow.moc"
