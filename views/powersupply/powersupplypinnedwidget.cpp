/*
 * Shows one power-supply channel at a time, holding a copy of every channel's options in m_options
 * and the shown index in m_currentChannel. An edit in the set-point boxes or a toggle of the
 * output switch updates the shown channel's record. The setter fills the other set point from its
 * box and emits outputChanged with the whole record. setOutputOption stores a record and redraws
 * the shown one, while setSynchronizeOption rewrites only the boxes and the switch, with their
 * signals blocked so nothing is echoed back. Readings and modes for any other channel are dropped,
 * and the labels are refitted whenever their limits, language or style change.
 */
#include "views/powersupply/powersupplypinnedwidget.h"

#include "ui_powersupplypinnedwidget.h"

#include "ui/viewbase/commonfunctions.h"
#include "ui/viewbase/editsbeforeactions.h"
#include "ui/viewbase/labelwidth.h"
#include "ui/viewbase/panelteardown.h"
#include "views/powersupply/emptyoutputoptions.h"

#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>

PowerSupplyPinnedWidget::PowerSupplyPinnedWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::PowerSupplyPinnedWidget>())
{
    m_ui->setupUi(this);
    // Each set-point box and the switch lead to a setter that records the edit for the shown
    // channel and emits it. The arrow buttons act on release, so one click steps one channel.
    connect(m_ui->currentVekDoubleSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
            this, &PowerSupplyPinnedWidget::setCurrent);
    connect(m_ui->voltageVekDoubleSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
            this, &PowerSupplyPinnedWidget::setVoltage);
    connect(m_ui->stopStartModeToolButton, &QToolButton::toggled, this,
            &PowerSupplyPinnedWidget::setEnable);
    connect(m_ui->currentChannelDecreaseButton, &QToolButton::released, this,
            &PowerSupplyPinnedWidget::decreaseCurrentChannel);
    connect(m_ui->currentChannelIncreaseButton, &QToolButton::released, this,
            &PowerSupplyPinnedWidget::increaseCurrentChannel);
    endEditsBeforeActing(this,
                         {m_ui->stopStartModeToolButton, m_ui->currentChannelDecreaseButton,
                          m_ui->currentChannelIncreaseButton});
    m_currentChannel = 0;
    // Every fitted label reports its own polish, font and style events to eventFilter, so a style
    // sheet that reaches a label later still triggers a refit.
    for (QLabel *label : fittedLabels())
        label->installEventFilter(this);
    fitLabels();
    // Icons come from the current theme folder; changeEvent reloads them on each style change.
    updateStyle();
}

PowerSupplyPinnedWidget::~PowerSupplyPinnedWidget()
{
    silenceForTeardown(this);
}

bool PowerSupplyPinnedWidget::hasRecord(int channel) const
{
    // Checks against the stored records, not m_channelsCount. With two records, channels 0 and 1
    // pass and 2 fails; before setChannelsCount has appended any record, every channel fails, so
    // every edit is ignored.
    return channel >= 0 && channel < m_options.size();
}

void PowerSupplyPinnedWidget::setOutputOption(int channel, PowerSupplyOutputOptions parameters)
{
    if (!hasRecord(channel))
        return;
    // A channel not on display is still stored, so stepping to it later shows this record.
    m_options[channel] = parameters;
    showCurrentChannel();
}

void PowerSupplyPinnedWidget::setChannelsCount(unsigned char channelsCount)
{
    // m_channelsCount bounds setCurrentChannel and increaseCurrentChannel; the records bound
    // everything else.
    m_channelsCount = channelsCount;
    for (int i = 0; i < channelsCount; ++i)
        m_options.append(emptyOutputOptions());
    updateStyle();
}

void PowerSupplyPinnedWidget::showCurrentChannel()
{
    if (hasRecord(m_currentChannel))
        viewOptions(m_options[m_currentChannel]);
}

QList<QLabel *> PowerSupplyPinnedWidget::fittedLabels() const
{
    return {m_ui->label,   m_ui->overVoltageViewLabel, m_ui->voltageViewLabel, m_ui->label_4,
            m_ui->label_2, m_ui->overCurrentViewLabel, m_ui->currentViewLabel, m_ui->label_3};
}

void PowerSupplyPinnedWidget::fitLabels()
{
    // The candidates are exactly the texts setOverMode writes, so a mark label keeps one width
    // whichever mode is shown.
    const QStringList marks {tr("CC "), tr("CV "), tr("OVR")};
    for (QLabel *mark : {m_ui->overVoltageViewLabel, m_ui->overCurrentViewLabel})
        fitLabelWidth(mark, marks, blankWidth(mark), true);
    for (QLabel *unit : {m_ui->label, m_ui->label_4, m_ui->label_2, m_ui->label_3})
        fitLabelWidth(unit, {unit->text()});
    // The boxes hold the limits of the options on display.
    fitLabelWidth(m_ui->voltageViewLabel, widestReadings(m_ui->voltageVekDoubleSpinBox->maximum()));
    fitLabelWidth(m_ui->currentViewLabel, widestReadings(m_ui->currentVekDoubleSpinBox->maximum()));
}

bool PowerSupplyPinnedWidget::eventFilter(QObject *watched, QEvent *event)
{
    // A sheet reaches each label by itself, possibly after the miniature: refit then.
    const QEvent::Type type = event->type();
    auto *label = qobject_cast<QLabel *>(watched);
    // Only the labels listed by fittedLabels trigger a refit, and a refit fits all of them.
    if (label && fittedLabels().contains(label)
        && (type == QEvent::Polish || type == QEvent::FontChange || type == QEvent::StyleChange))
        fitLabels();
    // The event is passed on rather than consumed, so each label still handles it normally.
    return QWidget::eventFilter(watched, event);
}

void PowerSupplyPinnedWidget::viewOptions(PowerSupplyOutputOptions parameters)
{
    {
        // Changing the limits can clamp the box value and emit valueChanged. That would reach
        // setVoltage and send the clamped value as if the user had edited it; the blocker keeps
        // the change silent.
        const QSignalBlocker blocker(m_ui->voltageVekDoubleSpinBox);
        m_ui->voltageVekDoubleSpinBox->setMaximum(parameters.voltageMaximum);
        m_ui->voltageVekDoubleSpinBox->setMinimum(parameters.voltageMinimum);
    }
    // The reading label shows the set point until a reading arrives, with six significant digits:
    // 12.3456789 becomes "12.3457". The box value itself is not set here.
    m_ui->voltageViewLabel->setText(QString::number(parameters.voltage, 'g', 6));
    {
        const QSignalBlocker blocker(m_ui->currentVekDoubleSpinBox);
        m_ui->currentVekDoubleSpinBox->setMaximum(parameters.currentMaximum);
        m_ui->currentVekDoubleSpinBox->setMinimum(parameters.currentMinimum);
    }
    m_ui->currentViewLabel->setText(QString::number(parameters.current, 'g', 6));
    {
        // Without the blocker, setChecked would emit toggled, reach setEnable and send the record
        // straight back out.
        const QSignalBlocker blocker(m_ui->stopStartModeToolButton);
        m_ui->stopStartModeToolButton->setChecked(parameters.enabled);
    }
    // The index is zero-based and the label one-based: channel 0 shows "1".
    m_ui->currentChannelLabel->setText(QString::number(m_currentChannel + 1));
    // The box maxima may have changed, so the reading labels are refitted to the new widest
    // values.
    fitLabels();
}

void PowerSupplyPinnedWidget::setVoltage(double voltage)
{
    if (!hasRecord(m_currentChannel))
        return;
    PowerSupplyOutputOptions &options = m_options[m_currentChannel];
    options.voltage = voltage;
    // The other set point is read from its box rather than the record, so the emitted record
    // carries both values the user sees.
    options.current = m_ui->currentVekDoubleSpinBox->value();
    emitOutput();
}

void PowerSupplyPinnedWidget::setCurrent(double current)
{
    if (!hasRecord(m_currentChannel))
        return;
    PowerSupplyOutputOptions &options = m_options[m_currentChannel];
    options.current = current;
    options.voltage = m_ui->voltageVekDoubleSpinBox->value();
    emitOutput();
}

void PowerSupplyPinnedWidget::setEnable(bool enable)
{
    if (!hasRecord(m_currentChannel))
        return;
    PowerSupplyOutputOptions &options = m_options[m_currentChannel];
    options.enabled = enable;
    options.voltage = m_ui->voltageVekDoubleSpinBox->value();
    options.current = m_ui->currentVekDoubleSpinBox->value();
    emitOutput();
}

void PowerSupplyPinnedWidget::emitOutput()
{
    // Every caller has checked hasRecord first, so the index lies within m_options.
    emit outputChanged(m_currentChannel, m_options[m_currentChannel]);
}

void PowerSupplyPinnedWidget::setOverMode(int channel, PowerSupplyModeType mode)
{
    // A mode for a channel not on display is dropped.
    if (channel != m_currentChannel)
        return;
    // Both labels are blanked first so a mark from an earlier mode never lingers.
    // PowerSupplyNoMode, like any other unlisted mode, leaves both blank.
    m_ui->overCurrentViewLabel->setText(tr("   "));
    m_ui->overVoltageViewLabel->setText(tr("   "));
    switch (mode) {
    case PowerSupplyConstantCurrent:
        m_ui->overCurrentViewLabel->setText(tr("CC "));
        break;
    case PowerSupplyConstantVoltage:
        m_ui->overVoltageViewLabel->setText(tr("CV "));
        break;
    case PowerSupplyOverRegulation:
        m_ui->overCurrentViewLabel->setText(tr("OVR"));
        m_ui->overVoltageViewLabel->setText(tr("OVR"));
        break;
    default:
        break;
    }
}

void PowerSupplyPinnedWidget::setCurrentValues(int channel, double voltage, double current)
{
    if (channel != m_currentChannel)
        return;
    // Readings use two decimals: 12.3456 becomes "12.35".
    m_ui->voltageViewLabel->setText(QString::number(voltage, 'f', 2));
    m_ui->currentViewLabel->setText(QString::number(current, 'f', 2));
}

void PowerSupplyPinnedWidget::clearCurrentValues(int channel)
{
    if (channel != m_currentChannel)
        return;
    m_ui->voltageViewLabel->clear();
    m_ui->currentViewLabel->clear();
}

void PowerSupplyPinnedWidget::setCurrentChannel(int channel)
{
    // The check is against the count, not the records, and even a rejected channel still redraws
    // the shown one.
    if (channel >= 0 && channel < m_channelsCount)
        m_currentChannel = static_cast<quint8>(channel);
    showCurrentChannel();
}

void PowerSupplyPinnedWidget::setSynchronizeOption(int channel, PowerSupplyOutputOptions parameters)
{
    // Only the shown channel is synchronized. The boxes and switch change, but the reading labels
    // do not.
    if (channel != m_currentChannel || !hasRecord(channel))
        return;
    m_options[channel] = parameters;
    {
        // The blockers stop the synchronized values from emitting outputChanged and bouncing back
        // to the widget they came from.
        const QSignalBlocker blocker(m_ui->currentVekDoubleSpinBox);
        m_ui->currentVekDoubleSpinBox->setValue(parameters.current);
    }
    {
        const QSignalBlocker blocker(m_ui->voltageVekDoubleSpinBox);
        m_ui->voltageVekDoubleSpinBox->setValue(parameters.voltage);
    }
    {
        const QSignalBlocker blocker(m_ui->stopStartModeToolButton);
        m_ui->stopStartModeToolButton->setChecked(parameters.enabled);
    }
}

void PowerSupplyPinnedWidget::increaseCurrentChannel()
{
    // With three channels, the last index is 2; 2 + 1 >= 3, so the call returns.
    if (m_currentChannel + 1 >= m_channelsCount)
        return;
    ++m_currentChannel;
    showCurrentChannel();
}

void PowerSupplyPinnedWidget::decreaseCurrentChannel()
{
    // The check stops at 0, since decrementing a quint8 from 0 would wrap to 255.
    if (m_currentChannel == 0)
        return;
    --m_currentChannel;
    showCurrentChannel();
}

void PowerSupplyPinnedWidget::updateStyle()
{
    const QString theme = currentThemeFolderName();
    m_ui->stopStartModeToolButton->setIcon(
            createThemeIcon(theme, QStringLiteral("control/power.svg")));
    m_ui->currentChannelIncreaseButton->setIcon(
            createThemeIcon(theme, QStringLiteral("control/arrow_up.svg")));
    m_ui->currentChannelDecreaseButton->setIcon(
            createThemeIcon(theme, QStringLiteral("control/arrow_down.svg")));
}

void PowerSupplyPinnedWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi resets the channel label to the form's text, so the one-based index is
        // written again.
        m_ui->retranslateUi(this);
        // Before any options were shown the label keeps the form's "0".
        if (hasRecord(m_currentChannel))
            m_ui->currentChannelLabel->setText(QString::number(m_currentChannel + 1));
        // Translated units and marks can change width.
        fitLabels();
    } else if (event->type() == QEvent::StyleChange) {
        updateStyle();
    }
}
