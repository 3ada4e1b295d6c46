#include "support/cardpicture.h"

#include "ui/pinnedviewminiaturebutton.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

// The miniature of a card on offer has no parent: the first window other than the card's own
// that is painted while the card is.
class PaintedWindow : public QObject
{
public:
    explicit PaintedWindow(QWidget *card)
        : m_card(card)
    {
        qApp->installEventFilter(this);
    }
    ~PaintedWindow() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && widget != m_card->window())
                m_painted = widget;
        }
        return false;
    }

    QWidget *painted() const { return m_painted; }

private:
    QWidget *m_card;
    QWidget *m_painted = nullptr;
};

// Whether the outline drawn around a picture of the given size stands at corner: its straight
// stretches, clear of the rounded corners, in the outline's colour.
bool outlineAt(const QImage &card, const QPoint &corner, const QSize &size)
{
    const QRgb outline = QColor(QStringLiteral("#b0b0c0")).rgb() & 0xFFFFFF;
    const auto is = [&](int x, int y) { return (card.pixel(x, y) & 0xFFFFFF) == outline; };
    const QRect picture(corner, size);
    for (int x = picture.left() + 3; x <= picture.right() - 3; ++x) {
        if (!is(x, picture.top()) || !is(x, picture.bottom()))
            return false;
    }
    for (int y = picture.top() + 3; y <= picture.bottom() - 3; ++y) {
        if (!is(picture.left(), y) || !is(picture.right(), y))
            return false;
    }
    return true;
}

} // namespace

CardPicture paintCard(PinnedViewMiniatureButton *card)
{
    CardPicture picture;
    {
        const PaintedWindow painted(card);
        picture.card = card->grab().toImage();
        picture.miniature = painted.painted();
    }
    if (!picture.miniature)
        return picture;
    const QSize size = picture.miniature->size();
    for (int y = 0; y + size.height() <= picture.card.height(); ++y) {
        for (int x = 0; x + size.width() <= picture.card.width(); ++x) {
            if (outlineAt(picture.card, QPoint(x, y), size)) {
                picture.place = QRect(QPoint(x, y), size);
                return picture;
            }
        }
    }
    return picture;
}
