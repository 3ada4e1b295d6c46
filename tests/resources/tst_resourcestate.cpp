/*
 * Tests how a resource state is stored: a map from key names to QVariant values, kept in key order
 * and written flat into the [General] section of an INI file. The early cases cover key order, a
 * const read of an absent key, the round trip of each value kind through its text form, merging
 * into keys already in the file, and paths that are missing or cannot be written. The last two
 * cases use restoreStateFromFile, which returns a baseline of what the object's restore put in
 * force, and saveStateChanges, which compares the object's state against that baseline. A run that
 * changed something writes it. A run that changed nothing writes only when the file it restored
 * from is gone or different.
 */
#include "resources/resourcestate.h"
#include "resources/storedstateinterface.h"
#include "resources/storefile.h"
#include "support/datedfile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// An object whose restore reads its index only as the text of a whole number, as a reader of
// its own may: "1.0" gives 0, and a run that picks 1 over it changed the setting.
class IndexAndLevel : public StoredStateInterface
{
public:
    // Stored and restored under the key "index"; the restore keeps only text that reads as a whole
    // number.
    int index = 0;
    double level = 0.0;

    ResourceState storeState() override
    {
        ResourceState state;
        state[QStringLiteral("index")] = index;
        state[QStringLiteral("level")] = level;
        return state;
    }
    // Text such as "1.0" fails the integer conversion, so converted stays false and index becomes
    // 0, not a partial read. A missing level reads as 0.0.
    void restoreState(const ResourceState &state) override
    {
        bool converted = false;
        const int read = state.value(QStringLiteral("index")).toInt(&converted);
        index = converted ? read : 0;
        level = state.value(QStringLiteral("level")).toDouble();
    }
};

} // namespace

// The stored form of a state and its INI file.
class TestResourceState : public QObject
{
    Q_OBJECT
private slots:
    // Points the standard locations at test folders, so nothing touches the user's real settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void keysInOrdinalOrder()
    {
        ResourceState state;
        state[QStringLiteral("b")] = 2;
        state[QStringLiteral("B")] = 1;
        state[QStringLiteral("a")] = 3;
        QStringList keys;
        for (const auto &entry : state)
            keys.append(entry.first);
        // Keys sort by code unit, not case-insensitively: 'B' (0x42) comes before 'a' (0x61),
        // which comes before 'b'.
        QCOMPARE(keys, (QStringList {"B", "a", "b"}));
    }

    void readingAbsentKeyLeavesItInTheState()
    {
        ResourceState state;
        state[QStringLiteral("present")] = 1.5;
        const ResourceState &readOnly = state;
        // operator[] inserts the absent key as an invalid value even through a const reference, so
        // the size grows from 1 to 2.
        const QVariant absent = readOnly[QStringLiteral("absent")];
        QVERIFY(!absent.isValid());
        // What the readers rely on: absent reads as zero.
        QCOMPARE(absent.toDouble(), 0.0);
        QCOMPARE(state.size(), 2);
        QVERIFY(state.contains(QStringLiteral("absent")));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QVariant>("value");
        // The expected text form of each value, as read back from the file.
        QTest::addColumn<QString>("text");
        QTest::newRow("double") << QVariant(12.625) << QStringLiteral("12.625");
        QTest::newRow("negative double") << QVariant(-0.1) << QStringLiteral("-0.1");
        QTest::newRow("int") << QVariant(42) << QStringLiteral("42");
        QTest::newRow("true") << QVariant(true) << QStringLiteral("true");
        QTest::newRow("false") << QVariant(false) << QStringLiteral("false");
        QTest::newRow("text") << QVariant(QStringLiteral("x y")) << QStringLiteral("x y");
    }

    void roundTrip()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fileName = dir.filePath(QStringLiteral("state.ini"));
        ResourceState state;
        state[QStringLiteral("key")] = value;
        saveStateToFile(state, fileName);

        const ResourceState loaded = loadStateFromFile(fileName);
        QCOMPARE(loaded.size(), 1);
        QVariant back = loaded[QStringLiteral("key")];
        // The value comes back as text, so it is compared as a string first.
        QCOMPARE(back.toString(), text);
        // It is then converted to the original type. A bool, for example, reads back as "true" and
        // only equals QVariant(true) after this conversion.
        QVERIFY(back.convert(value.userType()));
        QCOMPARE(back, value);
    }

    void fileIsPlainIniAtTopLevel()
    {
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("state.ini"));
        ResourceState state;
        state[QStringLiteral("voltage")] = 5.5;
        // A dotted key stays one top-level key and is not split into an INI group.
        state[QStringLiteral("ch_1.enabled")] = true;
        saveStateToFile(state, fileName);
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY2(content.contains("[General]\n"), content.constData());
        QVERIFY2(content.contains("\nch_1.enabled=true\n"), content.constData());
        QVERIFY2(content.contains("\nvoltage=5.5"), content.constData());
    }

    void savingMergesIntoTheFile()
    {
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("state.ini"));
        {
            // The scope makes QSettings write its file when it is destroyed, before
            // saveStateToFile runs.
            QSettings settings(fileName, QSettings::IniFormat);
            settings.setValue(QStringLiteral("kept"), QStringLiteral("old"));
            settings.setValue(QStringLiteral("voltage"), 1.0);
        }
        ResourceState state;
        state[QStringLiteral("voltage")] = 2.5;
        state[QStringLiteral("current")] = 0.5;
        saveStateToFile(state, fileName);

        const ResourceState loaded = loadStateFromFile(fileName);
        // "kept" survives, "voltage" goes from 1.0 to 2.5 and "current" is added, giving three
        // keys.
        QCOMPARE(loaded.size(), 3);
        QCOMPARE(loaded[QStringLiteral("kept")].toString(), QStringLiteral("old"));
        QCOMPARE(loaded[QStringLiteral("voltage")].toDouble(), 2.5);
        QCOMPARE(loaded[QStringLiteral("current")].toDouble(), 0.5);
    }

    void missingFileGivesEmptyStateAndStaysMissing()
    {
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("absent.ini"));
        QCOMPARE(loadStateFromFile(fileName).size(), 0);
        // A load must not create the file it did not find.
        QVERIFY(!QFile::exists(fileName));
    }

    void unwritableFileIsPassedOver()
    {
        QTemporaryDir dir;
        // A folder where the file should be: nothing can be written, and nothing breaks.
        const QString fileName = dir.filePath(QStringLiteral("folder.ini"));
        // A folder made at the file's name, so no file can be written there.
        QVERIFY(QDir().mkpath(fileName));
        ResourceState state;
        state[QStringLiteral("voltage")] = 1.0;
        saveStateToFile(state, fileName);
        QCOMPARE(loadStateFromFile(fileName).size(), 0);
    }

    // A change is what the object holds against what its own restore put in force, never the
    // file's text read another way: 1 picked over a stored "1.0" the object read as 0 is stored.
    void pickOverAnotherFormIsStored()
    {
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("state.ini"));
        // Worked case: the restore reads "1.0" as 0, and the baseline records 0. Setting 1 is
        // therefore a change and is saved, while level 2.5 stays.
        QVERIFY(putDatedFile(fileName, "[General]\nindex=1.0\nlevel=2.5\n"));
        IndexAndLevel object;
        std::optional<StateBaseline> baseline = restoreStateFromFile(object, fileName);
        QCOMPARE(object.index, 0);
        object.index = 1;
        QVERIFY(saveStateChanges(object, baseline, fileName));

        IndexAndLevel next;
        next.restoreState(loadStateFromFile(fileName));
        QCOMPARE(next.index, 1);
        QCOMPARE(next.level, 2.5);
    }

    // A run that changed nothing looks at its file and reads it only when it is no longer the
    // file the restore read: removed, emptied or replaced meanwhile, it gets the run's values.
    void unchangedRunLooksAtItsFile_data()
    {
        QTest::addColumn<QString>("loss");
        QTest::newRow("file as restored") << QString();
        QTest::newRow("file removed") << "removed";
        QTest::newRow("file emptied") << "emptied";
        QTest::newRow("file replaced") << "replaced";
    }
    void unchangedRunLooksAtItsFile()
    {
        QFETCH(QString, loss);
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("state.ini"));
        // The leading comment line makes the byte comparison at the end catch any rewrite of the
        // file.
        const QByteArray stored = "; kept\n[General]\nindex=2\nlevel=2.5\n";
        QVERIFY(putDatedFile(fileName, stored));
        IndexAndLevel object;
        std::optional<StateBaseline> baseline = restoreStateFromFile(object, fileName);
        if (loss == QLatin1String("removed")) {
            QVERIFY(QFile::remove(fileName));
        } else if (loss == QLatin1String("emptied")) {
            QFile file(fileName);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        } else if (loss == QLatin1String("replaced")) {
            const QString other = dir.filePath(QStringLiteral("other.ini"));
            QVERIFY(putDatedFile(other, "[General]\nother=1\n"));
            // A different file now stands at the name, holding other keys.
            QVERIFY(QFile::remove(fileName) && QFile::rename(other, fileName));
        }
        // A read or a write makes a file of its own beside the file.
        int ownFiles = 0;
        // Counts the own files made during the save; the hook is cleared right after so later
        // cases are unaffected.
        setOwnFileMade([&](const QString &) { ++ownFiles; });
        const bool saved = saveStateChanges(object, baseline, fileName);
        setOwnFileMade({});
        QVERIFY(saved);

        // With the file as restored, nothing is read or written, and its bytes stay as they were.
        if (loss.isEmpty()) {
            QCOMPARE(ownFiles, 0);
            QCOMPARE(contentOf(fileName), stored);
            return;
        }
        // After removal, emptying or replacement, the file holds the run's values again: index 2
        // and level 2.5.
        const ResourceState back = loadStateFromFile(fileName);
        QCOMPARE(back.value(QStringLiteral("index")).toInt(), 2);
        QCOMPARE(back.value(QStringLiteral("level")).toDouble(), 2.5);
    }
};

// The tests need no GUI, so a core application runs them.
QTEST_GUILESS_MAIN(TestResourceState)
#include "tst_resourcestate.moc"
