/*
 * Implements the multimeter view: it builds the full form and the miniature on first request,
 * wires them to a ResourceRV38 and to each other, and keeps the working parameter records. A
 * widget's request lands in a setter slot that edits the record and re-emits it whole.
 * mainParametersChanged reaches the resource and both widgets alike, so every side ends on the
 * same record. Each data package from the resource is also evaluated here, and the results go out
 * to the form. Wiring runs from the widget getters and from resourceApplied, and each step returns
 * early until the pieces it links exist.
 */
#include "views/multimeter/digitalmultimeterview.h"

#include "resources/evaluatedataprocessor.h"
#include "resources/resourcerv38.h"
#include "views/multimeter/digitalmultimeterpinnedwidget.h"
#include "views/multimeter/digitalmultimeterwidget.h"

#include <QWidget>

namespace {

// Point counts move in steps of 32, and upPointCount refuses only above 8192. From 8192 one more
// step gives 8224, and no step goes past that.
constexpr int pointCountStep = 32;
constexpr int pointCountTop = 8192; // the last step up starts here, so 8224 is reachable
// The only power frequency that selects the 50 Hz integration table; any other value selects the
// 60 Hz one. It is also the constructor's default.
constexpr int standardPowerFrequency = 50;

// Finds value by exact double comparison and returns 0, the first entry, when the table lacks it.
// A stored integration time that a table doesn't list therefore starts that table at its first
// step.
int indexIn(const QVector<double> &table, double value)
{
    const int index = table.indexOf(value);
    return index < 0 ? 0 : index;
}

} // namespace

// These defaults hold until a resource supplies its own records in resourceApplied.
// setFunctionMode at the end fills the range list, gives DC voltage a remembered range of 0.0 and
// takes the integration time from entry 0 of the 50 Hz table. Its emissions reach nobody yet,
// because nothing is connected.
DigitalMultimeterView::DigitalMultimeterView(QObject *parent)
    : ViewInterface(parent)
{
    mainParameters.function = FunctionDcVoltage;
    mainParameters.ranges.clear();
    mainParameters.filter_index = 0;
    mainParameters.impedance = false;
    mainParameters.power_frequency = standardPowerFrequency;
    mainParameters.point_count = 256;
    mainParameters.delay_time = 0.002;
    mainParameters.rise_fall = false;
    additionalParameters.auto_zero = 0;
    uiParameters.scanTime = 1.0;
    setFunctionMode(FunctionDcVoltage);
}

DigitalMultimeterView::~DigitalMultimeterView()
{
    // The resource reference goes first, then the settings page, the miniature and the form.
    multimeterResource.reset();
    settingsWidget.reset();
    pinnedWidget.reset();
    fullScreenWidget.reset();
}

QString DigitalMultimeterView::staticViewType()
{
    return QStringLiteral("Digital Multimeter");
}

QString DigitalMultimeterView::type() const
{
    return staticViewType();
}

QString DigitalMultimeterView::displayType() const
{
    return tr("Digital Multimeter");
}

void DigitalMultimeterView::close()
{
    if (multimeterResource)
        multimeterResource->stop();
}

QWidget *DigitalMultimeterView::fullScreenUserInterface() const
{
    if (!fullScreenWidget) {
        // The interface's getters are const; making the widget on first demand is not.
        auto *self = const_cast<DigitalMultimeterView *>(this);
        // The form is wired first and then given the view's records, so it starts from the view's
        // copies. showRunState comes last, so a measurement already running shows as running.
        fullScreenWidget = std::make_shared<DigitalMultimeterWidget>();
        self->activateFullScreenView();
        self->activateViewsSynchronization();
        fullScreenWidget->setMainParameters(mainParameters);
        fullScreenWidget->setAdditionalParameters(additionalParameters);
        fullScreenWidget->setUiParameters(uiParameters);
        fullScreenWidget->setEvaluationTypes(evaluationTypes);
        self->showRunState();
    }
    return fullScreenWidget.get();
}

QWidget *DigitalMultimeterView::pinnedUserInterface() const
{
    if (!pinnedWidget) {
        auto *self = const_cast<DigitalMultimeterView *>(this);
        // Same order as the full form: wire, hand over the main record, then show a running
        // measurement.
        pinnedWidget = std::make_shared<DigitalMultimeterPinnedWidget>();
        self->activatePinnedView();
        self->activateViewsSynchronization();
        pinnedWidget->setMainParameters(mainParameters);
        self->showRunState();
    }
    return pinnedWidget.get();
}

// A view made anew over a multimeter already measuring (an arrangement that kept it) shows it
// measuring, and its miniature keeps refreshing.
void DigitalMultimeterView::showRunState()
{
    const std::optional<MeasurementType> mode =
            multimeterResource ? multimeterResource->runningMode() : std::nullopt;
    // No resource, or a resource that runs no measurement, leaves both widgets in their stopped
    // state.
    if (!mode)
        return;
    if (fullScreenWidget)
        fullScreenWidget->showRunning(*mode);
    if (pinnedWidget)
        pinnedWidget->startMeasurments();
}

// The last values stay on both widgets, greyed with them, the history and the evaluations'
// marks too; nothing refreshes them any more. A widget made after the error shows what the one
// that saw it shows: the last reading the multimeter took, or no reading where it took none.
void DigitalMultimeterView::markStale()
{
    // The records in force: a setting the multimeter refused never took.
    if (multimeterResource) {
        mainParameters = multimeterResource->mainParameters();
        additionalParameters = multimeterResource->additionalParameters();
        // Keeps the per-function memory in step with the range the module holds, so a later return
        // to this function restores that range rather than a refused one.
        rangeByFunction[mainParameters.function] = mainParameters.range;
        if (pinnedWidget)
            pinnedWidget->setMainParameters(mainParameters);
        if (fullScreenWidget) {
            fullScreenWidget->setMainParameters(mainParameters);
            fullScreenWidget->setAdditionalParameters(additionalParameters);
        }
    }
    if (fullScreenWidget) {
        fullScreenWidget->showStopped();
        fullScreenWidget->markStale();
    }
    if (pinnedWidget)
        pinnedWidget->stopMeasurments();
    // The replay needs the resource and both widgets; when either widget is not made yet, only the
    // greying above happens.
    if (!multimeterResource || !fullScreenWidget || !pinnedWidget)
        return;
    // Given again to widgets that had it, it changes nothing: the form's history takes only
    // readings later than its newest, and the evaluations come out as they did. A reading is
    // one of the record it was taken under only: under a record the module took after it (a
    // new function whose start failed) it would pass for a reading of that one.
    const auto &package = multimeterResource->lastPackage();
    if (package && package->record == mainParameters) {
        setDigitalMultimeterData(package->timeStart, package->values);
        fullScreenWidget->setDigitalMultimeterData(package->timeStart, package->values);
        pinnedWidget->setDigitalMultimeterData(package->timeStart, package->values);
    }
    // An over-range report is replayed under the same record check, after the reading.
    const auto &over = multimeterResource->lastOverRange();
    if (over && over->record == mainParameters) {
        fullScreenWidget->setOverData(over->timeStart, over->pointCount);
        pinnedWidget->setOverData();
    }
    // Measurement has stopped on both widgets, so no tick will draw the reading; both draw it now.
    fullScreenWidget->showLastReading();
    pinnedWidget->showLastReading();
}

QWidget *DigitalMultimeterView::settingsUserInterface() const
{
    if (!settingsWidget)
        settingsWidget = std::make_shared<QWidget>();
    return settingsWidget.get();
}

bool DigitalMultimeterView::resourceApplied(std::shared_ptr<ResourceInterface> &resource)
{
    // Anything but a multimeter resource binds nothing: every step below needs one.
    auto multimeter = std::dynamic_pointer_cast<ResourceRV38>(resource);
    if (!multimeter)
        return false;
    multimeterResource = multimeter;
    // The resource's records replace the view's copies wholesale, and widgets made earlier are
    // brought up to them just below.
    mainParameters = multimeterResource->mainParameters();
    additionalParameters = multimeterResource->additionalParameters();
    uiParameters = multimeterResource->uiParameters();
    // The resource's record may come from the stored state: its range is the one the user
    // last chose for that function, and a round trip through another function must find it.
    rangeByFunction[mainParameters.function] = mainParameters.range;
    // Each table's position is found from the one integration time in the record. A table that
    // doesn't hold that time starts at index 0.
    frequencyIntegrationTimeIndex =
            indexIn(frequencyIntegrationTime, mainParameters.integration_time);
    hz50IntegrationTimeIndex = indexIn(hz50IntegrationTime, mainParameters.integration_time);
    hz60IntegrationTimeIndex = indexIn(hz60IntegrationTime, mainParameters.integration_time);
    if (pinnedWidget)
        pinnedWidget->setMainParameters(mainParameters);
    if (fullScreenWidget) {
        fullScreenWidget->setMainParameters(mainParameters);
        fullScreenWidget->setAdditionalParameters(additionalParameters);
        fullScreenWidget->setUiParameters(uiParameters);
    }
    evaluationTypes = multimeterResource->evaluationTypes();
    // A form made before the resource shows the resource's list: its dialog preselects it
    // and a language change renames the right buttons.
    if (fullScreenWidget)
        fullScreenWidget->setEvaluationTypes(evaluationTypes);

    // Unique connections let resourceApplied run again for the same resource without delivering
    // any signal twice.
    ResourceRV38 *meter = multimeterResource.get();
    connect(this, &DigitalMultimeterView::mainParametersChanged, meter,
            &ResourceRV38::configureMainParameters, Qt::UniqueConnection);
    connect(this, &DigitalMultimeterView::additionalParametersChanged, meter,
            &ResourceRV38::configureAdditionalParameters, Qt::UniqueConnection);
    connect(this, &DigitalMultimeterView::uiParametersChanged, meter,
            &ResourceRV38::configureUIParameters, Qt::UniqueConnection);
    connect(meter, &ResourceRV38::dataChanged, this,
            &DigitalMultimeterView::setDigitalMultimeterData, Qt::UniqueConnection);
    // Wires whichever widgets already exist; each call returns early for a widget not made yet,
    // and that widget's getter wires it later.
    activateFullScreenView();
    activatePinnedView();
    showRunState();
    activateViewsSynchronization();
    connect(meter, &ResourceInterface::errorOccured, this, &ViewInterface::proccessError,
            Qt::UniqueConnection);
    return true;
}

void DigitalMultimeterView::activateFullScreenView()
{
    if (!fullScreenWidget || !multimeterResource)
        return;
    DigitalMultimeterWidget *form = fullScreenWidget.get();
    ResourceRV38 *meter = multimeterResource.get();
    const auto unique = Qt::UniqueConnection;
    using Form = DigitalMultimeterWidget;
    using View = DigitalMultimeterView;
    // The form gets raw packages and over-range reports straight from the resource; evaluations
    // reach it through the view.
    connect(meter, &ResourceRV38::dataChanged, form, &Form::setDigitalMultimeterData, unique);
    connect(meter, &ResourceRV38::overMeasurement, form, &Form::setOverData, unique);
    connect(this, &View::evaluationValuesChanged, form, &Form::setEvaluationValues, unique);
    // The form's choice of evaluations goes through the view, which stores it and passes it on to
    // the resource.
    connect(form, &Form::evaluationTypesChanged, this, &View::setEvaluationTypes, unique);
    connect(form, &Form::stopDevice, meter, &ResourceRV38::stop, unique);
    connect(form, &Form::start, meter, &ResourceRV38::start, unique);
    connect(form, &Form::startAutoZero, meter, &ResourceRV38::startAutoZero, unique);
    connect(form, &Form::forceTriggers, meter, &ResourceRV38::forceTriggers, unique);
    // The records reach the form through the same signals that reach the resource, so each request
    // the form sends comes back to it as a whole record.
    connect(this, &View::mainParametersChanged, form, &Form::setMainParameters, unique);
    connect(this, &View::additionalParametersChanged, form, &Form::setAdditionalParameters, unique);
    // Each setting request goes to a view setter that edits the working record and re-emits it.
    connect(form, &Form::functionModeChanged, this, &View::setFunctionMode, unique);
    connect(form, &Form::rangeChanged, this, &View::setRange, unique);
    connect(form, &Form::filterChanged, this, &View::setFilter, unique);
    connect(form, &Form::impedanceStateChanged, this, &View::setImpedanceState, unique);
    connect(form, &Form::powerFrequencyChanged, this, &View::setPowerFrequency, unique);
    connect(form, &Form::upPointCount, this, &View::upPointCount, unique);
    connect(form, &Form::downPointCount, this, &View::downPointCount, unique);
    connect(form, &Form::upIntegrationTime, this, &View::upIntegrationTime, unique);
    connect(form, &Form::downIntegrationTime, this, &View::downIntegrationTime, unique);
    connect(form, &Form::autoZeroStateChanged, this, &View::setAutoZeroState, unique);
    connect(form, &Form::delayTimeChanged, this, &View::setDelay, unique);
    connect(form, &Form::riseFallStateChanged, this, &View::setRiseFallState, unique);
    connect(form, &Form::scanTimeChaged, this, &View::setScanTime, unique);
}

void DigitalMultimeterView::activatePinnedView()
{
    if (!pinnedWidget || !multimeterResource)
        return;
    DigitalMultimeterPinnedWidget *pinned = pinnedWidget.get();
    ResourceRV38 *meter = multimeterResource.get();
    const auto unique = Qt::UniqueConnection;
    using Pinned = DigitalMultimeterPinnedWidget;
    // The miniature gets packages and over-range reports straight from the resource and only the
    // main record from the view. Its function and range requests use the same setters as the
    // form's.
    connect(meter, &ResourceRV38::dataChanged, pinned, &Pinned::setDigitalMultimeterData, unique);
    connect(meter, &ResourceRV38::overMeasurement, pinned, &Pinned::setOverData, unique);
    connect(this, &DigitalMultimeterView::mainParametersChanged, pinned, &Pinned::setMainParameters,
            unique);
    connect(pinned, &Pinned::functionModeChanged, this, &DigitalMultimeterView::setFunctionMode,
            unique);
    connect(pinned, &Pinned::rangeChanged, this, &DigitalMultimeterView::setRange, unique);
}

void DigitalMultimeterView::activateViewsSynchronization()
{
    if (!fullScreenWidget || !pinnedWidget)
        return;
    // Start and stop on the form also start and stop the miniature's measurement display.
    connect(fullScreenWidget.get(), &DigitalMultimeterWidget::stopDevice, pinnedWidget.get(),
            &DigitalMultimeterPinnedWidget::stopMeasurments, Qt::UniqueConnection);
    connect(fullScreenWidget.get(), &DigitalMultimeterWidget::start, pinnedWidget.get(),
            &DigitalMultimeterPinnedWidget::startMeasurments, Qt::UniqueConnection);
}

void DigitalMultimeterView::setDigitalMultimeterData(double firstTimeStamp, QVector<double> data)
{
    // Evaluates the chosen types over the package, passing its first time stamp and the record's
    // integration time.
    const EvaluationResults results =
            calc(firstTimeStamp, mainParameters.integration_time, data.constData(),
                 static_cast<unsigned int>(data.size()), evaluationTypes, 0, -1);
    // Results overwrite by type. A type for which calc returns nothing keeps its previous value,
    // and values stay in the map until a function change clears it.
    for (const auto &result : results)
        evaluationValues[result.first] = result.second;
    emit evaluationValuesChanged(evaluationTypes, evaluationValues);
}

void DigitalMultimeterView::setEvaluationTypes(std::vector<EvaluationType> types)
{
    // Stores the list and forwards it to the resource. It then re-emits with the current values,
    // so the form relabels without waiting for a package.
    evaluationTypes = std::move(types);
    if (multimeterResource)
        multimeterResource->configureEvaluationTypes(evaluationTypes);
    emit evaluationValuesChanged(evaluationTypes, evaluationValues);
}

void DigitalMultimeterView::setFunctionMode(FunctionsMode mode)
{
    mainParameters.function = mode;
    mainParameters.ranges = rangeSettings.value(mode);
    // A function visited for the first time gets range 0.0; later visits restore the last range
    // setRange stored for it.
    if (!rangeByFunction.contains(mode))
        rangeByFunction.insert(mode, 0.0);
    mainParameters.range = rangeByFunction.value(mode);
    // Values measured under the previous function are dropped, so none shows under the new one.
    evaluationValues.clear();
    // Must follow the function change, since the table is chosen by function. With step 0 this
    // only picks the new table's stored position, sets the integration time from it and emits the
    // whole record, range included.
    changeIntegrationTime();
    // Re-emits the type list with the emptied values and resends it to the resource.
    setEvaluationTypes(evaluationTypes);
}

void DigitalMultimeterView::setRange(double range)
{
    // Remembered per function, so leaving a function and returning restores this range.
    rangeByFunction[mainParameters.function] = range;
    mainParameters.range = range;
    emit mainParametersChanged(mainParameters);
}

void DigitalMultimeterView::setImpedanceState(bool isOn)
{
    mainParameters.impedance = isOn;
    emit mainParametersChanged(mainParameters);
}

void DigitalMultimeterView::setPowerFrequency(int powerFrequencyIndex)
{
    // The form sends the frequency in hertz, despite the parameter's name.
    mainParameters.power_frequency = powerFrequencyIndex;
    // Switching between 50 and any other value changes the table, and each table keeps its own
    // position; changeIntegrationTime emits the record.
    changeIntegrationTime();
}

void DigitalMultimeterView::setFilter(int filterIndex)
{
    mainParameters.filter_index = filterIndex;
    emit mainParametersChanged(mainParameters);
}

void DigitalMultimeterView::setAutoZeroState(int index)
{
    additionalParameters.auto_zero = index;
    emit additionalParametersChanged(additionalParameters);
}

void DigitalMultimeterView::setDelay(double delay)
{
    mainParameters.delay_time = delay;
    emit mainParametersChanged(mainParameters);
}

void DigitalMultimeterView::setRiseFallState(bool isFall)
{
    mainParameters.rise_fall = isFall;
    emit mainParametersChanged(mainParameters);
}

void DigitalMultimeterView::setScanTime(double scanTime)
{
    uiParameters.scanTime = scanTime;
    emit uiParametersChanged(uiParameters);
}

void DigitalMultimeterView::upIntegrationTime()
{
    changeIntegrationTime(1);
}

void DigitalMultimeterView::downIntegrationTime()
{
    changeIntegrationTime(-1);
}

void DigitalMultimeterView::upPointCount()
{
    if (mainParameters.point_count > pointCountTop)
        return;
    mainParameters.point_count += pointCountStep;
    emit mainParametersChanged(mainParameters);
}

void DigitalMultimeterView::downPointCount()
{
    // 64 goes down to 32, and 32 stays where it is.
    if (mainParameters.point_count <= pointCountStep)
        return;
    mainParameters.point_count -= pointCountStep;
    emit mainParametersChanged(mainParameters);
}

const QVector<double> &DigitalMultimeterView::integrationTable() const
{
    // Frequency and period share one table whatever the power frequency. Every other function uses
    // the mains table: 50 Hz for 50, the 60 Hz table otherwise.
    if (mainParameters.function == FunctionFrequency || mainParameters.function == FunctionPeriod)
        return frequencyIntegrationTime;
    return mainParameters.power_frequency == standardPowerFrequency ? hz50IntegrationTime
                                                                    : hz60IntegrationTime;
}

int &DigitalMultimeterView::integrationIndex()
{
    // Returns a reference, so changeIntegrationTime moves the stored position of the table in use.
    // The choice must match integrationTable's.
    if (mainParameters.function == FunctionFrequency || mainParameters.function == FunctionPeriod)
        return frequencyIntegrationTimeIndex;
    return mainParameters.power_frequency == standardPowerFrequency ? hz50IntegrationTimeIndex
                                                                    : hz60IntegrationTimeIndex;
}

void DigitalMultimeterView::changeIntegrationTime(int step)
{
    const QVector<double> &table = integrationTable();
    int &index = integrationIndex();
    // Clamped to the table. With 5 entries, index 4 and step +1 gives 5, which is bounded to 4, so
    // pressing up at the last entry resends the same time.
    index = qBound(0, index + step, int(table.size()) - 1);
    mainParameters.integration_time = table.at(index);
    emit mainParametersChanged(mainParameters);
}
