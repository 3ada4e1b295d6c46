/*
 * Checks that the resource's division tables and read-point limits match the view's own. It then
 * stores and restores every time base the view can send, for each model and each point limit,
 * passing every value through text as an INI file gives it back. Each case sends to one fresh
 * resource and restores into another, so no state carries over between cases. Restoring must write
 * nothing to standard error and must give back exactly the sent period and scan time.
 */
#include "resources/oscilloscopedivisions.h"
#include "resources/resourcehx2.h"
#include "resources/resourcehx9.h"
#include "tests/resources/support/standarderror.h"
#include "views/oscilloscope/digitaloscilloscopesettings.h"
#include "views/oscilloscope/oscilloscopescales.h"

#include <QStandardPaths>
#include <QtTest>

#include <memory>

// The oscilloscope resource holds a restored time record against the view's scales, which it
// repeats: every time base the view sends, under every read-point limit it offers, is one the
// resource restores as it was stored.
class TestStoredTimeBase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void scalesAreTheViews()
    {
        QCOMPARE(OscilloscopeDivisions::timeDivisions, OscilloscopeScales::horizontalDivisions);
        QCOMPARE(OscilloscopeDivisions::voltDivisions, OscilloscopeScales::verticalDivisions);
        // A default-constructed settings object holds the read-point limits the view offers.
        const DigitalOscilloscopeSettings settings;
        QCOMPARE(std::vector<uint64_t>(OscilloscopeDivisions::readPointLimits.begin(),
                                       OscilloscopeDivisions::readPointLimits.end()),
                 settings.defaultPointCountValues());
    }

    void sentTimeBaseIsRestoredAsSent_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("HX2") << "HX2";
        QTest::newRow("HX9") << "HX9";
    }

    void sentTimeBaseIsRestoredAsSent()
    {
        QFETCH(QString, model);
        // Each call builds a new resource of the row's model, so every store and restore starts
        // from an untouched object.
        const auto make = [&]() -> std::unique_ptr<MezzanineOscilloscopeResource> {
            if (model == "HX2")
                return std::make_unique<ResourceHX2>();
            return std::make_unique<ResourceHX9>();
        };
        // The rounding rule comes from a throwaway resource of the same model and serves every
        // case of the row.
        const auto rule = make()->roundPeriodFunction();
        const DigitalOscilloscopeSettings settings;
        for (uint64_t limit : settings.defaultPointCountValues()) {
            // Each read-point limit is first turned into the point count the view works with, and
            // the time base is computed from that count.
            const quint64 points = OscilloscopeScales::maximumPointCount(limit);
            for (int index = 0; index <= OscilloscopeScales::lastTimeDivisionIndex; ++index) {
                const DigitalOscilloscopeTimeParameters sent {
                        OscilloscopeScales::periodValue(index, points, rule),
                        OscilloscopeScales::scanTimeValue(index, points, rule)};
                const auto source = make();
                source->configureTimeParameters(sent);
                source->configureChannelXIndex(index);
                // As an INI file gives it back: every value as text.
                ResourceState state;
                for (const auto &[name, value] : source->storeState())
                    state[name] = value.toString();
                const auto restored = make();
                // standardErrorOf returns whatever restoreState printed to standard error, and
                // that output must stay empty.
                const QByteArray errors = standardErrorOf([&] { restored->restoreState(state); });
                // The limit and index are attached to both checks so that a failure names its
                // case.
                const QByteArray where =
                        QStringLiteral("%1 points, index %2").arg(limit).arg(index).toUtf8();
                QVERIFY2(errors.isEmpty(), QByteArray(where + ": " + errors).constData());
                QVERIFY2(restored->timeParameters() == sent, where.constData());
            }
        }
    }
};

QTEST_MAIN(TestStoredTimeBase)
#include "tst_storedtimebase.moc"
