#include "views/multimeter/digitalmultimeterpinnedwidget.h"
#include "ui_digitalmultimeterpinnedwidget.h"

#include "resources/resourcerv38.h"
#include "ui/viewbase/panelteardown.h"
#include "views/multimeter/dimentiontranslater.h"
#include "views/multimeter/translateoptions.h"

#include <QApplication>
#include <QEvent>
#include <QMutexLocker>

namespace {

// By the label's name: the theme's sheet, which the label carries in its own, takes the border
// off every frame without a shape, labels included, and would outrank a rule by class. The
// plain border is as wide as the blue one, and the form starts with it (and no indent, which a
// label with a border would add), so the frame coming and going never moves the row.
// A framed reading is an open circuit, never negative, so its sign slot is blank: the frame
// stands 4 px in from the label's right edge, clear of the unit beside it, and the reading
// reaches as far into the blank slot, so the label asks no more width than unframed.
const QString continuityRule = QStringLiteral(
        "QLabel#currentValueViewLabel { border: 5px solid #90CAF9; margin-right: 4px; "
        "padding-left: -4px; font-size: 32px; }");
const QString plainRule = QStringLiteral(
        "QLabel#currentValueViewLabel { border: 5px solid transparent; font-size: 32px; }");
constexpr int displayIntervalMs = 200;
const QString placeholder = QStringLiteral("___.____");

} // namespace

DigitalMultimeterPinnedWidget::DigitalMultimeterPinnedWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::DigitalMultimeterPinnedWidget)
{
    ui->setupUi(this);
    connect(
            ui->rangeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), ui->rangeComboBox,
            [this](int index) { changeRangeIndex(index); }, Qt::DirectConnection);
    mutex = std::make_unique<QRecursiveMutex>();
    reserveReadingRoom();
}

DigitalMultimeterPinnedWidget::~DigitalMultimeterPinnedWidget()
{
    silenceForTeardown(this);
    stopMeasurments();
    delete ui;
}

void DigitalMultimeterPinnedWidget::blockMainGroupUiSignals(bool block)
{
    ui->rangeComboBox->blockSignals(block);
}

void DigitalMultimeterPinnedWidget::changeRangeIndex(int index)
{
    if (index == 0) {
        emit rangeChanged(-1.0);
        return;
    }
    const QVector<double> ranges = rangeSettings.value(functionMode);
    emit rangeChanged(index >= 1 && index <= ranges.size() ? ranges.at(index - 1) : 0.0);
}

void DigitalMultimeterPinnedWidget::setDigitalMultimeterData(double time, QVector<double> data)
{
    Q_UNUSED(time)
    QMutexLocker locker(mutex.get());
    overRange = false;
    lastValue = data.isEmpty() ? 0.0 : data.last();
    valueRead = valueRead || !data.isEmpty();
}

void DigitalMultimeterPinnedWidget::setMainParameters(
        const DigitalGeneratorMainParameters &mainParameters)
{
    // The same function and range keep the reading shown with its unit: the view gives the same
    // record again, as when a multimeter in error falls back to the record in force.
    const bool keepsReading = readingShown && mainParameters.function == functionMode
            && mainParameters.range == range && mainParameters.ranges == rangeEntries;
    // A reading of another function is none of this one: neither drawn nor left on display.
    if (mainParameters.function != functionMode) {
        valueRead = false;
        if (!overRange)
            ui->currentValueViewLabel->setText(placeholder);
    }
    functionMode = mainParameters.function;
    // The miniature's own signals, not the combo box's: the handler runs, its request stays here.
    const QSignalBlocker blocker(this);
    ui->rangeComboBox->clear();
    ui->rangeComboBox->addItem(tr("Auto"));
    const int position = mainParameters.ranges.indexOf(mainParameters.range);
    range = mainParameters.range;
    rangeEntries = mainParameters.ranges;
    const TranslateOptions *texts = TranslateOptions::instance();
    for (double entry : rangeEntries)
        ui->rangeComboBox->addItem(rangeText(entry));
    if (keepsReading) {
        ui->rangeComboBox->setCurrentIndex(position + 1);
        return;
    }
    if (!overRange) {
        ui->dimensionViewLabel->setText(texts->units(functionMode));
        if (readingOverRange)
            ui->currentValueViewLabel->setText(placeholder);
    }
    readingShown = false;
    readingOverRange = false;
    reserveReadingRoom();
    ui->rangeComboBox->setCurrentIndex(position + 1);
}

QString DigitalMultimeterPinnedWidget::rangeText(double entry) const
{
    return normalizeDimentions(entry, TranslateOptions::instance()->rangeUnits(functionMode), false,
                               -1);
}

void DigitalMultimeterPinnedWidget::setValueLabelRule(const QString &rule)
{
    // On top of the application's sheet, so the theme's rules stay in force.
    ui->currentValueViewLabel->setStyleSheet(qApp->styleSheet() + rule);
}

void DigitalMultimeterPinnedWidget::setOverData()
{
    if (functionMode == FunctionContinuity) {
        if (!continuityHighlighted)
            setValueLabelRule(continuityRule);
        continuityHighlighted = true;
    } else {
        setValueLabelRule(plainRule);
        continuityHighlighted = false;
    }
    ui->currentValueViewLabel->setText(tr("    OVER"));
    ui->dimensionViewLabel->setText(QString());
    overRange = true;
}

void DigitalMultimeterPinnedWidget::startMeasurments()
{
    // Every Single, Auto or Normal press starts the display; one timer at most.
    stopMeasurments();
    displayTimerId = startTimer(displayIntervalMs, Qt::CoarseTimer);
}

void DigitalMultimeterPinnedWidget::stopMeasurments()
{
    if (displayTimerId != 0)
        killTimer(displayTimerId);
    displayTimerId = 0;
}

void DigitalMultimeterPinnedWidget::showLastReading()
{
    QMutexLocker locker(mutex.get());
    if (valueRead)
        drawReading();
}

void DigitalMultimeterPinnedWidget::timerEvent(QTimerEvent *event)
{
    Q_UNUSED(event)
    QMutexLocker locker(mutex.get());
    if (valueRead)
        drawReading();
}

void DigitalMultimeterPinnedWidget::drawReading()
{
    QMutexLocker locker(mutex.get());
    if (overRange)
        return;
    const ShownReading shown = shownReading(lastValue, range, rangeEntries,
                                            TranslateOptions::instance()->units(functionMode),
                                            tr("    OVER"), shownRange);
    shownRange = shown.range;
    readingOverRange = shown.overRange;
    ui->currentValueViewLabel->setText(shown.texts.value(0));
    ui->dimensionViewLabel->setText(shown.texts.value(1));
    readingShown = true;
    if (framedInContinuity(functionMode, lastValue)) {
        if (!continuityHighlighted)
            setValueLabelRule(continuityRule);
        continuityHighlighted = true;
    } else if (continuityHighlighted) {
        continuityHighlighted = false;
        setValueLabelRule(plainRule);
    }
}

void DigitalMultimeterPinnedWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslateReading();
        reserveReadingRoom();
        // The range list is the box's own, not the generated form's: the automatic range
        // first, then the function's ranges with their units' prefixes.
        if (ui->rangeComboBox->count() > 0)
            ui->rangeComboBox->setItemText(0, tr("Auto"));
        for (int i = 0; i < rangeEntries.size() && i + 1 < ui->rangeComboBox->count(); ++i)
            ui->rangeComboBox->setItemText(i + 1, rangeText(rangeEntries.at(i)));
    }
}

void DigitalMultimeterPinnedWidget::retranslateReading()
{
    QMutexLocker locker(mutex.get());
    if (overRange || (readingShown && readingOverRange)) {
        ui->currentValueViewLabel->setText(tr("    OVER"));
        return;
    }
    const QString unit = TranslateOptions::instance()->units(functionMode);
    ui->dimensionViewLabel->setText(
            readingShown ? getValueDimentionList(lastValue, shownRange, unit).value(1) : unit);
}

void DigitalMultimeterPinnedWidget::reserveReadingRoom()
{
    // A full-scale negative reading of each of the function's ranges, laid out as the reading
    // is: a reading past its range's digits reads against a larger range, or as over range.
    // The unit bare and with the prefix of each range.
    const QString unit = TranslateOptions::instance()->units(functionMode);
    QStringList values {placeholder, tr("    OVER")};
    QStringList units {unit};
    for (double entry : rangeSettings.value(functionMode)) {
        const QStringList texts = getValueDimentionList(-entry, entry, unit);
        values << texts.value(0);
        units << texts.value(1);
    }
    ui->currentValueViewLabel->setReservedTexts(values);
    ui->dimensionViewLabel->setReservedTexts(units);
}
