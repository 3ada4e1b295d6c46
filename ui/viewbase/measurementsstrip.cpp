#include "ui/viewbase/measurementsstrip.h"

#include "ui/viewbase/flowgridlayout.h"
#include "ui/viewbase/measurementsbutton.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// More than a window of the widest screen holds of the narrowest button.
constexpr int mostColumns = 32;
constexpr int spacing = 3;
constexpr int pairRows = 2;
constexpr int leastRows = pairRows;

} // namespace

MeasurementsStrip::MeasurementsStrip(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The vertical bar is decided at every resize and layout request.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // All the width the view gives, but never more height than the rows need.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto *grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("measurementsGridWidget"));
    auto *layout = new FlowGridLayout(grid, 1, mostColumns);
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    // In pairs, the first above the second, whatever the order of the pairs across the width;
    // and rows at the buttons' height, whatever height the grid was last given.
    layout->setItemsPerColumn(pairRows);
    layout->setRowsKeepTheirHeight(true);
    // Short names beside long ones: a column of short ones leaves room for another pair
    // across, and a row less takes that much less from the plot.
    layout->setColumnsTakeTheirWidth(true);
    setWidgetResizable(true);
    setWidget(grid);
    // The view's background shows through, whatever sheet or palette reaches the strip.
    viewport()->setAutoFillBackground(false);
    grid->setAutoFillBackground(false);
}

void MeasurementsStrip::setButtons(const std::vector<MeasurementsButton *> &buttons)
{
    QLayout *layout = widget()->layout();
    while (QLayoutItem *item = layout->takeAt(0))
        delete item;
    for (MeasurementsButton *button : buttons)
        layout->addWidget(button);
    updateGeometry();
}

QSize MeasurementsStrip::sizeHint() const
{
    const QSize content = widget()->sizeHint();
    int height = content.height() + 2 * frameWidth();
    // Wider than the strip: the bar below takes height of its own.
    if (horizontalScrollBar()->isVisible())
        height += horizontalScrollBar()->sizeHint().height();
    return QSize(content.width() + 2 * frameWidth(), height);
}

QSize MeasurementsStrip::minimumSizeHint() const
{
    QLayout *layout = widget()->layout();
    int row = 0;
    for (int i = 0; i < layout->count(); ++i)
        row = std::max(row, layout->itemAt(i)->sizeHint().height());
    const int rows = std::min(leastRows, layout->count());
    const int least = std::max(0, rows * row + (rows - 1) * spacing);
    const int height = std::min(least, widget()->sizeHint().height());
    const int bar = horizontalScrollBar()->sizeHint().height();
    return QSize(verticalScrollBar()->sizeHint().width() + 2 * frameWidth(),
                 height + 2 * frameWidth() + (horizontalScrollBar()->isVisible() ? bar : 0));
}

bool MeasurementsStrip::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        decideTheBar();
    }
    return QScrollArea::event(event);
}

void MeasurementsStrip::resizeEvent(QResizeEvent *event)
{
    decideTheBar();
    QScrollArea::resizeEvent(event);
}

void MeasurementsStrip::decideTheBar()
{
    // Decided before the scroll area lays the grid out, from the grid's height at the width it
    // has without a bar. Left to the scroll area, a bar once shown (the strip briefly lower,
    // its buttons chosen one by one) would stay: the area asks the grid for its height beside
    // the bar, where fewer columns fit and more rows are needed.
    if (!widget())
        return;
    const int frame = 2 * frameWidth();
    const QSize room = size() - QSize(frame, frame);
    const int rowsHeight = widget()->heightForWidth(room.width());
    if (rowsHeight < 0)
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    else
        setVerticalScrollBarPolicy(rowsHeight > room.height() ? Qt::ScrollBarAlwaysOn
                                                              : Qt::ScrollBarAlwaysOff);
}
