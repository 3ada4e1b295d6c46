#include "hardware/indivisiblefacilitiesrequirements.h"
#include "hardware/modulefacilitiesinterface.h"
#include "resources/functiongeneratorawgfilescollection.h"
#include "resources/kt220resource.h"
#include "resources/kw7functiongeneratorresource.h"
#include "resources/resourcecollection.h"
#include "resources/resourcedependence.h"
#include "resources/resourcehx9.h"
#include "resources/resourcemanager.h"
#include "resources/resourcerv38.h"
#include "resources/resourcestate.h"
#include "support/datedfile.h"
#include "support/frameworktestmodule.h"
#include "support/frameworktestresource.h"
#include "support/standarderror.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {
const ModuleTypes HX2 = ModuleTypeHX2;
const ModuleTypes RV31 = ModuleTypeRV31;

using Evaluations = std::vector<EvaluationType>;

// The list of a home before the copies start: the multimeter's list of the steps a user took.
const Evaluations homeList = {EvaluationAmplitude, EvaluationMaximum,    EvaluationPeriod,
                              EvaluationMinimum,   EvaluationPeakToPeak, EvaluationMean,
                              EvaluationRms,       EvaluationFrequency};

std::shared_ptr<ResourceInterface> instrument(const QString &kind)
{
    if (kind == QLatin1String("multimeter"))
        return std::make_shared<ResourceRV38>();
    if (kind == QLatin1String("oscilloscope"))
        return std::make_shared<ResourceHX9>();
    if (kind == QLatin1String("supply"))
        return std::make_shared<KT220Resource>();
    return std::make_shared<KW7FunctionGeneratorResource>();
}

// The measurement list of row (an oscilloscope's data row; the multimeter has one).
void setList(ResourceInterface &resource, int row, const Evaluations &list)
{
    if (auto *multimeter = qobject_cast<ResourceRV38 *>(&resource)) {
        multimeter->configureEvaluationTypes(list);
        return;
    }
    auto &oscilloscope = dynamic_cast<MezzanineOscilloscopeResource &>(resource);
    std::vector<Evaluations> lists = oscilloscope.evaluationTypes();
    lists.at(size_t(row)) = list;
    oscilloscope.configureEvaluationTypes(lists);
}

Evaluations listOf(ResourceInterface &resource, int row)
{
    if (auto *multimeter = qobject_cast<ResourceRV38 *>(&resource))
        return multimeter->evaluationTypes();
    return dynamic_cast<MezzanineOscilloscopeResource &>(resource).evaluationTypes().at(
            size_t(row));
}

QString entryKey(ResourceInterface &resource, int row, int j)
{
    if (qobject_cast<ResourceRV38 *>(&resource))
        return QStringLiteral("evaluation_%1").arg(j);
    return QStringLiteral("evaluation_%1_%2").arg(row).arg(j);
}

// One setting a run changes: the list for the measuring instruments, the current for a supply.
void changeOneSetting(ResourceInterface &resource)
{
    if (auto *supply = qobject_cast<KT220Resource *>(&resource)) {
        PowerSupplyOutputOptions options = supply->outputOptions(0);
        options.current = 0.3;
        supply->setOutputOptions(0, options);
        return;
    }
    setList(resource, 0, {EvaluationHigh, EvaluationLow});
}

// The multimeter's function and range as a user picks them: a range of the function, or Auto.
void pickMeasurement(ResourceInterface &resource, FunctionsMode function, double range)
{
    auto &multimeter = dynamic_cast<ResourceRV38 &>(resource);
    DigitalGeneratorMainParameters main = multimeter.mainParameters();
    main.function = function;
    main.range = range;
    main.ranges = rangeSettings.value(function);
    multimeter.configureMainParameters(main);
}

// The range index of an oscilloscope channel, and the trigger's first level.
void pickChannelRange(ResourceInterface &resource, int channel, int range)
{
    auto &oscilloscope = dynamic_cast<MezzanineOscilloscopeResource &>(resource);
    DigitalOscilloscopeChannelParameters parameters =
            oscilloscope.channelParameters().at(size_t(channel));
    parameters.range = quint8(range);
    oscilloscope.configureChannelParameters(parameters);
}

void pickTriggerLevel(ResourceInterface &resource, double level)
{
    auto &oscilloscope = dynamic_cast<MezzanineOscilloscopeResource &>(resource);
    DigitalOscilloscopeTriggerParameters trigger = oscilloscope.triggerParameters();
    trigger.level1 = level;
    oscilloscope.configureTriggerParameters(trigger);
}

// The time base as the view sends it (its index and record), and the trigger's prehistory.
void pickTimeBase(ResourceInterface &resource, int index, double period, double time)
{
    auto &oscilloscope = dynamic_cast<MezzanineOscilloscopeResource &>(resource);
    oscilloscope.configureChannelXIndex(index);
    oscilloscope.configureTimeParameters({period, time});
}

void pickPrehistory(ResourceInterface &resource, double prehistory)
{
    auto &oscilloscope = dynamic_cast<MezzanineOscilloscopeResource &>(resource);
    DigitalOscilloscopeTriggerParameters trigger = oscilloscope.triggerParameters();
    trigger.prehistory = prehistory;
    oscilloscope.configureTriggerParameters(trigger);
}

// Two keys one of which is read against the other: the home's values, then the half copy A
// changes and the half copy B changes, which together the restore would not take as they are.
void pickPairHalf(ResourceInterface &resource, const QString &pair, const QString &step)
{
    const bool home = step == QLatin1String("home");
    const bool a = step == QLatin1String("A");
    if (pair == QLatin1String("function and range")) {
        // V= on 10 V; A picks Ω (Auto), B 100 V.
        if (home || !a)
            pickMeasurement(resource, FunctionDcVoltage, home ? 10 : 100);
        else
            pickMeasurement(resource, FunctionTwoWireResistance, -1);
    } else if (pair == QLatin1String("trigger level and range")) {
        // The trigger on channel 1 at 0 V of its 50 V range; A sets 40 V, B the range to 50 mV.
        if (home || !a)
            pickChannelRange(resource, 0, home ? 9 : 0);
        else
            pickTriggerLevel(resource, 40.0);
    } else {
        // 100 ms/div as sent at 1000000 points; A takes 1 s of prehistory, B 100 µs/div.
        if (home)
            pickTimeBase(resource, 25, 1e-6, 1.28);
        else if (a)
            pickPrehistory(resource, 1.0);
        else
            pickTimeBase(resource, 15, 1e-7, 1.024e-3);
    }
}

// The keys of state the file lacks, or holds a value of that an instrument of kind restored from
// it does not show as state does.
QStringList notAsHeld(const QString &kind, const ResourceState &state, const QString &path)
{
    const ResourceState stored = loadStateFromFile(path);
    const auto next = instrument(kind);
    next->restoreState(stored);
    const ResourceState shown = next->storeState();
    QStringList keys;
    for (const auto &entry : state) {
        if (!stored.contains(entry.first) || shown.value(entry.first) != entry.second)
            keys << entry.first;
    }
    return keys;
}

// The file shows state as an instrument of kind restored from it shows it, and that restore
// names nothing.
void checkNextStartShows(const QString &kind, const ResourceState &state, const QString &path)
{
    QCOMPARE(notAsHeld(kind, state, path), QStringList());
    const auto next = instrument(kind);
    QCOMPARE(standardErrorOf([&] { next->restoreState(loadStateFromFile(path)); }), QByteArray());
}

// A home of its own for the waveform list and its copies, for the life of the object.
class WaveformHome
{
public:
    WaveformHome()
        : m_savedHome(qgetenv("HOME"))
    {
        const QString home = m_base.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        qputenv("HOME", QFile::encodeName(home));
        files().restore();
    }
    ~WaveformHome()
    {
        while (files().count() > 0)
            files().remove(0);
        qputenv("HOME", m_savedHome);
        files().restore();
    }
    WaveformHome(const WaveformHome &) = delete;
    WaveformHome &operator=(const WaveformHome &) = delete;

    static FunctionGeneratorAwgFilesCollection &files()
    {
        return FunctionGeneratorAwgFilesCollection::instance();
    }
    bool valid() const { return m_base.isValid(); }
    // A file to import, outside the home.
    QString source(const QString &name, const QByteArray &content) const
    {
        const QString path = m_base.filePath(name);
        return putDatedFile(path, content) ? path : QString();
    }

private:
    QTemporaryDir m_base;
    QByteArray m_savedHome;
};

// Another copy of the program over the same home: its own object and its own restore.
struct OtherCopy
{
    std::shared_ptr<ResourceInterface> resource;
    QString path;
    std::optional<StateBaseline> baseline;

    void start() { baseline = restoreStateFromFile(*resource, path); }
    bool close() { return saveStateChanges(*resource, baseline, path); }
    // Closes beside the copy the collection holds, a, which closes last or first.
    bool closeBeside(const std::shared_ptr<ResourceInterface> &a, bool aLast)
    {
        if (!aLast)
            ResourceCollection::instance()->storeResourceState(a);
        const bool closed = close();
        if (aLast)
            ResourceCollection::instance()->storeResourceState(a);
        return closed;
    }
};

} // namespace

// The resource manager and the collection of active resources: all-or-nothing occupation,
// the state file written before the modules are given back, and the order of removal.
class TestResourceCollection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("corvanta"));
        QCoreApplication::setApplicationName(QStringLiteral("pralune"));
        QStandardPaths::setTestModeEnabled(true);
        // Modules live for the whole run: the manager knows modules by address.
        for (int slot = 1; slot <= 4; ++slot)
            m_modules.append(new FrameworkTestModule(HX2, QStringLiteral("HX2"),
                                                     QStringLiteral("SIM::1::INSTR"), slot, this));
        m_configFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    }

    void cleanup()
    {
        ResourceCollection::instance()->removeAll();
        QDir(m_configFolder).removeRecursively();
        FrameworkTestResource::storeLog().clear();
    }

    void managerKeepsOneFacilitiesObjectPerModule()
    {
        ResourceManager *manager = ResourceManager::instance();
        QCOMPARE(manager->get(nullptr), nullptr);
        ModuleFacilitiesInterface *facilities = manager->get(m_modules[0]);
        QVERIFY(facilities);
        QCOMPARE(manager->get(m_modules[0]), facilities);
        QVERIFY(manager->get(m_modules[1]) != facilities);
        QVERIFY(manager->availableFacilities(nullptr, nullptr).isEmpty());
        QCOMPARE(manager->availableFacilities(m_modules[0], nullptr).size(), 1);
    }

    void byOrderOutsideTheListIsEmpty()
    {
        ResourceCollection *collection = ResourceCollection::instance();
        const auto resource = over({m_modules[0]});
        QVERIFY(collection->add(resource));
        QCOMPARE(collection->byOrder(0), resource);
        QCOMPARE(collection->byOrder(-1), nullptr);
        QCOMPARE(collection->byOrder(collection->count()), nullptr);
    }

    void addingTheSameResourceTwiceFails()
    {
        ResourceCollection *collection = ResourceCollection::instance();
        const auto resource = over({m_modules[0]});
        QVERIFY(collection->add(resource));
        QVERIFY(!collection->add(resource));
        QCOMPARE(collection->count(), 1);
        QVERIFY(!collection->add(nullptr));
        QCOMPARE(collection->count(), 1);
    }

    void oneModuleServesOneResource()
    {
        ResourceCollection *collection = ResourceCollection::instance();
        const auto first = over({m_modules[0]});
        const auto second = over({m_modules[0]});
        QVERIFY(collection->canAdd(first));
        QVERIFY(collection->add(first));
        QVERIFY(!collection->canAdd(second));
        QVERIFY(!collection->add(second));
        QCOMPARE(collection->count(), 1);
        // The granted requirement replaced the resource's own one.
        const auto tree = first->getDependencies();
        QVERIFY(tree->first());
        auto *granted =
                qobject_cast<IndivisibleFacilitiesRequirements *>(tree->requirements().get());
        QVERIFY(granted);
        QVERIFY(granted->occupied());
    }

    void failedOccupyLeavesOtherHoldersModuleHeld()
    {
        ResourceCollection *collection = ResourceCollection::instance();
        const auto holder = over({m_modules[1]});
        QVERIFY(collection->add(holder));

        // Takes module 0, is refused module 1: only module 0 may be given back.
        const auto refused = over({m_modules[0], m_modules[1]});
        QVERIFY(!collection->canAdd(refused));
        QVERIFY(!collection->add(refused));
        QCOMPARE(collection->count(), 1);

        QVERIFY(!collection->canAdd(over({m_modules[1]})));
        QVERIFY(collection->canAdd(over({m_modules[0]})));

        // The refusal on the first leaf takes nothing at all.
        const auto refusedFirst = over({m_modules[1], m_modules[2]});
        QVERIFY(!collection->add(refusedFirst));
        QVERIFY(collection->canAdd(over({m_modules[2]})));
        QVERIFY(!collection->canAdd(over({m_modules[1]})));
    }

    void leafWithoutModuleCannotBeOccupied()
    {
        const auto unbound = over({m_modules[0], nullptr});
        QVERIFY(!ResourceCollection::instance()->canAdd(unbound));
        QVERIFY(!ResourceCollection::instance()->add(unbound));
        QVERIFY(ResourceCollection::instance()->canAdd(over({m_modules[0]})));
    }

    void resourceWithoutLeavesIsAlwaysAddable()
    {
        ResourceCollection *collection = ResourceCollection::instance();
        const auto empty =
                std::make_shared<FrameworkTestResource>(QStringLiteral("e"), QList<ModuleTypes> {});
        QVERIFY(collection->canAdd(empty));
        QVERIFY(collection->add(empty));
        QVERIFY(collection->canAdd(over({m_modules[0]})));
    }

    void addRestoresTheStateFileWhenThereIsOne()
    {
        ResourceCollection *collection = ResourceCollection::instance();
        const auto fresh = over({m_modules[0]});
        QVERIFY(collection->add(fresh));
        QCOMPARE(fresh->restoreCount(), 0);
        collection->remove(fresh);

        ResourceState saved;
        saved[QStringLiteral("voltage")] = 3.25;
        const auto again = over({m_modules[0]});
        saveStateToFile(saved, collection->resourceStateFileName(again));
        QVERIFY(collection->add(again));
        QCOMPARE(again->restoreCount(), 1);
        QCOMPARE(again->restored()[QStringLiteral("voltage")].toDouble(), 3.25);
        // What the earlier remove stored is in the same file.
        QCOMPARE(again->restored()[QStringLiteral("value")].toDouble(), 2.5);
    }

    void removeWritesTheStateFileBeforeRelease()
    {
        ResourceCollection *collection = ResourceCollection::instance();
        const auto resource = over({m_modules[0]});
        QVERIFY(collection->add(resource));
        const QString expected = m_configFolder + QStringLiteral("/Framework Test_")
                + resource->uniqueId() + QStringLiteral(".ini");
        QCOMPARE(collection->resourceStateFileName(resource), expected);
        QCOMPARE(resource->uniqueId().size(), 32);
        QVERIFY(!QFile::exists(expected));

        collection->remove(resource);
        QCOMPARE(collection->count(), 0);
        QVERIFY(resource->heldWhenStored());
        QVERIFY(QFile::exists(expected));
        QCOMPARE(loadStateFromFile(expected)[QStringLiteral("name")].toString(), resource->name());
        QVERIFY(collection->canAdd(over({m_modules[0]})));
    }

    // Another copy of the program stores the instrument's state while this one holds it; this
    // one's removal writes only what its run changed, here nothing: the other's value stays, and
    // the file is not replaced (a rewrite would drop the comment line).
    void removeWritesOnlyWhatTheRunChanged_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<double>("otherValue"); // 0: no other copy
        QTest::addColumn<double>("value");
        QTest::newRow("other copy stored meanwhile")
                << QByteArray("[General]\nname=r\nvalue=2.5\n") << 7.5 << 7.5;
        QTest::newRow("run that changed nothing keeps the file")
                << QByteArray("; kept\n[General]\nname=r\nvalue=2.5\n") << 0.0 << 2.5;
        QTest::newRow("no file at the add, other copy made it meanwhile")
                << QByteArray() << 7.5 << 7.5;
    }
    void removeWritesOnlyWhatTheRunChanged()
    {
        QFETCH(QByteArray, stored);
        QFETCH(double, otherValue);
        QFETCH(double, value);
        ResourceCollection *collection = ResourceCollection::instance();
        const auto resource = over({m_modules[0]});
        const QString path = collection->resourceStateFileName(resource);
        QFile::remove(path);
        if (!stored.isEmpty())
            QVERIFY(putDatedFile(path, stored));
        const QDateTime storedTime = QFileInfo(path).lastModified();
        QVERIFY(collection->add(resource));
        if (!stored.isEmpty())
            QCOMPARE(resource->restored().value(QStringLiteral("value")).toDouble(), 2.5);
        if (otherValue != 0) {
            ResourceState other;
            other[QStringLiteral("value")] = otherValue;
            QVERIFY(saveStateToFile(other, path));
        }
        collection->remove(resource);
        QVERIFY(resource->heldWhenStored());
        QCOMPARE(loadStateFromFile(path).value(QStringLiteral("value")).toDouble(), value);
        if (otherValue == 0) {
            QCOMPARE(contentOf(path), stored);
            QCOMPARE(QFileInfo(path).lastModified(), storedTime);
        }
    }

    // Two copies each change one item of the same measurement list, B first and A later: the
    // list is one setting, so the file holds the later copy's list whole, never one copy's
    // count over the other's items, and no item beyond its count.
    void twoCopiesChangingOneListLeaveTheLaterList_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("longerLast"); // A, the longer list, closes last
        QTest::newRow("multimeter, the longer list last") << "multimeter" << 0 << true;
        QTest::newRow("multimeter, the shorter list last") << "multimeter" << 0 << false;
        QTest::newRow("oscilloscope channel 1, the longer list last")
                << "oscilloscope" << 0 << true;
        QTest::newRow("oscilloscope channel 2, the shorter list last")
                << "oscilloscope" << 1 << false;
    }
    void twoCopiesChangingOneListLeaveTheLaterList()
    {
        QFETCH(QString, kind);
        QFETCH(int, row);
        QFETCH(bool, longerLast);
        ResourceCollection *collection = ResourceCollection::instance();
        const auto a = instrument(kind);
        OtherCopy b {instrument(kind), collection->resourceStateFileName(a), {}};
        QCOMPARE(collection->resourceStateFileName(b.resource), b.path);
        {
            const auto home = instrument(kind);
            setList(*home, row, homeList);
            QVERIFY(saveStateToFile(home->storeState(), b.path));
        }
        b.start();
        collection->restoreResourceState(a);
        QCOMPARE(listOf(*a, row), homeList);

        // B releases Frequency and presses High; A presses High.
        Evaluations shorter = homeList;
        shorter.back() = EvaluationHigh;
        Evaluations longer = homeList;
        longer.push_back(EvaluationHigh);
        setList(*b.resource, row, shorter);
        setList(*a, row, longer);
        QVERIFY(b.closeBeside(a, longerLast));

        const auto next = instrument(kind);
        QCOMPARE(standardErrorOf([&] { next->restoreState(loadStateFromFile(b.path)); }),
                 QByteArray());
        QCOMPARE(listOf(*next, row), longerLast ? longer : shorter);
        QVERIFY(!loadStateFromFile(b.path).contains(entryKey(*next, row, int(longer.size()) - 1))
                || longerLast);
    }

    // A stored value the restore refused is shown as the value used instead; the close writes
    // that, so the file says what the screen said and the next start names nothing. A value
    // stored in another form that the restore read as it stands is left as it is stored.
    void refusedValueIsWrittenAsShown_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("otherKey"); // a value in another form, read as it stands
        QTest::addColumn<QString>("otherForm");
        QTest::addColumn<QString>("otherChoice"); // another copy's choice stored meanwhile
        const QString none;
        QTest::newRow("supply voltage beyond its limits") << "supply"
                                                          << "voltage"
                                                          << "999"
                                                          << "current"
                                                          << "0.2000" << none;
        QTest::newRow("supply voltage as text") << "supply"
                                                << "voltage"
                                                << "five"
                                                << "current"
                                                << "1e-1" << none;
        QTest::newRow("multimeter list entry of no measurement") << "multimeter"
                                                                 << "evaluation_2"
                                                                 << "0"
                                                                 << "scanTime"
                                                                 << "1.000" << none;
        QTest::newRow("oscilloscope list longer than its entries") << "oscilloscope"
                                                                   << "evaluation_size_1"
                                                                   << "40"
                                                                   << "channel0_zoom"
                                                                   << "0.000" << none;
        // The refused value is this run's to replace only while the file still holds it.
        QTest::newRow("supply voltage refused, another copy's voltage stored meanwhile")
                << "supply"
                << "voltage"
                << "999"
                << "current"
                << "0.2000"
                << "7.5";
    }
    void refusedValueIsWrittenAsShown()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(QString, refused);
        QFETCH(QString, otherKey);
        QFETCH(QString, otherForm);
        QFETCH(QString, otherChoice);
        ResourceCollection *collection = ResourceCollection::instance();
        const auto resource = instrument(kind);
        const QString path = collection->resourceStateFileName(resource);
        {
            ResourceState home;
            for (const auto &entry : instrument(kind)->storeState())
                home[entry.first] = entry.second;
            home[key] = refused;
            QVERIFY(home.contains(otherKey));
            home[otherKey] = otherForm;
            QVERIFY(saveStateToFile(home, path));
        }
        const QByteArray errors =
                standardErrorOf([&] { collection->restoreResourceState(resource); });
        QVERIFY2(errors.contains(key.toUtf8()), errors.constData());
        if (!otherChoice.isEmpty()) {
            ResourceState other;
            other[key] = otherChoice;
            QVERIFY(saveStateToFile(other, path));
        }
        collection->storeResourceState(resource);
        if (!otherChoice.isEmpty()) {
            QCOMPARE(loadStateFromFile(path).value(key).toString(), otherChoice);
            return;
        }

        QCOMPARE(notAsHeld(kind, resource->storeState(), path), QStringList());
        QCOMPARE(loadStateFromFile(path).value(otherKey).toString(), otherForm);
        const auto next = instrument(kind);
        QCOMPARE(standardErrorOf([&] { next->restoreState(loadStateFromFile(path)); }),
                 QByteArray());
    }

    // Channel 1's waveform was refused at the restore (its copy deleted between runs) and shows
    // no file; a file of that name imported on channel 2 must not bring it back on channel 1.
    void refusedWaveformStaysOffItsChannel()
    {
        WaveformHome waveforms;
        QVERIFY(waveforms.valid());
        FunctionGeneratorAwgFilesCollection &files = WaveformHome::files();
        const QString source = waveforms.source(QStringLiteral("w1.csv"), "1;2\n3;4\n");
        QVERIFY(!source.isEmpty());

        ResourceCollection *collection = ResourceCollection::instance();
        const auto generator = std::make_shared<KW7FunctionGeneratorResource>();
        const QString path = collection->resourceStateFileName(generator);
        QString imported;
        {
            KW7FunctionGeneratorResource before;
            const int row = files.addCopy(source);
            QVERIFY(row >= 0);
            imported = files.file(row);
            before.setMode(FunctionGeneratorMode::ArbitraryWaveform);
            before.setAWGOptions(0, {imported, 0});
            QVERIFY(saveStateToFile(before.storeState(), path));
            // Its stored copy goes between the runs.
            files.remove(row);
            QVERIFY(files.store());
        }

        const QByteArray errors =
                standardErrorOf([&] { collection->restoreResourceState(generator); });
        QVERIFY2(errors.contains("awgOptions.file_0"), errors.constData());
        QCOMPARE(generator->AWGOptiuons(0), FunctionGeneratorAWGOptions());
        const int again = files.addCopy(source);
        QVERIFY(again >= 0);
        QCOMPARE(files.file(again), imported);
        generator->setAWGOptions(1, {imported, 0});
        collection->storeResourceState(generator);
        QVERIFY(files.store());

        KW7FunctionGeneratorResource next;
        QCOMPARE(standardErrorOf([&] { next.restoreState(loadStateFromFile(path)); }),
                 QByteArray());
        QCOMPARE(next.AWGOptiuons(0), FunctionGeneratorAWGOptions());
        QCOMPARE(next.AWGOptiuons(1), (FunctionGeneratorAWGOptions {imported, 0}));
    }

    // A waveform is its file and the signal of it that plays: one setting. B picks signal 3 of
    // X, A picks the file Y, whose signal 1 it keeps; the later close leaves its own pair, never
    // one copy's file with the other's signal (Y has no signal 3, so nothing would play).
    void twoCopiesChangingOneWaveformLeaveTheLaterPair_data()
    {
        QTest::addColumn<bool>("fileLast"); // A, that changed the file only, closes last
        QTest::newRow("the file changed last") << true;
        QTest::newRow("the signal changed last") << false;
    }
    void twoCopiesChangingOneWaveformLeaveTheLaterPair()
    {
        QFETCH(bool, fileLast);
        WaveformHome waveforms;
        QVERIFY(waveforms.valid());
        FunctionGeneratorAwgFilesCollection &files = WaveformHome::files();
        const int x = files.addCopy(waveforms.source(QStringLiteral("x.csv"), "1;2;3\n4;5;6\n"));
        const int y = files.addCopy(waveforms.source(QStringLiteral("y.csv"), "1\n2\n"));
        QVERIFY(x >= 0 && y >= 0);
        const FunctionGeneratorAWGOptions home = {files.file(x), 0};
        const FunctionGeneratorAWGOptions signal = {files.file(x), 2};
        const FunctionGeneratorAWGOptions file = {files.file(y), 0};
        QCOMPARE(files.countSignals(x), 3);
        QCOMPARE(files.countSignals(y), 1);

        ResourceCollection *collection = ResourceCollection::instance();
        const auto a = std::make_shared<KW7FunctionGeneratorResource>();
        OtherCopy b {std::make_shared<KW7FunctionGeneratorResource>(),
                     collection->resourceStateFileName(a),
                     {}};
        {
            KW7FunctionGeneratorResource before;
            before.setMode(FunctionGeneratorMode::ArbitraryWaveform);
            before.setAWGOptions(0, home);
            QVERIFY(saveStateToFile(before.storeState(), b.path));
        }
        b.start();
        collection->restoreResourceState(a);
        QCOMPARE(a->AWGOptiuons(0), home);
        auto *other = qobject_cast<KW7FunctionGeneratorResource *>(b.resource.get());
        other->setAWGOptions(0, signal);
        a->setAWGOptions(0, file);
        QVERIFY(b.closeBeside(a, fileLast));

        KW7FunctionGeneratorResource next;
        QCOMPARE(standardErrorOf([&] { next.restoreState(loadStateFromFile(b.path)); }),
                 QByteArray());
        QCOMPARE(next.AWGOptiuons(0), fileLast ? file : signal);
    }

    // The restore refused a stored value and showed another; copy B then chooses that very value
    // anew, valid by now: the file's W1 on channel 1 imported again, the range of 100 with the
    // function it belongs to. A, which touched nothing, closes later and leaves B's choice: the
    // value is judged as A's restore would read it at the close. B may also have played W1 all
    // along, started before its own imports evicted it: its close then writes nothing, and the
    // file A's close finds is, byte for byte, the one A's restore refused.
    void refusedValueChosenAgainStays_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("bStartedBefore");
        QTest::newRow("generator waveform imported again") << "generator"
                                                           << "awgOptions.file_0" << false;
        QTest::newRow("generator waveform B played all along") << "generator"
                                                               << "awgOptions.file_0" << true;
        QTest::newRow("multimeter range with its function") << "multimeter"
                                                            << "range" << false;
    }
    void refusedValueChosenAgainStays()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(bool, bStartedBefore);
        WaveformHome waveforms;
        QVERIFY(waveforms.valid());
        FunctionGeneratorAwgFilesCollection &files = WaveformHome::files();
        const QString source = waveforms.source(QStringLiteral("w1.csv"), "1;2\n3;4\n");
        QVERIFY(!source.isEmpty());
        ResourceCollection *collection = ResourceCollection::instance();
        const auto a = instrument(kind);
        OtherCopy b {instrument(kind), collection->resourceStateFileName(a), {}};
        QString imported;
        {
            const auto home = instrument(kind);
            if (auto *generator = qobject_cast<KW7FunctionGeneratorResource *>(home.get())) {
                const int row = files.addCopy(source);
                QVERIFY(row >= 0);
                imported = files.file(row);
                generator->setMode(FunctionGeneratorMode::ArbitraryWaveform);
                generator->setAWGOptions(0, {imported, 0});
                QVERIFY(saveStateToFile(generator->storeState(), b.path));
                if (bStartedBefore)
                    QCOMPARE(standardErrorOf([&] { b.start(); }), QByteArray());
                // W1 is evicted from the list before A starts.
                files.remove(row);
                QVERIFY(files.store());
            } else {
                ResourceState state = home->storeState();
                state[QStringLiteral("function")] = int(FunctionAcCurrent);
                state[QStringLiteral("range")] = 100;
                QVERIFY(saveStateToFile(state, b.path));
            }
        }
        if (!bStartedBefore)
            QVERIFY(standardErrorOf([&] { b.start(); }).contains(key.toUtf8()));
        QVERIFY(standardErrorOf([&] {
                    collection->restoreResourceState(a);
                }).contains(key.toUtf8()));

        if (auto *generator = qobject_cast<KW7FunctionGeneratorResource *>(b.resource.get())) {
            // B's own list: this copy's list, read at its start, never hears of the import.
            FunctionGeneratorAwgFilesCollection listOfB;
            const int again = listOfB.addCopy(source);
            QVERIFY(again >= 0);
            QCOMPARE(listOfB.file(again), imported);
            QVERIFY(listOfB.store());
            QCOMPARE(files.indexOf(imported), -1);
            generator->setAWGOptions(0, {imported, 0});
        } else {
            pickMeasurement(*b.resource, FunctionDcVoltage, 100);
        }
        QVERIFY(b.close());
        collection->storeResourceState(a);

        // The next start reads the list anew.
        files.restore();
        checkNextStartShows(kind, b.resource->storeState(), b.path);
    }

    // Two keys read one against the other are one setting: the multimeter's range belongs to
    // its function, the trigger's level to its source channel's range, the prehistory to the
    // frame of the time base. Copy B changes one half, A the other; whichever closes later
    // leaves its pair whole, and the next start shows it without a word (never the 100 Ω range
    // from a voltage's 100 V, nor a level of 40 V over a 50 mV range).
    void twoCopiesChangingOneJoinedPairLeaveTheLaterPair_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pair");
        QTest::addColumn<bool>("aLast");
        const std::pair<const char *, const char *> pairs[] = {
                {"multimeter", "function and range"},
                {"oscilloscope", "trigger level and range"},
                {"oscilloscope", "prehistory and time base"}};
        for (const auto &[kind, pair] : pairs) {
            QTest::addRow("%s, A closes last", pair) << kind << pair << true;
            QTest::addRow("%s, B closes last", pair) << kind << pair << false;
        }
    }
    void twoCopiesChangingOneJoinedPairLeaveTheLaterPair()
    {
        QFETCH(QString, kind);
        QFETCH(QString, pair);
        QFETCH(bool, aLast);
        ResourceCollection *collection = ResourceCollection::instance();
        const auto a = instrument(kind);
        OtherCopy b {instrument(kind), collection->resourceStateFileName(a), {}};
        {
            const auto home = instrument(kind);
            pickPairHalf(*home, pair, QStringLiteral("home"));
            QVERIFY(saveStateToFile(home->storeState(), b.path));
        }
        b.start();
        collection->restoreResourceState(a);

        pickPairHalf(*b.resource, pair, QStringLiteral("B"));
        pickPairHalf(*a, pair, QStringLiteral("A"));
        QVERIFY(b.closeBeside(a, aLast));

        checkNextStartShows(kind, aLast ? a->storeState() : b.resource->storeState(), b.path);
    }

    // Between the restore and the close the file gets a value that cannot be read (and is moved
    // aside by the close), is moved aside by another copy's start, or is removed: the close
    // writes every key the run holds, not only the setting it changed.
    void lostFileGetsEveryKey_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("loss");
        for (const char *kind : {"multimeter", "oscilloscope", "supply"}) {
            for (const char *loss :
                 {"unreadable", "moved aside", "removed", "unreadable at the restore"})
                QTest::addRow("%s, %s", kind, loss) << kind << loss;
        }
    }
    void lostFileGetsEveryKey()
    {
        QFETCH(QString, kind);
        QFETCH(QString, loss);
        ResourceCollection *collection = ResourceCollection::instance();
        const auto resource = instrument(kind);
        const QString path = collection->resourceStateFileName(resource);
        {
            // A home whose values are not the fresh ones: their loss shows.
            const auto home = instrument(kind);
            if (auto *supply = qobject_cast<KT220Resource *>(home.get())) {
                PowerSupplyOutputOptions options = supply->outputOptions(0);
                options.voltage = 5.0;
                supply->setOutputOptions(0, options);
            } else {
                setList(*home, 1 % (kind == QLatin1String("oscilloscope") ? 2 : 1), homeList);
            }
            QVERIFY(saveStateToFile(home->storeState(), path));
        }
        if (loss == QLatin1String("unreadable at the restore"))
            QVERIFY(loseStoredFile(path, QStringLiteral("unreadable"), "voltage"));
        standardErrorOf([&] { collection->restoreResourceState(resource); });
        changeOneSetting(*resource);
        QVERIFY(loseStoredFile(path, loss, QByteArrayLiteral("voltage")));
        standardErrorOf([&] { collection->storeResourceState(resource); });

        QCOMPARE(notAsHeld(kind, resource->storeState(), path), QStringList());
    }

    // A view that goes leaves nothing switched on; the state is stored first, so the stop
    // itself does not become what the next view starts with.
    void removeStopsOutputsAfterStoringTheState()
    {
        ResourceCollection *collection = ResourceCollection::instance();
        const auto resource = over({m_modules[0]});
        QVERIFY(collection->add(resource));
        // What the run starts from, for its removal to store only what it changed.
        QCOMPARE(resource->steps(), QStringList {"stored"});
        resource->forgetSteps();
        collection->remove(resource);
        QCOMPARE(resource->steps(), (QStringList {"stored", "stopped"}));
        QVERIFY(resource->heldWhenStopped());
    }

    void removingAnInactiveResourceDoesNothing()
    {
        ResourceCollection *collection = ResourceCollection::instance();
        const auto active = over({m_modules[0]});
        QVERIFY(collection->add(active));
        FrameworkTestResource::storeLog().clear();
        const auto inactive = over({m_modules[0]});
        collection->remove(inactive);
        collection->remove(-1);
        collection->remove(1);
        QVERIFY(FrameworkTestResource::storeLog().isEmpty());
        QVERIFY(inactive->steps().isEmpty());
        QVERIFY(!QFile::exists(collection->resourceStateFileName(inactive)));
        QCOMPARE(collection->count(), 1);
        QVERIFY(!collection->canAdd(inactive));
    }

    void removeByIndex()
    {
        ResourceCollection *collection = ResourceCollection::instance();
        const auto first = over({m_modules[0]}, QStringLiteral("first"));
        const auto second = over({m_modules[1]}, QStringLiteral("second"));
        QVERIFY(collection->add(first));
        QVERIFY(collection->add(second));
        FrameworkTestResource::storeLog().clear();
        collection->remove(0);
        QCOMPARE(FrameworkTestResource::storeLog(), QStringList {"first"});
        QCOMPARE(collection->count(), 1);
        QCOMPARE(collection->byOrder(0), second);
    }

    void removeAllGoesLastFirst()
    {
        ResourceCollection *collection = ResourceCollection::instance();
        QList<std::shared_ptr<FrameworkTestResource>> resources;
        for (int i = 0; i < 3; ++i) {
            resources.append(over({m_modules[i]}, QString::number(i + 1)));
            QVERIFY(collection->add(resources.last()));
        }
        FrameworkTestResource::storeLog().clear();
        collection->removeAll();
        QCOMPARE(collection->count(), 0);
        QCOMPARE(FrameworkTestResource::storeLog(), (QStringList {"3", "2", "1"}));
        for (const auto &resource : resources) {
            QVERIFY(resource->heldWhenStored());
            QVERIFY(QFile::exists(collection->resourceStateFileName(resource)));
        }
        QCOMPARE(QDir(m_configFolder).entryList({"*.ini"}, QDir::Files).size(), 3);
    }

private:
    std::shared_ptr<FrameworkTestResource> over(const QList<ModuleInterface *> &modules,
                                                const QString &name = QStringLiteral("r"))
    {
        QList<ModuleTypes> types;
        for (ModuleInterface *module : modules)
            types.append(module ? module->type() : RV31);
        auto resource = std::make_shared<FrameworkTestResource>(name, types);
        resource->bind(modules);
        return resource;
    }

    QList<ModuleInterface *> m_modules;
    QString m_configFolder;
};

QTEST_GUILESS_MAIN(TestResourceCollection)
#include "tst_resourcecollection.moc"
