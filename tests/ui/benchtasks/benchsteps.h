#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class ActiveViewCollection;
class DigitalOscilloscopeWidget;
class PraluneWindow;
class QAbstractSpinBox;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QWidget;

// The steps a bench task is made of: what a person does to the controls, named as the forms
// name them; what the screen shows, read as the person reads it; and what the simulated
// instruments were told.

// How long the instruments may take to show a change: a few of their polling cycles.
constexpr int settleMs = 5000;

// --- the program's start and end ---

// Starts the program set up for a task: automatic initialization, the stored arrangement
// restored, never full screen, a window of 1280 x 800 in front; on the example bench when
// simulated, in the demonstration otherwise. Waits for the Instruments page.
void startProgram(std::unique_ptr<PraluneWindow> &window, bool simulated);
// Closes the window as a person closes it, and the program's last act: the options written back.
void closeProgram(std::unique_ptr<PraluneWindow> &window);
// A new start with the same home: the options read back as at start, and on the bench
// instruments that know nothing of the last run. Waits for the Instruments page.
void startProgramAgain(std::unique_ptr<PraluneWindow> &window, bool simulated);

// --- what a person does ---

// Clicks the named button.
void click(QWidget *root, const char *name);
// Clicks a check box on its mark.
void tick(QCheckBox *box);
// Clicks into the box, selects all, types the text and presses Enter.
void typeInto(QAbstractSpinBox *box, const QString &text);
void typeInto(QWidget *root, const char *name, const QString &text);
// Steps through the list with the arrow keys to that entry; false when it cannot be reached.
bool chooseIndex(QComboBox *combo, int target);
bool choose(QComboBox *combo, const QString &text);
// Clicks the named button, which opens a modal dialog, and runs the actions in it once it is up.
void clickIntoModal(QWidget *root, const char *name, const std::function<void(QWidget *)> &inside);
// The window shown besides the main window that holds a control of that name; nullptr if none.
QWidget *shownWindowWith(const char *name);
// Whether the condition holds within ms. Unlike QTRY_VERIFY, a condition that never comes costs
// that time once, not three times over.
bool eventually(const std::function<bool()> &condition, int ms = settleMs);
// Lets the instruments' polling run a few cycles.
void settle(int ms = 300);

// --- what the screen shows ---

// A number as the program writes it (with its grouping), with an optional decimal prefix before
// the unit: "2,000.00", "2.99 V", "-1.50 mV", "0.52 mkV", "2.00 kHz". NaN when it is none.
double shownNumber(const QString &text);
// The number a box shows in its text, whatever value() holds behind it.
double shownValue(const QAbstractSpinBox *box);
// The frequency a box shows, in hertz, by the unit in the list beside it.
double shownHertz(const QDoubleSpinBox *box, const QComboBox *units);
// The step of the last digit a number text shows, in the unit after its prefix ("01.00020" with
// "kΩ" is 0.01); NaN when the text holds no number.
double shownResolution(const QString &number, const QString &prefixedUnit);
bool near(double a, double b, double relative, double absolute = 1e-9);
// The value a measurement of a channel (0, 1; 2 the math channel) shows; NaN when not shown.
double measured(DigitalOscilloscopeWidget *scope, std::size_t channel, const QString &name);
// What the open views show in their boxes, lists, switches and labels, by view, form and name.
// Live readings are left out, since they move between two looks; and so are the run controls:
// a new start leaves every output and acquisition stopped until the person starts it.
QMap<QString, QString> shownState(const ActiveViewCollection *views);

// --- what the instruments were told ---

// Argument index of the last call of the function; NaN when there is none.
double lastCallArgument(const char *function, std::size_t index);
// What the instrument last got for the key; NaN when nothing.
double setting(const std::string &resource, int slot, const char *key);
// What the instrument was configured with; the flags of the run itself are left out.
QMap<QString, QString> configured(const std::string &resource, int slot);
// The last arguments of each configuration call of the oscilloscope drivers, by function (and
// by channel for the inputs), as the call log holds them.
QMap<QString, QString> scopeConfiguration();
// Which of the example bench's two oscilloscopes the open view reads.
bool scopeIsHx9();

// "key: before -> after" for each entry of before that after does not hold alike.
QStringList differences(const QMap<QString, QString> &before, const QMap<QString, QString> &after);
