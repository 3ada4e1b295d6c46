#include "app/options.h"
#include "app/startup.h"
#include "ui/pralunewindow.h"
#include "ui/windowplacement.h"

#include "support/mainwindowchecks.h"

#include "ui/pinnedcollectionwidget.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>

#include <xcb/xcb.h>

Q_DECLARE_METATYPE(QMargins)

namespace {
// Records the size of every resize a window is given.
class ResizeRecorder : public QObject
{
public:
    ResizeRecorder(QList<QSize> *sizes, QObject *parent)
        : QObject(parent)
        , m_sizes(sizes)
    { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_sizes->append(static_cast<QResizeEvent *>(event)->size());
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QSize> *m_sizes;
};

// Every geometry a window is shown with while it is neither maximized nor full screen.
class NormalGeometryRecorder : public QObject
{
public:
    NormalGeometryRecorder(QList<QRect> *geometries, QWidget *window)
        : QObject(window)
        , m_geometries(geometries)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize)
            && !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            m_geometries->append(m_window->geometry());
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QRect> *m_geometries;
    QWidget *m_window;
};

// Whether a window is done being made maximized. Openbox then has taken the side and bottom
// borders away, and the window reaches the available area's sides and foot; on the way it shows
// the window the size of that area less the normal frame, and brought back then, the window
// would still be told of the maximizing afterwards, the size it had then not the large one.
// Told by the geometry alone: the frame the window learns may lag behind. Without a window
// manager the window is maximized at once, inside a frame of its platform's.
bool isMaximizedOnTheScreen(const QWidget &window)
{
    const QRect area = window.screen()->availableGeometry();
    if (!window.isMaximized())
        return false;
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return window.frameGeometry() == area;
    const QRect shown = window.geometry();
    return shown.left() == area.left() && shown.right() == area.right()
            && shown.bottom() == area.bottom();
}

// What the program has heard from the X server about one window, as it hears it: where the
// window manager said the window is, and whether a property changed to mark a point in time
// has come.
class XEventsSeen : public QAbstractNativeEventFilter
{
public:
    XEventsSeen(xcb_window_t window, xcb_atom_t mark)
        : m_window(window)
        , m_mark(mark)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~XEventsSeen() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &type, void *message, long *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const uint8_t kind = event->response_type & 0x7f;
        // Sent by the window manager itself: the window's place on the screen, not in its frame.
        if (kind == XCB_CONFIGURE_NOTIFY && (event->response_type & 0x80)) {
            const auto *configure = reinterpret_cast<const xcb_configure_notify_event_t *>(event);
            if (configure->window == m_window)
                toldAt << QPoint(configure->x, configure->y);
        }
        if (kind == XCB_PROPERTY_NOTIFY) {
            const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (property->window == m_window && property->atom == m_mark)
                settled = true;
        }
        return false;
    }

    QList<QPoint> toldAt;
    bool settled = false;

private:
    xcb_window_t m_window;
    xcb_atom_t m_mark;
};

xcb_atom_t atom(xcb_connection_t *connection, const QByteArray &name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()),
            nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return found;
}

// Whether the window manager has answered every request the program made of it for this window
// so far. It answers in turn: once it has answered a request sent after them, its own toggle of
// a state that shows nothing here (the window left out of a pager, none running), the earlier
// ones are answered too, and once the program has heard from the X server after that, it has
// heard those answers.
bool windowManagerAnswered(QWindow *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const auto closeConnection = qScopeGuard([connection] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection))
        return false;
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipPager = atom(connection, "_NET_WM_STATE_SKIP_PAGER");
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto skipsPager = [&] {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 64),
                nullptr);
        bool found = false;
        if (reply) {
            const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
            found = std::find(atoms, atoms + count, skipPager) != atoms + count;
        }
        free(reply);
        return found;
    };
    const auto toggled = [&](bool on) {
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = state;
        message.data.data32[0] = on ? 1 : 0;
        message.data.data32[1] = skipPager;
        message.data.data32[3] = 1;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
        xcb_flush(connection);
        return QTest::qWaitFor([&] { return skipsPager() == on; }, 5000);
    };
    // The program's own requests reach the X server before the toggle does.
    QGuiApplication::sync();
    if (state == XCB_ATOM_NONE || skipPager == XCB_ATOM_NONE || !toggled(true) || !toggled(false))
        return false;
    QGuiApplication::sync();
    return true;
}

// What a failed check says of a frame outside the available area.
QString outside(const QRect &frame, const QRect &available)
{
    return QStringLiteral("%1 x %2 at %3, %4 outside %5 x %6 at %7, %8")
            .arg(frame.width())
            .arg(frame.height())
            .arg(frame.x())
            .arg(frame.y())
            .arg(available.width())
            .arg(available.height())
            .arg(available.x())
            .arg(available.y());
}
} // namespace

class TestWindowPlacement : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void placement_data();
    void placement();
    void onlyWindowsAndDialogsAreMoved_data();
    void onlyWindowsAndDialogsAreMoved();
    void keptInsideTheArea_data();
    void keptInsideTheArea();
    void mainWindowKeepsToTheScreen_data();
    void mainWindowKeepsToTheScreen();
    void windowBroughtBackKeepsItsGeometry_data();
    void windowBroughtBackKeepsItsGeometry();
    void maximizedWindowKeepsToTheScreen_data();
    void maximizedWindowKeepsToTheScreen();
    void resizedWindowIsNotPulledBack_data();
    void resizedWindowIsNotPulledBack();
    void frameSetLateKeepsTheWindowInside_data();
    void frameSetLateKeepsTheWindowInside();
};

void TestWindowPlacement::initTestCase()
{
    QVERIFY(prepareWindowTests());
}

void TestWindowPlacement::cleanup()
{
    resetWindowTests();
}

void TestWindowPlacement::placement_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("over");
    QTest::addColumn<QPoint>("corner");
    const QSize dialog(300, 200);
    QTest::newRow("centred over the window")
            << dialog << QRect(100, 50, 700, 500) << QPoint(300, 200);
    QTest::newRow("window past the right edge")
            << dialog << QRect(700, 50, 700, 500) << QPoint(1000 - 300, 200);
    QTest::newRow("window past the bottom edge")
            << dialog << QRect(100, 500, 700, 500) << QPoint(300, 700 - 200);
    QTest::newRow("window past the top-left corner")
            << dialog << QRect(-600, -400, 700, 500) << QPoint(0, 0);
    // Moved, never resized: the corner with the window's title stays on the screen.
    QTest::newRow("larger than the screen")
            << QSize(1200, 900) << QRect(100, 50, 700, 500) << QPoint(0, 0);
}

void TestWindowPlacement::placement()
{
    QFETCH(QSize, frame);
    QFETCH(QRect, over);
    QFETCH(QPoint, corner);
    const QRect available(0, 0, 1000, 700);
    QCOMPARE(placedOver(frame, over, available), corner);
}

void TestWindowPlacement::onlyWindowsAndDialogsAreMoved_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("owned");
    QTest::addColumn<bool>("moved");
    QTest::newRow("window") << int(Qt::Window) << false << true;
    QTest::newRow("dialog") << int(Qt::Dialog) << false << true;
    QTest::newRow("pop-up") << int(Qt::Popup) << false << false;
    QTest::newRow("tool tip") << int(Qt::ToolTip) << false << false;
    // A file dialog's question or a settings window's message box, its window moved aside.
    QTest::newRow("dialog of another window") << int(Qt::Dialog) << true << true;
}

// A combo box's list or a tool tip opens where it belongs, not over the main window; a window
// of the program's own opens over the window it belongs to, or over the main one.
void TestWindowPlacement::onlyWindowsAndDialogsAreMoved()
{
    QFETCH(int, flags);
    QFETCH(bool, owned);
    QFETCH(bool, moved);
    QWidget main;
    new WindowPlacement(&main);
    const QRect available = main.screen()->availableGeometry();
    main.setGeometry(QRect(available.topLeft() + QPoint(40, 30), QSize(400, 300)));
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    owner.move(available.topLeft() + QPoint(420, 320)); // where the user took it
    QVERIFY(!owner.frameGeometry().contains(main.frameGeometry().center()));

    QWidget other(owned ? &owner : nullptr, Qt::WindowFlags(flags));
    other.resize(120, 80);
    const QPoint start = available.topLeft() + QPoint(2, 2);
    other.move(start);
    other.show();
    const QWidget *over = owned ? &owner : &main;
    if (moved)
        QCOMPARE(other.frameGeometry().center(), over->frameGeometry().center());
    else // where it was put, give or take the frame the platform draws around it
        QVERIFY((other.pos() - start).manhattanLength() <= 8);
}

void TestWindowPlacement::keptInsideTheArea_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("kept");
    const QRect available(0, 20, 1000, 680);
    QTest::newRow("inside") << QRect(100, 50, 700, 500) << QRect(100, 50, 700, 500);
    QTest::newRow("bottom below the foot")
            << QRect(100, 300, 700, 500) << QRect(100, 200, 700, 500);
    QTest::newRow("above the top") << QRect(100, 0, 700, 500) << QRect(100, 20, 700, 500);
    QTest::newRow("past the right edge") << QRect(700, 50, 700, 500) << QRect(300, 50, 700, 500);
    QTest::newRow("past the left edge") << QRect(-50, 50, 700, 500) << QRect(0, 50, 700, 500);
    // Moved first, then shrunk only where it is larger than the area.
    QTest::newRow("taller than the area") << QRect(100, 91, 700, 764) << QRect(100, 20, 700, 680);
    QTest::newRow("larger than the area") << QRect(-10, -10, 1200, 900) << QRect(0, 20, 1000, 680);
}

void TestWindowPlacement::keptInsideTheArea()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, kept);
    QCOMPARE(keptInside(frame, QRect(0, 20, 1000, 680)), kept);
}

void TestWindowPlacement::mainWindowKeepsToTheScreen_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("restored at start") << "restored";
    QTest::newRow("back from maximized, miniatures pinned meanwhile") << "unmaximized";
    QTest::newRow("back from full screen") << "full screen";
}

// The main window, once it is neither maximized nor full screen, lies wholly inside its
// screen's available area, its frame included: a geometry stored lower than the screen allows,
// or grown past the screen's foot by the minimum of the pages shown while it was maximized,
// is moved and, where it must be, shrunk.
void TestWindowPlacement::mainWindowKeepsToTheScreen()
{
    QFETCH(QString, road);
    useOptions(true);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Whole on the screen, with little room below: less than the pages' minimum takes.
    const QRect low(available.left() + 10, available.bottom() + 1 - 400 - 20, 640, 400);
    if (road == QLatin1String("restored")) {
        {
            // Stored on a larger screen, 20 px below its top.
            PraluneWindow stored;
            stored.setGeometry(QRect(available.topLeft() + QPoint(0, 20), QSize(1280, 800)));
            stored.close();
        }
        readOptionsBackAsAtStart();
    }
    PraluneWindow window;
    if (road != QLatin1String("restored")) {
        // As a person's window is before they maximize it: framed by the window manager.
        QTRY_VERIFY(window.frameGeometry() != window.geometry());
        window.setGeometry(low);
        if (road == QLatin1String("unmaximized"))
            window.showMaximized();
        else
            window.setFullScreenMode(true);
        openWorkspace(window,
                      {"Function Generator*", "Power Supply", "Digital Multimeter",
                       "Digital Oscilloscope"});
        if (QTest::currentTestFailed())
            return;
        // The page's minimum reaches the window over a few turns.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        if (road == QLatin1String("unmaximized"))
            window.showNormal();
        else
            window.setFullScreenMode(false);
        // As a window manager does, the window comes back at its normal geometry, here grown
        // past the screen's foot by the minimum of the pages shown meanwhile: the platform
        // tells of the new state before it sets that geometry.
        window.setGeometry(QRect(low.topLeft(), low.size() + QSize(0, 60)));
    }
    QVERIFY(!(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)));
    // A window manager frames the window and answers a new geometry in its own time.
    QTRY_VERIFY2(available.contains(window.frameGeometry()),
                 qPrintable(outside(window.frameGeometry(), available)));
}

void TestWindowPlacement::maximizedWindowKeepsToTheScreen_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<int>("theme");
    QTest::addColumn<int>("font");
    QTest::addColumn<QString>("language");
    QTest::newRow("maximized at start, dark standard English") << true << 0 << 0 << "en";
    QTest::newRow("maximized at start, light large Russian") << true << 1 << 1 << "ru";
    QTest::newRow("maximized once framed, dark standard English") << false << 0 << 0 << "en";
    QTest::newRow("maximized once framed, light large Russian") << false << 1 << 1 << "ru";
}

// A maximized window stays the size the window manager gives it, even while a page whose
// minimum is taller than the screen is shown, whether or not the window has yet been seen with
// its normal frame: grown past the screen's foot, it would hide the pinned row's scroll bar
// there, under the miniatures that overflow the row.
void TestWindowPlacement::maximizedWindowKeepsToTheScreen()
{
    QFETCH(bool, atStart);
    QFETCH(int, theme);
    QFETCH(int, font);
    QFETCH(QString, language);
    const Look look(theme, font, language);
    QVERIFY(look.applied);
    useOptions(true);
    if (atStart) {
        // Stored maximized: the window is maximized before it is ever seen with its normal
        // frame.
        QByteArray geometry;
        {
            QWidget stored;
            // As a first start sizes it on a screen lower than an instrument panel.
            stored.resize(QGuiApplication::primaryScreen()->availableGeometry().size());
            stored.showMaximized();
            QTRY_VERIFY(stored.isMaximized());
            geometry = stored.saveGeometry();
        }
        Options options = load_from_cache();
        options.mainwindow_geometry = geometry;
        save_to_cache(options);
    }
    PraluneWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (!atStart)
        window.showMaximized();
    QTRY_VERIFY(window.isMaximized());
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QRect available = window.screen()->availableGeometry();
    // The multimeter's page is taller than the screen; pinned, it makes three miniatures that
    // overflow the row's width.
    openWorkspace(window, {"Digital Multimeter*", "Function Generator", "Digital Oscilloscope"});
    if (QTest::currentTestFailed())
        return;
    // The page's minimum, bounded to the screen, reaches the window over a few turns.
    QTRY_VERIFY(window.layout()->totalMinimumSize().height() > available.height());
    QTRY_VERIFY(window.minimumHeight() > available.height() * 9 / 10);
    auto *pin = window.findChild<QPushButton *>(QStringLiteral("pinButton"));
    QVERIFY(pin && pin->isEnabled());
    QTest::mouseClick(pin, Qt::LeftButton);
    const auto *row = window.findChild<PinnedCollectionWidget *>();
    QVERIFY(row);
    QTRY_COMPARE(row->count(), 3);
    const QScrollBar *bar = row->findChild<QScrollArea *>()->horizontalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    QTRY_VERIFY2(available.contains(window.frameGeometry()),
                 qPrintable(outside(window.frameGeometry(), available)));
    QVERIFY(window.isMaximized());
    const QRect barOnScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    QVERIFY(available.contains(barOnScreen));
}

void TestWindowPlacement::windowBroughtBackKeepsItsGeometry_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("sizedByTheUser");
    QTest::addColumn<bool>("tallPage");
    QTest::newRow("maximized and back, first start's size") << "maximized" << false << false;
    QTest::newRow("maximized and back, sized by the user") << "maximized" << true << false;
    QTest::newRow("full screen and back, first start's size") << "full screen" << false << false;
    QTest::newRow("full screen and back, sized by the user") << "full screen" << true << false;
    // Brought back and made large again before the normal geometry came back: the window was
    // never normal meanwhile, and the geometry it is given back at last is the one it had.
    QTest::newRow("maximized, back and maximized again at once, sized by the user")
            << "maximized again at once" << true << false;
    QTest::newRow("full screen, back and full screen again at once, sized by the user")
            << "full screen again at once" << true << false;
    // Closed maximized: the next start opens maximized from the stored geometry.
    QTest::newRow("started maximized and back, sized by the user")
            << "started maximized" << true << false;
    // Nothing stored but the start full screen: the normal geometry is a first start's, which
    // the window has never shown with a frame around it.
    QTest::newRow("started full screen and back, nothing stored")
            << "started full screen" << false << false;
    // Grown to the page's minimum, near the screen's size, then started large: while large the
    // window's minimum is bounded by the frame it then has, a title bar and no borders.
    QTest::newRow("started maximized and back over a tall page, first start's size")
            << "started maximized" << false << true;
    QTest::newRow("started full screen and back over a tall page, first start's size")
            << "started full screen" << false << true;
}

// A normal window that fits its screen, brought back from maximized or full screen, has the
// geometry it had, and has it again at the next start: it is neither shrunk to the screen nor
// moved meanwhile. Under a window manager the window is told that it is normal again while it
// still shows its maximized geometry.
void TestWindowPlacement::windowBroughtBackKeepsItsGeometry()
{
    QFETCH(QString, road);
    QFETCH(bool, sizedByTheUser);
    QFETCH(bool, tallPage);
    // The large font, in which the multimeter's page is taller than the screen.
    const Look look(1, tallPage ? 1 : 0, tallPage ? QStringLiteral("ru") : QStringLiteral("en"));
    QVERIFY(look.applied);
    useOptions(tallPage);
    // The multimeter and the generator pinned, the oscilloscope's page maximized.
    const QStringList tall = {"Digital Multimeter", "Function Generator", "Digital Oscilloscope*"};
    const bool started = road.startsWith(QLatin1String("started"));
    const bool largeAgain = road.endsWith(QLatin1String("again at once"));
    const bool fullScreen = road.contains(QLatin1String("full screen"));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // As the user sizes it: 900 x 600 on a screen of 1024 x 768, framed whole inside it.
    const QRect userSized(available.topLeft() + QPoint(40, 60), available.size() - QSize(124, 168));
    const auto settledNormal = [&](PraluneWindow &window) {
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Framed, then kept inside the screen with its frame, in the window manager's time.
        QTRY_VERIFY(window.frameGeometry() != window.geometry());
        QTRY_VERIFY2(available.contains(window.frameGeometry()),
                     qPrintable(outside(window.frameGeometry(), available)));
    };
    QRect normal;
    if (started && (sizedByTheUser || tallPage)) {
        PraluneWindow before;
        settledNormal(before);
        if (QTest::currentTestFailed())
            return;
        if (sizedByTheUser) {
            before.setGeometry(userSized);
            QTRY_COMPARE(before.geometry(), userSized);
        }
        if (tallPage) {
            openWorkspace(before, tall);
            if (QTest::currentTestFailed())
                return;
            // Grown to the page's minimum, bounded to the screen, and kept inside, in the window
            // manager's time.
            QTRY_VERIFY(before.minimumHeight() > available.height() * 9 / 10);
            QTRY_COMPARE(before.height(), before.minimumHeight());
            settledNormal(before);
            if (QTest::currentTestFailed())
                return;
        }
        normal = before.geometry();
        if (fullScreen) {
            Options options = load_from_cache();
            options.full_screen_on_start = true;
            save_to_cache(options);
        } else {
            before.showMaximized();
            QTRY_VERIFY(isMaximizedOnTheScreen(before));
        }
        QVERIFY(before.close());
        Startup::writeOptionsBack();
    } else if (started) {
        Options options = load_from_cache();
        options.full_screen_on_start = true;
        save_to_cache(options);
        Startup::writeOptionsBack();
    }
    if (started)
        readOptionsBackAsAtStart();
    {
        PraluneWindow window;
        if (started) {
            QVERIFY(fullScreen ? window.isFullScreen() : window.isMaximized());
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            if (tallPage) {
                openWorkspace(window, tall);
                if (QTest::currentTestFailed())
                    return;
                // The page's minimum, bounded to the screen, reaches the window.
                QTRY_VERIFY(window.minimumHeight() > available.height() * 9 / 10);
            }
        } else {
            settledNormal(window);
            if (QTest::currentTestFailed())
                return;
            if (sizedByTheUser) {
                window.setGeometry(userSized);
                QTRY_COMPARE(window.geometry(), userSized);
            }
            normal = window.geometry();
            if (!fullScreen)
                window.showMaximized();
        }
        auto *screenMode = window.findChild<QPushButton *>(QStringLiteral("screenModeButton"));
        if (fullScreen && !started)
            QTest::mouseClick(screenMode, Qt::LeftButton);
        const auto reachLarge = [&] {
            if (fullScreen)
                QTRY_COMPARE(window.geometry(), window.screen()->geometry());
            else
                QTRY_VERIFY(isMaximizedOnTheScreen(window));
        };
        reachLarge();
        bool movedByTheManager = false;
        if (largeAgain) {
            // Two presses in a row, the window manager still showing the window large.
            QList<QRect> shownNormal;
            auto *recorder = new NormalGeometryRecorder(&shownNormal, &window);
            if (fullScreen) {
                QTest::mouseClick(screenMode, Qt::LeftButton);
                QTest::mouseClick(screenMode, Qt::LeftButton);
            } else {
                window.showNormal();
                window.showMaximized();
            }
            // Until the window manager has answered both, the window may still be given the
            // normal geometry and state of the first.
            QVERIFY(windowManagerAnswered(window.windowHandle()));
            delete recorder;
            // Answering both, openbox now and then shows the window normal in the screen's
            // corner on its way to making it large again: the window then had that geometry last,
            // not the one given to it here, and it comes back with its size, kept inside.
            const auto lastNormalSized =
                    std::find_if(shownNormal.crbegin(), shownNormal.crend(),
                                 [&](const QRect &shown) { return shown.size() == normal.size(); });
            movedByTheManager =
                    lastNormalSized != shownNormal.crend() && *lastNormalSized != normal;
            reachLarge();
        }
        if (QTest::currentTestFailed())
            return;
        const QSize largeSize = window.size();
        // Every size the window is given from now on: the large one it still shows, then the
        // normal one.
        QList<QSize> given;
        window.installEventFilter(new ResizeRecorder(&given, &window));
        if (fullScreen)
            QTest::mouseClick(screenMode, Qt::LeftButton);
        else
            window.showNormal();
        // Never shown normal before, the window has a first start's size, fitted to the frame
        // once it is seen: the only road on which the window manager's normal geometry is not
        // the one kept.
        const bool hadNormal = normal.isValid();
        if (hadNormal && movedByTheManager) {
            QTRY_COMPARE(window.size(), normal.size());
        } else if (hadNormal) {
            QTRY_COMPARE(window.geometry(), normal);
        } else {
            settledNormal(window);
            if (QTest::currentTestFailed())
                return;
            normal = window.geometry();
        }
        QVERIFY(!(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)));
        QTRY_VERIFY2(available.contains(window.frameGeometry()),
                     qPrintable(outside(window.frameGeometry(), available)));
        if (movedByTheManager) {
            QVERIFY(windowManagerAnswered(window.windowHandle()));
            normal = window.geometry();
        }
        for (const QSize &size : qAsConst(given))
            QVERIFY2(!hadNormal || size == largeSize || size == normal.size(),
                     qPrintable(QStringLiteral("given %1 x %2 on its way back to %3 x %4")
                                        .arg(size.width())
                                        .arg(size.height())
                                        .arg(normal.width())
                                        .arg(normal.height())));
        QVERIFY(window.close());
        Startup::writeOptionsBack();
    }
    readOptionsBackAsAtStart();
    // Opened normal, and so the next test's start from the store.
    useOptions(false);
    Startup::writeOptionsBack();
    PraluneWindow again;
    settledNormal(again);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE(again.geometry(), normal);
}

void TestWindowPlacement::resizedWindowIsNotPulledBack_data()
{
    QTest::addColumn<bool>("frameless");
    QTest::newRow("framed") << false;
    // As under a window manager that draws no frame: none is ever seen around the window.
    QTest::newRow("never framed") << true;
}

// Once the window is on the screen, a size given to it is its own, frame or none: it is not
// kept inside the screen again on every resize.
void TestWindowPlacement::resizedWindowIsNotPulledBack()
{
    QFETCH(bool, frameless);
    useOptions(true);
    // Full screen, the offscreen platform draws no frame: started so, the window is first
    // exposed without one, and told to go without one it stays so once it leaves full screen.
    Options options = load_from_cache();
    options.full_screen_on_start = frameless;
    save_to_cache(options);
    PraluneWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (frameless) {
        QWindow *handle = window.windowHandle();
        handle->setFlags(handle->flags() | Qt::FramelessWindowHint);
        window.setFullScreenMode(false);
        QTRY_VERIFY(!window.isFullScreen());
    }
    const QRect available = window.screen()->availableGeometry();
    // The first, inside the screen, stands for the normal geometry a window manager gives back
    // after full screen, which is kept inside by a rule of its own; then past the screen's foot,
    // larger than the screen, and past its foot again.
    const QList<QRect> sizes = {
            QRect(available.topLeft() + QPoint(20, 40), QSize(640, 400)),
            QRect(available.topLeft() + QPoint(20, 40), available.size() - QSize(100, 20)),
            QRect(available.topLeft() + QPoint(20, 40), available.size() + QSize(200, 150)),
            QRect(available.topLeft() + QPoint(60, 80), QSize(640, available.height()))};
    for (const QRect &put : sizes) {
        window.setGeometry(put);
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(window.frameGeometry() == window.geometry(), frameless);
        QCOMPARE(window.geometry(), put);
    }
}

void TestWindowPlacement::frameSetLateKeepsTheWindowInside_data()
{
    QTest::addColumn<QMargins>("wider");
    QTest::newRow("wider at the foot") << QMargins(0, 0, 0, 40);
    QTest::newRow("wider at the side") << QMargins(0, 0, 40, 0);
    QTest::newRow("wider all round") << QMargins(12, 30, 12, 30);
}

// A window manager may set the frame it puts around the window, a property of the window, after
// it has told of the move that framed it, and no move follows: the window framed wider than it
// knew, against the screen's foot and side, is still moved back inside. The frame comes late
// here on purpose, from another client of the X server, rather than whenever the race gives it.
void TestWindowPlacement::frameSetLateKeepsTheWindowInside()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("the frame is the X window manager's");
    QFETCH(QMargins, wider);
    useOptions(false);
    PraluneWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.frameGeometry() != window.geometry());
    const QRect available = window.screen()->availableGeometry();
    const QMargins frame = window.windowHandle()->frameMargins();
    const QMargins late = frame + wider;
    window.resize(window.minimumSize().expandedTo(QSize(640, 400)));
    QTRY_VERIFY(window.width() >= 640 && window.height() >= 400);
    const QSize inner = window.size();
    QVERIFY(inner.width() + late.left() + late.right() <= available.width());
    QVERIFY(inner.height() + late.top() + late.bottom() <= available.height());

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    QVERIFY(connection && !xcb_connection_has_error(connection));
    const auto closeConnection = qScopeGuard([connection] { xcb_disconnect(connection); });
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    const xcb_atom_t settled = atom(connection, "PRALUNE_TEST_SETTLED");
    QVERIFY(extents != XCB_ATOM_NONE && settled != XCB_ATOM_NONE);
    const auto id = xcb_window_t(window.winId());
    XEventsSeen seen(id, settled);

    // Framed whole inside, against the foot and the side, once the window manager has told of
    // the move there and the window has heard all it was told before.
    const QPoint corner = available.bottomRight()
            - QPoint(frame.right() + inner.width() - 1, frame.bottom() + inner.height() - 1);
    window.setGeometry(QRect(corner, inner));
    QTRY_VERIFY(seen.toldAt.contains(corner));
    const uint8_t mark = 1;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, settled, XCB_ATOM_CARDINAL, 8, 1,
                        &mark);
    QVERIFY(xcb_flush(connection) > 0);
    QTRY_VERIFY(seen.settled);
    QCOMPARE(window.geometry(), QRect(corner, inner));
    QVERIFY2(available.contains(window.frameGeometry()),
             qPrintable(outside(window.frameGeometry(), available)));

    // The window manager's own property, as it sets it: left, right, top, bottom.
    const uint32_t values[4] = {uint32_t(late.left()), uint32_t(late.right()), uint32_t(late.top()),
                                uint32_t(late.bottom())};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, extents, XCB_ATOM_CARDINAL, 32, 4,
                        values);
    QVERIFY(xcb_flush(connection) > 0);

    QTRY_COMPARE(window.windowHandle()->frameMargins(), late);
    const auto framed = [&] { return window.geometry().marginsAdded(late); };
    QTRY_VERIFY2(available.contains(framed()), qPrintable(outside(framed(), available)));
    QCOMPARE(window.size(), inner);
}

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
