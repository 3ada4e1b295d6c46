/*
 * Formats multimeter numbers with decimal unit prefixes. A power of ten is picked from the value
 * or from the measurement range, the value is divided by it and padded into fixed columns, and the
 * prefix from dimentionsMap is translated only when it is shown. For the big reading, readingRange
 * picks the range and readingFits compares the laid-out value's width with that of the range's
 * negative full scale. shownReading then joins the texts, the range and the over-range flag. Short
 * texts go through normalizeDimentions, where units in nonePreffixesDimentions skip scaling.
 */
#include "views/multimeter/dimentiontranslater.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

const QMap<int, QString> dimentionsMap {
        {12, QStringLiteral(QT_TRANSLATE_NOOP("dimension prefix", "T"))},
        {9, QStringLiteral(QT_TRANSLATE_NOOP("dimension prefix", "G"))},
        {6, QStringLiteral(QT_TRANSLATE_NOOP("dimension prefix", "M"))},
        {3, QStringLiteral(QT_TRANSLATE_NOOP("dimension prefix", "k"))},
        {-3, QStringLiteral(QT_TRANSLATE_NOOP("dimension prefix", "m"))},
        {-6, QStringLiteral(QT_TRANSLATE_NOOP("dimension prefix", "mk"))},
        {-9, QStringLiteral(QT_TRANSLATE_NOOP("dimension prefix", "n"))},
        {-12, QStringLiteral(QT_TRANSLATE_NOOP("dimension prefix", "p"))},
};

const QSet<QString> nonePreffixesDimentions {QStringLiteral("%")};

namespace {

constexpr int highestPower = 12;
constexpr int lowestPower = -12;
const QString placeholderValue = QStringLiteral("___.___");

QString translatedPrefix(int power)
{
    // value() gives an empty string for powers that have no entry, 0 among them, so such a reading
    // has no prefix and nothing is sent to translation.
    const QString prefix = dimentionsMap.value(power);
    if (prefix.isEmpty())
        return prefix;
    // The untranslated prefix, as UTF-8, is the source text looked up in the catalogue.
    return QCoreApplication::translate("dimension prefix", prefix.toUtf8().constData());
}

// Digits before the point of a reading for a range already scaled to its prefix; 0 for the
// placeholder. The bands are half-open at their top, and 990 and above comes first.
int integerDigitsForRange(double scaledRange)
{
    if (scaledRange >= 990.0)
        return 4;
    if (scaledRange >= 0.99 && scaledRange < 10.0)
        return 1;
    if (scaledRange >= 9.9 && scaledRange < 100.0)
        return 2;
    if (scaledRange >= 99.0 && scaledRange < 1000.0)
        return 3;
    // Ranges below 0.99, and NaN (for which every comparison is false), end here.
    return 0;
}

} // namespace

int getDimentionPower(double value, double threshold)
{
    if (value == 0.0)
        return 0;
    const double magnitude = std::fabs(value);
    // Nine powers are tried, from 12 down to -12 in steps of 3. Example with threshold 0.99: for
    // 0.0025, power 0 needs 0.99 and fails, while -3 needs 0.00099 and is returned.
    for (int power = highestPower; power >= lowestPower; power -= 3) {
        if (std::pow(10.0, power) * threshold <= magnitude)
            return power;
    }
    return lowestPower;
}

QString normalizeMantice(double value, bool plusSlot)
{
    // A negative value gets its "-" from QString::number; the slot only lines non-negative values
    // up with it.
    const QString signSlot = (value >= 0.0 && plusSlot) ? QStringLiteral(" ") : QString();
    // Compared as doubles, not through an integer: NaN and values past the integer range
    // (a tera-scaled mantissa) have no integer to compare.
    const double magnitude = std::fabs(value);
    QString leading;
    if (magnitude < 10.0)
        leading = QStringLiteral("  ");
    else if (magnitude < 100.0)
        leading = QStringLiteral(" ");
    return signSlot + leading + QString::number(value, 'f', 2);
}

QString normalizeDimentions(double value, QString unit, bool plusSlot, int width)
{
    if (nonePreffixesDimentions.contains(unit))
        return normalizeMantice(value, false) + QLatin1Char(' ') + unit;
    // A threshold of 0.99 moves values just under a prefix step up to it: 0.99 V gives power 0 and
    // reads "  0.99 V" rather than "990.00 mV".
    const int power = getDimentionPower(value, 0.99);
    QString text = normalizeMantice(value / std::pow(10.0, power), plusSlot) + QLatin1Char(' ')
            + translatedPrefix(power) + unit;
    // leftJustified only pads and never cuts a longer text.
    if (width >= 1)
        text = text.leftJustified(width, QLatin1Char(' '));
    return text;
}

QString normalizeValue(double value, int integerDigits)
{
    QString text = value < 0.0 ? QStringLiteral("-") : QStringLiteral(" ");
    const double magnitude = std::fabs(value);
    // Example with integerDigits 3 and value 5.2: place 100 adds "0", place 10 adds "0", place 1
    // stops the loop, giving " 005.2000" with 4 decimals.
    qint64 place = static_cast<qint64>(std::pow(10.0, integerDigits - 1));
    while (magnitude < place) {
        // This keeps a single zero before the point for magnitudes up to 1. With 1 digit, 0.5
        // gives " 0.500000"; with 2 digits it gives " 00.50000".
        if (magnitude <= 1.0 && place <= 1)
            break;
        text += QLatin1Char('0');
        place /= 10;
    }
    return text + QString::number(magnitude, 'f', 7 - integerDigits);
}

QStringList getValueDimentionList(double value, double range, QString unit)
{
    // A threshold of 1.01 pushes a range of exactly 1 down a prefix: power -3 scales it to 1000,
    // which is laid out with four integer digits.
    const int power = getDimentionPower(range, 1.01);
    const double scale = std::pow(10.0, power);
    const int digits = integerDigitsForRange(std::fabs(range / scale));
    if (digits == 0)
        return {placeholderValue, unit};
    return {normalizeValue(value / scale, digits), translatedPrefix(power) + unit};
}

double readingRange(double value, double chosenRange, const QVector<double> &ranges,
                    double heldRange)
{
    // With no list of ranges, a chosen range is kept even when the reading overflows it.
    if (chosenRange > 0.0 && (ranges.isEmpty() || readingFits(value, chosenRange)))
        return chosenRange;
    if (ranges.isEmpty())
        return 0.0;
    const double magnitude = std::fabs(value);
    constexpr double downShare = 0.09;
    constexpr double upShare = 1.2;
    // Example with held range 2: a reading of 0.5 lies between 0.18 and 2.4 and, if it fits, keeps
    // range 2. A reading of 0.15 is under 0.18 and falls through to the search below.
    if (chosenRange <= 0.0 && heldRange > 0.0 && ranges.contains(heldRange)
        && magnitude >= downShare * heldRange && magnitude <= upShare * heldRange
        && readingFits(value, heldRange))
        return heldRange;
    // The search starts from the largest range and takes each smaller range that still holds the
    // magnitude. With {0.2, 2, 20}, a reading of 1.5 gives 2.
    double holding = *std::max_element(ranges.cbegin(), ranges.cend());
    for (double entry : ranges) {
        if (magnitude <= entry && entry < holding)
            holding = entry;
    }
    return holding;
}

bool readingFits(double value, double range)
{
    // Example with range 2, laid out with one integer digit: the full scale -2 gives "-2.000000"
    // (9 characters). A value of 2.5 gives " 2.500000" and fits, while 12 gives " 12.000000" (10
    // characters) and is over. A range of 0 gives the placeholder on both sides, so any value fits
    // it.
    return getValueDimentionList(value, range, QString()).value(0).size()
            <= getValueDimentionList(-range, range, QString()).value(0).size();
}

ShownReading shownReading(double value, double chosenRange, const QVector<double> &ranges,
                          const QString &unit, const QString &overRangeText, double heldRange)
{
    ShownReading shown;
    shown.range = readingRange(value, chosenRange, ranges, heldRange);
    shown.overRange = !readingFits(value, shown.range);
    shown.texts = shown.overRange ? QStringList {overRangeText, QString()}
                                  : getValueDimentionList(value, shown.range, unit);
    return shown;
}

bool framedInContinuity(FunctionsMode function, double value)
{
    constexpr double continuityLimit = 100.0;
    // The limit is strict: exactly 100 is not framed.
    return function == FunctionContinuity && value > continuityLimit;
}
