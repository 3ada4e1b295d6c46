// The setters that show the resource's state, and the helpers that choose pages and keep the
// amplitude slider in step. Every setter that shows outside state blocks the panel's signals,
// so nothing shown here goes back out as a request.

#include "views/functiongenerator/functiongeneratorimpedancelistmodel.h"
#include "views/functiongenerator/functiongeneratorpanelrules.h"
#include "views/functiongenerator/functiongeneratorpreview.h"
#include "views/functiongenerator/functiongeneratorwidget.h"
#include "views/functiongenerator/functiongeneratorwidgetinternal.h"

#include "ui/viewbase/qdoublespinboxandratiowrapper.h"

#include "ui_functiongeneratorwidget.h"

#include <QDataWidgetMapper>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// Range first, so that the value is clamped and rounded as the control will show it.
template<typename Control>
void fill(Control *control, double value, const FunctionGeneratorValueLimits &limits)
{
    control->setRange(limits.min, limits.max);
    // Decimals go before the value, because the control rounds the value to its decimals: with 1
    // decimal, 2.345 is kept as 2.3.
    control->setDecimals(limits.decimals);
    control->setSingleStep(limits.step);
    control->setValue(value);
}

template<typename Control>
void fill(Control *control, const FunctionGeneratorLimitedValue &limited)
{
    // Same as above, with value and limits taken from one record.
    fill(control, limited.value, limited.limits);
}

// Selects a row of a list, or none for -1. A value the list does not hold is shown as none,
// never as a row the user did not choose: the output handler then keeps the stored value. The
// mapper has no way back to "no row" but a change of model.
void showRow(QDataWidgetMapper *mapper, QLabel *label, int row)
{
    // A valid row moves the mapper there, and the mapper writes that row's text into the label.
    if (row >= 0) {
        mapper->setCurrentIndex(row);
        return;
    }
    // Setting an empty model and then the real one again leaves the mapper at no row.
    // QDataWidgetMapper::setModel drops the old mappings, so the label is mapped again and then
    // cleared by hand. The empty model lives only for this call, which is why the real model is
    // set back before it ends.
    QAbstractItemModel *model = mapper->model();
    QStandardItemModel none;
    mapper->setModel(&none);
    mapper->setModel(model);
    mapper->addMapping(label, 0, "text");
    label->clear();
}

// The row of a list whose number equals value; the last such row, -1 when none.
int rowOfValue(const QStandardItemModel *model, unsigned int value)
{
    // Scanning goes on after a match, so the last equal row wins: rows holding 1, 5, 5 and a value
    // of 5 give row 2.
    int found = -1;
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data(functionGeneratorValueRole).toUInt() == value)
            found = row;
    return found;
}

} // namespace

void FunctionGeneratorWidget::setChannelsCount(unsigned int count)
{
    // An unchanged count returns before anything is rebuilt, so the switch labels, curves and
    // colours stay as they are.
    if (count == d->channelOptions.size())
        return;
    ui->channelMultiSwitch->setSwitchCount(int(count));
    QStringList labels;
    for (unsigned int i = 1; i <= count; ++i)
        labels << tr("Channel %1").arg(i);
    ui->channelMultiSwitch->setSwitchLabels(labels);

    // resize keeps the records of existing channels and adds default records for new ones; a
    // smaller count drops the trailing records.
    d->channelOptions.resize(count);

    // The form has a check box for each of two channels; a channel beyond them has none.
    const std::size_t boxes = d->channelCheckBoxes.size();
    // With a count of 1 the second box is hidden; a count of 3 leaves the third channel without a
    // box.
    for (std::size_t i = 0; i < boxes; ++i)
        d->channelCheckBoxes[i]->setVisible(i < count);
    // Curves are only ever added here, from the plot's current curve count up to count, each
    // titled for its index.
    for (unsigned int i = unsigned(ui->plotWidget->curveCount()); i < count; ++i)
        d->curves.push_back(ui->plotWidget->addCurve(functionGeneratorCurveTitle(i)));

    // Every curve, new ones included, gets the light colour set here; applyTheme chooses between
    // the light and dark sets on a style change.
    setChannelColors(functionGeneratorChannelColorsLight);
    setCurvesZOrder();
}

void FunctionGeneratorWidget::setSupportedFunctions(
        const std::set<FunctionGeneratorStandardFunction> &functions)
{
    const QSignalBlocker panelBlock(this);
    for (QAbstractButton *button : ui->functionsButtonGroup->buttons()) {
        const auto function =
                FunctionGeneratorStandardFunction(ui->functionsButtonGroup->id(button));
        // A button's id is cast to the enum, so a button is shown exactly when its function is in
        // the set.
        button->setVisible(functions.count(function) > 0);
    }
}

void FunctionGeneratorWidget::setSupportedRanges(const std::set<unsigned int> &ranges)
{
    const QSignalBlocker panelBlock(this);
    const QSignalBlocker mapperBlock(d->rangeMapper);
    // The old rows go and the new ones are added in the set's ascending order. The selected row is
    // the last one equal to the current channel's range. When there is no current channel or no
    // equal row, it stays -1 and showRow clears the label.
    d->rangeModel->removeRows(0, d->rangeModel->rowCount());
    int currentRow = -1;
    for (unsigned int range : ranges) {
        auto *item = new QStandardItem(functionGeneratorRangeText(range));
        item->setData(range, functionGeneratorValueRole);
        d->rangeModel->appendRow(item);
        if (d->current() && d->current()->outputOptions.range == range)
            currentRow = d->rangeModel->rowCount() - 1;
    }
    showRow(d->rangeMapper, ui->rangeValueLabel, currentRow);

    // The value axis, the slider and awgReach all take the same reach: a reach of 10 gives -10 to
    // 10.
    const int reach = int(functionGeneratorRangeReach(ranges));
    d->awgReach = reach;
    ui->plotWidget->setAxisScale(QwtPlot::yLeft, -reach, reach, 0);
    ui->amplitudeRangeSlider->setMaximum(reach);
    ui->amplitudeRangeSlider->setMinimum(-reach);
}

void FunctionGeneratorWidget::setSupportedImpedance(const std::vector<double> &values)
{
    const QSignalBlocker panelBlock(this);
    // Values are sorted ascending before the model takes them, so rows run from low to high
    // impedance.
    QList<double> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    d->impedanceModel->setCustomValues(sorted);
    if (const FunctionGeneratorChannelOptions *current = d->current())
        setImpedanceValue(current->outputOptions.impedance);
    else
        setImpedanceValue(qQNaN());
    // The new rows can have other text lengths, so the label's minimum width is measured again.
    updateImpedanceValueLabelWidth();
}

void FunctionGeneratorWidget::setChannelEnable(int channel, bool enable)
{
    const QSignalBlocker panelBlock(this);
    // Negative or unknown channels are ignored. A known channel without a check box, index 2 and
    // up, still has its record updated.
    if (channel < 0 || !d->hasChannel(std::size_t(channel)))
        return;
    d->channelOptions[std::size_t(channel)].enable = enable;
    if (std::size_t(channel) < d->channelCheckBoxes.size())
        d->channelCheckBoxes[std::size_t(channel)]->setCheckState(enable ? Qt::Checked
                                                                         : Qt::Unchecked);
    // Only this channel's curve is redrawn.
    displayFunction(unsigned(channel));
}

void FunctionGeneratorWidget::setStandardFunction(unsigned int channel,
                                                  FunctionGeneratorStandardFunction function)
{
    const QSignalBlocker panelBlock(this);
    const QSignalBlocker groupBlock(ui->functionsButtonGroup);
    if (!d->hasChannel(channel))
        return;
    // The record is updated before the early return, so a channel not on screen keeps the new
    // function and only its curve is redrawn.
    d->channelOptions[channel].standardFunction = function;
    if (channel != d->currentChannel) {
        displayFunction(channel);
        return;
    }
    // An id with no button leaves the group as it was.
    if (QAbstractButton *button = ui->functionsButtonGroup->button(int(function)))
        button->setChecked(true);
    // updateFunctionOptionsPage fills the controls again from the current channel's options, so
    // their limits fit the newly checked function.
    updateFunctionOptionsPage();
    updateModulationOptionsPage();
}

void FunctionGeneratorWidget::setStandardFunctionOptions(
        unsigned int channel, const FunctionGeneratorStartardFunctionOptions &options)
{
    const QSignalBlocker panelBlock(this);
    if (!d->hasChannel(channel))
        return;
    FunctionGeneratorChannelOptions &record = d->channelOptions[channel];
    record.standardFunctionOptions = options;
    if (channel != d->currentChannel) {
        displayFunction(channel);
        return;
    }

    // Amplitude and frequency are taken from the options of the function checked in the group, not
    // of the function passed in.
    const FunctionGeneratorCommonValues common =
            functionGeneratorCommonValues(options, ui->functionsButtonGroup->checkedId());
    {
        const QSignalBlocker amplitudeBlock(ui->amplitudeDoubleSpinBox);
        const QSignalBlocker sliderBlock(ui->amplitudeRangeSlider);
        const QSignalBlocker frequencyBlock(d->frequencyWrapper);
        const QSignalBlocker phaseBlock(ui->sinePhaseDoubleSpinBox);
        const QSignalBlocker dutyCycleBlock(ui->dutyCycleDoubleSpinBox);
        const QSignalBlocker symmetryBlock(ui->triangularSymmetryDoubleSpinBox);

        fill(ui->amplitudeDoubleSpinBox, common.amplitude);
        // The step first: the handles keep their step positions when the step changes, so
        // placed before it they would end up at other values.
        ui->amplitudeRangeSlider->setPrecission(
                functionGeneratorSliderPrecision(common.amplitude.limits.decimals));
        // The handles sit half an amplitude either side of the offset: an offset of 1 V with an
        // amplitude of 4 V puts them at -1 and 3.
        const double offset = record.outputOptions.offset;
        const double half = common.amplitude.value / 2.0;
        ui->amplitudeRangeSlider->setSpanValue(offset - half, offset + half);
        fill(d->frequencyWrapper, common.frequency);
        fill(ui->sinePhaseDoubleSpinBox, options.sineOptions.phase,
             options.sineOptions.phase_limits);
        fill(ui->dutyCycleDoubleSpinBox, options.rectangularOptions.duty_cycle,
             options.rectangularOptions.duty_cycle_limits);
        fill(ui->triangularSymmetryDoubleSpinBox, options.triangluarOptions.symmetry,
             options.triangluarOptions.symmetry_limits);
    }
    // A value mirrored from the miniature is drawn at once.
    displayAll();
}

void FunctionGeneratorWidget::setOutputOptions(unsigned int channel,
                                               const FunctionGeneratorOutputOptions &options)
{
    const QSignalBlocker panelBlock(this);
    if (!d->hasChannel(channel))
        return;
    d->channelOptions[channel].outputOptions = options;
    // One sampling frequency serves every channel.
    for (FunctionGeneratorChannelOptions &record : d->channelOptions)
        record.outputOptions.sampling_frequency = options.sampling_frequency;
    if (channel != d->currentChannel) {
        displayFunction(channel);
        return;
    }
    {
        // setImpedanceValue blocks its own mapper; a value no row holds clears the label.
        setImpedanceValue(options.impedance);
        const QSignalBlocker sampleRateBlock(d->sampleRateMapper);
        showRow(d->sampleRateMapper, ui->samplingValueLabel,
                rowOfValue(d->sampleRateModel, options.sampling_frequency));
        const QSignalBlocker offsetBlock(ui->dcOffsetDoubleSpinBox);
        const QSignalBlocker awgOffsetBlock(ui->awgDCOffsetDoubleSpinBox);
        fill(ui->dcOffsetDoubleSpinBox, options.offset, options.offset_limits);
        fill(ui->awgDCOffsetDoubleSpinBox, options.offset, options.offset_limits);
        const QSignalBlocker rangeBlock(d->rangeMapper);
        showRow(d->rangeMapper, ui->rangeValueLabel, rowOfValue(d->rangeModel, options.range));
        const QSignalBlocker sliderBlock(ui->amplitudeRangeSlider);
        // The span is rebuilt around the new offset using the amplitude the spin box shows, which
        // is the current channel's amplitude.
        const double half = ui->amplitudeDoubleSpinBox->value() / 2.0;
        ui->amplitudeRangeSlider->setSpanValue(options.offset - half, options.offset + half);
    }
    // A value mirrored from the miniature is drawn at once.
    displayAll();
}

// Both pages show the one offset the channel holds, whichever page it was edited on. Only the
// value is set: the limits are the same, and setting them again would rebuild the text the
// person is typing.
void FunctionGeneratorWidget::showOffset(double offset)
{
    const QSignalBlocker offsetBlock(ui->dcOffsetDoubleSpinBox);
    const QSignalBlocker awgOffsetBlock(ui->awgDCOffsetDoubleSpinBox);
    ui->dcOffsetDoubleSpinBox->setValue(offset);
    ui->awgDCOffsetDoubleSpinBox->setValue(offset);
}

void FunctionGeneratorWidget::setModulationOptions(
        unsigned int channel, const FunctionGeneratorModulationOptions &options)
{
    const QSignalBlocker panelBlock(this);
    if (!d->hasChannel(channel))
        return;
    d->channelOptions[channel].modulationOptions = options;
    if (channel != d->currentChannel) {
        displayFunction(channel);
        return;
    }
    const QSignalBlocker groupBlock(ui->modulationButtonGroup);
    const QSignalBlocker frequencyBlock(d->modulatingFrequencyWrapper);
    const QSignalBlocker indexBlock(ui->modulationIndexDoubleSpinBox);
    const QSignalBlocker deviationBlock(d->frequencyDeviationWrapper);
    const QSignalBlocker phaseBlock(ui->phaseDeviationDoubleSpinBox);
    // The button whose id equals the modulation type is checked; a type without a button changes
    // nothing in the group.
    if (QAbstractButton *button = ui->modulationButtonGroup->button(int(options.type)))
        button->setChecked(true);
    fill(d->modulatingFrequencyWrapper, options.frequency, options.frequency_limits);
    fill(ui->modulationIndexDoubleSpinBox, options.modulation_index,
         options.modulation_index_limits);
    fill(d->frequencyDeviationWrapper, options.frequency_deviation,
         options.frequency_deviation_limits);
    fill(ui->phaseDeviationDoubleSpinBox, options.phase_deviation, options.phase_deviation_limits);
    // Run after the check, since the page shown follows the checked modulation button.
    updateModulationOptionsPage();
}

void FunctionGeneratorWidget::setTriggerOptions(const FunctionGeneratorTriggerOptions &options)
{
    const QSignalBlocker panelBlock(this);
    d->triggerOptions = options;
    // functionGeneratorTriggerIndex gives the combo box row for the trigger type.
    ui->triggerTypeComboBox->setCurrentIndex(functionGeneratorTriggerIndex(options.type));
    fill(ui->delayDoubleSpinBox, options.delay, options.delay_limits);
    // The record keeps what the controls show, also where filling changed no control.
    processChangesOfTriggerOptions();
}

void FunctionGeneratorWidget::setMode(FunctionGeneratorMode mode)
{
    const QSignalBlocker panelBlock(this);
    d->mode = mode;
    // The mode page is updated first because it checks the function and AWG buttons. The
    // modulation page is updated after it, since its visibility depends on both the checked
    // function and the mode. Redrawing comes last.
    updateModePage();
    updateChannelsState();
    updateModulationOptionsPage();
    displayAll();
}

void FunctionGeneratorWidget::displayStartMode(FunctionGeneratorStartType startType)
{
    const std::pair<QToolButton *, FunctionGeneratorStartType> buttons[] = {
            {ui->immediateStartButton, FunctionGeneratorStartType::Immediate},
            {ui->delayedStartButton, FunctionGeneratorStartType::Delayed},
            {ui->triggerStartButton, FunctionGeneratorStartType::Trigger}};
    // Every button is released from its pressed state, and only the one matching startType stays
    // checked.
    for (const auto &[button, type] : buttons) {
        button->setDown(false);
        button->setChecked(type == startType);
    }
}

void FunctionGeneratorWidget::displayStopMode()
{
    // No start mode is shown checked; the stop button is only released.
    for (QToolButton *button :
         {ui->immediateStartButton, ui->delayedStartButton, ui->triggerStartButton}) {
        button->setDown(false);
        button->setChecked(false);
    }
    ui->stopButton->setDown(false);
}

void FunctionGeneratorWidget::updateFunctionOptionsPage()
{
    // Page 0 is the standard-function page; the AWG button is unchecked because a standard
    // function is being shown.
    ui->modeStackedWidget->setCurrentIndex(0);
    ui->awgToolButton->setChecked(false);
    const int id = ui->functionsButtonGroup->checkedId();
    // The function id is also the page index. With no checked button (-1), or an id past the last
    // page, the current page stays.
    if (id >= 0 && id < ui->functionsOptionsWidget->count())
        ui->functionsOptionsWidget->setCurrentIndex(id);
    // Level has no frequency or amplitude to set, so those controls are disabled and the slider
    // shows a span instead of handles; -1 counts as adjustable.
    const bool adjustable = id != int(FunctionGeneratorStandardFunction::Level);
    ui->frequencyDoubleSpinBox->setEnabled(adjustable);
    ui->frequencyUnitsComboBox->setEnabled(adjustable);
    ui->amplitudeDoubleSpinBox->setEnabled(adjustable);
    // setStandardFunctionOptions blocks the panel's signals itself, so refilling the controls here
    // emits no request.
    if (const FunctionGeneratorChannelOptions *current = d->current())
        setStandardFunctionOptions(d->currentChannel, current->standardFunctionOptions);
    ui->amplitudeRangeSlider->setDisplayMode(adjustable ? RangeSlider::HandlesMode
                                                        : RangeSlider::SpanMode);
}

void FunctionGeneratorWidget::setFunctionMode(int id)
{
    {
        // Every function button is unchecked with the group's signals blocked. The AWG button is
        // outside the group, so it gets its own blocker. An id without a button is left unchecked.
        const QSignalBlocker groupBlock(ui->functionsButtonGroup);
        for (QAbstractButton *button : ui->functionsButtonGroup->buttons()) {
            button->setDown(false);
            button->setChecked(false);
        }
        {
            const QSignalBlocker awgBlock(ui->awgToolButton);
            ui->awgToolButton->setDown(false);
            ui->awgToolButton->setChecked(false);
        }
        if (QAbstractButton *button = ui->functionsButtonGroup->button(id))
            button->setChecked(true);
    }
    updateFunctionOptionsPage();
    updateModulationOptionsPage();
}

void FunctionGeneratorWidget::updateModulationOptionsPage()
{
    // Whether the modulation frame shows depends on the checked function and the mode. The option
    // widgets hide for id 0, the off button. A negative page from functionGeneratorModulationPage
    // keeps the current page.
    ui->modulationFrame->setVisible(
            functionGeneratorModulationShown(ui->functionsButtonGroup->checkedId(), d->mode));
    const int modulationId = ui->modulationButtonGroup->checkedId();
    ui->modulationOptionsWidget->setVisible(modulationId != 0);
    const int page = functionGeneratorModulationPage(modulationId);
    if (page >= 0)
        ui->modulationOptionsStackedWidget->setCurrentIndex(page);
}

void FunctionGeneratorWidget::updateModePage()
{
    const bool waveform = d->mode == FunctionGeneratorMode::ArbitraryWaveform;
    // Page 1 is the waveform page.
    ui->modeStackedWidget->setCurrentIndex(waveform ? 1 : 0);
    // The waveform page shows the current channel's file and signal, whatever it showed last.
    if (waveform)
        showCurrentWaveform();
    {
        const QSignalBlocker groupBlock(ui->functionsButtonGroup);
        const QSignalBlocker awgBlock(ui->awgToolButton);
        // The channel's own function button is checked only outside waveform mode; in waveform
        // mode the invisible button takes the check instead.
        if (const FunctionGeneratorChannelOptions *current = d->current())
            if (QAbstractButton *button =
                        ui->functionsButtonGroup->button(int(current->standardFunction)))
                button->setChecked(!waveform);
        ui->invisibleToolButton->setChecked(waveform);
        ui->awgToolButton->setChecked(waveform);
        // Level and waveform mode both show a span rather than two handles.
        const bool level = ui->functionsButtonGroup->checkedId()
                == int(FunctionGeneratorStandardFunction::Level);
        ui->amplitudeRangeSlider->setDisplayMode(level || waveform ? RangeSlider::SpanMode
                                                                   : RangeSlider::HandlesMode);
    }
}

void FunctionGeneratorWidget::updateAmplitudeSlider()
{
    const QSignalBlocker sliderBlock(ui->amplitudeRangeSlider);
    const double half = ui->amplitudeDoubleSpinBox->value() * 0.5;
    const FunctionGeneratorChannelOptions *current = d->current();
    // Without a current channel the span is centred on zero.
    const double offset = current ? current->outputOptions.offset : 0.0;
    RangeSlider *slider = ui->amplitudeRangeSlider;
    // functionGeneratorHandleTarget is given each handle's present position together with the
    // value wanted from offset and amplitude.
    const double lower = functionGeneratorHandleTarget(slider->lowerValue(), offset - half);
    const double upper = functionGeneratorHandleTarget(slider->upperValue(), offset + half);
    slider->setSpanValue(lower, upper);
}

void FunctionGeneratorWidget::setImpedanceValue(double value)
{
    const QSignalBlocker mapperBlock(d->impedanceMapper);
    // rowByValue picks the row holding the value, and showRow clears the label when it gives -1.
    showRow(d->impedanceMapper, ui->impedanceValueLabel, d->impedanceModel->rowByValue(value));
}

void FunctionGeneratorWidget::updateImpedanceValueLabelWidth()
{
    // The minimum width is the widest row text in the current font plus the label's left and right
    // margins. Widest text 48 px with margins of 2 and 2 gives 52, so the label keeps its width
    // when the value steps.
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int row = 0; row < d->impedanceModel->rowCount(); ++row)
        widest = std::max(
                widest,
                metrics.horizontalAdvance(d->impedanceModel->index(row, 0).data().toString()));
    const QMargins margins = ui->impedanceValueLabel->contentsMargins();
    ui->impedanceValueLabel->setMinimumWidth(widest + margins.left() + margins.right());
}

void FunctionGeneratorWidget::recalcOptionSizes()
{
    // The frame is laid out before the combo box width is read, and again after the columns
    // change.
    ui->commonFunctionsOptionsFrame->layout()->update();
    const int width = ui->frequencyUnitsComboBox->width();
    for (int page = 0; page < ui->functionsOptionsWidget->count(); ++page) {
        if (auto *grid = qobject_cast<QGridLayout *>(
                    ui->functionsOptionsWidget->widget(page)->layout())) {
            // Column 1 of every page's grid takes the unit combo box's width.
            grid->setColumnMinimumWidth(1, width);
            grid->update();
        }
    }
    ui->commonFunctionsOptionsFrame->layout()->update();
}

void FunctionGeneratorWidget::displayAll()
{
    // The time axis is worked out once, then every curve is drawn.
    calculateTime();
    for (int i = 0; i < ui->plotWidget->curveCount(); ++i)
        displayFunction(unsigned(i));
}

int FunctionGeneratorWidget::standardFunction() const
{
    // -1 when no button in the group is checked.
    return ui->functionsButtonGroup->checkedId();
}

double FunctionGeneratorWidget::validateValue(const FunctionGeneratorValueLimits &range,
                                              double value) const
{
    // Clamping is done by functionGeneratorClamp with the given limits.
    return functionGeneratorClamp(range, value);
}
