#include "ui/viewbase/widesttextlabel.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// A line's width as the label lays it out, and wide enough for its glyphs' ink.
int inkWidth(const QFontMetrics &metrics, const QString &text)
{
    return std::max({metrics.horizontalAdvance(text), metrics.boundingRect(text).width(),
                     metrics.boundingRect(QRect(), Qt::TextSingleLine, text).width()});
}

} // namespace

WidestTextLabel::WidestTextLabel(QWidget *parent)
    : QLabel(parent)
{ }

void WidestTextLabel::setReservedTexts(const QStringList &texts)
{
    if (texts == m_reserved)
        return;
    m_reserved = texts;
    updateGeometry();
}

QSize WidestTextLabel::sizeHint() const
{
    return reserving(QLabel::sizeHint());
}

QSize WidestTextLabel::minimumSizeHint() const
{
    return reserving(QLabel::minimumSizeHint());
}

QSize WidestTextLabel::reserving(QSize hint) const
{
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (const QString &text : m_reserved)
        widest = std::max(widest, inkWidth(metrics, text));
    // The label's own hint holds the shown text and the frame, margins and indent around it.
    const int shown = metrics.boundingRect(QRect(), Qt::TextSingleLine, text()).width();
    if (widest > shown)
        hint.rwidth() += widest - shown;
    return hint;
}
