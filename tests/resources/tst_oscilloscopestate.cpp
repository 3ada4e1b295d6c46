#include "resources/resourcehx2.h"
#include "resources/resourcehx9.h"

#include "resources/resourcestate.h"
#include "support/standarderror.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <set>

using Lists = std::vector<std::vector<EvaluationType>>;

namespace {

std::unique_ptr<MezzanineOscilloscopeResource> make(const QString &model)
{
    if (model == "HX2")
        return std::make_unique<ResourceHX2>();
    return std::make_unique<ResourceHX9>();
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

QStringList keysOf(const ResourceState &state)
{
    QStringList keys;
    for (const auto &entry : state)
        keys << entry.first;
    return keys;
}

// Every key a default state holds, built from the documented key tables.
QStringList defaultKeys(bool withImpedance)
{
    QStringList keys;
    for (int i = 0; i < 2; ++i) {
        for (const char *name : {"state_%1", "range_%1", "filter_%1", "offset_%1", "coupling_%1"})
            keys << QString::fromLatin1(name).arg(i);
        if (withImpedance)
            keys << QStringLiteral("impedance_%1").arg(i);
    }
    keys << "math_state"
         << "math_type"
         << "math_offset"
         << "math_sourceA"
         << "math_sourceB";
    keys << "trigger_channel"
         << "trigger_prehistory"
         << "trigger_mode"
         << "trigger_polarity"
         << "trigger_level1"
         << "trigger_level2"
         << "trigger_time1"
         << "trigger_time2";
    keys << "period"
         << "time";
    for (int i = 0; i < 3; ++i) {
        keys << QStringLiteral("evaluation_size_%1").arg(i);
        for (int j = 0; j < 4; ++j)
            keys << QStringLiteral("evaluation_%1_%2").arg(i).arg(j);
        keys << QStringLiteral("channel%1_zoom").arg(i);
    }
    keys << "horizontal_index";
    return keys;
}

void compareRecords(const DigitalOscilloscopeResource &a, const DigitalOscilloscopeResource &b)
{
    QCOMPARE(a.channelParameters(), b.channelParameters());
    QCOMPARE(a.mathChannelParameters(), b.mathChannelParameters());
    QCOMPARE(a.triggerParameters(), b.triggerParameters());
    QCOMPARE(a.timeParameters(), b.timeParameters());
    QCOMPARE(a.evaluationTypes(), b.evaluationTypes());
    QCOMPARE(a.channelYZooms(), b.channelYZooms());
    QCOMPARE(a.channelXIndex(), b.channelXIndex());
}

// Records the order in which a restore reaches the setters.
class SetterOrderHX2 : public ResourceHX2
{
public:
    QStringList calls;
    void configureChannelParameters(DigitalOscilloscopeChannelParameters p) override
    {
        calls << QStringLiteral("channel %1").arg(p.channel);
        ResourceHX2::configureChannelParameters(p);
    }
    void configureMathChannelParameters(DigitalOscilloscopeMathChannelParameters p) override
    {
        calls << "math";
        ResourceHX2::configureMathChannelParameters(p);
    }
    void configureTriggerParameters(DigitalOscilloscopeTriggerParameters p) override
    {
        calls << "trigger";
        ResourceHX2::configureTriggerParameters(p);
    }
    void configureTimeParameters(DigitalOscilloscopeTimeParameters p) override
    {
        calls << "time";
        ResourceHX2::configureTimeParameters(p);
    }
    void configureEvaluationTypes(const Lists &lists) override
    {
        calls << "evaluations";
        ResourceHX2::configureEvaluationTypes(lists);
    }
    void configureChannelYZooms(std::vector<int> zooms) override
    {
        calls << "zooms";
        ResourceHX2::configureChannelYZooms(zooms);
    }
    void configureChannelXIndex(int index) override
    {
        calls << "x index";
        ResourceHX2::configureChannelXIndex(index);
    }
};

// A fresh resource's state, as an INI file gives it back (every value as text), with key
// holding stored: restored, it reads back as restored, with one line naming the key when named,
// and every other value as it was.
void restoreOneKey(const QString &model, const QString &key, const QString &stored,
                   const QString &restored, bool named)
{
    const ResourceState fresh = make(model)->storeState();
    ResourceState state;
    for (const auto &[name, value] : fresh)
        state[name] = name == key ? stored : value.toString();

    const auto resource = make(model);
    const QByteArray errors = standardErrorOf([&] { resource->restoreState(state); });
    const ResourceState back = resource->storeState();
    QCOMPARE(back.value(key).toString(), restored);
    QCOMPARE(errors.contains(key.toUtf8()), named);
    QCOMPARE(int(errors.count('\n')), named ? 1 : 0);
    for (const auto &[name, value] : fresh)
        if (name != key)
            QCOMPARE(back.value(name).toString(), value.toString());
}

} // namespace

// The oscilloscope resources' settings as a stored state and back, also through INI files.
class TestOscilloscopeState : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void models_data();

    void defaultStateKeys_data() { models_data(); }
    void defaultStateKeys();
    void roundTripThroughIniFile_data() { models_data(); }
    void roundTripThroughIniFile();
    void hostileStateFile_data() { models_data(); }
    void hostileStateFile();
    void emptyStateZeroesEverything_data() { models_data(); }
    void emptyStateZeroesEverything();
    void zoomsAreExactlyThree_data();
    void zoomsAreExactlyThree();
    void restoreGoesThroughTheSetters();
    void restoreKeepsListedValues_data();
    void restoreKeepsListedValues();
    void restoreRefusesUnusableValues_data();
    void restoreRefusesUnusableValues();
    void timeBaseFollowsTheIndex_data();
    void timeBaseFollowsTheIndex();
    void stoppedPrehistoryIsKept_data();
    void stoppedPrehistoryIsKept();
};

void TestOscilloscopeState::models_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("keys");
    QTest::newRow("HX2") << "HX2" << 44;
    QTest::newRow("HX9") << "HX9" << 46;
}

void TestOscilloscopeState::defaultStateKeys()
{
    QFETCH(QString, model);
    QFETCH(int, keys);
    const auto resource = make(model);
    const ResourceState state = resource->storeState();
    QCOMPARE(state.size(), keys);
    QCOMPARE(keysOf(state), sorted(defaultKeys(model == "HX9")));
    QCOMPARE(state["range_0"].userType(), int(QMetaType::Int));
    QCOMPARE(state["coupling_1"].userType(), int(QMetaType::Bool));
    QCOMPARE(state["offset_0"].userType(), int(QMetaType::Double));
    QCOMPARE(state["evaluation_size_2"].userType(), int(QMetaType::ULongLong));
    QCOMPARE(state["evaluation_size_2"].toULongLong(), 4ull);
    QCOMPARE(state["evaluation_1_3"], QVariant(int(EvaluationFrequency)));
    QCOMPARE(state["channel2_zoom"], QVariant(6));
    QCOMPARE(state["horizontal_index"], QVariant(25));
}

void TestOscilloscopeState::roundTripThroughIniFile()
{
    QFETCH(QString, model);
    const auto source = make(model);
    const bool hx9 = model == "HX9";
    // The HX2 stores no impedance: it has only the first one.
    source->configureChannelParameters({1, 0, quint8(hx9 ? 9 : 0), 1, !hx9, -0.125, true});
    source->configureChannelParameters({0, 1, 1, 0, true, 2.5e-3, false});
    source->configureMathChannelParameters({3, 1, 1.5, 1, 0});
    // Levels within the 0.3 V of the HX2's lower range, the source channel's.
    source->configureTriggerParameters({1, 3.2e-7, 2, true, 0.25, -0.125, 1e-8, 2.5e-8});
    // What the view sends for 100 µs/div when it reads 100000 points, not its first limit.
    source->configureTimeParameters(hx9 ? DigitalOscilloscopeTimeParameters {1e-8, 1.024e-3}
                                        : DigitalOscilloscopeTimeParameters {6.4e-9, 8.192e-4});
    source->configureEvaluationTypes(
            {{EvaluationPeriod, EvaluationFallTime}, {}, {EvaluationCycleRms}});
    source->configureChannelYZooms({1, 9, 3});
    source->configureChannelXIndex(15);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(model + "_0123.ini");
    saveStateToFile(source->storeState(), file);
    const auto restored = make(model);
    restored->restoreState(loadStateFromFile(file));
    compareRecords(*source, *restored);
}

void TestOscilloscopeState::hostileStateFile()
{
    QFETCH(QString, model);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("hostile.ini");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("[General]\n"
              "range_0=200\n"
              "range_1=-3\n"
              "state_0=1\n"
              "evaluation_size_0=-1\n"
              "evaluation_size_1=2147483648\n"
              "evaluation_size_2=4294967297\n"
              "evaluation_1_0=16\n"
              "evaluation_2_0=not a number\n"
              "time=1e-3\n"
              "trigger_prehistory=inf\n");
    out.close();

    const auto fresh = make(model);
    const auto resource = make(model);
    standardErrorOf([&] { resource->restoreState(loadStateFromFile(file)); });
    const auto channels = resource->channelParameters();
    QCOMPARE(channels[0].range, fresh->channelParameters()[0].range);
    QCOMPARE(channels[1].range, fresh->channelParameters()[1].range);
    QCOMPARE(channels[0].state, 1);
    QCOMPARE(resource->triggerParameters().prehistory, fresh->triggerParameters().prehistory);
    // A scan time without a period is none the view sends for the stored time base (none,
    // read as index 0): the period and scan time it sends first at 1 ns/div.
    const bool hx9 = model == "HX9";
    QCOMPARE(resource->timeParameters().period, hx9 ? 2e-10 : 4e-10);
    QCOMPARE(resource->timeParameters().time, hx9 ? 2.048e-6 : 4.096e-6);
    // Refused lengths give a new resource's lists, however long the file says they are.
    const Lists lists = resource->evaluationTypes();
    QCOMPARE(int(lists.size()), 3);
    QCOMPARE(lists, fresh->evaluationTypes());

    // What was restored stores and restores again without growing.
    const auto again = make(model);
    again->restoreState(resource->storeState());
    compareRecords(*resource, *again);
}

void TestOscilloscopeState::emptyStateZeroesEverything()
{
    QFETCH(QString, model);
    const auto resource = make(model);
    const ResourceState empty;
    resource->restoreState(empty);
    QCOMPARE(empty.size(), 0); // reading absent keys adds none
    const auto channels = resource->channelParameters();
    for (int i = 0; i < 2; ++i) {
        const DigitalOscilloscopeChannelParameters &c = channels[size_t(i)];
        QCOMPARE(c.channel, i);
        QCOMPARE(c.state, 0);
        QCOMPARE(int(c.range), 0);
        QCOMPARE(c.filter, 0);
        QCOMPARE(c.impedance, model == "HX2"); // HX2 stores none and takes the only one
        QCOMPARE(c.offset, 0.0);
        QCOMPARE(c.coupling, false);
    }
    QCOMPARE(resource->mathChannelParameters().state, 0);
    QCOMPARE(resource->mathChannelParameters().sourceB, 0);
    QCOMPARE(resource->triggerParameters().prehistory, 0.0);
    QCOMPARE(resource->triggerParameters().polarity, false);
    // No period is no time base: the time record stays a new resource's.
    QCOMPARE(resource->timeParameters(), make(model)->timeParameters());
    QCOMPARE(resource->evaluationTypes(), Lists(3));
    QCOMPARE(resource->channelYZooms(), std::vector<int>({0, 0, 0}));
    QCOMPARE(resource->channelXIndex(), 0);
}

void TestOscilloscopeState::zoomsAreExactlyThree_data()
{
    QTest::addColumn<QVector<int>>("stored");
    QTest::addColumn<QVector<int>>("restored");
    QTest::newRow("two") << QVector<int> {4, 5} << QVector<int> {4, 5, 0};
    QTest::newRow("four") << QVector<int> {4, 5, 6, 7} << QVector<int> {4, 5, 6};
}

void TestOscilloscopeState::zoomsAreExactlyThree()
{
    QFETCH(QVector<int>, stored);
    QFETCH(QVector<int>, restored);
    ResourceHX9 source;
    source.configureChannelYZooms(std::vector<int>(stored.begin(), stored.end()));
    const ResourceState state = source.storeState();
    QCOMPARE(state.contains("channel3_zoom"), stored.size() == 4);
    ResourceHX9 target;
    target.restoreState(state);
    QCOMPARE(target.channelYZooms(), std::vector<int>(restored.begin(), restored.end()));
}

void TestOscilloscopeState::restoreGoesThroughTheSetters()
{
    SetterOrderHX2 resource;
    resource.restoreState(ResourceState());
    QCOMPARE(resource.calls,
             QStringList({"channel 0", "channel 1", "math", "trigger", "time", "evaluations",
                          "x index", "zooms"}));
}

// Channel states, filters, math operations, trigger modes and evaluations: only a value of the
// key's list is restored; any other number, and text, gives the fresh resource's value and a
// line naming the key.
void TestOscilloscopeState::restoreKeepsListedValues_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("restored");
    QTest::addColumn<bool>("named");
    const struct
    {
        const char *model;
        const char *key;
        const char *fresh; // what a refused number gives
        const char *listed; // a value of the model's list besides 0
        const char *unlisted; // a whole number beyond it
    } keys[] = {
            {"HX2", "state_0", "1", "1", "2"},
            {"HX9", "state_1", "1", "1", "2"},
            {"HX2", "filter_1", "0", "1", "2"},
            {"HX9", "filter_0", "0", "4", "5"},
            {"HX2", "math_type", "0", "3", "4"},
            {"HX9", "trigger_mode", "0", "5", "6"},
            {"HX2", "trigger_mode", "0", "2", "3"}, // the HX2 has three event modes
            // An entry that is refused refuses its list: the fresh list's entry is used.
            {"HX9", "evaluation_2_1", "6", "22", "23"},
            {"HX2", "evaluation_0_3", "16", "1", "23"},
    };
    for (const auto &k : keys) {
        const auto row = [&](const char *what, const char *stored, const char *restored,
                             bool named) {
            QTest::addRow("%s %s %s", k.model, k.key, what)
                    << k.model << k.key << stored << restored << named;
        };
        // "No measurement" is never written: in a list it refuses the list.
        const bool entry = QByteArray(k.key).startsWith("evaluation_");
        row("listed", k.listed, k.listed, false);
        row("0", "0", entry ? k.fresh : "0", entry);
        row("unlisted", k.unlisted, k.fresh, true);
        row("negative", "-1", k.fresh, true);
        row("fraction", "0.5", k.fresh, true);
        row("NaN", "nan", k.fresh, true);
        row("infinite", "inf", k.fresh, true);
        row("text", "three", k.fresh, true);
    }
}

void TestOscilloscopeState::restoreKeepsListedValues()
{
    QFETCH(QString, model);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, restored);
    QFETCH(bool, named);
    restoreOneKey(model, key, stored, restored, named);
}

// Every other key: a value is restored only within the limits of the module and of the view's
// settings; text, NaN, infinity and any number beyond them give the fresh resource's value
// and one line naming the key.
void TestOscilloscopeState::restoreRefusesUnusableValues_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("kept");
    const struct
    {
        const char *model;
        const char *key;
        std::initializer_list<const char *> beyond; // numbers beyond the limits
        const char *within; // a value at the limits, or "" for none that stands alone
    } keys[] = {
            {"HX2", "range_0", {"2", "-1", "0.5"}, "0"}, // two ranges
            {"HX9", "range_1", {"10", "255"}, "9"}, // ten ranges
            {"HX9", "impedance_0", {"2", "-1"}, "false"},
            {"HX2", "offset_0", {"100.5", "-1e300"}, "-100"},
            {"HX9", "offset_1", {"-250"}, "100"},
            {"HX2", "coupling_1", {"2", "-1"}, "true"},
            {"HX9", "math_state", {"2", "-1"}, "1"},
            {"HX2", "math_offset", {"-100.001"}, "100"},
            {"HX9", "math_sourceA", {"2", "-1"}, "1"},
            {"HX2", "math_sourceB", {"3"}, "1"},
            {"HX9", "trigger_channel", {"2", "-1"}, "1"},
            // Within the frame: a new HX2 scans 16384 periods of 0.4 ns.
            {"HX2", "trigger_prehistory", {"-1e-9", "1"}, "6.5536e-06"},
            {"HX9", "trigger_polarity", {"2"}, "true"},
            // Within the source channel's range: 1 V on a new HX2, 5 V on a new HX9.
            {"HX2", "trigger_level1", {"1.5", "-1.01"}, "-1"},
            {"HX9", "trigger_level2", {"5.5"}, "5"},
            // Up to the 2 s of an impulse maximum that is off.
            {"HX2", "trigger_time1", {"2.5", "-1e-9"}, "2"},
            {"HX9", "trigger_time2", {"3"}, "1e-09"},
            // Sampling periods of 0.4 ns .. 419.392 µs and 0.2 ns .. 1 µs.
            {"HX2", "period", {"1e-3", "1e-11", "0"}, ""},
            {"HX9", "period", {"2e-6", "1e-10"}, ""},
            {"HX2", "time", {"0", "-1", "1e5"}, ""},
            {"HX9", "time", {"1e-11", "1e3"}, ""},
            {"HX2", "channel0_zoom", {"10", "-1"}, "9"},
            {"HX9", "channel2_zoom", {"10", "1e10"}, "0"},
            {"HX2", "horizontal_index", {"28", "-1", "3.5"}, "27"},
            {"HX9", "evaluation_size_1", {"257", "-1", "2.5", "4294967297", "99", "5"}, ""},
            // Longer than the entries present: the fresh list, not empty slots.
            {"HX2", "evaluation_size_2", {"99", "5"}, ""},
    };
    for (const auto &k : keys) {
        const auto row = [&](const char *stored, bool kept) {
            QTest::addRow("%s %s = %s", k.model, k.key, stored)
                    << k.model << k.key << stored << kept;
        };
        for (const char *refused : {"text", "nan", "inf", "-inf"})
            row(refused, false);
        for (const char *refused : k.beyond)
            row(refused, false);
        if (*k.within)
            row(k.within, true);
    }
}

void TestOscilloscopeState::restoreRefusesUnusableValues()
{
    QFETCH(QString, model);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(bool, kept);
    const QString fresh = make(model)->storeState().value(key).toString();
    restoreOneKey(model, key, stored, kept ? stored : fresh, !kept);
}

// The period and scan time are kept when they are what the view sends for the stored time base
// under one of its read-point limits, or a new resource's record; any other pair gives the
// one the view sends first, without a word: the view sends no time record while stopped, so
// the program itself stores the time base of one moment with the record of another.
void TestOscilloscopeState::timeBaseFollowsTheIndex_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("period"); // empty: the key is missing
    QTest::addColumn<QString>("time");
    QTest::addColumn<double>("restoredPeriod");
    QTest::addColumn<double>("restoredTime");
    // 100 µs/div: 10240 points give HX2 periods of 12 quanta, 102400 one quantum.
    QTest::newRow("HX2 sent at 10000 points") << "HX2" << 15 << "7.68e-08"
                                              << "0.00098304" << 7.68e-8 << 9.8304e-4;
    QTest::newRow("HX2 sent at 100000 points") << "HX2" << 15 << "6.4e-09"
                                               << "0.0008192" << 6.4e-9 << 8.192e-4;
    QTest::newRow("HX9 sent at 1000000 points") << "HX9" << 25 << "1e-06"
                                                << "1.28" << 1e-6 << 1.28;
    QTest::newRow("HX2 of another time base") << "HX2" << 25 << "6.4e-09"
                                              << "0.0008192" << 1.562496e-4 << 1.99999488;
    QTest::newRow("HX9 of another time base") << "HX9" << 15 << "1e-06"
                                              << "0.0128" << 1e-7 << 1.024e-3;
    QTest::newRow("HX9 scan time of another limit") << "HX9" << 25 << "1e-06"
                                                    << "0.001024" << 1e-6 << 0.0128;
    QTest::newRow("HX2 new resource's record") << "HX2" << 3 << "4e-10"
                                               << "6.5536e-06" << 4e-10 << 6.5536e-6;
    QTest::newRow("HX9 without a time record") << "HX9" << 7 << ""
                                               << "" << 2e-10 << 3.2768e-6;
    QTest::newRow("HX2 period without its scan time") << "HX2" << 15 << "6.4e-09"
                                                      << "" << 7.68e-8 << 9.8304e-4;
}

void TestOscilloscopeState::timeBaseFollowsTheIndex()
{
    QFETCH(QString, model);
    QFETCH(int, index);
    QFETCH(QString, period);
    QFETCH(QString, time);
    QFETCH(double, restoredPeriod);
    QFETCH(double, restoredTime);
    const QMap<QString, QString> replaced {
            {"horizontal_index", QString::number(index)}, {"period", period}, {"time", time}};
    ResourceState state;
    for (const auto &[name, value] : make(model)->storeState()) {
        const QString text = replaced.contains(name) ? replaced[name] : value.toString();
        if (!text.isEmpty())
            state[name] = text;
    }

    const auto resource = make(model);
    const QByteArray errors = standardErrorOf([&] { resource->restoreState(state); });
    QVERIFY2(errors.isEmpty(), errors.constData());
    QCOMPARE(resource->timeParameters().period, restoredPeriod);
    QCOMPARE(resource->timeParameters().time, restoredTime);
    QCOMPARE(resource->channelXIndex(), index);
}

// A stopped oscilloscope stores the index and prehistory its panel shows beside the time record
// of its last run. The prehistory then fits the frame of the index under the read-point limit
// the view uses, which the resource does not know: it is kept when some limit the view offers
// fits it, and the view brings it within its own. A record of the index holds the prehistory to
// its own frame.
void TestOscilloscopeState::stoppedPrehistoryIsKept_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("prehistory");
    QTest::addColumn<double>("restored");
    QTest::addColumn<bool>("named");
    const struct
    {
        const char *name;
        const char *model;
        int index;
        const char *period;
        const char *time;
        const char *prehistory;
        double restored;
        bool named;
    } rows[] = {
            // 1 ns/div after a run at 200 ms/div, at 500000 and at 1000000 points.
            {"HX2 stepped to 1 ns while stopped", "HX2", 0, "3.1232e-06", "1.998848", "8.8064e-05",
             8.8064e-05, false},
            {"HX9 stepped to 1 ns while stopped", "HX9", 0, "1e-06", "1.28", "8.8e-05", 8.8e-05,
             false},
            {"HX2 beyond every frame of the index", "HX2", 0, "3.1232e-06", "1.998848", "0.001",
             1.28e-08, true},
            // 100 µs/div as sent at 10000 points.
            {"HX2 beyond the frame of its own record", "HX2", 15, "7.68e-08", "0.00098304", "0.002",
             1.28e-08, true},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.model << row.index << row.period << row.time
                                << row.prehistory << row.restored << row.named;
}

void TestOscilloscopeState::stoppedPrehistoryIsKept()
{
    QFETCH(QString, model);
    QFETCH(int, index);
    QFETCH(QString, period);
    QFETCH(QString, time);
    QFETCH(QString, prehistory);
    QFETCH(double, restored);
    QFETCH(bool, named);
    const QMap<QString, QString> replaced {{"horizontal_index", QString::number(index)},
                                           {"period", period},
                                           {"time", time},
                                           {"trigger_prehistory", prehistory}};
    ResourceState state;
    for (const auto &[name, value] : make(model)->storeState())
        state[name] = replaced.value(name, value.toString());

    const auto resource = make(model);
    const QByteArray errors = standardErrorOf([&] { resource->restoreState(state); });
    QVERIFY2(named ? errors.contains("trigger_prehistory") : errors.isEmpty(), errors.constData());
    QCOMPARE(resource->triggerParameters().prehistory, restored);
    QCOMPARE(resource->channelXIndex(), index);
}

QTEST_GUILESS_MAIN(TestOscilloscopeState)
#include "tst_oscilloscopestate.moc"
