/*
 * Turns a time-base index and a read-point limit into the sample period and scan time the view
 * sends. timeBase scales the index to the visible span. pointCountOf turns the limit into samples
 * per frame. periodOf lets the resource's rule choose a period, and scanTimeOf rounds the span up
 * to whole frames of that period.
 */
#include "resources/oscilloscopedivisions.h"

#include <cmath>
#include <limits>

namespace OscilloscopeDivisions {

namespace {

bool positiveFinite(double value)
{
    return std::isfinite(value) && value > 0.0;
}

} // namespace

quint64 pointCountOf(quint64 readPointLimit)
{
    // limit = 1000 q + r: q × 1024 + r × 1024 / 1000 is the same quotient without the overflow
    // of limit × 1024.
    const quint64 q = readPointLimit / 1000;
    const quint64 r = readPointLimit % 1000;
    // Example: a limit of 1500 gives q = 1 and r = 500, so 1024 + 512 = 1536 samples.
    if (q > std::numeric_limits<quint64>::max() / 1024 - 2)
        return std::numeric_limits<quint64>::max();
    return q * 1024 + r * 1024 / 1000;
}

double periodOf(double span, quint64 pointCount, const std::function<double(double, double)> &rule)
{
    // The coarsest period still puts minimumPointCount samples across the span; the rule receives
    // the finest one, span / pointCount, as its first argument.
    const double coarsest = span / minimumPointCount;
    if (!rule)
        return coarsest;
    const double period = rule(span / double(pointCount), coarsest);
    return positiveFinite(period) ? period : coarsest;
}

double scanTimeOf(double span, double period, quint64 pointCount)
{
    if (!positiveFinite(period) || pointCount == 0)
        return 0.0;
    const double points = double(pointCount);
    // Example: span 8 ms, period 1 µs, 10240 points: 8000 / 10240 rounds up to 1 block, a count of
    // 10240 and 10.24 ms; two blocks, 20480, would pass 12800 and give 12.8 ms.
    const double blocks = std::ceil(span / period / points);
    const double longest = 1.25 * points * period;
    // A count past 64 bits takes the same branch as one past 1.25 frames.
    if (!std::isfinite(blocks) || blocks > double(std::numeric_limits<qint64>::max()) / points)
        return longest;
    const qint64 count = qint64(blocks) * qint64(pointCount);
    if (count < 0 || double(count) > 1.25 * points)
        return longest;
    if (count < minimumPointCount)
        return minimumPointCount * period;
    return double(count) * period;
}

DigitalOscilloscopeTimeParameters timeBase(int timeIndex, quint64 readPointLimit,
                                           const std::function<double(double, double)> &rule)
{
    if (timeIndex < 0 || timeIndex >= int(timeDivisions.size()))
        return {};
    const double span = spanDivisions * timeDivisions[std::size_t(timeIndex)];
    const quint64 pointCount = pointCountOf(readPointLimit);
    const double period = periodOf(span, pointCount, rule);
    return {period, scanTimeOf(span, period, pointCount)};
}

} // namespace OscilloscopeDivisions
