/*
 * Table-driven QtTest checks of VekStepGrid's two grid helpers, each called directly with plain
 * doubles and compared exactly. wholeSteps must count whole steps in a quantity under each
 * Rounding mode. A quotient that lands a hair off a whole number in doubles must count as that
 * whole number. A zero, negative or NaN step, or a NaN or infinite quantity, must give 0.
 * samePoint is checked for when two values count as one point on a grid of the given step.
 */
#include "vekwidgets/vekstepgrid.h"

#include <QtTest>

#include <limits>

using VekStepGrid::Rounding;

// Lets Rounding be stored in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(VekStepGrid::Rounding)

class TestVekStepGrid : public QObject
{
    Q_OBJECT
private slots:
    void wholeSteps_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("step");
        QTest::addColumn<Rounding>("rounding");
        QTest::addColumn<double>("steps");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("down") << 2.7 << 1.0 << Rounding::Down << 2.0;
        QTest::newRow("up") << 2.2 << 1.0 << Rounding::Up << 3.0;
        QTest::newRow("nearest") << 2.7 << 1.0 << Rounding::Nearest << 3.0;
        // A tie at exactly half a step goes to the lower count under Nearest: 2.5 gives 2, where
        // std::round would give 3.
        QTest::newRow("half a step is the lower") << 2.5 << 1.0 << Rounding::Nearest << 2.0;
        // Down moves toward negative infinity, not toward zero: -2.2 gives -3, not -2.
        QTest::newRow("negative down") << -2.2 << 1.0 << Rounding::Down << -3.0;
        QTest::newRow("negative up") << -2.7 << 1.0 << Rounding::Up << -2.0;
        // 0.079995 / 5e-6 is 15998.999999999998 in doubles.
        QTest::newRow("a hair under, down") << 0.079995 << 5e-6 << Rounding::Down << 15999.0;
        // 0.07 / 0.01 is 7.000000000000001, 0.3 / 0.1 is 2.9999999999999996.
        QTest::newRow("a hair over, up") << 0.07 << 0.01 << Rounding::Up << 7.0;
        // Up on 2.9999999999999996 must give 3, and on 7.000000000000001 it must give 7 and not 8,
        // so the error on either side is absorbed before rounding.
        QTest::newRow("a hair under, up") << 0.3 << 0.1 << Rounding::Up << 3.0;
        // An exact whole quotient is never moved by Down or Up.
        QTest::newRow("a whole number stays, down") << 3.0 << 1.0 << Rounding::Down << 3.0;
        QTest::newRow("a whole number stays, up") << 3.0 << 1.0 << Rounding::Up << 3.0;
        // Steps that cannot divide the quantity give 0 rather than a quotient or NaN.
        QTest::newRow("zero step") << 1.0 << 0.0 << Rounding::Down << 0.0;
        QTest::newRow("negative step") << 1.0 << -0.5 << Rounding::Up << 0.0;
        QTest::newRow("NaN step") << 1.0 << nan << Rounding::Nearest << 0.0;
        QTest::newRow("NaN quantity") << nan << 1.0 << Rounding::Nearest << 0.0;
        QTest::newRow("infinite quantity") << inf << 1.0 << Rounding::Down << 0.0;
    }
    void wholeSteps()
    {
        QFETCH(double, quantity);
        QFETCH(double, step);
        QFETCH(Rounding, rounding);
        QFETCH(double, steps);
        // An exact double compare is sound here because every expected count is a whole number.
        QCOMPARE(VekStepGrid::wholeSteps(quantity, step, rounding), steps);
    }

    void samePoint()
    {
        // 32 * 5e-5 need not equal 0.0016 exactly in doubles, yet both values must count as the
        // same point with step 2.5e-5.
        QVERIFY(VekStepGrid::samePoint(0.0016, 32 * 5e-5, 2.5e-5));
        QVERIFY(VekStepGrid::samePoint(1.0, 1.0, 0.1));
        // These differ by 0.005, less than the step of 0.01, yet are not the same point: 1.575
        // sits half a step off the grid.
        QVERIFY(!VekStepGrid::samePoint(1.575, 1.57, 0.01));
        // A zero step never yields a match, even for equal values.
        QVERIFY(!VekStepGrid::samePoint(1.0, 1.0, 0.0));
    }
};

QTEST_MAIN(TestVekStepGrid)
#include "tst_vekstepgrid.moc"
