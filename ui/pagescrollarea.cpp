#include "ui/pagescrollarea.h"

#include <QEvent>
#include <QScrollBar>
#include <QVariant>

PageScrollArea::PageScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // The room kept for the vertical bar lies outside the viewport: the sheet gives it the
    // page's colour.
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
    // The page's hints changed (a view came or went, its form grew): the window follows them.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        // A wider minimum leaves less spare width to keep for the bar.
        keepRoomForTheBar();
    }
    return handled;
}

bool PageScrollArea::viewportEvent(QEvent *event)
{
    // The viewport narrows or widens when a scroll bar comes or goes.
    if (event->type() == QEvent::Resize)
        keepRoomForTheBar();
    return QScrollArea::viewportEvent(event);
}

void PageScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    keepRoomForTheBar();
}

void PageScrollArea::keepRoomForTheBar()
{
    int room = 0;
    if (widget() && !verticalScrollBar()->isVisibleTo(this)) {
        // Never so much that the room alone would call for a horizontal bar.
        const int spare = contentsRect().width() - minimumSizeHint().width();
        room = qBound(0, spare, verticalScrollBar()->sizeHint().width());
    }
    if (viewportMargins().right() != room)
        setViewportMargins(0, 0, room, 0);
}
