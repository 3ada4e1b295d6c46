/*
 * Scale arithmetic for the oscilloscope panel, written as free functions that keep no state
 * between calls. Time and volt indices are checked against the division tables before either table
 * is read, and an invalid index gives zero, an empty text or no value. The visible span is
 * spanDivisions times the time per division. Period and scan time come from that span and the
 * point count through OscilloscopeDivisions, using the resource's rounding rule. The prehistory
 * helpers snap requests to blocks of prehistoryBlock periods, keep values that already sit on the
 * new grid, and pull back values above the maximum.
 */
#include "views/oscilloscope/oscilloscopescales.h"

#include "ui/viewbase/commonfunctions.h"
#include "vekwidgets/vekpalette.h"
#include "vekwidgets/vekstepgrid.h"

#include <QCoreApplication>

#include <algorithm>

#include <cmath>
#include <limits>

namespace OscilloscopeScales {

namespace {

bool validTimeIndex(int timeIndex)
{
    return timeIndex >= 0 && timeIndex <= lastTimeDivisionIndex;
}

bool validVoltIndex(int voltIndex)
{
    return voltIndex >= 0 && voltIndex <= lastVoltDivisionIndex;
}

// Rejects NaN, both infinities, zero and negatives, so callers can divide by the value.
bool positiveFinite(double value)
{
    return std::isfinite(value) && value > 0.0;
}

// Steps of the pinch compare scale factors as ratios both ways.
constexpr double pinchStepRatio = 1.5;

} // namespace

quint64 maximumPointCount(quint64 pointLimit)
{
    return OscilloscopeDivisions::pointCountOf(pointLimit);
}

double spanTime(int timeIndex)
{
    if (!validTimeIndex(timeIndex))
        return 0.0;
    return spanDivisions * horizontalDivisions[std::size_t(timeIndex)];
}

double periodValue(int timeIndex, quint64 pointCount, const RoundPeriodFunction &rule)
{
    return OscilloscopeDivisions::periodOf(spanTime(timeIndex), pointCount, rule);
}

double scanTimeValue(int timeIndex, quint64 pointCount, const RoundPeriodFunction &rule)
{
    return OscilloscopeDivisions::scanTimeOf(spanTime(timeIndex),
                                             periodValue(timeIndex, pointCount, rule), pointCount);
}

bool timeIncreaseEnabled(int timeIndex)
{
    return timeIndex < lastTimeDivisionIndex;
}

// scanTime / period is the number of samples per frame; the period check comes first so that
// quotient is never taken with a zero period.
bool timeDecreaseEnabled(int timeIndex, double scanTime, double period)
{
    return timeIndex > 0 && period > 0.0 && scanTime / period >= minimumPointCount;
}

// For example, -1 gives no value, while an index past the table gives lastTimeDivisionIndex.
std::optional<int> storedTimeIndex(int timeIndex)
{
    if (timeIndex < 0)
        return std::nullopt;
    return std::min(timeIndex, lastTimeDivisionIndex);
}

double prehistoryStep(double period)
{
    return prehistoryBlock * period;
}

// One block short of the scan, so at least one block of the frame follows the trigger.
double prehistoryMaximum(double scanTime, double period)
{
    return scanTime - prehistoryStep(period);
}

std::optional<double> quantizedPrehistory(double current, double requested, double step)
{
    if (!std::isfinite(requested) || !positiveFinite(step))
        return std::nullopt;
    // A value equal to the current one gives no value, so the box's own value coming back sends
    // nothing.
    if (std::abs(current - requested) < 1e-12)
        return std::nullopt;
    // The box's rule for a grid, in the direction of the change: a request a hair off a whole
    // number of blocks is that number, never a block short or over.
    const VekStepGrid::Rounding rounding =
            requested < current ? VekStepGrid::Rounding::Up : VekStepGrid::Rounding::Down;
    // The floor of one block means a zero or negative request still yields one whole block.
    return std::max(VekStepGrid::wholeSteps(requested, step, rounding), 1.0) * step;
}

std::optional<double> wholeBlocksPrehistory(double prehistory, double step)
{
    // Relative to the prehistory, as the periods' rounding is: half a quantum of 6.4 ns is well
    // under two parts in a thousand of the periods of a few microseconds and more that hold
    // prehistories of milliseconds.
    constexpr double periodRounding = 2e-3;
    if (!std::isfinite(prehistory) || !positiveFinite(step))
        return std::nullopt;
    const double whole =
            step * VekStepGrid::wholeSteps(prehistory, step, VekStepGrid::Rounding::Nearest);
    // Worked case: prehistory 15 ms, step 1.2501 ms. Twelve steps give 15.0012 ms, which is 1.2 µs
    // off and within the 30 µs allowed, so 15.0012 ms is kept. A result below one step is refused.
    if (whole < step || std::abs(whole - prehistory) > periodRounding * prehistory)
        return std::nullopt;
    return whole;
}

std::optional<double> correctedPrehistory(double value, double maximum, double step)
{
    // A value within 1e-12 of the maximum counts as not above it.
    if (value - maximum <= 1e-12)
        return std::nullopt;
    double corrected = value;
    if (maximum < step)
        corrected = step;
    // With maximum 10 and step 1, a value of 11 is kept because it is 1 over, within the tenth. A
    // value of 12 is 2 over, so it becomes 10.
    if (corrected - maximum > 0.1 * std::abs(maximum))
        corrected = maximum;
    return corrected;
}

bool voltIncreaseEnabled(int voltIndex)
{
    return voltIndex < lastVoltDivisionIndex;
}

bool voltDecreaseEnabled(int voltIndex)
{
    return voltIndex > 0;
}

int clampedVoltIndex(int voltIndex)
{
    return std::clamp(voltIndex, 0, lastVoltDivisionIndex);
}

std::optional<double> voltStepRatio(int voltIndex, bool raised)
{
    if (!validVoltIndex(voltIndex))
        return std::nullopt;
    // previous is the index the step came from, so a raise from 5 to 6 returns table[5] /
    // table[6].
    const int previous = raised ? voltIndex - 1 : voltIndex + 1;
    if (!validVoltIndex(previous))
        return std::nullopt;
    return verticalDivisions[std::size_t(previous)] / verticalDivisions[std::size_t(voltIndex)];
}

QString timeDivisionText(int timeIndex)
{
    // The panel leaves a label unchanged when it gets this empty text.
    if (!validTimeIndex(timeIndex))
        return QString();
    return normalizeDimensionValue(horizontalDivisions[std::size_t(timeIndex)], 0,
                                   QCoreApplication::translate("DigitalOscilloscopeWidget", "s"),
                                   true, false);
}

QString voltDivisionText(int voltIndex)
{
    if (!validVoltIndex(voltIndex))
        return QString();
    return normalizeDimensionValue(verticalDivisions[std::size_t(voltIndex)], 0,
                                   QCoreApplication::translate("DigitalOscilloscopeWidget", "V"),
                                   true, false);
}

TimeStep wheelStep(int delta, bool increaseEnabled, bool decreaseEnabled)
{
    if (delta < 0 && increaseEnabled)
        return TimeStep::Increase;
    if (delta > 0 && decreaseEnabled)
        return TimeStep::Decrease;
    // A zero delta, or a step whose button is disabled, does nothing.
    return TimeStep::None;
}

TimeStep pinchStep(double lastScale, double totalScale, double currentScale, bool increaseEnabled,
                   bool decreaseEnabled)
{
    // Absolute values let negative scales through, while zero and NaN are rejected before the
    // divisions below.
    if (!positiveFinite(std::abs(lastScale)) || !positiveFinite(std::abs(totalScale)))
        return TimeStep::None;
    // With last 1.0 and total 1.4, both ratios stay within 1.5, so nothing happens. With total
    // 0.6, 1/0.6 ≈ 1.67 exceeds 1.5, so a step is taken.
    if (std::abs(lastScale / totalScale) <= pinchStepRatio
        && std::abs(totalScale / lastScale) <= pinchStepRatio)
        return TimeStep::None;
    if (currentScale < 1.0 && increaseEnabled)
        return TimeStep::Increase;
    if (currentScale > 1.0 && decreaseEnabled)
        return TimeStep::Decrease;
    return TimeStep::None;
}

std::array<QColor, channelCount> channelColorsDark()
{
    return {QColor("#FFFF00"), QColor("#FF00FF"), QColor("#00FF00")};
}

std::array<QColor, channelCount> channelColorsLight()
{
    // The second colour follows the global palette's Primary role rather than a fixed value.
    return {QColor("#F44336"), VekPalette::global()->color(VekPalette::Primary), QColor("#4DBD33")};
}

} // namespace OscilloscopeScales
