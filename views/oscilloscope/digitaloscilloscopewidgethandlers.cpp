// The panel's edit handlers and request signals: start and stop, frames and overload, the time
// and scale buttons, the trigger source, the settings dialogs, and the one function that joins
// the form and the dialogs to them.
#include "ui_digitaloscilloscopewidget.h"
#include "views/oscilloscope/digitaloscilloscopewidget.h"

#include "ui/viewbase/modaldialogs.h"
#include "views/oscilloscope/channelpanelsettingswidget.h"
#include "views/oscilloscope/customplot.h"
#include "views/oscilloscope/mathchannelpanelsettingswidget.h"
#include "views/oscilloscope/plotarea.h"
#include "views/oscilloscope/triggerpanelsettingswidget.h"

#include <QBoxLayout>

#include <cmath>

using namespace OscilloscopeScales;

// Shared path of the three start buttons. The plot is cleared so frames from the previous run do
// not mix with the new one. The single-stop flag is armed only for single mode, which also clears
// a flag left by an earlier single run. Exactly one mode button is lit. The time parameters go out
// before startMeasurement, so a receiver already has the current time base when the start request
// arrives. Finally any pending forced trigger is dropped.
void DigitalOscilloscopeWidget::startHandler(DigitalOscilloscopeStartType mode)
{
    if (m_plot)
        m_plot->clear();
    m_singleStopPending.exchange(mode == DigitalOscilloscopeSingle);
    const QList<QPair<QToolButton *, int>> buttons = {
            {ui->startSingleModeButton, DigitalOscilloscopeSingle},
            {ui->startAutoModeButton, DigitalOscilloscopeAutomatic},
            {ui->startNormalModeButton, DigitalOscilloscopeCyclic},
    };
    // Every button's pressed look is reset before the checked state is set, so only the checked
    // state shows which mode runs.
    for (const auto &[button, buttonMode] : buttons)
        button->setDown(false);
    m_startMode = mode;
    for (const auto &[button, buttonMode] : buttons)
        button->setChecked(buttonMode == mode);
    emitTimeParameters();
    emit startMeasurement(mode);
    // Clearing the flag after the start means a force pressed earlier cannot make
    // setOscilloscopeData treat the new run's first frame as forced and skip the single stop.
    m_forceTriggerPending.exchange(false);
}

void DigitalOscilloscopeWidget::singleStartModeHandler()
{
    startHandler(DigitalOscilloscopeSingle);
}

void DigitalOscilloscopeWidget::cycleStartModeHandler()
{
    startHandler(DigitalOscilloscopeCyclic);
}

void DigitalOscilloscopeWidget::autoStartModeHandler()
{
    startHandler(DigitalOscilloscopeAutomatic);
}

// setOscilloscopeData and showOverDriveWarning also land here, through the stop button's pressed
// signal. Both flags are cleared, so a frame that arrives after the stop neither stops again nor
// counts as forced.
void DigitalOscilloscopeWidget::stopModeHandler()
{
    displayStopMode();
    m_singleStopPending.exchange(false);
    emit stopMeasurement();
    m_forceTriggerPending.exchange(false);
}

// Only the pressed signal of this button is joined to singleStartModeHandler in
// setParametersWidgetsConnections, so emitting released does not reach startHandler through those
// connections.
void DigitalOscilloscopeWidget::startDefaultMode()
{
    // Building the panel starts nothing: the instrument stays stopped until the user presses a
    // start button.
    emit ui->startSingleModeButton->released();
}

// displayStartMode lights the button without emitting startMeasurement, so the acquisition already
// running is not restarted.
void DigitalOscilloscopeWidget::showRunning(DigitalOscilloscopeStartType mode)
{
    displayStartMode(mode);
    // A single acquisition still ends with its frame on the panel too.
    m_singleStopPending.exchange(mode == DigitalOscilloscopeSingle);
}

// The frame is forwarded before any stop, so a single run's last frame reaches the plot first.
// Trace in single mode with force pressed: frame 1 arrives with the force flag set, so there is no
// stop and the flag is cleared. Frame 2 is regular and stops the run.
void DigitalOscilloscopeWidget::setOscilloscopeData(double time, QVector<QVector<double>> &data)
{
    emit dataChanged(time, data);
    // A single acquisition ends with its first regular frame; a forced frame does not count.
    if (m_singleStopPending.load() && !m_forceTriggerPending.load()) {
        m_singleStopPending.exchange(false);
        // Emitting pressed runs stopModeHandler through its connection, which clears the flags,
        // shows the stopped buttons and emits stopMeasurement.
        emit ui->stopModeButton->pressed();
    }
    if (m_forceTriggerPending.load())
        m_forceTriggerPending.exchange(false);
}

// The stop comes first, so a hidden panel still stops the acquisition; the warning dialog only
// opens while the panel is visible.
void DigitalOscilloscopeWidget::showOverDriveWarning()
{
    emit ui->stopModeButton->pressed();
    if (!isVisible())
        return;
    ModalDialogs::warning(
            this, QString::fromUtf8("Перегрузка"),
            QString::fromUtf8("Зарегистрирована перегрузка по уровню входного сигнала.\n\n"
                              "Измерение остановлено."),
            QMessageBox::Ok, QMessageBox::NoButton);
}

// setHDivision gets the unchecked index. The index that goes out is read back from
// m_timeDivisionIndex, so listeners receive whatever setHDivision kept. The direction signal
// depends only on the sign of step.
void DigitalOscilloscopeWidget::stepTimeDivision(int step)
{
    setHDivision(m_timeDivisionIndex + step);
    emit channelXIndexChanged(m_timeDivisionIndex);
    if (step > 0)
        emit plotHDivisionIncremented();
    else
        emit plotHDivisionDecremented();
}

// A row outside the stored indexes, or a step that leaves 0..lastVoltDivisionIndex, is ignored and
// emits nothing. For example, index 0 with step -1 gives -1 and returns, so the end buttons stop
// at the last scale.
void DigitalOscilloscopeWidget::stepVoltDivision(int channel, int step)
{
    const std::size_t row = std::size_t(channel);
    if (row >= m_voltDivisionIndexes.size())
        return;
    const int index = m_voltDivisionIndexes[row] + step;
    if (index < 0 || index > lastVoltDivisionIndex)
        return;
    m_voltDivisionIndexes[row] = index;
    changePlotVDivision(channel, step > 0);
    // channelZoomChanged carries the indexes of all rows, not only the one that changed.
    emit channelZoomChanged(m_voltDivisionIndexes);
}

// Takes records coming from a channel dialog. A channel number that is not an analog row is
// dropped.
void DigitalOscilloscopeWidget::takeChannelRecord(DigitalOscilloscopeChannelParameters parameters)
{
    if (!isAnalogChannel(parameters.channel))
        return;
    DigitalOscilloscopeChannelParameters &record =
            m_channelParameters[std::size_t(parameters.channel)];
    // This must be computed before the record is overwritten on the next line, or the comparison
    // would always see equal ranges.
    const bool rangeChanged = parameters.range != record.range;
    record = parameters;
    emit channelParametersChanged(parameters);
    // The trigger levels follow the full scale of the trigger source only, and only a new
    // range re-ranges them: re-ranging applies the trigger dialog.
    if (rangeChanged)
        changeRange(parameters.channel);
}

// Switching to the source that is already set does nothing, so no duplicate signal goes out. The
// dialog is re-ranged to the new source's full scale before the signal. Without ranges it keeps
// its old range, but the source still changes.
void DigitalOscilloscopeWidget::setTriggerSource(bool secondChannel)
{
    const int channel = secondChannel ? 1 : 0;
    if (channel == m_triggerParameters.channel)
        return;
    if (const std::optional<double> range = channelRange(channel))
        m_triggerSettings->setRange(*range);
    m_triggerParameters.channel = channel;
    emit triggerParametersChanged(m_triggerParameters);
}

void DigitalOscilloscopeWidget::openTriggerSettings()
{
    // The dialog is sized to a third of the panel's width and half its height at every opening.
    // exec blocks until it closes.
    m_triggerSettings->resize(width() / 3, height() / 2);
    m_triggerSettings->exec();
}

// Any number that is not an analog row opens the math dialog. The dialog is loaded with the
// panel's own record before exec, so it shows what the panel holds. Edits come back through the
// signals joined in setParametersWidgetsConnections.
void DigitalOscilloscopeWidget::openChannelSettings(int channel)
{
    if (isAnalogChannel(channel)) {
        ChannelPanelSettingsWidget *dialog =
                m_channelControls[std::size_t(channel)].settingsWidget.get();
        dialog->resize(width() / 3, height() / 2);
        dialog->setDefaultParameters(m_channelParameters[std::size_t(channel)]);
        dialog->exec();
    } else {
        MathChannelPanelSettingsWidget *dialog = m_mathChannelControls.settingsWidget.get();
        dialog->resize(width() / 3, height() / 2);
        dialog->setDefaultParameters(m_mathChannelParameters);
        dialog->exec();
    }
}

// Needs the channel controls, the math controls and m_triggerSettings to exist already. Each
// connect adds one more connection, so a second call would run every handler twice.
void DigitalOscilloscopeWidget::setParametersWidgetsConnections()
{
    connect(ui->stopModeButton, &QToolButton::pressed, this,
            &DigitalOscilloscopeWidget::stopModeHandler);
    connect(ui->startAutoModeButton, &QToolButton::pressed, this,
            &DigitalOscilloscopeWidget::autoStartModeHandler);
    connect(ui->startSingleModeButton, &QToolButton::pressed, this,
            &DigitalOscilloscopeWidget::singleStartModeHandler);
    connect(ui->startNormalModeButton, &QToolButton::pressed, this,
            &DigitalOscilloscopeWidget::cycleStartModeHandler);
    connect(ui->prehistorySpinBox, &VekDimensionSpinBox::valueChanged, this,
            [this](double) { changePrehistory(); });
    // Every analog record change, including marker drags taken by takeMarkerOffset, is repeated as
    // offsetChanged with its row number.
    connect(this, &DigitalOscilloscopeWidget::channelParametersChanged, this,
            [this](const DigitalOscilloscopeChannelParameters &parameters) {
                emit offsetChanged(parameters.channel, parameters.offset);
            });
    connect(this, &DigitalOscilloscopeWidget::mathChannelParametersChanged, this,
            [this](const DigitalOscilloscopeMathChannelParameters &parameters) {
                // The math row's number is the analog row count, which is 2 with two channels.
                emit offsetChanged(int(m_channelControls.size()), parameters.offset);
            });
    // The check boxes are tied to the fixed rows 0, 1 and 2.
    connect(ui->channel1CheckBox, &QCheckBox::toggled, this, [this](bool on) { setState(0, on); });
    connect(ui->channel2CheckBox, &QCheckBox::toggled, this, [this](bool on) { setState(1, on); });
    connect(ui->mathChannelCheckBox, &QCheckBox::toggled, this,
            [this](bool on) { setState(2, on); });
    connect(ui->triggerToolBarButton, &QToolButton::clicked, this,
            &DigitalOscilloscopeWidget::openTriggerSettings);
    connect(ui->triggerSourceDoubleSwitch, &VekDoubleSwitch::toggled, this,
            &DigitalOscilloscopeWidget::setTriggerSource);
    connect(ui->forceTriggerPushButton, &QPushButton::clicked, this, [this] {
        // The flag is set before triggerForced, so the frame the force produces is recognised as
        // forced in setOscilloscopeData.
        m_forceTriggerPending.exchange(true);
        emit triggerForced();
    });
    connect(ui->timeDivIncreaseButton, &QToolButton::clicked, this,
            [this] { stepTimeDivision(1); });
    connect(ui->timeDivDecreaseButton, &QToolButton::clicked, this,
            [this] { stepTimeDivision(-1); });
    const QList<QPair<QToolButton *, QToolButton *>> scaleButtons = {
            {ui->channel1VDivIncreaseButton, ui->channel1VDivDecreaseButton},
            {ui->channel2VDivIncreaseButton, ui->channel2VDivDecreaseButton},
            {ui->mathChannelVDivIncreaseButton, ui->mathChannelVDivDecreaseButton},
    };
    // The position in scaleButtons is the row number, so the third pair steps the math row.
    for (int channel = 0; channel < scaleButtons.size(); ++channel) {
        connect(scaleButtons[channel].first, &QToolButton::clicked, this,
                [this, channel] { stepVoltDivision(channel, 1); });
        connect(scaleButtons[channel].second, &QToolButton::clicked, this,
                [this, channel] { stepVoltDivision(channel, -1); });
    }
    connect(ui->showMeasurementsSettingsToolButton, &QToolButton::released, this,
            &DigitalOscilloscopeWidget::showSettings);
    for (int channel = 0; channel < int(m_channelControls.size()); ++channel) {
        AnalogControls &controls = m_channelControls[std::size_t(channel)];
        // The description text from a dialog becomes its button's label.
        connect(controls.settingsWidget.get(),
                &ChannelPanelSettingsWidget::channelDescriptionChanged, controls.settingsButton,
                &QToolButton::setText);
        connect(controls.settingsWidget.get(),
                &ChannelPanelSettingsWidget::channelParametersChanged, this,
                &DigitalOscilloscopeWidget::takeChannelRecord);
        connect(controls.settingsButton, &QToolButton::clicked, this,
                [this, channel] { openChannelSettings(channel); });
    }
    connect(m_mathChannelControls.settingsWidget.get(),
            &MathChannelPanelSettingsWidget::channelDescriptionChanged,
            m_mathChannelControls.settingsButton, &QToolButton::setText);
    connect(m_mathChannelControls.settingsWidget.get(),
            &MathChannelPanelSettingsWidget::mathChannelParametersChanged, this,
            [this](const DigitalOscilloscopeMathChannelParameters &parameters) {
                m_mathChannelParameters = parameters;
                emit mathChannelParametersChanged(m_mathChannelParameters);
            });
    connect(m_mathChannelControls.settingsButton, &QToolButton::clicked, this,
            [this] { openChannelSettings(int(m_channelControls.size())); });
}

std::pair<double, double> DigitalOscilloscopeWidget::scaleSpan(int channel) const
{
    // Any number above the last row reads as the last row, and a row without a stored index uses
    // the default index. Example: 0.5 V per division with a verticalMajor of 8 gives half = 2, so
    // the span is {-2, 2}.
    const std::size_t row = std::size_t(std::clamp(channel, 0, channelCount - 1));
    const int index = row < m_voltDivisionIndexes.size() ? m_voltDivisionIndexes[row]
                                                         : defaultVoltDivisionIndex;
    const double half = verticalDivisions[std::size_t(clampedVoltIndex(index))]
            * m_gridDivision.verticalMajor * 0.5;
    return {-half, half};
}

void DigitalOscilloscopeWidget::showTriggerLevel(
        const DigitalOscilloscopeTriggerParameters &parameters)
{
    // Interval mode hides the level 1 marker; every other mode moves the marker to level1.
    if (parameters.mode == DigitalOscilloscopeInterval)
        emit m_plotArea->triggerLevel1EnabledChanged(false);
    else
        emit m_plotArea->triggerLevel1Changed(parameters.level1);
}

void DigitalOscilloscopeWidget::takeMarkerOffset(int channel, double value)
{
    // A non-finite offset never becomes a record: it would bounce between the panel and the
    // strip for ever.
    if (!std::isfinite(value))
        return;
    // Only the exact math row number reaches the math record; any other number is ignored.
    if (isAnalogChannel(channel)) {
        DigitalOscilloscopeChannelParameters &record = m_channelParameters[std::size_t(channel)];
        // This check ends the round trip. The record goes out as offsetChanged to the plot area,
        // whose offsetChanged comes back here with the same value and stops.
        if (value == record.offset)
            return;
        record.offset = value;
        emit channelParametersChanged(record);
    } else if (channel == int(m_channelControls.size())) {
        if (value == m_mathChannelParameters.offset)
            return;
        m_mathChannelParameters.offset = value;
        emit mathChannelParametersChanged(m_mathChannelParameters);
    }
}

// Needs m_plot and m_triggerSettings to exist. Each part first pushes the current state to the
// plot area, then joins the signals that keep it in step.
void DigitalOscilloscopeWidget::setPlotArea()
{
    m_plotArea = new PlotArea(m_plot, ui->centerFrame);
    ui->verticalLayout->addWidget(m_plotArea);

    const auto emitTriggerScale = [this](int channel) {
        const auto [minimum, maximum] = scaleSpan(channel);
        emit m_plotArea->triggerScaleChanged(minimum, maximum);
    };
    // The trigger scale is sent once for the current source; afterwards it is sent again only when
    // that source's row changes scale.
    emitTriggerScale(triggerSourceChannel());
    connect(this, &DigitalOscilloscopeWidget::plotVDivisionChanged, this,
            [this, emitTriggerScale](int channel, double) {
                if (channel == triggerSourceChannel())
                    emitTriggerScale(channel);
            });
    showTriggerLevel(m_triggerParameters);
    connect(this, &DigitalOscilloscopeWidget::triggerParametersChanged, this,
            &DigitalOscilloscopeWidget::showTriggerLevel);
    // Dragging the trigger marker writes level 1 into the trigger dialog.
    connect(m_plotArea, &PlotArea::triggerLevel1Changed, m_triggerSettings,
            &TriggerPanelSettingsWidget::setTriggerLevel1);
    connect(this, &DigitalOscilloscopeWidget::channelParametersChanged, this,
            [this](const DigitalOscilloscopeChannelParameters &parameters) {
                if (parameters.channel != triggerSourceChannel())
                    return;
                if (const std::optional<double> range = channelRange(parameters.channel))
                    emit m_plotArea->triggerRangeChanged(-*range, *range);
            });
    // Any trigger change re-sends the source's range and scale, so a new source's marker limits
    // follow at once. Without ranges nothing is sent.
    connect(this, &DigitalOscilloscopeWidget::triggerParametersChanged, this,
            [this, emitTriggerScale](const DigitalOscilloscopeTriggerParameters &) {
                const int source = triggerSourceChannel();
                const std::optional<double> range = channelRange(source);
                if (!range)
                    return;
                emit m_plotArea->triggerRangeChanged(-*range, *range);
                emitTriggerScale(source);
            });
    connect(this, &DigitalOscilloscopeWidget::prehistoryChanged, m_plotArea,
            &PlotArea::pretimeChanged);
    connect(m_plotArea, &PlotArea::pretimeChanged, this, &DigitalOscilloscopeWidget::setPrehistory);
    // On a validation request the spin box's value goes back to the marker, resetting it to the
    // panel's prehistory.
    connect(m_plotArea, &PlotArea::validatePretimeValue, this,
            [this] { emit m_plotArea->pretimeChanged(ui->prehistorySpinBox->value()); });
    connect(this, &DigitalOscilloscopeWidget::offsetChanged, m_plotArea, &PlotArea::offsetChanged);
    // The bound uses <=, so the math row, numbered after the analog rows, gets its scale too.
    for (int channel = 0; channel <= int(m_channelParameters.size()); ++channel) {
        const auto [minimum, maximum] = scaleSpan(channel);
        emit m_plotArea->offsetScaleChanged(channel, minimum, maximum);
    }
    // Initial offsets are pushed on the plot area's own signal before takeMarkerOffset is joined
    // below, so these values do not come back as edits.
    for (std::size_t i = 0; i < m_channelParameters.size(); ++i)
        emit m_plotArea->offsetChanged(int(i), m_channelParameters[i].offset);
    emit m_plotArea->offsetChanged(int(m_channelParameters.size()), m_mathChannelParameters.offset);
    connect(this, &DigitalOscilloscopeWidget::plotVDivisionChanged, this,
            [this](int channel, double) {
                const auto [minimum, maximum] = scaleSpan(channel);
                emit m_plotArea->offsetScaleChanged(channel, minimum, maximum);
            });
    connect(m_plotArea, &PlotArea::offsetChanged, this,
            &DigitalOscilloscopeWidget::takeMarkerOffset);
    connect(ui->cursorSettingsToolButton, &QToolButton::clicked, m_plotArea,
            &PlotArea::openCursorsSettings);
    // The cursor readout is inserted second in the functions frame, and only when that frame has a
    // box layout.
    if (auto *layout = qobject_cast<QBoxLayout *>(ui->functionsFrame->layout()))
        layout->insertWidget(1, m_plotArea->cursorsEvaluationWidget());
}
