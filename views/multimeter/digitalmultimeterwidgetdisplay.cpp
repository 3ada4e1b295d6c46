// The display side of the form: the big reading, the history plot, the over-range display
// and the evaluation panel.
#include "ui_digitalmultimeterwidget.h"
#include "views/multimeter/digitalmultimeterwidget.h"

#include "ui/viewbase/measurementsbutton.h"
#include "ui/viewbase/measurementsstrip.h"
#include "views/multimeter/dimentiontranslater.h"
#include "views/multimeter/evaluationnames.h"
#include "views/multimeter/translateoptions.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include <qwt_plot_curve.h>

namespace {

// By the label's name: the theme's sheet, which the label carries in its own, takes the border
// off every frame without a shape, labels included, and would outrank a rule by class.
const QString continuityRule = QStringLiteral(
        "QLabel#currentValueCentralViewLabel{border: 5px solid #90CAF9; font-size: 48px;}");
const QString plainRule =
        QStringLiteral("QLabel#currentValueCentralViewLabel{border: none; font-size: 48px;}");
constexpr double overRangeFactor = 1.1;
// 25 frames a second at most; the reading itself refreshes every 200 ms.
constexpr qint64 replotIntervalMs = 40;

} // namespace

void DigitalMultimeterWidget::setValueLabelRule(const QString &rule)
{
    // On top of the application's sheet, so the theme's rules stay in force.
    ui->currentValueCentralViewLabel->setStyleSheet(qApp->styleSheet() + rule);
}

void DigitalMultimeterWidget::setDigitalMultimeterData(double time, QVector<double> data)
{
    overRange = false;
    displayDataInPlot(time, data);
    if (singleMode) {
        singleMode = false;
        const QSignalBlocker blocker(ui->stopStartModeToolButton);
        displayStopMode();
    }
}

void DigitalMultimeterWidget::setOverData(double timeStart, int pointCount)
{
    if (functionMode == FunctionContinuity) {
        if (!continuityHighlight)
            setValueLabelRule(continuityRule);
        continuityHighlight = true;
    } else {
        setValueLabelRule(plainRule);
        continuityHighlight = false;
    }
    ui->currentValueCentralViewLabel->setText(tr("    OVER"));
    ui->dimentionsCentralViewLabel->setText(QString());
    overRange = true;
    displayDataInPlot(timeStart,
                      QVector<double>(std::max(pointCount, 0), overRangeFactor * displayRange));
    if (singleMode) {
        singleMode = false;
        const QSignalBlocker blocker(ui->stopStartModeToolButton);
        displayStopMode();
    }
}

// Every package and display tick comes through the event loop on the GUI thread, one at a time:
// the slot draws and returns. It must not run the loop itself: a click or close waiting there
// would delete this form, and the view around it, under the frames still on the stack. The
// screen stays live without it: the history is painted at most once per replot interval (later
// by the replot timer), and the loop paints and takes input between two packages.
void DigitalMultimeterWidget::displayDataInPlot(double time, QVector<double> data)
{
    history.append(time, data, integrationTime);
    // A package comes from the module measuring under the record this form shows.
    readingRecord = lastMainParameters;
    // The old curve dies here: nothing below may touch a pointer taken before.
    ui->plotWidget->clearCurves();
    curve = nullptr;
    history.trim(scanTime, integrationTime);
    curve = ui->plotWidget->addCurve(QString());
    applyCurvePen();
    ui->plotWidget->setMajorXGridLineVisible(true);
    ui->plotWidget->setMajorYGridLineVisible(true);
    ui->plotWidget->setMinorXGridLineVisible(true);
    ui->plotWidget->setMinorYGridLineVisible(true);
    curve->setSamples(historyPoints(history));
    if (!history.times.empty())
        setTimeAxis();
    curve->show();
    requestHistoryReplot();
    if (singleMode || forcedTrigger) {
        displayDataInViewLabel();
        forcedTrigger = false;
    }
}

void DigitalMultimeterWidget::requestHistoryReplot()
{
    if (!lastReplot.isValid() || lastReplot.elapsed() >= replotIntervalMs) {
        replotTimer->stop();
        replotHistory();
    } else if (!replotTimer->isActive()) {
        replotTimer->start(int(replotIntervalMs - lastReplot.elapsed()));
    }
}

void DigitalMultimeterWidget::replotHistory()
{
    lastReplot.start();
    ui->plotWidget->replot();
}

void DigitalMultimeterWidget::displayDataInViewLabel()
{
    // A reading taken under another record (another function whose start failed) is none of
    // the one shown.
    if (overRange || history.values.empty() || readingRecord != lastMainParameters)
        return;
    const QString unit = TranslateOptions::instance()->units(functionMode);
    const double last = history.values.back();
    const ShownReading shown = lastMainParameters
            ? shownReading(last, lastMainParameters->range, lastMainParameters->ranges, unit,
                           tr("    OVER"), shownRange)
            : shownReading(last, displayRange, {}, unit, tr("    OVER"));
    shownRange = shown.range;
    readingOverRange = shown.overRange;
    ui->currentValueCentralViewLabel->setText(shown.texts.value(0));
    ui->dimentionsCentralViewLabel->setText(shown.texts.value(1));
    readingShown = true;
    if (framedInContinuity(functionMode, last)) {
        if (!continuityHighlight)
            setValueLabelRule(continuityRule);
        continuityHighlight = true;
        return;
    }
    if (continuityHighlight) {
        continuityHighlight = false;
        setValueLabelRule(plainRule);
    }
}

void DigitalMultimeterWidget::setEvaluationTypes(std::vector<EvaluationType> evalutionTypes)
{
    if (evalutionTypes == evaluationTypes)
        return;
    evaluationTypes = evalutionTypes;
    emit evaluationTypesChanged(evaluationTypes);
}

void DigitalMultimeterWidget::setEvaluationValues(std::vector<EvaluationType> types,
                                                  QMap<EvaluationType, double> values)
{
    if (types.size() != measurementButtons.size())
        recreateEvalutionPanel(int(types.size()));
    const QString unit = TranslateOptions::instance()->units(functionMode);
    const size_t count = std::min(types.size(), measurementButtons.size());
    for (size_t i = 0; i < count; ++i) {
        MeasurementsButton *button = measurementButtons[i];
        button->setMeasurementName(getEvaluationViewName(types[i]));
        button->setUnits(getEvaluationViewDimentions(types[i], unit));
        button->setValue(values.value(types[i], 0.0));
    }
}

void DigitalMultimeterWidget::recreateEvalutionPanel(int count)
{
    for (MeasurementsButton *button : measurementButtons) {
        button->hide();
        button->deleteLater();
    }
    measurementButtons.clear();
    QPixmap mark(5, 5);
    mark.fill(curveColor);
    for (int i = 0; i < count; ++i) {
        auto *button = new MeasurementsButton(ui->measurementsStrip->widget());
        measurementButtons.push_back(button);
        button->setIcon(QIcon(mark));
        button->setIconSize(QSize(5, 5));
        button->setProperty("measurementsButton", true);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    ui->measurementsStrip->setButtons(measurementButtons);
}
