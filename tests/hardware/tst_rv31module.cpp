/*
 * Runs the RV31 meter module against the same simulated bench. `openMeter` opens it on carrier
 * slot 3, sets the block size and sample period and starts it. Each `dataReading` then emits
 * `dataChanged` with a block start time and its values, while the tests script the driver's ready
 * count, delivered count and status. The start time advances by block size times period, and stop
 * and start set it back to zero. Over-range status goes to `overMeasurement`, negative status to
 * `errorOccured`, and other warnings only to the error text and trace.
 */
#include "hardware/modules/rv31/rv31module.h"
#include "support/modulesbench.h"

#include "simbench/simcontrol.h"
#include "visatype.h"

#include <QSignalSpy>
#include <QtTest>

class TestRV31Module : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void readStatus_data();
    void readStatus();
    void timeStampAdvances();
    void readyWarningIsReportedWithoutSignal();
    void clampsReadyAndDeliveredCounts();
    void demoReadings_data();
    void demoReadings();
    void closeStopsAtFailure();

private:
    void openMeter(RV31Module &module, int points, double period);
};

void TestRV31Module::init()
{
    QVERIFY(modulesbench::load());
}

void TestRV31Module::openMeter(RV31Module &module, int points, double period)
{
    QCOMPARE(modulesbench::openOnCarrier(&module, 3), 0);
    // The fourth argument is the sample period and the last the block size, which the time-stamp
    // checks multiply.
    QCOMPARE(module.configureFunction(0, true, 0.0, period, 0, false, 50, points), 0);
    QCOMPARE(module.start(), 0);
}

void TestRV31Module::readStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("over");
    QTest::addColumn<double>("advance");
    // Codes 0x3FFC0806 to 0x3FFC0810 are over-range and 0x3FFC0811 is not. Only an over-range
    // block moves the time stamp, by 10 × 0.02 = 0.2.
    QTest::newRow("first over-range code") << 0x3FFC0806 << 1 << 0.2;
    QTest::newRow("last over-range code") << 0x3FFC0810 << 1 << 0.2;
    QTest::newRow("next code is no over-range") << 0x3FFC0811 << 0 << 0.0;
    QTest::newRow("read failure") << int(VI_ERROR_TMO) << 0 << 0.0;
}

void TestRV31Module::readStatus()
{
    QFETCH(int, status);
    QFETCH(int, over);
    QFETCH(double, advance);
    RV31Module module;
    openMeter(module, 10, 0.02);
    QSignalSpy data(&module, &RV31Module::dataChanged);
    QSignalSpy overs(&module, &RV31Module::overMeasurement);
    QSignalSpy errors(&module, &ModuleInterface::errorOccured);
    simbench::failCall("zqrv31_read_packet", 1, status);
    // The read's status comes back unchanged from `dataReading`, and no data is sent for that
    // block.
    QCOMPARE(module.dataReading(), status);
    QCOMPARE(data.count(), 0);
    QCOMPARE(overs.count(), over);
    if (over) {
        // `overMeasurement` carries the block's start time, 0.0, and its size, 10.
        QCOMPARE(overs.first().at(0).toDouble(), 0.0);
        QCOMPARE(overs.first().at(1).toInt(), 10);
    }
    // A failed read is said like a failed count: a failure in the error signal, a warning
    // other than over-range in the error text only.
    QCOMPARE(errors.count(), status < 0 ? 1 : 0);
    QCOMPARE(module.errorString().isEmpty(), bool(over));

    // The time stamp moved by the over-range block only.
    QCOMPARE(module.dataReading(), 0);
    QCOMPARE(data.count(), 1);
    // The next block starts at 0.2 after an over-range block and at 0.0 after any other failed or
    // warned read.
    QVERIFY(qAbs(data.first().at(0).toDouble() - advance) < 1e-12);
}

void TestRV31Module::timeStampAdvances()
{
    RV31Module module;
    openMeter(module, 100, 0.02);
    QSignalSpy data(&module, &RV31Module::dataChanged);
    QCOMPARE(module.dataReading(), 0);
    QCOMPARE(module.dataReading(), 0);
    QCOMPARE(data.count(), 2);
    QCOMPARE(data.at(0).at(1).value<QVector<double>>().size(), 100);
    QCOMPARE(data.at(0).at(0).toDouble(), 0.0);
    // A block of 100 at 0.02 s spans 2.0 s, so the second block starts at 2.0.
    QVERIFY(qAbs(data.at(1).at(0).toDouble() - 2.0) < 1e-12);
    QCOMPARE(module.stop(), 0);
    QCOMPARE(module.start(), 0);
    QCOMPARE(module.dataReading(), 0);
    QCOMPARE(data.at(2).at(0).toDouble(), 0.0); // stop starts the time again
}

void TestRV31Module::readyWarningIsReportedWithoutSignal()
{
    RV31Module module;
    // The name prefixes the trace line checked below.
    module.setName(QStringLiteral("RV31_1"));
    openMeter(module, 10, 0.02);
    QSignalSpy data(&module, &RV31Module::dataChanged);
    QSignalSpy errors(&module, &ModuleInterface::errorOccured);
    simbench::clearTraceLines();
    simbench::setErrorMessage("zqrv31", "packet not complete");
    // A positive warning from the ready count is returned and put into the error text and one
    // trace line, without a signal or data.
    simbench::failCall("zqrv31_numReadyData", 1, 0x3FFC0001);
    QCOMPARE(module.dataReading(), 0x3FFC0001);
    QCOMPARE(module.errorString(), QStringLiteral("packet not complete"));
    QCOMPARE(errors.count(), 0);
    QCOMPARE(data.count(), 0);
    const std::vector<std::string> trace = simbench::traceLines();
    QCOMPARE(trace.size(), std::size_t(1));
    QCOMPARE(QByteArray::fromStdString(trace.front()),
             QByteArray("(EE)  RV31_1: packet not complete"));

    // The same call failing with a negative code is an error and emits the signal.
    simbench::failCall("zqrv31_numReadyData", 1, VI_ERROR_TMO);
    QCOMPARE(module.dataReading(), int(VI_ERROR_TMO));
    QCOMPARE(errors.count(), 1);
}

void TestRV31Module::clampsReadyAndDeliveredCounts()
{
    RV31Module module;
    openMeter(module, 10, 0.02);
    QSignalSpy data(&module, &RV31Module::dataChanged);
    // Ready counts of -5 and then 0 both make the reading send nothing.
    simbench::scriptOutValues("zqrv31_numReadyData", {-5, 0});
    QCOMPARE(module.dataReading(), 0);
    QCOMPARE(module.dataReading(), 0);
    QCOMPARE(data.count(), 0);
    // A packet of 4 delivered readings gives a block of 4.
    simbench::scriptOutValues("zqrv31_read_packet", {4});
    QCOMPARE(module.dataReading(), 0);
    QCOMPARE(data.count(), 1);
    QCOMPARE(data.first().at(1).value<QVector<double>>().size(), 4);
    // A driver claiming more readings than it was asked for delivers only what was announced.
    simbench::scriptOutValues("zqrv31_read_packet", {25});
    QCOMPARE(module.dataReading(), 0);
    QCOMPARE(data.count(), 2);
    QCOMPARE(data.last().at(1).value<QVector<double>>().size(), 10);
    // The 4-reading block moved the start time by 4 × 0.02 = 0.08.
    QVERIFY(qAbs(data.last().at(0).toDouble() - 4 * 0.02) < 1e-12);
}

void TestRV31Module::demoReadings_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("readings");
    // Demo blocks smaller than 10 are raised to 10; 256 stays 256.
    QTest::newRow("small blocks give 10") << 4 << 10;
    QTest::newRow("256") << 256 << 256;
}

void TestRV31Module::demoReadings()
{
    QFETCH(int, points);
    QFETCH(int, readings);
    RV31Module module;
    module.setDemoMode(true);
    simbench::clearCallLog();
    QCOMPARE(module.configureFunction(0, true, 0.0, 0.001, 0, false, 50, points), 0);
    QCOMPARE(module.configure(), 0);
    QCOMPARE(module.start(), 0);
    QSignalSpy data(&module, &RV31Module::dataChanged);
    QCOMPARE(module.dataReading(), 0);
    QCOMPARE(module.dataReading(), 0);
    QCOMPARE(data.count(), 2);
    const QVector<double> block = data.first().at(1).value<QVector<double>>();
    QCOMPARE(block.size(), readings);
    QVERIFY(block[0] > -0.1 && block[0] < 0.1);
    // The second block starts one block later: readings × 0.001 s.
    QVERIFY(qAbs(data.at(1).at(0).toDouble() - readings * 0.001) < 1e-12);
    QCOMPARE(module.stop(), 0);
    // The whole demo run, including the stop, makes no driver call.
    QVERIFY(simbench::callLog().empty());
}

void TestRV31Module::closeStopsAtFailure()
{
    RV31Module module;
    QCOMPARE(modulesbench::openOnCarrier(&module, 3), 0);
    simbench::clearCallLog();
    simbench::failCall("zqrv31_reset", 1, VI_ERROR_TMO);
    QCOMPARE(module.close(), int(VI_ERROR_TMO));
    // Close calls abort, then reset, and stops at the failing reset, yet still clears the handle.
    QCOMPARE(modulesbench::calledFunctions("zqrv31"),
             (QStringList {"zqrv31_abor", "zqrv31_reset"}));
    QCOMPARE(module.handle(), 0u);
}

QTEST_GUILESS_MAIN(TestRV31Module)
#include "tst_rv31module.moc"
