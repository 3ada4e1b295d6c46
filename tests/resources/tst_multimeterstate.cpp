#include "resources/resourcerv38.h"

#include "resources/resourcestate.h"
#include "support/standarderror.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

using Evaluations = std::vector<EvaluationType>;

namespace {

QStringList keysOf(const ResourceState &state)
{
    QStringList keys;
    for (const auto &entry : state)
        keys << entry.first;
    return keys;
}

void compareRecords(const ResourceRV38 &a, const ResourceRV38 &b)
{
    QCOMPARE(a.mainParameters(), b.mainParameters());
    QCOMPARE(a.additionalParameters(), b.additionalParameters());
    QCOMPARE(a.uiParameters(), b.uiParameters());
    QCOMPARE(a.evaluationTypes(), b.evaluationTypes());
}

} // namespace

// The multimeter resource's settings as a stored state and back, also through INI files.
class TestMultimeterState : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void defaultStateKeys();
    void roundTripThroughIniFile_data();
    void roundTripThroughIniFile();
    void restoreRefusesHostileValues_data();
    void restoreRefusesHostileValues();
    void emptyStateGivesValidValues();
    void longRefusedValueIsCut();
};

void TestMultimeterState::defaultStateKeys()
{
    ResourceRV38 resource;
    const ResourceState state = resource.storeState();
    QStringList expected {"function",        "range",       "filter_index",     "impedance",
                          "power_frequency", "point_count", "integration_time", "delay_time",
                          "rise_fall",       "auto_zero",   "evaluation_size",  "scanTime"};
    for (int i = 0; i < 8; ++i)
        expected << QStringLiteral("evaluation_%1").arg(i);
    expected.sort();
    QCOMPARE(keysOf(state), expected);

    QCOMPARE(state["function"], QVariant(int(FunctionDcVoltage)));
    QCOMPARE(state["function"].userType(), int(QMetaType::Int));
    QCOMPARE(state["range"], QVariant(-1.0));
    QCOMPARE(state["impedance"].userType(), int(QMetaType::Bool));
    QCOMPARE(state["integration_time"].userType(), int(QMetaType::Double));
    QCOMPARE(state["point_count"], QVariant(256));
    QCOMPARE(state["evaluation_size"], QVariant(8));
    QCOMPARE(state["evaluation_0"], QVariant(int(EvaluationAmplitude)));
    QCOMPARE(state["evaluation_7"], QVariant(int(EvaluationFrequency)));
    QCOMPARE(state["scanTime"], QVariant(1.0));
}

void TestMultimeterState::roundTripThroughIniFile_data()
{
    QTest::addColumn<QVector<int>>("evaluations");
    QTest::newRow("two evaluations") << QVector<int> {EvaluationPeriod, EvaluationFallTime};
    QTest::newRow("no evaluations") << QVector<int>();
}

void TestMultimeterState::roundTripThroughIniFile()
{
    QFETCH(QVector<int>, evaluations);
    ResourceRV38 source;
    DigitalGeneratorMainParameters p = source.mainParameters();
    p.function = FunctionFourWireResistance;
    p.range = 10000;
    p.ranges = wireResistanceRanges;
    p.filter_index = 2;
    p.impedance = true;
    p.power_frequency = 60;
    p.point_count = 100;
    p.integration_time = 0.0167;
    p.delay_time = 0.25;
    p.rise_fall = true;
    source.configureMainParameters(p);
    source.configureAdditionalParameters({1});
    source.configureUIParameters({30.0});
    Evaluations list;
    for (int e : evaluations)
        list.push_back(EvaluationType(e));
    source.configureEvaluationTypes(list);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("RV31_0123.ini"));
    saveStateToFile(source.storeState(), file);
    ResourceRV38 restored;
    restored.restoreState(loadStateFromFile(file));
    compareRecords(source, restored);
}

// A stored file can hold anything under a key: a value is restored only as one the module
// and the view take; otherwise, text included, the fresh resource's value is, and one line
// names the key.
void TestMultimeterState::restoreRefusesHostileValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored"); // empty: the key is missing
    QTest::addColumn<QString>("restored"); // as storeState writes it back
    QTest::addColumn<bool>("named");
    const auto row = [](const char *name, const char *key, const char *stored, const char *restored,
                        bool named) {
        QTest::newRow(name) << QString::fromLatin1(key) << QString::fromLatin1(stored)
                            << QString::fromLatin1(restored) << named;
    };
    row("function beyond the list", "function", "200", "5", true);
    row("function NaN", "function", "nan", "5", true);
    row("function as text", "function", "voltage", "5", true);
    row("function listed", "function", "3", "3", false);
    // The state's function is direct voltage.
    row("range of no function", "range", "200", "-1", true);
    row("range of another function", "range", "3", "-1", true);
    row("range infinite", "range", "inf", "-1", true);
    row("range as text", "range", "auto", "-1", true);
    row("range listed", "range", "400", "400", false);
    row("range automatic", "range", "0", "0", false);
    row("range missing", "range", "", "0", false);
    row("filter beyond the list", "filter_index", "99", "0", true);
    row("filter negative", "filter_index", "-1", "0", true);
    row("power frequency unknown", "power_frequency", "12345", "50", true);
    row("power frequency missing", "power_frequency", "", "50", true);
    row("power frequency listed", "power_frequency", "60", "60", false);
    row("point count negative", "point_count", "-7", "256", true);
    row("point count none", "point_count", "0", "256", true);
    row("point count beyond the module", "point_count", "65536", "256", true);
    row("point count listed", "point_count", "100", "100", false);
    row("integration time NaN", "integration_time", "nan", "0.001", true);
    row("integration time of no table", "integration_time", "0.5", "0.001", true);
    row("integration time listed", "integration_time", "0.0167", "0.0167", false);
    row("delay infinite", "delay_time", "inf", "0.002", true);
    row("delay negative", "delay_time", "-1", "0.002", true);
    row("delay in its limits", "delay_time", "0.25", "0.25", false);
    row("impedance as 99", "impedance", "99", "false", true);
    row("impedance as text", "impedance", "high", "false", true);
    row("impedance on", "impedance", "true", "true", false);
    row("edge NaN", "rise_fall", "nan", "false", true);
    row("edge as -1", "rise_fall", "-1", "false", true);
    row("edge as 1", "rise_fall", "1", "true", false);
    row("auto-zero beyond the list", "auto_zero", "40000", "0", true);
    row("auto-zero listed", "auto_zero", "2", "2", false);
    row("scan time none", "scanTime", "0", "1", true);
    row("scan time infinite", "scanTime", "inf", "1", true);
    row("scan time in its limits", "scanTime", "10", "10", false);
    // An entry that is refused refuses the list: the fresh one is used (evaluation_1 is 10).
    row("evaluation beyond the list", "evaluation_1", "99", "10", true);
    row("evaluation as text", "evaluation_1", "not a number", "10", true);
    row("evaluation no measurement", "evaluation_1", "0", "10", true);
    row("evaluation listed", "evaluation_1", "16", "16", false);
    // A count that is refused gives the fresh list, however long the state says it is.
    row("count -1", "evaluation_size", "-1", "8", true);
    row("count 2^31", "evaluation_size", "2147483648", "8", true);
    row("count 2^32 + 1", "evaluation_size", "4294967297", "8", true);
    row("count as text", "evaluation_size", "many", "8", true);
    row("count infinite", "evaluation_size", "inf", "8", true);
    row("count fractional", "evaluation_size", "2.5", "8", true);
    row("count beyond its entries", "evaluation_size", "99", "8", true);
    row("count one beyond its entries", "evaluation_size", "9", "8", true);
    row("count listed", "evaluation_size", "2", "2", false);
}

void TestMultimeterState::restoreRefusesHostileValues()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, restored);
    QFETCH(bool, named);
    // The fresh resource's state as an INI file gives it back: every value as text.
    const ResourceState fresh = ResourceRV38().storeState();
    ResourceState state;
    for (const auto &[name, value] : fresh)
        if (name != key || !stored.isEmpty())
            state[name] = name == key ? stored : value.toString();

    // What the resource held before is not what a refused value gives.
    ResourceRV38 resource;
    resource.configureUIParameters({5.0});
    const QByteArray errors = standardErrorOf([&] { resource.restoreState(state); });
    const ResourceState back = resource.storeState();
    QCOMPARE(back.value(key).toString(), restored);
    QCOMPARE(errors.contains(key.toUtf8()), named);
    QCOMPARE(int(errors.count('\n')), named ? 1 : 0);
    for (const auto &[name, value] : fresh)
        if (name != key
            && !(key == QLatin1String("evaluation_size") && name.startsWith("evaluation_")))
            QCOMPARE(back.value(name).toString(), value.toString());
    // What was restored stores and restores again as it is, and says nothing.
    ResourceRV38 again;
    const QByteArray second = standardErrorOf([&] { again.restoreState(back); });
    QCOMPARE(again.storeState().value(key).toString(), restored);
    QVERIFY2(second.isEmpty(), second.constData());
}

// A state without a key, as an older program wrote it: where 0 or false is a value of the key
// it is taken, as it always was; otherwise the fresh resource's value is, and the key named.
void TestMultimeterState::emptyStateGivesValidValues()
{
    ResourceRV38 resource;
    const ResourceState empty;
    const QByteArray errors = standardErrorOf([&] { resource.restoreState(empty); });
    QCOMPARE(empty.size(), 0); // reading absent keys adds none
    const DigitalGeneratorMainParameters p = resource.mainParameters();
    const DigitalGeneratorMainParameters fresh;
    QCOMPARE(p.function, FunctionFrequency);
    QCOMPARE(p.range, 0.0);
    QCOMPARE(p.ranges, periodFrequencyRanges);
    QCOMPARE(p.filter_index, 0);
    QCOMPARE(p.impedance, false);
    QCOMPARE(p.power_frequency, fresh.power_frequency);
    QCOMPARE(p.point_count, fresh.point_count);
    QCOMPARE(p.integration_time, fresh.integration_time);
    QCOMPARE(p.delay_time, fresh.delay_time);
    QCOMPARE(p.rise_fall, false);
    QCOMPARE(resource.additionalParameters().auto_zero, 0);
    QCOMPARE(resource.uiParameters().scanTime, DigitalGeneratorUIParameters().scanTime);
    QVERIFY(resource.evaluationTypes().empty());
    for (const char *key :
         {"power_frequency", "point_count", "integration_time", "delay_time", "scanTime"})
        QVERIFY2(errors.contains(QByteArray(key) + " is missing"), key);
    QCOMPARE(int(errors.count('\n')), 5);
}

// An edited file may hold a value of any length: the line quotes it cut, with its length, where
// one of 200,000 characters gave a line as long on standard error and in the trace.
void TestMultimeterState::longRefusedValueIsCut()
{
    ResourceState state = ResourceRV38().storeState();
    state[QStringLiteral("function")] = QString(200000, QLatin1Char('x'));
    ResourceRV38 resource;
    const QByteArray errors = standardErrorOf([&] { resource.restoreState(state); });
    QCOMPARE(int(errors.count('\n')), 1);
    QVERIFY2(errors.size() < 300, errors.left(300).constData());
    QVERIFY(errors.contains("\"" + QByteArray(64, 'x') + "...\" (200000 characters)"));
}

QTEST_GUILESS_MAIN(TestMultimeterState)
#include "tst_multimeterstate.moc"
