/*
 * Qt Test cases for VekDimensionSpinBox and VekDimensionListBox. Each box is driven through its
 * inner QComboBox of unit labels and its inner QDoubleSpinBox of shown numbers, both found with
 * findChild. Helpers in the anonymous namespace read the unit list, turn the shown time unit into
 * seconds, and stand in for a typed commit by setting the inner spin and emitting its
 * editingFinished. Each data-driven slot reads by column name the rows its _data twin adds. The
 * tests pin down how type, step and range choose the listed units, how committed numbers meet the
 * step and range, and that valueChanged fires once for each real change of the held quantity and
 * stays silent when only the shown number changes.
 */
#include "vekwidgets/vekdimensionlistbox.h"
#include "vekwidgets/vekdimensionspinbox.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Collects the combo's item texts in index order. The result of findChild is dereferenced
// unchecked, so the widget must contain a QComboBox.
QStringList unitsOf(const QWidget &box)
{
    QStringList labels;
    // findChild searches all descendants and returns the first match; each box here is expected to
    // hold exactly one combo.
    const auto *combo = box.findChild<QComboBox *>();
    for (int i = 0; i < combo->count(); ++i)
        labels << combo->itemText(i);
    return labels;
}

QComboBox *comboOf(const QWidget &box)
{
    return box.findChild<QComboBox *>();
}

QDoubleSpinBox *spinOf(const QWidget &box)
{
    return box.findChild<QDoubleSpinBox *>();
}

// Seconds per unit of the time unit the box shows.
double unitMultiplier(const QWidget &box)
{
    // Labels missing from the map, such as frequency or voltage units, give 1.0, so for those
    // boxes the product with the shown number is the shown number itself. Example: 2.5 shown in
    // "ms" gives 2.5 * 1e-3 = 0.0025 s.
    const QMap<QString, double> seconds {{"s", 1.0}, {"ms", 1e-3}, {"mks", 1e-6}, {"ns", 1e-9}};
    return seconds.value(comboOf(box)->currentText(), 1.0);
}

// Types a number into the box and leaves the field, as a person would.
void enter(QWidget &box, double shown)
{
    QDoubleSpinBox *spin = spinOf(box);
    // setValue alone only changes the inner spin; the tests rely on the following editingFinished
    // to make the box read and commit that number, with no window or focus needed.
    spin->setValue(shown);
    emit spin->editingFinished();
}

void configure(VekDimensionSpinBox &box, VekDimensionSpinBox::Type type, double step, double lo,
               double hi)
{
    // Every test configures in this order: type, then step, then range. The unit list depends on
    // all three, as the unitLists rows show.
    box.setType(type);
    box.setSingleStep(step);
    box.setRange(lo, hi);
}

} // namespace

// QTest runs the private slots in declaration order, and each slot ending in _data supplies the
// rows for the slot of the same name without that suffix.
class TestVekDimensionSpinBox : public QObject
{
    Q_OBJECT
private slots:
    void unitLists_data();
    void unitLists();
    void noneHasNoUnits();
    void snapping_data();
    void snapping();
    void unchangedValueIsSilent();
    void leavingUntypedKeepsTheQuantity();
    void typedNumberIsCommitted_data();
    void typedNumberIsCommitted();
    void setValueChoosesUnit();
    void shownNumberReadsBack_data();
    void shownNumberReadsBack();
    void valueFittingNoUnitKeepsUnit();
    void setValueKeepsInsideTheRange_data();
    void setValueKeepsInsideTheRange();
    void largeFrequencyDoesNotOverflow();
    void badStepIsIgnored_data();
    void badStepIsIgnored();
    void unitChangeReinterpretsNumber();
    void rangeDroppingTheUnitKeepsTheQuantity_data();
    void rangeDroppingTheUnitKeepsTheQuantity();
    void newRangeAndStepKeepTheQuantity_data();
    void newRangeAndStepKeepTheQuantity();

    // The last three slots cover VekDimensionListBox, which holds only values from a supported
    // list.
    void listBoxUnits_data();
    void listBoxUnits();
    void listBoxPicksSupportedValue();
    void emptyListBoxValueIsZero();
};

void TestVekDimensionSpinBox::unitLists_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<QStringList>("units");
    // The expected labels follow combo order. A 1e-9 step over 0..10 s lists "s", then "ns", "mks"
    // and "ms". A 0.001 step with a range of 0.001..0.5 leaves only "ms". Raising the frequency
    // minimum to 2000 drops "Hz", and a 0.1 V step drops every voltage unit but "V".
    QTest::newRow("time, fine step") << int(VekDimensionSpinBox::Time) << 1e-9 << 0.0 << 10.0
                                     << QStringList {"s", "ns", "mks", "ms"};
    QTest::newRow("time, milliseconds only")
            << int(VekDimensionSpinBox::Time) << 0.001 << 0.001 << 0.5 << QStringList {"ms"};
    QTest::newRow("frequency from 1 Hz") << int(VekDimensionSpinBox::Frequency) << 1.0 << 1.0 << 2e6
                                         << QStringList {"Hz", "kHz", "MHz"};
    QTest::newRow("frequency from 2 kHz") << int(VekDimensionSpinBox::Frequency) << 1.0 << 2000.0
                                          << 2e6 << QStringList {"kHz", "MHz"};
    QTest::newRow("voltage, fine step") << int(VekDimensionSpinBox::Voltage) << 1e-7 << 0.0 << 10.0
                                        << QStringList {"V", "mkV", "mV"};
    QTest::newRow("voltage, coarse step")
            << int(VekDimensionSpinBox::Voltage) << 0.1 << 0.0 << 10.0 << QStringList {"V"};
}

void TestVekDimensionSpinBox::unitLists()
{
    QFETCH(int, type);
    QFETCH(double, step);
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(QStringList, units);
    VekDimensionSpinBox box;
    configure(box, static_cast<VekDimensionSpinBox::Type>(type), step, lo, hi);
    QCOMPARE(unitsOf(box), units);
    // After configure, the first listed unit is selected and the combo is visible.
    QCOMPARE(comboOf(box)->currentIndex(), 0);
    QVERIFY(!comboOf(box)->isHidden());
}

void TestVekDimensionSpinBox::noneHasNoUnits()
{
    // A box that was never given a type lists no units and hides its combo, yet it still stores
    // values and reports them.
    VekDimensionSpinBox box;
    QVERIFY(unitsOf(box).isEmpty());
    QVERIFY(comboOf(box)->isHidden());
    QSignalSpy spy(&box, &VekDimensionSpinBox::valueChanged);
    box.setValue(3.0);
    QCOMPARE(box.value(), 3.0);
    // Without units as with them, a new value is reported.
    QCOMPARE(spy.count(), 1);
}

void TestVekDimensionSpinBox::snapping_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("hi");
    QTest::addColumn<double>("typed");
    QTest::addColumn<double>("committed");
    QTest::addColumn<double>("shown");
    // Step 0.1: 1.25 commits 1.2, the multiple below. 1.99 lies within a tenth of a step under
    // 2.0, so it commits 2.0. With a maximum of 9.95, 20 commits 9.9, the largest whole step not
    // above that maximum. With step 0.001, 0.004 commits 0.01.
    QTest::newRow("rounds down") << 0.1 << 10.0 << 1.25 << 1.2 << 1.2;
    QTest::newRow("within a tenth of a step below") << 0.1 << 10.0 << 1.99 << 2.0 << 2.0;
    QTest::newRow("close enough leaves the box") << 0.001 << 10.0 << 1.23 << 1.23 << 1.23;
    QTest::newRow("above maximum") << 0.1 << 9.95 << 20.0 << 9.9 << 9.9;
    QTest::newRow("below a hundredth") << 0.001 << 10.0 << 0.004 << 0.01 << 0.01;
}

void TestVekDimensionSpinBox::snapping()
{
    QFETCH(double, step);
    QFETCH(double, hi);
    QFETCH(double, typed);
    QFETCH(double, committed);
    QFETCH(double, shown);
    VekDimensionSpinBox box;
    configure(box, VekDimensionSpinBox::Voltage, step, 0.0, hi);
    QCOMPARE(comboOf(box)->currentText(), QString("V"));
    // Committing 5.0 first gives a held value that differs from every row's result, so the spy
    // must see exactly one signal for the typed number.
    enter(box, 5.0);
    QSignalSpy spy(&box, &VekDimensionSpinBox::valueChanged);
    enter(box, typed);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toDouble(), committed);
    QCOMPARE(box.value(), committed);
    QCOMPARE(spinOf(box)->value(), shown);
}

// 1.575 s (a drag of the time mark gives such values) shows as "1.57"; leaving the box
// without typing must not commit that rounded number, which the step would pull to 1.55.
void TestVekDimensionSpinBox::leavingUntypedKeepsTheQuantity()
{
    VekDimensionSpinBox box;
    configure(box, VekDimensionSpinBox::Time, 0.025, 0.025, 7.975);
    box.setValue(1.575);
    QCOMPARE(box.value(), 1.575);
    QSignalSpy spy(&box, &VekDimensionSpinBox::valueChanged);
    // Emitting editingFinished without touching the spin stands for leaving the field alone. The
    // two-decimal text must not be committed.
    emit spinOf(box)->editingFinished();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(box.value(), 1.575);
    // A number that really is typed still commits afterwards, so the silence above was specific to
    // the untouched field.
    enter(box, 1.6);
    QCOMPARE(box.value(), 1.6);
}

void TestVekDimensionSpinBox::typedNumberIsCommitted_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<double>("kept");
    // The box keeps 1.575 s (a drag of the time mark gives such values) and shows "1.57".
    for (const bool enter : {true, false}) {
        // Every case is added twice: once ending with Return and once by moving focus to the other
        // widget.
        const char *leaving = enter ? "Enter" : "focus out";
        QTest::addRow("typed the shown digits, %s", leaving) << "1.57" << enter << 1.57;
        QTest::addRow("typed other digits, %s", leaving) << "1.56" << enter << 1.56;
        // An empty string means no keys are typed, and the held 1.575 must survive unrounded.
        QTest::addRow("left untyped, %s", leaving) << QString() << enter << 1.575;
    }
}

// What the person typed is committed, even the digits shown; a field left alone is not, as its
// number is the kept quantity rounded to two decimals.
void TestVekDimensionSpinBox::typedNumberIsCommitted()
{
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(double, kept);
    // A shown, active window is needed because the focus-out rows depend on keyboard focus really
    // moving to the QLineEdit.
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *box = new VekDimensionSpinBox(&window);
    auto *other = new QLineEdit(&window);
    layout->addWidget(box);
    layout->addWidget(other);
    // With step 0.005, both 1.57 and 1.56 are grid points, so typed digits commit exactly as
    // typed.
    configure(*box, VekDimensionSpinBox::Time, 0.005, 0.005, 7.975);
    box->setValue(1.575);
    QCOMPARE(box->value(), 1.575);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QDoubleSpinBox *spin = spinOf(*box);
    QCOMPARE(spin->text(), QStringLiteral("1.57"));
    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());

    QSignalSpy spy(box, &VekDimensionSpinBox::valueChanged);
    if (!typed.isEmpty()) {
        // selectAll makes keyClicks replace the whole text instead of inserting at the cursor.
        spin->selectAll();
        QTest::keyClicks(spin, typed);
    }
    if (enter)
        QTest::keyClick(spin, Qt::Key_Return);
    else
        other->setFocus();
    // For focus out, the test waits until the spin has lost focus; after Return the condition is
    // already true.
    QTRY_VERIFY(enter || !spin->hasFocus());
    QCOMPARE(box->value(), kept);
    // Only the untyped rows keep 1.575, so those rows alone expect no signal.
    QCOMPARE(spy.count(), kept == 1.575 ? 0 : 1);
    if (!spy.isEmpty())
        QCOMPARE(spy.first().first().toDouble(), kept);
    // After a commit the spin shows the typed digits; when left alone it still shows the rounded
    // "1.57".
    QCOMPARE(spin->text(), typed.isEmpty() ? QStringLiteral("1.57") : typed);

    // Leaving again without typing says nothing more.
    if (enter)
        QTest::keyClick(spin, Qt::Key_Return);
    // A repeated Return on unchanged text must not raise the count.
    QCOMPARE(spy.count(), kept == 1.575 ? 0 : 1);
}

void TestVekDimensionSpinBox::unchangedValueIsSilent()
{
    VekDimensionSpinBox box;
    configure(box, VekDimensionSpinBox::Voltage, 0.1, 0.0, 10.0);
    QSignalSpy spy(&box, &VekDimensionSpinBox::valueChanged);
    enter(box, 1.5);
    QCOMPARE(spy.count(), 1);
    enter(box, 1.5);
    // With step 0.1, 1.52 snaps to 1.5, the value already held, so it is as silent as retyping
    // 1.5.
    enter(box, 1.52);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(box.value(), 1.5);
}

void TestVekDimensionSpinBox::setValueChoosesUnit()
{
    VekDimensionSpinBox box;
    configure(box, VekDimensionSpinBox::Time, 1e-9, 0.0, 10.0);
    QSignalSpy spy(&box, &VekDimensionSpinBox::valueChanged);
    // With a 1e-9 step all four time units are listed, and setValue picks the unit. 0.05 fits two
    // decimals in "s". 0.0025 would read 0.00 in seconds, so it moves to "ms" as 2.5. 2e-7 moves
    // to "ns" as 200.
    box.setValue(0.05);
    QCOMPARE(comboOf(box)->currentText(), QString("s"));
    QCOMPARE(spinOf(box)->value(), 0.05);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().first().toDouble(), 0.05);

    // A change of unit reports the new value once, never the old number read in the new unit.
    box.setValue(0.0025);
    QCOMPARE(comboOf(box)->currentText(), QString("ms"));
    QCOMPARE(spinOf(box)->value(), 2.5);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().first().toDouble(), 0.0025);
    QCOMPARE(box.value(), 0.0025);

    box.setValue(2e-7);
    QCOMPARE(comboOf(box)->currentText(), QString("ns"));
    QCOMPARE(spinOf(box)->value(), 200.0);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.last().first().toDouble(), 2e-7);
}

void TestVekDimensionSpinBox::shownNumberReadsBack_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("shown");
    // A prehistory of blocks of 32 periods: 15 ms at 200 ms/div would read "0.01" s.
    QTest::newRow("15 ms on a fine grid") << 1e-6 << 0.015 << "ms" << 15.0;
    QTest::newRow("15 ms on a grid of 5 ms") << 5e-3 << 0.015 << "ms" << 15.0;
    QTest::newRow("0.125 s") << 1e-6 << 0.125 << "ms" << 125.0;
    QTest::newRow("1.5 ms") << 1e-6 << 0.0015 << "ms" << 1.5;
    // Seconds read back where their two decimals hold the value, or its grid point.
    QTest::newRow("0.05 s") << 1e-6 << 0.05 << "s" << 0.05;
    // 0.02 is exact with two decimals, so it stays in seconds even though the value is tiny.
    QTest::newRow("20 ms on a grid of 10 ms") << 0.01 << 0.02 << "s" << 0.02;
    QTest::newRow("2.5 s") << 1e-6 << 2.5 << "s" << 2.5;
}

// The number a box shows, in the unit it shows it in, is the value it holds: typed back, it
// changes nothing.
void TestVekDimensionSpinBox::shownNumberReadsBack()
{
    QFETCH(double, step);
    QFETCH(double, value);
    QFETCH(QString, unit);
    QFETCH(double, shown);
    VekDimensionSpinBox box;
    // The range starts at one step, so the minimum is itself a grid point.
    configure(box, VekDimensionSpinBox::Time, step, step, 10.0);
    box.setValue(value);
    QCOMPARE(comboOf(box)->currentText(), unit);
    QCOMPARE(spinOf(box)->value(), shown);
    QCOMPARE(box.value(), value);
    // The shown number committed, as Enter on it commits it.
    QSignalSpy spy(&box, &VekDimensionSpinBox::valueChanged);
    // validate receives the shown number directly. No signal and an unchanged value prove that the
    // shown number, read in its unit, is exactly the held quantity.
    box.validate(spinOf(box)->value());
    QCOMPARE(box.value(), value);
    QCOMPARE(spy.count(), 0);
}

void TestVekDimensionSpinBox::valueFittingNoUnitKeepsUnit()
{
    VekDimensionSpinBox box;
    configure(box, VekDimensionSpinBox::Time, 1e-9, 0.0, 10.0);
    box.setValue(0.0025);
    QCOMPARE(comboOf(box)->currentText(), QString("ms"));
    QSignalSpy spy(&box, &VekDimensionSpinBox::valueChanged);
    // Zero fits no unit better than another, and the box keeps "ms".
    box.setValue(0.0);
    QCOMPARE(comboOf(box)->currentText(), QString("ms"));
    // The new value is reported like any other.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().first().toDouble(), 0.0);
    QCOMPARE(box.value(), 0.0);
    QCOMPARE(spinOf(box)->value(), 0.0);
    // Setting zero a second time changes nothing and emits nothing.
    box.setValue(0.0);
    QCOMPARE(spy.count(), 1);
}

void TestVekDimensionSpinBox::setValueKeepsInsideTheRange_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("kept");
    QTest::addColumn<QString>("unit");
    // A prehistory box at 0.2 s/div: blocks of 0.1 s, at most 31.9 s.
    QTest::newRow("zero, which no unit shows") << 0.0 << 0.1 << "s";
    QTest::newRow("a few nanoseconds, which no unit shows") << 6.4e-9 << 0.1 << "s";
    QTest::newRow("negative") << -1.0 << 0.1 << "s";
    QTest::newRow("above the maximum") << 50.0 << 31.9 << "s";
}

void TestVekDimensionSpinBox::setValueKeepsInsideTheRange()
{
    QFETCH(double, value);
    QFETCH(double, kept);
    QFETCH(QString, unit);
    VekDimensionSpinBox box;
    // Range 0.1..31.9 with step 0.1. Zero, a few nanoseconds and -1 are all raised to the 0.1
    // minimum, and 50 is lowered to 31.9; the unit stays "s" in every row.
    configure(box, VekDimensionSpinBox::Time, 0.1, 0.1, 31.9);
    // Starting at 2.0 makes every row's kept value differ from the held one, so exactly one signal
    // is expected.
    box.setValue(2.0);
    QSignalSpy spy(&box, &VekDimensionSpinBox::valueChanged);
    box.setValue(value);
    QCOMPARE(box.value(), kept);
    QCOMPARE(comboOf(box)->currentText(), unit);
    // The shown number times the unit's seconds must reproduce the kept quantity, so the display
    // and the value agree.
    QCOMPARE(spinOf(box)->value() * unitMultiplier(box), kept);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toDouble(), kept);
}

void TestVekDimensionSpinBox::largeFrequencyDoesNotOverflow()
{
    VekDimensionSpinBox box;
    configure(box, VekDimensionSpinBox::Frequency, 0.001, 0.0, 1e9);
    QSignalSpy spy(&box, &VekDimensionSpinBox::valueChanged);
    // 5e8 Hz shows as 500 in "MHz".
    box.setValue(5e8);
    QCOMPARE(comboOf(box)->currentText(), QString("MHz"));
    QCOMPARE(spinOf(box)->value(), 500.0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toDouble(), 5e8);
    QCOMPARE(box.value(), 5e8);

    spinOf(box)->setValue(999.0);
    // Read in MHz, 2000 is 2e9 Hz, above the 1e9 maximum. The commit must land exactly on 1e9.
    box.validate(2000.0); // far above the maximum in MHz
    QCOMPARE(spy.last().first().toDouble(), 1e9);
    QCOMPARE(box.value(), 1e9);
}

void TestVekDimensionSpinBox::badStepIsIgnored_data()
{
    QTest::addColumn<double>("step");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -0.1;
    // NaN and infinity join zero and a negative step as steps the box must refuse.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
}

void TestVekDimensionSpinBox::badStepIsIgnored()
{
    QFETCH(double, step);
    VekDimensionSpinBox box;
    configure(box, VekDimensionSpinBox::Voltage, 0.1, 0.0, 10.0);
    box.setValue(1.2);
    // The 0.1 step must stay in force: 1.25 still snaps to 1.2, the value already held, so no
    // signal fires. The inner spin's step must also stay finite.
    box.setSingleStep(step);
    QSignalSpy spy(&box, &VekDimensionSpinBox::valueChanged);
    enter(box, 1.25);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(box.value(), 1.2);
    QVERIFY(std::isfinite(spinOf(box)->singleStep()));
}

void TestVekDimensionSpinBox::unitChangeReinterpretsNumber()
{
    VekDimensionSpinBox box;
    configure(box, VekDimensionSpinBox::Time, 1e-9, 0.0, 10.0);
    box.setValue(0.5);
    QSignalSpy spy(&box, &VekDimensionSpinBox::valueChanged);
    // Index 3 is "ms" because this configuration lists s, ns, mks, ms. The shown 0.5 is kept and
    // read in the new unit as 0.5 ms = 0.0005 s, reported once.
    comboOf(box)->setCurrentIndex(3); // ms
    QCOMPARE(spinOf(box)->value(), 0.5);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toDouble(), 0.0005);
    QCOMPARE(box.value(), 0.0005);
}

void TestVekDimensionSpinBox::rangeDroppingTheUnitKeepsTheQuantity_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("hi");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("newHi");
    QTest::addColumn<double>("kept");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("shown");
    // Seconds leave the list once the range ends at a second or below.
    QTest::newRow("time inside the new range") << int(VekDimensionSpinBox::Time) << 0.0025 << 1.5975
                                               << 0.5 << 0.7975 << 0.5 << "ms" << 500.0;
    QTest::newRow("time above the new range") << int(VekDimensionSpinBox::Time) << 0.0005 << 31.9
                                              << 5.0 << 0.1595 << 0.1595 << "ms" << 159.5;
    QTest::newRow("voltage above the new range")
            << int(VekDimensionSpinBox::Voltage) << 1e-7 << 10.0 << 0.5 << 0.0008 << 0.0008 << "mkV"
            << 800.0;
}

void TestVekDimensionSpinBox::rangeDroppingTheUnitKeepsTheQuantity()
{
    QFETCH(int, type);
    QFETCH(double, step);
    QFETCH(double, hi);
    QFETCH(double, value);
    QFETCH(double, newHi);
    QFETCH(double, kept);
    QFETCH(QString, unit);
    QFETCH(double, shown);
    VekDimensionSpinBox box;
    configure(box, static_cast<VekDimensionSpinBox::Type>(type), step, step, hi);
    box.setValue(value);
    // Before the new range the value is shown in the first listed unit.
    QCOMPARE(comboOf(box)->currentIndex(), 0);
    QSignalSpy spy(&box, &VekDimensionSpinBox::valueChanged);
    // The minimum stays at one step; only the maximum changes.
    box.setRange(step, newHi);
    QCOMPARE(comboOf(box)->currentText(), unit);
    QCOMPARE(box.value(), kept);
    QCOMPARE(spinOf(box)->value(), shown);
    // Only a quantity the new range changes is reported, and once.
    QCOMPARE(spy.count(), kept == value ? 0 : 1);
    if (!spy.isEmpty())
        QCOMPARE(spy.first().first().toDouble(), kept);
}

void TestVekDimensionSpinBox::newRangeAndStepKeepTheQuantity_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("hi");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("newStep");
    QTest::addColumn<double>("newHi");
    QTest::addColumn<bool>("stepFirst");
    QTest::addColumn<double>("kept");
    // Each range starts at one step, as the oscilloscope's prehistory does.
    // 1.575 s shows as 1.57 or 1.58: the quantity, not the shown number, meets the new step.
    QTest::newRow("two decimals hide a half step, range first")
            << 0.025 << 7.975 << 1.575 << 0.01 << 3.19 << false << 1.57;
    QTest::newRow("two decimals hide a half step, step first")
            << 0.025 << 7.975 << 1.575 << 0.01 << 3.19 << true << 1.57;
    // 0.0016 is 64 steps of 2.5e-5 and lies inside the new range, so it stays unchanged.
    QTest::newRow("a whole number of new steps stays")
            << 5e-5 << 0.01595 << 0.0016 << 2.5e-5 << 0.007975 << false << 0.0016;
    // 12.5 ms is shown in seconds as 0.01.
    QTest::newRow("shown in seconds with one hundredth")
            << 0.0025 << 3.0 << 0.0125 << 0.00125 << 1.5 << false << 0.0125;
    // 3.19 / 0.025 = 127.6 steps, so the value is kept at 127 * 0.025 = 3.175.
    QTest::newRow("a coarser step keeps the nearest multiple below")
            << 0.01 << 3.19 << 3.19 << 0.025 << 7.975 << true << 3.175;
    // 0.079995 / 5e-6 is 15998.999999999998 in doubles.
    QTest::newRow("pulled down to a maximum a hair under whole steps, step first")
            << 1e-5 << 0.15999 << 0.15999 << 5e-6 << 0.079995 << true << 0.079995;
    // 0.15 is above the new maximum and is pulled down to exactly 0.079995, even though the
    // division in doubles falls just short of 15999 whole steps.
    QTest::newRow("pulled down to a maximum a hair under whole steps, same step")
            << 5e-6 << 0.159995 << 0.15 << 5e-6 << 0.079995 << false << 0.079995;
    // 1.2 s is above 0.639 and falls to it; with the maximum under a second, the unit changes away
    // from "s".
    QTest::newRow("seconds leave the list")
            << 0.0025 << 1.5975 << 1.2 << 0.001 << 0.639 << true << 0.639;
}

void TestVekDimensionSpinBox::newRangeAndStepKeepTheQuantity()
{
    QFETCH(double, step);
    QFETCH(double, hi);
    QFETCH(double, value);
    QFETCH(double, newStep);
    QFETCH(double, newHi);
    QFETCH(bool, stepFirst);
    QFETCH(double, kept);
    VekDimensionSpinBox box;
    configure(box, VekDimensionSpinBox::Time, step, step, hi);
    box.setValue(value);
    QCOMPARE(box.value(), value);
    QSignalSpy spy(&box, &VekDimensionSpinBox::valueChanged);
    // The paired rows run both orders of setSingleStep and setRange and expect the same kept
    // value.
    if (stepFirst)
        box.setSingleStep(newStep);
    box.setRange(newStep, newHi);
    if (!stepFirst)
        box.setSingleStep(newStep);
    QCOMPARE(box.value(), kept);
    // The number shown is the kept quantity in the unit shown.
    QCOMPARE(spinOf(box)->value(), std::round(kept / unitMultiplier(box) * 100.0) / 100.0);
    // What changed is reported, at most once a call and with the kept quantity.
    QVERIFY(spy.count() <= 2);
    if (!spy.isEmpty())
        QCOMPARE(spy.last().first().toDouble(), box.value());
    // A signal arrives exactly when the kept quantity differs from the value set at the start.
    QCOMPARE(spy.isEmpty(), kept == value);
}

void TestVekDimensionSpinBox::listBoxUnits_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<double>>("supported");
    QTest::addColumn<QStringList>("units");
    // The supported values decide the units, here listed as s, ms, mks, ns. Values under a second
    // give only "ms", and voltage gets no units, so its combo must be hidden.
    QTest::newRow("time") << int(VekDimensionListBox::Time)
                          << QVector<double> {2e-9, 5e-6, 0.01, 2.0}
                          << QStringList {"s", "ms", "mks", "ns"};
    QTest::newRow("time below a second")
            << int(VekDimensionListBox::Time) << QVector<double> {0.001, 0.5} << QStringList {"ms"};
    QTest::newRow("frequency") << int(VekDimensionListBox::Frequency)
                               << QVector<double> {10.0, 1000.0, 5e6}
                               << QStringList {"Hz", "kHz", "MHz"};
    QTest::newRow("voltage has none")
            << int(VekDimensionListBox::Voltage) << QVector<double> {1.0} << QStringList {};
}

void TestVekDimensionSpinBox::listBoxUnits()
{
    QFETCH(int, type);
    QFETCH(QVector<double>, supported);
    QFETCH(QStringList, units);
    VekDimensionListBox box;
    // The supported list is set before the type, and the units are read after setType.
    box.setSupportedList(std::vector<double>(supported.begin(), supported.end()));
    box.setType(static_cast<VekDimensionListBox::Type>(type));
    QCOMPARE(unitsOf(box), units);
    QCOMPARE(comboOf(box)->isHidden(), units.isEmpty());
}

void TestVekDimensionSpinBox::listBoxPicksSupportedValue()
{
    VekDimensionListBox box;
    // Supported values from 1 ms to 1 s give "s" and "ms".
    box.setSupportedList({0.001, 0.002, 0.005, 0.01, 0.1, 1.0});
    box.setType(VekDimensionListBox::Time);
    QCOMPARE(unitsOf(box), (QStringList {"s", "ms"}));
    QSignalSpy spy(&box, &VekDimensionListBox::valueChanged);

    // 0.004 is not supported and becomes 0.005, shown as 5 in "ms". Later 0.5 becomes 1.0, not the
    // nearer 0.1, so the box takes the supported value above the one asked.
    box.setValue(0.004);
    QCOMPARE(comboOf(box)->currentText(), QString("ms"));
    QCOMPARE(spinOf(box)->value(), 5.0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().first().toDouble(), 0.005);
    QCOMPARE(box.value(), 0.005);

    // 0.005 equals the held value, so the call is silent.
    box.setValue(0.005);
    QCOMPARE(spy.count(), 1);

    box.setValue(0.5);
    QCOMPARE(comboOf(box)->currentText(), QString("s"));
    QCOMPARE(box.value(), 1.0);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().first().toDouble(), 1.0);
}

void TestVekDimensionSpinBox::emptyListBoxValueIsZero()
{
    // With no supported list the value is 0, and neither validate nor setValue moves it.
    VekDimensionListBox box;
    QCOMPARE(box.value(), 0.0);
    box.setType(VekDimensionListBox::Frequency);
    box.validate(5.0);
    box.setValue(5.0);
    QCOMPARE(box.value(), 0.0);
}

// QTEST_MAIN creates the QApplication and runs every slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestVekDimensionSpinBox)
#include "tst_vekdimensionspinbox.moc"
