#include "surveyreadings.h"

#include "resources/digitaloscilloscoperesource.h"
#include "resources/powersupplyresource.h"
#include "resources/resourceinterface.h"
#include "resources/resourcerv38.h"
#include "ui/activeviewcollection.h"
#include "ui/viewbase/measurementsbutton.h"
#include "ui/viewbase/viewinterface.h"
#include "views/multimeter/digitalmultimeterpinnedwidget.h"
#include "views/multimeter/digitalmultimeterview.h"
#include "views/multimeter/digitalmultimeterwidget.h"
#include "views/multimeter/dimentiontranslater.h"
#include "views/multimeter/translateoptions.h"
#include "views/oscilloscope/digitaloscilloscopepinnedwidget.h"
#include "views/oscilloscope/digitaloscilloscopeview.h"
#include "views/oscilloscope/digitaloscilloscopewidget.h"
#include "views/powersupply/powersupplypinnedwidget.h"
#include "views/powersupply/powersupplywidget.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// The widest value a measurement button lays out: a negative one that rounds up to four places
// before the point, with each decimal prefix the button's formatter may put in front, taken
// in the button's font. A value past a tera-scaled thousand has no prefix to take it, and no
// instrument here measures one.
double widestMeasurement(const MeasurementsButton &button)
{
    const QFontMetrics metrics(button.font());
    double widest = -999.999;
    int most = -1;
    // Unprefixed first: of texts as wide, the one with the most digits shows.
    for (const int power : {0, 3, 6, 9, 12, -3, -6, -9, -12}) {
        const double value = -999.999 * std::pow(10.0, power);
        const int room = metrics.horizontalAdvance(button.createValueFormatString(value));
        if (room > most) {
            most = room;
            widest = value;
        }
    }
    return widest;
}

// The multimeter's widest reading in the fonts of its reading and unit labels: of every
// function and range, the one whose reading and prefixed unit take the most room, negative and
// at the range's full scale: a reading past its range's digits shows against a larger range.
struct MeterReading
{
    FunctionsMode function = FunctionDcVoltage;
    double range = 0.0;
    double value = 0.0;
    QStringList texts;
};

MeterReading widestMeterReading(const QLabel &value, const QLabel &unit)
{
    const QFontMetrics values(value.font());
    const QFontMetrics units(unit.font());
    MeterReading widest;
    int most = -1;
    for (auto it = rangeSettings.cbegin(); it != rangeSettings.cend(); ++it) {
        const QString name = TranslateOptions::instance()->units(it.key());
        for (const double range : it.value()) {
            const double reading = -range;
            const QStringList texts = getValueDimentionList(reading, range, name);
            const int room = values.horizontalAdvance(texts.value(0))
                    + units.horizontalAdvance(texts.value(1));
            if (room > most) {
                most = room;
                widest = {it.key(), range, reading, texts};
            }
        }
    }
    return widest;
}

QLabel *labelOf(QWidget *widget, const char *name)
{
    return widget ? widget->findChild<QLabel *>(QLatin1String(name)) : nullptr;
}

bool showsAll(const QVector<FedText> &texts, const std::initializer_list<const char *> &names,
              QWidget *widget)
{
    for (const char *name : names) {
        const QLabel *label = labelOf(widget, name);
        bool found = false;
        for (const FedText &fed : texts)
            found = found || (fed.label == label && label && label->text() == fed.text);
        if (!found)
            return false;
    }
    return true;
}

// The multimeter's reading in its miniature and its form, with the function and range that
// make it widest, and the widest value on each of the form's measurement buttons.
void showWidestMeterReading(ResourceRV38 &meter, DigitalMultimeterPinnedWidget *pinned,
                            DigitalMultimeterWidget *form, double measurement, WidestReadings &out)
{
    const auto feed = [&](QWidget *widget, const char *value, const char *unit,
                          const std::function<void(const DigitalGeneratorMainParameters &,
                                                   const MeterReading &)> &show) {
        QLabel *valueLabel = labelOf(widget, value);
        QLabel *unitLabel = labelOf(widget, unit);
        if (!valueLabel || !unitLabel)
            return;
        const MeterReading widest = widestMeterReading(*valueLabel, *unitLabel);
        const QVector<FedText> texts {{valueLabel, widest.texts.value(0)},
                                      {unitLabel, widest.texts.value(1)}};
        out.texts << texts;
        // A reading already in place stays: feeding it again would only restart its display.
        if (showsAll(texts, {value, unit}, widget))
            return;
        DigitalGeneratorMainParameters record = meter.mainParameters();
        record.function = widest.function;
        record.ranges = rangeSettings.value(widest.function);
        record.range = widest.range;
        show(record, widest);
    };
    if (pinned) {
        // The miniature draws the last reading on its display timer.
        feed(pinned, "currentValueViewLabel", "dimensionViewLabel",
             [pinned](const DigitalGeneratorMainParameters &record, const MeterReading &widest) {
                 pinned->setMainParameters(record);
                 pinned->setDigitalMultimeterData(0.0, {widest.value});
                 pinned->startMeasurments();
             });
    }
    if (form) {
        // The form draws a single measurement's reading as it arrives.
        feed(form, "currentValueCentralViewLabel", "dimentionsCentralViewLabel",
             [form](const DigitalGeneratorMainParameters &record, const MeterReading &widest) {
                 form->setMainParameters(record);
                 form->findChild<QAbstractButton *>(QStringLiteral("singleStartModeToolButton"))
                         ->click();
                 // A run's history keeps no reading at its very start.
                 form->setDigitalMultimeterData(1.0, {widest.value});
             });
        if (!std::isnan(measurement)) {
            const std::vector<EvaluationType> types = meter.evaluationTypes();
            QMap<EvaluationType, double> values;
            for (const EvaluationType type : types)
                values.insert(type, measurement);
            form->setEvaluationValues(types, values);
        }
    }
}

// The oscilloscope's widest value on each measurement button of its miniature and its form.
void showWidestScopeMeasurements(DigitalOscilloscopeResource &scope,
                                 DigitalOscilloscopePinnedWidget *pinned,
                                 DigitalOscilloscopeWidget *form, double measurement)
{
    if (std::isnan(measurement))
        return;
    const auto valuesOf = [measurement](const std::vector<std::vector<EvaluationType>> &types) {
        std::vector<QMap<EvaluationType, double>> values(types.size());
        for (std::size_t row = 0; row < types.size(); ++row) {
            for (const EvaluationType type : types[row])
                values[row].insert(type, measurement);
        }
        return values;
    };
    if (pinned)
        pinned->setEvaluationValues(scope.evaluationTypes(), valuesOf(scope.evaluationTypes()));
    if (form)
        form->setEvaluationValues(form->evaluationTypes(), valuesOf(form->evaluationTypes()));
}

// The supply's widest readback on every channel, the negative of the channel's limit with the
// most places, and both regulation marks shown.
template<typename Panel>
void showWidestSupplyReadbacks(PowerSupplyResource &supply, Panel *panel, WidestReadings &out)
{
    if (!panel)
        return;
    for (int channel = 0; channel < supply.channelsCount(); ++channel) {
        const PowerSupplyOutputOptions options = supply.outputOptions(channel);
        panel->setCurrentValues(channel, -std::abs(options.voltageMaximum),
                                -std::abs(options.currentMaximum));
        panel->setOverMode(channel, PowerSupplyOverRegulation);
    }
    // The setters draw at once: what the labels hold now is what the look must find.
    for (const char *name : {"voltageViewLabel", "currentViewLabel"}) {
        for (QLabel *label : panel->template findChildren<QLabel *>(QLatin1String(name)))
            out.texts << FedText {label, label->text()};
    }
}

} // namespace

WidestReadings showWidestReadings(QWidget &window, const ActiveViewCollection &views)
{
    WidestReadings out;
    for (const MeasurementsButton *button : window.findChildren<MeasurementsButton *>()) {
        out.measurement = widestMeasurement(*button);
        break;
    }
    std::vector<std::shared_ptr<ViewInterface>> shown = views.getPinnedViews();
    const std::shared_ptr<ViewInterface> maximized = views.getMaximizedView();
    for (unsigned i = 0; i < views.size(); ++i) {
        const std::shared_ptr<ViewInterface> view = views.at(i);
        const std::shared_ptr<ResourceInterface> resource = view->resource();
        const bool pinned = std::find(shown.begin(), shown.end(), view) != shown.end();
        QWidget *miniature = pinned ? view->pinnedUserInterface() : nullptr;
        QWidget *form = view == maximized ? view->fullScreenUserInterface() : nullptr;
        if (auto *meter = qobject_cast<ResourceRV38 *>(resource.get())) {
            QObject::disconnect(meter, &ResourceRV38::dataChanged, nullptr, nullptr);
            QObject::disconnect(meter, &ResourceRV38::overMeasurement, nullptr, nullptr);
            QObject::disconnect(qobject_cast<DigitalMultimeterView *>(view.get()),
                                &DigitalMultimeterView::evaluationValuesChanged, nullptr, nullptr);
            showWidestMeterReading(*meter, qobject_cast<DigitalMultimeterPinnedWidget *>(miniature),
                                   qobject_cast<DigitalMultimeterWidget *>(form), out.measurement,
                                   out);
        } else if (auto *scope = qobject_cast<DigitalOscilloscopeResource *>(resource.get())) {
            QObject::disconnect(scope, &DigitalOscilloscopeResource::dataChanged, nullptr, nullptr);
            QObject::disconnect(qobject_cast<DigitalOscilloscopeView *>(view.get()),
                                &DigitalOscilloscopeView::evaluationValuesChanged, nullptr,
                                nullptr);
            showWidestScopeMeasurements(
                    *scope, qobject_cast<DigitalOscilloscopePinnedWidget *>(miniature),
                    qobject_cast<DigitalOscilloscopeWidget *>(form), out.measurement);
        } else if (auto *supply = qobject_cast<PowerSupplyResource *>(resource.get())) {
            QObject::disconnect(supply, &PowerSupplyResource::outputChanged, nullptr, nullptr);
            QObject::disconnect(supply, &PowerSupplyResource::modeChanged, nullptr, nullptr);
            showWidestSupplyReadbacks(*supply, qobject_cast<PowerSupplyPinnedWidget *>(miniature),
                                      out);
            showWidestSupplyReadbacks(*supply, qobject_cast<PowerSupplyWidget *>(form), out);
        }
    }
    return out;
}

QStringList readingsNotShown(QWidget &window, const WidestReadings &readings)
{
    QStringList out;
    for (const FedText &fed : readings.texts) {
        if (fed.label && fed.label->text() != fed.text)
            out << QStringLiteral("%1 shows \"%2\", not the widest reading \"%3\"")
                            .arg(fed.label->objectName(), fed.label->text(), fed.text);
    }
    if (std::isnan(readings.measurement))
        return out;
    for (const MeasurementsButton *button : window.findChildren<MeasurementsButton *>()) {
        const QString widest = button->createValueFormatString(readings.measurement);
        if (button->isVisibleTo(&window) && button->valueText() != widest)
            out << QStringLiteral("%1 shows \"%2\", not the widest value \"%3\"")
                            .arg(button->measurementName(), button->valueText(), widest);
    }
    return out;
}
