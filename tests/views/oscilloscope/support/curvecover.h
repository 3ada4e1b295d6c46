#pragma once

#include "views/oscilloscope/customplot.h"

#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>

#include <algorithm>

// The share of the visible time axis that a channel's curve covers: what a person sees of the
// record, 1 for a curve from edge to edge.
inline double curveCover(CustomPlot *plot, int channel)
{
    QwtPlotCurve *curve = plot->curve(channel);
    if (!curve || !curve->isVisible() || curve->dataSize() < 2)
        return 0.0;
    const QRectF bounds = curve->boundingRect();
    const QwtScaleDiv axis = plot->axisScaleDiv(QwtPlot::xBottom);
    const double low = std::max(bounds.left(), axis.lowerBound());
    const double high = std::min(bounds.right(), axis.upperBound());
    return high > low ? (high - low) / axis.range() : 0.0;
}
