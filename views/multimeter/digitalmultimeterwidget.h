#pragma once

#include "resources/digitalmultimeterparameters.h"
#include "resources/evaluationtype.h"
#include "views/multimeter/multimeterhistory.h"

#include <QColor>
#include <QElapsedTimer>
#include <QMap>
#include <QVector>
#include <QWidget>

#include <optional>
#include <vector>

class MeasurementsButton;
class QButtonGroup;
class QTimer;
class QVariant;
class QwtPlotCurve;
namespace Ui {
class DigitalMultimeterWidget;
}

// Sets a dynamic property and re-polishes the widget, so style-sheet rules on it apply now.
void setWidgetProperty(const char *name, const QVariant &value, QWidget *widget);

// The scan times of the history plot, in seconds.
extern const QVector<double> ScanTimeList;

// The multimeter's full form: function, range, acquisition, trigger and mode controls, the
// start modes, the big reading, the history plot and the evaluation panel. It only shows the
// records the view hands it and asks for changes by signals; it never calls the resource.
// Construction, events and connections live in digitalmultimeterwidget.cpp, the record and
// control handling in digitalmultimeterwidgetcontrols.cpp, the reading, history and
// evaluation panel in digitalmultimeterwidgetdisplay.cpp.
class DigitalMultimeterWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DigitalMultimeterWidget(QWidget *parent = nullptr);
    ~DigitalMultimeterWidget() override;

signals:
    void evaluationTypesChanged(std::vector<EvaluationType> types);
    void functionModeChanged(FunctionsMode mode);
    void rangeChanged(double range);
    void impedanceStateChanged(bool isOn);
    void powerFrequencyChanged(int powerFrequencyIndex);
    void filterChanged(int frequencyIndex);
    void autoZeroStateChanged(int index);
    void riseFallStateChanged(bool isFall);
    void delayTimeChanged(double value);
    void upIntegrationTime();
    void downIntegrationTime();
    void upPointCount();
    void downPointCount();
    void scanTimeChaged(double time);
    void stopDevice();
    void start(MeasurementType startType);
    void startAutoZero();
    void forceTriggers();

public slots:
    // The buttons and display of a measurement running in type, as after the press that
    // started it, without starting anything: a form made over a multimeter already measuring.
    void showRunning(MeasurementType type);
    // The buttons and display of no measurement, without stopping anything: a multimeter in
    // error runs in no mode, whatever was pressed last. The values shown stay.
    void showStopped();
    // The newest reading of the history on the display now, not at the next tick of a
    // measurement that runs no more; nothing without one.
    void showLastReading();
    // The instrument failed: the history and the evaluations' marks stay, drawn from now on in
    // grey whatever the theme, as the reading is.
    void markStale();
    void setDigitalMultimeterData(double time, QVector<double> data);
    void setMainParameters(const DigitalGeneratorMainParameters &mainParameters);
    void setAdditionalParameters(const DigitalGeneratorAdditionalParameters &additionalParameters);
    void setUiParameters(const DigitalGeneratorUIParameters &uiParameters);
    void setOverData(double timeStart, int pointCount);
    void setEvaluationValues(std::vector<EvaluationType> types,
                             QMap<EvaluationType, double> values);
    void setEvaluationTypes(std::vector<EvaluationType> evalutionTypes);

private slots:
    void setFunctionMode(int mode);
    void changeRangeIndex(int index);
    void changeZero(int index);
    void changeFilter(int index);
    void changeImpedance(int index);
    void changePowerFrequency(int index);
    void upScanTime();
    void downScanTime();
    void showSettings();
    void changeEnableZero();
    void changeEnableFilter();
    void changeEnableImpedance();
    void singleStartModeHandler();
    void cycleStartModeHandler();
    void autoStartModeHandler();
    void stopModeHandler();

protected:
    void timerEvent(QTimerEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeConnections();
    void blockMainGroupUiSignals(bool block);
    // The texts and lists the form makes of a main record, without their selections.
    void showMainParameterTexts(const DigitalGeneratorMainParameters &record);
    // Those texts again in the current language, from the last record, selections kept.
    void retranslateMainParameters();
    // The reading's unit and the over-range word in the current language, the reading kept.
    void retranslateReading();
    void blockAdditionalGroupUiSignals(bool block);
    void checkEnableWidgets();
    void displayStartMode(MeasurementType type);
    void displayStopMode();
    void releaseStartButtons();
    void fitScanTimeToPackage();
    // Each acquisition value as wide as its widest text, and each start button as wide as its
    // name, in the current font and language.
    void fitTopRowTexts();
    void showScanTime();
    void setTimeAxis();
    void clearHistory();
    void stopDisplayTimer();

    void displayDataInViewLabel();
    void displayDataInPlot(double time, QVector<double> data);
    void recreateEvalutionPanel(int count);
    void setValueLabelRule(const QString &rule);
    void applyTheme();
    // The history's pen and the evaluations' marks in the theme's colour, or grey once stale.
    void applyCurveColor();
    void applyCurvePen();
    void requestHistoryReplot();
    void replotHistory();

    std::optional<DigitalGeneratorMainParameters> lastMainParameters;
    // The record the newest reading was taken under: shown under that record only.
    std::optional<DigitalGeneratorMainParameters> readingRecord;
    FunctionsMode functionMode = FunctionDcVoltage;
    double integrationTime = 0.0;
    bool singleMode = false;
    bool forcedTrigger = false;
    // The history's over-range line: the chosen range, the largest one in automatic range.
    double displayRange = 0.1;
    // The range the reading on the display was laid out by.
    double shownRange = 0.1;
    bool continuityHighlight = false;
    bool overRange = false;
    // A reading (not the placeholder) is on the display; its unit carries its range's prefix.
    bool readingShown = false;
    // The reading on the display was past every range's digits and shows as over range.
    bool readingOverRange = false;
    QColor curveColor;
    bool stale = false;
    std::vector<EvaluationType> evaluationTypes;
    std::vector<MeasurementsButton *> measurementButtons;
    double scanTime = 0.0;
    double packageDuration = 0.0;
    // The start buttons' width in the form, which a longer name widens.
    int startButtonWidth = 0;
    int scanTimeIndex = 0;
    QwtPlotCurve *curve = nullptr;
    MultimeterHistory history;
    int displayTimerId = 0;
    Ui::DigitalMultimeterWidget *ui;
    QButtonGroup *functionButtonGroup = nullptr;
    // Packages come up to every 5 ms, far more often than a screen shows frames: the history
    // is rebuilt for every package but painted at most once per replot interval, and the
    // newest package is always painted.
    QElapsedTimer lastReplot;
    QTimer *replotTimer = nullptr;
};
