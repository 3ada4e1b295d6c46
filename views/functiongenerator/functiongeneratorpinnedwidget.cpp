/*
 * Drives a compact two-row form of a function generator: per row an enable box, a function icon
 * and a stack with a frequency page and a DC offset page, plus a start and stop button. Outside
 * state arrives through the set methods, which keep one FunctionGeneratorChannelOptions record per
 * row and fill the controls while this widget's own signals are blocked. User edits come back
 * through three QSignalMappers keyed by row to the process methods, which update the record and
 * emit it. Rows past the generator's channel count are hidden and ignored, and changes of page,
 * content, style or language measure the shared column widths again.
 */
#include "views/functiongenerator/functiongeneratorpinnedwidget.h"

#include "app/options.h"
#include "ui/viewbase/commonfunctions.h"
#include "ui/viewbase/editsbeforeactions.h"
#include "ui/viewbase/panelteardown.h"
#include "ui/viewbase/qdoublespinboxandratiowrapper.h"
#include "views/functiongenerator/functiongeneratorpanelrules.h"

#include "ui_functiongeneratorpinnedwidget.h"

#include <QGridLayout>
#include <QSignalBlocker>
#include <QSignalMapper>
#include <QStyle>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace {

// A function missing from this map gets an empty icon name; setStandardFunction and updateIcon
// both fall back to that.
const std::map<FunctionGeneratorStandardFunction, QString> icons = {
        {FunctionGeneratorStandardFunction::Level, QStringLiteral("standard_functions/level.svg")},
        {FunctionGeneratorStandardFunction::Sine, QStringLiteral("standard_functions/sine.svg")},
        {FunctionGeneratorStandardFunction::Square,
         QStringLiteral("standard_functions/square.svg")},
        {FunctionGeneratorStandardFunction::Rectangular,
         QStringLiteral("standard_functions/rectangular.svg")},
        {FunctionGeneratorStandardFunction::Triangular,
         QStringLiteral("standard_functions/triangular.svg")},
        {FunctionGeneratorStandardFunction::PositiveRamp,
         QStringLiteral("standard_functions/positive_ramp.svg")},
        {FunctionGeneratorStandardFunction::NegativeRamp,
         QStringLiteral("standard_functions/negative_ramp.svg")},
        {FunctionGeneratorStandardFunction::PRBS,
         QStringLiteral("standard_functions/pseudorandom_binary_sequence.svg")},
        {FunctionGeneratorStandardFunction::RampUp,
         QStringLiteral("standard_functions/ramp_up.svg")},
        {FunctionGeneratorStandardFunction::Pulse, QStringLiteral("standard_functions/pulse.svg")},
        {FunctionGeneratorStandardFunction::HaverSine,
         QStringLiteral("standard_functions/haversine.svg")},
        {FunctionGeneratorStandardFunction::UniformNoise,
         QStringLiteral("standard_functions/uniform_noise.svg")},
        {FunctionGeneratorStandardFunction::GaussianNoise,
         QStringLiteral("standard_functions/gaussian_noise.svg")},
};
const QString waveformIcon = QStringLiteral("standard_functions/awg.svg");
const QString powerIcon = QStringLiteral("control/power.svg");

// Page indices within each row's stack: Level and waveform mode use the offset page, the other
// functions the frequency page.
constexpr int frequencyPage = 0;
constexpr int offsetPage = 1;
constexpr unsigned int channelRows = 2;

// The frequency a function shows; functions without one show a fixed 0.
FunctionGeneratorLimitedValue frequencyOf(const FunctionGeneratorChannelOptions &options)
{
    // Only these six functions have a frequency; value and limits come from the block that
    // functionGeneratorCommonValues picks for the function.
    switch (options.standardFunction) {
    case FunctionGeneratorStandardFunction::Sine:
    case FunctionGeneratorStandardFunction::Square:
    case FunctionGeneratorStandardFunction::Rectangular:
    case FunctionGeneratorStandardFunction::Triangular:
    case FunctionGeneratorStandardFunction::PositiveRamp:
    case FunctionGeneratorStandardFunction::NegativeRamp:
        return functionGeneratorCommonValues(options.standardFunctionOptions,
                                             int(options.standardFunction))
                .frequency;
    default:
        return {};
    }
}

// The range goes first and the value last, so the value is clamped and rounded against the new
// range and decimals rather than the old ones. The same code fills a QDoubleSpinBox and a
// frequency wrapper.
template<typename Control>
void fill(Control *control, double value, const FunctionGeneratorValueLimits &limits)
{
    control->setRange(limits.min, limits.max);
    control->setDecimals(limits.decimals);
    control->setSingleStep(limits.step);
    control->setValue(value);
}

} // namespace

// Each array is indexed by form row, 0 or 1.
struct FunctionGeneratorPinnedWidget::Internal
{
    std::array<QCheckBox *, channelRows> checkBoxes {};
    std::array<QDoubleSpinBox *, channelRows> frequencySpinBoxes {};
    std::array<QDoubleSpinBoxAndRatioWrapper *, channelRows> frequencyWrappers {};
    std::array<QLabel *, channelRows> functionLabels {};
    std::array<QStackedWidget *, channelRows> stackedWidgets {};
    std::array<QDoubleSpinBox *, channelRows> offsetSpinBoxes {};
    std::array<QComboBox *, channelRows> unitComboBoxes {};
    std::array<QLabel *, channelRows> offsetUnitLabels {};
    QSignalMapper *frequencyMapper = nullptr;
    QSignalMapper *offsetMapper = nullptr;
    QSignalMapper *enableMapper = nullptr;
    // Exactly one record per form row.
    std::vector<FunctionGeneratorChannelOptions> channelOptions;
    FunctionGeneratorMode mode = FunctionGeneratorMode::StandardFunctions;
    // The generator's channels; the rows at or above it stand for none.
    unsigned int channelCount = channelRows;

    // A row stands for a channel only below both the form's row count and the generator's channel
    // count; a one-channel generator leaves row 1 without one.
    bool hasChannel(std::size_t channel) const
    {
        return channel < channelRows && channel < channelCount;
    }
};

FunctionGeneratorPinnedWidget::FunctionGeneratorPinnedWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::FunctionGeneratorPinnedWidget>())
    , d(std::make_unique<Internal>())
{
    // Lets size_t, the type the channel travels as in the emitted signals, pass through queued
    // connections.
    qRegisterMetaType<size_t>("size_t");
    ui->setupUi(this);
    // Each wrapper joins a row's frequency spin box and unit combo box; the frequency is written
    // to and read from the wrapper, never the bare spin box.
    d->frequencyWrappers = {
            new QDoubleSpinBoxAndRatioWrapper(ui->frequencyChannel1DoubleSpinBox,
                                              ui->frequencyChannel1UnitsComboBox, this),
            new QDoubleSpinBoxAndRatioWrapper(ui->frequencyChannel2DoubleSpinBox,
                                              ui->frequencyChannel2UnitsComboBox, this)};
    d->checkBoxes = {ui->channel1CheckBox, ui->channel2CheckBox};
    d->frequencySpinBoxes = {ui->frequencyChannel1DoubleSpinBox,
                             ui->frequencyChannel2DoubleSpinBox};
    d->functionLabels = {ui->functionChannel1Label, ui->functionChannel2Label};
    d->stackedWidgets = {ui->functionsChannel1StackedWidget, ui->functionsChannel2StackedWidget};
    d->offsetSpinBoxes = {ui->dcOffsetChannel1DoubleSpinBox, ui->dcOffsetChannel2DoubleSpinBox};
    d->unitComboBoxes = {ui->frequencyChannel1UnitsComboBox, ui->frequencyChannel2UnitsComboBox};
    d->offsetUnitLabels = {ui->dcOffsetUnitsChannel1Label, ui->dcOffsetChannel2UnitsLabel};
    d->frequencyMapper = new QSignalMapper(this);
    d->offsetMapper = new QSignalMapper(this);
    // Made after setupUi, so changeEvent finds enableMapper null while the form is being built and
    // skips its work.
    d->enableMapper = new QSignalMapper(this);
    // One record per row, whether or not the generator has that channel; setChanelCount never
    // resizes it.
    d->channelOptions.resize(channelRows);
    // A stack is as wide as its page in sight: a page behind it (a long caption of the other
    // page) would widen the miniature for nothing.
    for (QStackedWidget *stack : d->stackedWidgets) {
        const auto measureCurrent = [stack] {
            for (int page = 0; page < stack->count(); ++page) {
                QWidget *widget = stack->widget(page);
                QSizePolicy policy = widget->sizePolicy();
                policy.setHorizontalPolicy(page == stack->currentIndex() ? QSizePolicy::Preferred
                                                                         : QSizePolicy::Ignored);
                widget->setSizePolicy(policy);
            }
        };
        // Run once now and again on every page switch, so the policies always follow the page in
        // sight.
        connect(stack, &QStackedWidget::currentChanged, this, measureCurrent);
        measureCurrent();
    }
    connectUserInteractionToSignals();
    endEditsBeforeActing(this, {ui->controlToolButton, ui->channel1CheckBox, ui->channel2CheckBox});
    updateStyle();
}

FunctionGeneratorPinnedWidget::~FunctionGeneratorPinnedWidget()
{
    silenceForTeardown(this);
}

void FunctionGeneratorPinnedWidget::connectUserInteractionToSignals()
{
    // clicked comes only from the user, so displayStartMode and displayStopMode checking the
    // button request nothing.
    connect(ui->controlToolButton, &QToolButton::clicked, [this](bool checked) {
        if (checked)
            emit startRequested(FunctionGeneratorStartType::Immediate);
        else
            emit stopRequested();
    });
    // Each mapper turns a control's change into its row number, so one slot serves both rows. An
    // offset box reports programmatic changes as well; the set methods let that chain run and
    // block only this widget's own signals.
    for (unsigned int channel = 0; channel < channelRows; ++channel) {
        QDoubleSpinBoxAndRatioWrapper *wrapper = d->frequencyWrappers[channel];
        connect(wrapper, &QDoubleSpinBoxAndRatioWrapper::valueChanged, d->frequencyMapper,
                qOverload<>(&QSignalMapper::map));
        d->frequencyMapper->setMapping(wrapper, int(channel));
        QDoubleSpinBox *offset = d->offsetSpinBoxes[channel];
        connect(offset, qOverload<double>(&QDoubleSpinBox::valueChanged), d->offsetMapper,
                qOverload<>(&QSignalMapper::map));
        d->offsetMapper->setMapping(offset, int(channel));
        QCheckBox *box = d->checkBoxes[channel];
        // A check box's clicked also comes only from the user, so setChannelEnable's setChecked
        // starts no chain.
        connect(box, &QCheckBox::clicked, d->enableMapper, qOverload<>(&QSignalMapper::map));
        d->enableMapper->setMapping(box, int(channel));
    }
    connect(d->frequencyMapper, &QSignalMapper::mappedInt, this,
            &FunctionGeneratorPinnedWidget::processChangesOfFunctionOptions);
    connect(d->offsetMapper, &QSignalMapper::mappedInt, this,
            &FunctionGeneratorPinnedWidget::processChangesOfOutputOptions);
    connect(d->enableMapper, &QSignalMapper::mappedInt, this,
            &FunctionGeneratorPinnedWidget::proceesChangesOfChannelEnable);
}

void FunctionGeneratorPinnedWidget::setChanelCount(unsigned int count)
{
    // The rows are the form's and keep their records; a row without a channel is hidden, so
    // nobody edits a channel the generator does not have.
    d->channelCount = count;
    // Every form row is walked, not only those below the new count, so rows hidden earlier show
    // again when the count grows.
    for (unsigned int row = 0; row < channelRows; ++row) {
        const bool shown = d->hasChannel(row);
        d->checkBoxes[row]->setVisible(shown);
        d->functionLabels[row]->setVisible(shown);
        d->stackedWidgets[row]->setVisible(shown);
    }
    // Hidden rows are still measured, since recalcAllColumns walks every row.
    recalcAllColumns();
}

void FunctionGeneratorPinnedWidget::setMode(FunctionGeneratorMode mode)
{
    d->mode = mode;
    // Waveform mode shows the waveform icon and the offset page in each row and leaves the stored
    // functions alone, so switching back below restores each row's function, icon and page.
    if (mode == FunctionGeneratorMode::ArbitraryWaveform) {
        for (unsigned int channel = 0; channel < channelRows; ++channel) {
            updateIcon(channel);
            d->stackedWidgets[channel]->setCurrentIndex(offsetPage);
        }
        return;
    }
    for (unsigned int channel = 0; channel < channelRows; ++channel)
        setStandardFunction(channel, d->channelOptions[channel].standardFunction);
}

void FunctionGeneratorPinnedWidget::setStandardFunction(unsigned int channel,
                                                        FunctionGeneratorStandardFunction function)
{
    // Taken before the range check as well; QSignalBlocker restores the earlier blocking state on
    // every return.
    const QSignalBlocker block(this);
    if (channel >= channelRows)
        return;
    d->channelOptions[channel].standardFunction = function;
    // count guards at(), which throws for a function without an icon.
    const QString name = icons.count(function) ? icons.at(function) : QString();
    const QString theme = currentThemeFolderName();
    QLabel *label = d->functionLabels[channel];
    label->setPixmap(createThemeIcon(theme, name).pixmap(label->size()));
    d->stackedWidgets[channel]->setCurrentIndex(
            function == FunctionGeneratorStandardFunction::Level ? offsetPage : frequencyPage);
    // The shown frequency belongs to the new function's block.
    showFrequency(channel);
    // The page switch changes which captions and units are in sight, so all columns are measured
    // again.
    recalcAllColumns();
    if (layout())
        layout()->update();
}

void FunctionGeneratorPinnedWidget::setStandardFunctionOptions(
        unsigned int channel, const FunctionGeneratorStartardFunctionOptions &options)
{
    const QSignalBlocker block(this);
    if (channel >= channelRows)
        return;
    d->channelOptions[channel].standardFunctionOptions = options;
    showFrequency(channel);
    // New limits or decimals can change the value boxes' width hints, so the value column is
    // measured again; captions and units keep theirs.
    recalcValueColumn();
}

void FunctionGeneratorPinnedWidget::showFrequency(unsigned int channel)
{
    const FunctionGeneratorLimitedValue frequency = frequencyOf(d->channelOptions[channel]);
    // Blocking the wrapper keeps the fill from running processChangesOfFunctionOptions, which
    // would copy this function's frequency into every function's block.
    const QSignalBlocker wrapperBlock(d->frequencyWrappers[channel]);
    fill(d->frequencyWrappers[channel], frequency.value, frequency.limits);
    // The form's least width stands in for the range until a generator gives one (a card's
    // picture of a miniature not yet filled); from then on the range's widest number sizes it.
    if (frequency.limits.max > frequency.limits.min)
        d->frequencySpinBoxes[channel]->setMinimumWidth(0);
}

void FunctionGeneratorPinnedWidget::setOutputOptions(unsigned int channel,
                                                     const FunctionGeneratorOutputOptions &options)
{
    const QSignalBlocker block(this);
    if (channel >= channelRows)
        return;
    d->channelOptions[channel].outputOptions = options;
    // One sampling frequency serves every channel, as on the full panel.
    for (FunctionGeneratorChannelOptions &record : d->channelOptions)
        record.outputOptions.sampling_frequency = options.sampling_frequency;
    // Filling makes the offset box report; for a row with a channel, processChangesOfOutputOptions
    // then stores the box's value, within the new limits, in the record, while the outward signal
    // stays blocked with this widget.
    fill(d->offsetSpinBoxes[channel], options.offset, options.offset_limits);
}

void FunctionGeneratorPinnedWidget::setChannelEnable(unsigned int channel, bool enable)
{
    const QSignalBlocker block(this);
    if (channel >= channelRows)
        return;
    d->channelOptions[channel].enable = enable;
    d->checkBoxes[channel]->setChecked(enable);
}

void FunctionGeneratorPinnedWidget::displayStartMode(FunctionGeneratorStartType)
{
    // The start type is not shown; the button shows only running or stopped.
    ui->controlToolButton->setChecked(true);
}

void FunctionGeneratorPinnedWidget::displayStopMode()
{
    ui->controlToolButton->setChecked(false);
}

void FunctionGeneratorPinnedWidget::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (visible)
        recalcAllColumns();
}

void FunctionGeneratorPinnedWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The form reports its own changes while it is being built.
    if (!d->enableMapper)
        return;
    // A retranslation changes caption widths, and a style change the icons and check box look;
    // once the form is built, any change event measures the columns again.
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
    } else if (event->type() == QEvent::StyleChange) {
        updateStyle();
        if (layout())
            layout()->update();
    }
    recalcAllColumns();
}

void FunctionGeneratorPinnedWidget::processChangesOfFunctionOptions(int channel)
{
    // Rows without a channel are ignored, so a hidden row never reports.
    if (channel < 0 || !d->hasChannel(std::size_t(channel)))
        return;
    const double frequency = d->frequencyWrappers[std::size_t(channel)]->value();
    FunctionGeneratorStartardFunctionOptions &o =
            d->channelOptions[std::size_t(channel)].standardFunctionOptions;
    // Each block keeps within its own limits, as on the full panel.
    auto store = [frequency](auto &block) {
        block.frequency = functionGeneratorClamp(block.frequency_limits, frequency);
    };
    // All six blocks are written, so a function chosen later starts from the frequency just typed,
    // within its own limits.
    store(o.sineOptions);
    store(o.squareOptions);
    store(o.rectangularOptions);
    store(o.triangluarOptions);
    store(o.positiveRampOptions);
    store(o.negativeRampOptions);
    // The whole options record goes out, not only the frequency.
    emit standardFuntionOptionsChanged(size_t(channel), o);
}

void FunctionGeneratorPinnedWidget::processChangesOfOutputOptions(int channel)
{
    if (channel < 0 || !d->hasChannel(std::size_t(channel)))
        return;
    FunctionGeneratorOutputOptions &output = d->channelOptions[std::size_t(channel)].outputOptions;
    // Only the offset comes from the form; the rest of the record, the shared sampling frequency
    // included, is what setOutputOptions stored.
    output.offset = d->offsetSpinBoxes[std::size_t(channel)]->value();
    emit outputOptionsChanged(size_t(channel), output);
}

void FunctionGeneratorPinnedWidget::proceesChangesOfChannelEnable(size_t channel)
{
    if (!d->hasChannel(channel))
        return;
    // A partly checked box counts as disabled.
    const bool enable = d->checkBoxes[channel]->checkState() == Qt::Checked;
    d->channelOptions[channel].enable = enable;
    emit channelEnableChanged(channel, enable);
}

void FunctionGeneratorPinnedWidget::updateIcon(unsigned int channel)
{
    const FunctionGeneratorStandardFunction function = d->channelOptions[channel].standardFunction;
    // Waveform mode shows its own icon whatever function the row stores.
    QString name = d->mode == FunctionGeneratorMode::ArbitraryWaveform
            ? waveformIcon
            : (icons.count(function) ? icons.at(function) : QString());
    QLabel *label = d->functionLabels[channel];
    label->setPixmap(createThemeIcon(currentThemeFolderName(), name).pixmap(label->size()));
}

void FunctionGeneratorPinnedWidget::updateStyle()
{
    for (unsigned int channel = 0; channel < channelRows; ++channel)
        updateIcon(channel);
    ui->controlToolButton->setIcon(createThemeIcon(currentThemeFolderName(), powerIcon));
    // The property is set on each check box and the box polished again, since a style sheet rule
    // on a dynamic property takes effect only when the widget is polished anew.
    const bool dark = load_from_cache().color_theme == 0;
    for (QCheckBox *box : d->checkBoxes) {
        box->setProperty("darkTheme", dark);
        box->style()->unpolish(box);
        box->style()->polish(box);
    }
}

void FunctionGeneratorPinnedWidget::applyColumnWidth(int column, int width)
{
    // Column 0 holds captions, 1 values and 2 units; the minimum is set on every page of both
    // stacks, so the page in sight and the pages behind share their columns.
    ui->optionsLayout->update();
    for (QStackedWidget *stack : d->stackedWidgets) {
        for (int page = 0; page < stack->count(); ++page) {
            if (auto *grid = qobject_cast<QGridLayout *>(stack->widget(page)->layout())) {
                grid->setColumnMinimumWidth(column, width);
                grid->update();
            }
        }
    }
    ui->optionsLayout->update();
}

void FunctionGeneratorPinnedWidget::recalcValueColumn()
{
    int width = 0;
    // All four value boxes count, those on pages behind and in hidden rows included, so the value
    // column is one width on every page; hints of 84, 84, 60 and 60 pixels make it 84.
    for (QWidget *box : {static_cast<QWidget *>(d->frequencySpinBoxes[0]),
                         static_cast<QWidget *>(d->frequencySpinBoxes[1]),
                         static_cast<QWidget *>(d->offsetSpinBoxes[0]),
                         static_cast<QWidget *>(d->offsetSpinBoxes[1])})
        width = std::max(width, box->sizeHint().width());
    applyColumnWidth(1, width);
}

// The pages of both rows share their column widths, so the rows line up and a page switch
// keeps the columns in place.
void FunctionGeneratorPinnedWidget::recalcAllColumns()
{
    recalcValueColumn();
    int units = 0;
    for (unsigned int channel = 0; channel < channelRows; ++channel) {
        // The unit is the combo box on the frequency page and the offset unit label on the offset
        // page.
        QWidget *unit = d->stackedWidgets[channel]->currentIndex() == frequencyPage
                ? static_cast<QWidget *>(d->unitComboBoxes[channel])
                : static_cast<QWidget *>(d->offsetUnitLabels[channel]);
        units = std::max(units, unit->sizeHint().width());
    }
    applyColumnWidth(2, units);
    // Only the captions in sight count, as for the units: a caption of a page behind would
    // widen the miniature for nothing, and the row of three miniatures has no pixel to spare.
    const std::array<QWidget *, channelRows> frequencyCaptions {ui->frequencyChannel1Label,
                                                                ui->frequencyChannel2Label};
    const std::array<QWidget *, channelRows> offsetCaptions {ui->dcOffsetChannel1Label,
                                                             ui->dcOffsetChannel2Label};
    int captions = 0;
    for (unsigned int channel = 0; channel < channelRows; ++channel) {
        QWidget *caption = d->stackedWidgets[channel]->currentIndex() == frequencyPage
                ? frequencyCaptions[channel]
                : offsetCaptions[channel];
        captions = std::max(captions, caption->sizeHint().width());
    }
    applyColumnWidth(0, captions);
    // The form takes its new size hint once the column minimums have changed.
    adjustSize();
}
