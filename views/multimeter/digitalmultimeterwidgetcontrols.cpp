// The control side of the form: showing the view's records, the enable rules, the requests
// that user edits send, the scan time and the start modes.
#include "ui_digitalmultimeterwidget.h"
#include "views/multimeter/digitalmultimeterwidget.h"

#include "resources/resourcerv38.h"
#include "views/multimeter/dimentiontranslater.h"
#include "views/multimeter/evaluatesettingswidget.h"
#include "views/multimeter/translateoptions.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <cmath>

// The scan-time steps, in seconds and ascending. upScanTime, downScanTime and setUiParameters only
// move an index over this list, and fitScanTimeToPackage never goes past its last entry.
const QVector<double> ScanTimeList {1.0, 2.0, 5.0, 10.0, 30.0};

namespace {

// The text that stands where the reading goes until a reading taken under the current record is
// shown. setMainParameters puts it back whenever the record changes.
const QString readingPlaceholder = QStringLiteral(" ___.____");
// The view's point counts have four digits at most.
constexpr int widestPointCount = 8192;
// A start button's 1 px border and 2 px of air on either side of its name.
constexpr int startButtonFrame = 6;

// Room for the widest of texts with a blank on either side, so a centred value never touches
// its step buttons.
void fitValueLabel(QLabel *label, const QStringList &texts)
{
    // Minimum width is the widest text, plus one blank on each side, plus the label's frame (full
    // width minus contents width), plus both margins. For example, widest 40 px, blank 4 px, frame
    // 2 px and margin 0 give 40 + 8 + 2 = 50 px.
    const QFontMetrics metrics = label->fontMetrics();
    int text = 0;
    for (const QString &entry : texts)
        text = std::max(text, metrics.horizontalAdvance(entry));
    label->setMinimumWidth(text + 2 * metrics.horizontalAdvance(QLatin1Char(' ')) + label->width()
                           - label->contentsRect().width() + 2 * label->margin());
}

// Formats each value in seconds the way the labels show them, so fitValueLabel can measure every
// text a label may take.
QStringList secondsTexts(const QVector<double> &seconds, const QString &unit)
{
    QStringList texts;
    for (double entry : seconds)
        texts << normalizeDimentions(entry, unit, false, -1);
    return texts;
}

} // namespace

// Unchecks and releases every function button with the group's signals blocked, so clearing them
// does not feed back into this slot. The chosen button is then checked; a mode without a button
// leaves none checked. The history is cleared before the request goes out.
void DigitalMultimeterWidget::setFunctionMode(int mode)
{
    {
        const QSignalBlocker blocker(functionButtonGroup);
        for (QAbstractButton *button : functionButtonGroup->buttons()) {
            button->setChecked(false);
            button->setDown(false);
        }
        if (QAbstractButton *button = functionButtonGroup->button(mode))
            button->setChecked(true);
    }
    clearHistory();
    emit functionModeChanged(static_cast<FunctionsMode>(mode));
}

// Item 0 of the range list is "Auto", sent as -1. Any other item is one past its range, so item 2
// sends ranges[1]. An item outside the function's table sends 0.0.
void DigitalMultimeterWidget::changeRangeIndex(int index)
{
    if (index == 0) {
        emit rangeChanged(-1.0);
        return;
    }
    const QVector<double> ranges = rangeSettings.value(functionMode);
    emit rangeChanged(index >= 1 && index <= ranges.size() ? ranges.at(index - 1) : 0.0);
}

void DigitalMultimeterWidget::changeZero(int index)
{
    emit autoZeroStateChanged(index);
}

// A negative index, as a cleared combo box reports, or one past filterValues sends nothing.
void DigitalMultimeterWidget::changeFilter(int index)
{
    if (index >= 0 && index < filterValues.size())
        emit filterChanged(index);
}

void DigitalMultimeterWidget::changeImpedance(int index)
{
    emit impedanceStateChanged(index != 0);
}

// Item 1 sends 60 Hz and every other item sends 50 Hz. setMainParameters maps any frequency other
// than 50 back to item 1.
void DigitalMultimeterWidget::changePowerFrequency(int index)
{
    emit powerFrequencyChanged(index != 0 ? 60 : 50);
}

// Blocked while a record is being shown, so that filling the controls is not sent back to the view
// as new requests.
void DigitalMultimeterWidget::blockMainGroupUiSignals(bool block)
{
    ui->rangeFuctionsComboBox->blockSignals(block);
    functionButtonGroup->blockSignals(block);
    ui->powerFrequencyModeComboBox->blockSignals(block);
    ui->inputImpedanceModeComboBox->blockSignals(block);
    ui->filterModeComboBox->blockSignals(block);
}

void DigitalMultimeterWidget::blockAdditionalGroupUiSignals(bool block)
{
    ui->autoZeroComboBox->blockSignals(block);
}

void DigitalMultimeterWidget::setMainParameters(
        const DigitalGeneratorMainParameters &mainParameters)
{
    // The record the reading was taken under keeps it shown, as when a multimeter in error
    // falls back to the record in force within the edit it refused; any other record, even
    // one given again, does not.
    const bool sameReading = readingRecord && *readingRecord == mainParameters;
    // Kept for retranslation and for comparing against the record a reading was taken under.
    lastMainParameters = mainParameters;
    blockMainGroupUiSignals(true);
    // A function outside the table (from a stored state) has no button to check.
    if (QAbstractButton *button = functionButtonGroup->button(mainParameters.function))
        button->setChecked(true);
    functionMode = mainParameters.function;

    // The old reading gives way to the placeholder unless the display shows over range, or the
    // same record comes back while its reading is on screen.
    if (!overRange && !(sameReading && readingShown)) {
        ui->dimentionsCentralViewLabel->setText(TranslateOptions::instance()->units(functionMode));
        ui->currentValueCentralViewLabel->setText(readingPlaceholder);
        readingShown = false;
    }
    readingOverRange = false;
    showMainParameterTexts(mainParameters);
    // The combo box's items are offset by one for "Auto". A range missing from the list gives
    // indexOf -1, so the box selects item 0, Auto.
    ui->rangeFuctionsComboBox->setCurrentIndex(mainParameters.ranges.indexOf(mainParameters.range)
                                               + 1);
    ui->filterModeComboBox->setCurrentIndex(mainParameters.filter_index);

    // A range of zero or less is automatic range. The over-range line then uses the list's last
    // entry.
    displayRange = mainParameters.range;
    if (displayRange <= 0.0 && !mainParameters.ranges.isEmpty())
        displayRange = mainParameters.ranges.last();

    ui->powerFrequencyModeComboBox->setCurrentIndex(mainParameters.power_frequency != 50 ? 1 : 0);
    ui->inputImpedanceModeComboBox->setCurrentIndex(mainParameters.impedance ? 1 : 0);

    integrationTime = mainParameters.integration_time;
    // Package length is point count times integration time; for example, 1000 points at 0.02 s
    // give 20 s. The scan time is raised only when a package would not fit inside it.
    packageDuration = mainParameters.point_count * integrationTime;
    if (packageDuration > scanTime) {
        fitScanTimeToPackage();
        setTimeAxis();
        ui->plotWidget->replot();
    }
    showScanTime();

    // Not blocked: either may report its value back, which the view takes as a request.
    ui->triggerVekDoubleSwitch->setChecked(mainParameters.rise_fall);
    ui->delayPulseTriggerDoubleSpinBox->setValue(mainParameters.delay_time);

    blockMainGroupUiSignals(false);
    checkEnableWidgets();
}

// Rebuilding the lists drops their selections, so each caller has to set the current items again
// afterwards.
void DigitalMultimeterWidget::showMainParameterTexts(const DigitalGeneratorMainParameters &record)
{
    const TranslateOptions *texts = TranslateOptions::instance();
    ui->modeCentralViewLabel->setText(texts->displayType(record.function));

    ui->rangeFuctionsComboBox->clear();
    ui->rangeFuctionsComboBox->addItem(tr("Auto"));
    const QString rangeUnit = texts->rangeUnits(record.function);
    for (double range : record.ranges)
        ui->rangeFuctionsComboBox->addItem(normalizeDimentions(range, rangeUnit, false, -1));

    ui->filterModeComboBox->clear();
    for (int frequency : filterValues)
        ui->filterModeComboBox->addItem(normalizeDimentions(frequency, tr("Hz"), false, -1));

    ui->countViewAcquisitionLabel->setText(
            tr("%1 samples").arg(QString::number(record.point_count)));
    ui->timeViewAcquisitionLabel->setText(
            normalizeDimentions(record.integration_time, tr("s"), false, -1));
    fitTopRowTexts();
}

// Each label is sized for every text it can take, not just the current one, so stepping a value
// never resizes the row. The count label is measured with widestPointCount.
void DigitalMultimeterWidget::fitTopRowTexts()
{
    const QString seconds = tr("s");
    fitValueLabel(ui->scanTimeViewLabel,
                  secondsTexts(ScanTimeList, seconds) << ui->scanTimeViewLabel->text());
    fitValueLabel(ui->timeViewAcquisitionLabel,
                  secondsTexts(hz50IntegrationTime + hz60IntegrationTime + frequencyIntegrationTime,
                               seconds)
                          << ui->timeViewAcquisitionLabel->text());
    fitValueLabel(ui->countViewAcquisitionLabel,
                  {tr("%1 samples").arg(widestPointCount), ui->countViewAcquisitionLabel->text()});
    // A name longer than the form gives a start button widens it, clear of its frame.
    for (QToolButton *button : {ui->singleStartModeToolButton, ui->autoStartModeToolButton,
                                ui->normalStartModeToolButton, ui->stopStartModeToolButton})
        button->setMinimumWidth(std::max(startButtonWidth,
                                         button->fontMetrics().horizontalAdvance(button->text())
                                                 + startButtonFrame));
}

// The reading's texts are redone first, since they need no record.
void DigitalMultimeterWidget::retranslateMainParameters()
{
    retranslateReading();
    // Before the first record the lists are the generated form's own, which it re-says itself.
    if (!lastMainParameters) {
        ui->modeCentralViewLabel->setText(TranslateOptions::instance()->displayType(functionMode));
        return;
    }
    blockMainGroupUiSignals(true);
    // The items are read before the lists are rebuilt and restored by position afterwards. This
    // works because the rebuilt lists have the same length and order.
    const int range = ui->rangeFuctionsComboBox->currentIndex();
    const int filter = ui->filterModeComboBox->currentIndex();
    showMainParameterTexts(*lastMainParameters);
    ui->rangeFuctionsComboBox->setCurrentIndex(range);
    ui->filterModeComboBox->setCurrentIndex(filter);
    showScanTime();
    blockMainGroupUiSignals(false);
}

// Over range, whether pushed by setOverData or found by the last reading, shows only the
// over-range word. Otherwise the unit takes the prefix of the range the shown reading was laid out
// by, or stays bare when only the placeholder is up.
void DigitalMultimeterWidget::retranslateReading()
{
    if (overRange || (readingShown && readingOverRange)) {
        ui->currentValueCentralViewLabel->setText(tr("    OVER"));
        return;
    }
    const QString unit = TranslateOptions::instance()->units(functionMode);
    ui->dimentionsCentralViewLabel->setText(
            readingShown ? getValueDimentionList(0.0, shownRange, unit).value(1) : unit);
}

void DigitalMultimeterWidget::setAdditionalParameters(
        const DigitalGeneratorAdditionalParameters &additionalParameters)
{
    blockAdditionalGroupUiSignals(true);
    ui->autoZeroComboBox->setCurrentIndex(additionalParameters.auto_zero);
    blockAdditionalGroupUiSignals(false);
}

// The index only moves upward from where it stands, to the first step not below the rounded
// request. For example, at index 0 a request of 4.6 s rounds to 5 and stops on 5 s. A request past
// 30 s stops on the last step.
void DigitalMultimeterWidget::setUiParameters(const DigitalGeneratorUIParameters &uiParameters)
{
    const int last = ScanTimeList.size() - 1;
    scanTimeIndex = qBound(0, scanTimeIndex, last);
    const double requested = std::round(uiParameters.scanTime);
    while (scanTimeIndex < last && requested > std::round(ScanTimeList.at(scanTimeIndex)))
        ++scanTimeIndex;
    scanTime = ScanTimeList.at(scanTimeIndex);
    showScanTime();
    setTimeAxis();
    ui->plotWidget->replot();
}

// The filter box is enabled only for the AC functions, impedance only for DC voltage, and
// auto-zero only for the resistance and DC functions.
void DigitalMultimeterWidget::checkEnableWidgets()
{
    changeEnableFilter();
    changeEnableImpedance();
    changeEnableZero();
}

void DigitalMultimeterWidget::changeEnableFilter()
{
    ui->filterModeComboBox->setEnabled(functionMode == FunctionAcVoltage
                                       || functionMode == FunctionAcCurrent);
}

void DigitalMultimeterWidget::changeEnableImpedance()
{
    ui->inputImpedanceModeComboBox->setEnabled(functionMode == FunctionDcVoltage);
}

void DigitalMultimeterWidget::changeEnableZero()
{
    ui->autoZeroComboBox->setEnabled(
            functionMode == FunctionFourWireResistance || functionMode == FunctionTwoWireResistance
            || functionMode == FunctionDcVoltage || functionMode == FunctionDcCurrent);
}

// An index outside the list falls back to the last step. The index then rises to the first step
// that holds a package. For example, a 12 s package starting at 2 s ends at 30 s, and a package
// longer than 30 s stays at 30 s.
void DigitalMultimeterWidget::fitScanTimeToPackage()
{
    const int last = ScanTimeList.size() - 1;
    if (scanTimeIndex > last || scanTimeIndex < 0)
        scanTimeIndex = last;
    if (packageDuration > ScanTimeList.at(scanTimeIndex)) {
        while (scanTimeIndex < last && ScanTimeList.at(scanTimeIndex) < packageDuration)
            ++scanTimeIndex;
    }
    scanTime = ScanTimeList.at(scanTimeIndex);
}

void DigitalMultimeterWidget::showScanTime()
{
    ui->scanTimeViewLabel->setText(normalizeDimentions(scanTime, tr("s"), false, -1));
    fitTopRowTexts();
}

// The time axis starts at the oldest time in the history, or at 0 when the history is empty, and
// spans one scan time.
void DigitalMultimeterWidget::setTimeAxis()
{
    const double first = history.times.empty() ? 0.0 : history.times.front();
    ui->plotWidget->setAxisScale(QwtPlot::xBottom, first, first + scanTime, 0);
}

// The step is taken before fitting, so the emitted value is always one that holds a package.
void DigitalMultimeterWidget::upScanTime()
{
    scanTimeIndex = std::min(scanTimeIndex + 1, int(ScanTimeList.size()) - 1);
    scanTime = ScanTimeList.at(scanTimeIndex);
    fitScanTimeToPackage();
    showScanTime();
    setTimeAxis();
    ui->plotWidget->replot();
    emit scanTimeChaged(scanTime);
}

// When a package is longer than the lower step, fitting raises the index again. The scan time then
// stays the same and is still emitted.
void DigitalMultimeterWidget::downScanTime()
{
    scanTimeIndex = std::max(scanTimeIndex - 1, 0);
    scanTime = ScanTimeList.at(scanTimeIndex);
    fitScanTimeToPackage();
    showScanTime();
    setTimeAxis();
    ui->plotWidget->replot();
    emit scanTimeChaged(scanTime);
}

void DigitalMultimeterWidget::showSettings()
{
    // The dialog has one unnamed group offering every evaluation type. An empty result keeps the
    // current types, and a request goes out only when the choice changed.
    EvaluateSettingsWidget dialog({QString()}, {AllEvaluationTypeSet});
    dialog.setDefaultSettings({evaluationTypes});
    // Application modal: while it is open no click, key or close reaches the window, so nothing
    // a person does can take this form or its view away under this frame; the packages and an
    // instrument's failure that still arrive only redraw it.
    dialog.exec();
    const std::vector<std::vector<EvaluationType>> result = dialog.getEvaluations();
    const std::vector<EvaluationType> chosen = result.empty() ? evaluationTypes : result.front();
    if (chosen != evaluationTypes) {
        evaluationTypes = chosen;
        emit evaluationTypesChanged(evaluationTypes);
    }
}

void DigitalMultimeterWidget::clearHistory()
{
    history.clear();
}

// Timer id 0 means no display timer is running.
void DigitalMultimeterWidget::stopDisplayTimer()
{
    if (displayTimerId != 0)
        killTimer(displayTimerId);
    displayTimerId = 0;
}

void DigitalMultimeterWidget::releaseStartButtons()
{
    ui->singleStartModeToolButton->setDown(false);
    ui->autoStartModeToolButton->setDown(false);
    ui->normalStartModeToolButton->setDown(false);
}

// The pressed look is released first. Then at most one of the three start buttons is checked, the
// one matching type.
void DigitalMultimeterWidget::displayStartMode(MeasurementType type)
{
    releaseStartButtons();
    ui->singleStartModeToolButton->setChecked(type == MeasurementOnePackage);
    ui->autoStartModeToolButton->setChecked(type == MeasurementContinuous);
    ui->normalStartModeToolButton->setChecked(type == MeasurementTriggered);
}

void DigitalMultimeterWidget::displayStopMode()
{
    ui->singleStartModeToolButton->setChecked(false);
    ui->autoStartModeToolButton->setChecked(false);
    ui->normalStartModeToolButton->setChecked(false);
    releaseStartButtons();
    ui->stopStartModeToolButton->setDown(false);
}

// Single mode makes the next package, normal or over range, end the run's display in
// setDigitalMultimeterData or setOverData.
void DigitalMultimeterWidget::showRunning(MeasurementType type)
{
    displayStartMode(type);
    ui->forceTriggersPushButton->setEnabled(type == MeasurementTriggered);
    if (type == MeasurementOnePackage)
        singleMode = true;
    // One display timer at most: a second Auto replaces the running one.
    if (type == MeasurementContinuous) {
        stopDisplayTimer();
        // Drives the 200 ms reading refresh while a continuous measurement runs.
        displayTimerId = startTimer(200, Qt::CoarseTimer);
    }
}

// The history is cleared before the request, so points from an earlier run never share the new
// run's plot.
void DigitalMultimeterWidget::singleStartModeHandler()
{
    clearHistory();
    showRunning(MeasurementOnePackage);
    emit start(MeasurementOnePackage);
}

void DigitalMultimeterWidget::autoStartModeHandler()
{
    clearHistory();
    showRunning(MeasurementContinuous);
    emit start(MeasurementContinuous);
}

void DigitalMultimeterWidget::cycleStartModeHandler()
{
    clearHistory();
    showRunning(MeasurementTriggered);
    emit start(MeasurementTriggered);
}

// Clears single mode, so a package that arrives late does not run the stop display a second time.
void DigitalMultimeterWidget::showStopped()
{
    singleMode = false;
    ui->forceTriggersPushButton->setEnabled(false);
    stopDisplayTimer();
    displayStopMode();
}

void DigitalMultimeterWidget::showLastReading()
{
    displayDataInViewLabel();
}

// Redraws the pen and the evaluation marks in grey at once; later redraws keep them grey.
void DigitalMultimeterWidget::markStale()
{
    stale = true;
    applyCurveColor();
}

// The display is stopped and the history cleared before the device is asked to stop.
void DigitalMultimeterWidget::stopModeHandler()
{
    showStopped();
    clearHistory();
    emit stopDevice();
}
