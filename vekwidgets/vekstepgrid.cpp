/*
 * Counts whole grid steps in a quantity and compares grid points, both allowing a hair scaled to
 * the step.
 */
#include "vekwidgets/vekstepgrid.h"

#include <cmath>

namespace VekStepGrid {

namespace {

// A hair, in steps.
constexpr double hair = 1e-9;

bool usableStep(double step)
{
    return step > 0.0 && std::isfinite(step);
}

} // namespace

double wholeSteps(double quantity, double step, Rounding rounding)
{
    if (!usableStep(step) || !std::isfinite(quantity))
        return 0.0;
    const double steps = quantity / step;
    switch (rounding) {
    case Rounding::Down:
        return std::floor(steps + hair);
    case Rounding::Up:
        return std::ceil(steps - hair);
    case Rounding::Nearest:
        // 2.5 steps gives floor(2.999999999) = 2, so half rounds down; 0.3 over 0.1 is
        // 2.9999999999999996 steps, read as 3 by each rounding.
        return std::floor(steps + 0.5 - hair);
    }
    return 0.0;
}

bool samePoint(double a, double b, double step)
{
    return usableStep(step) && std::abs(a - b) <= hair * step;
}

} // namespace VekStepGrid
