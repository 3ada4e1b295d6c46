/*
 * Checks that the function generator's full-screen panel, pinned miniature and settings page agree
 * with a KW7 generator resource and with the calls recorded by simbench. Each test makes views
 * through makeView() and a fresh module and generator through generator(). It drives the widgets
 * with clicks, keys and setters, then compares widget values, the generator's held options and the
 * simbench call log. cleanup() drops the generator before the module, because the generator was
 * handed a raw pointer to the module.
 */
#include "tests/views/support/screenshotlooks.h"
#include "views/functiongenerator/functiongeneratorview.h"

#include "app/options.h"
#include "app/translationloader.h"
#include "assets/assets.h"
#include "hardware/modules/kw7/kw7module.h"
#include "orvexplotwidget/orvexplotwidget.h"
#include "resources/functiongeneratorawgfilescollection.h"
#include "resources/kw7functiongeneratorresource.h"
#include "resources/resourcedependence.h"
#include "resources/resourcestate.h"
#include "simbench/simcontrol.h"
#include "support/generatortesthelpers.h"
#include "tests/resources/support/standarderror.h"
#include "tests/views/support/modalanswers.h"
#include "ui/viewfactory.h"
#include "vekwidgets/vekmultiswitch.h"
#include "views/functiongenerator/functiongeneratorimpedancelistmodel.h"
#include "views/functiongenerator/functiongeneratorsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>

#include <cmath>
#include <memory>

namespace {

// Names the generator's view but is no generator.
class ImpostorResource : public ResourceInterface
{
public:
    // Its type differs from the generator's while viewType() matches the generator view, so a view
    // may be handed it but finds no generator behind it.
    QString type() const override { return QStringLiteral("Impostor"); }
    QString viewType() const override { return FunctionGeneratorView::staticViewType(); }
    bool create() override { return true; }
};

} // namespace

// The module and generator live in members so that the KW7-specific calls in the tests reach the
// same object the views are bound to.
class TestFunctionGeneratorView : public QObject
{
    Q_OBJECT
private:
    // Owned here alone; the generator only receives the raw pointer through setModule(), so this
    // must outlive m_generator.
    std::unique_ptr<KW7Module> m_module;
    std::shared_ptr<KW7FunctionGeneratorResource> m_generator;

    // Each call starts over: the simbench state, the module and the generator are all replaced,
    // and a failed step ends the whole run through qFatal.
    std::shared_ptr<ResourceInterface> generator()
    {
        // Resetting first keeps call logs and forced failures set by an earlier test from reaching
        // this one.
        simbench::reset();
        // Released before the module is replaced, since the old generator still points at the old
        // module.
        m_generator.reset();
        m_module = std::make_unique<KW7Module>();
        m_generator = std::make_shared<KW7FunctionGeneratorResource>();
        // first() must succeed before setModule() can be called on the dependencies.
        if (!m_generator->getDependencies()->first())
            qFatal("no dependencies");
        m_generator->getDependencies()->setModule(m_module.get());
        if (!m_generator->create())
            qFatal("generator not created");
        return m_generator;
    }

    // qobject_cast yields null if the factory's object is no ViewInterface, which unboundViews
    // checks; the unique_ptr then owns the view.
    static std::unique_ptr<ViewInterface> makeView()
    {
        ViewFactory factory;
        return std::unique_ptr<ViewInterface>(qobject_cast<ViewInterface *>(
                factory.create(FunctionGeneratorView::staticViewType())));
    }

private slots:
    void initTestCase()
    {
        // Test mode keeps QStandardPaths locations, and so the settings state file the page
        // writes, out of the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        initPraluneAssets();
    }

    // The generator goes first, for the same reason as in generator().
    void cleanup()
    {
        m_generator.reset();
        m_module.reset();
    }

    // A view with no generator, or with a resource that is no generator, reports an error, ignores
    // that resource's errors, and still builds its panel once and reuses it.
    void unboundViews()
    {
        auto view = makeView();
        QVERIFY(view);
        QVERIFY(view->isError());
        std::shared_ptr<ResourceInterface> impostor = std::make_shared<ImpostorResource>();
        view->setResource(impostor);
        QVERIFY(view->isError());
        QSignalSpy errors(view.get(), &ViewInterface::errorOccured);
        // The view did not bind the impostor, so its error must not be forwarded.
        emit impostor->errorOccured();
        QCOMPARE(errors.count(), 0);
        std::shared_ptr<ResourceInterface> none;
        // A null resource must be accepted without a crash.
        view->setResource(none);
        QVERIFY(view->fullScreenUserInterface());
        // Repeated calls hand back the same widget rather than building a new one.
        QCOMPARE(view->fullScreenUserInterface(), view->fullScreenUserInterface());
    }

    // Widgets built before and after binding, and a second binding, end the same way.
    void runningStateAndMirroring_data()
    {
        // Three rows: bind then build, build then bind, and bind twice.
        QTest::addColumn<bool>("widgetsFirst");
        QTest::addColumn<bool>("bindTwice");
        QTest::newRow("bound first") << false << false;
        QTest::newRow("widgets first") << true << false;
        QTest::newRow("bound twice") << false << true;
    }

    void runningStateAndMirroring()
    {
        QFETCH(bool, widgetsFirst);
        QFETCH(bool, bindTwice);
        auto view = makeView();
        std::shared_ptr<ResourceInterface> resource = generator();
        // Started before binding, so the view has to read the running state when it binds or
        // builds, not wait for a change.
        m_generator->start(FunctionGeneratorStartType::Delayed);
        if (widgetsFirst) {
            view->fullScreenUserInterface();
            view->pinnedUserInterface();
        }
        view->setResource(resource);
        // The single stop and start calls counted below also show that a second binding leaves no
        // duplicate connections.
        if (bindTwice)
            view->setResource(resource);
        QWidget *panel = view->fullScreenUserInterface();
        QWidget *pinned = view->pinnedUserInterface();
        QVERIFY(!view->isError());
        QVERIFY(child<QToolButton>(panel, "delayedStartButton")->isChecked());
        auto *power = child<QToolButton>(pinned, "controlToolButton");
        QVERIFY(power->isChecked());

        // The miniature's power button stops the generator once; the panel follows.
        simbench::clearCallLog();
        power->click();
        QCOMPARE(m_generator->state(), FunctionGeneratorStartType::Stopped);
        // Exactly one stop call: two would mean both the miniature and the panel forwarded the
        // click.
        QCOMPARE(simbench::callLog("zqkw7_stop").size(), size_t(1));
        QVERIFY(!child<QToolButton>(panel, "delayedStartButton")->isChecked());

        // A start on the panel starts it once; the miniature follows.
        simbench::clearCallLog();
        panel->show();
        QTest::mouseClick(child<QToolButton>(panel, "immediateStartButton"), Qt::LeftButton);
        QCOMPARE(m_generator->state(), FunctionGeneratorStartType::Immediate);
        // One configure-and-start call for one click.
        QCOMPARE(simbench::callLog("zqkw7_config_start").size(), size_t(1));
        QVERIFY(power->isChecked());

        // A frequency typed on the miniature reaches the generator and the panel.
        child<QDoubleSpinBox>(pinned, "frequencyChannel1DoubleSpinBox")->setValue(3000);
        // The miniature's channel 1 box writes channel index 0 of the generator.
        QCOMPARE(m_generator->standardFunctionOptions(0).sineOptions.frequency, 3000.0);
        QCOMPARE(child<QDoubleSpinBox>(panel, "frequencyDoubleSpinBox")->value(), 3000.0);
        panel->hide();
    }

    // An offset typed on either function page is the channel's one offset: every box that
    // shows it, on both pages and on the miniature, shows what the generator holds, through
    // page and channel changes, and the module is configured with it.
    void offsetIsTheOneTheGeneratorHolds()
    {
        auto view = makeView();
        std::shared_ptr<ResourceInterface> resource = generator();
        view->setResource(resource);
        QWidget *panel = view->fullScreenUserInterface();
        QWidget *pinned = view->pinnedUserInterface();
        // The panel's size for these tests, the same one the screenshots use.
        panel->resize(1288, 733);
        panel->show();
        // Focus set in a window that is not active does not take effect, so the keys typed below
        // would miss the box.
        QApplication::setActiveWindow(panel);
        QVERIFY(QTest::qWaitForWindowActive(panel));
        auto *standardBox = child<QDoubleSpinBox>(panel, "dcOffsetDoubleSpinBox");
        auto *waveformBox = child<QDoubleSpinBox>(panel, "awgDCOffsetDoubleSpinBox");
        // Ctrl+A selects the box's whole text so the typed text replaces it, and Return ends the
        // edit as a user would.
        const auto type = [](QDoubleSpinBox *box, const QString &text) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, text);
            QTest::keyClick(box, Qt::Key_Return);
        };
        // The three boxes that show one channel's offset: standard page, waveform page and the
        // miniature box for that channel.
        const auto shown = [&](unsigned channel) {
            const char *mini = channel == 0 ? "dcOffsetChannel1DoubleSpinBox"
                                            : "dcOffsetChannel2DoubleSpinBox";
            return QList<double>({standardBox->value(), waveformBox->value(),
                                  child<QDoubleSpinBox>(pinned, mini)->value()});
        };
        // The held offset repeated three times, so one QCOMPARE against shown() checks every box.
        const auto held = [&](unsigned channel) {
            const double offset = m_generator->outputOptions(channel).offset;
            return QList<double>({offset, offset, offset});
        };
        auto *channels = child<VekMultiSwitch>(panel, "channelMultiSwitch");

        type(standardBox, QStringLiteral("0.5"));
        QCOMPARE(m_generator->outputOptions(0).offset, 0.5);
        QCOMPARE(shown(0), held(0));
        QTest::mouseClick(child<QToolButton>(panel, "awgToolButton"), Qt::LeftButton);
        // Switching to the waveform page must not change what the boxes show.
        QCOMPARE(shown(0), held(0));

        type(waveformBox, QStringLiteral("0.2"));
        QCOMPARE(m_generator->outputOptions(0).offset, 0.2);
        QCOMPARE(shown(0), held(0));
        // State 1 selects the second channel, index 1 in the generator.
        channels->setState(1);
        QCOMPARE(shown(1), held(1));
        QTest::mouseClick(child<QToolButton>(panel, "sineToolButton"), Qt::LeftButton);
        QCOMPARE(shown(1), held(1));
        type(standardBox, QStringLiteral("-0.3"));
        QCOMPARE(m_generator->outputOptions(1).offset, -0.3);
        QCOMPARE(shown(1), held(1));
        channels->setState(0);
        QCOMPARE(shown(0), held(0));
        // The -0.3 typed on the second channel left the first channel's 0.2 alone.
        QCOMPARE(m_generator->outputOptions(0).offset, 0.2);

        // Cleared so that only the configuration calls made by this start are counted.
        simbench::clearCallLog();
        QTest::mouseClick(child<QToolButton>(panel, "immediateStartButton"), Qt::LeftButton);
        const auto calls = simbench::callLog("zqkw7_config_chan");
        // One channel configuration call per channel.
        QCOMPARE(calls.size(), size_t(2));
        for (const simbench::CallRecord &call : calls) {
            // In the logged arguments, index 1 holds the channel and index 5 the offset as text.
            const unsigned channel = unsigned(std::stoul(call.args.at(1)));
            QCOMPARE(QString::fromStdString(call.args.at(5)).toDouble(),
                     m_generator->outputOptions(channel).offset);
        }
        panel->hide();
    }

    // An error from the bound generator is forwarded once and greys out both the panel and the
    // miniature.
    void errorsDisableBothWidgets()
    {
        auto view = makeView();
        std::shared_ptr<ResourceInterface> resource = generator();
        view->setResource(resource);
        QSignalSpy errors(view.get(), &ViewInterface::errorOccured);
        emit resource->errorOccured();
        QCOMPARE(errors.count(), 1);
        QVERIFY(!view->fullScreenUserInterface()->isEnabled());
        QVERIFY(!view->pinnedUserInterface()->isEnabled());
    }

    // An impedance added on the settings page reaches an open panel when the page is hidden.
    void settingsReachTheOpenPanel()
    {
        auto view = makeView();
        std::shared_ptr<ResourceInterface> resource = generator();
        view->setResource(resource);
        QWidget *panel = view->fullScreenUserInterface();
        // A second, unbound view supplies the settings page, so the list reaches the panel through
        // the shared settings, not through a shared resource.
        auto second = makeView();
        QWidget *page = second->settingsUserInterface();
        page->show();
        // Unit index 1 scales the entry by 1000: 100 here becomes the 100000 Ω looked up below.
        child<QComboBox>(page, "impedansUnitsComboBox")->setCurrentIndex(1);
        child<QDoubleSpinBox>(page, "impedanceDoubleSpinBox")->setValue(100);
        child<QPushButton>(page, "addImpedanceButton")->click();
        // Hiding the page is what pushes the new list to open panels.
        page->hide();
        auto *impedances = panel->findChild<FunctionGeneratorImpedanceListModel *>();
        QVERIFY(impedances);
        QVERIFY(impedances->rowByValue(100000) >= 0);
        second.reset(); // the page's end stores the list
        FunctionGeneratorSettings reread;
        reread.restore();
        // The stored list holds only the value added, since the state file was emptied by no
        // earlier step here and test mode keeps it apart.
        QCOMPARE(reread.customImpedanceValues(), std::vector<double>({100000.0}));
    }

    // A value the panel's lists do not hold shows as none, and the user's next edit of another
    // output value leaves the generator with the value it holds.
    void unlistedValuesStay_data()
    {
        // Four stored values times three edits make twelve rows.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("edit");
        for (const char *value : {"impedance removed on the page", "impedance not listed",
                                  "sample rate 0", "sample rate not listed"})
            for (const char *edit : {"offset edit", "range step", "rate step"})
                QTest::addRow("%s, %s", value, edit) << value << edit;
    }

    void unlistedValuesStay()
    {
        QFETCH(QString, value);
        QFETCH(QString, edit);
        const bool impedance = value.startsWith(QLatin1String("impedance"));
        const bool removed = value == QLatin1String("impedance removed on the page");
        auto view = makeView();
        std::shared_ptr<ResourceInterface> resource = generator();
        // A copy of channel 0's options; the sampling rate set here is also what the end compares
        // against.
        FunctionGeneratorOutputOptions output = m_generator->outputOptions(0);
        // 600 Ω is not among the predefined 50 Ω and 1 MΩ, and a rate of 0 or 100 is outside the
        // panel's rate list.
        if (impedance)
            output.impedance = 600;
        else
            output.sampling_frequency = value == QLatin1String("sample rate 0") ? 0 : 100;
        m_generator->setOutputOptions(0, output);

        // 600 Ω is added on a settings page before the panel shows the generator.
        auto pageView = makeView();
        QWidget *page = pageView->settingsUserInterface();
        // Adding 600 Ω first lets the panel list it; removing it while it is the current value
        // then makes it unlisted.
        if (removed) {
            page->show();
            child<QDoubleSpinBox>(page, "impedanceDoubleSpinBox")->setValue(600);
            child<QPushButton>(page, "addImpedanceButton")->click();
            page->hide();
        }
        view->setResource(resource);
        QWidget *panel = view->fullScreenUserInterface();
        auto *label =
                child<QLabel>(panel, impedance ? "impedanceValueLabel" : "samplingValueLabel");
        if (removed) {
            // While listed, the value shows with its unit.
            QCOMPARE(label->text(), QStringLiteral("600 \u2126"));
            page->show();
            child<QPushButton>(page, "removeImpedanceButton")->click(); // 600 Ω is current
            page->hide();
        }
        // An unlisted value shows as an empty label, not as the nearest listed entry.
        QCOMPARE(label->text(), QString());

        if (edit == QLatin1String("offset edit")) {
            child<QDoubleSpinBox>(panel, "dcOffsetDoubleSpinBox")->setValue(1.5);
            QCOMPARE(m_generator->outputOptions(0).offset, 1.5);
        } else if (edit == QLatin1String("range step")) {
            child<QToolButton>(panel, "rangeLeftArrow")->click();
            // One step left lands on range 1.
            QCOMPARE(m_generator->outputOptions(0).range, 1u);
        } else {
            // Only the final check follows this edit: the rate in force must survive the step.
            child<QToolButton>(panel, "samplingLeftArrow")->click();
        }
        // The edit wrote back the whole output, and the unlisted impedance or rate in it must be
        // the one the generator already held.
        if (impedance)
            QCOMPARE(m_generator->outputOptions(0).impedance, 600.0);
        else
            QCOMPARE(m_generator->outputOptions(0).sampling_frequency, output.sampling_frequency);
    }

    // A stored frequency that is no usable number, on the current or the other channel: the
    // generator takes its own value back, and the panel draws both channels on a finite axis.
    void unusableStoredFrequency_data()
    {
        // Two channels times three unusable values make six rows.
        QTest::addColumn<unsigned>("channel");
        QTest::addColumn<QString>("stored");
        for (unsigned channel : {0u, 1u})
            for (const char *stored : {"nan", "inf", "-1000"})
                QTest::addRow("channel %u, %s", channel + 1, stored) << channel << stored;
    }

    void unusableStoredFrequency()
    {
        QFETCH(unsigned, channel);
        QFETCH(QString, stored);
        auto view = makeView();
        std::shared_ptr<ResourceInterface> resource = generator();
        ResourceState state;
        // Values turned into strings, so restoreState() reads them as it would read a file.
        for (const auto &[key, value] : m_generator->storeState())
            state[key] = value.toString();
        // The per-channel key carries the channel index as its suffix.
        state[QStringLiteral("standardFunctionOptions.sineOptions.frequency_%1").arg(channel)] =
                stored;
        // The restore's complaint goes to standard error; it is captured and left unchecked here.
        standardErrorOf([&] { m_generator->restoreState(state); });
        // The unusable value is replaced by the generator's own 2000 Hz.
        QCOMPARE(m_generator->standardFunctionOptions(channel).sineOptions.frequency, 2000.0);

        QWidget *panel = view->fullScreenUserInterface();
        panel->resize(1288, 733);
        view->setResource(resource);
        auto *plot = panel->findChild<OrvexPlotWidget *>(QStringLiteral("plotWidget"));
        QVERIFY(plot);
        // The axis spans 2.5 periods: 2.5 / 2000 Hz gives 0.00125 s.
        QCOMPARE(plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), 2.5 / 2000);
        // One curve per channel, each with data and only finite points.
        for (int i = 0; i < 2; ++i) {
            const QwtPlotCurve *curve = plot->curve(i);
            QVERIFY(curve->dataSize() > 0);
            for (size_t k = 0; k < curve->dataSize(); ++k)
                QVERIFY(std::isfinite(curve->sample(int(k)).x())
                        && std::isfinite(curve->sample(int(k)).y()));
        }
    }

    // Stored signals the panel would refuse (a NaN in the played column, a column of names) are
    // refused by the generator's restore already: the panel shows no file for either channel and
    // has nothing to complain of, and what it shows is what the generator holds.
    void refusedStoredSignalsAgree()
    {
        // The source files live in a temporary folder; addCopy() keeps copies of them in the
        // collection.
        QTemporaryDir dir;
        auto source = [&](const char *name, const QByteArray &bytes) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                qFatal("cannot write %s", name);
            return file.fileName();
        };
        // The collection is a single shared instance, emptied here and at the end so other tests
        // never see these files.
        FunctionGeneratorAwgFilesCollection &files =
                FunctionGeneratorAwgFilesCollection::instance();
        while (files.count() > 0)
            files.remove(0);
        // nan.csv has a NaN in column 0 and plain numbers in column 1; text.csv has names in
        // column 0 and numbers in column 1.
        const int nan = files.addCopy(source("nan.csv", "a;b\n1;5\nnan;6\n3;7\n"));
        const int text = files.addCopy(source("text.csv", "name;value\nfoo;1.0\nbar;2.0\n"));
        QVERIFY(nan >= 0 && text >= 0);

        auto view = makeView();
        std::shared_ptr<ResourceInterface> resource = generator();
        ResourceState state;
        for (const auto &[key, value] : m_generator->storeState())
            state[key] = value.toString();
        // Mode 1 with both channels enabled, each playing column 0 of a bad file.
        state[QStringLiteral("mode")] = QStringLiteral("1");
        state[QStringLiteral("channelsEnable_0")] = QStringLiteral("true");
        state[QStringLiteral("channelsEnable_1")] = QStringLiteral("true");
        state[QStringLiteral("awgOptions.file_0")] = files.file(nan);
        state[QStringLiteral("awgOptions.channel_0")] = QStringLiteral("0");
        state[QStringLiteral("awgOptions.file_1")] = files.file(text);
        state[QStringLiteral("awgOptions.channel_1")] = QStringLiteral("0");
        standardErrorOf([&] { m_generator->restoreState(state); });

        // Collects any message box the panel opens; none is expected.
        ModalAnswers modal;
        QWidget *panel = view->fullScreenUserInterface();
        view->setResource(resource);
        QCOMPARE(modal.messageBoxes().size(), 0);
        // -1 means the combo box selects no file.
        QCOMPARE(child<QComboBox>(panel, "awgDataFileComboBox")->currentIndex(), -1);
        for (unsigned ch = 0; ch < 2; ++ch)
            QCOMPARE(m_generator->AWGOptiuons(ch), FunctionGeneratorAWGOptions());
        // With no signal to play, neither channel can be checked or enabled.
        for (const char *name : {"channel1CheckBox", "channel2CheckBox"}) {
            const QCheckBox *box = child<QCheckBox>(panel, name);
            QVERIFY(!box->isChecked());
            QVERIFY(!box->isEnabled());
        }
        // Both files stay listed: each has a signal that plays.
        QCOMPARE(files.count(), 2);
        // The view goes before the files it could still refer to.
        view.reset();
        while (files.count() > 0)
            files.remove(0);
    }

    // Playing 2000 Hz, the user types 1500 and Enter, in the panel or the miniature; the device
    // refuses it and the generator goes into error. It still plays 2000 Hz, and that is what
    // every widget shows, greyed: the one that saw the error and a view made over it later.
    void refusedFrequencyIsNotShownAsSet_data()
    {
        // The refused value is typed either in the panel or in the miniature.
        QTest::addColumn<bool>("inPanel");
        QTest::newRow("typed in the panel") << true;
        QTest::newRow("typed in the miniature") << false;
    }

    void refusedFrequencyIsNotShownAsSet()
    {
        QFETCH(bool, inPanel);
        auto view = makeView();
        std::shared_ptr<ResourceInterface> resource = generator();
        view->setResource(resource);
        QWidget *panel = view->fullScreenUserInterface();
        QWidget *pinned = view->pinnedUserInterface();
        const auto frequencyBoxes = [](QWidget *form, bool isPanel) {
            return std::make_pair(child<QDoubleSpinBox>(form,
                                                        isPanel ? "frequencyDoubleSpinBox"
                                                                : "frequencyChannel1DoubleSpinBox"),
                                  child<QComboBox>(form,
                                                   isPanel ? "frequencyUnitsComboBox"
                                                           : "frequencyChannel1UnitsComboBox"));
        };
        // Both unit boxes set to Hz, so the typed 1500 means 1500 Hz.
        for (const bool isPanel : {true, false})
            frequencyBoxes(isPanel ? panel : pinned, isPanel).second->setCurrentIndex(0); // Hz
        m_generator->start(FunctionGeneratorStartType::Immediate);
        QCOMPARE(m_generator->state(), FunctionGeneratorStartType::Immediate);

        // From here every configuration call of this kind fails with the given code.
        simbench::failCall("zqkw7_config_afg", 1, -1073807339, simbench::Always);
        QDoubleSpinBox *typedIn = frequencyBoxes(inPanel ? panel : pinned, inPanel).first;
        QTest::keyClick(typedIn, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(typedIn, QStringLiteral("1500"));
        QTest::keyClick(typedIn, Qt::Key_Return);
        m_generator->sendPending(); // the apply tick
        const auto refused = simbench::callLog("zqkw7_config_afg");
        QVERIFY(!refused.empty());
        // Argument 2 of the last refused call is the typed 1500, so the value did reach the device
        // before it was refused.
        QCOMPARE(std::stod(refused.back().args.at(2)), 1500.0);
        QVERIFY(view->isError());
        QVERIFY(!panel->isEnabled());
        // The generator keeps the frequency it plays, not the one the device refused.
        QCOMPARE(m_generator->standardFunctionOptions(0).sineOptions.frequency, 2000.0);

        // A view made after the error must also show 2000 Hz and be greyed.
        auto later = makeView();
        later->setResource(resource);
        const struct
        {
            const char *name;
            QWidget *form;
            bool isPanel;
        } shown[] = {
                {"panel", panel, true},
                {"miniature", pinned, false},
                {"panel made later", later->fullScreenUserInterface(), true},
                {"miniature made later", later->pinnedUserInterface(), false},
        };
        for (const auto &where : shown) {
            const auto [box, units] = frequencyBoxes(where.form, where.isPanel);
            // The box value is scaled by 1000 per unit step, with no selection read as Hz: 2 at
            // index 1 gives 2000 Hz.
            const double hertz = box->value()
                    * std::pow(1000.0, units->currentIndex() < 0 ? 0 : units->currentIndex());
            QVERIFY2(std::abs(hertz - 2000.0) < 1e-6,
                     qPrintable(QStringLiteral("%1: %2 %3")
                                        .arg(where.name, box->text(), units->currentText())));
            QVERIFY2(!where.form->isEnabled(), where.name);
        }

        // The preview draws what plays, 2.5 periods of 2000 Hz, in grey, made early or late,
        // and stays grey in the other theme.
        const int theme = load_from_cache().color_theme;
        const auto restoreTheme = qScopeGuard([theme] { setTheme(theme); });
        // The other theme is taken as 1 - theme.
        for (const int shownTheme : {theme, 1 - theme}) {
            setTheme(shownTheme);
            for (ViewInterface *v : {view.get(), later.get()}) {
                QWidget *form = v->fullScreenUserInterface();
                // The style change makes the form redraw with the theme just set.
                QEvent styleChange(QEvent::StyleChange);
                QApplication::sendEvent(form, &styleChange);
                auto *plot = child<OrvexPlotWidget>(form, "plotWidget");
                QCOMPARE(plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), 2.5 / 2000.0);
                for (int i = 0; i < plot->curveCount(); ++i)
                    QCOMPARE(plot->curve(i)->pen().color().hslSaturation(), 0);
            }
        }
    }

    // A language switch retranslates the panel's trigger list: its texts change, not the
    // choice, and the generator, working or in error, keeps the trigger it plays with, not the
    // box's rounding of a finer stored delay.
    void languageSwitchKeepsTheTriggerInForce_data()
    {
        // Two rows: the generator working, and in error after a refused frequency.
        QTest::addColumn<bool>("inError");
        QTest::newRow("working") << false;
        QTest::newRow("in error") << true;
    }

    void languageSwitchKeepsTheTriggerInForce()
    {
        QFETCH(bool, inError);
        auto view = makeView();
        std::shared_ptr<ResourceInterface> resource = generator();
        view->setResource(resource);
        view->fullScreenUserInterface();
        view->pinnedUserInterface();
        FunctionGeneratorTriggerOptions trigger = m_generator->triggerOptions();
        trigger.type = 1;
        // A delay of 2.25 has a digit the box does not show, so a write-back from the box would
        // round it.
        trigger.delay = 2.25; // finer than the box's tenths, as a stored state may be
        m_generator->setTriggerOptions(trigger);
        m_generator->start(FunctionGeneratorStartType::Immediate);
        QCOMPARE(m_generator->state(), FunctionGeneratorStartType::Immediate);

        if (inError) {
            // The same refusal as in refusedFrequencyIsNotShownAsSet puts the generator in error.
            simbench::failCall("zqkw7_config_afg", 1, -1073807339, simbench::Always);
            FunctionGeneratorStartardFunctionOptions refused =
                    m_generator->standardFunctionOptions(0);
            refused.sineOptions.frequency = 1500.0;
            m_generator->setStandardFunctionOptions(0, refused);
            m_generator->sendPending(); // the apply tick
            QVERIFY(view->isError());
        }

        // Switches back to English however the test ends, so later tests see English texts.
        const auto english = qScopeGuard([] {
            TranslationLoader::instance()->load(QStringLiteral("en"));
            QCoreApplication::processEvents();
        });
        TranslationLoader::instance()->load(QStringLiteral("ru"));
        // Lets the language change events reach the panel before the checks.
        QCoreApplication::processEvents();
        QCOMPARE(m_generator->triggerOptions().type, 1);
        QCOMPARE(m_generator->triggerOptions().delay, 2.25);
        // The stored state must also keep the finer delay, not the box's rounding.
        const ResourceState stored = m_generator->storeState();
        QCOMPARE(stored.value(QStringLiteral("triggerOptions.delay")).toDouble(), 2.25);
    }

    // Not a check: the bound panel and miniature, an unbound miniature and the settings page
    // for a person to look at.
    void screenshots()
    {
        // Without the folder set, the test is skipped.
        const QString dir = screenshotDir();
        if (dir.isEmpty())
            QSKIP("set PRALUNE_SCREENSHOT_DIR to write the pictures");
        for (const ScreenshotLook &shot : screenshotLooks({0, true, "en", "dark-large"})) {
            // Each look is applied before new views are built, so they are built in it.
            QVERIFY(applyScreenshotLook(shot));
            auto unbound = makeView();
            auto view = makeView();
            std::shared_ptr<ResourceInterface> resource = generator();
            view->setResource(resource);
            const QList<QPair<QString, QWidget *>> widgets = {
                    {"panel", view->fullScreenUserInterface()},
                    {"miniature", view->pinnedUserInterface()},
                    {"miniature-unbound", unbound->pinnedUserInterface()},
                    {"settings", view->settingsUserInterface()}};
            for (const auto &[name, widget] : widgets) {
                // Only the panel gets the fixed size; the others keep their own.
                if (name == QLatin1String("panel"))
                    widget->resize(1288, 733);
                widget->show();
                // The style change and the short wait let the widget draw in the applied look
                // before it is grabbed.
                QEvent styleChange(QEvent::StyleChange);
                QApplication::sendEvent(widget, &styleChange);
                QTest::qWait(50);
                // One picture per widget and look, named after both.
                widget->grab().save(dir + "/generator-view-" + name + "-" + shot.name + ".png");
                widget->hide();
            }
        }
        // Puts back what the last look changed.
        resetScreenshotLook();
    }
};

QTEST_MAIN(TestFunctionGeneratorView)
#include "tst_functiongeneratorview.moc"
