/*
 * A Qwt plot with a configurable grid, a checkable legend and a panner on its canvas. Property
 * setters store into the private record and emit change signals that the constructor connects to
 * drawLegend, drawBackground or drawGrid; the legend position and the visible-item count are
 * stored without a signal and are only read later. The legend keeps at most a set number of curve
 * labels checked through checkedLabels and disables the others once that number is reached. For
 * panning, drawPix renders the visible curves and the grid into a picture three canvases wide and
 * high and hands it to the panner.
 */
#include "orvexplotwidget/orvexplotwidget.h"

#include "orvexplotwidget/plotpanner.h"

#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_map.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>

#include <cmath>

namespace {

// %1 takes the colour name from drawBackground.
const char canvasStyleSheet[] = "QWidget { background-color: %1; border: 1px solid #dbdbdb; }";
const char enabledLabelStyleSheet[] = "QwtLegendLabel{color:rgba(0, 0, 0, 1);}";
const char disabledLabelStyleSheet[] = "QwtLegendLabel{color:rgba(0, 0, 0, 0.54);}";

// The initial limit on checked legend labels and on curves that addCurve leaves visible.
constexpr int defaultLegendVisibleItemsCount = 4;
// Read by drawGrid for both axes; drawPix widens the major count for its picture.
constexpr int maxMajorSteps = 5;
constexpr int maxMinorSteps = 2;
// The pre-rendered picture is this many canvases wide and high, the canvas in its middle.
constexpr int pictureScale = 3;

// Qwt keeps each tick label it has written until the scale changes, in the number format of
// the locale it was written in; a language switch brings another format (group and decimal
// marks). The axes' draws can be told to write their labels again.
class AxisScaleDraw : public QwtScaleDraw
{
public:
    // Exposes Qwt's protected cache reset so relabelAxes can call it.
    void relabel() { invalidateCache(); }
};

} // namespace

class OrvexPlotWidget::OrvexPlotWidgetPrivate
{
public:
    virtual ~OrvexPlotWidgetPrivate() = default;

    bool legendVisible = false;
    QwtLegend *legend = nullptr;
    // These maps serve only drawPix's picture and never the plot's own canvas maps.
    QwtScaleMap xMap;
    QwtScaleMap yMap;
    // A value member attached in the constructor, so the plot draws it like any other item.
    QwtPlotGrid grid;
    QwtPlot::LegendPosition legendPosition = QwtPlot::BottomLegend;
    PlotPanner *panner = nullptr;
    QColor backgroundColor = Qt::white;
    bool minorXGridLineVisible = true;
    bool minorYGridLineVisible = true;
    bool majorXGridLineVisible = true;
    bool majorYGridLineVisible = true;
    // Curves added through addCurve; removeCurve and clearCurves detach and delete them.
    QList<QwtPlotCurve *> curves;
};

OrvexPlotWidget::OrvexPlotWidget(QWidget *parent)
    : QwtPlot(parent)
    , d(new OrvexPlotWidgetPrivate)
{
    // Every axis gets an AxisScaleDraw so relabelAxes can find it by dynamic_cast; an axis given
    // another draw later is not relabelled.
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
        setAxisScaleDraw(axis, new AxisScaleDraw);
    d->panner = new PlotPanner(canvas());
    d->grid.attach(this);
    d->panner->setMouseButton(Qt::LeftButton);

    // UniqueConnection keeps a repeated connect from running a slot twice per signal.
    connect(this, &OrvexPlotWidget::legendVisibleChanged, this, &OrvexPlotWidget::drawLegend,
            Qt::UniqueConnection);
    connect(this, &OrvexPlotWidget::backgroundColorChanged, this, &OrvexPlotWidget::drawBackground,
            Qt::UniqueConnection);
    connect(this, &OrvexPlotWidget::minorXGridLineVisibleChanged, this, &OrvexPlotWidget::drawGrid,
            Qt::UniqueConnection);
    connect(this, &OrvexPlotWidget::minorYGridLineVisibleChanged, this, &OrvexPlotWidget::drawGrid,
            Qt::UniqueConnection);
    connect(this, &OrvexPlotWidget::majorXGridLineVisibleChanged, this, &OrvexPlotWidget::drawGrid,
            Qt::UniqueConnection);
    connect(this, &OrvexPlotWidget::majorYGridLineVisibleChanged, this, &OrvexPlotWidget::drawGrid,
            Qt::UniqueConnection);

    // The setters emit only on a change, so these calls apply the initial values directly; with
    // the legend hidden, drawLegend(false) inserts no legend.
    drawLegend(d->legendVisible);
    drawBackground(d->backgroundColor);
    drawGrid();
    // Also applies the font to the bottom and left axes and their titles.
    setFont(QFont());
    m_legendVisibleItemsCount = defaultLegendVisibleItemsCount;
}

OrvexPlotWidget::~OrvexPlotWidget()
{
    // The grid is a member of the private record and must leave the plot before the plot's
    // own destructor deletes the items still attached to it.
    checkedLabels.clear();
    d.reset();
}

bool OrvexPlotWidget::legendVisible() const
{
    return d->legendVisible;
}

QColor OrvexPlotWidget::backgroundColor() const
{
    return d->backgroundColor;
}

bool OrvexPlotWidget::minorXGridLineVisible() const
{
    return d->minorXGridLineVisible;
}

bool OrvexPlotWidget::minorYGridLineVisible() const
{
    return d->minorYGridLineVisible;
}

bool OrvexPlotWidget::majorXGridLineVisible() const
{
    return d->majorXGridLineVisible;
}

bool OrvexPlotWidget::majorYGridLineVisible() const
{
    return d->majorYGridLineVisible;
}

QwtPlot::LegendPosition OrvexPlotWidget::legendPosition() const
{
    return d->legendPosition;
}

PlotPanner *OrvexPlotWidget::panner() const
{
    return d->panner;
}

int OrvexPlotWidget::curveCount() const
{
    return d->curves.size();
}

QwtPlotCurve *OrvexPlotWidget::curve(int index) const
{
    // An index outside the list yields nullptr instead of asserting.
    if (index < 0 || index >= d->curves.size())
        return nullptr;
    return d->curves.at(index);
}

int OrvexPlotWidget::legendVisibleItemsCount() const
{
    return m_legendVisibleItemsCount;
}

void OrvexPlotWidget::setLegendVisible(bool visible)
{
    // An equal value returns early, so neither the signal nor the redraw runs.
    if (d->legendVisible == visible)
        return;
    d->legendVisible = visible;
    emit legendVisibleChanged(visible);
}

void OrvexPlotWidget::setBackgroundColor(const QColor &backgroundColor)
{
    if (d->backgroundColor == backgroundColor)
        return;
    d->backgroundColor = backgroundColor;
    emit backgroundColorChanged(backgroundColor);
}

void OrvexPlotWidget::setLegendPosition(QwtPlot::LegendPosition position)
{
    if (d->legendPosition == position)
        return;
    // Only stored: a legend already shown stays where it is until drawLegend inserts a new one.
    d->legendPosition = position;
}

void OrvexPlotWidget::setMinorXGridLineVisible(bool visible)
{
    if (d->minorXGridLineVisible == visible)
        return;
    d->minorXGridLineVisible = visible;
    emit minorXGridLineVisibleChanged(visible);
}

void OrvexPlotWidget::setMinorYGridLineVisible(bool visible)
{
    if (d->minorYGridLineVisible == visible)
        return;
    d->minorYGridLineVisible = visible;
    emit minorYGridLineVisibleChanged(visible);
}

void OrvexPlotWidget::setMajorXGridLineVisible(bool visible)
{
    if (d->majorXGridLineVisible == visible)
        return;
    d->majorXGridLineVisible = visible;
    emit majorXGridLineVisibleChanged(visible);
}

void OrvexPlotWidget::setMajorYGridLineVisible(bool visible)
{
    if (d->majorYGridLineVisible == visible)
        return;
    d->majorYGridLineVisible = visible;
    emit majorYGridLineVisibleChanged(visible);
}

void OrvexPlotWidget::setLegendVisibleItemsCount(int count)
{
    if (m_legendVisibleItemsCount == count)
        return;
    // Only stored: labels already checked beyond a lowered limit stay checked until the next
    // legendUpdate or toggle.
    m_legendVisibleItemsCount = count;
}

void OrvexPlotWidget::setFont(const QFont &font)
{
    QWidget::setFont(font);
    setAxisFont(QwtPlot::xBottom, font);
    setAxisFont(QwtPlot::yLeft, font);
    // Titles are copied, given the font and set back, because axisTitle returns a copy.
    for (const int axis : {int(QwtPlot::xBottom), int(QwtPlot::yLeft)}) {
        QwtText title = axisTitle(axis);
        title.setFont(font);
        setAxisTitle(axis, title);
    }
    // Without a legend there are no labels to update.
    if (d->legend) {
        for (QwtLegendLabel *label : curveLegendLabels())
            label->setFont(font);
    }
}

void OrvexPlotWidget::changeEvent(QEvent *event)
{
    QwtPlot::changeEvent(event);
    // The base class handles the event first, and only language and locale changes rewrite the
    // labels.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange)
        relabelAxes();
}

void OrvexPlotWidget::relabelAxes()
{
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
        if (auto *draw = dynamic_cast<AxisScaleDraw *>(axisScaleDraw(axis)))
            draw->relabel();
        // New texts may have another width: the axis lays its labels out again and asks the
        // plot for the room they take.
        QwtScaleWidget *scale = axisWidget(axis);
        scale->setAlignment(scale->alignment());
    }
    // The layout is redone after all axes changed, then one replot shows the new labels.
    updateLayout();
    replot();
}

QwtLegendLabel *OrvexPlotWidget::legendLabel(QwtPlotItem *item) const
{
    if (!d->legend || !item)
        return nullptr;
    // The legend widget is found from the item's info; qobject_cast yields nullptr if it is not a
    // label.
    return qobject_cast<QwtLegendLabel *>(d->legend->legendWidget(itemToInfo(item)));
}

QList<QwtLegendLabel *> OrvexPlotWidget::curveLegendLabels() const
{
    QList<QwtLegendLabel *> labels;
    // Only curve items count, and curves without a legend label are skipped.
    const QwtPlotItemList items = itemList(QwtPlotItem::Rtti_PlotCurve);
    for (QwtPlotItem *item : items) {
        if (QwtLegendLabel *label = legendLabel(item))
            labels.append(label);
    }
    return labels;
}

void OrvexPlotWidget::drawGrid()
{
    d->grid.enableX(d->majorXGridLineVisible);
    d->grid.enableY(d->majorYGridLineVisible);
    d->grid.enableXMin(d->minorXGridLineVisible);
    d->grid.enableYMin(d->minorYGridLineVisible);

    const QBrush brush(Qt::gray, Qt::SolidPattern);
    d->grid.setMajorPen(QPen(brush, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Width 0 gives Qt's cosmetic pen, one pixel wide at any scale.
    d->grid.setMinorPen(QPen(brush, 0.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));

    // The step limits apply to the bottom and left axes only.
    setAxisMaxMajor(QwtPlot::xBottom, maxMajorSteps);
    setAxisMaxMajor(QwtPlot::yLeft, maxMajorSteps);
    setAxisMaxMinor(QwtPlot::xBottom, maxMinorSteps);
    setAxisMaxMinor(QwtPlot::yLeft, maxMinorSteps);
}

void OrvexPlotWidget::drawBackground(const QColor &backgroundColor)
{
    canvas()->setStyleSheet(
            QString::fromLatin1(canvasStyleSheet).arg(backgroundColor.name(), 0, QLatin1Char(' ')));
    replot();
}

void OrvexPlotWidget::drawLegend(bool visible)
{
    if (visible) {
        // A new legend is built on each show; Checkable mode lets the user toggle curves through
        // legendCheckedHandler.
        d->legend = new QwtLegend(this);
        d->legend->setDefaultItemMode(QwtLegendData::Checkable);
        connect(d->legend, &QwtLegend::checked, this, &OrvexPlotWidget::legendCheckedHandler,
                Qt::UniqueConnection);
        insertLegend(d->legend, d->legendPosition, -1.0);
        // Checks the first labels up to the limit on the new legend.
        legendUpdate();
        return;
    }

    if (d->legend)
        disconnect(d->legend, &QwtLegend::checked, this, &OrvexPlotWidget::legendCheckedHandler);
    // With the pointer cleared, legendLabel, setFont and legendUpdate skip the legend until it is
    // shown again.
    insertLegend(nullptr, d->legendPosition, -1.0);
    d->legend = nullptr;
    // The labels went with the legend.
    checkedLabels.clear();
}

void OrvexPlotWidget::legendUpdate()
{
    if (!d->legend || !d->legendVisible)
        return;

    replot();
    // The checked set is rebuilt from scratch in item order: with a limit of 4 and 6 curves the
    // first four are checked and the last two disabled; with 3 curves all are checked and none
    // disabled.
    checkedLabels.clear();
    for (QwtLegendLabel *label : curveLegendLabels()) {
        if (checkedLabels.size() < m_legendVisibleItemsCount && !checkedLabels.contains(label)) {
            checkedLabels.append(label);
            label->setChecked(true);
        }
        label->setFont(font());
    }
    // Labels beyond the limit are not unchecked, only disabled.
    if (checkedLabels.size() >= m_legendVisibleItemsCount)
        setLegendItemsEnable(false);
}

void OrvexPlotWidget::setLegendItemsEnable(bool enable)
{
    for (QwtLegendLabel *label : curveLegendLabels()) {
        // Enabling restores every label, whereas disabling leaves checked labels usable so they
        // can still be unchecked.
        if (enable) {
            label->setEnabled(true);
            label->setStyleSheet(QString::fromLatin1(enabledLabelStyleSheet));
        } else if (!checkedLabels.contains(label)) {
            label->setEnabled(false);
            label->setStyleSheet(QString::fromLatin1(disabledLabelStyleSheet));
        }
    }
}

// The third argument, the label index, is not needed because the item comes from the info.
void OrvexPlotWidget::legendCheckedHandler(const QVariant &itemInfo, bool on, int)
{
    QwtPlotItem *item = infoToItem(itemInfo);
    if (!item)
        return;

    if (QwtLegendLabel *label = legendLabel(item)) {
        if (on) {
            // A label already in the set is not added twice, so it is counted only once against
            // the limit.
            if (!checkedLabels.contains(label))
                checkedLabels.append(label);
            if (checkedLabels.size() >= m_legendVisibleItemsCount)
                setLegendItemsEnable(false);
        } else {
            checkedLabels.removeAll(label);
            // Dropping below the limit re-enables every label.
            if (checkedLabels.size() < m_legendVisibleItemsCount)
                setLegendItemsEnable(true);
        }
    }
    // The curve follows the check state even when no label is found for it.
    item->setVisible(on);
    replot();
}

QwtPlotCurve *OrvexPlotWidget::addCurve(const QString &title)
{
    // The curve is created here and then owned through the curve list.
    return addCurve(new QwtPlotCurve(title));
}

QwtPlotCurve *OrvexPlotWidget::addCurve(QwtPlotCurve *curve)
{
    if (!curve)
        return nullptr;
    curve->attach(this);
    // The curve is attached before legendUpdate, so its label already takes part in the check.
    legendUpdate();
    d->curves.append(curve);
    // Curves past the limit start hidden: with a limit of 4 the fifth curve is hidden as it is
    // added.
    if (d->curves.size() > m_legendVisibleItemsCount && curve->isVisible())
        curve->setVisible(false);
    return curve;
}

void OrvexPlotWidget::removeCurve(int index)
{
    if (index < 0 || index >= d->curves.size())
        return;

    // The label is looked up while the curve is still attached, since detaching removes it from
    // the legend.
    QwtPlotCurve *curve = d->curves.takeAt(index);
    // The label dies with the curve; keeping it would count a curve that is gone against the
    // limit and leave the remaining labels disabled.
    if (QwtLegendLabel *label = legendLabel(curve))
        checkedLabels.removeAll(label);
    curve->detach();
    delete curve;

    // Re-enabling is only needed when a legend holds labels.
    if (d->legend && checkedLabels.size() < m_legendVisibleItemsCount)
        setLegendItemsEnable(true);
}

void OrvexPlotWidget::clearCurves()
{
    for (QwtPlotCurve *curve : qAsConst(d->curves)) {
        curve->detach();
        delete curve;
    }
    d->curves.clear();
    // The curves' labels went with them, so the checked set empties.
    checkedLabels.clear();
}

void OrvexPlotWidget::drawPix()
{
    // p1 and p2 are the canvas pixel bounds and s1 and s2 the visible scale bounds of each axis.
    const QwtScaleMap bottomMap = canvasMap(QwtPlot::xBottom);
    const QwtScaleMap leftMap = canvasMap(QwtPlot::yLeft);
    const double px = std::abs(bottomMap.p2() - bottomMap.p1());
    const double py = std::abs(leftMap.p2() - leftMap.p1());
    const double sx = std::abs(bottomMap.s2() - bottomMap.s1());
    const double sy = std::abs(leftMap.s2() - leftMap.s1());

    const int w = canvas()->width();
    const int h = canvas()->height();
    // The panner gets the canvas size even when no picture is drawn.
    d->panner->setOffsets(w, h);

    // Without pixels or without a scale range there is nothing to widen or to draw.
    if (w <= 0 || h <= 0 || px <= 0.0 || py <= 0.0 || sx <= 0.0 || sy <= 0.0)
        return;

    const int pw = pictureScale * w;
    const int ph = pictureScale * h;
    QPixmap picture(pw, ph);
    picture.fill(d->backgroundColor);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);

    // The scale range is widened on each side so the visible range falls in the picture's middle
    // third: with 300 px, pictureScale 3 and range [0,10], ex is 600·10/600 = 10, giving [-10,20]
    // over 900 px, still 30 px per unit.
    const double ex = (pw - px) * sx / (2 * px);
    const double xMin = bottomMap.s1() - ex;
    const double xMax = bottomMap.s2() + ex;
    d->xMap.setScaleInterval(xMin, xMax);
    d->xMap.setPaintInterval(0, pw);

    const double ey = (ph - py) * sy / (2 * py);
    const double yMin = leftMap.s1() - ey;
    const double yMax = leftMap.s2() + ey;
    d->yMap.setScaleInterval(yMin, yMax);
    // The paint interval runs from ph to 0 so larger values lie higher in the picture.
    d->yMap.setPaintInterval(ph, 0);

    // The drawing area is one pixel wider and higher than the picture.
    const QRectF area(0, 0, pw + 1, ph + 1);
    for (QwtPlotCurve *curve : qAsConst(d->curves)) {
        // Hidden curves are left out; the range 0 to -1 draws every point of a series.
        if (curve->isVisible())
            curve->drawSeries(&painter, d->xMap, d->yMap, area, 0, -1);
    }

    // The major step limit is scaled to the wider range plus two: a limit of 5 gives 17, keeping
    // about the canvas's tick density across the picture.
    d->grid.setYDiv(
            axisScaleEngine(QwtPlot::yLeft)
                    ->divideScale(yMin, yMax, pictureScale * axisMaxMajor(QwtPlot::yLeft) + 2,
                                  axisMaxMinor(QwtPlot::yLeft), axisStepSize(QwtPlot::yLeft)));
    d->grid.setXDiv(
            axisScaleEngine(QwtPlot::xBottom)
                    ->divideScale(xMin, xMax, pictureScale * axisMaxMajor(QwtPlot::xBottom) + 2,
                                  axisMaxMinor(QwtPlot::xBottom), axisStepSize(QwtPlot::xBottom)));

    // The grid is drawn after the curves, without antialiasing, so it lies on top with crisp
    // lines.
    painter.setRenderHint(QPainter::Antialiasing, false);
    d->grid.draw(&painter, d->xMap, d->yMap, area);
    painter.end();

    d->panner->setPixmap(picture);
}

bool OrvexPlotWidget::eventFilter(QObject *object, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        Qt::MouseButton button = Qt::NoButton;
        d->panner->getMouseButton(button);
        // The picture is rendered only for a press with the panner's button while the panner is
        // enabled, so the pan starts from a fresh picture.
        if (static_cast<QMouseEvent *>(event)->button() == button && d->panner->isEnabled())
            drawPix();
        return QwtPlot::eventFilter(object, event);
    }
    case QEvent::Resize: {
        // The base filter runs first so the plot handles the resize before the panner takes the
        // new size.
        QwtPlot::eventFilter(object, event);
        d->panner->resize(static_cast<QResizeEvent *>(event)->size());
        d->panner->setOffsets(canvas()->width(), canvas()->height());
        // During an active pan the picture is redrawn at the new size.
        if (d->panner->isActive())
            drawPix();
        QSize legendSize(0, 0);
        // Only a visible legend on the right reports its size; any other case reports (0, 0).
        if (d->legendVisible && d->legend && d->legendPosition == QwtPlot::RightLegend)
            legendSize = d->legend->size();
        emit legendSizeChanged(legendSize);
        // Returning true keeps the resize from going past this filter.
        return true;
    }
    default:
        return QwtPlot::eventFilter(object, event);
    }
}
