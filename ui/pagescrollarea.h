#pragma once

#include <QScrollArea>

// Holds a page at its full size whenever the window gives it room and lets it scroll only when
// the window is smaller than the page's minimum, as on a small screen. Its hints are the page's
// own, so the window is sized and bounded as if the page lay in it directly.
//
// Where the page is wider than its minimum, the vertical scroll bar's width stays set aside at
// the page's right while the bar is hidden, so that the page keeps its width, and what is laid
// out against its right edge keeps its place, when the page grows past the window and the bar
// comes. As much is kept at the page's left, bar or no bar, so that the page stands between
// equal margins of its own colour rather than beside a band. Width a measurement strip of the
// page would take to wrap into fewer rows is not kept: there the rows cost the plot its height.
class PageScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit PageScrollArea(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepRoomForTheBar();
};
