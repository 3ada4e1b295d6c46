#pragma once

#include "resources/digitaloscilloscopeparameters.h"

#include <QtGlobal>

#include <array>
#include <functional>

// The scales of the oscilloscope view that the oscilloscope resources keep indices into and
// store, and the time record the view sends for a time base: what a restored state is held
// against. Times are seconds, voltages volts.
namespace OscilloscopeDivisions {

// Times per division, 1 ns to 1 s in 1-2-5 steps; "horizontal_index" is an index into it.
constexpr std::array<double, 28> timeDivisions = {
        1e-9, 2e-9, 5e-9, 1e-8, 2e-8, 5e-8, 1e-7, 2e-7, 5e-7, 1e-6, 2e-6, 5e-6, 1e-5, 2e-5,
        5e-5, 1e-4, 2e-4, 5e-4, 1e-3, 2e-3, 5e-3, 1e-2, 2e-2, 5e-2, 0.1,  0.2,  0.5,  1.0};
// Volts per division, 5 mV to 5 V; "channel%1_zoom" is an index into it.
constexpr std::array<double, 10> voltDivisions = {0.005, 0.01, 0.02, 0.05, 0.1,
                                                  0.2,   0.5,  1.0,  2.0,  5.0};
// Horizontal divisions of the visible span.
constexpr int spanDivisions = 8;
// The fewest samples a frame holds across the visible span.
constexpr int minimumPointCount = 512;
// The read-point limits the view's settings offer; a new view takes the first.
constexpr std::array<quint64, 4> readPointLimits = {10000, 100000, 500000, 1000000};

// Samples per frame a read-point limit allows: limit × 1024 / 1000, without overflow; past
// that the count saturates.
quint64 pointCountOf(quint64 readPointLimit);

// The sample period for a visible span and a point count. A rule whose answer is not a
// positive, finite number is ignored, so a faulty resource never stalls the time base.
double periodOf(double span, quint64 pointCount, const std::function<double(double, double)> &rule);

// The scan time of a period: whole frames of pointCount samples covering the span, at most
// 1.25 frames, at least minimumPointCount samples; 0 for no period or no points.
double scanTimeOf(double span, double period, quint64 pointCount);

// The sample period and scan time the view sends for a time base (an index into
// timeDivisions) under a read-point limit, with the resource's period rule. All zero for an
// index outside the table.
DigitalOscilloscopeTimeParameters timeBase(int timeIndex, quint64 readPointLimit,
                                           const std::function<double(double, double)> &rule);

} // namespace OscilloscopeDivisions
