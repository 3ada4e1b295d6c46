#pragma once

#include "app/arrangementstate.h"
#include "app/options.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class InstrumentsContentWidget;
class PraluneWindow;

class ResourceInterface;

// What the tests of the real main window share: the page it shows, arrangements of the
// demonstration's resources, a look to put the shell in and the controls out of a person's reach.

// The simulated search takes 200 ms a module; give it room on a loaded machine.
constexpr int reachTimeoutMs = 15000;

// Before a test case of the window: the demonstration road whatever bench the shell names,
// settings in the test folders, and the program's assets, faces and sheet. False when a face
// or the sheet could not be had.
bool prepareWindowTests();

// After each test of the window: no resource, module, arrangement or stored window geometry
// left for the next, which starts with the window where it puts it.
void resetWindowTests();

// Between two runs, once the window is closed and gone: the modules closed and the options read
// back from the store into the cache, as start-up reads them.
void readOptionsBackAsAtStart();

// The page a frame of the window shows, nullptr when it shows none.
QWidget *shownIn(PraluneWindow &window, const char *frameName);

template<class Page>
bool shows(PraluneWindow &window)
{
    return qobject_cast<Page *>(shownIn(window, "contentFrame"));
}

InstrumentsContentWidget *instruments(PraluneWindow &window);

// The resources the demonstration modules offer, by view type, in the creator's order.
QMap<QString, QList<std::shared_ptr<ResourceInterface>>> possibleByView();

// An arrangement of real resources: each entry names a view type, a trailing '*' marks it
// maximized; a view type named twice takes its next resource.
ArrangementState arrangementOf(const QStringList &entries);

// The strip behind the tool bar: its own colour, and the one an instrument's error gives it.
extern const QColor toolBarBlue;
extern const QColor errorRed;

// The miniatures' captions that do not show whole or end in an ellipsis inside the room their
// button paints text in, or whose tool tip does not hold the whole caption.
QStringList captionsCut(QWidget &window);

// The share of a widget's pixels in the error red: a frame in error is red all over.
double redShare(QWidget *widget);

// What the modules found allow; the Instruments page offers a card for each.
int possibleResources();

// The next window's start: with or without automatic initialization and the stored arrangement,
// never full screen, so that its size is the one a test gives it.
void useOptions(bool autoInitialization, bool restoreArrangement = false);

// Opens the candidate cards one after another, as a person clicks them on the selection page.
void openViews(PraluneWindow &window, int count);

// The colour of the strip where the tool bar leaves it uncovered: the gap before the help
// button.
QColor stripColour(PraluneWindow &window);

// Waits for the Instruments page and opens the arrangement's views on it, as a restore does.
// A failed check fails the test case; the caller stops on QTest::currentTestFailed().
void openWorkspace(PraluneWindow &window, const QStringList &entries);

// Whether the picture and data buttons a maximized oscilloscope brings to the tool bar show.
bool saveButtonsShown(PraluneWindow &window);

// Puts the shell into a colour theme, font size and language for one test, with automatic
// initialization, and back into the light standard sheet and English afterwards.
class Look
{
public:
    Look(int theme, int font, const QString &language);
    ~Look();
    Look(const Look &) = delete;
    Look &operator=(const Look &) = delete;

    bool applied = false;

private:
    const Options m_before;
};

// The controls of a page that cannot be brought whole into the window: each is scrolled into
// view by every scroll area it lies in, innermost first, and must then lie inside every widget
// around it up to the window. A control hidden by its form (another tab) is not counted.
QStringList controlsOutOfReach(PraluneWindow &window, QWidget *page);
