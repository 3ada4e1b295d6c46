// The oscilloscope panel's scale rules: sample period and scan time per time base and point
// limit, the time-per-division buttons, prehistory quantization and correction, volts-per-division
// steps, scale texts, wheel and pinch steps.
#include "views/oscilloscope/oscilloscopescales.h"

#include <QtTest>

#include <limits>

using namespace OscilloscopeScales;

// Registering these types lets the data functions put rounding rules, step results and optional
// values into QTest columns, and lets QFETCH read them back.
Q_DECLARE_METATYPE(OscilloscopeScales::RoundPeriodFunction)
Q_DECLARE_METATYPE(OscilloscopeScales::TimeStep)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Builds a rounding rule that ignores both arguments and answers the same period every time, so a
// row can fix the period the time base is offered.
RoundPeriodFunction constantRule(double period)
{
    return [period](double, double) { return period; };
}

} // namespace

class TestOscilloscopeScales : public QObject
{
    Q_OBJECT
private slots:
    void pointCount_data()
    {
        QTest::addColumn<quint64>("limit");
        QTest::addColumn<quint64>("count");
        // Each limit is scaled by 1024/1000 and the fraction is dropped: 999 gives 999 × 1.024 =
        // 1022.976, which is read as 1022.
        QTest::newRow("10000") << quint64(10000) << quint64(10240);
        QTest::newRow("100000") << quint64(100000) << quint64(102400);
        QTest::newRow("500000") << quint64(500000) << quint64(512000);
        QTest::newRow("1000000") << quint64(1000000) << quint64(1024000);
        QTest::newRow("truncated") << quint64(999) << quint64(1022);
        QTest::newRow("zero") << quint64(0) << quint64(0);
        // The expected count splits the limit into thousands and a remainder, so neither product
        // passes 64 bits. The function must match this value even though limit × 1024 would wrap.
        QTest::newRow("limit times 1024 past 64 bits")
                << quint64(std::numeric_limits<quint64>::max() / 1000)
                << std::numeric_limits<quint64>::max() / 1000 / 1000 * 1024
                        + std::numeric_limits<quint64>::max() / 1000 % 1000 * 1024 / 1000;
        // At the largest limit the count stays at the 64-bit maximum and does not wrap.
        QTest::newRow("saturates")
                << std::numeric_limits<quint64>::max() << std::numeric_limits<quint64>::max();
    }
    void pointCount()
    {
        QFETCH(quint64, limit);
        QFETCH(quint64, count);
        QCOMPARE(maximumPointCount(limit), count);
    }

    void timeBase_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<quint64>("points");
        QTest::addColumn<RoundPeriodFunction>("rule");
        QTest::addColumn<double>("period");
        QTest::addColumn<double>("scanTime");
        // The span is the whole screen at the default 0.2 s per division: 1.6 s, which is eight
        // divisions. m is the 10240 points of a 10000 limit.
        const double span = 1.6;
        const quint64 m = 10240;
        // Without a rule, the default entry takes a scan of 20 spans, which is 32 s, and splits it
        // over the m points: 32 / 10240 = 0.003125 s per point.
        QTest::newRow("default: 0.2 s/div, 10240 points")
                << 25 << m << RoundPeriodFunction() << 0.003125 << 32.0;
        QTest::newRow("rule fits the span into M")
                << 25 << m << constantRule(span / m) << span / m << span;
        // When the rule gives half of span / m, the scan becomes 1.25 × m periods, which is 1.0 s
        // and shorter than the span.
        QTest::newRow("rule gives half of span / M")
                << 25 << m << constantRule(span / m / 2) << span / m / 2 << 1.25 * m * span / m / 2;
        // Every unusable period from the rule (zero, NaN, negative or infinite) falls back to the
        // default period and scan used when there is no rule.
        QTest::newRow("rule gives 0") << 25 << m << constantRule(0.0) << 0.003125 << 32.0;
        QTest::newRow("rule gives NaN") << 25 << m << constantRule(notANumber) << 0.003125 << 32.0;
        QTest::newRow("rule gives -1") << 25 << m << constantRule(-1.0) << 0.003125 << 32.0;
        QTest::newRow("rule gives infinity")
                << 25 << m << constantRule(infinity) << 0.003125 << 32.0;
        // The rule returns its first argument only when that argument is below the second. The
        // expected span / m shows that the first argument is the wanted period and the second a
        // coarser bound.
        QTest::newRow("rule receives wanted, then coarsest")
                << 25 << m << RoundPeriodFunction([](double wanted, double coarsest) {
                       return wanted < coarsest ? wanted : -1.0;
                   })
                << span / m << span;
        // With 100 points the scan is held at 512 periods, 8.192 s, even though 100 periods
        // already fill the span.
        QTest::newRow("fewer than 512 points")
                << 25 << quint64(100) << constantRule(span / 100) << span / 100 << 512 * span / 100;
        // At index 0, which is 1 ns per division, the default again takes 20 spans of 8 ns over
        // 10240 points, giving 8e-9 / 512 per point.
        QTest::newRow("1 ns/div") << 0 << m << RoundPeriodFunction() << 8e-9 / 512 << 20 * 8e-9;
        // A period of 1e-300 would need a point count far beyond 64 bits, yet the scan still comes
        // out as 1.25 × m periods.
        QTest::newRow("count beyond 64 bits")
                << 25 << m << constantRule(1e-300) << 1e-300 << 1.25 * m * 1e-300;
        // With no points the period stays at the default, but the scan is zero.
        QTest::newRow("no points") << 25 << quint64(0) << RoundPeriodFunction() << 0.003125 << 0.0;
        // Index 28 lies past the last entry, 27. Like a negative index, it yields zero for both
        // values.
        QTest::newRow("index past the table") << 28 << m << RoundPeriodFunction() << 0.0 << 0.0;
        QTest::newRow("negative index") << -1 << m << RoundPeriodFunction() << 0.0 << 0.0;
    }
    void timeBase()
    {
        QFETCH(int, index);
        QFETCH(quint64, points);
        QFETCH(RoundPeriodFunction, rule);
        QFETCH(double, period);
        QFETCH(double, scanTime);
        QCOMPARE(periodValue(index, points, rule), period);
        QCOMPARE(scanTimeValue(index, points, rule), scanTime);
    }

    void timeButtons_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<quint64>("points");
        QTest::addColumn<RoundPeriodFunction>("rule");
        QTest::addColumn<bool>("increase");
        QTest::addColumn<bool>("decrease");
        const quint64 m = 10240;
        // Increase is blocked only at the last entry and decrease only at the first, apart from a
        // scan that is too short, as in the last row.
        QTest::newRow("first entry") << 0 << m << RoundPeriodFunction() << true << false;
        QTest::newRow("default") << 25 << m << RoundPeriodFunction() << true << true;
        QTest::newRow("last entry") << 27 << m << RoundPeriodFunction() << false << true;
        // A scan of 1.25 × 100 periods is too short to offer a faster time base.
        QTest::newRow("scan shorter than 512 periods")
                << 25 << quint64(100) << constantRule(1.6 / 100 / 2) << true << false;
    }
    void timeButtons()
    {
        QFETCH(int, index);
        QFETCH(quint64, points);
        QFETCH(RoundPeriodFunction, rule);
        QFETCH(bool, increase);
        QFETCH(bool, decrease);
        // The decrease check needs the scan and period the time base would give, so both come from
        // the same functions used in timeBase.
        const double period = periodValue(index, points, rule);
        QCOMPARE(timeIncreaseEnabled(index), increase);
        QCOMPARE(timeDecreaseEnabled(index, scanTimeValue(index, points, rule), period), decrease);
    }

    void storedIndex()
    {
        // A negative stored index is refused with nullopt, and any index past the last entry is
        // pulled back to 27.
        QCOMPARE(storedTimeIndex(-1), std::nullopt);
        QCOMPARE(storedTimeIndex(0), std::optional<int>(0));
        QCOMPARE(storedTimeIndex(27), std::optional<int>(27));
        QCOMPARE(storedTimeIndex(28), std::optional<int>(27));
        QCOMPARE(storedTimeIndex(30), std::optional<int>(27));
    }

    void quantized_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("requested");
        QTest::addColumn<std::optional<double>>("result");
        const double step = 0.25;
        // Quantizing moves the request to whole steps on the side of the current value. Growing
        // from one step, 2.5 steps drop to 2; shrinking from five steps, 2.5 steps rise to 3.
        QTest::newRow("2.5 steps growing") << step << 2.5 * step << std::optional(2 * step);
        QTest::newRow("2.5 steps shrinking") << 5 * step << 2.5 * step << std::optional(3 * step);
        QTest::newRow("one step shrinking") << 3 * step << step << std::optional(step);
        QTest::newRow("whole steps shrinking") << 5 * step << 2 * step << std::optional(2 * step);
        // A request computed in other units lands a hair off its blocks.
        QTest::newRow("a hair under three steps growing")
                << step << 3 * step * (1.0 - 1e-12) << std::optional(3 * step);
        QTest::newRow("a hair over two steps shrinking")
                << 5 * step << 2 * step * (1.0 + 1e-12) << std::optional(2 * step);
        // A request below one step, or a negative one, becomes a single step, so the prehistory
        // never quantizes to zero.
        QTest::newRow("below one step") << 3 * step << 0.1 * step << std::optional(step);
        QTest::newRow("negative") << 3 * step << -2 * step << std::optional(step);
        // Nullopt means there is nothing to change: either the request already equals the current
        // value, or it is NaN.
        QTest::newRow("unchanged") << 2 * step << 2 * step << std::optional<double>();
        QTest::newRow("NaN request") << 2 * step << notANumber << std::optional<double>();
    }
    void quantized()
    {
        QFETCH(double, current);
        QFETCH(double, requested);
        QFETCH(std::optional<double>, result);
        QCOMPARE(quantizedPrehistory(current, requested, 0.25), result);
        // A zero step yields nullopt for every row, whatever the current value and request are.
        QCOMPARE(quantizedPrehistory(current, requested, 0.0), std::optional<double>());
    }

    void corrected_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<std::optional<double>>("result");
        // Nullopt here means the value may stay where it is, at or below the maximum.
        QTest::newRow("below the maximum") << 5.0 << 10.0 << std::optional<double>();
        QTest::newRow("at the maximum") << 10.0 << 10.0 << std::optional<double>();
        // A value at most 10 % over the maximum is returned unchanged (10.5 against 10), while 12
        // is cut back to the maximum.
        QTest::newRow("up to 10 % above stays") << 10.5 << 10.0 << std::optional(10.5);
        QTest::newRow("more than 10 % above") << 12.0 << 10.0 << std::optional(10.0);
        // With a step of 1.0, a maximum of 0.5 is returned as it stands, while a maximum of 0.95
        // comes back as one whole step, 1.0.
        QTest::newRow("maximum below one step") << 2.0 << 0.5 << std::optional(0.5);
        QTest::newRow("maximum just below one step") << 2.0 << 0.95 << std::optional(1.0);
    }
    void corrected()
    {
        QFETCH(double, value);
        QFETCH(double, maximum);
        QFETCH(std::optional<double>, result);
        QCOMPARE(correctedPrehistory(value, maximum, 1.0), result);
    }

    void wholeBlocks_data()
    {
        QTest::addColumn<double>("prehistory");
        QTest::addColumn<double>("step");
        QTest::addColumn<std::optional<double>>("result");
        // Blocks of 32 periods of 3.90656e-5 s (a period of 6104 quanta of 6.4 ns).
        const double block = 32 * 3.90656e-5;
        // 15e-3 / 1.2500992e-3 is 11.99905 blocks, which is close enough below twelve to be kept
        // as twelve.
        QTest::newRow("15 ms is 11.999 blocks: twelve")
                << 15e-3 << block << std::optional(12 * block);
        QTest::newRow("a whole number stays") << 12 * block << block << std::optional(12 * block);
        QTest::newRow("a hair above a whole number")
                << 10 * block * (1 + 1e-5) << block << std::optional(10 * block);
        // 13.75e-3 / 1.2500992e-3 is 10.9991 blocks, so the prehistory keeps eleven.
        QTest::newRow("13.75 ms is 10.999 blocks: eleven")
                << 13.75e-3 << block << std::optional(11 * block);
        // Half a block and a tenth of a block lie too far from a whole number to be kept, so they
        // give nullopt.
        QTest::newRow("half a block is no whole number")
                << 11.5 * block << block << std::optional<double>();
        QTest::newRow("a tenth of a block neither")
                << 3.1 * block << block << std::optional<double>();
        // A value of 0.9995 of a block is kept as one block, but half a block is not rounded up to
        // one.
        QTest::newRow("a hair below one block: one")
                << 0.9995 * block << block << std::optional(block);
        QTest::newRow("half a block") << 0.5 * block << block << std::optional<double>();
        QTest::newRow("no step") << 15e-3 << 0.0 << std::optional<double>();
    }
    // A prehistory the rounding of the periods put a hair off the new blocks keeps its number
    // of blocks; any other is left to the box, which snaps it down.
    void wholeBlocks()
    {
        QFETCH(double, prehistory);
        QFETCH(double, step);
        QFETCH(std::optional<double>, result);
        const std::optional<double> kept = wholeBlocksPrehistory(prehistory, step);
        // The result must first match in presence. Values are then compared within 1e-15 s,
        // because multiples of the block are not exact in binary, and a failure prints the kept
        // value to 17 digits.
        QCOMPARE(kept.has_value(), result.has_value());
        if (kept)
            QVERIFY2(std::abs(*kept - *result) < 1e-15,
                     qPrintable(QString::number(*kept, 'g', 17)));
    }

    void prehistoryLimits()
    {
        // The default time base: blocks of 32 periods, the scan less one block.
        QCOMPARE(prehistoryStep(0.003125), 0.1);
        QCOMPARE(prehistoryMaximum(32.0, 0.003125), 31.9);
    }

    void voltSteps_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("raised");
        QTest::addColumn<std::optional<double>>("ratio");
        // The row index is the entry reached: raised means it came from index − 1, and lowered
        // means it came from index + 1. The ratio is old volts per division over new, so from 0.5
        // V at 6, a ratio of 0.5 puts entry 7 at 1 V.
        QTest::newRow("6 to 7") << 7 << true << std::optional(0.5);
        QTest::newRow("7 back to 6") << 6 << false << std::optional(2.0);
        QTest::newRow("8 to 9") << 9 << true << std::optional(0.4);
        QTest::newRow("9 back to 8") << 8 << false << std::optional(2.5);
        // There is no ratio when the entry stepped from would lie outside 0 to 9, or when the
        // index itself does.
        QTest::newRow("raised at the first entry") << 0 << true << std::optional<double>();
        QTest::newRow("lowered at the last entry") << 9 << false << std::optional<double>();
        QTest::newRow("past the table") << 10 << true << std::optional<double>();
        QTest::newRow("negative") << -1 << false << std::optional<double>();
    }
    void voltSteps()
    {
        QFETCH(int, index);
        QFETCH(bool, raised);
        QFETCH(std::optional<double>, ratio);
        QCOMPARE(voltStepRatio(index, raised), ratio);
    }

    void voltButtons()
    {
        // Entry 0 can only be raised and entry 9 only lowered, and indices outside that range
        // clamp to these ends.
        QVERIFY(!voltDecreaseEnabled(0));
        QVERIFY(voltIncreaseEnabled(0));
        QVERIFY(voltDecreaseEnabled(9));
        QVERIFY(!voltIncreaseEnabled(9));
        QCOMPARE(clampedVoltIndex(-3), 0);
        QCOMPARE(clampedVoltIndex(12), 9);
        QCOMPARE(clampedVoltIndex(6), 6);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::newRow("0.2 s") << timeDivisionText(25) << "200ms";
        QTest::newRow("1 ns") << timeDivisionText(0) << "1ns";
        QTest::newRow("1 s") << timeDivisionText(27) << "1s";
        QTest::newRow("5 mV") << voltDivisionText(0) << "5mV";
        QTest::newRow("0.5 V") << voltDivisionText(6) << "500mV";
        QTest::newRow("5 V") << voltDivisionText(9) << "5V";
        // Indices past either table give an empty text.
        QTest::newRow("no time text past the table") << timeDivisionText(28) << "";
        QTest::newRow("no volt text past the table") << voltDivisionText(10) << "";
    }
    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        // Spaces are stripped before comparing, so only the digits and unit of each text are
        // checked, not how they are spaced.
        QCOMPARE(text.simplified().remove(' '), plain);
    }

    void wheel_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("increase");
        QTest::addColumn<bool>("decrease");
        QTest::addColumn<TimeStep>("step");
        // A negative delta, a turn towards the user, increases the time per division, and a
        // positive one decreases it. Each does so only while its button is enabled.
        QTest::newRow("towards the user") << -120 << true << true << TimeStep::Increase;
        QTest::newRow("away") << 120 << true << true << TimeStep::Decrease;
        QTest::newRow("zero delta") << 0 << true << true << TimeStep::None;
        QTest::newRow("at the last entry") << -120 << false << true << TimeStep::None;
        QTest::newRow("at the first entry") << 120 << true << false << TimeStep::None;
    }
    void wheel()
    {
        QFETCH(int, delta);
        QFETCH(bool, increase);
        QFETCH(bool, decrease);
        QFETCH(TimeStep, step);
        QCOMPARE(wheelStep(delta, increase, decrease), step);
    }

    void pinch_data()
    {
        QTest::addColumn<double>("last");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("current");
        QTest::addColumn<TimeStep>("step");
        // The total scale is set against the last scale at which a step was taken. 1.6 / 1.0
        // passes 1.5 and decreases, 0.6 / 1.0 falls below 1 / 1.5 and increases, and exactly 1.5
        // does not step.
        QTest::newRow("within 1.5") << 1.0 << 1.4 << 1.1 << TimeStep::None;
        QTest::newRow("exactly 1.5") << 1.0 << 1.5 << 1.1 << TimeStep::None;
        QTest::newRow("spread past 1.5") << 1.0 << 1.6 << 1.1 << TimeStep::Decrease;
        QTest::newRow("pinched past 1.5") << 1.0 << 0.6 << 0.9 << TimeStep::Increase;
        // After a step, the last scale becomes the new base: 2.3 / 1.6 is about 1.44, still within
        // 1.5.
        QTest::newRow("next step from the last") << 1.6 << 2.3 << 1.1 << TimeStep::None;
        // A current scale of exactly 1 takes no step, even at a total ratio of 2.
        QTest::newRow("current scale 1") << 1.0 << 2.0 << 1.0 << TimeStep::None;
        // A zero last scale, a zero total scale or a NaN total scale gives no step.
        QTest::newRow("zero last scale") << 0.0 << 2.0 << 1.1 << TimeStep::None;
        QTest::newRow("zero total scale") << 1.0 << 0.0 << 0.9 << TimeStep::None;
        QTest::newRow("NaN total scale") << 1.0 << notANumber << 0.9 << TimeStep::None;
    }
    void pinch()
    {
        QFETCH(double, last);
        QFETCH(double, total);
        QFETCH(double, current);
        QFETCH(TimeStep, step);
        QCOMPARE(pinchStep(last, total, current, true, true), step);
        // With both buttons disabled, no pinch ever steps.
        QCOMPARE(pinchStep(last, total, current, false, false), TimeStep::None);
    }
};

QTEST_MAIN(TestOscilloscopeScales)
#include "tst_oscilloscopescales.moc"
