// The measurement strip of the oscilloscope panel: the selection per row, its settings dialog
// and the buttons that show the values the view computes.
#include "ui_digitaloscilloscopewidget.h"
#include "views/oscilloscope/digitaloscilloscopewidget.h"

#include "ui/viewbase/measurementsbutton.h"
#include "ui/viewbase/measurementsstrip.h"
#include "views/multimeter/evaluatesettingswidget.h"
#include "views/multimeter/evaluationnames.h"

#include <QPixmap>

#include <algorithm>

namespace {

constexpr int iconSide = 5;

// A square of the row's colour, iconSide pixels wide, shown on each button of that row.
QIcon colourIcon(const QColor &colour)
{
    QPixmap pixmap(iconSide, iconSide);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

} // namespace

void DigitalOscilloscopeWidget::setEvaluationTypes(std::vector<std::vector<EvaluationType>> types)
{
    // An unchanged selection emits nothing. The copy is stored before the argument is moved into
    // the signal.
    if (types == m_evaluationTypes)
        return;
    m_evaluationTypes = types;
    emit evaluationTypesChanged(std::move(types));
}

void DigitalOscilloscopeWidget::showSettings()
{
    const QStringList names = {tr("Channel 1"), tr("Channel 2"), tr("Math channel")};
    // Every row is offered the full set of evaluation types.
    const std::vector<std::set<EvaluationType>> sets(std::size_t(names.size()),
                                                     AllEvaluationTypeSet);
    std::vector<std::vector<EvaluationType>> chosen;
    {
        // Parentless, as a top-level window of its own; gone before the selection goes out.
        EvaluateSettingsWidget dialog(names, sets);
        dialog.setDefaultSettings(m_evaluationTypes);
        dialog.exec();
        chosen = dialog.getEvaluations();
    }
    setEvaluationTypes(std::move(chosen));
}

void DigitalOscilloscopeWidget::setEvaluationValues(
        const std::vector<std::vector<EvaluationType>> &types,
        const std::vector<QMap<EvaluationType, double>> &values)
{
    // An empty list leaves the buttons and the stored values as they were.
    if (types.empty())
        return;
    m_evaluationValues = values;
    bool sameCounts = true;
    std::vector<int> counts;
    for (std::size_t group = 0; group < types.size(); ++group) {
        counts.push_back(int(types[group].size()));
        const std::size_t buttons =
                group < m_measurementButtons.size() ? m_measurementButtons[group].size() : 0;
        // The buttons are rebuilt only when some group's count differs. For example, types sized
        // {2,1,0} against buttons {2,1,0} keeps them, while {2,2,0} rebuilds every group.
        sameCounts = sameCounts && buttons == types[group].size();
    }
    if (!sameCounts)
        recreateEvalutionPanel(counts);
    const QString unit = tr("V");
    for (std::size_t group = 0; group < types.size() && group < m_measurementButtons.size();
         ++group) {
        const std::vector<MeasurementsButton *> &buttons = m_measurementButtons[group];
        for (std::size_t j = 0; j < types[group].size() && j < buttons.size(); ++j) {
            const EvaluationType type = types[group][j];
            // A type missing from the values, or a group past the values list, shows 0.
            const double value = group < values.size() ? values[group].value(type, 0.0) : 0.0;
            buttons[j]->setMeasurementName(getEvaluationViewName(type));
            buttons[j]->setUnits(getEvaluationViewDimentions(type, unit));
            buttons[j]->setValue(value);
        }
    }
}

void DigitalOscilloscopeWidget::recreateEvalutionPanel(std::vector<int> counts)
{
    for (auto &group : m_measurementButtons) {
        for (MeasurementsButton *button : group) {
            // Old buttons are hidden at once and destroyed by deleteLater once control returns to
            // the event loop.
            button->hide();
            button->deleteLater();
        }
        group.clear();
    }
    // There are always channelCount groups, even when fewer counts are given, so the remaining
    // groups stay empty.
    m_measurementButtons.resize(std::size_t(channelCount));
    QWidget *grid = ui->measurementsStrip->widget();
    // More groups than rows cannot be shown: the strip has room for the rows only.
    for (std::size_t group = 0; group < counts.size() && group < m_measurementButtons.size();
         ++group) {
        const QColor colour =
                group < m_channelColors.size() ? m_channelColors[group] : QColor(Qt::gray);
        const QIcon icon = colourIcon(colour);
        for (int k = 0; k < counts[group]; ++k) {
            auto *button = new MeasurementsButton(grid);
            m_measurementButtons[group].push_back(button);
            button->setIconSize(QSize(iconSide, iconSide));
            button->setIcon(icon);
            button->setProperty("measurementsButton", true);
            button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        }
    }
    std::vector<MeasurementsButton *> buttons;
    for (const auto &group : m_measurementButtons)
        buttons.insert(buttons.end(), group.begin(), group.end());
    // The strip receives one flat list, in row order.
    ui->measurementsStrip->setButtons(buttons);
}

void DigitalOscilloscopeWidget::relabelMeasurementButtons()
{
    // Bounded by the buttons: the selection may hold more than the strip has shown so far.
    const QString unit = tr("V");
    for (std::size_t group = 0;
         group < m_measurementButtons.size() && group < m_evaluationTypes.size(); ++group) {
        const auto &buttons = m_measurementButtons[group];
        for (std::size_t j = 0; j < buttons.size() && j < m_evaluationTypes[group].size(); ++j) {
            const EvaluationType type = m_evaluationTypes[group][j];
            buttons[j]->setMeasurementName(getEvaluationViewName(type));
            buttons[j]->setUnits(getEvaluationViewDimentions(type, unit));
        }
    }
}

void DigitalOscilloscopeWidget::recolorMeasurementButtons()
{
    // Rows past the colour list keep their current icons.
    for (std::size_t group = 0;
         group < m_measurementButtons.size() && group < m_channelColors.size(); ++group) {
        const QIcon icon = colourIcon(m_channelColors[group]);
        for (MeasurementsButton *button : m_measurementButtons[group])
            button->setIcon(icon);
    }
}
