/*
 * Implements the multimeter's full form: function buttons, setting lists and acquisition controls
 * whose user actions leave as signals, plus a history plot and a reading label. The function
 * buttons sit in a button group whose ids are the function modes, so a press yields the mode
 * itself. Theme, language, enabled-state and font changes are handled here. Icons and the plot and
 * curve colours follow the theme, while translated texts and the evaluation buttons follow the
 * language. Timer events refresh the reading label, and a single-shot timer drives the history
 * replot.
 */
#include "views/multimeter/digitalmultimeterwidget.h"
#include "ui_digitalmultimeterwidget.h"

#include "app/options.h"
#include "orvexplotwidget/plotpanner.h"
#include "ui/viewbase/commonfunctions.h"
#include "ui/viewbase/measurementsbutton.h"
#include "ui/viewbase/panelteardown.h"
#include "ui/viewbase/viewinterface.h"
#include "vekwidgets/vekpalette.h"
#include "views/multimeter/evaluationnames.h"
#include "views/multimeter/translateoptions.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QPixmap>
#include <QStyle>
#include <QTimer>
#include <QTimerEvent>

#include <qwt_plot_curve.h>
#include <qwt_scale_widget.h>

// Sets a dynamic property and re-polishes the widget, so style-sheet rules that select on that
// property apply again. Without the unpolish/polish pair the style doesn't follow the property
// change.
void setWidgetProperty(const char *name, const QVariant &value, QWidget *widget)
{
    widget->setProperty(name, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

namespace {

// Qwt lays a tick label out without its font's descent, and the value axis ends half a label
// below its lowest tick: that label would lose the tail of its group separator or decimal mark
// and read in another number format ("1,000.05" as "1.000.05"). The axis keeps the descent.
void keepRoomBelowTheLowestLabel(QwtScaleWidget *axis)
{
    const QFontMetrics metrics(axis->font());
    // Half the ascent covers the half-label overhang, then the full descent and one more pixel are
    // added. With ascent 12 and descent 3 the room is 6 + 3 + 1 = 10.
    const int room = metrics.ascent() / 2 + metrics.descent() + 1;
    int start = 0;
    int end = 0;
    axis->getMinBorderDist(start, end);
    // Sets the border only when it differs, so a repeated call with an unchanged font leaves the
    // axis untouched.
    if (start != room || end != room)
        axis->setMinBorderDist(room, room);
}

} // namespace

DigitalMultimeterWidget::DigitalMultimeterWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::DigitalMultimeterWidget)
{
    ui->setupUi(this);
    // The single-start button's minimum width as the generated form sets it, read right after
    // setup.
    startButtonWidth = ui->singleStartModeToolButton->minimumWidth();
    ui->functionsGridLayout->setRowMinimumHeight(0, 30);
    curve = ui->plotWidget->addCurve(QString());
    // No mouse button drives the panner, so dragging on the plot never pans it.
    ui->plotWidget->panner()->setMouseButton(Qt::NoButton);

    replotTimer = new QTimer(this);
    // Single-shot: each start of this timer yields at most one replotHistory.
    replotTimer->setSingleShot(true);

    // Button ids are FunctionsMode values, so idPressed hands the mode straight to
    // setFunctionMode.
    functionButtonGroup = new QButtonGroup(this);
    functionButtonGroup->addButton(ui->frequencyToolButton, FunctionFrequency);
    functionButtonGroup->addButton(ui->periodToolButton, FunctionPeriod);
    functionButtonGroup->addButton(ui->fourWireResistanceToolButton, FunctionFourWireResistance);
    functionButtonGroup->addButton(ui->twoWireResistanceToolButton, FunctionTwoWireResistance);
    functionButtonGroup->addButton(ui->alternatingVoltageToolButton, FunctionAcVoltage);
    functionButtonGroup->addButton(ui->directVoltageToolButton, FunctionDcVoltage);
    functionButtonGroup->addButton(ui->alternatingCurrentToolButton, FunctionAcCurrent);
    functionButtonGroup->addButton(ui->directCurrentToolButton, FunctionDcCurrent);
    functionButtonGroup->addButton(ui->continuityToolButton, FunctionContinuity);
    // Frequency and period stay in the group but are hidden, so the user can't pick them on this
    // form.
    ui->frequencyToolButton->hide();
    ui->periodToolButton->hide();

    makeConnections();
    const std::initializer_list<QWidget *> fitted = {
            ui->scanTimeViewLabel,         ui->timeViewAcquisitionLabel,
            ui->countViewAcquisitionLabel, ui->singleStartModeToolButton,
            ui->autoStartModeToolButton,   ui->normalStartModeToolButton,
            ui->stopStartModeToolButton};
    // eventFilter refits these when they are polished or when their font or style changes.
    for (QWidget *widget : fitted)
        widget->installEventFilter(this);
    // The sheet may give the axis another font than the plot's.
    ui->plotWidget->axisWidget(QwtPlot::yLeft)->installEventFilter(this);
    // Set once now for the initial font; eventFilter repeats it whenever the axis font or style
    // changes.
    keepRoomBelowTheLowestLabel(ui->plotWidget->axisWidget(QwtPlot::yLeft));

    // 0 marks that no display timer runs; Qt never hands out 0 as a timer id.
    displayTimerId = 0;
    curveColor = VekPalette::global()->color(VekPalette::Primary);
}

DigitalMultimeterWidget::~DigitalMultimeterWidget()
{
    silenceForTeardown(this);
    stopDisplayTimer();
    delete ui;
}

void DigitalMultimeterWidget::makeConnections()
{
    // idPressed fires on the press, before the button is released.
    connect(functionButtonGroup, &QButtonGroup::idPressed, this,
            &DigitalMultimeterWidget::setFunctionMode);
    connect(ui->timeUpAcquisitionToolButton, &QToolButton::released, this,
            &DigitalMultimeterWidget::upIntegrationTime);
    connect(ui->timeDownAcquisitionToolButton, &QToolButton::released, this,
            &DigitalMultimeterWidget::downIntegrationTime);
    connect(ui->countUpAcquisitionToolButton, &QToolButton::released, this,
            &DigitalMultimeterWidget::upPointCount);
    connect(ui->countDownAcquisitionToolButton, &QToolButton::released, this,
            &DigitalMultimeterWidget::downPointCount);
    connect(ui->scanTimeIncreaseButton, &QToolButton::released, this,
            &DigitalMultimeterWidget::upScanTime);
    connect(ui->scanTimeDecreaseButton, &QToolButton::released, this,
            &DigitalMultimeterWidget::downScanTime);
    // Position 0 ("Raise") sends the falling-edge flag set; the resource reads it that way.
    connect(ui->triggerVekDoubleSwitch, &VekMultiSwitch::stateChanged, this,
            [this](int state) { emit riseFallStateChanged(state == 0); });
    connect(ui->delayPulseTriggerDoubleSpinBox, qOverload<double>(&QDoubleSpinBox::valueChanged),
            this, &DigitalMultimeterWidget::delayTimeChanged);
    connect(ui->powerFrequencyModeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DigitalMultimeterWidget::changePowerFrequency);
    connect(ui->rangeFuctionsComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DigitalMultimeterWidget::changeRangeIndex);
    connect(ui->filterModeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DigitalMultimeterWidget::changeFilter);
    connect(ui->inputImpedanceModeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DigitalMultimeterWidget::changeImpedance);
    connect(ui->autoZeroComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DigitalMultimeterWidget::changeZero);
    connect(ui->autoZeroPushButton, &QPushButton::released, this,
            &DigitalMultimeterWidget::startAutoZero);
    connect(ui->forceTriggersPushButton, &QPushButton::released, this, [this] {
        // The flag is set before the signal, so any slot reached directly through it sees the flag
        // already set.
        forcedTrigger = true;
        emit forceTriggers();
    });
    connect(ui->showSettingsToolButton, &QToolButton::released, this,
            &DigitalMultimeterWidget::showSettings);
    connect(ui->stopStartModeToolButton, &QToolButton::pressed, this,
            &DigitalMultimeterWidget::stopModeHandler);
    connect(ui->autoStartModeToolButton, &QToolButton::pressed, this,
            &DigitalMultimeterWidget::autoStartModeHandler);
    connect(ui->singleStartModeToolButton, &QToolButton::pressed, this,
            &DigitalMultimeterWidget::singleStartModeHandler);
    connect(ui->normalStartModeToolButton, &QToolButton::pressed, this,
            &DigitalMultimeterWidget::cycleStartModeHandler);
    connect(replotTimer, &QTimer::timeout, this, &DigitalMultimeterWidget::replotHistory);
}

void DigitalMultimeterWidget::timerEvent(QTimerEvent *event)
{
    // Any timer event refreshes the reading label; the event's timer id isn't checked.
    Q_UNUSED(event)
    displayDataInViewLabel();
}

bool DigitalMultimeterWidget::eventFilter(QObject *watched, QEvent *event)
{
    // A sheet reaches each label and button by itself, possibly after the form: refit then.
    const QEvent::Type type = event->type();
    // The value axis is handled on its own: it only gets its border room back and a new layout,
    // never a text refit.
    if (watched == ui->plotWidget->axisWidget(QwtPlot::yLeft)) {
        if (type == QEvent::FontChange || type == QEvent::StyleChange) {
            keepRoomBelowTheLowestLabel(ui->plotWidget->axisWidget(QwtPlot::yLeft));
            ui->plotWidget->updateLayout();
        }
        // Returns the base filter's answer, so every watched event still reaches its widget.
        return QWidget::eventFilter(watched, event);
    }
    // Polish covers a sheet that reaches a label or button after the form was built.
    if (type == QEvent::Polish || type == QEvent::FontChange || type == QEvent::StyleChange)
        fitTopRowTexts();
    return QWidget::eventFilter(watched, event);
}

void DigitalMultimeterWidget::changeEvent(QEvent *event)
{
    // The base handler runs first, so the widget's own state is updated before the form reacts.
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::EnabledChange:
        // An active property mirrors the form's enabled state on three lists, for the style sheet
        // to select on.
        setWidgetProperty("active", isEnabled(), ui->inputImpedanceModeComboBox);
        setWidgetProperty("active", isEnabled(), ui->autoZeroComboBox);
        setWidgetProperty("active", isEnabled(), ui->filterModeComboBox);
        break;
    case QEvent::StyleChange:
        applyTheme();
        break;
    case QEvent::LanguageChange: {
        ui->retranslateUi(this);
        // The function's name, the lists and the acquisition values are the form's own texts,
        // not the generated form's.
        retranslateMainParameters();
        fitTopRowTexts();
        const QString unit = TranslateOptions::instance()->units(functionMode);
        // Only as many buttons as both lists hold are renamed, so a mismatch between types and
        // buttons never indexes past either list.
        const size_t count = std::min(evaluationTypes.size(), measurementButtons.size());
        for (size_t i = 0; i < count; ++i) {
            measurementButtons[i]->setMeasurementName(getEvaluationViewName(evaluationTypes[i]));
            measurementButtons[i]->setUnits(getEvaluationViewDimentions(evaluationTypes[i], unit));
            measurementButtons[i]->updateGeometry();
        }
        break;
    }
    default:
        break;
    }
}

void DigitalMultimeterWidget::applyTheme()
{
    // Theme 0 gets a black plot background and any other theme a white one; applyCurveColor makes
    // the same choice for the curve.
    const bool dark = load_from_cache().color_theme == 0;
    ui->plotWidget->setBackgroundColor(QColor(dark ? "#000000" : "#ffffff"));
    applyCurveColor();
    const QString folder = currentThemeFolderName();
    const struct
    {
        QAbstractButton *button;
        const char *name;
    } icons[] = {
            {ui->directVoltageToolButton, "multimeter_functions/direct_voltage.svg"},
            {ui->alternatingVoltageToolButton, "multimeter_functions/alternating_voltage.svg"},
            {ui->directCurrentToolButton, "multimeter_functions/direct_current.svg"},
            {ui->alternatingCurrentToolButton, "multimeter_functions/alternating_current.svg"},
            {ui->twoWireResistanceToolButton, "multimeter_functions/2wire_resistance.svg"},
            {ui->fourWireResistanceToolButton, "multimeter_functions/4wire_resistance.svg"},
            {ui->periodToolButton, "multimeter_functions/period.svg"},
            {ui->frequencyToolButton, "multimeter_functions/frequency.svg"},
            {ui->continuityToolButton, "multimeter_functions/continuity.svg"},
            {ui->singleStartModeToolButton, "control/single_start_mode.svg"},
            {ui->autoStartModeToolButton, "control/auto_start_mode.svg"},
            {ui->normalStartModeToolButton, "control/normal_start_mode.svg"},
            {ui->stopStartModeToolButton, "control/stop.svg"},
            {ui->showSettingsToolButton, "control/measurment.svg"},
            {ui->scanTimeDecreaseButton, "control/arrow_minus.svg"},
            {ui->scanTimeIncreaseButton, "control/arrow_plus.svg"},
            {ui->timeDownAcquisitionToolButton, "control/arrow_minus.svg"},
            {ui->timeUpAcquisitionToolButton, "control/arrow_plus.svg"},
            {ui->countDownAcquisitionToolButton, "control/arrow_minus.svg"},
            {ui->countUpAcquisitionToolButton, "control/arrow_plus.svg"},
    };
    // Each icon is loaded from the current theme's folder under the same relative name.
    for (const auto &icon : icons)
        icon.button->setIcon(createThemeIcon(folder, QString::fromLatin1(icon.name)));
}

void DigitalMultimeterWidget::applyCurveColor()
{
    const bool dark = load_from_cache().color_theme == 0;
    // Stale wins over the theme: the curve and the marks take the stale colour whatever the theme.
    if (stale)
        curveColor = ViewInterface::staleColor();
    else
        curveColor = dark ? QColor("#ffff00") : VekPalette::global()->color(VekPalette::Primary);
    // A 5 by 5 swatch of the curve colour marks each evaluation button, tying its value to the
    // curve.
    QPixmap mark(5, 5);
    mark.fill(curveColor);
    for (MeasurementsButton *button : measurementButtons)
        button->setIcon(QIcon(mark));
    applyCurvePen();
    // A history no package comes to any more is repainted by nothing else.
    replotHistory();
}

void DigitalMultimeterWidget::applyCurvePen()
{
    // With no curve there is no pen to set; the buttons above still got the colour.
    if (!curve)
        return;
    // A solid pen, 2 wide, with square caps and bevel joins in the chosen colour.
    QPen pen(curveColor, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    curve->setPen(pen);
}
