/*
 * Holds the two handles' values and positions for a RangeSlider and turns them into geometry,
 * input handling and painting through the widget's style. Every geometry question builds a
 * QStyleOptionSlider through initStyleOption, whose rectangle starts after the label strip, then
 * asks the style for the groove or handle rectangle. Mouse, drag and keyboard code convert pixels
 * or actions to steps and hand the result to the owner's setSpan. Painting draws the span, link
 * icon, labels, handles and middle marker from those same options, so labels and icon sit where
 * the style put the groove. labelStripWidth uses linkIconLeft, which needs the icons loadIcons
 * reads, since a null icon counts as zero width.
 */
#include "ui/viewbase/rangesliderprivate.h"

#include "ui/viewbase/commonfunctions.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {

// Labels never get less room than this, whatever their text; a vertical strip grows past it only
// when the labels would otherwise reach the link icon.
constexpr int minimumLabelStripWidth = 75;
// Between a label and the link icon, or the slider in a horizontal one.
constexpr int labelGap = 4;
// From the groove to the link icon's middle.
constexpr int linkIconOffset = 15;

// A control icon from the resource folder of the theme current at the call, so the path changes
// only when loadIcons runs again.
QString iconPath(const char *name)
{
    const QString theme = currentThemeFolderName();
    return QStringLiteral(":/icons/%1/control/%2").arg(theme, QLatin1String(name));
}

QBrush highlightBrush(const QColor &highlight, const QRect &rect, Qt::Orientation orientation)
{
    // Both stops carry the same colour, so the brush fills as one tone slightly darker than the
    // highlight; the axis runs across the groove, top to bottom when horizontal, left to right
    // when vertical.
    QLinearGradient gradient;
    if (orientation == Qt::Horizontal) {
        gradient.setStart(rect.center().x(), rect.top());
        gradient.setFinalStop(rect.center().x(), rect.bottom());
    } else {
        gradient.setStart(rect.left(), rect.center().y());
        gradient.setFinalStop(rect.right(), rect.center().y());
    }
    const QColor colour = highlight.darker(108);
    gradient.setColorAt(0, colour);
    gradient.setColorAt(1, colour);
    return gradient;
}

} // namespace

// Icons are loaded at once, so the first layout can already measure them.
RangeSliderPrivate::RangeSliderPrivate(RangeSlider *owner)
    : q(owner)
{
    loadIcons();
}

void RangeSliderPrivate::initStyleOption(QStyleOptionSlider *option, SpanHandle handle) const
{
    initStyleOption(option, handle, labelStripWidth());
}

void RangeSliderPrivate::initStyleOption(QStyleOptionSlider *option, SpanHandle handle,
                                         int strip) const
{
    // upsideDown below reads the direction initFrom copied from the widget, so it must come before
    // direction is forced to left-to-right.
    option->initFrom(q);
    option->subControls = QStyle::SC_None;
    option->activeSubControls = QStyle::SC_None;
    option->orientation = q->orientation();
    option->maximum = q->maximum();
    option->minimum = q->minimum();
    option->tickPosition = q->tickPosition();
    option->tickInterval = q->tickInterval();
    // Horizontally, inversion and right-to-left layout cancel each other; vertically the minimum
    // goes to the bottom unless inverted. With direction then fixed to LeftToRight the style does
    // not mirror the slider a second time.
    option->upsideDown = q->orientation() == Qt::Horizontal
            ? q->invertedAppearance() != (option->direction == Qt::RightToLeft)
            : !q->invertedAppearance();
    option->direction = Qt::LeftToRight;
    // The span may reach beyond the scale; the style would place such a handle at the wrong
    // end (above the maximum at the minimum's end), so it is laid out at the end it passed.
    option->sliderPosition =
            std::clamp(handle == LowerHandle ? lowerPos : upperPos, q->minimum(), q->maximum());
    // sliderValue carries the committed value, sliderPosition the handle's current position, which
    // may differ from it.
    option->sliderValue = handle == LowerHandle ? lower : upper;
    option->singleStep = q->singleStep();
    option->pageStep = q->pageStep();
    if (q->orientation() == Qt::Horizontal)
        option->state |= QStyle::State_Horizontal;
    else
        option->state &= ~QStyle::State_Horizontal;
    // The slider part runs from the strip's right edge to the widget's last pixel.
    option->rect = QRect(QPoint(strip, 0), QPoint(q->width() - 1, q->height() - 1));
}

QString RangeSliderPrivate::labelText(double value) const
{
    // Two decimals and the unit: 25 with the default dimension gives "25.00 V".
    return QString::number(value, 'f', 2) + QLatin1Char(' ') + dimension;
}

int RangeSliderPrivate::labelStripWidth() const
{
    const QFontMetrics metrics = q->fontMetrics();
    // Only the texts of the scale's two ends are measured.
    const int widest = std::max(metrics.horizontalAdvance(labelText(minimumValue)),
                                metrics.horizontalAdvance(labelText(maximumValue)));
    // Horizontally the labels stand left of the slider: widest 60 px gives max(75, 64) = 75,
    // widest 90 px gives 94.
    if (q->orientation() == Qt::Horizontal)
        return std::max(minimumLabelStripWidth, widest + labelGap);
    // The icon keeps its place beside the groove, which moves with the strip. The style may
    // centre the groove in the slider's part: measured with that part at its hinted width, the
    // least a layout gives it.
    QStyleOptionSlider option;
    initStyleOption(&option, UpperHandle, minimumLabelStripWidth);
    option.rect.setWidth(q->QSlider::sizeHint().width());
    const int iconLeft = linkIconLeft(option);
    // The icon moves right by as much as the strip grows past 75, so the label's right edge,
    // labelGap left of the icon, clears widest from x = 0 once strip = 75 + widest + labelGap -
    // iconLeft. With widest 60 and iconLeft 90 that is 49, so 75 stays; with iconLeft 50 the strip
    // becomes 89.
    return std::max(minimumLabelStripWidth, minimumLabelStripWidth + widest + labelGap - iconLeft);
}

int RangeSliderPrivate::pick(const QPoint &point) const
{
    // The coordinate along the slider's axis, so callers treat both orientations alike.
    return q->orientation() == Qt::Horizontal ? point.x() : point.y();
}

int RangeSliderPrivate::pixelPosToRangeValue(int position) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
            q->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, q);
    const QRect handle =
            q->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, q);
    // The handle's travel: from the groove's start to where the handle's far edge meets the
    // groove's end.
    int start = 0;
    int end = 0;
    if (q->orientation() == Qt::Horizontal) {
        start = groove.x();
        end = groove.right() - handle.width() + 1;
    } else {
        start = groove.y();
        end = groove.bottom() - handle.height() + 1;
    }
    const int relative = std::max(position - start, start);
    return QStyle::sliderValueFromPosition(q->minimum(), q->maximum(), relative, end - start,
                                           option.upsideDown);
}

double RangeSliderPrivate::toUserValue(int step) const
{
    // Before the precision is set, or over an empty scale, every step is the minimum.
    if (q->maximum() == 0)
        return minimumValue;
    // Steps map linearly onto the user's range: with the default 0 to 100 and a maximum of 1000,
    // step 250 gives 25.0.
    return minimumValue + step * (maximumValue - minimumValue) / q->maximum();
}

void RangeSliderPrivate::handleMousePress(const QPoint &position, QStyle::SubControl &control,
                                          int value, SpanHandle handle)
{
    QStyleOptionSlider option;
    initStyleOption(&option, handle);
    // control is both input and output: the caller's previous hit is kept so the handle is
    // repainted only when the hit changes.
    const QStyle::SubControl previous = control;
    control = q->style()->hitTestComplexControl(QStyle::CC_Slider, &option, position, q);
    const QRect handleRect =
            q->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, q);
    if (control == QStyle::SC_SliderHandle) {
        pressValue = value;
        // Offset of the press from the handle's top-left corner, along the axis.
        handlePressOffset = pick(position - handleRect.topLeft());
        lastPressed = handle;
        q->setSliderDown(true);
    }
    // Repaints just the handle's rectangle, and only when the hit sub-control changed, e.g. from
    // the groove to the handle.
    if (control != previous)
        q->update(handleRect);
}

void RangeSliderPrivate::dragSpan(int position, bool grooveDrag)
{
    // Nothing moves while spanPressOffset is negative, nor over an empty or reversed scale, which
    // would divide by zero below.
    if (spanPressOffset < 0)
        return;
    const int range = q->maximum() - q->minimum();
    if (range <= 0)
        return;

    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
            q->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, q);
    const QRect handle =
            q->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, q);
    const bool horizontal = q->orientation() == Qt::Horizontal;
    const int grooveStart = horizontal ? groove.left() : groove.top();
    const int grooveEnd = horizontal ? groove.right() : groove.bottom();
    const int handleLength =
            horizontal ? handle.right() - handle.left() : handle.bottom() - handle.top();
    // Pixels the handle's leading edge can travel along the groove.
    const int usable = (grooveEnd - handleLength) - grooveStart;

    const int width = upper - lower;
    const int halfWidth = width / 2;
    // The scale is widened by half the span at both ends, as far as the span may reach.
    const int scaled = static_cast<int>(static_cast<double>(usable) / range * halfWidth
                                        + (position - spanPressOffset - grooveStart));
    // The virtual scale runs from minimum - halfWidth to maximum + halfWidth, range + width steps
    // long, at the real groove's pixels per step. Example: usable 200, range 100, width 20 give
    // length 240 and a half-span shift of 200 / 100 * 10 = 20 px.
    const int length = static_cast<int>(static_cast<double>(usable) * (range + width) / range);
    int newUpper = QStyle::sliderValueFromPosition(
            q->minimum() - halfWidth, q->maximum() + halfWidth, scaled, length, option.upsideDown);
    // The upper value never falls below half the span's width; a groove drag also keeps it at or
    // above the smaller of the current values, a handle drag at or above the minimum.
    if (grooveDrag) {
        newUpper = std::max(newUpper, std::max(std::min(lower, upper), halfWidth));
    } else {
        newUpper = std::max(newUpper, halfWidth);
        newUpper = std::max(newUpper, q->minimum());
    }
    // The span keeps its width as it moves: newUpper 40 with width 20 gives 20 to 40.
    const int newLower = std::max(newUpper - width, -halfWidth);
    q->setSpan(newLower, newUpper);
}

void RangeSliderPrivate::triggerAction(QAbstractSlider::SliderAction action, bool main)
{
    // The main actions move the keyboard handle, the others move the opposite one.
    const bool moveUpper =
            (main && keyboardHandle == UpperHandle) || (!main && keyboardHandle == LowerHandle);
    const int minimum = q->minimum();
    const int maximum = q->maximum();
    int value = moveUpper ? upper : lower;
    // keyboardAction stays true only while the owner's position setters run.
    keyboardAction = true;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        // Single steps stay within the scale; the other two actions go straight to its ends.
        value = std::clamp(value + q->singleStep(), minimum, maximum);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        value = std::clamp(value - q->singleStep(), minimum, maximum);
        break;
    case QAbstractSlider::SliderToMinimum:
        value = minimum;
        break;
    case QAbstractSlider::SliderToMaximum:
        value = maximum;
        break;
    default:
        break;
    }
    // In capped and linkable movement a handle stops at the other one instead of crossing it: the
    // upper moved to 30 with the lower at 40 stays at 40.
    if (movement == RangeSlider::CappedMovement || movement == RangeSlider::LinkableMovement)
        value = moveUpper ? std::max(value, lower) : std::min(value, upper);
    if (moveUpper)
        q->setUpperPosition(value);
    else
        q->setLowerPosition(value);
    keyboardAction = false;
    // The positions are committed as the span after the flag is cleared.
    q->setSpan(lowerPos, upperPos);
}

void RangeSliderPrivate::swapControls()
{
    // All paired fields are exchanged together, so values, positions, press states and the two
    // handle marks stay matched with each other.
    std::swap(lower, upper);
    std::swap(lowerPos, upperPos);
    std::swap(lowerPressed, upperPressed);
    lastPressed = lastPressed == LowerHandle ? UpperHandle : LowerHandle;
    keyboardHandle = keyboardHandle == LowerHandle ? UpperHandle : LowerHandle;
}

void RangeSliderPrivate::loadIcons()
{
    linkedIcon = QPixmap(iconPath("linked_range_slider.svg"));
    unlinkedIcon = QPixmap(iconPath("unlinked_range_slider.svg"));
}

void RangeSliderPrivate::takeColours()
{
    // Colours are copied at the call; the painters below use textColour when valid and the
    // palette's text colour otherwise.
    const QPalette palette = q->palette();
    textColour = palette.color(QPalette::Text);
    windowColour = palette.color(QPalette::Window);
    shadowColour = palette.color(QPalette::Shadow);
}

// The new bounds are not read here: the current span is set again, so setSpan sees it against the
// scale just set.
void RangeSliderPrivate::updateRange(int, int)
{
    q->setSpan(lower, upper);
}

void RangeSliderPrivate::movePressedHandle()
{
    // Commits positions only when the last pressed handle has moved away from its value; with no
    // handle pressed nothing happens.
    switch (lastPressed) {
    case LowerHandle:
        if (lowerPos != lower)
            q->setSpan(lowerPos, upperPos);
        break;
    case UpperHandle:
        if (upperPos != upper)
            q->setSpan(lowerPos, upperPos);
        break;
    default:
        break;
    }
}

void RangeSliderPrivate::drawSpan(QPainter *painter)
{
    // Nothing is drawn, icon included, while the span's middle lies below zero.
    const int middle = (lower + upper) / 2;
    if (middle < 0)
        return;

    QStyleOptionSlider option;
    initStyleOption(&option, LowerHandle);
    const QRect lowerRect =
            q->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, q);
    initStyleOption(&option, UpperHandle);
    const QRect upperRect =
            q->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, q);
    QRect groove =
            q->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, q);

    const bool horizontal = q->orientation() == Qt::Horizontal;
    QRect span;
    if (horizontal) {
        // The groove loses its last pixel across the axis, and the span, taken between the
        // handles' centres in either order, is clipped to it.
        groove.adjust(0, 0, 0, -1);
        const int from = std::min(lowerRect.center().x(), upperRect.center().x());
        const int to = std::max(lowerRect.center().x(), upperRect.center().x());
        span = QRect(QPoint(from, groove.top()), QPoint(to, groove.bottom()));
    } else {
        groove.adjust(0, 0, -1, 0);
        const int from = std::min(lowerRect.center().y(), upperRect.center().y());
        const int to = std::max(lowerRect.center().y(), upperRect.center().y());
        span = QRect(QPoint(groove.left(), from), QPoint(groove.right(), to));
    }
    span = span.intersected(groove);

    const QColor highlight = q->palette().color(QPalette::Highlight);
    painter->save();
    // A cosmetic pen (width 0) a shade darker than the fill outlines the span.
    QPen pen(highlight.darker(120), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter->setPen(pen);
    painter->setBrush(highlightBrush(highlight, span, q->orientation()));
    painter->drawRect(span);
    painter->restore();

    const QPixmap &icon = linked ? linkedIcon : unlinkedIcon;
    // The icon sits on the upper handle's line, 5 px above the span when the middle passed the
    // maximum, and at the top edge when the two values sum below zero.
    int centreY = upperRect.center().y();
    if (middle > q->maximum())
        centreY = span.top() - 5;
    if (lower + upper < 0)
        centreY = 0;
    // Sizes are in device-independent pixels, so a 32 px pixmap at ratio 2 takes 16 px.
    const QSize iconSize = icon.isNull() ? QSize(0, 0) : icon.size() / icon.devicePixelRatio();
    // Centred linkIconOffset left of the span's left edge; linkRect is set even when no icon is
    // drawn, at zero size.
    linkRect = QRect(QPoint(span.left() - linkIconOffset - iconSize.width() / 2,
                            centreY - iconSize.height() / 2),
                     iconSize);
    if (!icon.isNull())
        painter->drawPixmap(linkRect, icon);
}

int RangeSliderPrivate::linkIconLeft(const QStyleOptionSlider &option) const
{
    const QRect groove =
            q->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, q);
    const QPixmap &icon = linked ? linkedIcon : unlinkedIcon;
    const int iconWidth = icon.isNull() ? 0 : int(icon.width() / icon.devicePixelRatio());
    // For a vertical slider, whose span starts at the groove's left edge, this matches drawSpan's
    // placement: groove at 100 and a 16 px icon give 100 - 15 - 8 = 77.
    return groove.left() - linkIconOffset - iconWidth / 2;
}

void RangeSliderPrivate::drawLabels(QPainter *painter)
{
    const QFontMetrics metrics = q->fontMetrics();
    const QColor colour = textColour.isValid() ? textColour : q->palette().color(QPalette::Text);
    // The strip is measured once and shared by both labels so they line up.
    const int strip = labelStripWidth();
    painter->save();
    painter->setPen(colour);
    for (const SpanHandle handle : {LowerHandle, UpperHandle}) {
        // Labels show positions rather than committed values.
        const int step = handle == LowerHandle ? lowerPos : upperPos;
        const QString text = labelText(toUserValue(step));
        QStyleOptionSlider option;
        initStyleOption(&option, handle, strip);
        const QRect handleRect =
                q->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, q);
        const int width = metrics.horizontalAdvance(text);
        const int height = metrics.height();
        int right = 0;
        int top = 0;
        if (q->orientation() == Qt::Vertical) {
            // Clear of the link icon, which sits left of the span.
            right = linkIconLeft(option) - labelGap;
            top = handleRect.center().y() - height / 2;
        } else {
            // Horizontally the strip holds both labels, the lower above the upper.
            right = strip - labelGap;
            top = handle == LowerHandle ? q->height() / 2 - height : q->height() / 2;
        }
        // Keeps the text inside the widget; the inner max avoids an inverted clamp range when the
        // text is wider than the widget, leaving right = width so the text starts at x = 0.
        right = std::clamp(right, width, std::max(width, q->width() - 1));
        // Likewise vertically: a label taller than the widget is pinned to the top.
        top = std::clamp(top, 0, std::max(0, q->height() - height));
        painter->drawText(QRect(right - width, top, width, height),
                          Qt::AlignRight | Qt::AlignVCenter, text);
    }
    painter->restore();
}

void RangeSliderPrivate::drawHandle(QPainter *painter, SpanHandle handle)
{
    const int step = handle == LowerHandle ? lowerPos : upperPos;
    // Handles whose position lies outside 0 to the maximum are not drawn.
    if (step < 0 || step > q->maximum())
        return;
    QStyleOptionSlider option;
    initStyleOption(&option, handle);
    const QRect rect =
            q->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, q);
    const int l = rect.left();
    const int t = rect.top();
    const int r = rect.right();
    const int b = rect.bottom();
    const int c = l + static_cast<int>((r - l + 1) * 0.5);
    QPolygon polygon;
    // Both shapes reach 5 px left and 6 px right of the style's rectangle; the lower handle's top
    // edge is full width and its right side slants down to the middle, the upper one's top stops
    // at the middle and its right side slants out to full width at the bottom.
    if (handle == LowerHandle)
        polygon << QPoint(l - 5, t) << QPoint(r + 6, t) << QPoint(c, b + 1) << QPoint(l - 5, b + 1);
    else
        polygon << QPoint(l - 5, t) << QPoint(c, t) << QPoint(r + 6, b + 1) << QPoint(l - 5, b + 1);

    painter->save();
    painter->setPen(textColour.isValid() ? textColour : q->palette().color(QPalette::Text));
    painter->setBrush(
            highlightBrush(q->palette().color(QPalette::Highlight), rect, q->orientation()));
    painter->drawPolygon(polygon, Qt::OddEvenFill);
    painter->restore();
}

void RangeSliderPrivate::drawMarker(QPainter *painter)
{
    // The marker stands at the integer mean of the two values, e.g. 20 and 45 give 32, and is
    // skipped outside 0 to the maximum.
    const int step = (lower + upper) / 2;
    if (step < 0 || step > q->maximum())
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The option's handle is moved to the marker's step so the style gives the rectangle a handle
    // would have there.
    option.sliderPosition = step;
    option.sliderValue = step;
    const QRect rect =
            q->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, q);
    QPolygon triangle;
    // A triangle from the rectangle's left edge to a point 4 px right of it, at half height.
    triangle << QPoint(rect.left(), rect.top())
             << QPoint(rect.right() + 4, rect.top() + rect.height() / 2)
             << QPoint(rect.left(), rect.bottom() + 1);

    painter->save();
    painter->setPen(textColour.isValid() ? textColour : q->palette().color(QPalette::Text));
    painter->setBrush(
            highlightBrush(q->palette().color(QPalette::Highlight), rect, q->orientation()));
    painter->drawPolygon(triangle, Qt::OddEvenFill);
    painter->restore();
}
