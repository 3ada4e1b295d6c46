// The buttons that act on an instrument act on what their panel shows: an edit left open in a
// number box is ended as Enter ends it before the button acts. Each row is a bound view on the
// simulated bench, an edit in a box, and a click on one button; then what the module was told
// and what the box shows.

#include "assets/assets.h"
#include "functiongenerator/support/generatortesthelpers.h"
#include "hardware/modules/kt220/kt220module.h"
#include "hardware/modules/kw7/kw7module.h"
#include "resources/kt220resource.h"
#include "resources/kw7functiongeneratorresource.h"
#include "resources/resourcedependence.h"
#include "views/functiongenerator/functiongeneratorview.h"
#include "views/powersupply/powersupplyview.h"

#include "simbench/simcontrol.h"
#include "vekwidgets/vekdoublespinbox.h"
#include "vekwidgets/vekmultiswitch.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

const char *const SupplyPath = "TCPIP0::192.168.1.20::INSTR";

// The last value the driver was given for the channel's output by the call, the channel being
// its first argument and the value the argument at index; NaN when none.
double lastSent(const char *function, const std::string &channel, std::size_t index,
                const std::string &kind = std::string())
{
    double value = qQNaN();
    for (const simbench::CallRecord &call : simbench::callLog(function)) {
        if (call.args.size() <= index || call.args.at(0) != channel)
            continue;
        if (!kind.empty() && call.args.at(1) != kind)
            continue;
        value = QString::fromStdString(call.args.at(index)).toDouble();
    }
    return value;
}

// Empties the box key by key, as a person with Backspace does, or types the text over all.
void openEdit(QDoubleSpinBox *box, const QString &edit, const QString &typed)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTRY_VERIFY(box->hasFocus());
    if (edit == QLatin1String("emptied")) {
        QTest::keyClick(box, Qt::Key_End);
        for (int i = box->text().size(); i > 0; --i)
            QTest::keyClick(box, Qt::Key_Backspace);
    } else {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, typed);
    }
}

// Shows the widget as a window of its own, active, as the workspace shows it.
void showActive(QWidget *widget)
{
    widget->show();
    QApplication::setActiveWindow(widget);
    QVERIFY(QTest::qWaitForWindowActive(widget));
}

} // namespace

class TestActingButtons : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        initPraluneAssets();
    }

    void supplyPower_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("edit");
        const struct
        {
            const char *where;
            const char *button;
        } buttons[] = {{"miniature", "stopStartModeToolButton"},
                       {"panel", "stopStartModeToolButton"},
                       {"panel", "startModePushButton"}};
        for (const auto &b : buttons) {
            for (const char *edit : {"typed", "emptied"})
                QTest::addRow("%s %s, %s", b.where, b.button, edit) << b.where << b.button << edit;
        }
    }

    // Supply at 5 V and 0.5 A, output off; 7 V typed or the box emptied, no Enter; the power
    // button: the output goes on at what the box then shows, 7 V or back to 5 V.
    void supplyPower()
    {
        QFETCH(QString, where);
        QFETCH(QString, button);
        QFETCH(QString, edit);
        simbench::reset();
        const std::string bench = std::string("[") + SupplyPath
                + "]\ninterface = TCPIP\nmanufacturer = 0xE76\nmodel = 0x10D\n"
                  "idn = ZQVOLTA,KT220,00001,1.0\nlock = grant\nkind = powersupply\nload = 10\n";
        std::string error;
        QVERIFY2(simbench::loadBenchText(bench, &error), error.c_str());
        auto module = std::make_unique<KT220Module>(nullptr);
        module->setPath(QString::fromLatin1(SupplyPath));
        QCOMPARE(module->init(), 0);
        auto supply = std::make_shared<KT220Resource>();
        QVERIFY(supply->getDependencies()->first());
        supply->getDependencies()->setModule(module.get());
        QVERIFY(supply->create());
        auto view = std::make_unique<PowerSupplyView>();
        std::shared_ptr<ResourceInterface> resource = supply;
        view->setResource(resource);
        QWidget *form = where == QLatin1String("panel") ? view->fullScreenUserInterface()
                                                        : view->pinnedUserInterface();
        auto *voltage = child<QDoubleSpinBox>(form, "voltageVekDoubleSpinBox");
        child<QDoubleSpinBox>(form, "currentVekDoubleSpinBox")->setValue(0.5);
        voltage->setValue(5.0);
        showActive(form);

        openEdit(voltage, edit, QStringLiteral("7"));
        simbench::clearCallLog();
        QTest::mouseClick(child<QAbstractButton>(form, qPrintable(button)), Qt::LeftButton);
        const double expected = edit == QLatin1String("typed") ? 7.0 : 5.0;
        QCOMPARE(lastSent("zqvolta_ConfigureOutputEnabled", "1", 1), 1.0);
        QCOMPARE(QString::fromStdString(simbench::settings(SupplyPath).at("voltage")).toDouble(),
                 expected);
        QCOMPARE(voltage->value(), expected);
        QCOMPARE(voltage->text(), voltage->textFromValue(expected));
        QVERIFY(!qobject_cast<VekDoubleSpinBox *>(voltage)->isTyped());

        form->hide();
        resource.reset();
        supply.reset();
        view.reset();
        module->close();
    }

    void generatorControls_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("edit");
        const struct
        {
            const char *where;
            const char *button;
        } buttons[] = {{"miniature", "controlToolButton"},
                       {"miniature, playing", "controlToolButton"},
                       {"panel", "immediateStartButton"},
                       {"panel", "delayedStartButton"},
                       {"panel, playing", "stopButton"},
                       {"panel, playing", "channelMultiSwitch"},
                       {"panel, playing", "triangularToolButton"}};
        for (const auto &b : buttons) {
            for (const char *edit : {"typed", "emptied"})
                QTest::addRow("%s %s, %s", b.where, b.button, edit) << b.where << b.button << edit;
        }
    }

    // Generator at 2000 Hz; 0.01 Hz typed (below its least frequency) or the box emptied key by
    // key (which sent 200, 20 and 2 on the way), no Enter; then a run button, the channel switch
    // or a function. A run button ends the edit as Enter does: emptied, the box goes back to
    // 2000 Hz; typed, it takes its least frequency. A change of channel or function drops the
    // edit: 2000 Hz. The module ends where the box does.
    void generatorControls()
    {
        QFETCH(QString, where);
        QFETCH(QString, button);
        QFETCH(QString, edit);
        simbench::reset();
        auto module = std::make_unique<KW7Module>();
        auto generator = std::make_shared<KW7FunctionGeneratorResource>();
        QVERIFY(generator->getDependencies()->first());
        generator->getDependencies()->setModule(module.get());
        QVERIFY(generator->create());
        auto made = std::make_unique<FunctionGeneratorView>();
        ViewInterface *view = made.get();
        std::shared_ptr<ResourceInterface> resource = generator;
        view->setResource(resource);
        const bool panel = where.startsWith(QLatin1String("panel"));
        QWidget *form = panel ? view->fullScreenUserInterface() : view->pinnedUserInterface();
        auto *box = child<QDoubleSpinBox>(
                form, panel ? "frequencyDoubleSpinBox" : "frequencyChannel1DoubleSpinBox");
        child<QComboBox>(form, panel ? "frequencyUnitsComboBox" : "frequencyChannel1UnitsComboBox")
                ->setCurrentIndex(0);
        box->setValue(2000.0);
        if (where.endsWith(QLatin1String("playing")))
            generator->start(FunctionGeneratorStartType::Immediate);
        QCOMPARE(generator->standardFunctionOptions(0).sineOptions.frequency, 2000.0);
        showActive(form);

        openEdit(box, edit, QStringLiteral("0.01"));
        const bool change = button == QLatin1String("channelMultiSwitch")
                || button == QLatin1String("triangularToolButton");
        const double expected = edit == QLatin1String("typed") && !change ? box->minimum() : 2000.0;
        QWidget *control = child<QWidget>(form, qPrintable(button));
        if (button == QLatin1String("channelMultiSwitch"))
            control = control->findChildren<QPushButton *>().at(1);
        QTest::mouseClick(control, Qt::LeftButton);
        const FunctionGeneratorStartardFunctionOptions held = generator->standardFunctionOptions(0);
        QCOMPARE(held.sineOptions.frequency, expected);
        // The triangle has a least frequency of its own.
        if (expected == 2000.0)
            QCOMPARE(held.triangluarOptions.frequency, expected);
        // A stopped module is told at its next start.
        if (generator->state() != FunctionGeneratorStartType::Stopped)
            QCOMPARE(lastSent("zqkw7_config_afg", "0", 2), expected);
        if (button == QLatin1String("channelMultiSwitch")) {
            // The box shows the second channel now; back on the first, it shows the first's.
            auto *channels = child<VekMultiSwitch>(form, "channelMultiSwitch");
            QCOMPARE(channels->state(), 1);
            QTest::mouseClick(channels->findChildren<QPushButton *>().at(0), Qt::LeftButton);
        }
        QCOMPARE(box->value(), expected);
        QCOMPARE(box->text(), box->textFromValue(expected));

        form->hide();
        resource.reset();
        made.reset();
        generator.reset();
        module.reset();
    }
};

QTEST_MAIN(TestActingButtons)
#include "tst_actingbuttons.moc"
