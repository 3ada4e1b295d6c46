#include "ui/pagescrollarea.h"

#include "ui/viewbase/measurementsstrip.h"

#include <QEvent>
#include <QScrollBar>
#include <QVariant>

#include <algorithm>

PageScrollArea::PageScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    viewport()->installEventFilter(this);
    // The room kept beside the page lies outside the viewport: the sheet gives it the page's
    // colour.
    setProperty("main", QVariant(true));
}

QSize PageScrollArea::sizeHint() const
{
    if (!widget())
        return QScrollArea::sizeHint();
    return widget()->sizeHint().expandedTo(minimumSizeHint());
}

QSize PageScrollArea::minimumSizeHint() const
{
    if (!widget())
        return QScrollArea::minimumSizeHint();
    return widget()->minimumSizeHint().expandedTo(widget()->minimumSize());
}

bool PageScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    const bool handled = QScrollArea::eventFilter(watched, event);
    // The page's hints changed (a view came or went, its form grew): the window follows them,
    // and a wider minimum leaves less spare width to keep. The viewport is resized with the
    // area and when a scroll bar comes or goes.
    const bool pageChanged = watched == widget() && event->type() == QEvent::LayoutRequest;
    if (pageChanged)
        updateGeometry();
    if (pageChanged || (watched == viewport() && event->type() == QEvent::Resize))
        keepRoomForTheBar();
    return handled;
}

void PageScrollArea::keepRoomForTheBar()
{
    QMargins room;
    if (widget()) {
        const int bar = verticalScrollBar()->sizeHint().width();
        const int kept = viewportMargins().left() + viewportMargins().right();
        int spare = contentsRect().width() - minimumSizeHint().width();
        // A measurement strip short of the width that holds all its pairs side by side wraps
        // them into rows the plot gives up its height to: the width it would fill is not kept
        // for a bar the page, its plot stretching, is far from needing. Measured as if no room
        // were kept, the strip's width does not swing with the room.
        for (const MeasurementsStrip *strip : widget()->findChildren<MeasurementsStrip *>()) {
            if (strip->isVisibleTo(widget()))
                spare -= std::max(0, strip->unwrappedWidth() - (strip->width() + kept));
        }
        const int side = qBound(0, spare / 2, bar);
        // Never so much that the room alone would call for a horizontal bar.
        if (verticalScrollBar()->isVisibleTo(this))
            room.setLeft(qBound(0, spare - bar, side));
        else
            room = QMargins(side, 0, side, 0);
    }
    if (viewportMargins() != room)
        setViewportMargins(room);
}
