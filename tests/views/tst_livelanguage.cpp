#include "app/translationloader.h"
#include "assets/assets.h"
#include "functiongenerator/support/generatortesthelpers.h"
#include "orvexplotwidget/orvexplotwidget.h"
#include "resources/functiongeneratorawgfilescollection.h"
#include "resources/functiongeneratoroptions.h"
#include "resources/resourcehx9.h"
#include "resources/resourcerv38.h"
#include "views/functiongenerator/functiongeneratorwidget.h"
#include "views/multimeter/digitalmultimeterwidget.h"
#include "views/oscilloscope/channelpanelsettingswidget.h"
#include "views/oscilloscope/digitaloscilloscopesettings.h"
#include "views/oscilloscope/digitaloscilloscopesettingswidget.h"
#include "views/oscilloscope/digitaloscilloscopeview.h"
#include "views/oscilloscope/digitaloscilloscopewidget.h"
#include "views/oscilloscope/mathchannelpanelsettingswidget.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The text an axis draws at a tick: the one Qwt keeps from its last drawing, not one written
// afresh for the asking.
class DrawnLabel : public QwtScaleDraw
{
public:
    static QString at(const QwtScaleWidget &axis, double tick)
    {
        const QwtAbstractScaleDraw *draw = axis.scaleDraw();
        return (draw->*(&DrawnLabel::tickLabel))(axis.font(), tick).text();
    }
};

QStringList axisTexts(const OrvexPlotWidget &plot, int axis)
{
    const QwtScaleWidget &scale = *plot.axisWidget(axis);
    QStringList texts;
    for (const double tick : scale.scaleDraw()->scaleDiv().ticks(QwtScaleDiv::MajorTick))
        texts << DrawnLabel::at(scale, tick);
    return texts;
}

QStringList itemTexts(const QComboBox &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.itemText(i);
    return texts;
}

// A panel as the program has it, and the texts of one of its axes or lists as drawn.
struct Shown
{
    std::shared_ptr<QWidget> panel;
    std::function<QStringList()> texts;
};

// The history of a reading wandering about 1 kOhm over a second: group and decimal marks on
// the value axis, decimal marks on the time axis.
Shown multimeterHistory(int axis)
{
    auto *form = new DigitalMultimeterWidget;
    Shown shown {std::shared_ptr<QWidget>(form), {}};
    DigitalGeneratorMainParameters ohms;
    ohms.function = FunctionTwoWireResistance;
    ohms.ranges = rangeSettings.value(FunctionTwoWireResistance);
    ohms.range = -1.0;
    ohms.point_count = 256;
    ohms.integration_time = 0.001;
    form->setMainParameters(ohms);
    QVector<double> readings(256);
    for (int i = 0; i < readings.size(); ++i)
        readings[i] = 1000.2 + 0.1 * std::sin(i / 5.0);
    form->setDigitalMultimeterData(1.0, readings);
    auto *plot = child<OrvexPlotWidget>(form, "plotWidget");
    shown.texts = [plot, axis] { return axisTexts(*plot, axis); };
    return shown;
}

// A 2 kHz sine in the 1 V range: its period, 0.0005 s, spans the time axis, and the value axis
// has half volts.
Shown generatorPreview(int axis)
{
    auto *panel = new FunctionGeneratorWidget;
    Shown shown {std::shared_ptr<QWidget>(panel), {}};
    FunctionGeneratorStartardFunctionOptions options;
    options.sineOptions.frequency = 2000;
    options.sineOptions.frequency_limits = limits(0, 1e8, 1, 0.1);
    options.sineOptions.double_amplitude = 1;
    options.sineOptions.double_amplitude_limits = limits(0, 2, 3, 0.001);
    panel->setSupportedRanges({1});
    panel->setChannelEnable(0, true);
    panel->setStandardFunction(0, FunctionGeneratorStandardFunction::Sine);
    panel->setStandardFunctionOptions(0, options);
    panel->setMode(FunctionGeneratorMode::StandardFunctions);
    auto *plot = child<OrvexPlotWidget>(panel, "plotWidget");
    shown.texts = [plot, axis] { return axisTexts(*plot, axis); };
    return shown;
}

// The signals of a waveform file: a name of its own stays, one the panel makes up follows the
// language. No file: the list says there are no signals.
Shown generatorSignalList(const QString &file)
{
    auto *panel = new FunctionGeneratorWidget;
    panel->setMode(FunctionGeneratorMode::ArbitraryWaveform);
    if (!file.isEmpty()) {
        FunctionGeneratorAWGOptions options;
        options.file = file;
        panel->setAWGOptions(0, options);
    }
    auto *list = child<QComboBox>(panel, "awgDataChannelComboBox");
    return {std::shared_ptr<QWidget>(panel),
            [list] { return itemTexts(*list) << QString::number(list->currentIndex()); }};
}

Shown oscilloscopePointCounts()
{
    auto settings = std::make_shared<DigitalOscilloscopeSettings>();
    settings->setPointCountIndex(2);
    auto *page = new DigitalOscilloscopeSettingsWidget(settings);
    auto *list = child<QComboBox>(page, "pointsCountComboBox");
    // The page does not keep its settings alive; the test does, for the page's life.
    return {std::shared_ptr<QWidget>(page),
            [list, settings] { return itemTexts(*list) << QString::number(list->currentIndex()); }};
}

// The oscilloscope's bandwidth list names the filters of the instrument behind the view.
Shown oscilloscopeBandwidths()
{
    auto view = std::make_shared<DigitalOscilloscopeView>();
    std::shared_ptr<ResourceInterface> resource = std::make_shared<ResourceHX9>();
    view->setResource(resource);
    QWidget *panel = view->fullScreenUserInterface();
    // A channel's settings are a window of their own, made with the panel.
    QComboBox *list = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *channel = qobject_cast<ChannelPanelSettingsWidget *>(window))
            list = child<QComboBox>(channel, "bandwithComboBox");
    }
    // The panel belongs to the view, which lives as long as the panel is shown.
    return {std::shared_ptr<QWidget>(view, panel), [list] {
                return list ? itemTexts(*list) << QString::number(list->currentIndex())
                            : QStringList();
            }};
}

// The titles of the oscilloscope's channel and math-channel windows, windows of their own that
// the panel makes with it.
Shown oscilloscopeSettingsTitles()
{
    const QWidgetList before = QApplication::topLevelWidgets();
    auto panel = std::make_shared<DigitalOscilloscopeWidget>();
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!before.contains(window)
            && (qobject_cast<ChannelPanelSettingsWidget *>(window)
                || qobject_cast<MathChannelPanelSettingsWidget *>(window)))
            windows << window;
    }
    return {panel, [windows] {
                QStringList titles;
                for (const QPointer<QWidget> &window : windows)
                    titles << (window ? window->windowTitle() : QStringLiteral("(gone)"));
                titles.sort();
                return titles;
            }};
}

using Build = std::function<Shown()>;

} // namespace

Q_DECLARE_METATYPE(Build)

class TestLiveLanguage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        initPraluneAssets();
        // A file of the collection with a header naming its first and third signals.
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(FunctionGeneratorAwgFilesCollection::dataPath()));
        const QString source = m_dir.filePath(QStringLiteral("named.csv"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a;;c\n0.1;0.2;0.3\n0.4;0.5;0.6\n");
        file.close();
        const int row = FunctionGeneratorAwgFilesCollection::instance().addCopy(source);
        QVERIFY(row >= 0);
        m_waveform = FunctionGeneratorAwgFilesCollection::instance().file(row);
    }

    // A panel shown in one language, the language switched while it runs: its axes and lists
    // read as those of a panel built in the new language, as the rest of the window does.
    void textsFollowTheSwitch_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const QList<QPair<const char *, Build>> panels = {
                {"multimeter history, value axis",
                 [] { return multimeterHistory(QwtPlot::yLeft); }},
                {"multimeter history, time axis",
                 [] { return multimeterHistory(QwtPlot::xBottom); }},
                {"generator preview, time axis", [] { return generatorPreview(QwtPlot::xBottom); }},
                {"generator preview, value axis", [] { return generatorPreview(QwtPlot::yLeft); }},
                {"generator signal list, no file", [] { return generatorSignalList({}); }},
                {"generator signal list, unnamed signal",
                 [file = m_waveform] { return generatorSignalList(file); }},
                {"oscilloscope point counts", oscilloscopePointCounts},
                {"oscilloscope bandwidths", oscilloscopeBandwidths},
                {"oscilloscope settings window titles", oscilloscopeSettingsTitles},
        };
        for (const auto &panel : panels) {
            QTest::addRow("%s, en to ru", panel.first) << panel.second << "en"
                                                       << "ru";
            QTest::addRow("%s, ru to en", panel.first) << panel.second << "ru"
                                                       << "en";
        }
    }
    void textsFollowTheSwitch()
    {
        QFETCH(Build, build);
        QFETCH(QString, from);
        QFETCH(QString, to);
        const auto reset = qScopeGuard([] { TranslationLoader::instance()->load("en"); });
        const auto drawn = [](const Shown &shown) {
            shown.panel->resize(1024, 600);
            shown.panel->show();
            if (!QTest::qWaitForWindowExposed(shown.panel.get()))
                return QStringList();
            QCoreApplication::processEvents();
            return shown.texts();
        };

        TranslationLoader::instance()->load(to);
        const QStringList fresh = drawn(build());
        TranslationLoader::instance()->load(from);
        const Shown switched = build();
        const QStringList before = drawn(switched);
        QVERIFY2(!fresh.isEmpty() && fresh != before,
                 qPrintable(QStringLiteral("the languages read alike: ") + fresh.join(" | ")));

        TranslationLoader::instance()->load(to);
        QCoreApplication::processEvents();
        QCOMPARE(drawn(switched), fresh);
    }

private:
    QTemporaryDir m_dir;
    QString m_waveform;
};

QTEST_MAIN(TestLiveLanguage)
#include "tst_livelanguage.moc"
