/*
 * A tool button that shows a view's display type at the top, a live picture of the view's pinned
 * widget below it and a caption underneath, filled red once put in error state. sizeHint measures
 * the two texts and the picture height and caches the result in mutable fields. Changing the
 * pixmap height, or a font, style or language change, clears that cache through dropSizeHint.
 * paintEvent re-renders the pinned widget into a fresh pixmap on each paint, at the spot
 * pictureRect gives, which reuses the same insets as the text.
 */
#include "ui/pinnedviewminiaturebutton.h"

#include "ui/viewbase/viewinterface.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {
constexpr int textFlags = Qt::AlignTop | Qt::AlignHCenter | Qt::TextWrapAnywhere;
constexpr int itemSpacing = 4;
const QColor outlineColor(QStringLiteral("#b0b0c0"));
// The colour a pinned frame takes when its instrument is in error.
const QColor errorColor(QStringLiteral("#F44336"));
} // namespace

PinnedViewMiniatureButton::PinnedViewMiniatureButton(const std::shared_ptr<ViewInterface> &view,
                                                     const QString &caption, QWidget *parent)
    : QToolButton(parent)
    , m_view(view)
    , m_caption(caption)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Without a view or a pinned widget this starts at 0, which pictureRect still raises to a
    // 1-pixel-high picture.
    m_pixmapHeight = pinnedWidgetHintHeight();
}

PinnedViewMiniatureButton::~PinnedViewMiniatureButton() = default;

void PinnedViewMiniatureButton::setPinnedWidgetPixmapHeight(int height)
{
    m_pixmapHeight = height > 0 ? height : pinnedWidgetHintHeight();
    // The cached hint now describes the old height, so it is cleared and the layout is asked to
    // query sizeHint again.
    dropSizeHint();
}

void PinnedViewMiniatureButton::resetPinnedWidgetPixmapHeight()
{
    m_pixmapHeight = pinnedWidgetHintHeight();
    dropSizeHint();
}

void PinnedViewMiniatureButton::dropSizeHint()
{
    // Negative values mark the cache as empty; sizeHint only returns it when both are 0 or more.
    m_hintWidth = -1;
    m_hintHeight = -1;
    updateGeometry();
}

void PinnedViewMiniatureButton::setErrorState(const QString &reason)
{
    m_error = true;
    m_errorReason = reason;
    setToolTip(ViewInterface::errorNotice(m_errorReason));
    // Greyed as a view's miniature is when its instrument fails.
    if (QWidget *pinned = m_view ? m_view->pinnedUserInterface() : nullptr)
        pinned->setEnabled(false);
    update();
}

void PinnedViewMiniatureButton::changeEvent(QEvent *event)
{
    QToolButton::changeEvent(event);
    // errorNotice is called again so the tip follows the new language.
    if (event->type() == QEvent::LanguageChange && m_error)
        setToolTip(ViewInterface::errorNotice(m_errorReason));
    // The texts and the picture of the pinned widget take other sizes.
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LanguageChange:
        dropSizeHint();
        break;
    default:
        break;
    }
}

int PinnedViewMiniatureButton::pinnedWidgetPixmapHeight() const
{
    return m_pixmapHeight;
}

QRect PinnedViewMiniatureButton::pictureRect() const
{
    // Example: a contents rect of 100x80 at the origin with a display-type height of 14 gives t =
    // (4,4) 92x72, and the picture starts at y = 4 + 14 + 4 = 22, 92 wide.
    const QRect t = contentsRect().adjusted(itemSpacing, itemSpacing, -itemSpacing, -itemSpacing);
    const QString name = m_view ? m_view->displayType() : QString();
    const int h1 = fontMetrics().size(Qt::TextShowMnemonic, name).height();
    return QRect(t.left(), t.top() + h1 + itemSpacing, qMax(1, t.width()), qMax(1, m_pixmapHeight));
}

int PinnedViewMiniatureButton::pinnedWidgetHintHeight() const
{
    QWidget *pinned = m_view ? m_view->pinnedUserInterface() : nullptr;
    return pinned ? pinned->sizeHint().height() : 0;
}

QSize PinnedViewMiniatureButton::sizeHint() const
{
    if (m_hintWidth >= 0 && m_hintHeight >= 0)
        return QSize(m_hintWidth, m_hintHeight);

    // The pinned widget is re-polished so its size hint reflects the current style before it sets
    // the width.
    ensurePolished();
    QWidget *pinned = m_view ? m_view->pinnedUserInterface() : nullptr;
    if (pinned) {
        style()->unpolish(pinned);
        style()->polish(pinned);
    }
    const QString name = m_view ? m_view->displayType() : QString();
    const int h1 = fontMetrics().size(Qt::TextShowMnemonic, name).height();
    const int h2 = fontMetrics().size(Qt::TextShowMnemonic, m_caption).height();
    const QSize content(pinned ? pinned->sizeHint().width() : 0, h1 + m_pixmapHeight + h2 + 16);

    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.rect = QRect(QPoint(0, 0), content);
    // The style adds its own tool-button margins around the content, and globalStrut sets a lower
    // bound.
    const QSize size = style()->sizeFromContents(QStyle::CT_ToolButton, &option, content, this)
                               .expandedTo(QApplication::globalStrut());
    m_hintWidth = size.width();
    m_hintHeight = size.height();
    return size;
}

void PinnedViewMiniatureButton::paintEvent(QPaintEvent *event)
{
    if (m_error) {
        // Filled before the base painting, so the button's frame and the texts land on top of the
        // red.
        QPainter background(this);
        background.fillRect(rect(), errorColor);
    }
    QToolButton::paintEvent(event);
    if (!m_view)
        return;

    const QRect picture = pictureRect();
    QPixmap pixmap(picture.size());
    pixmap.fill(Qt::transparent);
    if (QWidget *pinned = m_view->pinnedUserInterface()) {
        // Resized to the pixmap so its layout fills the picture; only the widget and its children
        // are drawn, so unpainted areas stay transparent.
        pinned->resize(pixmap.size());
        pinned->render(&pixmap, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
    }
    {
        QPainter outline(&pixmap);
        outline.setPen(outlineColor);
        // One pixel less in each dimension keeps the right and bottom strokes inside the pixmap.
        outline.drawRoundedRect(QRect(0, 0, pixmap.width() - 1, pixmap.height() - 1), 2, 2,
                                Qt::AbsoluteSize);
    }

    QStylePainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QRect t = contentsRect().adjusted(itemSpacing, itemSpacing, -itemSpacing, -itemSpacing);
    const int h2 = fontMetrics().size(Qt::TextShowMnemonic, m_caption).height();
    painter.drawItemText(t, textFlags, palette(), true, m_view->displayType());
    painter.drawItemPixmap(picture, textFlags, pixmap);
    // The caption sits below the picture's full height plus one spacing, matching the height
    // sizeHint reserves for it.
    const QRect captionRect(t.left(), picture.top() + m_pixmapHeight + itemSpacing, t.width(), h2);
    painter.drawItemText(captionRect, textFlags, palette(), true, m_caption);
}
