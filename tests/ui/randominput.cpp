// Random input on the real window through the X server (xdotool): number boxes of the
// maximized view and of the dialogs it opens, their unit lists, the view pinned and another
// maximized, a view closed and brought back by its arrangement, the window maximized while an
// edit is open, clicks just under a box (where the on-screen keyboard's selection handles stand)
// and anywhere on the lower half of the screen (where its keypad stands). One run is one start of
// the program; the seed is PRALUNE_RANDOM_SEED, the number of actions PRALUNE_RANDOM_ACTIONS, and
// PRALUNE_SCREEN_GRABS names a folder for pictures of the whole screen. Each action is written to
// standard error, so that a failing start can be read back. Run with QT_IM_MODULE set to try an
// input method. An event sent to an object already gone stops the run and names the object.
#include "app/arrangementscollection.h"
#include "app/options.h"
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

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

#include <cstdio>

namespace {

QRandomGenerator rng;

void say(const QString &what)
{
    std::fprintf(stderr, "ACTION %s\n", qPrintable(what));
    std::fflush(stderr);
}

// One step of an action: the xdotool arguments, worked out when the step comes, as the screen
// is then; none skips it.
using Step = std::function<QStringList()>;

QStringList clickArgs(QWidget *widget, QPoint at = QPoint(-1, -1))
{
    if (!widget || !widget->isVisible())
        return {};
    if (at.x() < 0)
        at = widget->rect().center();
    const QPoint global = widget->mapToGlobal(at);
    // No --sync: it waits for a pointer motion that a warp onto where the pointer already is
    // never makes.
    return {"mousemove",
            QString::number(global.x()),
            QString::number(global.y()),
            "sleep",
            "0.03",
            "click",
            "1"};
}

template<class T>
QList<T *> visible(QWidget *root)
{
    QList<T *> shown;
    if (!root)
        return shown;
    for (T *w : root->findChildren<T *>()) {
        if (w->isVisible() && w->isEnabled())
            shown << w;
    }
    return shown;
}

const QStringList workspaceEntries {"Digital Oscilloscope*", "Digital Multimeter"};

const QStringList tokens {"inf",  "2000", "-3.3", "89512e,e.", "7.5",   "",     ",+-.",
                          "250",  "0.01", "1",    "999.99",    "1e3",   "0",    "-0",
                          "12,5", "5.",   "abc",  "100000",    "0.005", "3.14", "-1000"};
const QStringList keys {"Return", "Escape", "Tab", "Up", "Down", "", "", "BackSpace"};

} // namespace

class RandomInput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void run();

private:
    QWidget *panel() const;
    QWidget *root() const;
    void plan(int step);
    void next();

    PraluneWindow *m_window = nullptr;
    QList<Step> m_steps;
    QPointer<QWidget> m_lastBox;
    int m_done = 0;
    int m_actions = 0;
    QProcess m_process;
};

void RandomInput::initTestCase()
{
    QVERIFY(prepareWindowTests());
    const quint32 seed = qEnvironmentVariableIntValue("PRALUNE_RANDOM_SEED");
    rng.seed(seed);
    say(QStringLiteral("seed %1 im %2").arg(seed).arg(qEnvironmentVariable("QT_IM_MODULE")));
    connect(&m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this] { QTimer::singleShot(int(rng.bounded(40)), this, &RandomInput::next); });
}

QWidget *RandomInput::panel() const
{
    const auto maximized = instruments(*m_window)->activeViews()->getMaximizedView();
    return maximized ? maximized->fullScreenUserInterface() : nullptr;
}

QWidget *RandomInput::root() const
{
    QWidget *dialog = QApplication::activeModalWidget();
    return dialog ? dialog : panel();
}

void RandomInput::run()
{
    useOptions(true);
    PraluneWindow window;
    m_window = &window;
    window.setGeometry(0, 0, 1024, 740);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    openWorkspace(window, workspaceEntries);
    QApplication::setActiveWindow(&window);
    QTest::qWait(300);
    m_actions = qMax(1, qEnvironmentVariableIntValue("PRALUNE_RANDOM_ACTIONS"));
    QTimer::singleShot(0, this, &RandomInput::next);
    // Pictures of the whole screen, the input panel's window included, when asked for.
    const QString grabs = qEnvironmentVariable("PRALUNE_SCREEN_GRABS");
    QTimer grabber;
    int grabbed = 0;
    connect(&grabber, &QTimer::timeout, this, [&] {
        if (grabbed < 8)
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                    QStringLiteral("%1/screen-%2.png").arg(grabs).arg(grabbed++));
    });
    if (!grabs.isEmpty())
        grabber.start(3000);
    while (m_done < m_actions)
        QTest::qWait(50);
    // Whatever dialog is still open goes before the window does.
    while (QWidget *dialog = QApplication::activeModalWidget()) {
        dialog->close();
        QTest::qWait(50);
    }
    m_process.waitForFinished();
    say(QStringLiteral("done"));
    m_window = nullptr;
}

void RandomInput::next()
{
    while (true) {
        if (m_steps.isEmpty()) {
            if (m_done >= m_actions) {
                // A dialog left open runs its own loop over the one waiting for the end: it
                // is closed from in there.
                if (QWidget *dialog = QApplication::activeModalWidget()) {
                    dialog->close();
                    QTimer::singleShot(100, this, &RandomInput::next);
                }
                return;
            }
            plan(m_done++);
            continue;
        }
        const QStringList args = m_steps.takeFirst()();
        if (args.isEmpty())
            continue;
        m_process.start(QStringLiteral("xdotool"), args);
        return;
    }
}

void RandomInput::plan(int step)
{
    const QString at = QStringLiteral("%1: ").arg(step);
    auto key = [](const QString &name) -> Step {
        return [name] {
            return name.isEmpty() ? QStringList() : QStringList {"key", "--clearmodifiers", name};
        };
    };
    auto type = [](const QString &text) -> Step {
        return [text] {
            return text.isEmpty() ? QStringList() : QStringList {"type", "--delay", "8", text};
        };
    };
    auto toggleMaximized = [this]() -> Step {
        return [this] {
            m_window->setWindowState(m_window->windowState() ^ Qt::WindowMaximized);
            return QStringList {"sleep", "0.05"};
        };
    };
    if (QWidget *popup = QApplication::activePopupWidget()) {
        const int what = int(rng.bounded(4));
        const int pick = int(rng.bounded(1000));
        if (what == 0) {
            say(at + QStringLiteral("pick row %1").arg(pick));
            m_steps << [pick] {
                QWidget *popup = QApplication::activePopupWidget();
                auto *view = popup ? popup->findChild<QAbstractItemView *>() : nullptr;
                if (!view || view->model()->rowCount() == 0)
                    return QStringList();
                const int row = pick % view->model()->rowCount();
                return clickArgs(view->viewport(),
                                 view->visualRect(view->model()->index(row, 0)).center());
            };
        } else if (what == 1) {
            const QString k = keys.at(int(rng.bounded(keys.size())));
            say(at + QStringLiteral("popup key %1").arg(k));
            m_steps << key(k.isEmpty() ? QStringLiteral("Down") : k);
        } else if (what == 2) {
            say(at + QStringLiteral("click outside popup"));
            m_steps << [this] { return clickArgs(panel(), QPoint(20, 20)); };
        } else {
            say(at + "maximize toggle with popup");
            m_steps << toggleMaximized();
        }
        Q_UNUSED(popup)
        return;
    }
    // Half the starts bring the keyboard up first in the trigger dialog, a window that goes
    // with its view: the keyboard holds on to the window of its first use.
    const int choice = step == 0 && rng.bounded(2) == 0 ? 82 : int(rng.bounded(100));
    if (choice < 45) {
        const bool prehistory = rng.bounded(2) == 0;
        const int pick = int(rng.bounded(1000));
        const QString token = tokens.at(int(rng.bounded(tokens.size())));
        const QString k = keys.at(int(rng.bounded(keys.size())));
        const bool selectAll = rng.bounded(2);
        say(at
            + QStringLiteral("box %1 %2 type '%3' key %4")
                      .arg(prehistory ? "prehistory" : "any")
                      .arg(pick)
                      .arg(token, k));
        m_steps << [this, prehistory, pick] {
            QWidget *r = root();
            auto *pre = r ? r->findChild<VekDimensionSpinBox *>("prehistorySpinBox") : nullptr;
            QWidget *box = nullptr;
            const auto boxes = visible<VekDoubleSpinBox>(r);
            if (prehistory && pre && pre->isVisible())
                box = pre->findChild<VekDoubleSpinBox *>();
            else if (!boxes.isEmpty())
                box = boxes.at(pick % boxes.size());
            if (box)
                say(QStringLiteral("   -> %1/%2")
                            .arg(box->parentWidget()->objectName(), box->objectName()));
            m_lastBox = box;
            return clickArgs(box);
        };
        if (selectAll)
            m_steps << key(QStringLiteral("ctrl+a"));
        m_steps << type(token) << key(k);
        // Just under the box, where the keyboard's selection handles stand.
        if (rng.bounded(3) == 0) {
            const int dx = int(rng.bounded(100));
            const int dy = 2 + int(rng.bounded(24));
            say(at + QStringLiteral("click under the box %1,%2").arg(dx).arg(dy));
            m_steps << [this, dx, dy] {
                QWidget *box = m_lastBox;
                return box ? clickArgs(box, QPoint(box->width() * dx / 100, box->height() + dy))
                           : QStringList();
            };
        }
    } else if (choice < 65) {
        const int pick = int(rng.bounded(1000));
        say(at + QStringLiteral("open units %1").arg(pick));
        m_steps << [this, pick] {
            QList<QComboBox *> lists;
            for (auto *box : visible<VekDimensionSpinBox>(root())) {
                if (auto *units = box->findChild<QComboBox *>(); units && units->isVisible())
                    lists << units;
            }
            return lists.isEmpty() ? QStringList() : clickArgs(lists.at(pick % lists.size()));
        };
    } else if (choice < 75) {
        const bool other = rng.bounded(2);
        say(at + QStringLiteral("pin and maximize again%1").arg(other ? " (other)" : ""));
        m_steps << [this] { return clickArgs(m_window->findChild<QPushButton *>("pinButton")); };
        m_steps << [] { return QStringList {"sleep", "0.2"}; };
        m_steps << [this, other] {
            const auto frames = m_window->findChildren<PinnedWrapFrame *>();
            QList<PinnedWrapFrame *> shown;
            for (PinnedWrapFrame *frame : frames) {
                if (frame->isVisible())
                    shown << frame;
            }
            if (shown.isEmpty())
                return QStringList();
            PinnedWrapFrame *frame = other ? shown.last() : shown.first();
            return clickArgs(frame->findChild<QPushButton *>("maximaizeButton"));
        };
    } else if (choice < 78) {
        // The view goes with its settings windows; the arrangement brings a new one.
        say(at + "close a miniature, arrangement again");
        m_steps << [this] { return clickArgs(m_window->findChild<QPushButton *>("pinButton")); };
        m_steps << [] { return QStringList {"sleep", "0.2"}; };
        m_steps << [this] {
            for (PinnedWrapFrame *frame : m_window->findChildren<PinnedWrapFrame *>()) {
                if (frame->isVisible())
                    return clickArgs(frame->findChild<QPushButton *>("hideButton"));
            }
            return QStringList();
        };
        m_steps << [] { return QStringList {"sleep", "0.2"}; };
        m_steps << [] {
            // Through another arrangement: the same one again changes nothing.
            get_cache()->arrangements->setCurrentArrangement(
                    arrangementOf({"Digital Multimeter*"}));
            get_cache()->arrangements->setCurrentArrangement(arrangementOf(workspaceEntries));
            return QStringList {"sleep", "0.2"};
        };
    } else if (choice < 80) {
        say(at + "maximize toggle");
        m_steps << toggleMaximized();
    } else if (choice < 88) {
        say(at + "trigger dialog or escape");
        m_steps << [this] {
            if (QApplication::activeModalWidget())
                return QStringList {"key", "Escape"};
            QWidget *p = panel();
            return p ? clickArgs(p->findChild<QWidget *>("triggerToolBarButton")) : QStringList();
        };
    } else if (choice < 94) {
        const int x = int(rng.bounded(1024));
        const int y = 384 + int(rng.bounded(384));
        say(at + QStringLiteral("click anywhere %1,%2").arg(x).arg(y));
        m_steps << [x, y] {
            return QStringList {
                    "mousemove", QString::number(x), QString::number(y), "sleep", "0.03", "click",
                    "1"};
        };
    } else if (choice < 96) {
        say(at + "click panel corner");
        m_steps << [this] { return clickArgs(root(), QPoint(5, 5)); };
    } else {
        const QString k = keys.at(int(rng.bounded(keys.size())));
        say(at + QStringLiteral("key %1").arg(k));
        m_steps << key(k);
    }
}

int main(int argc, char *argv[])
{
    StaleReceivers::watch(StaleReceivers::OnStale::Abort);
    QApplication app(argc, argv);
    RandomInput test;
    return execInEventLoop(test, argc, argv);
}
#include "randominput.moc"
