/*
 * Settings window for one oscilloscope channel. The owner passes the supported filters, ranges and
 * impedances, then loads a record with setDefaultParameters. The range buttons change
 * m_parameters.range at once, within m_ranges; the other controls are read into the record only in
 * accept, which emits the record and a one-line description, then hides the window. changeRange
 * keeps the range label and the impedance switch in step with the range, and a language change
 * retranslates the form and redoes both.
 */
#include "views/oscilloscope/channelpanelsettingswidget.h"
#include "ui_channelpanelsettingswidget.h"

#include "ui/viewbase/commonfunctions.h"
#include "ui/viewbase/panelteardown.h"

#include <QEvent>
#include <QKeyEvent>

#include <algorithm>

namespace {

// Above this range index the inputs only take 1 MΩ.
constexpr int lastLowImpedanceRange = 6;

// Starts at range index 6, the highest that still allows the impedance switch. impedance true is
// the switch's checked side, which setSupportedImpedances ties to low impedance.
DigitalOscilloscopeChannelParameters initialParameters()
{
    DigitalOscilloscopeChannelParameters parameters;
    parameters.channel = 0;
    parameters.state = 1;
    parameters.range = 6;
    parameters.filter = 0;
    parameters.impedance = true;
    parameters.offset = 0.0;
    parameters.coupling = false;
    return parameters;
}

} // namespace

// Qt::Window makes this a top-level window even when it has a parent.
ChannelPanelSettingsWidget::ChannelPanelSettingsWidget(const QString &title, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ui(std::make_unique<Ui::ChannelPanelSettingsWidget>())
    , m_parameters(initialParameters())
{
    ui->setupUi(this);
    setWindowTitle(title);
    makeConnections();
    applyThemeIcons();
}

ChannelPanelSettingsWidget::~ChannelPanelSettingsWidget()
{
    silenceForTeardown(this);
}

void ChannelPanelSettingsWidget::makeConnections()
{
    connect(ui->acceptButton, &QPushButton::clicked, this, &ChannelPanelSettingsWidget::accept);
    connect(ui->rangeIncreaseButton, &QToolButton::clicked, this, [this] { stepRange(1); });
    connect(ui->rangeDecreaseButton, &QToolButton::clicked, this, [this] { stepRange(-1); });
}

void ChannelPanelSettingsWidget::accept()
{
    // The range is not read here: the range buttons already wrote it into m_parameters.
    m_parameters.coupling = ui->couplingDoubleSwitch->checked();
    m_parameters.offset = ui->offsetDoubleSpinBox->value();
    m_parameters.impedance = ui->impedanceDoubleSwitch->checked();
    const int filter = ui->bandwithComboBox->currentIndex();
    // An index of -1 (empty list) or one past m_filters keeps the record's previous filter.
    if (filter >= 0 && filter < int(m_filters.size()))
        m_parameters.filter = int(m_filters[filter].first);
    emit channelParametersChanged(m_parameters);
    updateDescription();
    hide();
}

void ChannelPanelSettingsWidget::exec()
{
    show();
}

void ChannelPanelSettingsWidget::setDefaultParameters(
        DigitalOscilloscopeChannelParameters parameters)
{
    // Only the range is checked against the supported list; the other fields are taken as given.
    m_parameters = parameters;
    m_parameters.range = quint8(clampedRange(parameters.range));
    ui->offsetDoubleSpinBox->setValue(parameters.offset);
    ui->couplingDoubleSwitch->setChecked(parameters.coupling);
    ui->impedanceDoubleSwitch->setChecked(parameters.impedance);
    ui->bandwithComboBox->setCurrentIndex(parameters.filter);
    // changeRange may uncheck the impedance switch for a high range, so it runs after the switch
    // is set and before updateDescription reads it.
    changeRange();
    updateDescription();
}

void ChannelPanelSettingsWidget::setSupportedFilters(
        std::vector<std::pair<double, QString>> filters)
{
    QComboBox *list = ui->bandwithComboBox;
    // With a different count the new names are inserted at the front, ahead of any earlier items.
    if (list->count() == int(filters.size())) {
        // The same filters again, named in another language: the choice stays.
        for (int i = 0; i < list->count(); ++i)
            list->setItemText(i, filters[std::size_t(i)].second);
    } else {
        for (int i = 0; i < int(filters.size()); ++i)
            list->insertItem(i, filters[std::size_t(i)].second);
    }
    m_filters = std::move(filters);
}

void ChannelPanelSettingsWidget::setSupportedRanges(std::vector<double> ranges)
{
    m_ranges = std::move(ranges);
    // A range that the new, shorter list no longer has is pulled down to its last index.
    m_parameters.range = quint8(clampedRange(m_parameters.range));
}

void ChannelPanelSettingsWidget::setSupportedImpedances(
        std::vector<DigitalOscilloscopeImpedanceType> impedances)
{
    // With fewer than two impedances there is no choice, so the switch is hidden but set to
    // whether low impedance is offered; accept still reads it. An empty list leaves it unchecked.
    if (impedances.size() < 2) {
        ui->impedanceLabel->hide();
        ui->impedanceDoubleSwitch->hide();
        ui->formLayout->removeWidget(ui->impedanceLabel);
        ui->formLayout->removeWidget(ui->impedanceDoubleSwitch);
        const bool lowOffered =
                std::find(impedances.begin(), impedances.end(), DigitalOscilloscopeLowImpedance)
                != impedances.end();
        ui->impedanceDoubleSwitch->setChecked(lowOffered);
    }
    ui->formLayout->update();
}

void ChannelPanelSettingsWidget::keyPressEvent(QKeyEvent *event)
{
    // Escape hides the window without applying. Edited controls keep their values until the next
    // setDefaultParameters.
    QWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape)
        hide();
}

void ChannelPanelSettingsWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The form's texts blank the title and the range; the window keeps showing both, the
        // title until its owner gives it anew.
        const QString title = windowTitle();
        ui->retranslateUi(this);
        setWindowTitle(title);
        changeRange();
        // The panel's button shows the description in the language it was made in.
        updateDescription();
    } else if (event->type() == QEvent::StyleChange) {
        applyThemeIcons();
    }
}

void ChannelPanelSettingsWidget::stepRange(int step)
{
    if (m_ranges.empty())
        return;
    // Steps past either end stay on the first or last range.
    m_parameters.range = quint8(clampedRange(m_parameters.range + step));
    changeRange();
}

void ChannelPanelSettingsWidget::changeRange()
{
    const int count = int(m_ranges.size());
    const int range = m_parameters.range;
    // Example with 8 ranges: at index 7 the increase button is disabled, at 0 the decrease button.
    ui->rangeIncreaseButton->setEnabled(range < count - 1);
    ui->rangeDecreaseButton->setEnabled(count > 0 && range != 0);
    if (count == 0) {
        ui->rangeValueLabel->clear();
    } else {
        ui->rangeValueLabel->setText(
                QStringLiteral("%1 %2").arg(QString::number(m_ranges[range], 'g'), tr("V")));
    }
    // Ranges above 6 force the switch unchecked and lock it; stepping back down unlocks it but
    // does not check it again.
    if (range > lastLowImpedanceRange)
        ui->impedanceDoubleSwitch->setChecked(false);
    ui->impedanceDoubleSwitch->setEnabled(range <= lastLowImpedanceRange);
}

void ChannelPanelSettingsWidget::updateDescription()
{
    const int range = m_parameters.range;
    // A range index with no entry in the list leaves the value empty.
    const QString value =
            range < int(m_ranges.size()) ? QString::number(m_ranges[range], 'g') : QString();
    const QStringList impedances = ui->impedanceDoubleSwitch->switchLabels();
    // Label 0 names the checked side and label 1 the unchecked; a missing label gives an empty
    // string.
    const QString impedance = impedances.value(ui->impedanceDoubleSwitch->checked() ? 0 : 1);
    const QString coupling =
            ui->couplingDoubleSwitch->checked() ? QStringLiteral("AC") : QStringLiteral("DC");
    // arg(value, 4) right-aligns the value in at least four characters, so "0.5" becomes " 0.5 V".
    emit channelDescriptionChanged(QStringLiteral("%1 %2").arg(value, 4).arg(tr("V"))
                                   + QStringLiteral("   ") + impedance + QStringLiteral("   ")
                                   + coupling);
}

void ChannelPanelSettingsWidget::applyThemeIcons()
{
    const QString theme = currentThemeFolderName();
    ui->rangeDecreaseButton->setIcon(
            createThemeIcon(theme, QStringLiteral("control/arrow_minus.svg")));
    ui->rangeIncreaseButton->setIcon(
            createThemeIcon(theme, QStringLiteral("control/arrow_plus.svg")));
}

// With no ranges known, only negative indexes are corrected; the index is kept until a list
// arrives to clamp it.
int ChannelPanelSettingsWidget::clampedRange(int range) const
{
    if (m_ranges.empty())
        return std::max(range, 0);
    return std::clamp(range, 0, int(m_ranges.size()) - 1);
}
