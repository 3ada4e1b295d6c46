/*
 * Tests the pinned power-supply miniature, which shows one channel out of several and takes its
 * channel count, options, modes and measured values through setters. Helpers find its child
 * widgets by object name, read label texts and click tool buttons, so each check goes through the
 * widget as it is shown. The tests cover stepping between channels, the regulation marks and which
 * channel's data the widget accepts. They also cover the outputChanged records sent on edits,
 * clamping by limits, the state before any record exists, and retranslation.
 */
#include "assets/assets.h"
#include "views/powersupply/powersupplypinnedwidget.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include "support/markingtranslator.h"
#include "vekwidgets/vekdoublespinbox.h"

namespace {
// Sets only voltage, current and enable; every other field keeps the default of
// PowerSupplyOutputOptions.
PowerSupplyOutputOptions supplyOptions(double voltage, double current = 0.0, bool enabled = false)
{
    PowerSupplyOutputOptions options;
    options.voltage = voltage;
    options.current = current;
    options.enabled = enabled;
    return options;
}

// Looks up a child by both type and object name, searching the whole widget tree below the widget.
template<typename T>
T *child(QWidget &widget, const char *name)
{
    return widget.findChild<T *>(QString::fromLatin1(name));
}

QString text(QWidget &widget, const char *label)
{
    // Returns the label's text as displayed, so checks see the formatted value and not the number
    // behind it.
    return child<QLabel>(widget, label)->text();
}

void press(QWidget &widget, const char *button)
{
    QTest::mouseClick(child<QToolButton>(widget, button), Qt::LeftButton);
}

// A miniature as the view leaves it: channel i holds the set point i + 1 V.
void fill(PowerSupplyPinnedWidget &mini, int channels)
{
    // Both the output and the synchronize options are set, so the shown values and the stored
    // record agree for each channel.
    mini.setChannelsCount(static_cast<unsigned char>(channels));
    for (int i = 0; i < channels; ++i) {
        mini.setOutputOption(i, supplyOptions(i + 1.0));
        mini.setSynchronizeOption(i, supplyOptions(i + 1.0));
    }
}

} // namespace

// The pinned miniature on its own: one channel shown, stepping, and what it takes from others.
class TestPowerSupplyPinnedWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        initPraluneAssets();
        qRegisterMetaType<PowerSupplyOutputOptions>();
    }

    // Unbound, as the instrument selection's card shows it: no set point of the form's own,
    // which the instrument may not even reach.
    void labelReadsZeroUntilOptionsAreShown()
    {
        PowerSupplyPinnedWidget mini;
        // A fresh widget has its fixed size and both boxes at zero.
        QCOMPARE(mini.size(), QSize(292, 64));
        QCOMPARE(child<QDoubleSpinBox>(mini, "voltageVekDoubleSpinBox")->value(), 0.0);
        QCOMPARE(child<QDoubleSpinBox>(mini, "currentVekDoubleSpinBox")->value(), 0.0);
        mini.setChannelsCount(1);
        QCOMPARE(text(mini, "currentChannelLabel"), QStringLiteral("0"));
        mini.setOutputOption(0, supplyOptions(0.1));
        // Once the shown channel has a record, the label counts from one.
        QCOMPARE(text(mini, "currentChannelLabel"), QStringLiteral("1"));
        // Set points are shown with only the digits they need (0.1 and 0), unlike the two decimals
        // of measured values.
        QCOMPARE(text(mini, "voltageViewLabel"), QStringLiteral("0.1"));
        QCOMPARE(text(mini, "currentViewLabel"), QStringLiteral("0"));
    }

    void stepping_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<QString>("presses"); // n next, p previous
        QTest::addColumn<QStringList>("labels");
        // Each press is followed by its expected channel label, and stepping past either end
        // leaves the label where it is.
        QTest::newRow("three, next at the end stays") << 3 << "nnn" << QStringList {"2", "3", "3"};
        QTest::newRow("three, previous at the start stays")
                << 3 << "pnp" << QStringList {"1", "2", "1"};
        QTest::newRow("one channel") << 1 << "np" << QStringList {"1", "1"};
    }

    // Stepping shows the channel's set points and limits, sends nothing and keeps the marks.
    void stepping()
    {
        QFETCH(int, channels);
        QFETCH(QString, presses);
        QFETCH(QStringList, labels);
        PowerSupplyPinnedWidget mini;
        fill(mini, channels);
        mini.setOverMode(0, PowerSupplyConstantVoltage);
        QSignalSpy output(&mini, &PowerSupplyPinnedWidget::outputChanged);
        for (int i = 0; i < presses.size(); ++i) {
            // 'n' clicks the increase button, and any other letter clicks the decrease button.
            press(mini,
                  presses[i] == 'n' ? "currentChannelIncreaseButton"
                                    : "currentChannelDecreaseButton");
            QCOMPARE(text(mini, "currentChannelLabel"), labels[i]);
            // fill gives channel i the voltage i + 1, so the voltage label must read the same as
            // the channel number.
            QCOMPARE(text(mini, "voltageViewLabel"), labels[i]);
        }
        QCOMPARE(output.count(), 0);
        QCOMPARE(text(mini, "overVoltageViewLabel"), QStringLiteral("CV "));
    }

    void marks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("voltageMark");
        QTest::addColumn<QString>("currentMark");
        // Modes 0 to 3 give CC on the current mark, CV on the voltage mark, OVR on both, or
        // neither. A blank mark is three spaces, as wide as a filled one.
        QTest::newRow("constant current") << 0 << "   "
                                          << "CC ";
        QTest::newRow("constant voltage") << 1 << "CV "
                                          << "   ";
        QTest::newRow("over regulation") << 2 << "OVR"
                                         << "OVR";
        QTest::newRow("none") << 3 << "   "
                              << "   ";
    }

    void marks()
    {
        QFETCH(int, mode);
        QFETCH(QString, voltageMark);
        QFETCH(QString, currentMark);
        PowerSupplyPinnedWidget mini;
        fill(mini, 2);
        // Setting over regulation first shows that the later mode replaces it on both marks.
        mini.setOverMode(0, PowerSupplyOverRegulation);
        mini.setOverMode(0, static_cast<PowerSupplyModeType>(mode));
        mini.setOverMode(1, PowerSupplyConstantCurrent); // not shown: ignored
        QCOMPARE(text(mini, "overVoltageViewLabel"), voltageMark);
        QCOMPARE(text(mini, "overCurrentViewLabel"), currentMark);
    }

    void onlyTheShownChannelIsTaken()
    {
        PowerSupplyPinnedWidget mini;
        fill(mini, 2);
        // Measured values are shown with two decimals, and only for the shown channel, so channel
        // 1's 9.0 leaves the labels alone.
        mini.setCurrentValues(0, 5.0, 0.25);
        QCOMPARE(text(mini, "voltageViewLabel"), QStringLiteral("5.00"));
        QCOMPARE(text(mini, "currentViewLabel"), QStringLiteral("0.25"));
        mini.setCurrentValues(1, 9.0, 9.0);
        QCOMPARE(text(mini, "voltageViewLabel"), QStringLiteral("5.00"));

        // Options edited elsewhere for a channel not shown are not even stored.
        mini.setSynchronizeOption(1, supplyOptions(7.0, 0.5, true));
        // Channel 0 is still shown with its own 1.0.
        QCOMPARE(child<VekDoubleSpinBox>(mini, "voltageVekDoubleSpinBox")->value(), 1.0);
        mini.setCurrentChannel(1);
        // Switching to channel 1 shows fill's 2 V and a stopped output, not the enabled 7 V record
        // sent while that channel was hidden.
        QCOMPARE(text(mini, "voltageViewLabel"), QStringLiteral("2"));
        QVERIFY(!child<QToolButton>(mini, "stopStartModeToolButton")->isChecked());
        mini.setCurrentChannel(5); // outside: the shown channel stays
        QCOMPARE(text(mini, "currentChannelLabel"), QStringLiteral("2"));
    }

    void edits_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<double>("voltage");
        QTest::addColumn<double>("current");
        QTest::addColumn<bool>("enabled");
        // Each row makes one edit on channel 1. The expected record is the synchronized 2.0 V and
        // 0.5 A, with only the edited field changed.
        QTest::newRow("typed voltage") << "type voltage" << 7.5 << 0.5 << false;
        QTest::newRow("switch") << "switch" << 2.0 << 0.5 << true;
        QTest::newRow("setCurrent") << "setCurrent" << 2.0 << 3.0 << false;
    }

    // The shown channel's whole record, its index and the limits going along.
    void edits()
    {
        QFETCH(QString, edit);
        QFETCH(double, voltage);
        QFETCH(double, current);
        QFETCH(bool, enabled);
        PowerSupplyPinnedWidget mini;
        fill(mini, 2);
        // Channel 1 is made current before its record arrives, so the record is stored and the
        // edit acts on it.
        mini.setCurrentChannel(1);
        mini.setSynchronizeOption(1, supplyOptions(2.0, 0.5));
        QSignalSpy output(&mini, &PowerSupplyPinnedWidget::outputChanged);
        if (edit == "type voltage") {
            auto *box = child<VekDoubleSpinBox>(mini, "voltageVekDoubleSpinBox");
            box->selectAll();
            QTest::keyClicks(box, "7.5");
            QTest::keyClick(box, Qt::Key_Return);
        } else if (edit == "switch") {
            press(mini, "stopStartModeToolButton");
        } else {
            mini.setCurrent(3.0);
        }
        // At least one emission is required and only the last is checked: its first argument is
        // the channel index and its second the full record.
        QVERIFY(output.count() >= 1);
        QCOMPARE(output.last().at(0).toInt(), 1);
        const auto sent = output.last().at(1).value<PowerSupplyOutputOptions>();
        QCOMPARE(sent.voltage, voltage);
        QCOMPARE(sent.current, current);
        QCOMPARE(sent.enabled, enabled);
        // The sent record also carries a current maximum of 10.0, which supplyOptions never sets.
        QCOMPARE(sent.currentMaximum, 10.0);
    }

    void clampingByLimitsSendsNothing()
    {
        PowerSupplyPinnedWidget mini;
        mini.setChannelsCount(1);
        // A set point above the limit to come.
        mini.setSynchronizeOption(0, supplyOptions(0.1, 5.0));
        QSignalSpy output(&mini, &PowerSupplyPinnedWidget::outputChanged);
        PowerSupplyOutputOptions options = supplyOptions(0.1);
        options.currentMaximum = 2.0;
        // A record whose current maximum is 2.0 pulls the 5.0 A set point in the box down to 2.0
        // without any outputChanged.
        mini.setOutputOption(0, options);
        QCOMPARE(child<VekDoubleSpinBox>(mini, "currentVekDoubleSpinBox")->value(), 2.0);
        QCOMPARE(output.count(), 0);
    }

    // Before setChannelsCount the count is one but there is no record to edit.
    void nothingToEditBeforeRecords()
    {
        PowerSupplyPinnedWidget mini;
        QSignalSpy output(&mini, &PowerSupplyPinnedWidget::outputChanged);
        auto *box = child<VekDoubleSpinBox>(mini, "voltageVekDoubleSpinBox");
        box->selectAll();
        QTest::keyClicks(box, "5");
        press(mini, "stopStartModeToolButton");
        mini.setVoltage(1.0);
        mini.setCurrent(1.0);
        mini.setEnable(false);
        mini.setCurrentChannel(0);
        mini.setOutputOption(0, supplyOptions(3.0));
        mini.setSynchronizeOption(0, supplyOptions(3.0));
        mini.setOutputOption(-1, supplyOptions(3.0));
        // Typing, the button press, every setter and the option calls for channel 0 or −1 all stay
        // silent, and the channel label stays at 0.
        QCOMPARE(output.count(), 0);
        QCOMPARE(text(mini, "currentChannelLabel"), QStringLiteral("0"));
    }

    void languageChangeKeepsTheChannelNumber()
    {
        PowerSupplyPinnedWidget mini;
        fill(mini, 3);
        mini.setCurrentChannel(2);
        mini.setCurrentValues(2, 5.0, 0.25);
        MarkingTranslator translator;
        // Texts translated through MarkingTranslator come back with a leading ~, as the expected
        // texts show. Sending the posted LanguageChange makes the widget retranslate.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        // The channel number and the measured voltage survive retranslation, while the unit label
        // and the marks take the translated texts.
        QCOMPARE(text(mini, "currentChannelLabel"), QStringLiteral("3"));
        QCOMPARE(text(mini, "voltageViewLabel"), QStringLiteral("5.00"));
        QCOMPARE(text(mini, "label"), QStringLiteral("~V"));
        mini.setOverMode(2, PowerSupplyConstantCurrent);
        QCOMPARE(text(mini, "overCurrentViewLabel"), QStringLiteral("~CC "));
        // Removing the translator keeps its marking out of the tests that follow in the same run.
        QCoreApplication::removeTranslator(&translator);
    }
};

QTEST_MAIN(TestPowerSupplyPinnedWidget)
#include "tst_powersupplypinnedwidget.moc"
