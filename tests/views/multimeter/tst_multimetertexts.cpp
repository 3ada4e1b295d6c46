/*
 * Checks the multimeter view's text helpers against fixed strings. They cover number and prefix
 * formatting, the range a reading is shown against, the power of a thousand picked for a value,
 * the names and units of evaluations and measuring functions, and translation lookup at call time.
 * Most slots are data-driven: each row holds a text computed while the table is built beside the
 * literal it must equal. spaces() turns the visible space marks in those literals into real
 * spaces. Only translatedWhenUsed installs a translator, and it removes it again before comparing
 * anything.
 */
#include "views/multimeter/dimentiontranslater.h"
#include "views/multimeter/evaluatesettingswidget.h"
#include "views/multimeter/evaluationnames.h"
#include "views/multimeter/translateoptions.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

#include <limits>

namespace {

// A quiet NaN feeds the rows that check how each helper treats a value or a range that is not a
// number.
const double nan = std::numeric_limits<double>::quiet_NaN();
// The ohm sign is the unit text of the resistance rows. readingRanges also looks for it as a
// suffix to tell ohm rows from volt rows.
const QString ohm = QString(QChar(0x2126));

// ␣ in the expected texts stands for one space, so the columns stay readable.
QString spaces(const char *text)
{
    return QString::fromUtf8(text).replace(QChar(0x2423), QLatin1Char(' '));
}

} // namespace

class TestMultimeterTexts : public QObject
{
    Q_OBJECT
private slots:
    // Each actual text is computed here, so formatters only compares. normalizeMantice keeps two
    // decimals and pads on the left; the true flag leaves a slot for a sign. So 5.0 gets three
    // spaces before 5.00, -5.0 gets two before -5.00, and 9.999 rounds up to 10.00. NaN comes back
    // as bare nan, and a huge value matches QString::number with two decimals.
    void formatters_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mantissa with sign slot")
                << normalizeMantice(5.0, true) << spaces("␣␣␣5.00");
        QTest::newRow("negative mantissa") << normalizeMantice(-5.0, true) << spaces("␣␣-5.00");
        QTest::newRow("mantissa rounds across ten")
                << normalizeMantice(9.999, false) << spaces("␣␣10.00");
        QTest::newRow("mantissa of three places") << normalizeMantice(250.0, false) << "250.00";
        QTest::newRow("NaN mantissa") << normalizeMantice(nan, false) << "nan";
        QTest::newRow("huge mantissa")
                << normalizeMantice(1e30, false) << QString::number(1e30, 'f', 2);
        // normalizeDimentions scales by a power of a thousand and appends the prefix. 0.0015 V is
        // 1.50 with m, 0.0000333 s is 33.30 with mks, and 250000 Hz is 250.00 with k; zero takes
        // no prefix.
        QTest::newRow("milli") << normalizeDimentions(0.0015, "V") << spaces("␣␣1.50␣mV");
        QTest::newRow("micro") << normalizeDimentions(0.0000333, "s") << spaces("␣33.30␣mks");
        QTest::newRow("kilo") << normalizeDimentions(250000, "Hz") << spaces("250.00␣kHz");
        QTest::newRow("zero") << normalizeDimentions(0.0, "V") << spaces("␣␣0.00␣V");
        // Tera is the largest prefix and pico the smallest. So 1e15 V stays at tera and reads
        // 1000.00 TV, and 0.5e-12 V reads 0.50 pV instead of moving past pico.
        QTest::newRow("past tera") << normalizeDimentions(1e15, "V") << spaces("1000.00␣TV");
        QTest::newRow("990 tera") << normalizeDimentions(990e12, "V") << spaces("990.00␣TV");
        QTest::newRow("below pico") << normalizeDimentions(0.5e-12, "V") << spaces("␣␣0.50␣pV");
        // A percentage never gets a prefix. NaN takes the pico prefix, the same power that
        // getDimentionPower returns for NaN further down.
        QTest::newRow("percent never scaled")
                << normalizeDimentions(1500, "%") << spaces("1500.00␣%");
        QTest::newRow("NaN value") << normalizeDimentions(nan, "V") << spaces("nan␣pV");
        // With width 12, the nine characters of 1.50 mV and its two leading spaces are filled with
        // three spaces on the right.
        QTest::newRow("padded width")
                << normalizeDimentions(0.0015, "V", false, 12) << spaces("␣␣1.50␣mV␣␣␣");
        // normalizeValue gives the integer part the asked number of zero-padded digits and the
        // decimals the rest of seven digits, after a slot for the sign. For example, 3 digits give
        // 005.5000 and 1 digit gives 0.250000. A wider integer part overflows but keeps four
        // decimals, and -0.00001 rounds to zero yet keeps its minus.
        QTest::newRow("fixed width, zeros") << normalizeValue(5.5, 3) << spaces("␣005.5000");
        QTest::newRow("fixed width below one") << normalizeValue(0.25, 3) << spaces("␣000.2500");
        QTest::newRow("fixed width, one digit") << normalizeValue(0.25, 1) << spaces("␣0.250000");
        QTest::newRow("fixed width, wider value")
                << normalizeValue(1234.5, 3) << spaces("␣1234.5000");
        QTest::newRow("tiny negative keeps its sign")
                << normalizeValue(-0.00001, 3) << spaces("-000.0000");
    }
    void formatters()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // getValueDimentionList returns the number and the prefixed unit for a value shown against a
    // range, and the range sets both prefix and digits. Range 10 V shows two integer digits and
    // five decimals. Range 1 drops to milli, so 0.5 V reads 0500.000 mV, four integer digits for
    // the 1000 mV of the range. Range 100000 Hz becomes 100 kHz with three digits, so 1000 Hz
    // reads 001.0000 kHz.
    void readingTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("range");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("prefixedUnit");
        QTest::newRow("range 10") << 5.0 << 10.0 << "V" << spaces("␣05.00000") << "V";
        QTest::newRow("range 1 is one prefix lower")
                << 0.5 << 1.0 << "V" << spaces("␣0500.000") << "mV";
        QTest::newRow("negative in 100 mV") << -0.05 << 0.1 << "V"
                                            << "-050.0000"
                                            << "mV";
        // Range 3 keeps its own unit with one integer digit. A value far above its range overflows
        // the integer digits but keeps the range's five decimals. A negative range reads as its
        // magnitude.
        QTest::newRow("range 3") << 1.5 << 3.0 << "A" << spaces("␣1.500000") << "A";
        QTest::newRow("kilo range") << 1000.0 << 100000.0 << "Hz" << spaces("␣001.0000") << "kHz";
        QTest::newRow("value far above range")
                << 250.0 << 10.0 << "V" << spaces("␣250.00000") << "V";
        QTest::newRow("negative range") << 5.0 << -10.0 << "V" << spaces("␣05.00000") << "V";
        // A zero or NaN range gives the ___.___ placeholder and an unprefixed unit, while a NaN
        // value still takes its range's unit.
        QTest::newRow("zero range") << 7.0 << 0.0 << "V"
                                    << "___.___"
                                    << "V";
        QTest::newRow("NaN range") << 7.0 << nan << "V"
                                   << "___.___"
                                   << "V";
        QTest::newRow("NaN value") << nan << 10.0 << "V" << spaces("␣nan") << "V";
    }
    void readingTexts()
    {
        QFETCH(double, value);
        QFETCH(double, range);
        QFETCH(QString, unit);
        QFETCH(QString, number);
        QFETCH(QString, prefixedUnit);
        QCOMPARE(getValueDimentionList(value, range, unit), QStringList({number, prefixedUnit}));
    }

    // In automatic range a reading reads against the smallest of the function's ranges that
    // holds it, not against the largest; a chosen range is kept while the reading fits its
    // digits. Past them (the demonstration's readings, or one taken before the range came
    // down) it reads as in automatic range, and past every range's digits as over range, so
    // the display never grows.
    void readingRanges_data()
    {
        // A chosen value of -1.0 or 0.0 both mean automatic in these rows. In automatic range,
        // 1000.2 ohm is too big for 1000 and reads against 10000 as 01.00020 kΩ. A value equal to
        // a range's top still fits that range, and zero takes the smallest range.
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("chosen");
        QTest::addColumn<QVector<double>>("ranges");
        QTest::addColumn<double>("range");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("prefixedUnit");
        QTest::addColumn<bool>("fits");
        const QVector<double> ohms {100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        const QVector<double> volts {0.1, 1, 10, 100, 400};
        QTest::newRow("1.54 ohm, automatic")
                << 1.54 << -1.0 << ohms << 100.0 << spaces("␣001.5400") << ohm << true;
        QTest::newRow("-1.54 ohm 4-wire, automatic")
                << -1.54 << -1.0 << ohms << 100.0 << "-001.5400" << ohm << true;
        QTest::newRow("1000.2 ohm, automatic")
                << 1000.2 << 0.0 << ohms << 10000.0 << spaces("␣01.00020") << "k" + ohm << true;
        QTest::newRow("1.2 Mohm, automatic")
                << 1.2e6 << -1.0 << ohms << 1e7 << spaces("␣01.20000") << "M" + ohm << true;
        QTest::newRow("0.9999 V, automatic")
                << 0.9999 << -1.0 << volts << 1.0 << spaces("␣0999.900") << "mV" << true;
        QTest::newRow("exactly a range's top, automatic")
                << 10.0 << -1.0 << volts << 10.0 << spaces("␣10.00000") << "V" << true;
        QTest::newRow("zero, automatic")
                << 0.0 << -1.0 << volts << 0.1 << spaces("␣000.0000") << "mV" << true;
        // Past the largest range, and for NaN, the largest range is used. With no ranges the
        // result is 0.0, which getValueDimentionList shows as the placeholder.
        QTest::newRow("past the largest range, automatic")
                << 500.0 << -1.0 << volts << 400.0 << spaces("␣500.0000") << "V" << true;
        QTest::newRow("NaN, automatic")
                << nan << -1.0 << volts << 400.0 << spaces("␣nan") << "V" << true;
        // Ranges listed out of order still give the smallest holding range: 10 for 5 V, not 100,
        // the first listed range that holds it.
        QTest::newRow("ranges out of order, automatic")
                << 5.0 << -1.0 << QVector<double> {100, 10, 1} << 10.0 << spaces("␣05.00000") << "V"
                << true;
        QTest::newRow("no ranges, automatic")
                << 5.0 << -1.0 << QVector<double>() << 0.0 << "___.___"
                << "V" << true;
        // A chosen range is kept while the reading fits its digits. So 1000.2 ohm against 1 Mohm
        // reads 0001.000 kΩ, though 10000 would hold it, and -1.54 ohm against 100 Mohm rounds to
        // -000.0000 MΩ.
        QTest::newRow("1000.2 ohm, 1 Mohm chosen")
                << 1000.2 << 1e6 << ohms << 1e6 << spaces("␣0001.000") << "k" + ohm << true;
        QTest::newRow("-1.54 ohm, 100 Mohm chosen") << -1.54 << 1e8 << ohms << 1e8 << "-000.0000"
                                                    << "M" + ohm << true;
        // Past the chosen range's digits the reading goes as automatic: -1 V against 100 mV moves
        // to range 1, and 150 V against 1 V skips 100 and lands on 400.
        QTest::newRow("a decade past 100 mV chosen") << -1.0 << 0.1 << volts << 1.0 << "-1000.000"
                                                     << "mV" << true;
        QTest::newRow("two decades past 1 V chosen")
                << 150.0 << 1.0 << volts << 400.0 << spaces("␣150.0000") << "V" << true;
        // fits turns false once a reading outgrows its range's integer digits, chosen or
        // automatic. 500 V still fits the three digits of 400, but 1000 V and -4000 V do not; 2e9
        // ohm is 2000 MΩ against 100 Mohm.
        QTest::newRow("past 400 V's digits, chosen")
                << -4000.0 << 400.0 << volts << 400.0 << "-4000.0000"
                << "V" << false;
        QTest::newRow("past 400 V's digits, automatic")
                << 1000.0 << -1.0 << volts << 400.0 << spaces("␣1000.0000") << "V" << false;
        QTest::newRow("past 100 Mohm's digits, automatic")
                << 2e9 << -1.0 << ohms << 1e8 << spaces("␣2000.0000") << "M" + ohm << false;
    }
    // The range comes first, then the text built from that same range, then readingFits against
    // the expected range.
    void readingRanges()
    {
        QFETCH(double, value);
        QFETCH(double, chosen);
        QFETCH(QVector<double>, ranges);
        QFETCH(double, range);
        QFETCH(QString, number);
        QFETCH(QString, prefixedUnit);
        QFETCH(bool, fits);
        QCOMPARE(readingRange(value, chosen, ranges), range);
        // Only ohm and volt rows exist, so the base unit is recovered from the expected prefixed
        // unit.
        const QString unit = prefixedUnit.endsWith(ohm) ? ohm : QStringLiteral("V");
        QCOMPARE(getValueDimentionList(value, readingRange(value, chosen, ranges), unit),
                 QStringList({number, prefixedUnit}));
        QCOMPARE(readingFits(value, range), fits);
    }

    // A reading wandering across a range's full scale in automatic range keeps the range it
    // reads against, and with it its digits and prefix, until it leaves the range by a margin.
    void automaticRangeHeld_data()
    {
        // Each reading is fed in with the range held from the one before. Across 10 V, readings up
        // to 11.9 keep 10 and 12.1 moves to 100. From 100, a reading of 9.1 keeps 100 and 8.9
        // drops to 10. A first reading of 10.01 holds 100 from the start.
        QTest::addColumn<QVector<double>>("readings");
        QTest::addColumn<QVector<double>>("shownRanges");
        QTest::newRow("wandering across 10 V") << QVector<double> {9.98, 10.01, 9.99, 10.02, 9.97}
                                               << QVector<double> {10, 10, 10, 10, 10};
        QTest::newRow("wandering across 10 V, first above")
                << QVector<double> {10.01, 9.98, 10.02} << QVector<double> {100, 100, 100};
        QTest::newRow("rising past 120 %")
                << QVector<double> {9.9, 11.9, 12.1} << QVector<double> {10, 10, 100};
        QTest::newRow("falling under 9 %")
                << QVector<double> {50, 9.1, 8.9} << QVector<double> {100, 100, 10};
        QTest::newRow("past the largest range")
                << QVector<double> {399, 500} << QVector<double> {400, 400};
    }
    void automaticRangeHeld()
    {
        QFETCH(QVector<double>, readings);
        QFETCH(QVector<double>, shownRanges);
        const QVector<double> volts {0.1, 1, 10, 100, 400};
        // The first reading runs with 0.0 held and gets the same smallest holding range as the
        // unheld rows above.
        double held = 0.0;
        QVector<double> shown;
        for (const double reading : readings) {
            // The returned range goes back in as the held one for the next reading.
            held = readingRange(reading, -1.0, volts, held);
            shown << held;
        }
        QCOMPARE(shown, shownRanges);
    }

    // getDimentionPower picks the largest power of a thousand that still leaves the magnitude at
    // or above the threshold, within -12 to 12. For example, 990 / 1000 = 0.99 reaches 0.99,
    // giving 3. But 1 / 1 = 1 falls short of 1.01, so the result is -3, reading 1000. Zero gives
    // 0, NaN gives -12, and infinity gives 12.
    void decimalPower_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<int>("power");
        QTest::newRow("zero") << 0.0 << 0.99 << 0;
        QTest::newRow("just under a kilo") << 990.0 << 0.99 << 3;
        QTest::newRow("range of one") << 1.0 << 1.01 << -3;
        QTest::newRow("negative") << -0.002 << 0.99 << -3;
        QTest::newRow("beyond tera") << 1e20 << 0.99 << 12;
        QTest::newRow("below pico") << 1e-15 << 0.99 << -12;
        QTest::newRow("NaN") << nan << 0.99 << -12;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 0.99 << 12;
    }
    void decimalPower()
    {
        QFETCH(double, value);
        QFETCH(double, threshold);
        QFETCH(int, power);
        QCOMPARE(getDimentionPower(value, threshold), power);
    }

    // Rows cast plain ints to EvaluationType, so 0, 23 and -1 are checked too and give an empty
    // unit. Level types keep the caller's unit; overshoot and duty cycle give %, period and fall
    // time give s, and frequency gives Hz. A rise rate appends /s, or gives /s alone if the unit
    // is empty.
    void evaluationUnits_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("level keeps V") << 1 << "V"
                                       << "V";
        QTest::newRow("level keeps A") << 1 << "A"
                                       << "A";
        QTest::newRow("level of no unit") << 6 << ""
                                          << "";
        QTest::newRow("overshoot") << 8 << "V"
                                   << "%";
        QTest::newRow("undershoot without unit") << 11 << ""
                                                 << "%";
        QTest::newRow("period") << 13 << "V"
                                << "s";
        QTest::newRow("rise rate") << 15 << "V"
                                   << "V/s";
        QTest::newRow("rise rate of no unit") << 15 << ""
                                              << "/s";
        QTest::newRow("frequency whatever the unit") << 16 << "A"
                                                     << "Hz";
        QTest::newRow("duty cycle") << 21 << "V"
                                    << "%";
        QTest::newRow("fall time") << 22 << "V"
                                   << "s";
        QTest::newRow("none") << 0 << "V"
                              << "";
        QTest::newRow("past the last") << 23 << "V"
                                       << "";
        QTest::newRow("negative") << -1 << "V"
                                  << "";
    }
    // The view and settings variants must agree on every row. Both name functions return an empty
    // name exactly when the type lies outside 1 to 22.
    void evaluationUnits()
    {
        QFETCH(int, type);
        QFETCH(QString, unit);
        QFETCH(QString, expected);
        const auto evaluation = static_cast<EvaluationType>(type);
        QCOMPARE(getEvaluationViewDimentions(evaluation, unit), expected);
        QCOMPARE(getEvaluationSettingsDimentions(evaluation, unit), expected);
        const bool named = type >= 1 && type <= 22;
        QCOMPARE(getEvaluationViewName(evaluation).isEmpty(), !named);
        QCOMPARE(getEvaluationSettingsName(evaluation).isEmpty(), !named);
    }

    // View names are short and use arrow signs for rise and fall, while settings names are spelled
    // out.
    void evaluationNames()
    {
        QCOMPARE(getEvaluationViewName(EvaluationRiseRate), QString::fromUtf8("\u2191Rate"));
        QCOMPARE(getEvaluationViewName(EvaluationFallTime), QString::fromUtf8("\u2193Time"));
        QCOMPARE(getEvaluationViewName(EvaluationNegativePulseWidth), QStringLiteral("-Width"));
        QCOMPARE(getEvaluationSettingsName(EvaluationPeakToPeak), QStringLiteral("Peak-to-peak"));
    }

    // Frequency and period are read in Hz and s but ranged in volts, so their units and rangeUnits
    // differ. Four-wire resistance and continuity use the ohm sign for both. Modes past the last
    // one, or negative, give three empty strings.
    void functionTexts_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("rangeUnits");
        QTest::newRow("frequency on voltage ranges") << 0 << "Frequency"
                                                     << "Hz"
                                                     << "V";
        QTest::newRow("period on voltage ranges") << 1 << "Period"
                                                  << "s"
                                                  << "V";
        QTest::newRow("4-wire") << 2 << "4-wire resistance" << ohm << ohm;
        QTest::newRow("DC current") << 7 << "DC current"
                                    << "A"
                                    << "A";
        QTest::newRow("continuity") << 8 << "Continuity" << ohm << ohm;
        QTest::newRow("past the last") << 9 << ""
                                       << ""
                                       << "";
        QTest::newRow("negative") << -1 << ""
                                  << ""
                                  << "";
    }
    void functionTexts()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(QString, units);
        QFETCH(QString, rangeUnits);
        const auto function = static_cast<FunctionsMode>(mode);
        TranslateOptions *options = TranslateOptions::instance();
        QVERIFY(options);
        // A second call to instance() must hand back the same object.
        QCOMPARE(TranslateOptions::instance(), options);
        QCOMPARE(options->displayType(function), name);
        QCOMPARE(options->units(function), units);
        QCOMPARE(options->rangeUnits(function), rangeUnits);
    }

    // DefaultEvaluations is compared in order. The full set holds 22 types from 1 to 22, and the
    // voltage and time sets together count 22.
    void sharedLists()
    {
        QCOMPARE(DefaultEvaluations,
                 std::vector<EvaluationType>({EvaluationAmplitude, EvaluationMean, EvaluationRms,
                                              EvaluationFrequency}));
        QCOMPARE(int(AllEvaluationTypeSet.size()), 22);
        QCOMPARE(int(*AllEvaluationTypeSet.begin()), 1);
        QCOMPARE(int(*AllEvaluationTypeSet.rbegin()), 22);
        QCOMPARE(int(VoltageEvaluationTypeSet.size() + TimeEvaluationTypeSet.size()), 22);
    }

    // Prefixes, names and unit signs are looked up when used, in their own contexts; what the
    // caller hands in is never translated.
    void translatedWhenUsed()
    {
        // Every text is computed while the Russian translation from the fixtures is installed. The
        // translator is removed before any comparison, so the last line can show the same call
        // reading English again.
        QTranslator russian;
        QVERIFY(russian.load(QStringLiteral(MULTIMETER_FIXTURE_DIR "/multimeter_ru.qm")));
        QCoreApplication::installTranslator(&russian);
        const QString micro = normalizeDimentions(0.0000333, "s");
        const QString tera = normalizeDimentions(1e15, "V");
        const QStringList reading = getValueDimentionList(0.000005, 0.00001, "A");
        TranslateOptions *options = TranslateOptions::instance();
        const QString function = options->displayType(FunctionDcVoltage);
        const QString continuity = options->units(FunctionContinuity);
        const QString period = getEvaluationViewName(EvaluationPeriod);
        const QString mean = getEvaluationSettingsName(EvaluationMean);
        const QString rate = getEvaluationViewDimentions(EvaluationRiseRate, "V");
        const QString time = getEvaluationViewDimentions(EvaluationRiseTime, "V");
        QCoreApplication::removeTranslator(&russian);

        // Prefixes and names come out translated, while the units handed in (s, V and A) stay as
        // given. The ohm sign is not translated, and in the rise rate only the /s part changes.
        QCOMPARE(micro, QString::fromUtf8(" 33.30 мкs"));
        QCOMPARE(tera, QString::fromUtf8("1000.00 ТV"));
        QCOMPARE(reading.value(1), QString::fromUtf8("мкA"));
        QCOMPARE(function, QString::fromUtf8("Постоянное напряжение"));
        QCOMPARE(continuity, ohm);
        QCOMPARE(period, QString::fromUtf8("Период"));
        QCOMPARE(mean, QString::fromUtf8("Среднее"));
        QCOMPARE(rate, QString::fromUtf8("V/с"));
        QCOMPARE(time, QString::fromUtf8("с"));
        // Without the translator the same call reads mks again, so the prefix is looked up on each
        // call.
        QCOMPARE(normalizeDimentions(0.0000333, "s"), QStringLiteral(" 33.30 mks"));
    }
};

// Runs on a QCoreApplication, since none of these slots needs a window.
QTEST_GUILESS_MAIN(TestMultimeterTexts)
#include "tst_multimetertexts.moc"
