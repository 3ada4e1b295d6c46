/*
 * Builds the full power-supply panel: one framed block per channel, made from the channel form and
 * laid out five rows to a column, plus buttons that start or stop all channels. m_channelForms,
 * m_options and m_modes are indexed by channel. addChannel grows the first two together, so
 * hasChannel's check on m_options also guards the forms. A block's boxes and switch update its
 * record, fill the other set point from its box, and emit outputChanged with the whole record.
 * setOutputOption and setSynchronizeOption write in from outside with those widgets' signals
 * blocked. Modes are kept so showModes can redraw their coloured marks after style or
 * enabled-state changes.
 */
#include "views/powersupply/powersupplywidget.h"

#include "ui_powersupplychannelwidget.h"
#include "ui_powersupplywidget.h"

#include "ui/viewbase/commonfunctions.h"
#include "ui/viewbase/editsbeforeactions.h"
#include "ui/viewbase/labelwidth.h"
#include "ui/viewbase/panelteardown.h"
#include "views/powersupply/emptyoutputoptions.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {
// Blocks fill a column top to bottom before starting the next: block 7 lands at row 2, column 1.
constexpr int blocksPerColumn = 5;
const QString blankMark = QStringLiteral("   ");
// The marks are the instrument's own abbreviations, the same in every language.
const QString currentMark = QStringLiteral(" CC");
const QString voltageMark = QStringLiteral(" CV");
const QString overMark = QStringLiteral("OVR");
// Both themes mark with this colour, so the marks are coloured before any style change too.
const QColor markColor(QStringLiteral("#2196F3"));
} // namespace

PowerSupplyWidget::PowerSupplyWidget(QWidget *parent)
    : QWidget(parent)
    , m_markColor(markColor)
    , m_ui(std::make_unique<Ui::PowerSupplyWidget>())
{
    m_ui->setupUi(this);
    endEditsBeforeActing(this, {m_ui->startModePushButton, m_ui->stopModePushButton});
}

PowerSupplyWidget::~PowerSupplyWidget()
{
    silenceForTeardown(this);
}

bool PowerSupplyWidget::hasChannel(int channel) const
{
    // m_options grows in step with m_channelForms in addChannel, so its size equals the number of
    // blocks.
    return channel >= 0 && channel < m_options.size();
}

void PowerSupplyWidget::setChannelsCount(unsigned char channelsCount)
{
    const bool first = m_channelForms.empty();
    // New blocks are numbered after existing ones: with 2 blocks and a count of 3, indexes 2, 3
    // and 4 are added.
    for (int i = 0; i < channelsCount; ++i)
        addChannel(static_cast<int>(m_channelForms.size()));
    // The start and stop buttons are connected only by the call that adds the first blocks, so
    // each is connected once. A first call with zero leaves them unconnected until a later call
    // adds blocks.
    if (first && !m_channelForms.empty()) {
        connect(m_ui->startModePushButton, &QPushButton::released, this,
                &PowerSupplyWidget::startAllChanneles);
        connect(m_ui->stopModePushButton, &QPushButton::released, this,
                &PowerSupplyWidget::stopAllChanneles);
    }
}

void PowerSupplyWidget::addChannel(int index)
{
    auto form = std::make_unique<Ui::PowerSupplyChannelWidget>();
    // The frame is parented to settingsWidget, so Qt deletes it; the form object itself is owned
    // by m_channelForms.
    auto *frame = new QFrame(m_ui->settingsWidget);
    form->setupUi(frame);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setProperty("group", true);
    // A grid places the block by row and column, whereas any other layout simply appends it.
    if (auto *grid = qobject_cast<QGridLayout *>(m_ui->settingsWidget->layout())) {
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        grid->addWidget(frame, index % blocksPerColumn, index / blocksPerColumn);
    } else if (QLayout *layout = m_ui->settingsWidget->layout()) {
        layout->addWidget(frame);
    }
    form->channelNameLabel->setText(tr("Channel %1").arg(index + 1));
    // The record is appended before the form is stored, keeping both lists the same length and the
    // same index for each channel.
    m_options.append(emptyOutputOptions());
    for (QLabel *label : fittedLabels(*form))
        label->installEventFilter(this);
    // The form is stored before fitChannelLabels and connectChannel, which look it up by this
    // index.
    m_channelForms.push_back(std::move(form));
    fitChannelLabels(index);
    connectChannel(index);
    endEditsBeforeActing(this, {m_channelForms.back()->stopStartModeToolButton});
}

QList<QLabel *> PowerSupplyWidget::fittedLabels(const Ui::PowerSupplyChannelWidget &form)
{
    return {form.voltageDimentionsViewLabel, form.overVoltageViewLabel,
            form.voltageViewLabel,           form.voltageDimentionsViewLabel_2,
            form.currentDimentionsViewLabel, form.overCurrentViewLabel,
            form.currentViewLabel,           form.currentDimentionsViewLabel_2};
}

void PowerSupplyWidget::fitChannelLabels(int channel)
{
    const Ui::PowerSupplyChannelWidget &form = *m_channelForms[static_cast<size_t>(channel)];
    for (QLabel *mark : {form.overVoltageViewLabel, form.overCurrentViewLabel})
        fitLabelWidth(mark, {currentMark, voltageMark, overMark}, blankWidth(mark), true);
    for (QLabel *unit : {form.voltageDimentionsViewLabel, form.voltageDimentionsViewLabel_2,
                         form.currentDimentionsViewLabel, form.currentDimentionsViewLabel_2})
        fitLabelWidth(unit, {unit->text()});
    // The boxes hold the channel's limits.
    fitLabelWidth(form.voltageViewLabel, widestReadings(form.voltageVekDoubleSpinBox->maximum()));
    fitLabelWidth(form.currentViewLabel, widestReadings(form.currentVekDoubleSpinBox->maximum()));
}

bool PowerSupplyWidget::eventFilter(QObject *watched, QEvent *event)
{
    // A sheet reaches each label by itself, possibly after the panel: refit then.
    const QEvent::Type type = event->type();
    auto *label = qobject_cast<QLabel *>(watched);
    if (label
        && (type == QEvent::Polish || type == QEvent::FontChange || type == QEvent::StyleChange)) {
        for (size_t i = 0; i < m_channelForms.size(); ++i) {
            // A label belongs to a single block, so only the block that owns it is refitted.
            if (fittedLabels(*m_channelForms[i]).contains(label))
                fitChannelLabels(static_cast<int>(i));
        }
    }
    // The event is passed on, not consumed.
    return QWidget::eventFilter(watched, event);
}

void PowerSupplyWidget::connectChannel(int index)
{
    const Ui::PowerSupplyChannelWidget &form = *m_channelForms[static_cast<size_t>(index)];
    // The captured channel lets one setter serve every block; each lambda keeps its own index.
    const auto channel = static_cast<unsigned char>(index);
    connect(form.voltageVekDoubleSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
            this, [this, channel](double value) { setVoltage(channel, value); });
    connect(form.currentVekDoubleSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
            this, [this, channel](double value) { setCurrent(channel, value); });
    connect(form.stopStartModeToolButton, &QToolButton::toggled, this,
            [this, channel](bool checked) { setEnable(channel, checked); });
}

void PowerSupplyWidget::setOutputOption(int channel, PowerSupplyOutputOptions parameters)
{
    if (!hasChannel(channel))
        return;
    const Ui::PowerSupplyChannelWidget &form = *m_channelForms[static_cast<size_t>(channel)];
    {
        const QSignalBlocker blocker(form.voltageVekDoubleSpinBox);
        // Setting limits can clamp the value and emit valueChanged, which would send a clamped set
        // point as a user edit; the blocker prevents that.
        form.voltageVekDoubleSpinBox->setMaximum(parameters.voltageMaximum);
        form.voltageVekDoubleSpinBox->setMinimum(parameters.voltageMinimum);
    }
    // Until a reading comes, the label shows the set point with six significant digits, e.g.
    // 12.3456789 as "12.3457".
    form.voltageViewLabel->setText(QString::number(parameters.voltage, 'g', 6));
    {
        const QSignalBlocker blocker(form.currentVekDoubleSpinBox);
        form.currentVekDoubleSpinBox->setMaximum(parameters.currentMaximum);
        form.currentVekDoubleSpinBox->setMinimum(parameters.currentMinimum);
    }
    form.currentViewLabel->setText(QString::number(parameters.current, 'g', 6));
    {
        const QSignalBlocker blocker(form.stopStartModeToolButton);
        form.stopStartModeToolButton->setChecked(parameters.enabled);
    }
    // The record is stored after the display, and the labels are refitted because the box maxima
    // may have changed.
    m_options[channel] = parameters;
    fitChannelLabels(channel);
}

void PowerSupplyWidget::setSynchronizeOption(int channel, PowerSupplyOutputOptions parameters)
{
    if (!hasChannel(channel))
        return;
    // The record is replaced and the boxes are updated silently, so an edit relayed from the other
    // widget is not emitted again. The reading labels are left as they are.
    m_options[channel] = parameters;
    const Ui::PowerSupplyChannelWidget &form = *m_channelForms[static_cast<size_t>(channel)];
    {
        const QSignalBlocker blocker(form.currentVekDoubleSpinBox);
        // setValue clamps to the range that setOutputOption last set.
        form.currentVekDoubleSpinBox->setValue(parameters.current);
    }
    {
        const QSignalBlocker blocker(form.voltageVekDoubleSpinBox);
        form.voltageVekDoubleSpinBox->setValue(parameters.voltage);
    }
    {
        const QSignalBlocker blocker(form.stopStartModeToolButton);
        form.stopStartModeToolButton->setChecked(parameters.enabled);
    }
}

void PowerSupplyWidget::setVoltage(unsigned char channel, double voltage)
{
    if (!hasChannel(channel))
        return;
    PowerSupplyOutputOptions &options = m_options[channel];
    options.voltage = voltage;
    // The other set point comes from its box, so the emitted record matches what the block shows.
    options.current = m_channelForms[channel]->currentVekDoubleSpinBox->value();
    emitOutput(channel);
}

void PowerSupplyWidget::setCurrent(unsigned char channel, double current)
{
    if (!hasChannel(channel))
        return;
    PowerSupplyOutputOptions &options = m_options[channel];
    options.current = current;
    options.voltage = m_channelForms[channel]->voltageVekDoubleSpinBox->value();
    emitOutput(channel);
}

void PowerSupplyWidget::setEnable(unsigned char channel, bool enable)
{
    if (!hasChannel(channel))
        return;
    PowerSupplyOutputOptions &options = m_options[channel];
    options.enabled = enable;
    options.voltage = m_channelForms[channel]->voltageVekDoubleSpinBox->value();
    options.current = m_channelForms[channel]->currentVekDoubleSpinBox->value();
    emitOutput(channel);
}

void PowerSupplyWidget::emitOutput(int channel)
{
    // Every caller has checked hasChannel, so the index is within m_options.
    emit outputChanged(channel, m_options[channel]);
}

void PowerSupplyWidget::setCurrentValues(int channel, double voltage, double current)
{
    if (!hasChannel(channel))
        return;
    const Ui::PowerSupplyChannelWidget &form = *m_channelForms[static_cast<size_t>(channel)];
    // Readings use two decimals: 3.14159 becomes "3.14".
    form.voltageViewLabel->setText(QString::number(voltage, 'f', 2));
    form.currentViewLabel->setText(QString::number(current, 'f', 2));
}

void PowerSupplyWidget::clearCurrentValues(int channel)
{
    if (!hasChannel(channel))
        return;
    const Ui::PowerSupplyChannelWidget &form = *m_channelForms[static_cast<size_t>(channel)];
    form.voltageViewLabel->clear();
    form.currentViewLabel->clear();
}

void PowerSupplyWidget::setOverMode(int channel, PowerSupplyModeType mode)
{
    if (!hasChannel(channel))
        return;
    // The mode is stored so showModes can redraw it after a theme or enabled-state change.
    m_modes[channel] = mode;
    showMode(channel);
}

// The mark is rich text in a colour of its own, which a disabled label does not grey: a supply
// in error shows its last mode greyed, as its readings are, and a theme switch recolours it.
void PowerSupplyWidget::showMode(int channel)
{
    const Ui::PowerSupplyChannelWidget &form = *m_channelForms[static_cast<size_t>(channel)];
    form.overCurrentViewLabel->setText(blankMark);
    form.overVoltageViewLabel->setText(blankMark);
    // An enabled panel uses m_markColor, and a disabled one uses the label palette's disabled
    // foreground colour.
    const QColor color = isEnabled()
            ? m_markColor
            : form.overCurrentViewLabel->palette().color(
                    QPalette::Disabled, form.overCurrentViewLabel->foregroundRole());
    // The colour is filled in first, leaving %2 in the template, e.g. "<font
    // color='#rrggbb'>%2</font>"; each case then substitutes its mark.
    const QString colored = QStringLiteral("<font color='%1'>%2</font>").arg(color.name());
    // A channel with no stored mode falls to PowerSupplyNoMode and stays blank.
    switch (m_modes.value(channel, PowerSupplyNoMode)) {
    case PowerSupplyConstantCurrent:
        form.overCurrentViewLabel->setText(colored.arg(currentMark));
        break;
    case PowerSupplyConstantVoltage:
        form.overVoltageViewLabel->setText(colored.arg(voltageMark));
        break;
    case PowerSupplyOverRegulation:
        form.overCurrentViewLabel->setText(colored.arg(overMark));
        form.overVoltageViewLabel->setText(colored.arg(overMark));
        break;
    default:
        break;
    }
}

void PowerSupplyWidget::showModes()
{
    // Only channels that have received a mode are redrawn.
    for (auto mode = m_modes.cbegin(); mode != m_modes.cend(); ++mode)
        showMode(mode.key());
}

void PowerSupplyWidget::startAllChanneles()
{
    // toggled fires only when a switch's state actually changes. Each switch that turns on
    // therefore emits its own outputChanged through setEnable, while switches already on stay
    // silent.
    for (const auto &form : m_channelForms)
        form->stopStartModeToolButton->setChecked(true);
}

void PowerSupplyWidget::stopAllChanneles()
{
    for (const auto &form : m_channelForms)
        form->stopStartModeToolButton->setChecked(false);
}

void PowerSupplyWidget::updateStyle()
{
    const QString theme = currentThemeFolderName();
    m_ui->startModePushButton->setIcon(createThemeIcon(theme, QStringLiteral("control/power.svg")));
    m_ui->stopModePushButton->setIcon(createThemeIcon(theme, QStringLiteral("control/stop.svg")));
    // One icon is made and shared by every block's switch.
    const QIcon power = createThemeIcon(theme, QStringLiteral("control/power.svg"));
    for (const auto &form : m_channelForms)
        form->stopStartModeToolButton->setIcon(power);
    // The colour is reset to the constant before the marks are redrawn with it.
    m_markColor = markColor;
    showModes();
}

void PowerSupplyWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A language change retranslates the panel form, a style change reloads icons and recolours
    // the marks, and an enabled-state change redraws the marks, since rich text does not grey
    // itself.
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this); // the two buttons; the blocks keep their titles
    else if (event->type() == QEvent::StyleChange)
        updateStyle();
    else if (event->type() == QEvent::EnabledChange)
        showModes();
}
