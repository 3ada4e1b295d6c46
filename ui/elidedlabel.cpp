/*
 * Keeps what QLabel shows as a fitted copy of m_fullText. setFullText stores the text and sets its
 * one-line form as the tool tip, and elide() recomputes the shown text whenever the text, size,
 * font or style changes. Size hints are measured from the one-line form, but the minimum width is
 * capped at three letters and an ellipsis, so a layout may squeeze the label and elide() makes up
 * the difference.
 */
#include "ui/elidedlabel.h"

#include <QEvent>
#include <QFontMetrics>

ElidedLabel::ElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    // Plain text and no wrapping stop QLabel from reading markup or breaking lines itself, so
    // every line break shown is one that elide() chose.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedLabel::setFullText(const QString &text)
{
    if (text == m_fullText)
        return;
    m_fullText = text;
    setToolTip(oneLine());
    // sizeHint is measured from the text, so the layout has to ask for it again.
    updateGeometry();
    elide();
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QSize hint = QLabel::minimumSizeHint();
    const int few = fontMetrics().horizontalAdvance(QStringLiteral("MMM\u2026"));
    // The width is whichever is smaller, QLabel's own hint or three letters and an ellipsis; the
    // height is one line.
    return QSize(qMin(hint.width(), few), sizeHint().height());
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int width = fontMetrics().horizontalAdvance(oneLine()) + 2 * margin() + margins.left()
            + margins.right();
    // Asks for one line's height: a second line only takes room the label already has.
    return QSize(width, fontMetrics().height() + 2 * margin() + margins.top() + margins.bottom());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        elide();
    }
}

QString ElidedLabel::oneLine() const
{
    return QString(m_fullText).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void ElidedLabel::elide()
{
    const QFontMetrics metrics = fontMetrics();
    const int room = qMax(0, contentsRect().width() - 2 * margin());
    const QStringList lines = m_fullText.split(QLatin1Char('\n'));
    // A single line, or several lines whose one-line form fits in the room, is shown on one line
    // with its newlines turned into spaces.
    if (lines.size() < 2 || metrics.horizontalAdvance(oneLine()) <= room) {
        QLabel::setText(metrics.elidedText(oneLine(), Qt::ElideRight, room));
        return;
    }
    if (contentsRect().height() - 2 * margin() >= lines.size() * metrics.lineSpacing()) {
        QStringList shown;
        for (const QString &line : lines)
            shown << metrics.elidedText(line, Qt::ElideRight, room);
        QLabel::setText(shown.join(QLatin1Char('\n')));
        return;
    }
    // Too low for the lines one under the other: the last reads whole where it fits with a
    // few letters of the others before it.
    const QString last = QLatin1Char(' ') + lines.last();
    // With room 200 and a last line " Beta" 40 wide, before is 160, so the other lines, joined by
    // spaces, are elided to 160 and " Beta" follows them. If before is narrower than five letters
    // and an ellipsis, the whole one-line form is elided instead.
    const int before = room - metrics.horizontalAdvance(last);
    const QString others = QStringList(lines.mid(0, lines.size() - 1)).join(QLatin1Char(' '));
    if (before < metrics.horizontalAdvance(QStringLiteral("MMMMM\u2026"))) {
        QLabel::setText(metrics.elidedText(oneLine(), Qt::ElideRight, room));
        return;
    }
    QLabel::setText(metrics.elidedText(others, Qt::ElideRight, before) + last);
}
