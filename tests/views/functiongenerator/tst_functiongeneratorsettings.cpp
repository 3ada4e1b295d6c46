#include "views/functiongenerator/functiongeneratorsettings.h"

#include "resources/resourcestate.h"
#include "tests/resources/support/datedfile.h"
#include "tests/resources/support/standarderror.h"

#include <QSignalSpy>
#include <QtTest>

#include <limits>
#include <vector>

Q_DECLARE_METATYPE(std::vector<double>)

using Values = std::vector<double>;

class TestFunctionGeneratorSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qRegisterMetaType<Values>("std::vector<double>");
    }

    void init() { QFile::remove(FunctionGeneratorSettings().stateFile()); }

    void supportedValues()
    {
        FunctionGeneratorSettings settings;
        QCOMPARE(settings.supportedImpedanceValues(), Values({50.0, 1000000.0}));
        QSignalSpy changed(&settings, &FunctionGeneratorSettings::supportedImpedanceChanged);
        settings.setCustomImpedanceValues({100.0, 50.0});
        settings.setCustomImpedanceValues({100.0, 50.0});
        QCOMPARE(settings.supportedImpedanceValues(), Values({100.0, 50.0, 50.0, 1000000.0}));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).value<Values>(), Values({100.0, 50.0, 50.0, 1000000.0}));
    }

    // The INI form keeps an empty list and a list of one value in forms of their own.
    void roundTrip_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<Values>("restored");
        QTest::newRow("none") << Values() << Values();
        QTest::newRow("one") << Values({100000.0}) << Values({100000.0});
        QTest::newRow("several, each once")
                << Values({600.0, 75.0, 600.0, 1e9}) << Values({600.0, 75.0, 1e9});
    }

    void roundTrip()
    {
        QFETCH(Values, values);
        QFETCH(Values, restored);
        {
            FunctionGeneratorSettings settings;
            settings.setCustomImpedanceValues(values);
            settings.store();
        }
        FunctionGeneratorSettings settings;
        settings.setCustomImpedanceValues({1.0, 2.0});
        QSignalSpy changed(&settings, &FunctionGeneratorSettings::supportedImpedanceChanged);
        settings.restore();
        QCOMPARE(settings.customImpedanceValues(), restored);
        QCOMPARE(changed.count(), 0);
    }

    // A stored list may hold anything: only whole ohms within the settings page's range stay,
    // each once and apart from the predefined values, and one line names what was dropped.
    void restoreKeepsUsableValues()
    {
        const QVariantList stored = {QStringLiteral("nan"),
                                     std::numeric_limits<double>::quiet_NaN(),
                                     QStringLiteral("inf"),
                                     QStringLiteral("-inf"),
                                     QStringLiteral("-600"),
                                     QStringLiteral("24"),
                                     QStringLiteral("600"),
                                     QStringLiteral("1e12"),
                                     QStringLiteral("not a number"),
                                     QStringLiteral("600"),
                                     QStringLiteral("100000000000"),
                                     QStringLiteral("75.5"),
                                     QStringLiteral("76"),
                                     QStringLiteral("1000.4"),
                                     QStringLiteral("1000"),
                                     QStringLiteral("50"),
                                     QStringLiteral("25")};
        ResourceState state;
        state[QStringLiteral("customImpedanceValues")] = stored;
        FunctionGeneratorSettings settings;
        const QByteArray errors = standardErrorOf([&] { settings.restoreState(state); });
        QCOMPARE(settings.customImpedanceValues(), Values({600.0, 1e11, 76.0, 1000.0, 25.0}));
        QCOMPARE(errors.count('\n'), 1);
        for (const char *dropped : {"nan", "inf", "-600", "24", "1e12", "not a number"})
            QVERIFY2(errors.contains(dropped), errors.constData());

        // A usable list restores without a word.
        state[QStringLiteral("customImpedanceValues")] = QVariantList({600.0, 75.0});
        QCOMPARE(standardErrorOf([&] { settings.restoreState(state); }), QByteArray());
        QCOMPARE(settings.customImpedanceValues(), Values({600.0, 75.0}));
    }

    void longDroppedValuesAreCut_data()
    {
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<QByteArray>("quoted");
        QTest::newRow("one value of 200,000 characters")
                << QVariantList {QString(200000, QLatin1Char('9'))}
                << "\"" + QByteArray(64, '9') + "...\" (200000 characters)";
        QVariantList many;
        for (int i = 0; i < 100000; ++i)
            many << QStringLiteral("x%1").arg(i);
        QTest::newRow("100,000 values") << many << QByteArray("\"x9\" and 99990 more");
    }

    // An edited file may hold values of any length and number: the line names them cut, where
    // one of 200,000 characters was echoed whole.
    void longDroppedValuesAreCut()
    {
        QFETCH(QVariantList, stored);
        QFETCH(QByteArray, quoted);
        ResourceState state;
        state[QStringLiteral("customImpedanceValues")] = stored;
        FunctionGeneratorSettings settings;
        const QByteArray errors = standardErrorOf([&] { settings.restoreState(state); });
        QCOMPARE(errors.count('\n'), 1);
        QVERIFY2(errors.size() < 400, errors.left(400).constData());
        QVERIFY2(errors.contains(quoted), errors.constData());
        QVERIFY(settings.customImpedanceValues().empty());
    }

    // Two copies on one home: the one started earlier closes after the other. A close writes
    // only what its run changed, so the other copy's list stays, and a run that changed nothing
    // leaves the file as it is (a rewrite would drop the comment line).
    void closeWritesOnlyItsChanges_data()
    {
        QTest::addColumn<QByteArray>("stored"); // empty: no file at the starts
        QTest::addColumn<bool>("otherCopy");
        QTest::addColumn<Values>("otherChoice");
        QTest::addColumn<Values>("restored");
        QTest::newRow("earlier copy changed nothing")
                << QByteArray("[General]\ncustomImpedanceValues=600\n") << true
                << Values({600.0, 100000.0}) << Values({600.0, 100000.0});
        QTest::newRow("earlier copy changed nothing, no file at the starts")
                << QByteArray() << true << Values({100000.0}) << Values({100000.0});
        QTest::newRow("run that changed nothing keeps the file")
                << QByteArray("; kept\n[General]\ncustomImpedanceValues=600, 75\n") << false
                << Values() << Values({600.0, 75.0});
        QTest::newRow("run that changed nothing keeps another form")
                << QByteArray("; kept\n[General]\ncustomImpedanceValues=6e2, 75.000\n") << false
                << Values() << Values({600.0, 75.0});
    }
    void closeWritesOnlyItsChanges()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, otherCopy);
        QFETCH(Values, otherChoice);
        QFETCH(Values, restored);
        FunctionGeneratorSettings earlier;
        const QString path = earlier.stateFile();
        if (!stored.isEmpty())
            QVERIFY(putDatedFile(path, stored));
        const QDateTime storedTime = QFileInfo(path).lastModified();
        earlier.restore();
        if (otherCopy) {
            FunctionGeneratorSettings other;
            other.restore();
            other.setCustomImpedanceValues(otherChoice);
            other.store();
        }
        earlier.store();
        FunctionGeneratorSettings next;
        next.restore();
        QCOMPARE(next.customImpedanceValues(), restored);
        if (!otherCopy) {
            QCOMPARE(contentOf(path), stored);
            QCOMPARE(QFileInfo(path).lastModified(), storedTime);
        }
    }

    // A close writes what its run shows: a list the restore dropped values of is written as the
    // list in force, so the next start names nothing, and a file lost between the restore and
    // the close gets the run's list, though the run changed nothing.
    void closeWritesWhatTheRunShows_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("loss"); // between the restore and the close
        QTest::addColumn<Values>("shown");
        QTest::newRow("values dropped")
                << QByteArray("600, abc, 600, -1") << QString() << Values({600.0});
        QTest::newRow("one value dropped") << QByteArray("0") << QString() << Values();
        for (const char *loss : {"unreadable", "moved aside", "removed"})
            QTest::addRow("file %s", loss)
                    << QByteArray("600, 75") << QString::fromLatin1(loss) << Values({600.0, 75.0});
    }
    void closeWritesWhatTheRunShows()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, loss);
        QFETCH(Values, shown);
        FunctionGeneratorSettings settings;
        const QString path = settings.stateFile();
        QVERIFY(putDatedFile(path, "[General]\ncustomImpedanceValues=" + stored + "\n"));
        standardErrorOf([&] { settings.restore(); });
        QCOMPARE(settings.customImpedanceValues(), shown);
        QVERIFY(loseStoredFile(path, loss));
        standardErrorOf([&] { settings.store(); });
        FunctionGeneratorSettings next;
        QCOMPARE(standardErrorOf([&] { next.restore(); }), QByteArray());
        QCOMPARE(next.customImpedanceValues(), shown);
    }

    void missingFileEmptiesTheList()
    {
        FunctionGeneratorSettings settings;
        settings.setCustomImpedanceValues({1.0});
        settings.restore();
        QCOMPARE(settings.customImpedanceValues(), Values());
        QVERIFY(settings.stateFile().endsWith("/FunctionGeneratorCommonSettings.ini"));
    }
};

QTEST_MAIN(TestFunctionGeneratorSettings)
#include "tst_functiongeneratorsettings.moc"
