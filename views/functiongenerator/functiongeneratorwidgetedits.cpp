// The user's edits: each reads its controls, writes the current channel's record (or the
// panel-wide trigger options or mode), redraws the preview and emits one request that carries
// the whole record.

#include "views/functiongenerator/functiongeneratorawgdatalistmodel.h"
#include "views/functiongenerator/functiongeneratorimpedancelistmodel.h"
#include "views/functiongenerator/functiongeneratorpanelrules.h"
#include "views/functiongenerator/functiongeneratorwidget.h"
#include "views/functiongenerator/functiongeneratorwidgetinternal.h"

#include "ui/viewbase/qdoublespinboxandratiowrapper.h"

#include "ui_functiongeneratorwidget.h"

#include <QDataWidgetMapper>
#include <QSignalBlocker>
#include <QSignalMapper>
#include <QStandardItemModel>

namespace {

// The number behind the mapper's current row; nothing when no row is current.
bool currentNumber(const QDataWidgetMapper *mapper, const QStandardItemModel *model,
                   unsigned int &number)
{
    // The index is -1 when the mapper has no current row; the upper bound also rejects an index
    // beyond the model's rows.
    const int row = mapper->currentIndex();
    if (row < 0 || row >= model->rowCount())
        return false;
    // The number is written only on success; on failure the caller's variable keeps its value.
    number = model->index(row, 0).data(functionGeneratorValueRole).toUInt();
    return true;
}

} // namespace

// Keeps the panel consistent with itself; requests nothing.
void FunctionGeneratorWidget::processInternalChanges()
{
    // This is connected before the requests in connectUserInteractionToSignals, so on a function
    // press setFunctionMode has already run when the request and the record update follow.
    connect(ui->functionsButtonGroup, &QButtonGroup::idPressed, this,
            &FunctionGeneratorWidget::setFunctionMode);
    connect(ui->modulationButtonGroup, &QButtonGroup::idClicked, this,
            &FunctionGeneratorWidget::updateModulationOptionsPage);
    // The arrows only move the mapper's row; its currentIndexChanged is what reaches
    // processChangesOfOutputOptions, so range, impedance and sample rate all go through one path.
    connect(ui->rangeLeftArrow, &QToolButton::clicked, d->rangeMapper,
            &QDataWidgetMapper::toPrevious);
    connect(ui->rangeRightArrow, &QToolButton::clicked, d->rangeMapper, &QDataWidgetMapper::toNext);
    connect(ui->impedanceLeftArrow, &QToolButton::clicked, d->impedanceMapper,
            &QDataWidgetMapper::toPrevious);
    connect(ui->impedanceRightArrow, &QToolButton::clicked, d->impedanceMapper,
            &QDataWidgetMapper::toNext);
    connect(ui->samplingLeftArrow, &QToolButton::clicked, d->sampleRateMapper,
            &QDataWidgetMapper::toPrevious);
    connect(ui->samplingRightArrow, &QToolButton::clicked, d->sampleRateMapper,
            &QDataWidgetMapper::toNext);
    connect(ui->modulatingFrequencyLeftArrow, &QToolButton::clicked,
            ui->modulatingFrequencyDoubleSpinBox, &QDoubleSpinBox::stepDown);
    connect(ui->modulatingFrequencyRightArrow, &QToolButton::clicked,
            ui->modulatingFrequencyDoubleSpinBox, &QDoubleSpinBox::stepUp);
    connect(ui->frequencyDeviationLeftArrow, &QToolButton::clicked,
            ui->frequencyDeviationDoubleSpinBox, &QDoubleSpinBox::stepDown);
    connect(ui->frequencyDeviationRightArrow, &QToolButton::clicked,
            ui->frequencyDeviationDoubleSpinBox, &QDoubleSpinBox::stepUp);
    // Typing an amplitude moves the slider; the slider's reply in processChangesOfAmplitudeSlider
    // writes the boxes back with their signals blocked.
    connect(ui->amplitudeDoubleSpinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &FunctionGeneratorWidget::updateAmplitudeSlider);
    connect(ui->amplitudeRangeSlider, &RangeSlider::spanChanged, this,
            &FunctionGeneratorWidget::processChangesOfAmplitudeSlider);
}

// Receivers of one signal run in the order they are connected here, after those of
// processInternalChanges: a function press checks the button, requests the function, stores
// it and then switches to standard functions.
void FunctionGeneratorWidget::connectUserInteractionToSignals()
{
    auto *functions = ui->functionsButtonGroup;
    // Emitted first, with the pressed id, before the record is updated.
    connect(functions, &QButtonGroup::idPressed, [this](int id) {
        emit standardFunctionChanged(d->currentChannel, FunctionGeneratorStandardFunction(id));
    });
    // Reads the group's checked id, which setFunctionMode set from this same press.
    connect(functions, &QButtonGroup::idPressed, this,
            &FunctionGeneratorWidget::processChangesOfStandardFunction);
    // Last, so the mode switch redraws with the record already holding the new function.
    connect(functions, &QButtonGroup::idPressed,
            [this] { switchMode(FunctionGeneratorMode::StandardFunctions); });
    connect(ui->awgToolButton, &QToolButton::clicked,
            [this] { switchMode(FunctionGeneratorMode::ArbitraryWaveform); });
    // Pressing the waveform button clears every function button and checks itself at once, instead
    // of waiting for the release; the blockers keep these changes from reaching the group's and
    // the button's own receivers.
    connect(ui->awgToolButton, &QToolButton::pressed, [this] {
        {
            const QSignalBlocker groupBlock(ui->functionsButtonGroup);
            for (QAbstractButton *button : ui->functionsButtonGroup->buttons()) {
                button->setDown(false);
                button->setChecked(false);
            }
            const QSignalBlocker awgBlock(ui->awgToolButton);
            ui->awgToolButton->setDown(false);
            ui->awgToolButton->setChecked(true);
        }
        // Outside the blockers' scope, so the switch and its request go out normally; the click
        // that follows on release switches again through the connection above.
        switchMode(FunctionGeneratorMode::ArbitraryWaveform);
    });

    const auto functionOptions = &FunctionGeneratorWidget::processChangesOfFunctionOptions;
    // Every function-option control feeds one handler, which rereads all of them and sends the
    // whole options record.
    connect(d->frequencyWrapper, &QDoubleSpinBoxAndRatioWrapper::valueChanged, this,
            functionOptions);
    for (QDoubleSpinBox *box : {ui->amplitudeDoubleSpinBox, ui->sinePhaseDoubleSpinBox,
                                ui->dutyCycleDoubleSpinBox, ui->triangularSymmetryDoubleSpinBox})
        connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, functionOptions);

    // Connected on press, so the start takes effect before the button is released.
    connect(ui->immediateStartButton, &QToolButton::pressed, this,
            &FunctionGeneratorWidget::immediateStartButtonHandler);
    connect(ui->delayedStartButton, &QToolButton::pressed, this,
            &FunctionGeneratorWidget::delayedStartButtonHandler);
    connect(ui->triggerStartButton, &QToolButton::pressed, this,
            &FunctionGeneratorWidget::triggerStartButtonHandler);
    connect(ui->stopButton, &QToolButton::pressed, this,
            &FunctionGeneratorWidget::stopButtonClickHandler);

    const auto outputOptions = &FunctionGeneratorWidget::processChangesOfOutputOptions;
    // Any of the three lists or either offset box resends the current channel's whole output
    // record.
    for (QDataWidgetMapper *mapper : {d->sampleRateMapper, d->rangeMapper, d->impedanceMapper})
        connect(mapper, &QDataWidgetMapper::currentIndexChanged, this, outputOptions);
    for (QDoubleSpinBox *box : {ui->dcOffsetDoubleSpinBox, ui->awgDCOffsetDoubleSpinBox})
        connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, outputOptions);

    // A choice changes the index; a language switch changes only the text, and sends nothing.
    connect(ui->triggerTypeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &FunctionGeneratorWidget::processChangesOfTriggerOptions);
    connect(ui->delayDoubleSpinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &FunctionGeneratorWidget::processChangesOfTriggerOptions);
    // Forwarded as it is, with no change to the panel's state.
    connect(ui->forceButton, &QPushButton::clicked, this,
            &FunctionGeneratorWidget::forceTriggerRequested);

    const auto modulationOptions = &FunctionGeneratorWidget::processChangesOfModulationOptions;
    // Uses idClicked, unlike the function group's idPressed, so the type is read after the click
    // has checked the button; updateModulationOptionsPage, connected earlier, has then already
    // switched the page.
    connect(ui->modulationButtonGroup, &QButtonGroup::idClicked, this, modulationOptions);
    connect(d->modulatingFrequencyWrapper, &QDoubleSpinBoxAndRatioWrapper::valueChanged, this,
            modulationOptions);
    connect(d->frequencyDeviationWrapper, &QDoubleSpinBoxAndRatioWrapper::valueChanged, this,
            modulationOptions);
    for (QDoubleSpinBox *box : {ui->modulationIndexDoubleSpinBox, ui->phaseDeviationDoubleSpinBox})
        connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, modulationOptions);

    // The mapper turns each channel check box into its channel index.
    connect(d->channelsSignalMapper, &QSignalMapper::mappedInt, this,
            &FunctionGeneratorWidget::proceesChangesOfChannelEnable);
    connect(ui->channelMultiSwitch, &VekMultiSwitch::stateChanged, this,
            &FunctionGeneratorWidget::processChangesOfCurrentChannel);
    connect(ui->loadAWGDataPushButton, &QPushButton::clicked, this,
            &FunctionGeneratorWidget::browseAWGData);
    connect(ui->awgDataFileComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &FunctionGeneratorWidget::processChangesOfAwgDataFile);
    connect(ui->awgDataChannelComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &FunctionGeneratorWidget::processChangesOfAwgDataChannel);
}

void FunctionGeneratorWidget::switchMode(FunctionGeneratorMode mode)
{
    {
        // The panel's own signals are held while pages and curves are rebuilt, so any request
        // those updates would send is dropped and only modeChanged goes out, after the blocker's
        // scope ends.
        const QSignalBlocker panelBlock(this);
        d->mode = mode;
        updateModePage();
        updateChannelsState();
        updateModulationOptionsPage();
        displayAll();
    }
    emit modeChanged(mode);
}

void FunctionGeneratorWidget::processChangesOfMode(FunctionGeneratorMode mode)
{
    // Takes the same path as a user's switch, so it too ends in a modeChanged request.
    switchMode(mode);
}

void FunctionGeneratorWidget::processChangesOfStandardFunction()
{
    // Without a current record, as with an empty channel list, the edit is dropped.
    FunctionGeneratorChannelOptions *current = d->current();
    if (!current)
        return;
    current->standardFunction =
            FunctionGeneratorStandardFunction(ui->functionsButtonGroup->checkedId());
    displayFunction(d->currentChannel);
}

void FunctionGeneratorWidget::processChangesOfFunctionOptions()
{
    FunctionGeneratorChannelOptions *current = d->current();
    if (!current)
        return;
    const double amplitude = ui->amplitudeDoubleSpinBox->value();
    const double frequency = d->frequencyWrapper->value();
    FunctionGeneratorStartardFunctionOptions &o = current->standardFunctionOptions;
    // Read before the blocks are overwritten; if the sine block stored 500 after its limits
    // altered an entry of 1000, entering 1000 again still differs, and every curve is redrawn.
    const double oldFrequency = o.sineOptions.frequency;

    // One entered frequency may be stored differently in each block, as each has its limits.
    auto store = [this, amplitude, frequency](auto &block) {
        block.double_amplitude = amplitude;
        block.frequency = validateValue(block.frequency_limits, frequency);
    };
    store(o.sineOptions);
    store(o.squareOptions);
    store(o.rectangularOptions);
    store(o.triangluarOptions);
    store(o.positiveRampOptions);
    store(o.negativeRampOptions);
    o.sineOptions.phase = ui->sinePhaseDoubleSpinBox->value();
    o.rectangularOptions.duty_cycle = ui->dutyCycleDoubleSpinBox->value();
    o.triangluarOptions.symmetry = ui->triangularSymmetryDoubleSpinBox->value();

    // The time span follows the frequency.
    if (frequency == oldFrequency)
        displayFunction(d->currentChannel);
    else
        displayAll();
    // One request per edit carries all six blocks with phase, duty cycle and symmetry, even when
    // only one control changed.
    emit standardFuntionOptionsChanged(d->currentChannel, o);
}

void FunctionGeneratorWidget::processChangesOfOutputOptions()
{
    FunctionGeneratorChannelOptions *current = d->current();
    if (!current)
        return;
    FunctionGeneratorOutputOptions &output = current->outputOptions;
    // A list without a current row keeps what is stored.
    unsigned int sampleRate = 0;
    // The sample rate is written into every channel's record, while impedance, range and offset go
    // only into the current one.
    if (currentNumber(d->sampleRateMapper, d->sampleRateModel, sampleRate))
        for (FunctionGeneratorChannelOptions &record : d->channelOptions)
            record.outputOptions.sampling_frequency = sampleRate;
    // The impedance list has its own model type, so it is read through its value accessor rather
    // than the number role.
    const int impedanceRow = d->impedanceMapper->currentIndex();
    if (impedanceRow >= 0 && impedanceRow < d->impedanceModel->rowCount())
        output.impedance = d->impedanceModel->value(impedanceRow);
    // Without a current range row, output.range keeps what was stored.
    currentNumber(d->rangeMapper, d->rangeModel, output.range);
    // Each mode has its own offset box; only the box of the current mode is read.
    output.offset = d->mode == FunctionGeneratorMode::StandardFunctions
            ? ui->dcOffsetDoubleSpinBox->value()
            : ui->awgDCOffsetDoubleSpinBox->value();
    showOffset(output.offset);

    // The offset moves the slider's band, and a new sample rate can change every channel's
    // waveform span, so all curves are redrawn.
    updateAmplitudeSlider();
    displayAll();
    // Only the current channel's record is sent, though every record's sample rate was changed
    // above.
    emit outputOptionsChanged(d->currentChannel, output);
}

void FunctionGeneratorWidget::processChangesOfTriggerOptions()
{
    // A list being refilled has no current entry; that is no choice of the user's.
    const int type = functionGeneratorTriggerType(ui->triggerTypeComboBox->currentIndex());
    if (type < 0)
        return;
    // Trigger options are panel-wide, so no current channel is needed and no curve changes.
    d->triggerOptions.type = type;
    d->triggerOptions.delay = ui->delayDoubleSpinBox->value();
    // Type and delay are sent together, even when only one of them changed.
    emit triggerOptionsChanged(d->triggerOptions);
}

void FunctionGeneratorWidget::processChangesOfModulationOptions()
{
    FunctionGeneratorChannelOptions *current = d->current();
    if (!current)
        return;
    FunctionGeneratorModulationOptions &m = current->modulationOptions;
    m.type = FunctionGeneratorModulationType(ui->modulationButtonGroup->checkedId());
    m.frequency = d->modulatingFrequencyWrapper->value();
    m.modulation_index = ui->modulationIndexDoubleSpinBox->value();
    m.frequency_deviation = d->frequencyDeviationWrapper->value();
    m.phase_deviation = ui->phaseDeviationDoubleSpinBox->value();
    // Only the current channel's curve is redrawn.
    displayFunction(d->currentChannel);
    emit modulationOptionsChanged(d->currentChannel, m);
}

void FunctionGeneratorWidget::proceesChangesOfChannelEnable(size_t channel)
{
    // The record and its check box must both exist; the two lists are bounded separately.
    if (!d->hasChannel(channel) || channel >= d->channelCheckBoxes.size())
        return;
    // A partially checked box counts as off.
    const bool enable = d->channelCheckBoxes[channel]->checkState() == Qt::Checked;
    d->channelOptions[channel].enable = enable;
    // Showing or hiding one curve goes through displayAll, which redraws every channel.
    displayAll();
    emit channelEnableChanged(channel, enable);
}

void FunctionGeneratorWidget::processChangesOfCurrentChannel(int channel)
{
    // The negative check comes first, because casting -1 to size_t would give a huge index.
    if (channel < 0 || !d->hasChannel(std::size_t(channel)))
        return;
    d->currentChannel = std::uint32_t(channel);
    // The copy is taken before the waveform branch, so changes to awgOptions below go to the
    // stored record, not to this copy.
    const FunctionGeneratorChannelOptions record = d->channelOptions[d->currentChannel];
    // The function and modulation controls show the new channel in either mode: behind the
    // waveform page they still move with the amplitude slider, and they are in front again on
    // the next function press, which refills the function's controls but not the modulation's.
    if (d->mode == FunctionGeneratorMode::StandardFunctions)
        setStandardFunction(d->currentChannel, record.standardFunction);
    setStandardFunctionOptions(d->currentChannel, record.standardFunctionOptions);
    setModulationOptions(d->currentChannel, record.modulationOptions);
    if (d->mode == FunctionGeneratorMode::ArbitraryWaveform) {
        FunctionGeneratorAWGOptions &awg = d->channelOptions[d->currentChannel].awgOptions;
        // A record whose file or channel fails the check falls back to no file and data channel 0,
        // and that is stored in the record.
        if (!checkAWGOptions(awg)) {
            changeWaveformFile(awg, QString());
            awg.channel = 0;
        }
        // Only the file selector is held back; the channel selector's index change below still
        // reaches processChangesOfAwgDataChannel.
        const QSignalBlocker selectorBlock(ui->awgDataFileComboBox);
        showCurrentWaveformFile();
        setAwgSignalNames(d->awgDataModel->row(awg.file));
        ui->awgDataChannelComboBox->setCurrentIndex(int(awg.channel));
    }
    setOutputOptions(d->currentChannel, record.outputOptions);
    // Raises the new current channel's curve above the others before the redraw.
    setCurvesZOrder();
    // The current channel decides the axis span, so every curve is redrawn over the new one.
    displayAll();
}

void FunctionGeneratorWidget::processChangesOfAmplitudeSlider()
{
    const double lower = ui->amplitudeRangeSlider->lowerValue();
    const double upper = ui->amplitudeRangeSlider->upperValue();
    const QSignalBlocker amplitudeBlock(ui->amplitudeDoubleSpinBox);
    const QSignalBlocker offsetBlock(ui->dcOffsetDoubleSpinBox);
    const QSignalBlocker awgOffsetBlock(ui->awgDCOffsetDoubleSpinBox);
    // The slider's band becomes amplitude and offset: lower -1 and upper 3 give amplitude 4 and
    // offset 1, written to both offset boxes so either mode shows it.
    ui->amplitudeDoubleSpinBox->setValue(upper - lower);
    ui->dcOffsetDoubleSpinBox->setValue((lower + upper) * 0.5);
    ui->awgDCOffsetDoubleSpinBox->setValue((lower + upper) * 0.5);
    // The boxes were blocked, so the two handlers are called directly, in this order, and each
    // sends its own request.
    processChangesOfFunctionOptions();
    processChangesOfOutputOptions();
}

// The start buttons act on press and are released at once, so the release neither clicks
// nor toggles them.
void FunctionGeneratorWidget::immediateStartButtonHandler()
{
    // The button row shows the new start mode before the request goes out.
    displayStartMode(FunctionGeneratorStartType::Immediate);
    emit startRequested(FunctionGeneratorStartType::Immediate);
}

void FunctionGeneratorWidget::delayedStartButtonHandler()
{
    displayStartMode(FunctionGeneratorStartType::Delayed);
    emit startRequested(FunctionGeneratorStartType::Delayed);
}

void FunctionGeneratorWidget::triggerStartButtonHandler()
{
    displayStartMode(FunctionGeneratorStartType::Trigger);
    emit startRequested(FunctionGeneratorStartType::Trigger);
}

void FunctionGeneratorWidget::stopButtonClickHandler()
{
    // Stopping shows the stopped state and requests the stop for the whole panel, with no channel
    // involved.
    displayStopMode();
    emit stopRequested();
}
