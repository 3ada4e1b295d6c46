#pragma once

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class PinnedWrapFrame;
class PraluneWindow;
class QComboBox;
class QWidget;
class ViewInterface;

// What the survey of the real window looks for. Each check names the faults it finds, one line
// each, so that a look can list them all before the test fails.

// The entries a closed combo box would cut once chosen.
QStringList entriesCut(const QComboBox &combo);

// The visible labels, buttons and closed combo boxes of a window whose text their widget cuts.
QStringList textsCut(QWidget &window);

// Where a picture of the window shows a tile of the light default window colour, which the
// dark theme never paints; a null point when it shows none.
QPoint lightDefaultTile(QWidget &window);

// Where the layouts have put every visible widget: equal on successive looks once nothing is
// left to arrive that moves them.
QVector<QRect> placement(QWidget &window);

// The glyphs of the visible buttons of a window, each under the names of its widget and of the
// widgets around it; a reading's button is left out, its text is the instrument's.
QHash<QString, QSize> glyphsOf(QWidget &window);

// Whether a miniature of the window is still on its way into the pinned row.
bool animating(QWidget &window);

// Posted layout requests climb one nesting level a pass; the views just closed go too.
void settle();

// Every measurement for each row of the maximized oscilloscope or multimeter, the math channel
// on; the height of its plot.
int chooseEveryMeasurement(QWidget *page);

// The miniature of a view in the pinned row.
PinnedWrapFrame *frameOf(const std::shared_ptr<ViewInterface> &view);

// The strips of a window whose rows lie further apart than a row is high: a row of buttons
// keeps its own height, and what is left over goes to the view, not between the rows.
QStringList stripRowsApart(QWidget &window);

// The strips of a window that do not keep the measurements in column pairs: button n at row
// n mod 2 and column n div 2, Ampl above Max, a pair to the right of the one before it or, where
// the strip wraps, starting the next two rows.
QStringList stripsOutOfOrder(QWidget &window);

// The miniatures of a window that lie partly outside the pinned row as it shows, unscrolled:
// from 1024 px on, a row holds any three of them.
QStringList miniaturesOutsideTheRow(QWidget &window);

// The room a maximized page leaves beside it while no vertical bar is shown: none at its right,
// or as much as at its left and in the page's own colour, not a band of another.
QStringList bandBesideThePage(QWidget &window);

// The plot of the maximized oscilloscope or multimeter, nullptr for another view.
QWidget *plotOf(QWidget *page);

// Every measurement on each row, the math channel's too.
int everyMeasurementCount(QWidget *page);

// The plot's height with every measurement chosen, as the window before the measurement strip
// became a flow grid gave it on every road, by view, window size and font: the least a plot
// may keep now. That window was measured alone and beside the supply's miniature; a pinned
// row of another height (another miniature's) takes as much more or less from the plot, where
// the row took from it at all rather than the page scrolling. Never less than eight readable
// divisions, whatever the face.
int plotHeightBefore(const QString &kind, QSize size, int font, int pinnedRow);

// Clicks the card of a view type on the selection page. The cards follow the creator's order
// of the resources it can make from the free modules.
void openFromItsCard(PraluneWindow &window, const QString &kind);
