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
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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

int MeasurementsStrip::unwrappedWidth() const
{
    const auto *layout = static_cast<const FlowGridLayout *>(widget()->layout());
    return layout->unwrappedWidth() + 2 * frameWidth();
}

bool MeasurementsStrip::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    const bool handled = QScrollArea::event(event);
    if (event->type() == QEvent::LayoutRequest)
        dropNeedlessBar();
    return handled;
}

void MeasurementsStrip::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    dropNeedlessBar();
}

void MeasurementsStrip::dropNeedlessBar()
{
    // The scroll area asks the grid for its height at the viewport's present width: beside a
    // bar the grid holds fewer columns and needs more rows, so a bar once shown (the strip
    // briefly lower, its buttons chosen one by one) would stay, with the rows it costs, even
    // where all the rows fit in the strip's whole width. Without the bar, at that width, the
    // grid is laid out again and asks for its rows there.
    if (!widget() || !verticalScrollBar()->isVisible())
        return;
    const QSize room = maximumViewportSize();
    const int barlessHeight = widget()->heightForWidth(room.width());
    if (barlessHeight < 0 || barlessHeight > room.height())
        return;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QEvent request(QEvent::LayoutRequest);
    QScrollArea::event(&request);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    updateGeometry();
}
