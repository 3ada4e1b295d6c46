#pragma once

#include <QScrollArea>

// Holds a page at its full size whenever the window gives it room and lets it scroll only when
// the window is smaller than the page's minimum, as on a small screen. Its hints are the page's
// own, so the window is sized and bounded as if the page lay in it directly.
//
// A page of fixed content stands between equal margins of its own colour, each as wide as the
// vertical scroll bar where the window has that width to spare. When the page grows past the
// window and the bar comes, the bar takes the right margin's place: the page keeps its width,
// and what is laid out against its right edge keeps its place.
//
// A page that expands across takes the whole width and keeps no margins, whatever it holds:
// the oscilloscope's and multimeter's forms say so by their horizontal size policy, because
// their measurement strips flow into whatever width they get and every pixel less may cost the
// plot a row. The page may be the form itself or hold it in its layout.
class PageScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit PageScrollArea(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updatePageMargins();
    bool pageExpandsAcross() const;
};
