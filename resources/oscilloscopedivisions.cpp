#include "resources/oscilloscopedivisions.h"

#include <cmath>
#include <limits>

namespace OscilloscopeDivisions {

namespace {

bool positiveFinite(double value)
{
    return std::isfinite(value) && value > 0.0;
}

// Samples per frame a read-point limit allows: limit × 1024 / 1000, without overflow.
quint64 pointCountOf(quint64 readPointLimit)
{
    const quint64 q = readPointLimit / 1000;
    const quint64 r = readPointLimit % 1000;
    if (q > std::numeric_limits<quint64>::max() / 1024 - 2)
        return std::numeric_limits<quint64>::max();
    return q * 1024 + r * 1024 / 1000;
}

// At most 1.25 frames of the limit; at least minimumPointCount samples.
double scanTime(double span, double period, quint64 pointCount)
{
    const double points = double(pointCount);
    const double blocks = std::ceil(span / period / points);
    const double longest = 1.25 * points * period;
    if (!std::isfinite(blocks) || blocks > double(std::numeric_limits<qint64>::max()) / points)
        return longest;
    const qint64 count = qint64(blocks) * qint64(pointCount);
    if (count < 0 || double(count) > 1.25 * points)
        return longest;
    if (count < minimumPointCount)
        return minimumPointCount * period;
    return double(count) * period;
}

} // namespace

DigitalOscilloscopeTimeParameters timeBase(int timeIndex, quint64 readPointLimit,
                                           const std::function<double(double, double)> &rule)
{
    if (timeIndex < 0 || timeIndex >= int(timeDivisions.size()))
        return {};
    const double span = spanDivisions * timeDivisions[std::size_t(timeIndex)];
    const quint64 pointCount = pointCountOf(readPointLimit);
    const double coarsest = span / minimumPointCount;
    // A rule whose answer is no period is ignored, as the view ignores it.
    const double rounded = rule ? rule(span / double(pointCount), coarsest) : coarsest;
    const double period = positiveFinite(rounded) ? rounded : coarsest;
    if (pointCount == 0)
        return {period, 0.0};
    return {period, scanTime(span, period, pointCount)};
}

} // namespace OscilloscopeDivisions
