/*
 * Builds and runs the oscilloscope panel: two analog channel control sets and a math channel, each
 * with its settings window, a plot whose curves follow the panel's signals, and a trigger dialog.
 * The constructor fixes a strict order: controls and default channel records first, then the
 * generated form, then the widget pointers from it, then the division indexes, and the plot last,
 * since the plot reads those indexes. Wheel and pinch input over the plot become time-division
 * steps by re-emitting the time buttons' clicks, so they are limited exactly as the buttons are.
 * Language and style changes re-label and re-colour the panel, and the destructor tears it down in
 * a fixed order.
 */
#include "views/oscilloscope/digitaloscilloscopewidget.h"
#include "ui_digitaloscilloscopewidget.h"

#include "app/options.h"
#include "ui/viewbase/commonfunctions.h"
#include "ui/viewbase/panelteardown.h"
#include "views/oscilloscope/channelpanelsettingswidget.h"
#include "views/oscilloscope/customplot.h"
#include "views/oscilloscope/mathchannelpanelsettingswidget.h"
#include "views/oscilloscope/plotarea.h"
#include "views/oscilloscope/triggerpanelsettingswidget.h"

#include <QDir>
#include <QEvent>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QPinchGesture>
#include <QStyle>
#include <QWheelEvent>

const int DigitalOscilloscopeWidget::channelCount = OscilloscopeScales::channelCount;
// Copied into vectors because the plot and the grid take QVector and vector indexes, not the
// scales' arrays.
const std::vector<double> DigitalOscilloscopeWidget::horizontalDivisions(
        OscilloscopeScales::horizontalDivisions.begin(),
        OscilloscopeScales::horizontalDivisions.end());
const std::vector<double>
        DigitalOscilloscopeWidget::verticalDivisions(OscilloscopeScales::verticalDivisions.begin(),
                                                     OscilloscopeScales::verticalDivisions.end());

namespace {

// The switch's style pads its halves by a hair only: side by side, two channel names run
// together.
constexpr int sourceNamePadding = 8;

// Every field is set here, so a panel that has not yet heard from a resource holds full records; a
// nonzero state turns the channel's curve on in setPlotWidget.
DigitalOscilloscopeChannelParameters defaultChannelRecord(int channel)
{
    DigitalOscilloscopeChannelParameters parameters;
    parameters.channel = channel;
    parameters.state = 1;
    parameters.range = 6;
    parameters.offset = 0.0;
    parameters.impedance = true;
    parameters.filter = 0;
    parameters.coupling = false;
    return parameters;
}

// Turns the theme's fixed-size colour arrays into the vector form that m_channelColors and the
// plot's setCurveColors take.
template<std::size_t N>
std::vector<QColor> toVector(const std::array<QColor, N> &colors)
{
    return std::vector<QColor>(colors.begin(), colors.end());
}

bool darkTheme()
{
    // A cached color_theme of 0 is taken as the dark theme; any other value counts as light.
    return load_from_cache().color_theme == 0;
}

std::vector<QColor> themeChannelColors()
{
    return toVector(darkTheme() ? OscilloscopeScales::channelColorsDark()
                                : OscilloscopeScales::channelColorsLight());
}

} // namespace

DigitalOscilloscopeWidget::DigitalOscilloscopeWidget(QWidget *parent)
    : QWidget(parent)
{
    // Only the settings windows exist at this point; the check boxes and buttons that fill the
    // rest of each control set come from the form, which is set up later by setParametersWidgets.
    for (int i = 0; i < 2; ++i) {
        AnalogControls controls;
        controls.settingsWidget = std::make_unique<ChannelPanelSettingsWidget>(channelTitle(i));
        m_channelControls.push_back(std::move(controls));
    }
    m_mathChannelControls.settingsWidget =
            std::make_unique<MathChannelPanelSettingsWidget>(mathChannelTitle());

    m_channelParameters = {defaultChannelRecord(0), defaultChannelRecord(1)};
    ui = std::make_unique<Ui::DigitalOscilloscopeWidget>();
    // A panel made for a running oscilloscope may stay unshown while its miniature takes its
    // colours: it holds the theme's from the start, not only once a style reaches it.
    m_channelColors = themeChannelColors();
    // Sized by channelCount, one list and one button set per row, independent of the two channel
    // records above.
    m_evaluationTypes.resize(std::size_t(channelCount));
    m_measurementButtons.resize(std::size_t(channelCount));
    m_exportFolder = QDir(QDir::homePath()).absolutePath();

    // The ui pointers are null until here, so setParametersWidgets and its connections must come
    // after this call.
    ui->setupUi(this);
    for (std::size_t i = 0; i < m_channelParameters.size(); ++i)
        m_channelParameters[i].channel = int(i);

    setParametersWidgets();
    setParametersWidgetsConnections();

    // One index per analog channel plus one for the math channel: with two records this makes
    // three entries, all at the scales' default.
    m_voltDivisionIndexes.resize(m_channelParameters.size() + 1,
                                 OscilloscopeScales::defaultVoltDivisionIndex);
    for (std::size_t i = 0; i < m_voltDivisionIndexes.size(); ++i)
        changePlotVDivision(int(i), true);
    setHDivision(m_timeDivisionIndex);

    // The dialog edits only the trigger condition; the panel keeps the source and prehistory,
    // which the lambda below restores before emitting the whole record.
    m_triggerSettings = new TriggerPanelSettingsWidget(this);
    connect(m_triggerSettings, &TriggerPanelSettingsWidget::triggerParametersChanged,
            [this](DigitalOscilloscopeTriggerParameters parameters) {
                // The dialog edits the condition; source and prehistory stay the panel's.
                parameters.channel = m_triggerParameters.channel;
                parameters.prehistory = m_triggerParameters.prehistory;
                m_triggerParameters = parameters;
                emit triggerParametersChanged(m_triggerParameters);
            });
    connect(m_triggerSettings, &TriggerPanelSettingsWidget::triggerDescriptionChanged,
            [this](const QString &description, const QIcon &icon) {
                ui->triggerToolBarButton->setText(description);
                ui->triggerToolBarButton->setIcon(icon);
            });

    m_singleStopPending.exchange(false);
    m_forceTriggerPending.exchange(false);

    // Comes after the division indexes because setPlotWidget reads m_voltDivisionIndexes.at(0) and
    // m_timeDivisionIndex for its grid; with an empty vector, at(0) would throw.
    setPlotWidget();
    grabGesture(Qt::PinchGesture);
    // Starts cleared so mouse moves reach the plot until a pinch actually begins.
    m_pinchActive.exchange(false);

    ui->prehistorySpinBox->setType(VekDimensionSpinBox::Time);
    ui->triggerSourceDoubleSwitch->setLabelPadding(sourceNamePadding);
    // The sheet tells a theme switch only to the widgets it has styled: a panel made for a
    // running oscilloscope may stay unshown, its miniature drawing with its colours.
    ensurePolished();
}

DigitalOscilloscopeWidget::~DigitalOscilloscopeWidget()
{
    silenceForTeardown(this);
    ui.reset();
    // Deleting a Qt child by hand removes it from the panel's children, so the base destructor
    // does not delete it a second time.
    delete m_triggerSettings;
    m_triggerSettings = nullptr;
    m_channelControls.clear();
    m_mathChannelControls.settingsWidget.reset();
    // The plot area goes first: its cursors system frees the active cursor's lines on the
    // plot while the plot still lives, and the plot, its child, follows with it.
    delete m_plotArea;
    m_plotArea = nullptr;
    m_plot = nullptr;
}

void DigitalOscilloscopeWidget::setPlotWidget()
{
    // One curve per channel record plus the math curve, which takes the last index: 2 with two
    // channels.
    m_plot = new CustomPlot(int(m_channelParameters.size()) + 1);
    m_plot->setXDivisions(QVector<double>(horizontalDivisions.begin(), horizontalDivisions.end()));
    connect(this, &DigitalOscilloscopeWidget::dataChanged, m_plot, &CustomPlot::dataChanged);
    m_plot->setCurveColors(m_channelColors);
    for (std::size_t i = 0; i < m_channelParameters.size(); ++i) {
        m_plot->setCurveEnable(int(i), m_channelParameters[i].state != 0);
        m_plot->setYOffset(int(i), m_channelParameters[i].offset);
    }
    const int math = int(m_channelParameters.size());
    m_plot->setCurveEnable(math, m_mathChannelParameters.state != 0);
    m_plot->setYOffset(math, m_mathChannelParameters.offset);
    connect(this, &DigitalOscilloscopeWidget::timePlotParametersChanged, this,
            [this](const DigitalOscilloscopeTimeParameters &parameters) {
                m_plot->setTimeParameters(parameters.period, parameters.time);
                rangeTimeMark();
            });
    connect(this, &DigitalOscilloscopeWidget::plotHDivisionIncremented, m_plot,
            &CustomPlot::xZoomOut);
    connect(this, &DigitalOscilloscopeWidget::plotHDivisionDecremented, m_plot,
            &CustomPlot::xZoomIn);
    connect(this, &DigitalOscilloscopeWidget::plotVDivisionChanged, m_plot, &CustomPlot::yZoom);
    // The grid's vertical scale comes from the first channel's division index.
    m_plot->setGrid(Division {8, 5, 8, 5}, horizontalDivisions[std::size_t(m_timeDivisionIndex)],
                    verticalDivisions[std::size_t(m_voltDivisionIndexes.at(0))]);
    // Sends the plot's events through eventFilter, which turns wheel and pinch input into time
    // steps.
    m_plot->installEventFilter(this);
    m_plot->setDefaultXZoom(m_timeDivisionIndex);
    connect(m_plot, &CustomPlot::visualDataChanged, this,
            &DigitalOscilloscopeWidget::visualDataChanged);
    // The plot's automatic horizontal zoom is fed back so the panel's time division follows it.
    connect(m_plot, &CustomPlot::autoXZoomChanged, this, &DigitalOscilloscopeWidget::setHDivision);
    connect(this, &DigitalOscilloscopeWidget::offsetChanged, m_plot, &CustomPlot::setYOffset);
    // Each trigger record the panel emits, including those built by the dialog, moves the plot's
    // trigger mark to the current source.
    connect(this, &DigitalOscilloscopeWidget::triggerParametersChanged, this,
            [this](const DigitalOscilloscopeTriggerParameters &) {
                m_plot->setTriggerChannel(triggerSourceChannel());
            });
    setPlotArea();
}

bool DigitalOscilloscopeWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Only the plot's events are handled here; any other object falls through to the base filter.
    if (watched != m_plot || !m_plot)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Gesture: {
        auto *pinch = static_cast<QPinchGesture *>(
                static_cast<QGestureEvent *>(event)->gesture(Qt::PinchGesture));
        if (!pinch)
            return QWidget::eventFilter(watched, event);
        applyPinch(pinch->state(), pinch->changeFlags().testFlag(QPinchGesture::ScaleFactorChanged),
                   pinch->totalScaleFactor(), pinch->scaleFactor());
        // The pinch is consumed so the plot does not also act on it.
        return true;
    }
    case QEvent::MouseMove:
        // While a pinch is active, mouse moves are swallowed so the plot does not also drag.
        if (m_pinchActive.load())
            return true;
        break;
    case QEvent::Wheel: {
        const QWheelEvent *wheel = static_cast<QWheelEvent *>(event);
        stepTimeBy(OscilloscopeScales::wheelStep(wheel->angleDelta().y(),
                                                 ui->timeDivIncreaseButton->isEnabled(),
                                                 ui->timeDivDecreaseButton->isEnabled()));
        // The wheel event still reaches the plot after the time step, because this case breaks
        // instead of returning.
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void DigitalOscilloscopeWidget::applyPinch(Qt::GestureState state, bool scaleChanged,
                                           double totalScaleFactor, double scaleFactor)
{
    // Steps are taken only once a pinch has started; the scale is then measured from the last
    // scale that produced a step.
    if (scaleChanged && m_pinchActive.load()) {
        const OscilloscopeScales::TimeStep step = OscilloscopeScales::pinchStep(
                m_pinchScale, totalScaleFactor, scaleFactor, ui->timeDivIncreaseButton->isEnabled(),
                ui->timeDivDecreaseButton->isEnabled());
        if (step != OscilloscopeScales::TimeStep::None) {
            stepTimeBy(step);
            // Rebases the pinch on the scale that produced this step, so a long pinch yields a
            // series of steps rather than one.
            m_pinchScale = totalScaleFactor;
        }
    }
    if (state == Qt::GestureFinished)
        m_pinchActive.exchange(false);
    // Start is handled after the scale check, so a pinch's opening event never steps the time base
    // itself.
    if (state == Qt::GestureStarted) {
        m_pinchActive.exchange(true);
        m_pinchScale = totalScaleFactor;
    }
}

void DigitalOscilloscopeWidget::stepTimeBy(OscilloscopeScales::TimeStep step)
{
    // A step runs exactly what a click on the button runs.
    if (step == OscilloscopeScales::TimeStep::Increase)
        emit ui->timeDivIncreaseButton->clicked(false);
    else if (step == OscilloscopeScales::TimeStep::Decrease)
        emit ui->timeDivDecreaseButton->clicked(false);
}

void DigitalOscilloscopeWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    repaint();
}

void DigitalOscilloscopeWidget::setParametersWidgets()
{
    // Generic so that it accepts both the analog control sets and the math set, which have the
    // same field names.
    const auto fill = [](auto &controls, QCheckBox *box, QLabel *label, QToolButton *increase,
                         QToolButton *decrease, QToolButton *settings) {
        controls.enableCheckBox = box;
        controls.vDivLabel = label;
        controls.vDivIncreaseButton = increase;
        controls.vDivDecreaseButton = decrease;
        controls.settingsButton = settings;
    };
    fill(m_channelControls[0], ui->channel1CheckBox, ui->channel1VDivLabel,
         ui->channel1VDivIncreaseButton, ui->channel1VDivDecreaseButton,
         ui->channel1SettingsButton);
    fill(m_channelControls[1], ui->channel2CheckBox, ui->channel2VDivLabel,
         ui->channel2VDivIncreaseButton, ui->channel2VDivDecreaseButton,
         ui->channel2SettingsButton);
    fill(m_mathChannelControls, ui->mathChannelCheckBox, ui->mathChannelVDivLabel,
         ui->mathChannelVDivIncreaseButton, ui->mathChannelVDivDecreaseButton,
         ui->mathChannelSettingsButton);
}

void DigitalOscilloscopeWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // retranslateUi resets every text in the form, so the measurement buttons, scales and window
    // titles are set again afterwards. languageChanged comes last, so the view reloads the filter
    // names over the freshly translated form.
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        relabelMeasurementButtons();
        retranslateScales();
        retitleSettingsWindows();
        emit languageChanged();
    } else if (event->type() == QEvent::StyleChange)
        applyTheme();
}

QString DigitalOscilloscopeWidget::channelTitle(int channel)
{
    // The channel numbers shown start at one: channel 0 is titled "Channel 1".
    return tr("Channel %1").arg(channel + 1);
}

QString DigitalOscilloscopeWidget::mathChannelTitle()
{
    return tr("Math channel");
}

// The channels' settings windows are windows of their own with the titles the panel gives
// them: they keep a title across their own re-translation, and take the new one from here.
void DigitalOscilloscopeWidget::retitleSettingsWindows()
{
    for (std::size_t i = 0; i < m_channelControls.size(); ++i)
        m_channelControls[i].settingsWidget->setWindowTitle(channelTitle(int(i)));
    m_mathChannelControls.settingsWidget->setWindowTitle(mathChannelTitle());
}

void DigitalOscilloscopeWidget::applyTheme()
{
    const bool dark = darkTheme();
    const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
    // Theme changes can arrive before the plot exists or after it is gone, so the plot's colours
    // are set only when there is a plot.
    if (m_plot) {
        m_plot->setBackgroundColor(QColor(dark ? "#000000" : "#ffffff"));
        m_plot->setMarkersColor(QColor(dark ? "#ffffff" : "#000000"));
    }
    setChannelColors(themeChannelColors());

    const QList<QPair<QToolButton *, const char *>> icons = {
            {ui->startSingleModeButton, "control/single_start_mode.svg"},
            {ui->startAutoModeButton, "control/auto_start_mode.svg"},
            {ui->startNormalModeButton, "control/normal_start_mode.svg"},
            {ui->stopModeButton, "control/stop.svg"},
            {ui->timeDivDecreaseButton, "control/arrow_minus.svg"},
            {ui->timeDivIncreaseButton, "control/arrow_plus.svg"},
            {ui->channel1VDivDecreaseButton, "control/arrow_minus.svg"},
            {ui->channel2VDivDecreaseButton, "control/arrow_minus.svg"},
            {ui->mathChannelVDivDecreaseButton, "control/arrow_minus.svg"},
            {ui->channel1VDivIncreaseButton, "control/arrow_plus.svg"},
            {ui->channel2VDivIncreaseButton, "control/arrow_plus.svg"},
            {ui->mathChannelVDivIncreaseButton, "control/arrow_plus.svg"},
            {ui->showMeasurementsSettingsToolButton, "control/measurment.svg"},
            {ui->cursorSettingsToolButton, "control/cursor_settings.svg"},
            {ui->channel1SettingsButton, "control/settings.svg"},
            {ui->channel2SettingsButton, "control/settings.svg"},
            {ui->mathChannelSettingsButton, "control/settings.svg"},
    };
    for (const auto &[button, name] : icons)
        button->setIcon(createThemeIcon(theme, QLatin1String(name)));

    // Setting the property alone does not restyle the box; the unpolish and polish pair makes the
    // style sheet's property selectors apply again.
    for (QCheckBox *box : {ui->channel1CheckBox, ui->channel2CheckBox, ui->mathChannelCheckBox}) {
        box->setProperty("darkTheme", dark);
        box->style()->unpolish(box);
        box->style()->polish(box);
    }
}
