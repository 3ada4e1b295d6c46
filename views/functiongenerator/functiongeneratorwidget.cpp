/*
 * Builds the function generator's full panel and answers its widget events. The constructor sets
 * up, in order, the form, the list models with their label mappers, the plot, the unit-aware
 * frequency wrappers and the channel check boxes. It then applies defaults of two channels and two
 * impedances, numbers the button groups and wires the controls to the panel's signals. Showing and
 * resizing recompute the option columns and redraw the preview. Language, font and style changes
 * redo the value texts, the impedance label width and the themed icons. The free text helpers are
 * used both when rows and curves are first made and when they are translated again, so both
 * produce the same texts.
 */
#include "views/functiongenerator/functiongeneratorwidget.h"

#include "orvexplotwidget/plotpanner.h"
#include "ui/viewbase/commonfunctions.h"
#include "ui/viewbase/editsbeforeactions.h"
#include "ui/viewbase/panelteardown.h"
#include "ui/viewbase/qdoublespinboxandratiowrapper.h"
#include "views/functiongenerator/functiongeneratorimpedancelistmodel.h"
#include "views/functiongenerator/functiongeneratorpreview.h"
#include "views/functiongenerator/functiongeneratorwidgetinternal.h"

#include "ui_functiongeneratorwidget.h"

#include <QDataWidgetMapper>
#include <QDir>
#include <QLabel>
#include <QSignalBlocker>
#include <QSignalMapper>
#include <QStandardItemModel>

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_layout.h>

namespace {

// The rows keep their numbers; only their texts are made again. Quietly, so that the mapper
// does not fill its label by itself: the caller decides which labels show a row.
void retranslateRows(QStandardItemModel *model, QString (*text)(unsigned int))
{
    // The blocker holds back the model's change signals while the texts are replaced, so no mapper
    // copies a new text into its label; it lifts when the function returns.
    const QSignalBlocker modelBlock(model);
    for (int row = 0; row < model->rowCount(); ++row) {
        QStandardItem *item = model->item(row);
        // Each row keeps its number under functionGeneratorValueRole, and the text is rebuilt from
        // that number; a row holding 10 becomes "10 " followed by the translated unit.
        item->setText(text(item->data(functionGeneratorValueRole).toUInt()));
    }
}

// A label shows its mapper's row again, in the new language; a label left empty because no row
// holds the value stays empty.
void refreshLabel(QDataWidgetMapper *mapper, const QLabel *label)
{
    // An empty label is the mark showRow leaves for a value no row holds, so it is left as it is
    // and only a label showing a row re-reads it.
    if (!label->text().isEmpty())
        mapper->revert();
}

} // namespace

// Number, one space, translated volt unit: 5 gives "5 V" in English.
QString functionGeneratorRangeText(unsigned int volts)
{
    return QStringLiteral("%1 ").arg(volts) + FunctionGeneratorWidget::tr("V");
}

// Same form as the range text: 250 gives "250 MHz" in English.
QString functionGeneratorSampleRateText(unsigned int megahertz)
{
    return QStringLiteral("%1 ").arg(megahertz) + FunctionGeneratorWidget::tr("MHz");
}

// Channels are counted from zero and titles from one: channel 0 gets the translated prefix
// followed by "1".
QString functionGeneratorCurveTitle(std::size_t channel)
{
    return FunctionGeneratorWidget::tr("Signal_") + QString::number(channel + 1);
}

FunctionGeneratorWidget::FunctionGeneratorWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::FunctionGeneratorWidget>())
    , d(std::make_unique<Internal>())
{
    // Channels travel as size_t; receivers queued or spied on look the type up by that name.
    qRegisterMetaType<size_t>("size_t");
    // The form must exist first, since every step below works on its widgets.
    ui->setupUi(this);
    // The models and mappers must exist before setChannelsCount and setSupportedImpedance, further
    // down, fill them and select rows in them.
    setUpModelsAndMappers();
    setUpPlot();

    // Each wrapper pairs a value spin box with its unit combo box; the setters fill and block the
    // wrapper rather than the spin box.
    d->frequencyWrapper = new QDoubleSpinBoxAndRatioWrapper(ui->frequencyDoubleSpinBox,
                                                            ui->frequencyUnitsComboBox, this);
    d->modulatingFrequencyWrapper = new QDoubleSpinBoxAndRatioWrapper(
            ui->modulatingFrequencyDoubleSpinBox, ui->modulatingFrequencyUnitsComboBox, this);
    d->frequencyDeviationWrapper =
            new QDoubleSpinBoxAndRatioWrapper(ui->frequencyDeviationDoubleSpinBox,
                                              ui->modulationFrequencyDeviationUnitsComboBox, this);

    // The mapper is created before configureChannelsCheckBox, which connects every check box to
    // it.
    d->channelsSignalMapper = new QSignalMapper(this);
    configureChannelsCheckBox();

    // Defaults of two channels and the two impedances 50 Ω and 1 MΩ; setChannelsCount adds one
    // curve per channel, and later calls with other values replace these.
    setChannelsCount(2);
    setSupportedImpedance({50.0, 1000000.0});
    ui->channelMultiSwitch->setState(0);
    setUpWaveformFiles();

    // A 0.001 V step until setStandardFunctionOptions derives one from the amplitude's decimals.
    ui->amplitudeRangeSlider->setPrecission(0.001);
    ui->amplitudeRangeSlider->setDimension(tr("V"));
    configureButtonGroups();
    processInternalChanges();
    connectUserInteractionToSignals();
    QList<QWidget *> editEnders {ui->immediateStartButton, ui->delayedStartButton,
                                 ui->triggerStartButton,   ui->stopButton,
                                 ui->channel1CheckBox,     ui->channel2CheckBox,
                                 ui->channelMultiSwitch,   ui->awgToolButton};
    // The group's buttons carry the ids set by configureButtonGroups above, and the hidden
    // invisibleToolButton is among them.
    for (QAbstractButton *function : ui->functionsButtonGroup->buttons())
        editEnders << function;
    endEditsBeforeActing(this, editEnders);

    d->lastAwgDirectory = QDir::homePath();
}

// The pins go before the file list is stored, so that the files this panel played can be
// evicted again.
FunctionGeneratorWidget::~FunctionGeneratorWidget()
{
    silenceForTeardown(this);
    releaseWaveformPins();
    storeWaveformList();
}

// Every list is a QStandardItemModel whose rows hold a text and a number, shown in a value label
// by a QDataWidgetMapper that maps column 0 to the label's text. The range model starts empty
// until setSupportedRanges fills it; the sample-rate rows are made here, one per entry of
// functionGeneratorSampleRatesMHz.
void FunctionGeneratorWidget::setUpModelsAndMappers()
{
    d->rangeModel = new QStandardItemModel(this);
    d->rangeMapper = new QDataWidgetMapper(this);
    d->rangeMapper->setModel(d->rangeModel);
    d->rangeMapper->addMapping(ui->rangeValueLabel, 0, "text");
    d->rangeMapper->setCurrentIndex(0);

    d->sampleRateModel = new QStandardItemModel(this);
    d->sampleRateMapper = new QDataWidgetMapper(this);
    d->sampleRateMapper->setModel(d->sampleRateModel);
    d->sampleRateMapper->addMapping(ui->samplingValueLabel, 0, "text");
    for (unsigned int rate : functionGeneratorSampleRatesMHz) {
        auto *item = new QStandardItem(functionGeneratorSampleRateText(rate));
        item->setData(rate, functionGeneratorValueRole);
        d->sampleRateModel->appendRow(item);
    }
    d->sampleRateMapper->setCurrentIndex(0);

    d->impedanceModel = new FunctionGeneratorImpedanceListModel(this);
    // QT_TRANSLATE_NOOP only marks the unit for extraction under the model's context; the
    // untranslated text is what is stored.
    d->impedanceModel->setFormat(false);
    d->impedanceModel->setUnits(
            QString::fromUtf8(QT_TRANSLATE_NOOP("FunctionGeneratorImpedanceListModel", "Ω")));
    d->impedanceMapper = new QDataWidgetMapper(this);
    d->impedanceMapper->setModel(d->impedanceModel);
    d->impedanceMapper->addMapping(ui->impedanceValueLabel, 0, "text");
    d->impedanceMapper->setCurrentIndex(0);
}

// The mouse does not pan; the time axis scales itself with at most 4 major ticks, and the value
// axis starts at ±10 until setSupportedRanges sets the reach.
void FunctionGeneratorWidget::setUpPlot()
{
    OrvexPlotWidget *plot = ui->plotWidget;
    plot->panner()->setMouseButton(Qt::NoButton);
    plot->setAxisAutoScale(QwtPlot::xBottom, true);
    plot->setAxisMaxMajor(QwtPlot::xBottom, 4);
    plot->setAxisMaxMinor(QwtPlot::xBottom, 2);
    plot->setAxisScale(QwtPlot::yLeft, -10, 10, 0);
    plot->setAxisMaxMajor(QwtPlot::yLeft, 4);
    plot->setAxisMaxMinor(QwtPlot::yLeft, 5);
    plot->setAutoReplot(true);

    // The slider's extent follows the canvas, which sits above the bottom axis.
    const int bottom = plot->height() - plot->canvas()->height()
            - plot->plotLayout()->canvasMargin(QwtPlot::xTop);
    ui->amplitudeRangeSliderLayout->setContentsMargins(0, 0, 0, bottom);
}

// A button's id is its place in this list. The display code casts ids to and from
// FunctionGeneratorStandardFunction and uses them as pages of functionsOptionsWidget, so changing
// the order changes which function and page a button stands for.
void FunctionGeneratorWidget::configureButtonGroups()
{
    const QList<QAbstractButton *> functionButtons = {
            ui->levelToolButton,         ui->sineToolButton,       ui->squareToolButton,
            ui->rectangularToolButton,   ui->triangularToolButton, ui->positiveRampToolButton,
            ui->negativeRampToolButton,  ui->prbsToolButton,       ui->rampUpToolButton,
            ui->pulseToolButton,         ui->haverSineToolButton,  ui->uniformNoiseToolButton,
            ui->gaussianNoiseToolButton, ui->invisibleToolButton};
    for (int id = 0; id < functionButtons.size(); ++id)
        ui->functionsButtonGroup->setId(functionButtons.at(id), id);
    // Stands for "no function": checking it clears the exclusive group in waveform mode.
    ui->invisibleToolButton->hide();

    // Id 0, the off button, is the one updateModulationOptionsPage treats as no modulation;
    // setModulationOptions selects a button by int(options.type).
    const QList<QAbstractButton *> modulationButtons = {
            ui->modulationOffButton,       ui->linearFrequencyModulationButton,
            ui->amplitudeModulationButton, ui->frequencyModulationButton,
            ui->phaseModulationButton,     ui->fsKeyingButton};
    for (int id = 0; id < modulationButtons.size(); ++id)
        ui->modulationButtonGroup->setId(modulationButtons.at(id), id);
}

// Each box is mapped to its zero-based channel, so a click makes channelsSignalMapper emit that
// number.
void FunctionGeneratorWidget::configureChannelsCheckBox()
{
    d->channelCheckBoxes = {ui->channel1CheckBox, ui->channel2CheckBox};
    for (std::size_t i = 0; i < d->channelCheckBoxes.size(); ++i) {
        QCheckBox *box = d->channelCheckBoxes[i];
        connect(box, &QCheckBox::clicked, d->channelsSignalMapper,
                qOverload<>(&QSignalMapper::map));
        d->channelsSignalMapper->setMapping(box, int(i));
    }
}

// recalcOptionSizes copies the current width of the frequency unit combo box, so it runs only when
// the panel becomes visible.
void FunctionGeneratorWidget::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (visible)
        recalcOptionSizes();
}

void FunctionGeneratorWidget::resizeEvent(QResizeEvent *event)
{
    // The base class handles the resize first; then the time axis is worked out for the new size
    // and every curve is drawn again, as displayAll does.
    QWidget::resizeEvent(event);
    calculateTime();
    for (int i = 0; i < ui->plotWidget->curveCount(); ++i)
        displayFunction(unsigned(i));
}

void FunctionGeneratorWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        // The label's minimum width is measured in the current font, so it is measured again when
        // the font changes.
        updateImpedanceValueLabelWidth();
        break;
    case QEvent::LanguageChange:
        // retranslateUi resets the form's own texts; the unit texts can change length, so the
        // impedance label width is measured again.
        ui->retranslateUi(this);
        updateImpedanceValueLabelWidth();
        // The slider's unit is no text of the form, so the form's translation passes it by.
        ui->amplitudeRangeSlider->setDimension(tr("V"));
        ui->amplitudeRangeSlider->update();
        // Range, sample-rate, impedance and curve texts are built in code, so they are rebuilt
        // after the form's texts.
        retranslateValueTexts();
        break;
    case QEvent::StyleChange:
        // Icons and colours depend on the theme folder, which is read again on each style change.
        applyTheme();
        break;
    default:
        break;
    }
}

// The range, impedance and sample-rate labels and the curve titles are no texts of the form.
// Each label keeps the row it shows.
void FunctionGeneratorWidget::retranslateValueTexts()
{
    // Row texts are rebuilt before the labels re-read them; in the other order a label would show
    // the old language.
    retranslateRows(d->rangeModel, functionGeneratorRangeText);
    retranslateRows(d->sampleRateModel, functionGeneratorSampleRateText);
    refreshLabel(d->rangeMapper, ui->rangeValueLabel);
    refreshLabel(d->sampleRateMapper, ui->samplingValueLabel);
    // The impedance rows read their unit in the current language whenever asked.
    refreshLabel(d->impedanceMapper, ui->impedanceValueLabel);
    // Titles are rebuilt from each curve's index, as setChannelsCount made them.
    for (std::size_t channel = 0; channel < d->curves.size(); ++channel)
        d->curves[channel]->setTitle(functionGeneratorCurveTitle(channel));
    retranslateAwgSignalNames();
}

void FunctionGeneratorWidget::applyTheme()
{
    const QString theme = currentThemeFolderName();
    // Only the folder named "dark" selects the dark background and channel colours; any other name
    // counts as light.
    const bool dark = theme == QLatin1String("dark");
    ui->plotWidget->setBackgroundColor(QColor(dark ? "#000000" : "#ffffff"));
    setChannelColors(dark ? functionGeneratorChannelColorsDark
                          : functionGeneratorChannelColorsLight);

    // Each button gets its icon from the current theme folder; the AWG button is included though
    // it is not in the function group, and all arrow pairs share the same minus and plus icons.
    const std::pair<QAbstractButton *, const char *> icons[] = {
            {ui->levelToolButton, "standard_functions/level.svg"},
            {ui->sineToolButton, "standard_functions/sine.svg"},
            {ui->squareToolButton, "standard_functions/square.svg"},
            {ui->rectangularToolButton, "standard_functions/rectangular.svg"},
            {ui->triangularToolButton, "standard_functions/triangular.svg"},
            {ui->positiveRampToolButton, "standard_functions/positive_ramp.svg"},
            {ui->negativeRampToolButton, "standard_functions/negative_ramp.svg"},
            {ui->prbsToolButton, "standard_functions/pseudorandom_binary_sequence.svg"},
            {ui->rampUpToolButton, "standard_functions/ramp_up.svg"},
            {ui->pulseToolButton, "standard_functions/pulse.svg"},
            {ui->haverSineToolButton, "standard_functions/haversine.svg"},
            {ui->uniformNoiseToolButton, "standard_functions/uniform_noise.svg"},
            {ui->gaussianNoiseToolButton, "standard_functions/gaussian_noise.svg"},
            {ui->awgToolButton, "standard_functions/awg.svg"},
            {ui->immediateStartButton, "control/immediate_start_mode.svg"},
            {ui->delayedStartButton, "control/delayed_start_mode.svg"},
            {ui->triggerStartButton, "control/on_trigger_start_mode.svg"},
            {ui->stopButton, "control/stop.svg"},
            {ui->rangeLeftArrow, "control/arrow_minus.svg"},
            {ui->rangeRightArrow, "control/arrow_plus.svg"},
            {ui->impedanceLeftArrow, "control/arrow_minus.svg"},
            {ui->impedanceRightArrow, "control/arrow_plus.svg"},
            {ui->samplingLeftArrow, "control/arrow_minus.svg"},
            {ui->samplingRightArrow, "control/arrow_plus.svg"},
            {ui->modulatingFrequencyLeftArrow, "control/arrow_minus.svg"},
            {ui->modulatingFrequencyRightArrow, "control/arrow_plus.svg"},
            {ui->frequencyDeviationLeftArrow, "control/arrow_minus.svg"},
            {ui->frequencyDeviationRightArrow, "control/arrow_plus.svg"},
    };
    for (const auto &[button, name] : icons)
        button->setIcon(createThemeIcon(theme, QString::fromLatin1(name)));
}
