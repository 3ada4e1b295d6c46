// The plot's zoom, grid and marker operations: what part of the record is seen and how the
// plot is dressed. The record path and dragging are in customplot.cpp.
#include "views/oscilloscope/customplot.h"

#include "views/oscilloscope/customscaleitem.h"

#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_scaleitem.h>
#include <qwt_scale_div.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Zoom ratios come from tables and wheel steps; one that is zero or not finite would leave no
// sample spacing to draw with.
bool usableFactor(double factor)
{
    // NaN fails the first comparison, and infinities fail the second.
    return factor > 0.0 && std::isfinite(factor);
}

// Bounds and tick positions come from gridTicks. No medium ticks are set, so each grid line is
// either major or minor.
QwtScaleDiv scaleDivision(int majors, int minors, double step)
{
    const GridTicks ticks = gridTicks(majors, minors, step);
    return QwtScaleDiv(ticks.lower, ticks.upper, ticks.minorTicks, QList<double>(),
                       ticks.majorTicks);
}

QwtPlotScaleItem *centreScale(QwtScaleDraw::Alignment alignment, QwtPlot *plot)
{
    // Position 0.0 places the scale through the canvas at the other axis's zero, not on the
    // border.
    auto *item = new QwtPlotScaleItem(alignment, 0.0);
    item->setScaleDraw(new CustomScaleItem(alignment));
    item->attach(plot);
    return item;
}

} // namespace

ViewCorrection CustomPlot::keepSamplesInView()
{
    // The corrected position is adopted before returning, so xZoom can test whether the correction
    // ran out of room and still find the plot already moved.
    const ViewCorrection correction = ::keepSamplesInView(geometry(), positionStep);
    position = correction.position;
    return correction;
}

void CustomPlot::setXDivisions(QVector<double> divisions)
{
    xDivisions = std::move(divisions);
    // Clamps the index to the new table: index 7 in a table of 5 becomes 4, and an empty table
    // gives 0 rather than -1.
    if (xZoomIndex >= xDivisions.size())
        xZoomIndex = std::max(xDivisions.size() - 1, 0);
}

void CustomPlot::setDefaultXZoom(int index)
{
    if (index < 0 || index >= xDivisions.size())
        return;
    // Moves only the index; the zoom factor, view and plot stay as they are until the next zoom.
    xZoomIndex = index;
}

void CustomPlot::changeXZoom(int index)
{
    // Old time per division over the new one: going from 1 ms to 2 ms gives 0.5, halving
    // xZoomFactor. An old index outside the table divides the new entry by itself, giving 1. index
    // must be within the table.
    const double ratio = xDivisions.value(xZoomIndex, xDivisions.at(index)) / xDivisions.at(index);
    // An unusable ratio or product leaves the factor alone, but the index still moves.
    if (usableFactor(ratio) && usableFactor(xZoomFactor * ratio))
        xZoomFactor *= ratio;
    xZoomIndex = index;
    // Without a record there is nothing to keep in view, and a place found for samples that
    // do not exist would hold the first real record out of sight.
    if (!isDataEmpty())
        keepSamplesInView();
    placeTimeLine();
}

void CustomPlot::setXZoom(int index)
{
    if (index < 0 || index >= xDivisions.size())
        return;
    changeXZoom(index);
    replot();
}

void CustomPlot::xZoomIn()
{
    // Index 0 has no entry below it.
    if (xZoomIndex < 1 || xDivisions.isEmpty())
        return;
    changeXZoom(xZoomIndex - 1);
    forcedReplot();
}

void CustomPlot::xZoomOut()
{
    // An empty table gives size - 1 == -1, so index 0 returns here too.
    if (xZoomIndex >= xDivisions.size() - 1)
        return;
    changeXZoom(xZoomIndex + 1);
    forcedReplot();
}

void CustomPlot::setAutoXScale()
{
    // A new automatic scale starts from an undragged record.
    position = 0.0;
    const int index =
            autoScaleIndex(xDivisions, xZoomIndex, division.horizontalMajor, scanTime, period);
    // A negative index means no table entry is chosen; the zoom stays and only the offset is
    // renewed.
    if (index < 0) {
        updateOffset();
        return;
    }
    setXZoom(index);
    emit autoXZoomChanged(xZoomIndex);
}

void CustomPlot::autoXScale()
{
    setAutoXScale();
    forcedReplot();
}

void CustomPlot::xZoom(double factor)
{
    if (!usableFactor(factor) || !usableFactor(xZoomFactor * factor))
        return;
    // Taken at the old factor, so the time line is moved only when the zoom really shifts the
    // trigger.
    const double triggerBefore = geometry().triggerX(timeStart);
    xZoomFactor *= factor;
    // Without a record the factor is still stored, and the next record is drawn at it.
    if (isDataEmpty())
        return;

    const ViewCorrection correction = keepSamplesInView();
    // When no position keeps enough samples in view, fewer than 10, the zoom falls back to table
    // entry 2, or to the last entry of a shorter table (index 1 for two entries).
    if (correction.exhausted && correction.window.count() < 10 && !xDivisions.isEmpty()) {
        setXZoom(std::min(2, xDivisions.size() - 1));
        emit autoXZoomChanged(xZoomIndex);
    }
    if (geometry().triggerX(timeStart) != triggerBefore)
        placeTimeLine();
    forcedReplot();
}

void CustomPlot::yZoom(int channel, double factor)
{
    if (channel < 0 || channel >= yZooms.size())
        return;
    // The factor is not checked, so 0 flattens the channel for good.
    yZooms[channel] *= factor;
    // The trigger level line is drawn at the trigger channel's gain, so only that channel's zoom
    // moves it.
    if (channel == triggerChannel)
        updateTriggerMarker();
    forcedReplot();
    updateChannelsMarkers();
}

double CustomPlot::currentYZoom(int channel) const
{
    if (channel < 0 || channel >= yZooms.size())
        return std::numeric_limits<double>::quiet_NaN();
    return yZooms.at(channel);
}

void CustomPlot::setYOffset(int channel, double offset)
{
    // An unchanged offset returns early and spares two replots.
    if (channel < 0 || channel >= yOffsets.size() || yOffsets.at(channel) == offset)
        return;
    yOffsets[channel] = offset;
    forcedReplot();
    updateChannelsMarkers();
}

void CustomPlot::setGrid(Division division, double xStep, double yStep)
{
    // Stored first: createGrid reads the division counts.
    this->division = division;
    createGrid(xStep, yStep);
}

void CustomPlot::createGrid(double xStep, double yStep)
{
    setAxisMaxMajor(QwtPlot::xBottom, division.horizontalMajor);
    setAxisMaxMinor(QwtPlot::xBottom, division.horizontalMinor);
    createXGrid(xStep);
    setAxisMaxMajor(QwtPlot::yLeft, division.verticalMajor);
    setAxisMaxMinor(QwtPlot::yLeft, division.verticalMinor);
    createYGrid(yStep);

    // Deleting a null pointer does nothing, so the first build needs no check.
    delete verticalCentreScale;
    delete horizontalCentreScale;
    verticalCentreScale = centreScale(QwtScaleDraw::RightScale, this);
    horizontalCentreScale = centreScale(QwtScaleDraw::BottomScale, this);

    // Brings the bottom axis up to date, so the bounds read next are those of the new division.
    updateAxes();
    const QwtScaleDiv &bottom = axisScaleDiv(QwtPlot::xBottom);
    xAxisMin = bottom.lowerBound();
    xAxisMax = bottom.upperBound();
    emit timeScaleChanged(xAxisMin, xAxisMax);
}

void CustomPlot::createXGrid(double step)
{
    setAxisScaleDiv(QwtPlot::xBottom,
                    scaleDivision(division.horizontalMajor, division.horizontalMinor, step));
    updateAxes();
}

void CustomPlot::createYGrid(double step)
{
    setAxisScaleDiv(QwtPlot::yLeft,
                    scaleDivision(division.verticalMajor, division.verticalMinor, step));
    updateAxes();
}

// Fixed and hidden axes; the scale divisions come from createGrid.
void CustomPlot::defaultGrid()
{
    setAxisAutoScale(QwtPlot::yLeft, false);
    setAxisAutoScale(QwtPlot::xBottom, false);
    enableAxis(QwtPlot::yLeft, false);
    enableAxis(QwtPlot::xBottom, false);
    setMinorXGridLineVisible(false);
    setMinorYGridLineVisible(false);
}

void CustomPlot::setTriggerLevel(double level)
{
    // Only stored: this call moves no marker and replots nothing.
    pendingTriggerLevel = level;
}

void CustomPlot::setTriggerChannel(int channel)
{
    if (channel < 0 || channel >= yZooms.size() || channel == triggerChannel)
        return;
    triggerChannel = channel;
    placeTriggerLevelMarker();
    replot();
}

void CustomPlot::updateTriggerMarker()
{
    placeTriggerLevelMarker();
    replot();
}

void CustomPlot::updateChannelsMarkers()
{
    for (int i = 0; i < channelMarkers.size(); ++i)
        channelMarkers.at(i)->setYValue(yOffsets.at(i) * yZooms.at(i));
    replot();
}

void CustomPlot::setMarkersColor(QColor color)
{
    // One pen for every marker; nothing is replotted here.
    const QPen pen = markerPen(color);
    triggerTimeMarker->setLinePen(pen);
    triggerLevelMarker->setLinePen(pen);
    for (QwtPlotMarker *marker : qAsConst(channelMarkers))
        marker->setLinePen(pen);
}

void CustomPlot::setCurveColors(std::vector<QColor> colors)
{
    // Anything but one colour per curve is ignored.
    if (int(colors.size()) != curveCount())
        return;
    for (int i = 0; i < curveCount(); ++i)
        curve(i)->setPen(QPen(colors.at(std::size_t(i)), 2.0, Qt::SolidLine));
    // The canvas keeps the last trace drawn; an instrument in error sends no frame to draw the
    // new pens with.
    replot();
}

void CustomPlot::setCurveEnable(int channel, bool enabled)
{
    if (channel < 0 || channel >= curveCount())
        return;
    curve(channel)->setVisible(enabled);
    // Curves beyond the marker list have no marker to hide.
    if (channel < channelMarkers.size())
        channelMarkers.at(channel)->setVisible(enabled);
    replot();
}
