#include "ui/pagescrollarea.h"

#include <QEvent>
#include <QLayout>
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
    viewport()->installEventFilter(this);
    // The margins lie outside the viewport: the sheet gives them the page's colour.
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
    // The page's hints changed when a view came or went or its form grew. The window follows
    // them, and a wider minimum leaves less width for the margins.
    const bool pageChanged = watched == widget() && event->type() == QEvent::LayoutRequest;
    if (pageChanged)
        updateGeometry();
    // The viewport is resized with the area, and when a scroll bar comes or goes.
    const bool viewportResized = watched == viewport() && event->type() == QEvent::Resize;
    if (pageChanged || viewportResized)
        updatePageMargins();
    return handled;
}

void PageScrollArea::updatePageMargins()
{
    QMargins margins;
    if (widget() && !pageExpandsAcross()) {
        const int bar = verticalScrollBar()->sizeHint().width();
        // Only what the page can spare above its minimum width: margins that called for a
        // horizontal bar would scroll the page for nothing.
        const int spare = contentsRect().width() - minimumSizeHint().width();
        const int side = qBound(0, spare / 2, bar);
        if (verticalScrollBar()->isVisibleTo(this))
            margins.setLeft(qBound(0, spare - bar, side));
        else
            margins = QMargins(side, 0, side, 0);
    }
    if (viewportMargins() != margins)
        setViewportMargins(margins);
}

bool PageScrollArea::pageExpandsAcross() const
{
    const auto expands = [](const QWidget *page) {
        return page->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
    };
    if (expands(widget()))
        return true;
    // The page may hold a view's form in a layout of its own: the form's policy is the page's.
    const QLayout *layout = widget()->layout();
    for (int i = 0; layout && i < layout->count(); ++i) {
        const QWidget *form = layout->itemAt(i)->widget();
        if (form && !form->isHidden() && expands(form))
            return true;
    }
    return false;
}
