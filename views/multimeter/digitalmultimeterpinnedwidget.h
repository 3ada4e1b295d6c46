#pragma once

#include "resources/digitalmultimeterparameters.h"

#include <QRecursiveMutex>
#include <QVector>
#include <QWidget>

#include <memory>

namespace Ui {
class DigitalMultimeterPinnedWidget;
}

// The multimeter's miniature: the last reading in large digits and a range selector. Data
// packages are only stored; a 200 ms display timer, running while a measurement runs, draws
// the last reading against the range in force.
class DigitalMultimeterPinnedWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DigitalMultimeterPinnedWidget(QWidget *parent = nullptr);
    ~DigitalMultimeterPinnedWidget() override;

    void blockMainGroupUiSignals(bool block);

signals:
    void functionModeChanged(FunctionsMode mode);
    void rangeChanged(double range);

public slots:
    void setDigitalMultimeterData(double time, QVector<double> data);
    void setMainParameters(const DigitalGeneratorMainParameters &mainParameters);
    void setOverData();
    void startMeasurments();
    void stopMeasurments();
    // The last reading on the display now, not at the next tick of a measurement that runs no
    // more; nothing before the first reading.
    void showLastReading();

protected:
    void timerEvent(QTimerEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void changeRangeIndex(int index);
    void setValueLabelRule(const QString &rule);
    // An entry of the range list in the current language.
    QString rangeText(double entry) const;
    // The reading's unit and the over-range word in the current language, the reading kept.
    void retranslateReading();
    // Each reading label keeps room for its widest text (a reading of any of the function's
    // ranges, the over-range word, the function's unit with the prefix of any of its ranges)
    // in the current language, so a new reading never moves the row around it.
    void reserveReadingRoom();
    void drawReading();

    Ui::DigitalMultimeterPinnedWidget *ui;
    FunctionsMode functionMode = FunctionDcVoltage;
    // The chosen range, 0 or below in automatic range.
    double range = 0.1;
    // The range the reading on the display was laid out by.
    double shownRange = 0.1;
    // The ranges the list offers after its automatic entry.
    QVector<double> rangeEntries;
    bool continuityHighlighted = false;
    bool overRange = false;
    // A reading has been drawn since the last record; its unit carries its range's prefix.
    bool readingShown = false;
    // The reading drawn was past every range's digits and shows as over range.
    bool readingOverRange = false;
    std::unique_ptr<QRecursiveMutex> mutex;
    int displayTimerId = 0;
    double lastValue = 0.0;
    // lastValue came from a package, not from the form's start.
    bool valueRead = false;
};
