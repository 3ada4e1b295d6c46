/*
 * Helpers for the bench tests: starting, closing and restarting the main window; acting on
 * controls through QTest mouse and key events; reading numbers back from the text the screen
 * shows; and reading what the simulated bench recorded. What the bench recorded comes from its
 * call log and per-resource settings, which persist between calls. startProgram comes first.
 * closeProgram writes the options back and startProgramAgain reads them, so a restart sees the
 * same options. QVERIFY inside these void helpers only returns from the helper, so callers check
 * QTest::currentTestFailed() afterwards.
 */
#include "benchsteps.h"

#include "support/mainwindowchecks.h"
#include "tests/views/functiongenerator/support/generatortesthelpers.h"

#include "app/options.h"
#include "app/startup.h"
#include "simbench/simcontrol.h"
#include "ui/activeviewcollection.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/pralunewindow.h"
#include "ui/viewbase/measurementsbutton.h"
#include "ui/viewbase/viewinterface.h"
#include "views/oscilloscope/digitaloscilloscopewidget.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QPair>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <set>

void startProgram(std::unique_ptr<PraluneWindow> &window, bool simulated)
{
    // The bench is loaded and its variable set before the window is constructed, and the options
    // are saved to the cache before it too.
    if (simulated) {
        qputenv("PRALUNE_SIM_BENCH", EXAMPLE_BENCH);
        QVERIFY(simbench::loadBench(EXAMPLE_BENCH));
    }
    Options options = load_from_cache();
    options.auto_initialization = true;
    options.restore_arrangement = true;
    options.full_screen_on_start = false;
    save_to_cache(options);
    window = std::make_unique<PraluneWindow>();
    window->setGeometry(0, 0, 1280, 800);
    window->show();
    // The person's keys go to the window in front.
    QApplication::setActiveWindow(window.get());
    // Fails the current test if the Instruments page is not shown within reachTimeoutMs.
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(*window), reachTimeoutMs);
}

void closeProgram(std::unique_ptr<PraluneWindow> &window)
{
    // close() returns false when the window refuses to close; the options are written back before
    // the window is destroyed.
    QVERIFY(window->close());
    Startup::writeOptionsBack();
    window.reset();
}

void startProgramAgain(std::unique_ptr<PraluneWindow> &window, bool simulated)
{
    // Sets neither the environment variable nor the geometry again: the variable stays set in this
    // process, and the options come back as they were written.
    readOptionsBackAsAtStart();
    if (simulated)
        QVERIFY(simbench::loadBench(EXAMPLE_BENCH));
    window = std::make_unique<PraluneWindow>();
    window->show();
    QApplication::setActiveWindow(window.get());
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(*window), reachTimeoutMs);
}

double lastCallArgument(const char *function, std::size_t index)
{
    const auto calls = simbench::callLog(function);
    if (calls.empty() || index >= calls.back().args.size())
        return qQNaN();
    return QString::fromStdString(calls.back().args[index]).toDouble();
}

double setting(const std::string &resource, int slot, const char *key)
{
    const auto values = simbench::settings(resource, slot);
    const auto found = values.find(key);
    return found == values.end() ? qQNaN() : QString::fromStdString(found->second).toDouble();
}

double shownNumber(const QString &text)
{
    // Group 1 is an optional sign, ASCII or U+2212, then digits with commas, dots, spaces or
    // no-break spaces. Group 2 tries "mk" before the single-letter prefixes, so "0.52 mkV" yields
    // mk, not m.
    static const QRegularExpression pattern(
            QStringLiteral("^\\s*([-+\u2212]?[0-9][0-9,. \u00a0]*)\\s*(mk|[pnuµmkMG]?)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return qQNaN();
    QString digits = match.captured(1).trimmed();
    digits.replace(QChar(0x2212), QLatin1Char('-'));
    bool ok = false;
    // The system locale is tried first, then English. For example "2,000.00" fails in a
    // comma-decimal locale and reads as 2000 in English.
    double value = QLocale::system().toDouble(digits, &ok);
    if (!ok)
        value = QLocale(QLocale::English).toDouble(digits, &ok);
    if (!ok)
        return qQNaN();
    static const QMap<QString, double> prefixes {{"p", 1e-12}, {"n", 1e-9}, {"u", 1e-6},
                                                 {"mk", 1e-6}, {"µ", 1e-6}, {"m", 1e-3},
                                                 {"k", 1e3},   {"M", 1e6},  {"G", 1e9}};
    // A unit without a known prefix, such as "V", captures "" and multiplies by 1; "-1.50 mV"
    // gives -1.5 * 1e-3.
    return value * prefixes.value(match.captured(2), 1.0);
}

double shownValue(const QAbstractSpinBox *box)
{
    return shownNumber(box->text());
}

double shownHertz(const QDoubleSpinBox *box, const QComboBox *units)
{
    // The unit is read as "1 <unit>": "kHz" gives 1000, so a box showing "2.00" gives 2000 Hz.
    return shownValue(box) * shownNumber(QStringLiteral("1 ") + units->currentText());
}

double shownResolution(const QString &number, const QString &prefixedUnit)
{
    if (std::isnan(shownNumber(number)))
        return qQNaN();
    const QString digits = number.trimmed();
    const int point = digits.indexOf(QLatin1Char('.'));
    // Only '.' counts as the decimal point. "01.00020" has 5 decimals, giving 1e-5, times 1e3 for
    // "kΩ", which is 0.01.
    const int decimals = point < 0 ? 0 : int(digits.size()) - point - 1;
    return std::pow(10.0, -decimals) * shownNumber(QStringLiteral("1 ") + prefixedUnit);
}

bool near(double a, double b, double relative, double absolute)
{
    // For example near(1000.2, 1000, 2e-4): 0.2 <= 2e-4 * 1000.2 = 0.20004, so true. A NaN on
    // either side is never near.
    return std::fabs(a - b) <= std::max(absolute, relative * std::max(std::fabs(a), std::fabs(b)));
}

void click(QWidget *root, const char *name)
{
    QTest::mouseClick(child<QAbstractButton>(root, name), Qt::LeftButton);
}

void tick(QCheckBox *box)
{
    // x = 6 puts the click on the indicator at the box's left edge rather than in the middle of a
    // wide widget.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

void typeInto(QAbstractSpinBox *box, const QString &text)
{
    // The click gives focus, Ctrl+A selects all so the typed text replaces it, and Return commits
    // it.
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

void typeInto(QWidget *root, const char *name, const QString &text)
{
    typeInto(child<QAbstractSpinBox>(root, name), text);
}

bool chooseIndex(QComboBox *combo, int target)
{
    // One arrow key per step, as a person moves through the list. The cap of 64 ends the loop when
    // an entry cannot be reached, and a target of -1 (findText found nothing) sends no keys.
    for (int steps = 0; target >= 0 && combo->currentIndex() != target && steps < 64; ++steps)
        QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    return target >= 0 && combo->currentIndex() == target;
}

bool choose(QComboBox *combo, const QString &text)
{
    return chooseIndex(combo, combo->findText(text));
}

void clickIntoModal(QWidget *root, const char *name, const std::function<void(QWidget *)> &inside)
{
    // Queued before the click because a modal dialog's own loop blocks inside the click until it
    // closes. The timer fires inside that loop, and qFatal ends the whole process if no dialog is
    // up.
    QTimer::singleShot(0, [inside] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            qFatal("no modal dialog");
        inside(dialog);
    });
    click(root, name);
}

QWidget *shownWindowWith(const char *name)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->findChild<QWidget *>(QLatin1String(name)))
            return window;
    }
    return nullptr;
}

bool eventually(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock. qWait processes events between tries, every 50 ms.
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}

void settle(int ms)
{
    QTest::qWait(ms);
}

QMap<QString, QString> scopeConfiguration()
{
    QMap<QString, QString> last;
    // The log is walked in order, so a later call overwrites an earlier value under the same key.
    for (const simbench::CallRecord &call : simbench::callLog()) {
        const QString function = QString::fromStdString(call.function);
        if (!function.startsWith(QLatin1String("zqhx"))
            || !function.contains(QLatin1String("_config")))
            continue;
        QStringList args;
        for (const std::string &arg : call.args)
            args << QString::fromStdString(arg);
        QString key = function;
        // Input calls are keyed by their first argument as well, one entry per channel; arguments
        // "1", "0.5" give the key "<function> channel 1" and the value "1, 0.5".
        if (function.endsWith(QLatin1String("configInput")) && !args.isEmpty())
            key += QStringLiteral(" channel ") + args.first();
        last.insert(key, args.join(QLatin1String(", ")));
    }
    return last;
}

bool scopeIsHx9()
{
    // Judged from the call log alone, so after clearCallLog it is false until the next waveform
    // read.
    return !simbench::callLog("zqhx9_readWaveform").empty();
}

double measured(DigitalOscilloscopeWidget *scope, std::size_t channel, const QString &name)
{
    const auto &groups = scope->measurementButtons();
    // measurementButtons() is indexed by channel; NaN for a channel past its groups or a name no
    // button shows.
    if (channel >= groups.size())
        return qQNaN();
    for (MeasurementsButton *button : groups[channel]) {
        if (button->measurementName() == name)
            return shownNumber(button->valueText());
    }
    return qQNaN();
}

QMap<QString, QString> shownState(const ActiveViewCollection *views)
{
    static const QStringList live {"stopStartModeToolButton",    "controlToolButton",
                                   "immediateStartButton",       "delayedStartButton",
                                   "triggerStartButton",         "stopButton",
                                   "singleStartModeToolButton",  "autoStartModeToolButton",
                                   "normalStartModeToolButton",  "stopModeButton",
                                   "startAutoModeButton",        "startNormalModeButton",
                                   "startSingleModeButton",      "voltageViewLabel",
                                   "currentViewLabel",           "overVoltageViewLabel",
                                   "overCurrentViewLabel",       "currentValueCentralViewLabel",
                                   "dimentionsCentralViewLabel", "currentValueViewLabel",
                                   "dimensionViewLabel"};
    QMap<QString, QString> shown;
    for (unsigned i = 0; i < views->size(); ++i) {
        const auto view = views->at(i);
        const QList<QPair<QString, QWidget *>> roots {{"panel", view->fullScreenUserInterface()},
                                                      {"miniature", view->pinnedUserInterface()}};
        for (const auto &[kind, root] : roots) {
            QMap<QString, int> seen;
            for (QWidget *w : root->findChildren<QWidget *>()) {
                const QString name = w->objectName();
                // Skipped: unnamed widgets, Qt's internal "qt_" children, and the live and run
                // controls listed above.
                if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || live.contains(name))
                    continue;
                QString value;
                if (auto *box = qobject_cast<QAbstractSpinBox *>(w))
                    value = box->text();
                else if (auto *combo = qobject_cast<QComboBox *>(w))
                    value = combo->currentText();
                else if (auto *button = qobject_cast<QAbstractButton *>(w))
                    value = button->isCheckable() ? QString::number(button->isChecked())
                                                  : QString();
                else if (auto *label = qobject_cast<QLabel *>(w))
                    value = label->text();
                if (value.isEmpty())
                    continue;
                const QString key = QStringLiteral("%1 %2 %3#%4")
                                            .arg(view->type(), kind, name)
                                            .arg(seen[name]++);
                shown.insert(key, value);
            }
        }
    }
    return shown;
}

QMap<QString, QString> configured(const std::string &resource, int slot)
{
    static const std::set<std::string> run {"armed",      "running",         "connected",
                                            "configured", "forced_triggers", "autozero.done"};
    QMap<QString, QString> values;
    for (const auto &[key, value] : simbench::settings(resource, slot)) {
        if (!run.count(key))
            values.insert(QString::fromStdString(key), QString::fromStdString(value));
    }
    return values;
}

QStringList differences(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    QStringList out;
    // Only keys of before are compared: a key only in after is not reported, and a key missing
    // from after reads as an empty string.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (after.value(it.key()) != it.value())
            out << QStringLiteral("%1: %2 -> %3").arg(it.key(), it.value(), after.value(it.key()));
    }
    return out;
}
