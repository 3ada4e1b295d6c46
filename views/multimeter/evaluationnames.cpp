/*
 * Maps each evaluation type to the short translated name on its measurement button and to the unit
 * its result is shown in. Names come from a table kept in type order and are translated in the
 * context "QObject", with "measurement button" as the disambiguating comment. A unit is either the
 * measured unit passed in, a fixed translated unit, or the measured unit per second.
 */
#include "views/multimeter/evaluationnames.h"

#include <QCoreApplication>

namespace {

// Indexed by EvaluationType - 1. The arrows are U+2191 and U+2193. A button's name is
// translated apart from the settings' name: where the two read alike in English ("Mean"), a
// language may still need a shorter word on the button.
struct ViewName
{
    const char *text;
    const char *comment;
};
// Each QT_TRANSLATE_NOOP3 expands to a {text, comment} pair, so each entry fills one ViewName. An
// entry's place in the table must match its type's place in EvaluationType.
constexpr ViewName viewNames[] = {
        QT_TRANSLATE_NOOP3("QObject", "Ampl", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "Low", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "RMS", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "Pk-Pk", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "Min", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "Mean", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "High", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "Over", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "CycRMS", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "Max", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "Under", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "CycMean", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "Period", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "+Width", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "↑Rate", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "Freq", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "-Width", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "↓Rate", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "+Duty", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "↑Time", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "-Duty", "measurement button"),
        QT_TRANSLATE_NOOP3("QObject", "↓Time", "measurement button"),
};
// Adding an evaluation type without a name here stops the build.
static_assert(sizeof(viewNames) / sizeof(viewNames[0]) == EvaluationTypeLast,
              "one short name per evaluation");

} // namespace

QString getEvaluationViewName(EvaluationType type)
{
    // Types outside the table give an empty name instead of reading past its ends.
    if (type < EvaluationTypeFirst || type > EvaluationTypeLast)
        return QString();
    const ViewName &name = viewNames[type - EvaluationTypeFirst];
    // The comment makes the lookup pick the button's translation, separate from a same-text entry
    // without it.
    return QCoreApplication::translate("QObject", name.text, name.comment);
}

QString getEvaluationViewDimentions(EvaluationType type, QString unit)
{
    switch (type) {
    case EvaluationAmplitude:
    case EvaluationLow:
    case EvaluationRms:
    case EvaluationPeakToPeak:
    case EvaluationMinimum:
    case EvaluationMean:
    case EvaluationHigh:
    case EvaluationCycleRms:
    case EvaluationMaximum:
    case EvaluationCycleMean:
        // Level and amplitude evaluations are in the measured quantity itself.
        return unit;
    case EvaluationOvershoot:
    case EvaluationUndershoot:
    case EvaluationPositiveDutyCycle:
    case EvaluationNegativeDutyCycle:
        return QCoreApplication::translate("QObject", "%");
    case EvaluationPeriod:
    case EvaluationPositivePulseWidth:
    case EvaluationNegativePulseWidth:
    case EvaluationRiseTime:
    case EvaluationFallTime:
        return QCoreApplication::translate("QObject", "s");
    case EvaluationRiseRate:
    case EvaluationFallRate:
        // Example: for "V" this gives "V/s", with "/s" translated on its own.
        return unit + QCoreApplication::translate("QObject", "/s");
    case EvaluationFrequency:
        return QCoreApplication::translate("QObject", "Hz");
    // Any other value, EvaluationNone included, gives an empty unit.
    case EvaluationNone:
        break;
    }
    return QString();
}
