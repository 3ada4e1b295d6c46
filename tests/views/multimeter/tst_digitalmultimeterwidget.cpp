/*
 * Drives the digital multimeter form and the classes it uses through Qt Test, checking mostly what
 * the form shows and which signals it sends. Helpers in the anonymous namespace build a DC-voltage
 * record, find named children and read the single history curve. Tests feed records through
 * setMainParameters, readings through setDigitalMultimeterData or setOverData, and then compare
 * labels, combo items, curve samples and signal spies. Some tests apply a theme, font size and
 * language with applyScreenshotLook and undo it with resetScreenshotLook. Where a language is
 * switched, a test switches back to English so the tests after it read English texts.
 */
#include "app/options.h"
#include "app/translationloader.h"
#include "assets/assets.h"
#include "orvexplotwidget/orvexplotwidget.h"
#include "resources/resourcerv38.h"
#include "tests/views/support/screenshotlooks.h"
#include "ui/viewbase/measurementsbutton.h"
#include "vekwidgets/vekdoubleswitch.h"
#include "views/multimeter/digitalmultimeterpinnedwidget.h"
#include "views/multimeter/digitalmultimeterwidget.h"
#include "views/multimeter/evaluatesettingswidget.h"
#include "views/multimeter/multimeterhistory.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <qwt_plot_curve.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

// Lets std::vector<EvaluationType> travel in a QVariant, which QFETCH columns and QSignalSpy
// arguments need for the evaluation-type lists.
Q_DECLARE_METATYPE(std::vector<EvaluationType>)

namespace {

// Builds a DC-voltage record with the 10 V range selected from voltageRanges; points times
// integration gives the package length in seconds, for example 256 × 0.001 = 0.256 s.
DigitalGeneratorMainParameters dcvRecord(int points = 256, double integration = 0.001)
{
    DigitalGeneratorMainParameters record;
    record.function = FunctionDcVoltage;
    record.range = 10.0;
    record.ranges = voltageRanges;
    record.point_count = points;
    record.integration_time = integration;
    return record;
}

// Finds a named child of the given type; on a miss it warns with the name and returns nullptr, so
// the log says which lookup failed.
template<typename T>
T *child(QWidget &form, const char *name)
{
    T *widget = form.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qWarning("no child %s", name);
    return widget;
}

QString labelText(QWidget &form, const char *name)
{
    return child<QLabel>(form, name)->text();
}

// The function's name, the acquisition values and every item of every list, in form order.
QStringList shownTexts(QWidget &form)
{
    // Collects the texts the form builds for itself, so two forms given the same record can be
    // compared text by text in any language.
    QStringList texts;
    for (const char *name : {"modeCentralViewLabel", "scanTimeViewLabel",
                             "timeViewAcquisitionLabel", "countViewAcquisitionLabel"})
        texts << labelText(form, name);
    for (const char *name :
         {"rangeFuctionsComboBox", "powerFrequencyModeComboBox", "inputImpedanceModeComboBox",
          "filterModeComboBox", "autoZeroComboBox"}) {
        const QComboBox *list = child<QComboBox>(form, name);
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
    }
    return texts;
}

// Counts the timers the current thread's event dispatcher holds for the object; startModes uses it
// to see the auto mode's timer start and stop.
int registeredTimers(QObject *object)
{
    return QAbstractEventDispatcher::instance()->registeredTimers(object).size();
}

// Returns the plot's curve only when there is exactly one, and nullptr otherwise, so a test's
// QVERIFY(curve) also fails on extra curves.
QwtPlotCurve *historyCurve(QWidget &form)
{
    auto *plot = child<OrvexPlotWidget>(form, "plotWidget");
    return plot->curveCount() == 1 ? plot->curve(0) : nullptr;
}

// Gives count readings start, start + 1, …; ramp(3) is {1, 2, 3}, so each reading's value tells
// its index.
QVector<double> ramp(int count, double start = 1.0)
{
    QVector<double> values(count);
    for (int i = 0; i < count; ++i)
        values[i] = start + i;
    return values;
}

} // namespace

// Each private slot is a Qt Test case; a slot named with _data supplies rows to the slot of the
// same name without the suffix.
class TestDigitalMultimeterWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Registration lets QSignalSpy store evaluationTypesChanged arguments of this vector type.
        qRegisterMetaType<std::vector<EvaluationType>>();
        // Test mode points QStandardPaths at test locations, away from the user's own files,
        // before anything reads or writes them.
        QStandardPaths::setTestModeEnabled(true);
        initPraluneAssets();
    }

    void historyRules()
    {
        // Readings at 0.5 s steps from 0.0: 5 at 0.0, 6 at 0.5 and 7 at 1.0; the assertions show
        // that the reading at 0.0 is not kept.
        MultimeterHistory history;
        history.append(0.0, {5, 6, 7}, 0.5);
        QCOMPARE(history.times, std::deque<double>({0.5, 1.0}));
        QCOMPARE(history.values, std::deque<double>({6, 7}));
        // A package that overlaps keeps only its readings after the newest kept one.
        history.append(0.5, {1, 2, 3, 4}, 0.5);
        QCOMPARE(history.times, std::deque<double>({0.5, 1.0, 1.5, 2.0}));
        QCOMPARE(history.values, std::deque<double>({6, 7, 3, 4}));
        // A package before the oldest kept reading is a new run.
        history.append(0.0, {8, 9}, 0.5);
        QCOMPARE(history.times, std::deque<double>({0.5}));
        QCOMPARE(history.values, std::deque<double>({9}));
        // Readings 1 to 4 at 1.0, 2.0, 3.0 and 4.0 s; after trimming with a 2.5 s window and 1.0 s
        // steps, only 3.0 and 4.0 remain.
        history.append(1.0, {1, 2, 3, 4}, 1.0);
        history.trim(2.5, 1.0);
        QCOMPARE(history.times, std::deque<double>({3.0, 4.0}));
        // A corrupt integration time empties instead of erasing past the end.
        history.trim(1.0, -0.001);
        QVERIFY(history.times.empty() && history.values.empty());
        // With a zero integration time the trim leaves both readings of this package in place,
        // unlike the negative one above.
        history.append(1.0, {1, 2}, 1.0);
        history.trim(1.0, 0.0);
        QCOMPARE(history.times.size(), size_t(2));
    }

    void plottedPoints_data()
    {
        // Readings arrive 1 µs apart; the rows show up to 2000 readings plotted one point each and
        // larger packages drawn as two points per bucket.
        QTest::addColumn<int>("readings");
        QTest::addColumn<int>("points");
        QTest::newRow("2000 one by one") << 2000 << 2000;
        QTest::newRow("2001 in buckets of 1") << 2001 << 4002;
        QTest::newRow("3999 in buckets of 1") << 3999 << 7998;
        QTest::newRow("4000 in buckets of 2") << 4000 << 4000;
        QTest::newRow("6000 in buckets of 4") << 6000 << 3000;
        QTest::newRow("24000 in buckets of 16") << 24000 << 3000;
        // 1,000,000 readings over buckets of 512 make 1953.125 buckets, rounded up to 1954, at two
        // points each: 3908.
        QTest::newRow("a million in buckets of 512") << 1000000 << 3908;
    }
    void plottedPoints()
    {
        QFETCH(int, readings);
        QFETCH(int, points);
        DigitalMultimeterWidget form;
        // 32 points at 1 µs keep the scan time small, while the 30 s window passed next holds
        // every reading of the ramp.
        form.setMainParameters(dcvRecord(32, 1e-6));
        form.setUiParameters({30.0});
        // The package starts at 1.0 s, so reading i sits at 1.0 + i × 1e-6 s and has value 1 + i.
        form.setDigitalMultimeterData(1.0, ramp(readings));
        QwtPlotCurve *curve = historyCurve(form);
        QVERIFY(curve);
        QCOMPARE(int(curve->dataSize()), points);
        QCOMPARE(curve->pen().widthF(), 2.0);
        // Each bucket starts with its first reading, in time order.
        QCOMPARE(curve->sample(0), QPointF(1.0, 1.0));
        // The last point may be a bucket's earlier reading, so its time is only bounded by that of
        // the final reading.
        QVERIFY(curve->sample(int(curve->dataSize()) - 1).x() <= 1.0 + (readings - 1) * 1e-6);
    }

    // Demonstration packages all start at 0: each replaces the history, less its first reading.
    void packagesAtTimeZero()
    {
        DigitalMultimeterWidget form;
        // Four readings 1 ms apart starting at time 0; the next package at time 0 replaces them
        // rather than adding to them.
        form.setMainParameters(dcvRecord(4, 0.001));
        form.setDigitalMultimeterData(0.0, {1, 2, 3, 4});
        form.setDigitalMultimeterData(0.0, {5, 6, 7, 8});
        QwtPlotCurve *curve = historyCurve(form);
        // The second package keeps 6, 7 and 8 at 1, 2 and 3 ms; reading 5 at time 0 is left out.
        QCOMPARE(int(curve->dataSize()), 3);
        QCOMPARE(curve->sample(0), QPointF(0.001, 6));
        QCOMPARE(curve->sample(2), QPointF(0.003, 8));
        // A negative integration time (a corrupt stored state) empties the history.
        DigitalGeneratorMainParameters corrupt = dcvRecord(4, -0.001);
        form.setMainParameters(corrupt);
        // With the negative integration time from the record above, this package leaves the curve
        // empty.
        form.setDigitalMultimeterData(1.0, {1, 2});
        QCOMPARE(int(historyCurve(form)->dataSize()), 0);
    }

    void rangeItems()
    {
        DigitalMultimeterWidget form;
        // The spy is attached before the first record so that it also sees any emission caused by
        // setMainParameters.
        QSignalSpy ranges(&form, &DigitalMultimeterWidget::rangeChanged);
        form.setMainParameters(dcvRecord());
        auto *combo = child<QComboBox>(form, "rangeFuctionsComboBox");
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(
                items,
                QStringList({"Auto", "100.00 mV", "  1.00 V", " 10.00 V", "100.00 V", "400.00 V"}));
        // Range 10.0 matches " 10.00 V", item 3 after "Auto" at index 0.
        QCOMPARE(combo->currentIndex(), 3);
        DigitalGeneratorMainParameters other = dcvRecord();
        other.range = 3.0;
        // 3.0 is not one of the listed ranges, so the box falls back to "Auto".
        form.setMainParameters(other);
        QCOMPARE(combo->currentIndex(), 0);
        // Selections made by a record send no rangeChanged; only the user's choices below do.
        QCOMPARE(ranges.count(), 0);

        combo->setCurrentIndex(2);
        combo->setCurrentIndex(0);
        // Choosing " 1.00 V" sends 1.0 and choosing "Auto" sends -1.0, the value a record uses for
        // automatic ranging.
        QCOMPARE(ranges.count(), 2);
        QCOMPARE(ranges.at(0).at(0).toDouble(), 1.0);
        QCOMPARE(ranges.at(1).at(0).toDouble(), -1.0);
        QCOMPARE(labelText(form, "countViewAcquisitionLabel"), QStringLiteral("256 samples"));
        // With no reading yet, the value label shows a placeholder of underscores.
        QCOMPARE(labelText(form, "currentValueCentralViewLabel"), QStringLiteral(" ___.____"));
    }

    // A language change re-says every text the form made itself from the last record, as a
    // form shown the same record in that language says it, and keeps the selections.
    void languageChange()
    {
        DigitalMultimeterWidget form;
        DigitalGeneratorMainParameters record = dcvRecord(256, 0.02);
        record.filter_index = 1;
        record.power_frequency = 60;
        form.setMainParameters(record);
        // Spies are created after the record is set, so they count only what the two language
        // switches emit.
        QSignalSpy requests(&form, &DigitalMultimeterWidget::rangeChanged);
        QSignalSpy filters(&form, &DigitalMultimeterWidget::filterChanged);
        for (const char *language : {"ru", "en"}) {
            TranslationLoader::instance()->load(QString::fromLatin1(language));
            // Processing events lets the language-change events reach the form before its texts
            // are read.
            QCoreApplication::processEvents();
            // A new form given the same record in the current language gives the texts the old
            // form should now show.
            DigitalMultimeterWidget fresh;
            fresh.setMainParameters(record);
            QCOMPARE(shownTexts(form), shownTexts(fresh));
            QCOMPARE(child<QComboBox>(form, "rangeFuctionsComboBox")->currentIndex(), 3);
            QCOMPARE(child<QComboBox>(form, "filterModeComboBox")->currentIndex(), 1);
            QCOMPARE(child<QComboBox>(form, "powerFrequencyModeComboBox")->currentIndex(), 1);
        }
        // Back in English the acquisition count reads as it did before the Russian pass.
        QCOMPARE(labelText(form, "countViewAcquisitionLabel"), QStringLiteral("256 samples"));
        TranslationLoader::instance()->load(QStringLiteral("ru"));
        QCoreApplication::processEvents();
        const QStringList russian = shownTexts(form);
        // English is loaded again before the checks, so a failing check below does not leave
        // Russian for the tests that follow.
        TranslationLoader::instance()->load(QStringLiteral("en"));
        QCoreApplication::processEvents();
        QVERIFY(russian.contains(QString::fromUtf8("256 отсч.")));
        QVERIFY(russian.contains(QString::fromUtf8("Авто")));
        QVERIFY(russian.contains(QString::fromUtf8(" 20.00 мс")));
        QVERIFY(russian.contains(QString::fromUtf8(" 20.00 Гц")));
        // Re-translating rebuilds the combo items without sending range or filter requests to the
        // device.
        QCOMPARE(requests.count(), 0);
        QCOMPARE(filters.count(), 0);
    }

    // The reading's unit, with the prefix of its range, and the over-range word follow the
    // language as the names do, whatever the reading shows.
    void readingFollowsLanguage_data()
    {
        QTest::addColumn<QString>("shown"); // none, reading or over
        QTest::addColumn<double>("range");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("englishUnit");
        const QString volt = QString::fromUtf8("В");
        // With no reading the value stays a placeholder; only the unit changes with the language.
        QTest::newRow("no reading yet") << "none" << 10.0 << " ___.____" << volt << "V";
        QTest::newRow("reading, 10 V") << "reading" << 10.0 << " 04.00000" << volt << "V";
        QTest::newRow("reading, 100 mV")
                << "reading" << 0.1 << " 040.0000" << QString::fromUtf8("мВ") << "mV";
        // Over range the unit label is empty in both languages and the value is the over-range
        // word.
        QTest::newRow("over range") << "over" << 10.0 << QString::fromUtf8("  ПЕРЕГР") << ""
                                    << "";
    }
    void readingFollowsLanguage()
    {
        QFETCH(QString, shown);
        QFETCH(double, range);
        QFETCH(QString, value);
        QFETCH(QString, unit);
        QFETCH(QString, englishUnit);
        DigitalGeneratorMainParameters record = dcvRecord(4, 0.001);
        record.range = range;
        DigitalMultimeterWidget form;
        form.setMainParameters(record);
        if (shown == QLatin1String("reading")) {
            // 40 % of the range: 4 V on the 10 V range shows " 04.00000", and 0.04 V on the 100 mV
            // range shows " 040.0000" in millivolts.
            form.setDigitalMultimeterData(1.0, {range * 0.4});
            // A timer event sent directly makes the form run its timer handler now, which the test
            // relies on to put the new reading into the label.
            QTimerEvent tick(0);
            QCoreApplication::sendEvent(&form, &tick);
        } else if (shown == QLatin1String("over")) {
            form.setOverData(1.0, 1);
        }
        // The English value is taken first so the label can be checked to come back the same after
        // the round trip.
        const QString englishValue = labelText(form, "currentValueCentralViewLabel");
        TranslationLoader::instance()->load(QStringLiteral("ru"));
        QCoreApplication::processEvents();
        const QString russianValue = labelText(form, "currentValueCentralViewLabel");
        const QString russianUnit = labelText(form, "dimentionsCentralViewLabel");
        // English is restored before the comparisons so a failing one leaves later tests in
        // English.
        TranslationLoader::instance()->load(QStringLiteral("en"));
        QCoreApplication::processEvents();
        QCOMPARE(russianValue, value);
        QCOMPARE(russianUnit, unit);
        QCOMPARE(labelText(form, "currentValueCentralViewLabel"), englishValue);
        QCOMPARE(labelText(form, "dimentionsCentralViewLabel"), englishUnit);
    }

    // The top row fits the form's 1024 px: the acquisition values keep clear of their step
    // buttons with their widest texts, and no name there is cut.
    void acquisitionTextsWhole_data()
    {
        // Each row sets a theme number, the large font and a language; together they cover both
        // themes, both font sizes and both languages.
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("large");
        QTest::addColumn<QString>("language");
        QTest::newRow("dark") << 0 << false << "en";
        QTest::newRow("light") << 1 << false << "en";
        QTest::newRow("dark ru") << 0 << false << "ru";
        QTest::newRow("light ru") << 1 << false << "ru";
        QTest::newRow("dark large") << 0 << true << "en";
        QTest::newRow("light large") << 1 << true << "en";
        QTest::newRow("dark large ru") << 0 << true << "ru";
        QTest::newRow("light large ru") << 1 << true << "ru";
    }
    void acquisitionTextsWhole()
    {
        QFETCH(int, theme);
        QFETCH(bool, large);
        QFETCH(QString, language);
        // The look is applied before the form is made, so the form is built in that theme, font
        // and language.
        QVERIFY(applyScreenshotLook({theme, large, language, QString()}));
        DigitalMultimeterWidget form;
        // 8192 readings of 0.5 ms: a package of 4.1 s, shown over 5 s.
        form.setMainParameters(dcvRecord(8192, 0.0005));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();
        QString fault;
        const struct
        {
            const char *down;
            const char *value;
            const char *up;
        } rows[] = {
                {"scanTimeDecreaseButton", "scanTimeViewLabel", "scanTimeIncreaseButton"},
                {"timeDownAcquisitionToolButton", "timeViewAcquisitionLabel",
                 "timeUpAcquisitionToolButton"},
                {"countDownAcquisitionToolButton", "countViewAcquisitionLabel",
                 "countUpAcquisitionToolButton"},
        };
        for (const auto &row : rows) {
            const QLabel *label = child<QLabel>(form, row.value);
            const int width = label->fontMetrics().horizontalAdvance(label->text());
            // The label centres its text, so the text starts half of the spare width in from the
            // label's left edge.
            const int left = label->x() + (label->width() - width) / 2;
            // geometry().right() is the last pixel column of the button, so a button ending at 99
            // and text starting at 101 leaves 101 − 99 − 1 = 1 clear pixel.
            const int clearLeft = left - child<QWidget>(form, row.down)->geometry().right() - 1;
            // The up button's x is its first column, so the gap is counted from the first column
            // past the text.
            const int clearRight = child<QWidget>(form, row.up)->x() - (left + width);
            if (clearLeft < 1 || clearRight < 1)
                fault += QStringLiteral("\"%1\" keeps %2 and %3 px from its buttons; ")
                                 .arg(label->text())
                                 .arg(clearLeft)
                                 .arg(clearRight);
        }
        // Every label and button inside the tool bar and the start-mode frame must be wide enough
        // for its own text.
        for (const char *group : {"toolBarWidget", "startModeFrame"}) {
            for (const QWidget *widget : child<QWidget>(form, group)->findChildren<QWidget *>()) {
                const auto *label = qobject_cast<const QLabel *>(widget);
                const auto *button = qobject_cast<const QAbstractButton *>(widget);
                const QString text = label ? label->text() : button ? button->text() : QString();
                // A button's name also clears its 1 px border.
                const int needed = widget->fontMetrics().horizontalAdvance(text) + (button ? 2 : 0);
                if (!text.isEmpty() && widget->width() < needed)
                    fault += QStringLiteral("\"%1\" has %2 of %3 px; ")
                                     .arg(text)
                                     .arg(widget->width())
                                     .arg(needed);
            }
        }
        // If the layout's minimum width is larger than the form, some widgets in the row are
        // squeezed below what they need.
        const int row = form.layout()->minimumSize().width();
        if (row > form.width())
            fault += QStringLiteral("the form needs %1 px of its %2").arg(row).arg(form.width());
        // The look is reset before QVERIFY2, which returns from the test on failure and would
        // otherwise skip the reset.
        resetScreenshotLook();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void scanTime_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("integration");
        QTest::addColumn<double>("requested");
        QTest::addColumn<QString>("shown");
        // A requested scan time of 0.0 leaves the choice to the package: 256 × 0.02 s = 5.12 s,
        // which fits in 10 s.
        QTest::newRow("5.12 s package fits 10 s") << 256 << 0.02 << 0.0 << " 10.00 s";
        // 2048 × 0.02 s = 40.96 s is more than 30 s, the largest scan time shown in these rows.
        QTest::newRow("40.96 s package stops at 30 s") << 2048 << 0.02 << 0.0 << " 30.00 s";
        // A requested 2.4 s comes out as 2 s and 2.5 s as 5 s, while 100 s is held at 30 s.
        QTest::newRow("2.4 s asks 2 s") << 32 << 0.001 << 2.4 << "  2.00 s";
        QTest::newRow("2.5 s asks 5 s") << 32 << 0.001 << 2.5 << "  5.00 s";
        QTest::newRow("100 s asks 30 s") << 32 << 0.001 << 100.0 << " 30.00 s";
    }
    void scanTime()
    {
        QFETCH(int, points);
        QFETCH(double, integration);
        QFETCH(double, requested);
        QFETCH(QString, shown);
        DigitalMultimeterWidget form;
        form.setMainParameters(dcvRecord(points, integration));
        form.setUiParameters({requested});
        QCOMPARE(labelText(form, "scanTimeViewLabel"), shown);
        // A shorter package never shrinks it again.
        form.setMainParameters(dcvRecord(256, 0.001));
        QCOMPARE(labelText(form, "scanTimeViewLabel"), shown);
    }

    void scanTimeSteps()
    {
        DigitalMultimeterWidget form;
        QSignalSpy changed(&form, &DigitalMultimeterWidget::scanTimeChaged);
        // The 5.12 s package sets the scan time to 10 s before any button is clicked.
        form.setMainParameters(dcvRecord(256, 0.02));
        QTest::mouseClick(child<QToolButton>(form, "scanTimeDecreaseButton"), Qt::LeftButton);
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(child<QToolButton>(form, "scanTimeIncreaseButton"), Qt::LeftButton);
        // Every click sends a value, even one that leaves the scan time unchanged.
        QCOMPARE(changed.count(), 4);
        // Decreasing from 10 s still sends 10 s, as the 5.12 s package does not fit in a shorter
        // time.
        QCOMPARE(changed.at(0).at(0).toDouble(), 10.0);
        QCOMPARE(changed.at(1).at(0).toDouble(), 30.0);
        // The third increase stays at 30 s; the row above shows nothing past it.
        QCOMPARE(changed.at(3).at(0).toDouble(), 30.0);
    }

    void enableRules_data()
    {
        QTest::addColumn<int>("function");
        QTest::addColumn<bool>("filter");
        QTest::addColumn<bool>("impedance");
        QTest::addColumn<bool>("autoZero");
        QTest::newRow("4-wire") << 2 << false << false << true;
        QTest::newRow("2-wire") << 3 << false << false << true;
        QTest::newRow("AC voltage") << 4 << true << false << false;
        QTest::newRow("DC voltage") << 5 << false << true << true;
        QTest::newRow("AC current") << 6 << true << false << false;
        QTest::newRow("DC current") << 7 << false << false << true;
        QTest::newRow("continuity") << 8 << false << false << false;
        // Function number 12 is a stored value with no function button; all three lists are
        // disabled for it.
        QTest::newRow("stored function without a button") << 12 << false << false << false;
    }
    void enableRules()
    {
        QFETCH(int, function);
        QFETCH(bool, filter);
        QFETCH(bool, impedance);
        QFETCH(bool, autoZero);
        DigitalMultimeterWidget form;
        DigitalGeneratorMainParameters record = dcvRecord();
        record.function = static_cast<FunctionsMode>(function);
        // The ranges come from rangeSettings for the row's function, so the record matches that
        // function.
        record.ranges = rangeSettings.value(record.function);
        form.setMainParameters(record);
        QCOMPARE(child<QComboBox>(form, "filterModeComboBox")->isEnabled(), filter);
        QCOMPARE(child<QComboBox>(form, "inputImpedanceModeComboBox")->isEnabled(), impedance);
        QCOMPARE(child<QComboBox>(form, "autoZeroComboBox")->isEnabled(), autoZero);
    }

    void controlsSendValues()
    {
        DigitalMultimeterWidget form;
        form.setMainParameters(dcvRecord());
        QSignalSpy power(&form, &DigitalMultimeterWidget::powerFrequencyChanged);
        QSignalSpy edge(&form, &DigitalMultimeterWidget::riseFallStateChanged);
        QSignalSpy delay(&form, &DigitalMultimeterWidget::delayTimeChanged);
        QList<int> functions;
        connect(&form, &DigitalMultimeterWidget::functionModeChanged, this,
                [&functions](FunctionsMode mode) { functions << mode; });
        // Index 1 sends 60 and index 0 sends 50, so each change sends the frequency rather than
        // the index.
        child<QComboBox>(form, "powerFrequencyModeComboBox")->setCurrentIndex(1);
        child<QComboBox>(form, "powerFrequencyModeComboBox")->setCurrentIndex(0);
        QCOMPARE(power.count(), 2);
        QCOMPARE(power.at(0).at(0).toInt(), 60);
        QCOMPARE(power.at(1).at(0).toInt(), 50);
        auto *edgeSwitch = child<VekDoubleSwitch>(form, "triggerVekDoubleSwitch");
        // Switch state 0 sends true and state 1 sends false.
        edgeSwitch->setState(0);
        edgeSwitch->setState(1);
        QCOMPARE(edge.count(), 2);
        QCOMPARE(edge.at(0).at(0).toBool(), true);
        QCOMPARE(edge.at(1).at(0).toBool(), false);
        DigitalGeneratorMainParameters record = dcvRecord();
        record.delay_time = 75.0;
        // A record asking for a 75 delay leaves 60 in the spin box and sends exactly one
        // delayTimeChanged.
        form.setMainParameters(record);
        QCOMPARE(child<QDoubleSpinBox>(form, "delayPulseTriggerDoubleSpinBox")->value(), 60.0);
        QCOMPARE(delay.count(), 1);
        // A press alone, with no release, is enough for the function button to send its function.
        QTest::mousePress(child<QToolButton>(form, "alternatingCurrentToolButton"), Qt::LeftButton);
        QCOMPARE(functions, QList<int>({FunctionAcCurrent}));
    }

    void releasedButtonsEmitOnce()
    {
        DigitalMultimeterWidget form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The form is shown before clicking so that the buttons receive real mouse events.
        QSignalSpy down(&form, &DigitalMultimeterWidget::downPointCount);
        QSignalSpy up(&form, &DigitalMultimeterWidget::upPointCount);
        QSignalSpy force(&form, &DigitalMultimeterWidget::forceTriggers);
        QSignalSpy autoZero(&form, &DigitalMultimeterWidget::startAutoZero);
        QTest::mouseClick(child<QToolButton>(form, "countDownAcquisitionToolButton"),
                          Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(form, "countUpAcquisitionToolButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(form, "autoZeroPushButton"), Qt::LeftButton);
        // The force-triggers button starts disabled, and pressing the normal start mode enables
        // it, which lets the click below count.
        QVERIFY(!child<QPushButton>(form, "forceTriggersPushButton")->isEnabled());
        QTest::mousePress(child<QToolButton>(form, "normalStartModeToolButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(form, "forceTriggersPushButton"), Qt::LeftButton);
        // Each click, a press and a release, sends exactly one signal, not one for each half.
        QCOMPARE(down.count(), 1);
        QCOMPARE(up.count(), 1);
        QCOMPARE(autoZero.count(), 1);
        QCOMPARE(force.count(), 1);
    }

    void startModes()
    {
        DigitalMultimeterWidget form;
        form.setMainParameters(dcvRecord(4, 0.001));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QList<int> starts;
        connect(&form, &DigitalMultimeterWidget::start, this,
                [&starts](MeasurementType type) { starts << type; });
        QSignalSpy stops(&form, &DigitalMultimeterWidget::stopDevice);
        auto *single = child<QToolButton>(form, "singleStartModeToolButton");
        auto *autoButton = child<QToolButton>(form, "autoStartModeToolButton");
        auto *stop = child<QToolButton>(form, "stopStartModeToolButton");

        // A single start sends MeasurementOnePackage and keeps its button checked until a package
        // arrives.
        QTest::mouseClick(single, Qt::LeftButton);
        QVERIFY(single->isChecked());
        // The package unchecks the single button without sending stopDevice.
        form.setDigitalMultimeterData(1.0, {1, 2, 3, 4});
        QVERIFY(!single->isChecked());
        QCOMPARE(stops.count(), 0);
        // In single mode the last reading, 4, is shown straight away, with no timer tick sent.
        QCOMPARE(labelText(form, "currentValueCentralViewLabel"), QStringLiteral(" 04.00000"));

        QTest::mouseClick(autoButton, Qt::LeftButton);
        // A second click on auto keeps it checked and sends another continuous start, yet one
        // timer stays registered for the form.
        QTest::mouseClick(autoButton, Qt::LeftButton);
        QVERIFY(autoButton->isChecked());
        QCOMPARE(registeredTimers(&form), 1);
        QTest::mouseClick(stop, Qt::LeftButton);
        // Stop removes the auto mode's timer and unchecks auto.
        QCOMPARE(registeredTimers(&form), 0);
        QVERIFY(!autoButton->isChecked());
        // Stop sends stopDevice on every click, even with nothing running.
        QTest::mouseClick(stop, Qt::LeftButton);
        QCOMPARE(stops.count(), 2);
        QCOMPARE(starts,
                 QList<int>({MeasurementOnePackage, MeasurementContinuous, MeasurementContinuous}));
    }

    // The dialog's exec() is answered from inside its own loop: the clicks a person would
    // make, then Escape; the form reads the lists however the dialog closed.
    void showSettings_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("emitted");
        QTest::addColumn<std::vector<EvaluationType>>("result");
        const std::vector<EvaluationType> start {EvaluationAmplitude, EvaluationMean};
        QTest::newRow("unchanged") << QStringList() << 0 << start;
        // Unchecking Mean and checking it again gives back the same list, so no signal is sent.
        QTest::newRow("unchecked and checked again") << QStringList({"Mean", "Mean"}) << 0 << start;
        // Unchecking Amplitude and checking it again moves it to the end, a changed order that is
        // sent once.
        QTest::newRow("reordered")
                << QStringList({"Amplitude", "Amplitude"}) << 1
                << std::vector<EvaluationType>({EvaluationMean, EvaluationAmplitude});
        QTest::newRow("one more") << QStringList({"Period"}) << 1
                                  << std::vector<EvaluationType>({EvaluationAmplitude,
                                                                  EvaluationMean,
                                                                  EvaluationPeriod});
    }
    void showSettings()
    {
        QFETCH(QStringList, clicks);
        QFETCH(int, emitted);
        QFETCH(std::vector<EvaluationType>, result);
        DigitalMultimeterWidget form;
        form.setEvaluationTypes({EvaluationAmplitude, EvaluationMean});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QSignalSpy changed(&form, &DigitalMultimeterWidget::evaluationTypesChanged);
        bool answered = false;
        // The zero-time single shot runs from the event loop that the dialog's exec() starts,
        // since the click below blocks until the dialog closes.
        QTimer::singleShot(0, this, [&] {
            auto *dialog =
                    qobject_cast<EvaluateSettingsWidget *>(QApplication::activeModalWidget());
            // If no settings dialog is the active modal widget, answered stays false and the test
            // fails below.
            if (!dialog)
                return;
            for (const QString &text : clicks) {
                // Buttons are found by their shown text, so these rows depend on English names.
                for (QToolButton *button : dialog->findChildren<QToolButton *>()) {
                    if (button->text() == text)
                        QTest::mouseClick(button, Qt::LeftButton);
                }
            }
            answered = true;
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::mouseClick(child<QToolButton>(form, "showSettingsToolButton"), Qt::LeftButton);
        // The form sends evaluationTypesChanged only when the list differs from the one it started
        // with.
        QVERIFY(answered);
        QCOMPARE(changed.count(), emitted);
        if (emitted)
            QCOMPARE(changed.at(0).at(0).value<std::vector<EvaluationType>>(), result);
    }

    // The range box shows each range whole, in whatever language and font, at the form's
    // least width: a resistance range's unit is the longest.
    void rangeTextsWhole_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("large");
        QTest::addColumn<QString>("language");
        QTest::newRow("light") << 1 << false << "en";
        QTest::newRow("light large ru") << 1 << true << "ru";
        QTest::newRow("dark large ru") << 0 << true << "ru";
        QTest::newRow("dark large") << 0 << true << "en";
    }
    void rangeTextsWhole()
    {
        QFETCH(int, theme);
        QFETCH(bool, large);
        QFETCH(QString, language);
        QVERIFY(applyScreenshotLook({theme, large, language, QString()}));
        // The scope guard resets the look on every return, including the early return of a failing
        // QVERIFY.
        const auto reset = qScopeGuard([] { resetScreenshotLook(); });
        DigitalMultimeterWidget form;
        form.resize(1024, 768);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        DigitalGeneratorMainParameters resistance = dcvRecord();
        resistance.function = FunctionTwoWireResistance;
        resistance.ranges = rangeSettings.value(FunctionTwoWireResistance);
        // The last resistance range is used as the range the record selects.
        resistance.range = resistance.ranges.last();
        form.setMainParameters(resistance);
        // Several passes let events posted by the record and the show, such as layout and polish
        // requests, run before anything is measured.
        for (int pass = 0; pass < 4; ++pass)
            QCoreApplication::processEvents();
        auto *box = child<QComboBox>(form, "rangeFuctionsComboBox");
        QVERIFY(box->count() > 1);
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.frame = box->hasFrame();
        // The edit field is the part of the combo box where the current item's text is drawn,
        // without its frame and arrow.
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, box);
        QStringList cut;
        for (int i = 0; i < box->count(); ++i) {
            const QString text = box->itemText(i);
            const QFontMetrics metrics = box->fontMetrics();
            // Both measures are taken, since a glyph's bounding box can reach past its advance and
            // get cut even when the advance fits.
            if (std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width())
                > field.width())
                cut << QStringLiteral("\"%1\" in %2 px").arg(text).arg(field.width());
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }

    // In continuity a reading above 100 ohms puts the blue frame round the reading, on the
    // panel and on the miniature, drawn in either theme; a reading at or below it takes the
    // frame away, and the miniature's reading keeps its place whether framed or not.
    void continuityFrameDrawn_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("miniature");
        for (const bool miniature : {false, true}) {
            // Four rows: panel and miniature, each in the dark theme (0) and the light theme (1).
            QTest::addRow("%s, dark", miniature ? "miniature" : "panel") << 0 << miniature;
            QTest::addRow("%s, light", miniature ? "miniature" : "panel") << 1 << miniature;
        }
    }
    void continuityFrameDrawn()
    {
        QFETCH(int, theme);
        QFETCH(bool, miniature);
        QVERIFY(applyScreenshotLook({theme, false, QStringLiteral("en"), QString()}));
        const auto reset = qScopeGuard([] { resetScreenshotLook(); });
        DigitalMultimeterWidget form;
        DigitalMultimeterPinnedWidget pinned;
        // Both widgets get every record and reading, but only the chosen one is shown, ticked and
        // grabbed.
        QWidget &shown = miniature ? static_cast<QWidget &>(pinned) : form;
        shown.resize(miniature ? 400 : 1024, miniature ? 70 : 600);
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        DigitalGeneratorMainParameters continuity = dcvRecord(1, 0.001);
        continuity.function = FunctionContinuity;
        continuity.ranges = rangeSettings.value(FunctionContinuity);
        // Continuity takes one reading a package, so each call below replaces the shown reading.
        form.setMainParameters(continuity);
        pinned.setMainParameters(continuity);
        auto *value = child<QLabel>(
                shown, miniature ? "currentValueViewLabel" : "currentValueCentralViewLabel");
        const QRect place = value->geometry();
        // Each call uses a later time than the last, so its package is newer than the one kept.
        const auto frameShown = [&](double reading, double time) {
            form.setDigitalMultimeterData(time, {reading});
            pinned.setDigitalMultimeterData(time, {reading});
            // The tick is sent to the widget on screen so that it puts the reading into its label.
            QTimerEvent tick(0);
            QCoreApplication::sendEvent(&shown, &tick);
            QCoreApplication::processEvents();
            // The frame's left and top edges, half its width in.
            const QImage picture = value->grab().toImage();
            const QColor blue(0x90, 0xCA, 0xF9);
            // Both sampled pixels must be the frame's blue; without a frame one of them shows the
            // background.
            return picture.pixelColor(2, picture.height() / 2) == blue
                    && picture.pixelColor(picture.width() / 2, 2) == blue;
        };
        // 1000.2 ohms is above the 100 ohm limit, so the frame must be drawn.
        QVERIFY2(frameShown(1000.2, 1.0), "no frame at 1000.2 ohms");
        if (miniature)
            QCOMPARE(value->geometry(), place);
        // 50 ohms is at or below the limit, so the frame must be gone.
        QVERIFY2(!frameShown(50.0, 2.0), "a frame at 50 ohms");
        if (miniature)
            QCOMPARE(value->geometry(), place);
    }

    // The history's value axis of a reading wandering about 1 kOhm: every label in the
    // language's number format, read from the plot's own scale, and drawn whole inside the
    // axis, the lowest one too, whose group separator cut at the axis's end read as a point.
    void historyAxisInOneNumberFormat_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("large");
        for (const char *language : {"en", "ru"}) {
            QTest::addRow("%s, standard font", language) << QString::fromLatin1(language) << false;
            QTest::addRow("%s, large font", language) << QString::fromLatin1(language) << true;
        }
    }
    void historyAxisInOneNumberFormat()
    {
        QFETCH(QString, language);
        QFETCH(bool, large);
        QVERIFY(applyScreenshotLook({0, large, language, QString()}));
        const auto reset = qScopeGuard([] { resetScreenshotLook(); });
        DigitalMultimeterWidget form;
        form.resize(1024, 600);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        DigitalGeneratorMainParameters ohms = dcvRecord(256, 0.001);
        ohms.function = FunctionTwoWireResistance;
        ohms.ranges = rangeSettings.value(FunctionTwoWireResistance);
        // A range of -1.0 selects automatic ranging, as the "Auto" item sends in rangeItems.
        ohms.range = -1.0;
        form.setMainParameters(ohms);
        QVector<double> readings(256);
        for (int i = 0; i < readings.size(); ++i)
            readings[i] = 1000.2 + 0.1 * std::sin(i / 5.0);
        form.setDigitalMultimeterData(1.0, readings);
        auto *plot = child<OrvexPlotWidget>(form, "plotWidget");
        plot->replot();
        QCoreApplication::processEvents();

        const QwtScaleWidget *axis = plot->axisWidget(QwtPlot::yLeft);
        const QwtScaleDraw *scale = axis->scaleDraw();
        // Three or more major ticks are needed for the lowest label to be checked beside others.
        const QList<double> ticks = scale->scaleDiv().ticks(QwtScaleDiv::MajorTick);
        QVERIFY2(ticks.size() >= 3, qPrintable(QString::number(ticks.size())));
        // The default locale follows the look's language, so it gives the number format the axis
        // labels must use.
        const QLocale locale;
        const QFontMetrics metrics(axis->font());
        QStringList faults;
        for (const double tick : ticks) {
            const QString text = scale->label(tick).text();
            if (text != locale.toString(tick))
                faults << QStringLiteral("%1 reads \"%2\", in the language's format \"%3\"")
                                  .arg(tick)
                                  .arg(text, locale.toString(tick));
            // The label is laid out on its baseline; the tails of its marks hang below.
            const QRectF box = scale->labelRect(axis->font(), tick)
                                       .translated(scale->labelPosition(tick))
                                       .adjusted(0, 0, 0, metrics.descent());
            // The label's box, moved to its drawn place and extended by the font's descent, must
            // lie within the axis widget.
            if (!QRectF(axis->rect()).contains(box))
                faults << QStringLiteral("\"%1\" lies at %2..%3, the axis ends at %4")
                                  .arg(text)
                                  .arg(box.top())
                                  .arg(box.bottom())
                                  .arg(axis->height());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    void overRangeAndContinuity()
    {
        DigitalMultimeterWidget form;
        form.setMainParameters(dcvRecord(10, 0.001));
        // An over-range package with no readings shows the over-range word and no unit, and adds
        // nothing to the history.
        form.setOverData(1.0, 0);
        QCOMPARE(labelText(form, "currentValueCentralViewLabel"), QStringLiteral("    OVER"));
        QCOMPARE(labelText(form, "dimentionsCentralViewLabel"), QString());
        QCOMPARE(int(historyCurve(form)->dataSize()), 0);
        // Ten over-range readings add ten points; with the 10 V range in effect the tenth sits at
        // 11.0.
        form.setOverData(2.0, 10);
        QCOMPARE(int(historyCurve(form)->dataSize()), 10);
        QCOMPARE(historyCurve(form)->sample(9).y(), 11.0);
        auto *value = child<QLabel>(form, "currentValueCentralViewLabel");
        // Outside continuity an over-range value has no frame.
        QVERIFY(value->styleSheet().endsWith("{border: none; font-size: 48px;}"));

        DigitalGeneratorMainParameters continuity = dcvRecord(1, 0.001);
        continuity.function = FunctionContinuity;
        continuity.ranges = rangeSettings.value(FunctionContinuity);
        form.setMainParameters(continuity);
        // 100.0 ohms, exactly the limit, puts no frame round the reading.
        form.setDigitalMultimeterData(3.0, {100.0});
        QTimerEvent tick(0);
        QCoreApplication::sendEvent(&form, &tick);
        QVERIFY(!value->styleSheet().contains("#90CAF9"));
        // 100.5 ohms is above the limit, so the 5 px blue border is set.
        form.setDigitalMultimeterData(4.0, {100.5});
        QCoreApplication::sendEvent(&form, &tick);
        QVERIFY(value->styleSheet().endsWith("{border: 5px solid #90CAF9; font-size: 48px;}"));
        form.setDigitalMultimeterData(5.0, {50.0});
        QCoreApplication::sendEvent(&form, &tick);
        QVERIFY(value->styleSheet().endsWith("{border: none; font-size: 48px;}"));
        // Over range in continuity puts the frame on without a timer tick.
        form.setOverData(6.0, 1);
        QVERIFY(value->styleSheet().contains("#90CAF9"));
    }

    void evaluationPanel()
    {
        DigitalMultimeterWidget form;
        form.setMainParameters(dcvRecord());
        const std::vector<EvaluationType> types {EvaluationAmplitude, EvaluationMean, EvaluationRms,
                                                 EvaluationFrequency, EvaluationRiseRate};
        form.setEvaluationTypes(types);
        // Only Mean gets a value; the other four types have none and show 0.
        form.setEvaluationValues(types, {{EvaluationMean, 2.5}});
        // The strip holds one button a type, in the types' order.
        QLayout *strip = child<QWidget>(form, "measurementsGridWidget")->layout();
        QCOMPARE(strip->count(), int(types.size()));
        QList<MeasurementsButton *> buttons;
        for (int i = 0; i < strip->count(); ++i) {
            buttons << qobject_cast<MeasurementsButton *>(strip->itemAt(i)->widget());
            QVERIFY(buttons.last());
        }
        QCOMPARE(buttons.at(1)->measurementName(), QStringLiteral("Mean"));
        // In pairs, one above the other: the second below the first, the third beside it,
        // the fifth in the third pair.
        strip->setGeometry(QRect(0, 0, 2000, 200));
        const auto at = [&](int i) { return buttons.at(i)->geometry(); };
        QCOMPARE(at(1).left(), at(0).left());
        QVERIFY(at(1).top() > at(0).top());
        QCOMPARE(at(2).top(), at(0).top());
        QVERIFY(at(2).left() > at(0).left());
        QCOMPARE(at(3).left(), at(2).left());
        QCOMPARE(at(4).top(), at(0).top());
        QVERIFY(at(4).left() > at(2).left());
        // A type without a value shows 0.
        MeasurementsButton zero;
        zero.setUnits(QStringLiteral("V"));
        QCOMPARE(buttons.at(0)->valueText(), zero.createValueFormatString(0.0));

        QTranslator russian;
        // The translator is loaded from the test fixture, so the check does not depend on the
        // application's own translation loading.
        QVERIFY(russian.load(QStringLiteral(MULTIMETER_FIXTURE_DIR "/multimeter_ru.qm")));
        QCoreApplication::installTranslator(&russian);
        QCoreApplication::processEvents();
        const QString renamed = buttons.at(1)->measurementName();
        const QString function = labelText(form, "modeCentralViewLabel");
        // The translator is removed before the comparisons, so a failing check leaves English for
        // later tests.
        QCoreApplication::removeTranslator(&russian);
        QCoreApplication::processEvents();
        QCOMPARE(renamed, QString::fromUtf8("Среднее"));
        QCOMPARE(function, QString::fromUtf8("Постоянное напряжение"));

        // A shorter list rebuilds the panel; the old buttons go.
        form.setEvaluationValues({EvaluationRms}, {});
        // Old buttons are removed with deleteLater; running the deferred deletes first lets the
        // layout count show only the new button.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(strip->count(), 1);
    }

    // The theme's rules on the lists follow the form's enabled state at once.
    void enabledState()
    {
        DigitalMultimeterWidget form;
        // Disabling the form must clear the lists' "active" property at once, with no event
        // processing in between.
        form.setEnabled(false);
        for (const char *name :
             {"inputImpedanceModeComboBox", "autoZeroComboBox", "filterModeComboBox"})
            QCOMPARE(child<QComboBox>(form, name)->property("active").toBool(), false);
        form.setEnabled(true);
        QVERIFY(child<QComboBox>(form, "filterModeComboBox")->property("active").toBool());
    }

    void darkTheme()
    {
        // Theme 0 is written to the cache before the form is made; the style change below makes
        // the form read it.
        Options options = load_from_cache();
        options.color_theme = 0;
        save_to_cache(options);
        DigitalMultimeterWidget form;
        form.resize(1024, 600);
        QEvent styleChange(QEvent::StyleChange);
        QCoreApplication::sendEvent(&form, &styleChange);
        auto *plot = child<OrvexPlotWidget>(form, "plotWidget");
        const QImage image = plot->canvas()->grab().toImage();
        // A dark-theme plot canvas is black near its centre.
        QCOMPARE(image.pixelColor(image.width() / 2 + 3, image.height() / 2 + 3),
                 QColor("#000000"));
        form.setMainParameters(dcvRecord(4, 0.001));
        form.setDigitalMultimeterData(1.0, {1, 2, 3, 4});
        // On the dark theme the history curve is drawn in yellow.
        QCOMPARE(historyCurve(form)->pen().color(), QColor("#ffff00"));
        // The light theme is written back so later tests start from theme 1.
        options.color_theme = 1;
        save_to_cache(options);
    }

    // Not a check: the form for a person to look at.
    void screenshots()
    {
        const QString dir = screenshotDir();
        // Without a directory to write to, the test is skipped rather than failed.
        if (dir.isEmpty())
            QSKIP("set PRALUNE_SCREENSHOT_DIR to write the pictures");
        // One form is built and saved for each look returned by screenshotLooks.
        for (const ScreenshotLook &shot : screenshotLooks({1, true, "en", "light-large"})) {
            QVERIFY(applyScreenshotLook(shot));
            DigitalMultimeterWidget form;
            // What the workspace's reparenting under the themed window delivers.
            QEvent styleChange(QEvent::StyleChange);
            QCoreApplication::sendEvent(&form, &styleChange);
            // 500 readings 2 ms apart make a one-second package.
            form.setMainParameters(dcvRecord(500, 0.002));
            form.setEvaluationTypes(
                    {EvaluationAmplitude, EvaluationMean, EvaluationRms, EvaluationFrequency});
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QVector<double> readings(500);
            for (int i = 0; i < readings.size(); ++i)
                readings[i] = 5.0 + 0.02 * std::sin(i / 20.0) + 0.005 * ((i * 7919) % 13) / 13.0;
            // Single mode makes the reading show as soon as the package arrives, with no timer
            // tick needed.
            QTest::mouseClick(child<QToolButton>(form, "singleStartModeToolButton"),
                              Qt::LeftButton);
            form.setDigitalMultimeterData(0.002, readings);
            form.setEvaluationValues(
                    {EvaluationAmplitude, EvaluationMean, EvaluationRms, EvaluationFrequency},
                    {{EvaluationAmplitude, 0.045},
                     {EvaluationMean, 5.0012},
                     {EvaluationRms, 5.0013},
                     {EvaluationFrequency, 1.59}});
            // The short wait lets the shown form paint before it is grabbed.
            QTest::qWait(50);
            form.grab().save(dir + "/multimeter-form-" + shot.name + ".png");
        }
        // The look is reset once after the last picture, so the tests that follow run without it.
        resetScreenshotLook();
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot in order.
QTEST_MAIN(TestDigitalMultimeterWidget)
#include "tst_digitalmultimeterwidget.moc"
