// A click on another control of a panel or a miniature ends an edit left open in a number box
// as Enter ends it, before the control acts: a power or run button acts on the numbers the panel
// shows, a channel's enable too, and a change of function, of waveform mode or of the channel
// shown starts from the number typed. Each row is a bound view on the simulated bench, an edit
// in a box, and a click on one control in an active window; then what the module was told and
// what the box shows. The click leaves the focus where a person's would: on the control when it
// takes the focus, with the page around the panel when that takes it, and in the box otherwise.

#include "assets/assets.h"
#include "functiongenerator/support/generatortesthelpers.h"
#include "hardware/modules/kt220/kt220module.h"
#include "hardware/modules/kw7/kw7module.h"
#include "resources/kt220resource.h"
#include "resources/kw7functiongeneratorresource.h"
#include "resources/resourcedependence.h"
#include "ui/pagescrollarea.h"
#include "views/functiongenerator/functiongeneratorview.h"
#include "views/powersupply/powersupplyview.h"

#include "simbench/simcontrol.h"
#include "vekwidgets/vekdoublespinbox.h"
#include "vekwidgets/vekmultiswitch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

const char *const SupplyPath = "TCPIP0::192.168.1.20::INSTR";

// Where a click on the control leaves the focus.
enum class Focus {
    Own, // the control takes it, as it does by default
    None, // the control takes none, as where a click gives the focus to text boxes only
    Page, // the panel lies in the workspace's page, which takes it for a control that takes none
};

// The last value the driver was given for the channel's output by the call, the channel being
// its first argument and the value the argument at index; NaN when none.
double lastSent(const char *function, const std::string &channel, std::size_t index)
{
    double value = qQNaN();
    for (const simbench::CallRecord &call : simbench::callLog(function)) {
        if (call.args.size() > index && call.args.at(0) == channel)
            value = QString::fromStdString(call.args.at(index)).toDouble();
    }
    return value;
}

// Empties the box key by key, as a person with Backspace does, or types the text over all.
void openEdit(QDoubleSpinBox *box, const QString &edit, const QString &typed)
{
    QTest::mouseClick(box->findChild<QLineEdit *>(), Qt::LeftButton);
    QTRY_VERIFY(box->hasFocus());
    if (edit == QLatin1String("emptied")) {
        QTest::keyClick(box, Qt::Key_End);
        for (int i = box->text().size(); i > 0; --i)
            QTest::keyClick(box, Qt::Key_Backspace);
    } else {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, typed);
    }
    QVERIFY(qobject_cast<VekDoubleSpinBox *>(box)->isTyped());
}

// Shows the form active, as a window of its own or in a page as the workspace shows the
// maximized view's; the view keeps the form, so the page gives it back when it goes.
class Shown
{
public:
    Shown(QWidget *form, Focus focus)
        : m_form(form)
    {
        QWidget *window = form;
        if (focus == Focus::Page) {
            m_page = std::make_unique<PageScrollArea>();
            m_page->setWidget(form);
            // The whole form in sight, as in the window: a click the page is to take lands
            // inside it.
            m_page->resize(form->sizeHint().expandedTo(QSize(1280, 800)));
            QVERIFY(m_page->focusPolicy() & Qt::ClickFocus);
            window = m_page.get();
        }
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    ~Shown()
    {
        if (m_page)
            m_page->takeWidget();
        m_form->hide();
    }

private:
    QWidget *m_form;
    std::unique_ptr<PageScrollArea> m_page;
};

// The control's part a person clicks: a switch of positions is pressed on the position.
QWidget *clickedPart(QWidget *form, const QString &control, Focus focus)
{
    QWidget *part = child<QWidget>(form, qPrintable(control));
    if (auto *positions = qobject_cast<VekMultiSwitch *>(part))
        part = positions->findChildren<QPushButton *>().at(1);
    if (focus == Focus::None)
        part->setFocusPolicy(Qt::TabFocus);
    return part;
}

// Where a person clicks the control: a check box on its box, which alone of a wide one takes the
// click; anything else in its middle.
QPoint clickPoint(QWidget *control)
{
    auto *box = qobject_cast<QCheckBox *>(control);
    if (!box)
        return control->rect().center();
    QStyleOptionButton option;
    option.initFrom(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
}

QString focusName(Focus focus)
{
    switch (focus) {
    case Focus::Own:
        return QString();
    case Focus::None:
        return QStringLiteral(", no click focus");
    case Focus::Page:
        return QStringLiteral(", in the page");
    }
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(Focus)

class TestActingButtons : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        initPraluneAssets();
    }

    void supplyControls_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("control");
        QTest::addColumn<Focus>("focus");
        QTest::addColumn<bool>("onBefore");
        QTest::addColumn<bool>("onAfter");
        QTest::addColumn<QString>("edit");
        const struct
        {
            const char *where;
            const char *control;
            Focus focus;
            bool onBefore;
            bool onAfter;
        } controls[] = {
                {"miniature", "stopStartModeToolButton", Focus::Own, false, true},
                // The supply has one channel: the arrows change nothing but the edit.
                {"miniature", "currentChannelIncreaseButton", Focus::Own, false, false},
                {"miniature", "currentChannelDecreaseButton", Focus::Own, false, false},
                {"panel", "stopStartModeToolButton", Focus::Own, false, true},
                {"panel", "stopStartModeToolButton", Focus::Page, false, true},
                {"panel", "startModePushButton", Focus::Own, false, true},
                {"panel", "startModePushButton", Focus::None, false, true},
                {"panel", "stopModePushButton", Focus::Own, true, false},
                {"panel", "stopModePushButton", Focus::None, true, false},
        };
        for (const auto &c : controls) {
            for (const char *edit : {"typed", "emptied"}) {
                QTest::addRow("%s %s%s, %s", c.where, c.control, qPrintable(focusName(c.focus)),
                              edit)
                        << c.where << c.control << c.focus << c.onBefore << c.onAfter << edit;
            }
        }
    }

    // Supply at 5 V and 0.5 A, its output off or on; 7 V typed or the box emptied, no Enter;
    // then the control. The supply holds what the box then shows, 7 V or back to 5 V, and an
    // output switched on gets it at once.
    void supplyControls()
    {
        QFETCH(QString, where);
        QFETCH(QString, control);
        QFETCH(Focus, focus);
        QFETCH(bool, onBefore);
        QFETCH(bool, onAfter);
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
        {
            const Shown window(form, focus);
            if (QTest::currentTestFailed())
                return;
            if (onBefore) {
                QTest::mouseClick(child<QAbstractButton>(form, "startModePushButton"),
                                  Qt::LeftButton);
                QVERIFY(supply->outputOptions(0).enabled);
            }
            QWidget *clicked = clickedPart(form, control, focus);

            openEdit(voltage, edit, QStringLiteral("7"));
            simbench::clearCallLog();
            QTest::mouseClick(clicked, Qt::LeftButton, {}, clickPoint(clicked));
            const double expected = edit == QLatin1String("typed") ? 7.0 : 5.0;
            QCOMPARE(voltage->value(), expected);
            QCOMPARE(voltage->text(), voltage->textFromValue(expected));
            QVERIFY(!qobject_cast<VekDoubleSpinBox *>(voltage)->isTyped());
            QCOMPARE(supply->outputOptions(0).voltage, expected);
            QCOMPARE(supply->outputOptions(0).enabled, onAfter);
            if (onAfter) {
                QCOMPARE(lastSent("zqvolta_ConfigureOutputEnabled", "1", 1), 1.0);
                QCOMPARE(QString::fromStdString(simbench::settings(SupplyPath).at("voltage"))
                                 .toDouble(),
                         expected);
            } else if (onBefore) {
                QCOMPARE(lastSent("zqvolta_ConfigureOutputEnabled", "1", 1), 0.0);
            }
        }

        resource.reset();
        supply.reset();
        view.reset();
        module->close();
    }

    void generatorControls_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("control");
        QTest::addColumn<Focus>("focus");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("edit");
        const struct
        {
            const char *where;
            const char *control;
            Focus focus;
            bool playing;
        } controls[] = {
                {"miniature", "controlToolButton", Focus::Own, false},
                {"miniature", "controlToolButton", Focus::Own, true},
                {"miniature", "channel1CheckBox", Focus::Own, true},
                {"miniature", "channel1CheckBox", Focus::None, true},
                {"miniature", "channel2CheckBox", Focus::Own, true},
                {"miniature", "channel2CheckBox", Focus::None, true},
                {"panel", "immediateStartButton", Focus::Own, false},
                {"panel", "delayedStartButton", Focus::Own, false},
                {"panel", "triggerStartButton", Focus::Own, false},
                {"panel", "stopButton", Focus::Own, true},
                {"panel", "channel1CheckBox", Focus::Own, true},
                {"panel", "channel1CheckBox", Focus::None, true},
                {"panel", "channel2CheckBox", Focus::Own, true},
                {"panel", "channel2CheckBox", Focus::None, true},
                {"panel", "channelMultiSwitch", Focus::Own, true},
                {"panel", "channelMultiSwitch", Focus::Page, true},
                {"panel", "triangularToolButton", Focus::Own, true},
                {"panel", "triangularToolButton", Focus::Page, true},
                {"panel", "awgToolButton", Focus::Own, true},
                {"panel", "awgToolButton", Focus::Page, true},
        };
        for (const auto &c : controls) {
            for (const char *edit : {"typed", "emptied"}) {
                QTest::addRow("%s%s %s%s, %s", c.where, c.playing ? ", playing" : "", c.control,
                              qPrintable(focusName(c.focus)), edit)
                        << c.where << c.control << c.focus << c.playing << edit;
            }
        }
    }

    // Generator playing a 2000 Hz sine or stopped; 0.01 Hz typed (below the sine's least
    // frequency) or the box emptied key by key (which sent 200, 20 and 2 on the way), no Enter;
    // then the control. The edit ends as Enter ends it: typed, the box corrects it to the sine's
    // least frequency, and each function holds that or its own least; emptied, the box goes back
    // to 2000 Hz. The module gets what the box shows.
    void generatorControls()
    {
        QFETCH(QString, where);
        QFETCH(QString, control);
        QFETCH(Focus, focus);
        QFETCH(bool, playing);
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
        const bool panel = where == QLatin1String("panel");
        QWidget *form = panel ? view->fullScreenUserInterface() : view->pinnedUserInterface();
        auto *box = child<QDoubleSpinBox>(
                form, panel ? "frequencyDoubleSpinBox" : "frequencyChannel1DoubleSpinBox");
        child<QComboBox>(form, panel ? "frequencyUnitsComboBox" : "frequencyChannel1UnitsComboBox")
                ->setCurrentIndex(0);
        box->setValue(2000.0);
        if (playing)
            generator->start(FunctionGeneratorStartType::Immediate);
        QCOMPARE(generator->standardFunctionOptions(0).sineOptions.frequency, 2000.0);
        {
            const Shown window(form, focus);
            if (QTest::currentTestFailed())
                return;
            QWidget *clicked = clickedPart(form, control, focus);

            openEdit(box, edit, QStringLiteral("0.01"));
            const double expected = edit == QLatin1String("typed") ? box->minimum() : 2000.0;
            simbench::clearCallLog();
            QTest::mouseClick(clicked, Qt::LeftButton, {}, clickPoint(clicked));
            generator->sendPending(); // what the apply timer sends while it plays
            QVERIFY(!qobject_cast<VekDoubleSpinBox *>(box)->isTyped());
            // The control acted.
            if (control == QLatin1String("triangularToolButton"))
                QCOMPARE(generator->standardFunction(0),
                         FunctionGeneratorStandardFunction::Triangular);
            if (control == QLatin1String("awgToolButton"))
                QCOMPARE(generator->mode(), FunctionGeneratorMode::ArbitraryWaveform);
            if (control.startsWith(QLatin1String("channel"))
                && control.endsWith(QLatin1String("CheckBox")))
                QVERIFY(!generator->isChannelEnable(control.at(7).digitValue() - 1));

            const FunctionGeneratorStartardFunctionOptions held =
                    generator->standardFunctionOptions(0);
            QCOMPARE(held.sineOptions.frequency, expected);
            const FunctionGeneratorValueLimits triangle = held.triangluarOptions.frequency_limits;
            const double triangular = qBound(triangle.min, expected, triangle.max);
            QCOMPARE(held.triangluarOptions.frequency, triangular);
            // A sine that plays on channel 1 is told at once; a stopped module at its start.
            if (generator->state() != FunctionGeneratorStartType::Stopped
                && generator->mode() == FunctionGeneratorMode::StandardFunctions
                && generator->standardFunction(0) == FunctionGeneratorStandardFunction::Sine
                && generator->isChannelEnable(0))
                QCOMPARE(lastSent("zqkw7_config_afg", "0", 2), expected);

            if (control == QLatin1String("channelMultiSwitch")) {
                // The box shows the second channel now; back on the first, it shows the first's.
                auto *channels = child<VekMultiSwitch>(form, "channelMultiSwitch");
                QCOMPARE(channels->state(), 1);
                QCOMPARE(box->value(), 2000.0);
                QTest::mouseClick(channels->findChildren<QPushButton *>().at(0), Qt::LeftButton);
            }
            const double shown =
                    control == QLatin1String("triangularToolButton") ? triangular : expected;
            QCOMPARE(box->value(), shown);
            QCOMPARE(box->text(), box->textFromValue(shown));
        }

        resource.reset();
        made.reset();
        generator.reset();
        module.reset();
    }
};

QTEST_MAIN(TestActingButtons)
#include "tst_actingbuttons.moc"
