// The oscilloscope panel's time base, acquisition control, prehistory, vertical scales, stored
// records and theme change, watched through its signals.
#include "views/oscilloscope/digitaloscilloscopewidget.h"

#include "../support/modalanswers.h"
#include "../support/screenshotlooks.h"

#include "app/options.h"
#include "assets/assets.h"
#include "resources/resourcehx2.h"
#include "vekwidgets/vekdimensionspinbox.h"
#include "vekwidgets/vekdoubleswitch.h"
#include "views/oscilloscope/channelpanelsettingswidget.h"
#include "views/oscilloscope/cursors/cursorssystem.h"
#include "views/oscilloscope/customplot.h"
#include "views/oscilloscope/markercollectionwidget.h"
#include "views/oscilloscope/plotarea.h"
#include "views/oscilloscope/triggerpanelsettingswidget.h"
#include "views/oscilloscope/valuemarker.h"

#include "support/curvecover.h"
#include "support/screenshotstyles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <limits>
#include <random>

// Drives DigitalOscilloscopeWidget through its setters, through child widgets found by object name
// and through signals of its plot area, then checks what it emits with QSignalSpy and what its
// child widgets show. Most tests fill the panel in the order the view uses: point limit, ranges,
// default channels, default trigger, then a stored time base. Several results, such as the
// prehistory bounds, depend on settings made earlier. A prehistory is measured in blocks of 32
// sample periods and is held between one block and the scan time less one block. Acquisition is
// started by emitting a start button's pressed signal, and records are fed through
// setOscilloscopeData.
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<QColor>)
Q_DECLARE_METATYPE(DigitalOscilloscopeStartType)

namespace {

// Builds a switched-on channel record with impedance set. Callers pass range 0 or 1 as an index
// into the ranges list, which the panels here set to 1 V and 2 V; larger indexes are used on
// purpose to test clamping.
DigitalOscilloscopeChannelParameters channelRecord(int channel, quint8 range, double offset = 0.0)
{
    DigitalOscilloscopeChannelParameters parameters;
    parameters.channel = channel;
    parameters.state = 1;
    parameters.range = range;
    parameters.offset = offset;
    parameters.impedance = true;
    return parameters;
}

template<typename T>
T *child(DigitalOscilloscopeWidget &panel, const char *name)
{
    // Looks a child up by object name at any depth below the panel; when no child of type T
    // carries that name the result is null.
    return panel.findChild<T *>(QLatin1String(name));
}

DigitalOscilloscopeTimeParameters timeAt(const QSignalSpy &spy, int i)
{
    // Reads the first argument of the i-th recorded emission as a time record; i must be below
    // spy.count().
    return spy.at(i).at(0).value<DigitalOscilloscopeTimeParameters>();
}

// 1 kHz, 1 V amplitude on channel 1, half of it inverted on channel 2, nothing on the math row.
QVector<QVector<double>> sineFrame(double period, int count)
{
    // Row 0 is channel 1, row 1 channel 2 and row 2 the math row. period is the sample period in
    // seconds, so sample i lies at i × period; at a period of 1e-4 s the 1 kHz sine completes one
    // cycle every 10 samples.
    QVector<QVector<double>> frame(3);
    for (int i = 0; i < count; ++i) {
        const double u = std::sin(2.0 * M_PI * 1000.0 * i * period);
        frame[0].append(u);
        frame[1].append(-0.5 * u);
        frame[2].append(0.0);
    }
    return frame;
}

// Opens a row's channel dialog with its settings button, as a person would.
ChannelPanelSettingsWidget *openChannelDialog(DigitalOscilloscopeWidget &panel, const char *button)
{
    // The search runs after click returns, so it finds the dialog only if the click leaves it
    // open. The first visible ChannelPanelSettingsWidget among the top-level widgets is taken; if
    // there is none the result is nullptr, which callers check with QVERIFY.
    child<QToolButton>(panel, button)->click();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<ChannelPanelSettingsWidget *>(widget);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Whether a channel's offset marker is on a strip of the plot area, where it can be dragged.
bool offsetMarkerShown(DigitalOscilloscopeWidget &panel, int channel)
{
    // offsetMarkers is indexed by row: 0 and 1 are the channels and 2 the math row, as the tests'
    // uses show. A marker counts as shown when any MarkerCollectionWidget under the plot area
    // lists it; the marker's own visibility flag is not consulted.
    ValueMarker *marker = panel.plotArea()->offsetMarkers().at(channel);
    const auto strips = panel.plotArea()->findChildren<MarkerCollectionWidget *>();
    return std::any_of(strips.begin(), strips.end(), [marker](MarkerCollectionWidget *strip) {
        return strip->markers().contains(marker);
    });
}

// A panel as the view fills it: point limit and ranges first.
struct Panel
{
    // The point limit comes first because it fixes the sample period and scan time that the later
    // prehistory rules use. Channel 0 gets range index 1 (2 V) and channel 1 index 0 (1 V), which
    // the trigger level tests rely on. The time base stays at its default, index 25, shown as 200
    // ms/div.
    Panel()
    {
        panel.setMaximumPointCount(10000);
        panel.setSupportedRanges({1.0, 2.0});
        panel.setDefaultChannels({channelRecord(0, 1), channelRecord(1, 0)});
        panel.setDefaultTrigger(DigitalOscilloscopeTriggerParameters());
    }
    DigitalOscilloscopeWidget panel;
};

// A period rule like an instrument's: the shortest 1-2-5 period that fits the span into the
// points, never coarser than the coarse one.
double gridPeriod(double shortest, double coarse)
{
    // Decades run upward from 1 ns, and within each decade 1, 2 and 5 are tried in turn, so the
    // first candidate at least as large as shortest wins. The 1e-12 relative slack lets a shortest
    // that equals a grid value, up to rounding, take that value. For shortest = 3e-6 s, 1e-6 and
    // 2e-6 fall short and 5e-6 is returned, unless coarse is smaller.
    for (double decade = 1e-9; decade < 1.0; decade *= 10.0) {
        for (double mantissa : {1.0, 2.0, 5.0}) {
            if (mantissa * decade >= shortest * (1.0 - 1e-12))
                return std::min(mantissa * decade, coarse);
        }
    }
    // Reached when no candidate in the loop is large enough; coarse is then returned unchanged.
    return coarse;
}

// How a walk of the time base goes from its start: down while "-" is enabled, up while "+" is,
// or a fixed zigzag that takes the other way where one is disabled.
enum class Walk { Down, Up, Zigzag };

// Up and down walks hold 28 steps, one for each index of the 0 to 27 time table, which is enough
// to reach either end from any start; the test stops early once the wanted button is disabled. A
// zigzag holds 24 steps drawn from a generator seeded with start + 1, so each start gets its own
// sequence and every run repeats it. Roughly one step in three goes up (+1) and the rest go down.
QVector<int> walkSteps(Walk walk, int start)
{
    QVector<int> steps;
    if (walk == Walk::Zigzag) {
        std::minstd_rand random(unsigned(start) + 1u);
        for (int i = 0; i < 24; ++i)
            steps << (random() % 3 == 0 ? +1 : -1);
    } else {
        steps.fill(walk == Walk::Down ? -1 : +1, 28);
    }
    return steps;
}

// A panel filled as the view fills it, at the time base start, and started with Auto when
// running: where a walk of the time base begins.
void fillForWalk(DigitalOscilloscopeWidget &panel, quint64 limit, bool rule, int start,
                 bool running)
{
    // Same order as Panel, with the optional period rule set after the point limit and before the
    // ranges. The stored index is applied after channels and trigger, and only then is acquisition
    // started, so a running walk begins from the stored time base.
    panel.setMaximumPointCount(limit);
    if (rule)
        panel.setRoundPeriodFunction(gridPeriod);
    panel.setSupportedRanges({1.0, 2.0});
    panel.setDefaultChannels({channelRecord(0, 1), channelRecord(1, 0)});
    panel.setDefaultTrigger(DigitalOscilloscopeTriggerParameters());
    panel.setDefaultHorizontalIndex(start);
    if (running)
        emit child<QToolButton>(panel, "startAutoModeButton")->pressed();
}

} // namespace

class TestDigitalOscilloscopeWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Test mode points QStandardPaths at test locations, so settings written by the panel stay
        // out of the user's own.
        QStandardPaths::setTestModeEnabled(true);
        initPraluneAssets();
        // QSignalSpy can only store arguments whose types are registered. Every record type spied
        // on below is registered here once, for all tests.
        qRegisterMetaType<std::vector<int>>();
        qRegisterMetaType<std::vector<QColor>>();
        qRegisterMetaType<DigitalOscilloscopeStartType>();
        qRegisterMetaType<DigitalOscilloscopeTimeParameters>();
        qRegisterMetaType<DigitalOscilloscopeTriggerParameters>();
        qRegisterMetaType<DigitalOscilloscopeChannelParameters>();
        qRegisterMetaType<DigitalOscilloscopeMathChannelParameters>();
    }

    void pointLimitSendsBothTimeRecords()
    {
        DigitalOscilloscopeWidget panel;
        QSignalSpy scan(&panel, &DigitalOscilloscopeWidget::timeParametersChanged);
        QSignalSpy span(&panel, &DigitalOscilloscopeWidget::timePlotParametersChanged);
        panel.setMaximumPointCount(10000);
        // A limit of 10000 reads back as 10240. The scan record carries 32 s at 0.003125 s per
        // sample, and 32 / 0.003125 = 10240 samples. The plot record keeps the period but spans
        // 1.6 s, which is 512 samples and 8 divisions of the 200 ms shown in the label.
        QCOMPARE(panel.maximumPointCount(), quint64(10240));
        // A single setter call sends each of the two time records exactly once.
        QCOMPARE(scan.count(), 1);
        QCOMPARE(span.count(), 1);
        QCOMPARE(timeAt(scan, 0).period, 0.003125);
        QCOMPARE(timeAt(scan, 0).time, 32.0);
        QCOMPARE(timeAt(span, 0).period, 0.003125);
        QCOMPARE(timeAt(span, 0).time, 1.6);
        QCOMPARE(child<QLabel>(panel, "timeDivLabel")->text().simplified(),
                 QStringLiteral("200 ms"));
    }

    void timeBaseIsSentOnlyWhileRunning()
    {
        Panel f;
        QSignalSpy scan(&f.panel, &DigitalOscilloscopeWidget::timeParametersChanged);
        QSignalSpy index(&f.panel, &DigitalOscilloscopeWidget::channelXIndexChanged);
        QSignalSpy zoomOut(&f.panel, &DigitalOscilloscopeWidget::plotHDivisionIncremented);
        // Stepping up from the default index 25 while stopped moves the index and emits
        // channelXIndexChanged and plotHDivisionIncremented, but sends no scan record to the
        // instrument.
        child<QToolButton>(f.panel, "timeDivIncreaseButton")->click();
        QCOMPARE(f.panel.timeDivisionIndex(), 26);
        QCOMPARE(index.count(), 1);
        QCOMPARE(index.at(0).at(0).toInt(), 26);
        QCOMPARE(zoomOut.count(), 1);
        QCOMPARE(scan.count(), 0);
        // Starting Auto sends the current time base once; from then on each step sends one.
        emit child<QToolButton>(f.panel, "startAutoModeButton")->pressed();
        QCOMPARE(scan.count(), 1);
        child<QToolButton>(f.panel, "timeDivDecreaseButton")->click();
        QCOMPARE(scan.count(), 2);
        // Back at index 25 the scan time is again 32 s, as in pointLimitSendsBothTimeRecords.
        QCOMPARE(timeAt(scan, 1).time, 32.0);
        // Past the table's ends nothing changes.
        f.panel.setHDivision(28);
        f.panel.setHDivision(-1);
        QCOMPARE(f.panel.timeDivisionIndex(), 25);
        QCOMPARE(scan.count(), 2);
    }

    void storedTimeIndex_data()
    {
        // Columns: the stored index, the index expected afterwards, and whether the increase
        // button is enabled then. The table runs from 0 to 27, and the default is 25.
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("increase");
        QTest::newRow("first") << 0 << 0 << true;
        QTest::newRow("last") << 27 << 27 << false;
        QTest::newRow("past the table applies the last") << 30 << 27 << false;
        QTest::newRow("negative changes nothing") << -4 << 25 << true;
    }
    void storedTimeIndex()
    {
        QFETCH(int, stored);
        QFETCH(int, index);
        QFETCH(bool, increase);
        Panel f;
        f.panel.setDefaultHorizontalIndex(stored);
        // The label must show the text the scale table gives for the resulting index, so a clamped
        // index updates the label as well.
        QCOMPARE(f.panel.timeDivisionIndex(), index);
        QCOMPARE(child<QToolButton>(f.panel, "timeDivIncreaseButton")->isEnabled(), increase);
        QCOMPARE(child<QLabel>(f.panel, "timeDivLabel")->text(),
                 OscilloscopeScales::timeDivisionText(index));
    }

    void prehistoryQuantized_data()
    {
        // At the default time base one block is 32 × 0.003125 s = 0.1 s. A request of 0.25 s is
        // 2.5 blocks. Growing from 0.1 s it becomes 0.2 s, and shrinking from 0.5 s it becomes 0.3
        // s, so a half block is settled toward the previous value.
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("requested");
        QTest::addColumn<double>("result");
        // The default time base: blocks of 0.1 s.
        QTest::newRow("2.5 steps growing") << 0.1 << 0.25 << 0.2;
        QTest::newRow("2.5 steps shrinking") << 0.5 << 0.25 << 0.3;
        QTest::newRow("one step shrinking") << 0.5 << 0.1 << 0.1;
    }
    void prehistoryQuantized()
    {
        QFETCH(double, start);
        QFETCH(double, requested);
        QFETCH(double, result);
        Panel f;
        // The starting prehistory is set before the spies exist, so only the change under test is
        // counted.
        f.panel.setPrehistory(start);
        QSignalSpy trigger(&f.panel, &DigitalOscilloscopeWidget::triggerParametersChanged);
        QSignalSpy prehistory(&f.panel, &DigitalOscilloscopeWidget::prehistoryChanged);
        f.panel.setPrehistory(requested);
        QCOMPARE(trigger.count(), 1);
        QCOMPARE(prehistory.count(), 1);
        QCOMPARE(trigger.at(0).at(0).value<DigitalOscilloscopeTriggerParameters>().prehistory,
                 result);
        QCOMPARE(prehistory.at(0).at(0).toDouble(), result);
        QCOMPARE(f.panel.triggerParameters().prehistory, result);
        // The same value again is no change.
        f.panel.setPrehistory(result);
        QCOMPARE(trigger.count(), 1);
    }

    void storedPrehistoryBelowOneBlock_data()
    {
        // Covers every time index, with and without the grid rule, for two stored prehistories and
        // with or without supported ranges. Every row needs the stored value lifted to at least
        // one block of that time base.
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("rule");
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("ranges");
        for (bool rule : {false, true}) {
            for (int index = 0; index <= OscilloscopeScales::lastTimeDivisionIndex; ++index) {
                // A fresh start, and the resource's default before it knows a time base.
                for (double stored : {0.0, 6.4e-9}) {
                    // Without ranges the trigger dialog sends no record of its own.
                    for (bool ranges : {true, false}) {
                        QTest::addRow("index %d%s, %g s stored%s", index,
                                      rule ? " with a rule" : "", stored,
                                      ranges ? "" : ", no ranges")
                                << index << rule << stored << ranges;
                    }
                }
            }
        }
    }
    // However short the stored prehistory, the box and the record lie inside the range of the
    // time base shown from the first show on, and the correction is sent as any other is.
    void storedPrehistoryBelowOneBlock()
    {
        // A default time record is loaded between channels and trigger, as the view does. The spy
        // starts just before setDefaultTrigger, so the single record it expects is the corrected
        // prehistory.
        QFETCH(int, index);
        QFETCH(bool, rule);
        QFETCH(double, stored);
        QFETCH(bool, ranges);
        DigitalOscilloscopeWidget panel;
        panel.setMaximumPointCount(10000);
        if (rule)
            panel.setRoundPeriodFunction(gridPeriod);
        if (ranges)
            panel.setSupportedRanges({1.0, 2.0});
        // In the order the view fills the panel.
        panel.setDefaultHorizontalIndex(index);
        panel.setDefaultChannels({channelRecord(0, 1), channelRecord(1, 0)});
        panel.setDefaultTime(DigitalOscilloscopeTimeParameters());
        QSignalSpy trigger(&panel, &DigitalOscilloscopeWidget::triggerParametersChanged);
        DigitalOscilloscopeTriggerParameters record;
        record.prehistory = stored;
        panel.setDefaultTrigger(record);

        // One block is 32 sample periods, and the longest prehistory is the scan time minus one
        // block. slack is a billionth of a block, so rounding in the period does not fail a value
        // that sits exactly on an edge.
        const double step = 32.0 * panel.getPeriodValue();
        const double maximum = panel.getScanTimeValue() - step;
        const double slack = 1e-9 * step;
        auto *box = child<VekDimensionSpinBox>(panel, "prehistorySpinBox");
        const double shown = box->value();
        const QString where = QStringLiteral("%1 s in [%2, %3]")
                                      .arg(shown, 0, 'g', 12)
                                      .arg(step, 0, 'g', 12)
                                      .arg(maximum, 0, 'g', 12);
        QVERIFY2(shown >= step - slack && shown <= maximum + slack, qPrintable(where));
        // The number shown is that of the box's value, never a zero below its minimum.
        QVERIFY2(box->findChild<QDoubleSpinBox *>()->value() > 0.0, qPrintable(where));
        // The panel's record, the box and the sent trigger must all carry the same corrected
        // value.
        QCOMPARE(panel.triggerParameters().prehistory, shown);
        QCOMPARE(trigger.count(), 1);
        QCOMPARE(trigger.first().first().value<DigitalOscilloscopeTriggerParameters>().prehistory,
                 shown);
    }

    void shorterTimeBaseClampsAndSendsPrehistory()
    {
        Panel f;
        // 20 s is 200 blocks of 0.1 s and lies under the 31.9 s maximum of 200 ms/div, so it is
        // kept exactly.
        f.panel.setPrehistory(20.0);
        QCOMPARE(f.panel.triggerParameters().prehistory, 20.0);
        QSignalSpy prehistory(&f.panel, &DigitalOscilloscopeWidget::prehistoryChanged);
        child<QToolButton>(f.panel, "timeDivDecreaseButton")->click();
        // 0.1 s/div: a 16 s scan in blocks of 0.05 s, so at most 15.95 s before the trigger.
        QCOMPARE(prehistory.count(), 1);
        const double sent = prehistory.at(0).at(0).toDouble();
        // Accepts 15.9 s to 15.95 s, that is, from one block of 0.05 s below the maximum up to the
        // maximum itself.
        QVERIFY(sent <= 15.95 + 1e-9 && sent >= 15.9 - 1e-9);
        QCOMPARE(f.panel.triggerParameters().prehistory, sent);
    }

    void shorterTimeBaseKeepsThePrehistory_data()
    {
        // Columns: the starting index, the prehistory typed into the box, the index walked down
        // to, and the prehistory expected there. 3.15 s fits at index 22 but lies above each
        // maximum listed below, so it is clamped again on the way down.
        QTest::addColumn<int>("start");
        QTest::addColumn<double>("prehistory");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("kept");
        // With 10240 points the longest prehistory is 0.7975 s at index 20, 1.595 s at 21 and
        // 0.1595 s at 18: below a second the box shows no seconds any more.
        QTest::newRow("inside the range, seconds leave") << 25 << 0.5 << 20 << 0.5;
        QTest::newRow("inside the range, seconds stay") << 25 << 0.5 << 21 << 0.5;
        QTest::newRow("above the range takes the maximum") << 25 << 5.0 << 18 << 0.1595;
        QTest::newRow("shrinks with every step") << 22 << 3.15 << 18 << 0.1595;
    }
    void shorterTimeBaseKeepsThePrehistory()
    {
        QFETCH(int, start);
        QFETCH(double, prehistory);
        QFETCH(int, index);
        QFETCH(double, kept);
        Panel f;
        f.panel.setDefaultHorizontalIndex(start);
        auto *box = child<VekDimensionSpinBox>(f.panel, "prehistorySpinBox");
        // The prehistory is set through the box, as a person would set it; the panel's record must
        // follow, which the next line checks.
        box->setValue(prehistory);
        QCOMPARE(f.panel.triggerParameters().prehistory, prehistory);
        QSignalSpy sent(&f.panel, &DigitalOscilloscopeWidget::prehistoryChanged);
        auto *decrease = child<QToolButton>(f.panel, "timeDivDecreaseButton");
        int total = 0;
        // Walks one index at a time so that each step's emissions can be checked on their own.
        while (f.panel.timeDivisionIndex() > index) {
            QVERIFY(decrease->isEnabled());
            sent.clear();
            decrease->click();
            // At most once a step, and what is sent is what the panel keeps and shows.
            QVERIFY2(sent.count() <= 1, qPrintable(QString::number(sent.count())));
            if (!sent.isEmpty()) {
                QCOMPARE(sent.first().first().toDouble(), f.panel.triggerParameters().prehistory);
                QCOMPARE(sent.first().first().toDouble(), box->value());
            }
            total += sent.count();
        }
        QCOMPARE(box->value(), kept);
        QCOMPARE(f.panel.triggerParameters().prehistory, kept);
        // A prehistory the shorter time base still allows is not sent again.
        QCOMPARE(total == 0, kept == prehistory);
    }

    void timeBaseRoundTripKeepsAWholePrehistory_data()
    {
        // steps is how many indexes to go down before coming back up the same number; trips
        // repeats that round.
        QTest::addColumn<quint64>("limit");
        QTest::addColumn<double>("prehistory");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("trips");
        // From 200 ms/div with the module's period rule (multiples of 6.4 ns): prehistories
        // that are whole numbers of the blocks of each finer time base on the way, which the
        // rounded periods miss by a hair.
        QTest::newRow("15 ms, six down and back") << quint64(10000) << 15e-3 << 6 << 1;
        QTest::newRow("15 ms, six down and back twice") << quint64(10000) << 15e-3 << 6 << 2;
        QTest::newRow("15 ms, two down and back") << quint64(10000) << 15e-3 << 2 << 1;
        QTest::newRow("5 ms, six down and back") << quint64(10000) << 5e-3 << 6 << 1;
        QTest::newRow("100 ms, three down and back twice") << quint64(10000) << 0.1 << 3 << 2;
        QTest::newRow("20 ms, 100000 points, three down and back")
                << quint64(100000) << 20e-3 << 3 << 1;
    }

    // A look at finer time bases and back finds the prehistory the person set.
    void timeBaseRoundTripKeepsAWholePrehistory()
    {
        QFETCH(quint64, limit);
        QFETCH(double, prehistory);
        QFETCH(int, steps);
        QFETCH(int, trips);
        DigitalOscilloscopeWidget panel;
        ResourceHX2 hx2;
        // The module's own period rule, taken from ResourceHX2, replaces gridPeriod here.
        panel.setRoundPeriodFunction(hx2.roundPeriodFunction());
        panel.setMaximumPointCount(limit);
        panel.setSupportedRanges({1.0, 2.0});
        panel.setDefaultChannels({channelRecord(0, 1), channelRecord(1, 0)});
        panel.setDefaultTrigger(DigitalOscilloscopeTriggerParameters());
        // Re-applies the index the panel already has, through the same call the view uses for a
        // stored time base.
        panel.setDefaultHorizontalIndex(panel.timeDivisionIndex());
        QCOMPARE(child<QLabel>(panel, "timeDivLabel")->text().simplified(),
                 QStringLiteral("200 ms"));
        const int start = panel.timeDivisionIndex();
        auto *box = child<VekDimensionSpinBox>(panel, "prehistorySpinBox");
        box->setValue(prehistory);
        // The box snaps the request to its grid, so later checks compare against what it holds
        // rather than the literal request; the snap may move it by no more than 0.1%.
        const double set = box->value();
        QVERIFY2(std::abs(set - prehistory) < 1e-3 * prehistory,
                 qPrintable(QString::number(set, 'g', 12)));
        auto *decrease = child<QToolButton>(panel, "timeDivDecreaseButton");
        auto *increase = child<QToolButton>(panel, "timeDivIncreaseButton");
        // Every intermediate step may drift by under 0.1% of the set value, because the finer
        // rounded periods miss whole blocks. Only the final check demands exact equality.
        const auto near = [&] { return std::abs(box->value() - set) < 1e-3 * set; };
        for (int trip = 0; trip < trips; ++trip) {
            for (int i = 0; i < steps; ++i) {
                QVERIFY(decrease->isEnabled());
                decrease->click();
                QVERIFY2(near(), qPrintable(QString::number(box->value(), 'g', 12)));
            }
            for (int i = 0; i < steps; ++i) {
                increase->click();
                QVERIFY2(near(), qPrintable(QString::number(box->value(), 'g', 12)));
            }
        }
        QCOMPARE(panel.timeDivisionIndex(), start);
        // Compared with == rather than a tolerance: after the round trip the box must hold the
        // very value it was set to.
        QVERIFY2(box->value() == set,
                 qPrintable(QStringLiteral("%1 set, %2 back")
                                    .arg(set, 0, 'g', 12)
                                    .arg(box->value(), 0, 'g', 12)));
        QCOMPARE(panel.triggerParameters().prehistory, set);
    }

    void timeBaseWalkKeepsThePrehistory_data()
    {
        // With held = 0, share = 0 puts the prehistory at one block and share = 1 at the maximum.
        // walk is an int holding a Walk value, so the order of the names in walks must match the
        // enum.
        QTest::addColumn<quint64>("limit");
        QTest::addColumn<bool>("rule");
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("start");
        QTest::addColumn<double>("share");
        QTest::addColumn<double>("held");
        QTest::addColumn<int>("walk");
        const QStringList walks = {"down", "up", "zigzag"};
        for (quint64 limit : {quint64(10000), quint64(500000)}) {
            for (bool rule : {false, true}) {
                for (bool running : {false, true}) {
                    for (int start : {1, 9, 13, 16, 22, 23, 25, 27}) {
                        // The share of the start's longest prehistory, past one step.
                        for (double share : {0.0, 0.37, 0.49, 0.5, 1.0}) {
                            for (int walk = 0; walk < walks.size(); ++walk) {
                                QTest::addRow("%llu points%s, %s, from %d at %g, %s", limit,
                                              rule ? " with a rule" : "",
                                              running ? "running" : "stopped", start, share,
                                              qPrintable(walks[walk]))
                                        << limit << rule << running << start << share << 0.0
                                        << walk;
                            }
                        }
                    }
                }
            }
        }
        // Prehistories longer than the box's units show (999.99 s), held by a record of 512,000
        // points whose period is not rounded, from the longest time bases.
        for (bool running : {false, true}) {
            // held gives the prehistory in seconds and sets share to zero; the test asserts that
            // it fits under the first maximum.
            for (int start : {25, 26, 27}) {
                for (double held : {1320.0, 2640.0, 3999.5}) {
                    // 0.2 s/div records 2048 s.
                    if (start == 25 && held > 2000.0)
                        continue;
                    for (int walk = 0; walk < walks.size(); ++walk) {
                        QTest::addRow("512000 points, %s, from %d holding %g s, %s",
                                      running ? "running" : "stopped", start, held,
                                      qPrintable(walks[walk]))
                                << quint64(512000) << false << running << start << 0.0 << held
                                << walk;
                    }
                }
            }
        }
    }
    void timeBaseWalkKeepsThePrehistory()
    {
        QFETCH(quint64, limit);
        QFETCH(bool, rule);
        QFETCH(bool, running);
        QFETCH(int, start);
        QFETCH(double, share);
        QFETCH(double, held);
        QFETCH(int, walk);
        DigitalOscilloscopeWidget panel;
        fillForWalk(panel, limit, rule, start, running);
        auto *box = child<VekDimensionSpinBox>(panel, "prehistorySpinBox");
        // Recomputes the bounds after each step: one block, and the scan time less one block, both
        // taken from the panel's current period.
        const auto bounds = [&panel] {
            const double step = 32.0 * panel.getPeriodValue();
            return std::make_pair(step, panel.getScanTimeValue() - step);
        };
        const auto [firstStep, firstMaximum] = bounds();
        // Past 999.99 s no unit of the box shows the prehistory; the box holds it all the same.
        QVERIFY(held <= firstMaximum);
        // With held = 0 the target lies share of the way from one block to the maximum. At 10240
        // points, no rule and index 25 with share 0.5, that is 0.1 + 0.5 × (31.9 − 0.1) = 16 s
        // before the box snaps it.
        box->setValue(held > 0.0 ? held : firstStep + share * (firstMaximum - firstStep));
        if (held > 0.0)
            QCOMPARE(box->value(), held);
        QCOMPARE(panel.triggerParameters().prehistory, box->value());

        // The spies start after setup, so only the walk's emissions are counted; they are cleared
        // before each click.
        QSignalSpy prehistory(&panel, &DigitalOscilloscopeWidget::prehistoryChanged);
        QSignalSpy trigger(&panel, &DigitalOscilloscopeWidget::triggerParametersChanged);
        auto *decrease = child<QToolButton>(panel, "timeDivDecreaseButton");
        auto *increase = child<QToolButton>(panel, "timeDivIncreaseButton");
        for (const int direction : walkSteps(Walk(walk), start)) {
            QToolButton *wanted = direction < 0 ? decrease : increase;
            QToolButton *other = direction < 0 ? increase : decrease;
            // A down or up walk stops at the first disabled wanted button. A zigzag turns the
            // other way instead and stops only if the other button is disabled too.
            QToolButton *button = wanted->isEnabled() ? wanted : nullptr;
            if (!button && walk == int(Walk::Zigzag) && other->isEnabled())
                button = other;
            if (!button)
                break;
            const double before = box->value();
            prehistory.clear();
            trigger.clear();
            button->click();
            const auto [step, maximum] = bounds();
            // The slack is relative to the maximum, which covers both the range check and the
            // comparison with the old value.
            const double slack = 1e-9 * maximum;
            const QString where = QStringLiteral("index %1, from %2 s to %3 s in [%4, %5]")
                                          .arg(panel.timeDivisionIndex())
                                          .arg(before, 0, 'g', 12)
                                          .arg(box->value(), 0, 'g', 12)
                                          .arg(step, 0, 'g', 12)
                                          .arg(maximum, 0, 'g', 12);
            QVERIFY2(prehistory.count() <= 1, qPrintable(where));
            QVERIFY2(trigger.count() <= 1, qPrintable(where));
            // One record per change of the prehistory, none for a step that keeps it.
            if (box->value() == before) {
                QVERIFY2(prehistory.isEmpty(), qPrintable(where));
                QVERIFY2(trigger.isEmpty(), qPrintable(where));
            }
            if (!prehistory.isEmpty()) {
                const double sent = prehistory.first().first().toDouble();
                QVERIFY2(sent >= step - slack && sent <= maximum + slack, qPrintable(where));
                QCOMPARE(sent, box->value());
            }
            if (!trigger.isEmpty()) {
                QCOMPARE(trigger.first()
                                 .first()
                                 .value<DigitalOscilloscopeTriggerParameters>()
                                 .prehistory,
                         box->value());
            }
            QCOMPARE(panel.triggerParameters().prehistory, box->value());
            // The time mark follows the time base, stopped too, and stands at the prehistory.
            QCOMPARE(panel.plotArea()->timeMarker()->value(), box->value());
            // An allowed prehistory moves by less than a step; a longer one is the maximum.
            if (before <= maximum + slack)
                QVERIFY2(std::abs(box->value() - before) < step + slack, qPrintable(where));
            else
                QVERIFY2(std::abs(box->value() - maximum) <= slack, qPrintable(where));
        }
    }

    void restoredTimeBaseKeepsTheRecordInView_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("restored");
        QTest::newRow("200 ms/div, restored 1 ms/div") << 25 << 18;
        QTest::newRow("1 ms/div, restored 200 ms/div") << 18 << 25;
        QTest::newRow("10 us/div, restored 1 us/div") << 12 << 9;
        QTest::newRow("1 us/div, restored 10 us/div") << 9 << 12;
    }
    // A stored time base restored while the plot still holds a record of the time base shown
    // before: the plot takes the restored period and span before it zooms, and the first record
    // of the restored time base fills the screen. Zoomed with the old period, it would see a few
    // samples, move the record out of sight to show more, and keep that place.
    void restoredTimeBaseKeepsTheRecordInView()
    {
        QFETCH(int, shown);
        QFETCH(int, restored);
        DigitalOscilloscopeWidget panel;
        panel.setMaximumPointCount(10000);
        panel.setSupportedRanges({1.0, 2.0});
        panel.setDefaultChannels({channelRecord(0, 1), channelRecord(1, 0)});
        panel.setDefaultTrigger(DigitalOscilloscopeTriggerParameters());
        panel.setDefaultHorizontalIndex(shown);
        // Shown at a fixed size so the plot has real pixels for the records to cover.
        panel.resize(1024, 600);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Builds a record as long as the current scan holds, scan time over period rounded, on
        // both channel rows with the math row empty. It is called again after the restore, so the
        // second record has the restored length.
        const auto frame = [&panel] {
            const int count = int(std::lround(panel.getScanTimeValue() / panel.getPeriodValue()));
            QVector<QVector<double>> rows(3);
            for (int i = 0; i < count; ++i)
                rows[0].append(std::sin(0.01 * i));
            rows[1] = rows[0];
            return rows;
        };
        // Auto is started before the first record is fed.
        emit child<QToolButton>(panel, "startAutoModeButton")->pressed();
        QVector<QVector<double>> before = frame();
        panel.setOscilloscopeData(0.0, before);
        QCoreApplication::processEvents();
        // The first record must already cover the plot for channel 0, so a failure at the second
        // check points at the restore.
        QVERIFY(curveCover(panel.plot(), 0) > 0.99);

        panel.setDefaultHorizontalIndex(restored);
        QVector<QVector<double>> first = frame();
        panel.setOscilloscopeData(0.0, first);
        QCoreApplication::processEvents();
        QVERIFY2(curveCover(panel.plot(), 0) > 0.99,
                 qPrintable(QString::number(curveCover(panel.plot(), 0))));
    }

    void stepKeepingThePrehistorySendsNothing_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<quint64>("limit");
        QTest::addColumn<int>("start");
        QTest::addColumn<double>("kept");
        // No period rule: 1 s/div has blocks of 0.5 s and 0.5 s/div blocks of 0.25 s, so a
        // prehistory longer than the box's 999.99 s lies on both grids; so does 1320 us at
        // 1 us/div and 0.5 us/div. A record of 512,000 points holds prehistories up to hours.
        for (bool running : {false, true}) {
            const char *state = running ? "running" : "stopped";
            QTest::addRow("1320 s at 1 s/div, %s", state)
                    << running << quint64(500000) << 27 << 1320.0;
            QTest::addRow("1320 us at 1 us/div, %s", state)
                    << running << quint64(500000) << 9 << 1320e-6;
            for (const double kept : {1320.0, 2640.0, 3999.5})
                QTest::addRow("%g s at 1 s/div, 512000 points, %s", kept, state)
                        << running << quint64(512000) << 27 << kept;
        }
    }
    // A record re-arms a running instrument: the dragged prehistory goes out once, at once, and
    // a step of the time base that keeps it sends nothing more.
    void stepKeepingThePrehistorySendsNothing()
    {
        QFETCH(bool, running);
        QFETCH(quint64, limit);
        QFETCH(int, start);
        QFETCH(double, kept);
        DigitalOscilloscopeWidget panel;
        fillForWalk(panel, limit, false, start, running);
        auto *box = child<VekDimensionSpinBox>(panel, "prehistorySpinBox");
        QSignalSpy trigger(&panel, &DigitalOscilloscopeWidget::triggerParametersChanged);
        // Emitting the plot area's pretimeChanged stands for dragging the time mark. The panel
        // takes the value into the box and sends one trigger record, whether running or stopped.
        emit panel.plotArea()->pretimeChanged(kept);
        QCOMPARE(box->value(), kept);
        QCOMPARE(trigger.count(), 1);
        QCOMPARE(trigger.first().first().value<DigitalOscilloscopeTriggerParameters>().prehistory,
                 kept);
        // Decrease comes first: at start 27 the increase button is disabled, so going down and
        // back up is the only round trip from the last index.
        for (const char *button : {"timeDivDecreaseButton", "timeDivIncreaseButton"}) {
            trigger.clear();
            child<QToolButton>(panel, button)->click();
            QCOMPARE(box->value(), kept);
            QCOMPARE(trigger.count(), 0);
        }
        QCOMPARE(panel.timeDivisionIndex(), start);
    }

    void singleStopsAfterFirstRegularFrame()
    {
        Panel f;
        QSignalSpy start(&f.panel, &DigitalOscilloscopeWidget::startMeasurement);
        QSignalSpy stop(&f.panel, &DigitalOscilloscopeWidget::stopMeasurement);
        QSignalSpy data(&f.panel, &DigitalOscilloscopeWidget::dataChanged);
        // Single mode is started by emitting pressed; the start signal must carry
        // DigitalOscilloscopeSingle and leave the button checked.
        emit child<QToolButton>(f.panel, "startSingleModeButton")->pressed();
        QCOMPARE(start.count(), 1);
        QCOMPARE(start.at(0).at(0).value<DigitalOscilloscopeStartType>(),
                 DigitalOscilloscopeSingle);
        QVERIFY(child<QToolButton>(f.panel, "startSingleModeButton")->isChecked());
        // A two-sample frame on rows 0 and 1 is enough here, since its content is never checked.
        QVector<QVector<double>> frame {{0.0, 1.0}, {0.0, -1.0}};
        // The force trigger makes the next frame a forced one. It is delivered but does not end
        // Single; the frame after it does.
        child<QPushButton>(f.panel, "forceTriggerPushButton")->click();
        f.panel.setOscilloscopeData(0.0, frame);
        QCOMPARE(stop.count(), 0);
        QCOMPARE(f.panel.startMode(), int(DigitalOscilloscopeSingle));
        f.panel.setOscilloscopeData(0.0, frame);
        QCOMPARE(stop.count(), 1);
        // Both frames reached dataChanged, the forced one included.
        QCOMPARE(data.count(), 2);
        QCOMPARE(f.panel.startMode(), DigitalOscilloscopeWidget::stoppedMode);
        QVERIFY(!child<QToolButton>(f.panel, "startSingleModeButton")->isChecked());
        // Auto runs on.
        emit child<QToolButton>(f.panel, "startAutoModeButton")->pressed();
        // In Auto, a frame after the earlier stop sends no further stop.
        f.panel.setOscilloscopeData(0.0, frame);
        QCOMPARE(stop.count(), 1);
    }

    void overloadStopsAndWarnsOnlyWhenVisible()
    {
        // The test reads the warning from modal's list of message box requests rather than from a
        // shown box.
        ModalAnswers modal;
        Panel f;
        QSignalSpy stop(&f.panel, &DigitalOscilloscopeWidget::stopMeasurement);
        emit child<QToolButton>(f.panel, "startAutoModeButton")->pressed();
        // Hidden panel: the overload still stops the measurement but asks for no message box.
        f.panel.showOverDriveWarning();
        QCOMPARE(stop.count(), 1);
        QCOMPARE(modal.messageBoxes().size(), 0);
        f.panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.panel));
        // Visible panel: it stops again and asks for one box, with only Ok and no default button;
        // the title and text are compared in Russian.
        f.panel.showOverDriveWarning();
        QCOMPARE(stop.count(), 2);
        QCOMPARE(modal.messageBoxes().size(), 1);
        const ModalDialogs::MessageBoxRequest &box = modal.messageBoxes().at(0);
        QCOMPARE(box.title, QString::fromUtf8("Перегрузка"));
        QCOMPARE(box.text,
                 QString::fromUtf8("Зарегистрирована перегрузка по уровню входного сигнала.\n\n"
                                   "Измерение остановлено."));
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.defaultButton, QMessageBox::NoButton);
    }

    void storedZoomsStepOneByOne()
    {
        DigitalOscilloscopeWidget panel;
        QSignalSpy ratios(&panel, &DigitalOscilloscopeWidget::plotVDivisionChanged);
        QSignalSpy zooms(&panel, &DigitalOscilloscopeWidget::channelZoomChanged);
        // Row indexes 9, 6 and 6. Each row sends its own ratio as the second argument of
        // plotVDivisionChanged, and channelZoomChanged fires once per row.
        panel.setDefaultChannelZooms({9, 6, 6});
        QCOMPARE(ratios.count(), 3);
        QCOMPARE(ratios.at(0).at(1).toDouble(), 0.5);
        QCOMPARE(ratios.at(1).at(1).toDouble(), 0.5);
        QCOMPARE(ratios.at(2).at(1).toDouble(), 0.4);
        QCOMPARE(zooms.count(), 3);
        QCOMPARE(panel.voltDivisionIndexes(), std::vector<int>({9, 6, 6}));
        // Index 9 leaves channel 1's increase button disabled.
        QVERIFY(!child<QToolButton>(panel, "channel1VDivIncreaseButton")->isEnabled());
        // Out of the table reads as its nearest end; a missing entry leaves the row alone.
        panel.setDefaultChannelZooms({-5});
        QCOMPARE(panel.voltDivisionIndexes(), std::vector<int>({0, 6, 6}));
    }

    void scaleButtonSendsAllIndexes()
    {
        DigitalOscilloscopeWidget panel;
        QSignalSpy ratios(&panel, &DigitalOscilloscopeWidget::plotVDivisionChanged);
        QSignalSpy zooms(&panel, &DigitalOscilloscopeWidget::channelZoomChanged);
        // Rows start at index 6. Decrease on channel 2 moves it to 5 and sends row 1 with ratio
        // 2.5.
        child<QToolButton>(panel, "channel2VDivDecreaseButton")->click();
        QCOMPARE(ratios.count(), 1);
        QCOMPARE(ratios.at(0).at(0).toInt(), 1);
        QCOMPARE(ratios.at(0).at(1).toDouble(), 2.5);
        // Once from the scale change and once from the button, both with all three rows.
        QCOMPARE(zooms.count(), 2);
        QCOMPARE(zooms.at(1).at(0).value<std::vector<int>>(), std::vector<int>({6, 5, 6}));
        QCOMPARE(child<QLabel>(panel, "channel2VDivLabel")->text(),
                 OscilloscopeScales::voltDivisionText(5));
    }

    void colorsAreResizedToThree()
    {
        DigitalOscilloscopeWidget panel;
        QSignalSpy colors(&panel, &DigitalOscilloscopeWidget::colorsChahged);
        // Two colours are given for three rows; the sent vector is padded to three with a default
        // QColor.
        panel.setChannelColors({Qt::red, Qt::blue});
        QCOMPARE(colors.count(), 1);
        const auto sent = colors.at(0).at(0).value<std::vector<QColor>>();
        QCOMPARE(sent.size(), std::size_t(3));
        QCOMPARE(sent[1], QColor(Qt::blue));
        QCOMPARE(sent[2], QColor());
    }

    void storedTriggerIsKept()
    {
        Panel f;
        DigitalOscilloscopeTriggerParameters stored;
        stored.channel = 1;
        stored.mode = DigitalOscilloscopeWindow;
        stored.level1 = 0.3;
        stored.level2 = -0.2;
        stored.prehistory = 0.2;
        // Window mode on channel index 1, two levels, and a 0.2 s prehistory, which is two blocks
        // of the default time base and so survives snapping.
        f.panel.setDefaultTrigger(stored);
        QCOMPARE(f.panel.triggerParameters(), stored);
        // A source at channel index 1 shows as the source switch checked.
        QVERIFY(child<VekDoubleSwitch>(f.panel, "triggerSourceDoubleSwitch")->checked());
        QCOMPARE(child<VekDimensionSpinBox>(f.panel, "prehistorySpinBox")->value(), 0.2);
        QCOMPARE(child<QToolButton>(f.panel, "triggerToolBarButton")->text(),
                 TriggerPanelSettingsWidget::descriptionText(stored));
        // The dialog holds the stored record: accepting it unchanged sends the same condition.
        QSignalSpy trigger(&f.panel, &DigitalOscilloscopeWidget::triggerParametersChanged);
        // Accepting the dialog emits the panel's triggerParametersChanged once, carrying the
        // stored condition.
        f.panel.triggerSettings()->accept();
        QCOMPARE(trigger.count(), 1);
        const auto sent = trigger.at(0).at(0).value<DigitalOscilloscopeTriggerParameters>();
        QCOMPARE(sent.mode, int(DigitalOscilloscopeWindow));
        QCOMPARE(sent.level1, 0.3);
        QCOMPARE(sent.level2, -0.2);
        // The dialog edits the condition; source and prehistory stay the panel's.
        QCOMPARE(sent.channel, 1);
        QCOMPARE(sent.prehistory, 0.2);
    }

    void storedTriggerReachesTheDialog_data()
    {
        // range is the index stored for channel index 0, the default source; levelRange is the
        // expected level box maximum in volts.
        QTest::addColumn<int>("range");
        QTest::addColumn<double>("levelRange");
        // The ranges are 1 V and 2 V.
        QTest::newRow("range in the list") << 0 << 1.0;
        QTest::newRow("range past the list takes the last") << 9 << 2.0;
    }
    void storedTriggerReachesTheDialog()
    {
        QFETCH(int, range);
        QFETCH(double, levelRange);
        Panel f;
        // Channel 0 is reloaded with the row's range before the trigger arrives, so the dialog's
        // level bounds come from it.
        f.panel.setDefaultChannels({channelRecord(0, quint8(range)), channelRecord(1, 0)});
        DigitalOscilloscopeTriggerParameters stored;
        stored.mode = DigitalOscilloscopeWindow;
        stored.level1 = 0.3;
        stored.level2 = -0.2;
        f.panel.setDefaultTrigger(stored);
        QCOMPARE(child<QToolButton>(f.panel, "triggerToolBarButton")->text(),
                 TriggerPanelSettingsWidget::descriptionText(stored));
        auto *level = f.panel.triggerSettings()->findChild<QDoubleSpinBox *>(
                QStringLiteral("windowLevel1DoubleSpinBox"));
        QCOMPARE(level->maximum(), levelRange);
        // The next Apply starts from the stored record.
        QSignalSpy sent(&f.panel, &DigitalOscilloscopeWidget::triggerParametersChanged);
        f.panel.triggerSettings()->accept();
        QCOMPARE(sent.count(), 1);
        const auto applied = sent.at(0).at(0).value<DigitalOscilloscopeTriggerParameters>();
        QCOMPARE(applied.mode, int(DigitalOscilloscopeWindow));
        QCOMPARE(applied.level1, 0.3);
        QCOMPARE(applied.level2, -0.2);
    }

    void storedMathStateIsShown_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << 1 << true;
        QTest::newRow("off unchecks a checked row") << 0 << false;
    }
    void storedMathStateIsShown()
    {
        QFETCH(int, state);
        QFETCH(bool, on);
        Panel f;
        auto *box = child<QCheckBox>(f.panel, "mathChannelCheckBox");
        // The box is checked first, so the off row proves that a stored record unchecks it.
        box->setChecked(true);
        DigitalOscilloscopeMathChannelParameters math;
        math.state = quint8(state);
        f.panel.setDefaultMath(math);
        QCOMPARE(box->isChecked(), on);
        QCOMPARE(child<QToolButton>(f.panel, "mathChannelSettingsButton")->isEnabled(), on);
        QCOMPARE(int(f.panel.mathChannelParameters().state), state);
        // The math row's marker, index 2, sits on a strip only while the row is on.
        QCOMPARE(offsetMarkerShown(f.panel, 2), on);
    }

    void storedRangePastTheListReadsAsTheLast_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<double>("levelRange");
        // The ranges are 1 V and 2 V; the channel dialog shows an index past them as 2 V.
        QTest::newRow("range in the list") << 1 << 2.0;
        QTest::newRow("range past the list") << 9 << 2.0;
    }
    void storedRangePastTheListReadsAsTheLast()
    {
        QFETCH(int, range);
        QFETCH(double, levelRange);
        Panel f;
        // Both channels are loaded at range 0 (1 V) first, so the level maximum starts at 1 V and
        // the second load has something to change.
        f.panel.setDefaultChannels({channelRecord(0, 0), channelRecord(1, 0)});
        auto *level = f.panel.triggerSettings()->findChild<QDoubleSpinBox *>(
                QStringLiteral("edgeLevelDoublSpinBox"));
        QCOMPARE(level->maximum(), 1.0);
        // The trigger levels follow the range the source channel is shown at, whichever way
        // the record arrives.
        f.panel.setDefaultChannels({channelRecord(0, quint8(range)), channelRecord(1, 0)});
        QCOMPARE(level->maximum(), levelRange);
    }

    void triggerLevelsFollowTheSourceRange()
    {
        Panel f;
        auto *level = f.panel.triggerSettings()->findChild<QDoubleSpinBox *>(
                QStringLiteral("edgeLevelDoublSpinBox"));
        QVERIFY(level);
        // Channel 1 has range 1 (2 V), channel 2 range 0 (1 V); channel 1 is the source.
        QCOMPARE(level->maximum(), 2.0);
        // Picks channel index 1, loaded at range 0 (1 V), as the source.
        f.panel.setTriggerSource(true);
        QCOMPARE(level->maximum(), 1.0);
        // The changeRange calls must leave the current source's level maximum at 1 V.
        f.panel.changeRange(0);
        QCOMPARE(level->maximum(), 1.0);
        f.panel.changeRange(1);
        QCOMPARE(level->maximum(), 1.0);
    }

    void cancelledTriggerEditStaysCancelled()
    {
        Panel f;
        TriggerPanelSettingsWidget *trigger = f.panel.triggerSettings();
        auto *triggerButton = child<QToolButton>(f.panel, "triggerToolBarButton");
        const QString description = triggerButton->text();
        // Window picked and its level edited, then the dialog is left with Escape.
        QTimer::singleShot(0, trigger, [trigger] {
            trigger->findChild<QComboBox *>(QStringLiteral("modeComboBox"))
                    ->setCurrentIndex(DigitalOscilloscopeWindow);
            trigger->findChild<QDoubleSpinBox *>(QStringLiteral("windowLevel1DoubleSpinBox"))
                    ->setValue(1.5);
            QTest::keyClick(trigger, Qt::Key_Escape);
        });
        triggerButton->click();
        QVERIFY(!trigger->isVisible());
        QSignalSpy sent(&f.panel, &DigitalOscilloscopeWidget::triggerParametersChanged);

        // Only the offset of the source channel changes: the trigger stays as applied.
        ChannelPanelSettingsWidget *channel = openChannelDialog(f.panel, "channel1SettingsButton");
        QVERIFY(channel);
        channel->findChild<QDoubleSpinBox *>(QStringLiteral("offsetDoubleSpinBox"))->setValue(0.25);
        channel->findChild<QPushButton *>(QStringLiteral("acceptButton"))->click();
        // After an offset-only change nothing is sent, and the mode is still the default Edge
        // rather than the cancelled Window.
        QCOMPARE(f.panel.channelParameters()[0].offset, 0.25);
        QCOMPARE(sent.count(), 0);
        QCOMPARE(f.panel.triggerParameters().mode, int(DigitalOscilloscopeEdge));
        QCOMPARE(triggerButton->text(), description);

        // A new range (2 V to 1 V) re-ranges the levels and applies the applied condition.
        channel = openChannelDialog(f.panel, "channel1SettingsButton");
        QVERIFY(channel);
        // rangeDecreaseButton takes channel 1 from range 1 (2 V) to range 0 (1 V).
        channel->findChild<QToolButton *>(QStringLiteral("rangeDecreaseButton"))->click();
        channel->findChild<QPushButton *>(QStringLiteral("acceptButton"))->click();
        QCOMPARE(f.panel.channelParameters()[0].range, quint8(0));
        QCOMPARE(trigger->findChild<QDoubleSpinBox *>(QStringLiteral("edgeLevelDoublSpinBox"))
                         ->maximum(),
                 1.0);
        // Exactly one record is sent, and it is still Edge: the re-range applies the applied
        // condition, not the cancelled edit.
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.at(0).at(0).value<DigitalOscilloscopeTriggerParameters>().mode,
                 int(DigitalOscilloscopeEdge));
        QCOMPARE(f.panel.triggerParameters().mode, int(DigitalOscilloscopeEdge));
        QCOMPARE(triggerButton->text(), description);
    }

    void foreignRecordsAreHarmless()
    {
        Panel f;
        DigitalOscilloscopeChannelParameters foreign = channelRecord(7, 0, 0.5);
        DigitalOscilloscopeChannelParameters notANumber =
                channelRecord(0, 1, std::numeric_limits<double>::quiet_NaN());
        QSignalSpy offsets(&f.panel, &DigitalOscilloscopeWidget::offsetChanged);
        // Channel 7 is dropped, the NaN offset reads as 0, and range 9 is stored as given even
        // though it is past the list. The record list stays at two.
        f.panel.setDefaultChannels({foreign, notANumber, channelRecord(1, 9)});
        QCOMPARE(f.panel.channelParameters().size(), std::size_t(2));
        QCOMPARE(f.panel.channelParameters()[0].offset, 0.0);
        QCOMPARE(f.panel.channelParameters()[1].range, quint8(9));
        // Every offset emitted during the load names a row from 0 to 2 and carries a finite value.
        for (const QList<QVariant> &signal : offsets) {
            QVERIFY(signal.at(0).toInt() >= 0 && signal.at(0).toInt() <= 2);
            QVERIFY(std::isfinite(signal.at(1).toDouble()));
        }
        DigitalOscilloscopeTriggerParameters trigger;
        trigger.channel = -1;
        // Channel −1 reads as channel 0, and the source switch stays unchecked.
        f.panel.setDefaultTrigger(trigger);
        QCOMPARE(f.panel.triggerParameters().channel, 0);
        QVERIFY(!child<VekDoubleSwitch>(f.panel, "triggerSourceDoubleSwitch")->checked());
        // Channel 2's range 9 is past the two ranges and reads as the last: choosing it as
        // source re-ranges the trigger dialog, which applies, and then sends the source.
        QSignalSpy sent(&f.panel, &DigitalOscilloscopeWidget::triggerParametersChanged);
        f.panel.setTriggerSource(true);
        QCOMPARE(sent.count(), 2);
        QCOMPARE(sent.last().at(0).value<DigitalOscilloscopeTriggerParameters>().channel, 1);
        // A second call with the same source sends nothing.
        f.panel.setTriggerSource(true);
        QCOMPARE(sent.count(), 2);
        // An index of 30 clamps to the last index, 27.
        f.panel.setDefaultHorizontalIndex(30);
        QCOMPARE(f.panel.timeDivisionIndex(), 27);
    }

    void mathRowFollowsStoredRecords()
    {
        Panel f;
        QVERIFY(!child<QCheckBox>(f.panel, "mathChannelCheckBox")->isChecked());
        QVERIFY(!child<QToolButton>(f.panel, "mathChannelSettingsButton")->isEnabled());
        DigitalOscilloscopeMathChannelParameters math;
        math.state = 1;
        // An infinite math offset reads as 0, like the NaN channel offset in
        // foreignRecordsAreHarmless.
        math.offset = std::numeric_limits<double>::infinity();
        f.panel.setDefaultMath(math);
        QVERIFY(child<QCheckBox>(f.panel, "mathChannelCheckBox")->isChecked());
        QVERIFY(child<QToolButton>(f.panel, "mathChannelSettingsButton")->isEnabled());
        QCOMPARE(f.panel.mathChannelParameters().offset, 0.0);
        // Unchecking channel 1 disables its scale controls and stores state 0.
        child<QCheckBox>(f.panel, "channel1CheckBox")->setChecked(false);
        QVERIFY(!child<QLabel>(f.panel, "channel1VDivLabel")->isEnabled());
        QVERIFY(!child<QToolButton>(f.panel, "channel1VDivIncreaseButton")->isEnabled());
        QCOMPARE(f.panel.channelParameters()[0].state, 0);
    }

    void switchedOffRowHidesItsOffsetMarker_data()
    {
        // channel is the index of the offset marker; checkBox is the object name of that row's
        // switch.
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("checkBox");
        QTest::newRow("channel 1") << 0 << "channel1CheckBox";
        QTest::newRow("channel 2") << 1 << "channel2CheckBox";
        QTest::newRow("math") << 2 << "mathChannelCheckBox";
    }
    void switchedOffRowHidesItsOffsetMarker()
    {
        QFETCH(int, channel);
        QFETCH(QString, checkBox);
        Panel f;
        // The box is checked first, so every row starts from a shown marker whatever its default
        // state.
        auto *box = f.panel.findChild<QCheckBox *>(checkBox);
        box->setChecked(true);
        QVERIFY(offsetMarkerShown(f.panel, channel));
        box->setChecked(false);
        QVERIFY(!offsetMarkerShown(f.panel, channel));
        // A new offset of a row that is off moves its mark but does not bring it back.
        emit f.panel.offsetChanged(channel, 0.125);
        QVERIFY(!offsetMarkerShown(f.panel, channel));
        box->setChecked(true);
        QVERIFY(offsetMarkerShown(f.panel, channel));
    }

    void rowLoadedOffShowsNoOffsetMarker()
    {
        DigitalOscilloscopeWidget panel;
        panel.setMaximumPointCount(10000);
        panel.setSupportedRanges({1.0, 2.0});
        // Row 1 is loaded with state 0 and offset 0.25; no trigger record is loaded.
        DigitalOscilloscopeChannelParameters off = channelRecord(1, 0, 0.25);
        off.state = 0;
        panel.setDefaultChannels({channelRecord(0, 1), off});
        QVERIFY(offsetMarkerShown(panel, 0));
        QVERIFY(!offsetMarkerShown(panel, 1));
        // The math row stays off until its own record arrives.
        QVERIFY(!offsetMarkerShown(panel, 2));
    }

    void offsetMarkerDragReachesTheRecord()
    {
        Panel f;
        QSignalSpy records(&f.panel, &DigitalOscilloscopeWidget::channelParametersChanged);
        QSignalSpy math(&f.panel, &DigitalOscilloscopeWidget::mathChannelParametersChanged);
        // The plot area's offsetChanged stands for dragging an offset marker.
        emit f.panel.plotArea()->offsetChanged(1, 0.25);
        // Stored and sent once; the marker's own echo stops at the unchanged value.
        QCOMPARE(records.count(), 1);
        const auto sent = records.at(0).at(0).value<DigitalOscilloscopeChannelParameters>();
        QCOMPARE(sent.channel, 1);
        QCOMPARE(sent.offset, 0.25);
        QCOMPARE(f.panel.channelParameters()[1].offset, 0.25);
        // Sending the same value again, a NaN, or row 5 outside 0 to 2 each sends nothing.
        emit f.panel.plotArea()->offsetChanged(1, 0.25);
        emit f.panel.plotArea()->offsetChanged(0, std::numeric_limits<double>::quiet_NaN());
        emit f.panel.plotArea()->offsetChanged(5, 1.0);
        QCOMPARE(records.count(), 1);
        // Row 2 goes to the math record instead of a channel record.
        emit f.panel.plotArea()->offsetChanged(2, -0.5);
        QCOMPARE(math.count(), 1);
        QCOMPARE(f.panel.mathChannelParameters().offset, -0.5);
    }

    void timeMarkerDragSendsThePrehistory()
    {
        Panel f;
        QSignalSpy trigger(&f.panel, &DigitalOscilloscopeWidget::triggerParametersChanged);
        // 0.25 s is 2.5 blocks of 0.1 s and lands on 0.2 s, as in the growing case of
        // prehistoryQuantized. More than one record may be sent, so the last one is checked.
        emit f.panel.plotArea()->pretimeChanged(0.25);
        QCOMPARE(f.panel.triggerParameters().prehistory, 0.2);
        QVERIFY(!trigger.isEmpty());
        QCOMPARE(trigger.last().at(0).value<DigitalOscilloscopeTriggerParameters>().prehistory,
                 0.2);
    }

    void panelWithActiveCursorIsDestroyed()
    {
        auto panel = std::make_unique<DigitalOscilloscopeWidget>();
        panel->setMaximumPointCount(10000);
        CursorsSettings settings;
        // Cursor type 1 with a second source on channel index 1, then show and delete. The test
        // passes if the panel is destroyed while its cursors are active.
        settings.type = 1;
        settings.source2 = 1;
        panel->plotArea()->cursorsSystem().setSettings(settings);
        panel->resize(1024, 600);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        panel.reset();
    }

    void wheelStepsTheTimeBase()
    {
        Panel f;
        f.panel.resize(1024, 600);
        f.panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.panel));
        QSignalSpy index(&f.panel, &DigitalOscilloscopeWidget::channelXIndexChanged);
        CustomPlot *plot = f.panel.plot();
        const QPoint centre = plot->rect().center();
        // One wheel notch is 120 in angleDelta. −120 vertically steps the time base from 25 to 26,
        // the same direction as the increase button.
        QWheelEvent towards(centre, plot->mapToGlobal(centre), QPoint(), QPoint(0, -120),
                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(plot, &towards);
        QCOMPARE(f.panel.timeDivisionIndex(), 26);
        QCOMPARE(index.count(), 1);
        QCOMPARE(index.at(0).at(0).toInt(), 26);
        // A wheel event with no delta changes nothing.
        QWheelEvent still(centre, plot->mapToGlobal(centre), QPoint(), QPoint(0, 0), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(plot, &still);
        QCOMPARE(index.count(), 1);
    }

    void pinchStepsOncePerFactor()
    {
        Panel f;
        // The third argument is the factor the checks trace. From a start at 1.0, a factor of 1.5
        // leaves the index at 25, while 1.6 takes it to 24.
        f.panel.applyPinch(Qt::GestureStarted, false, 1.0, 1.0);
        f.panel.applyPinch(Qt::GestureUpdated, true, 1.5, 1.1);
        QCOMPARE(f.panel.timeDivisionIndex(), 25);
        f.panel.applyPinch(Qt::GestureUpdated, true, 1.6, 1.1);
        QCOMPARE(f.panel.timeDivisionIndex(), 24);
        // The next step needs a further factor 1.5 from 1.6.
        f.panel.applyPinch(Qt::GestureUpdated, true, 2.3, 1.1);
        QCOMPARE(f.panel.timeDivisionIndex(), 24);
        // A zero factor is ignored.
        f.panel.applyPinch(Qt::GestureUpdated, true, 0.0, 0.0);
        QCOMPARE(f.panel.timeDivisionIndex(), 24);
        f.panel.applyPinch(Qt::GestureFinished, false, 2.3, 1.0);
        // After GestureFinished, an update without a new start does not step, even at a factor of
        // 9.0.
        f.panel.applyPinch(Qt::GestureUpdated, true, 9.0, 1.1);
        QCOMPARE(f.panel.timeDivisionIndex(), 24);
    }

    void sineFrameIsDrawn()
    {
        Panel f;
        f.panel.resize(1024, 600);
        f.panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.panel));
        emit f.panel.findChild<QToolButton *>(QStringLiteral("startAutoModeButton"))->pressed();
        // 1 kHz at 0.5 ms per division: four periods across the screen.
        f.panel.setDefaultHorizontalIndex(17);
        // The frame holds as many samples as one scan: scan time over period, truncated.
        QVector<QVector<double>> frame =
                sineFrame(f.panel.getPeriodValue(),
                          int(f.panel.getScanTimeValue() / f.panel.getPeriodValue()));
        f.panel.setOscilloscopeData(0.0, frame);
        QCoreApplication::processEvents();
        const QImage picture = f.panel.plot()->grab().toImage();
        // Only pixels that match channel 1's colour exactly are counted.
        const QColor channel1 = f.panel.channelColors().at(0);
        int hits = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                hits += picture.pixelColor(x, y) == channel1;
        QVERIFY2(hits > 100, qPrintable(QString::number(hits)));
    }

    // Not a check: the panel with a sine frame for a person to look at.
    void screenshots()
    {
        // An empty directory skips the test, so ordinary runs write no files.
        const QString dir = screenshotDirectory();
        if (dir.isEmpty())
            QSKIP("set PRALUNE_SCREENSHOT_DIR to write the pictures");
        for (const ScreenshotStyle &style : screenshotStyles()) {
            applyScreenshotStyle(style);
            Panel f;
            f.panel.resize(1024, 600);
            // The style change is sent before show, so the panel picks up the newly applied look
            // before its first paint.
            QEvent change(QEvent::StyleChange);
            QCoreApplication::sendEvent(&f.panel, &change);
            f.panel.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f.panel));
            emit f.panel.findChild<QToolButton *>(QStringLiteral("startAutoModeButton"))->pressed();
            f.panel.setDefaultHorizontalIndex(17);
            QVector<QVector<double>> frame =
                    sineFrame(f.panel.getPeriodValue(),
                              int(f.panel.getScanTimeValue() / f.panel.getPeriodValue()));
            f.panel.setOscilloscopeData(0.0, frame);
            QCoreApplication::processEvents();
            // Saves one PNG per style, named with the style's suffix.
            f.panel.grab().save(
                    QStringLiteral("%1/oscilloscope-panel-%2.png").arg(dir, style.suffix()));
        }
        // Resets the global style after the loop, so later tests run with the default look.
        resetScreenshotStyle();
    }

    void prehistoryUnitIsWhole_data()
    {
        // Eight rows: both font sizes, English and Russian, and themes dark (0) and light (1).
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("large");
        QTest::addColumn<QString>("language");
        for (const bool large : {false, true}) {
            for (const char *language : {"en", "ru"}) {
                for (const int theme : {0, 1}) {
                    QTest::addRow("%s, %s, %s", theme == 0 ? "dark" : "light",
                                  large ? "large" : "standard", language)
                            << theme << large << QString::fromLatin1(language);
                }
            }
        }
    }
    // The prehistory box's unit list shows each of its units whole beside the arrow, in either
    // font size and language, whatever face the sheet's family comes to (here a fallback,
    // wider than the program's own).
    void prehistoryUnitIsWhole()
    {
        QFETCH(int, theme);
        QFETCH(bool, large);
        QFETCH(QString, language);
        // applyScreenshotLook takes the theme, size, language and an empty family; a false return
        // fails the row before any widget is built.
        QVERIFY(applyScreenshotLook({theme, large, language, QString()}));
        Panel f;
        // A prehistory of nanosecond steps: every time unit is offered.
        auto *box = child<VekDimensionSpinBox>(f.panel, "prehistorySpinBox");
        // A nanosecond step, a range up to 10 s and the Time type make the box list every time
        // unit.
        box->setSingleStep(1e-9);
        box->setRange(0.0, 10.0);
        box->setType(VekDimensionSpinBox::Time);
        f.panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.panel));
        QCoreApplication::processEvents();
        auto *units = box->findChild<QComboBox *>();
        QVERIFY(units && units->isVisible() && units->count() > 1);
        QStyleOptionComboBox option;
        option.initFrom(units);
        option.frame = units->hasFrame();
        // The edit field rectangle, as the style computes it, is the width a unit text has beside
        // the arrow.
        const QRect field = units->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, units);
        const QFontMetrics metrics = units->fontMetrics();
        QStringList cut;
        for (int i = 0; i < units->count(); ++i) {
            const QString text = units->itemText(i);
            // Takes the wider of the advance and the ink bounds, so glyphs that overhang their
            // advance count too.
            if (std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width())
                > field.width())
                cut << QStringLiteral("%1 in %2 px").arg(text).arg(field.width());
        }
        // Resets the look before the verdict: a failing QVERIFY2 returns at once and would leave
        // the look applied for later tests.
        resetScreenshotLook();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }

    void styleChangeMarksTheBoxes_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << 0 << true;
        QTest::newRow("light") << 1 << false;
    }
    void styleChangeMarksTheBoxes()
    {
        QFETCH(int, theme);
        QFETCH(bool, dark);
        // color_theme is global in the options cache; the old value is saved so it can be put
        // back.
        const int before = get_cache()->color_theme;
        get_cache()->color_theme = theme;
        DigitalOscilloscopeWidget panel;
        QSignalSpy colors(&panel, &DigitalOscilloscopeWidget::colorsChahged);
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(&panel, &change);
        // Restored before any QCOMPARE, so a failure does not carry the theme into other tests.
        get_cache()->color_theme = before;
        for (const char *name : {"channel1CheckBox", "channel2CheckBox", "mathChannelCheckBox"})
            QCOMPARE(child<QCheckBox>(panel, name)->property("darkTheme"), QVariant(dark));
        // The style change sends the colours once. The first entry is #FFFF00 in the dark theme
        // and #F44336 in the light one.
        QCOMPARE(colors.count(), 1);
        QCOMPARE(colors.at(0).at(0).value<std::vector<QColor>>()[0],
                 dark ? QColor("#FFFF00") : QColor("#F44336"));
    }
};

QTEST_MAIN(TestDigitalOscilloscopeWidget)
#include "tst_digitaloscilloscopewidget.moc"
