// The on-screen keyboard as the program's input method, chosen as the program chooses it, on
// the real window: its selection handles are windows of their own that hand each click on to
// the window the keyboard first came up over.
#include "app/arrangementscollection.h"
#include "app/options.h"
#include "app/startup.h"
#include "ui/activeviewcollection.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/pinnedwrapframe.h"
#include "ui/pralunewindow.h"
#include "ui/viewbase/viewinterface.h"
#include "vekwidgets/vekdimensionspinbox.h"
#include "vekwidgets/vekdoublespinbox.h"

#include "eventlooptest.h"
#include "stalereceivers.h"
#include "support/mainwindowchecks.h"

#include <QApplication>
#include <QDialog>
#include <QInputMethod>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace {

const QStringList workspace {"Digital Oscilloscope*", "Digital Multimeter"};

QWidget *panel(PraluneWindow &window)
{
    const auto maximized = instruments(window)->activeViews()->getMaximizedView();
    return maximized ? maximized->fullScreenUserInterface() : nullptr;
}

// The keyboard's selection handles, made when it first comes up; the class is the plug-in's.
QList<QWindow *> handles()
{
    QList<QWindow *> made;
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (QByteArray(window->metaObject()->className()).endsWith("InputSelectionHandle"))
            made << window;
    }
    return made;
}

QList<QWindow *> handlesShown()
{
    QList<QWindow *> shown = handles();
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [](QWindow *handle) { return !handle->isVisible(); }),
                shown.end());
    return shown;
}

QLineEdit *editOf(QDoubleSpinBox *box)
{
    return box ? box->findChild<QLineEdit *>() : nullptr;
}

} // namespace

class TestOnScreenKeyboard : public QObject
{
    Q_OBJECT
public:
    static void initMain();

private slots:
    void initTestCase();
    void cleanup();
    void noClickReachesAGoneWindow_data();
    void noClickReachesAGoneWindow();
};

void TestOnScreenKeyboard::initMain()
{
    // As the start does with the option on: the input method is chosen before the
    // application object, and every object is known from its start.
    Options options;
    options.virtual_keyboard = true;
    Startup::selectInputMethod(options);
    StaleReceivers::watch(StaleReceivers::OnStale::Note);
}

void TestOnScreenKeyboard::initTestCase()
{
    QVERIFY(prepareWindowTests());
}

void TestOnScreenKeyboard::cleanup()
{
    resetWindowTests();
    StaleReceivers::takeSeen();
}

void TestOnScreenKeyboard::noClickReachesAGoneWindow_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("goes");
    QTest::addColumn<QString>("selection");
    for (const char *selection : {"stepped", "selected all", "double-clicked"})
        QTest::addRow("trigger settings, miniature's close, %s", selection)
                << "trigger settings"
                << "miniature's close" << selection;
    QTest::newRow("trigger settings, arrangement without its view")
            << "trigger settings"
            << "arrangement without its view"
            << "stepped";
    // Guards: the window the keyboard first came up over is still there.
    QTest::newRow("trigger settings, closed, its view kept") << "trigger settings"
                                                             << "nothing"
                                                             << "stepped";
    QTest::newRow("prehistory box, nothing goes") << "prehistory box"
                                                  << "nothing"
                                                  << "stepped";
}

// Wherever the keyboard first comes up and however that window goes, a box of the main window
// with its text selected shows no selection handle, no click where one would stand reaches a
// window no longer there, and the boxes keep what they ask of the keyboard otherwise.
void TestOnScreenKeyboard::noClickReachesAGoneWindow()
{
    QFETCH(QString, first);
    QFETCH(QString, goes);
    QFETCH(QString, selection);
    // The handles report to the window of the keyboard's first coming up in the process.
    if (!handles().isEmpty())
        QSKIP("The keyboard came up in this process before: each row runs in one of its own");
    useOptions(true);
    PraluneWindow window;
    window.setGeometry(0, 0, 1000, 700);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    openWorkspace(window, workspace);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(panel(window));

    // The keyboard comes up for the first time over the window that will go, or the main one.
    QPointer<QWindow> firstWindow;
    if (first == QLatin1String("trigger settings")) {
        bool keyboardCameUp = false;
        QTimer::singleShot(0, this, [&] {
            // The dialog's own loop holds the test's: it ends whatever happens in it.
            const auto ending = qScopeGuard([] {
                if (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    open->reject();
            });
            QDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())));
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QDoubleSpinBox *level = nullptr;
            for (auto *box : dialog->findChildren<VekDoubleSpinBox *>()) {
                if (!level && box->isVisible() && box->isEnabled())
                    level = box;
            }
            QVERIFY(level);
            QTest::mouseClick(editOf(level), Qt::LeftButton);
            QTRY_VERIFY(QGuiApplication::inputMethod()->isVisible());
            keyboardCameUp = true;
            firstWindow = dialog->windowHandle();
        });
        QTest::mouseClick(panel(window)->findChild<QToolButton *>("triggerToolBarButton"),
                          Qt::LeftButton);
        QVERIFY(keyboardCameUp);
        QVERIFY(firstWindow);
    } else {
        auto *prehistory = panel(window)->findChild<VekDimensionSpinBox *>("prehistorySpinBox");
        QVERIFY(prehistory);
        QTest::mouseClick(editOf(prehistory->findChild<VekDoubleSpinBox *>()), Qt::LeftButton);
        QTRY_VERIFY(QGuiApplication::inputMethod()->isVisible());
        firstWindow = window.windowHandle();
    }

    // That window goes with the oscilloscope's view; an arrangement brings a new one.
    if (goes == QLatin1String("miniature's close")) {
        auto scope = instruments(window)->activeViews()->getMaximizedView();
        QTest::mouseClick(window.findChild<QPushButton *>("pinButton"), Qt::LeftButton);
        QTRY_VERIFY(scope->pinnedUserInterface()->isVisible());
        auto *frame = qobject_cast<PinnedWrapFrame *>(scope->pinnedUserInterface()->parentWidget());
        for (QWidget *up = scope->pinnedUserInterface(); !frame && up; up = up->parentWidget())
            frame = qobject_cast<PinnedWrapFrame *>(up);
        QVERIFY(frame);
        scope.reset();
        QTest::mouseClick(frame->findChild<QPushButton *>("hideButton"), Qt::LeftButton);
    } else if (goes == QLatin1String("arrangement without its view")) {
        get_cache()->arrangements->setCurrentArrangement(arrangementOf({"Digital Multimeter*"}));
    }
    if (goes != QLatin1String("nothing")) {
        QTRY_VERIFY(!firstWindow);
        openWorkspace(window, {"Digital Oscilloscope*"});
        if (QTest::currentTestFailed())
            return;
    } else {
        QTest::qWait(200);
        QVERIFY(firstWindow);
    }

    // A box of the main window, its text selected as a person selects it.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *prehistory = panel(window)->findChild<VekDimensionSpinBox *>("prehistorySpinBox");
    QVERIFY(prehistory);
    auto *box = prehistory->findChild<VekDoubleSpinBox *>();
    QLineEdit *edit = editOf(box);
    QVERIFY(edit && edit->isVisible());
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_VERIFY(box->hasFocus());
    if (selection == QLatin1String("stepped"))
        QTest::keyClick(box, Qt::Key_Up);
    else if (selection == QLatin1String("selected all"))
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    else if (selection == QLatin1String("double-clicked"))
        QTest::mouseDClick(edit, Qt::LeftButton, {}, edit->rect().center());
    QTRY_VERIFY(edit->hasSelectedText());
    QTRY_VERIFY(QGuiApplication::inputMethod()->isVisible());
    QTest::qWait(300);

    // Each handle shown, or where none is, the box's lower edge, clicked as the screen routes
    // a click there.
    const QList<QWindow *> handles = handlesShown();
    for (QWindow *handle : handles)
        QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(handle->width() / 2, 10));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      edit->mapTo(&window, QPoint(edit->width() / 2, edit->height() - 2)));
    QTest::qWait(100);
    const QStringList stale = StaleReceivers::takeSeen();
    QVERIFY2(stale.isEmpty(), qPrintable(stale.join(QStringLiteral("; "))));
    QVERIFY2(handles.isEmpty(), "the keyboard shows selection handles");

    // What the boxes ask of the keyboard besides: its number keys, for every number box.
    for (auto *number : panel(window)->findChildren<VekDoubleSpinBox *>()) {
        QVERIFY(number->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(number->inputMethodHints().testFlag(Qt::ImhFormattedNumbersOnly));
    }
}

int main(int argc, char *argv[])
{
    TestOnScreenKeyboard::initMain();
    QApplication app(argc, argv);
    TestOnScreenKeyboard test;
    return execInEventLoop(test, argc, argv);
}
#include "onscreenkeyboard.moc"
