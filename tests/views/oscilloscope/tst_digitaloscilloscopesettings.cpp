#include "resources/resourcestate.h"
#include "tests/resources/support/datedfile.h"
#include "views/oscilloscope/digitaloscilloscopesettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <vector>

namespace {

// Every emission of the settings, read through a functor connection: the signal's type is
// not one QSignalSpy knows.
struct Emitted
{
    explicit Emitted(DigitalOscilloscopeSettings &settings)
    {
        QObject::connect(&settings, &DigitalOscilloscopeSettings::maximumPointsCountChanged,
                         [this](uint64_t value) { values.push_back(value); });
    }
    std::vector<uint64_t> values;
};

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

} // namespace

class TestDigitalOscilloscopeSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { QDir(configFolder()).removeRecursively(); }

    void startsAtFirstEntryWithoutFile()
    {
        DigitalOscilloscopeSettings settings;
        QCOMPARE(settings.pointCountIndex(), 0);
        QCOMPARE(settings.pointCountValue(), uint64_t(10000));
        settings.setPointCountIndex(3);
        settings.restore();
        QCOMPARE(settings.pointCountIndex(), 0);
        QCOMPARE(settings.pointCountValue(), uint64_t(10000));
        QCOMPARE(settings.defaultPointCountValues(),
                 std::vector<uint64_t>({10000, 100000, 500000, 1000000}));
    }

    void setIndexEmitsOnlyChanges()
    {
        DigitalOscilloscopeSettings settings;
        Emitted emitted(settings);
        settings.setPointCountIndex(2);
        settings.setPointCountIndex(2);
        settings.setPointCountIndex(4);
        settings.setPointCountIndex(-1);
        QCOMPARE(emitted.values, std::vector<uint64_t>({500000}));
        QCOMPARE(settings.pointCountIndex(), 2);
        QCOMPARE(settings.pointCountValue(), uint64_t(500000));
    }

    void storeCreatesFolderAndWritesIndex()
    {
        QVERIFY(!QFileInfo::exists(configFolder()));
        DigitalOscilloscopeSettings settings;
        settings.setPointCountIndex(2);
        settings.store();
        QCOMPARE(settings.stateFile(),
                 configFolder() + QStringLiteral("/DigitalOscilloscopeCommonSettings.ini"));
        QFile file(settings.stateFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("customPointsCountIndex=2"));
    }

    void restoreFromFile_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("last entry") << QByteArray("3") << 3;
        QTest::newRow("past the table") << QByteArray("7") << 0;
        QTest::newRow("negative") << QByteArray("-1") << 0;
        QTest::newRow("not a number") << QByteArray("abc") << 0;
    }
    void restoreFromFile()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, index);
        DigitalOscilloscopeSettings settings;
        settings.setPointCountIndex(1);
        QFile file(settings.stateFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\ncustomPointsCountIndex=" + stored + "\n");
        // The settings store keeps a parsed file while its size and time stamp stay the same;
        // a rewrite of equal size within the same tick would read as the old content.
        static int rewrites = 0;
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * ++rewrites),
                                 QFileDevice::FileModificationTime));
        file.close();

        Emitted emitted(settings);
        settings.restore();
        QCOMPARE(settings.pointCountIndex(), index);
        QCOMPARE(settings.pointCountValue(), settings.defaultPointCountValues().at(index));
        QVERIFY(emitted.values.empty());
    }

    // Two copies on one home: the one started earlier closes after the other. A close writes
    // only what its run changed, so the other copy's choice stays, and a run that changed
    // nothing leaves the file as it is (a rewrite would drop the comment line).
    void closeWritesOnlyItsChanges_data()
    {
        QTest::addColumn<QByteArray>("stored"); // empty: no file at the starts
        QTest::addColumn<int>("otherChoice"); // -1: no other copy
        QTest::addColumn<int>("index");
        QTest::newRow("earlier copy changed nothing")
                << QByteArray("[General]\ncustomPointsCountIndex=0\n") << 1 << 1;
        QTest::newRow("earlier copy changed nothing, no file at the starts")
                << QByteArray() << 1 << 1;
        QTest::newRow("run that changed nothing keeps the file")
                << QByteArray("; kept\n[General]\ncustomPointsCountIndex=2\n") << -1 << 2;
        QTest::newRow("run that changed nothing keeps another form")
                << QByteArray("; kept\n[General]\ncustomPointsCountIndex=2.000\n") << -1 << 2;
    }
    void closeWritesOnlyItsChanges()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, otherChoice);
        QFETCH(int, index);
        DigitalOscilloscopeSettings earlier;
        const QString path = earlier.stateFile();
        if (!stored.isEmpty())
            QVERIFY(putDatedFile(path, stored));
        const QDateTime storedTime = QFileInfo(path).lastModified();
        earlier.restore();
        if (otherChoice >= 0) {
            DigitalOscilloscopeSettings other;
            other.restore();
            other.setPointCountIndex(otherChoice);
            other.store();
        }
        earlier.store();
        QCOMPARE(loadStateFromFile(path).value(QStringLiteral("customPointsCountIndex")).toDouble(),
                 double(index));
        if (otherChoice < 0) {
            QCOMPARE(contentOf(path), stored);
            QCOMPARE(QFileInfo(path).lastModified(), storedTime);
        }
    }

    // A close writes what its run shows: an index the restore corrected is written as the index
    // in force, and a file lost between the restore and the close gets the run's index, though
    // the run changed nothing. Afterwards the next start shows what this run showed.
    void closeWritesWhatTheRunShows_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("loss"); // between the restore and the close
        QTest::addColumn<int>("index");
        QTest::newRow("index past the table") << QByteArray("7") << QString() << 0;
        QTest::newRow("index not a number") << QByteArray("abc") << QString() << 0;
        for (const char *loss : {"unreadable", "moved aside", "removed"})
            QTest::addRow("file %s", loss) << QByteArray("2") << QString::fromLatin1(loss) << 2;
    }
    void closeWritesWhatTheRunShows()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, loss);
        QFETCH(int, index);
        DigitalOscilloscopeSettings settings;
        const QString path = settings.stateFile();
        QVERIFY(putDatedFile(path, "[General]\ncustomPointsCountIndex=" + stored + "\n"));
        settings.restore();
        QCOMPARE(settings.pointCountIndex(), index);
        QVERIFY(loseStoredFile(path, loss));
        settings.store();
        QCOMPARE(loadStateFromFile(path).value(QStringLiteral("customPointsCountIndex")).toString(),
                 QString::number(index));
    }

    // An index stored in another form is the index it reads as, as the resources read theirs;
    // a pick over it is a change, stored, and the next start shows the pick.
    void pickOverAnotherFormIsStored_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("pick");
        QTest::newRow("1.0, 100000 picked") << QByteArray("1.0") << 1 << 2;
        QTest::newRow("1e0, 10000 picked") << QByteArray("1e0") << 1 << 0;
        QTest::newRow("2.000, 1000000 picked") << QByteArray("2.000") << 2 << 3;
        QTest::newRow("1.5 is no index, 100000 picked") << QByteArray("1.5") << 0 << 1;
    }
    void pickOverAnotherFormIsStored()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, index);
        QFETCH(int, pick);
        DigitalOscilloscopeSettings settings;
        const QString path = settings.stateFile();
        QVERIFY(putDatedFile(path, "[General]\ncustomPointsCountIndex=" + stored + "\n"));
        settings.restore();
        QCOMPARE(settings.pointCountIndex(), index);
        settings.setPointCountIndex(pick);
        settings.store();

        DigitalOscilloscopeSettings next;
        next.restore();
        QCOMPARE(next.pointCountIndex(), pick);
    }

    void restoringLeavesStateAsItIs()
    {
        DigitalOscilloscopeSettings settings;
        const ResourceState empty;
        settings.restoreState(empty);
        QCOMPARE(empty.size(), 0);
        ResourceState other;
        other["unrelated"] = 5;
        settings.restoreState(other);
        QCOMPARE(other.size(), 1);
        QVERIFY(!other.contains("customPointsCountIndex"));
        QCOMPARE(settings.pointCountIndex(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDigitalOscilloscopeSettings)
#include "tst_digitaloscilloscopesettings.moc"
