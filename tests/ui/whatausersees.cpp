#include "app/arrangementscollection.h"
#include "app/arrangementstate.h"
#include "app/options.h"
#include "app/startup.h"
#include "app/themestylesheet.h"
#include "app/translationloader.h"
#include "assets/assets.h"
#include "hardware/modulecollection.h"
#include "resources/digitaloscilloscoperesource.h"
#include "resources/powersupplyresource.h"
#include "resources/resourcecollection.h"
#include "resources/resourcecreator.h"
#include "resources/resourceinterface.h"
#include "resources/resourcerv38.h"
#include "support/mainwindowchecks.h"
#include "ui/activeviewcollection.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/pinnedwrapframe.h"
#include "ui/pralunewindow.h"
#include "ui/settingscontentwidget.h"
#include "ui/viewbase/measurementsbutton.h"
#include "ui/viewbase/measurementsstrip.h"
#include "ui/viewbase/viewinterface.h"
#include "ui/viewselectionwidget.h"
#include "views/multimeter/digitalmultimeterpinnedwidget.h"
#include "views/multimeter/digitalmultimeterview.h"
#include "views/multimeter/digitalmultimeterwidget.h"
#include "views/multimeter/dimentiontranslater.h"
#include "views/multimeter/evaluatesettingswidget.h"
#include "views/multimeter/translateoptions.h"
#include "views/oscilloscope/customplot.h"
#include "views/oscilloscope/digitaloscilloscopepinnedwidget.h"
#include "views/oscilloscope/digitaloscilloscopeview.h"
#include "views/oscilloscope/digitaloscilloscopewidget.h"
#include "views/powersupply/powersupplypinnedwidget.h"
#include "views/powersupply/powersupplywidget.h"

#include "simbench/simcontrol.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// A text's room as the forms reckon it: the advance of its longest line, a line's height each.
QSize textSize(const QFontMetrics &metrics, const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString &line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    return QSize(width, metrics.height() * lines.size());
}

// The room a closed combo box leaves its entry's text beside the arrow, and the room an entry
// takes there.
int entryRoom(const QComboBox &combo)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.frame = combo.hasFrame();
    option.currentText = combo.currentText();
    option.iconSize = combo.iconSize();
    return combo.style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo)
            .width();
}

int entryWidth(const QComboBox &combo, int index)
{
    const int text = combo.fontMetrics().horizontalAdvance(combo.itemText(index));
    return combo.itemIcon(index).isNull() ? text : text + combo.iconSize().width() + 4;
}

// The entries a closed combo box would cut once chosen.
QStringList entriesCut(const QComboBox &combo)
{
    QStringList out;
    const int room = entryRoom(combo);
    for (int index = 0; index < combo.count(); ++index) {
        if (entryWidth(combo, index) > room)
            out << QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                            .arg(combo.objectName(), combo.itemText(index))
                            .arg(entryWidth(combo, index))
                            .arg(room);
    }
    return out;
}

// The visible labels, buttons and closed combo boxes of a window whose text their widget cuts.
QStringList textsCut(QWidget &window)
{
    QStringList out;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        QString text;
        QSize needed;
        const QFontMetrics metrics(widget->font());
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            text = label->text();
            if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text))
                continue;
            needed = textSize(metrics, text) + QSize(2 * label->margin(), 0);
            // One line is cut only where its glyphs are: a large face's line box is taller
            // than its digits, and a label as high as the digits shows them whole.
            if (!text.contains(QLatin1Char('\n')))
                needed.setHeight(metrics.tightBoundingRect(text).height());
            if (needed.width() <= label->contentsRect().width()
                && needed.height() <= label->contentsRect().height())
                continue;
        } else if (auto *measurement = qobject_cast<MeasurementsButton *>(widget)) {
            text = measurement->measurementName() + QLatin1Char(' ') + measurement->valueText();
            needed = measurement->sizeHint();
            if (measurement->width() >= needed.width() && measurement->height() >= needed.height())
                continue;
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            text = button->text();
            auto *tool = qobject_cast<QToolButton *>(button);
            if (text.isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
                continue;
            needed = textSize(metrics, text);
            const QSize icon = button->icon().isNull() ? QSize() : button->iconSize();
            if (tool && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
                needed = QSize(qMax(needed.width(), icon.width()), needed.height() + icon.height());
            else if (!icon.isEmpty())
                needed = QSize(needed.width() + icon.width() + 4,
                               qMax(needed.height(), icon.height()));
            if (needed.width() <= button->width() && needed.height() <= button->height())
                continue;
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            // A closed box shows its current entry in the field the style leaves beside the
            // arrow; an editable one scrolls its text in a line edit of its own.
            text = combo->currentText();
            if (text.isEmpty() || combo->isEditable())
                continue;
            const int room = entryRoom(*combo);
            const int entry = entryWidth(*combo, combo->currentIndex());
            if (entry <= room)
                continue;
            needed = QSize(combo->width() - room + entry, combo->height());
        } else {
            continue;
        }
        const QString name = widget->objectName().isEmpty()
                ? QString::fromLatin1(widget->metaObject()->className())
                : widget->objectName();
        out << QStringLiteral("%1 \"%2\" %3 x %4, needs %5 x %6")
                        .arg(name, text)
                        .arg(widget->width())
                        .arg(widget->height())
                        .arg(needed.width())
                        .arg(needed.height());
    }
    return out;
}

// Where a picture of the window shows a tile of the light default window colour, which the
// dark theme never paints; a null point when it shows none.
QPoint lightDefaultTile(QWidget &window)
{
    constexpr int tile = 8;
    const QRgb light = QColor(0xEF, 0xEF, 0xEF).rgb();
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y + tile <= image.height(); y += tile) {
        for (int x = 0; x + tile <= image.width(); x += tile) {
            bool all = true;
            for (int dy = 0; dy < tile && all; ++dy) {
                const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y + dy));
                for (int dx = 0; dx < tile && all; ++dx)
                    all = (line[x + dx] | 0xFF000000) == light;
            }
            if (all)
                return QPoint(x, y);
        }
    }
    return QPoint();
}

// Where the layouts have put every visible widget: equal on successive looks once nothing is
// left to arrive that moves them.
QVector<QRect> placement(QWidget &window)
{
    QVector<QRect> out;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        if (widget->isVisibleTo(&window))
            out << QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    }
    return out;
}

// The extent of the ink a button draws inside its frame, its icon and its text together: the
// size of the glyphs a person sees on it.
QSize inkOf(QAbstractButton *button)
{
    constexpr int frame = 2;
    const QImage image = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.width() <= 2 * frame || image.height() <= 2 * frame)
        return QSize();
    const QRgb ground = image.pixel(frame, frame);
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = frame; y < image.height() - frame; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = frame; x < image.width() - frame; ++x) {
            if (line[x] == ground)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    return right < 0 ? QSize() : QSize(right - left + 1, bottom - top + 1);
}

// The glyphs of the visible buttons of a window, each under the names of its widget and of the
// widgets around it; a reading's button is left out, its text is the instrument's.
QHash<QString, QSize> glyphsOf(QWidget &window)
{
    QHash<QString, QSize> out;
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(&window) || qobject_cast<MeasurementsButton *>(button)
            || (button->text().isEmpty() && button->icon().isNull()))
            continue;
        QString path;
        for (QWidget *widget = button; widget && widget != &window; widget = widget->parentWidget())
            path.prepend(QLatin1Char('/')
                         + (widget->objectName().isEmpty()
                                    ? QString::fromLatin1(widget->metaObject()->className())
                                    : widget->objectName()));
        QString key = path;
        for (int twin = 2; out.contains(key); ++twin)
            key = path + QLatin1Char('#') + QString::number(twin);
        out.insert(key, inkOf(button));
    }
    return out;
}

// Whether a miniature of the window is still on its way into the pinned row.
bool animating(QWidget &window)
{
    const auto animations = window.findChildren<QAbstractAnimation *>();
    return std::any_of(animations.cbegin(), animations.cend(), [](const QAbstractAnimation *a) {
        return a->state() == QAbstractAnimation::Running;
    });
}

// Posted layout requests climb one nesting level a pass; the views just closed go too.
void settle()
{
    for (int pass = 0; pass < 6; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Every measurement for each row of the maximized oscilloscope or multimeter, the math channel
// on; the height of its plot.
int chooseEveryMeasurement(QWidget *page)
{
    const std::vector<EvaluationType> all(AllEvaluationTypeSet.begin(), AllEvaluationTypeSet.end());
    if (auto *scope = qobject_cast<DigitalOscilloscopeWidget *>(page)) {
        auto *math = scope->findChild<QCheckBox *>(QStringLiteral("mathChannelCheckBox"));
        if (!math->isChecked())
            QTest::mouseClick(math, Qt::LeftButton);
        const std::vector<std::vector<EvaluationType>> rows(3, all);
        scope->setEvaluationTypes(rows);
        scope->setEvaluationValues(rows, {});
        settle();
        return scope->plot()->height();
    }
    auto *meter = qobject_cast<DigitalMultimeterWidget *>(page);
    if (!meter)
        return -1;
    meter->setEvaluationTypes(all);
    meter->setEvaluationValues(all, {});
    settle();
    return meter->findChild<QWidget *>(QStringLiteral("plotWidget"))->height();
}

// The miniature of a view in the pinned row.
PinnedWrapFrame *frameOf(const std::shared_ptr<ViewInterface> &view)
{
    QWidget *widget = view->pinnedUserInterface();
    while (widget && !qobject_cast<PinnedWrapFrame *>(widget))
        widget = widget->parentWidget();
    return qobject_cast<PinnedWrapFrame *>(widget);
}

// A text the survey put on a label in place of the instrument's reading. The look waits until
// each shows; a label showing anything else then has had it replaced by a live feed, and the
// checks would have run against a reading the survey did not choose.
struct FedText
{
    QPointer<QLabel> label;
    QString text;
};

// The widest readings the survey puts on the views, and where they must show at the look.
struct WidestReadings
{
    QVector<FedText> texts;
    // The value every measurement button is given; NaN while no button is in the window.
    double measurement = std::nan("");
};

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
// a decade past the range's full scale, as the demonstration's unbounded readings come.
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
            const double reading = -10.0 * range;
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

// The widest readings each view of the window can show, put on its miniature and form through
// their own setters, the slots the resources' data reach. The live feed is cut first, the
// resources' data and the views' results from them, so nothing replaces them before the look.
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

// The fed readings a look finds replaced or not yet drawn, each named with what it shows.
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

// Where a widget lies in the window, and the part of it the widgets around it let show.
QRect placeIn(QWidget &window, const QWidget *widget)
{
    return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
}

QRect shownPartIn(QWidget &window, const QWidget *widget)
{
    QRect visible = placeIn(window, widget) & window.rect();
    for (QWidget *around = widget->parentWidget(); around && around != &window;
         around = around->parentWidget())
        visible &= placeIn(window, around);
    return visible;
}

// The buttons of a measurement strip in the order the view gave them.
QVector<QWidget *> buttonsOf(const MeasurementsStrip &strip)
{
    QVector<QWidget *> out;
    QLayout *layout = strip.widget() ? strip.widget()->layout() : nullptr;
    for (int i = 0; layout && i < layout->count(); ++i) {
        QWidget *button = layout->itemAt(i)->widget();
        if (qobject_cast<MeasurementsButton *>(button) && !button->isHidden())
            out << button;
    }
    return out;
}

QString nameOf(const QWidget *button)
{
    const auto *measurement = qobject_cast<const MeasurementsButton *>(button);
    return measurement ? measurement->measurementName() : button->objectName();
}

// The strips of a window whose rows lie further apart than a row is high: a row of buttons
// keeps its own height, and what is left over goes to the view, not between the rows.
QStringList stripRowsApart(QWidget &window)
{
    QStringList out;
    for (MeasurementsStrip *strip : window.findChildren<MeasurementsStrip *>()) {
        if (!strip->isVisibleTo(&window))
            continue;
        QVector<int> tops;
        int row = 0;
        for (const QWidget *button : buttonsOf(*strip)) {
            tops << button->y();
            row = qMax(row, button->height());
        }
        std::sort(tops.begin(), tops.end());
        tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
        for (int i = 1; i < tops.size(); ++i) {
            const int gap = tops.at(i) - tops.at(i - 1) - row;
            if (gap > row) {
                out << QStringLiteral("the strip's rows lie %1 px apart, a row is %2 px high: %3 "
                                      "rows in %4 px")
                                .arg(tops.at(i) - tops.at(i - 1))
                                .arg(row)
                                .arg(tops.size())
                                .arg(strip->height());
                break;
            }
        }
    }
    return out;
}

// The strips of a window that do not keep the measurements in column pairs: button n at row
// n mod 2 and column n div 2, Ampl above Max, a pair to the right of the one before it or, where
// the strip wraps, starting the next two rows.
QStringList stripsOutOfOrder(QWidget &window)
{
    QStringList out;
    for (MeasurementsStrip *strip : window.findChildren<MeasurementsStrip *>()) {
        if (!strip->isVisibleTo(&window))
            continue;
        const QVector<QWidget *> buttons = buttonsOf(*strip);
        for (int n = 1; n < buttons.size(); ++n) {
            const QRect before = buttons.at(n - 1)->geometry();
            const QRect at = buttons.at(n)->geometry();
            const bool inOrder = n % 2 == 1
                    ? at.left() == before.left() && at.top() > before.top()
                    : (at.top() == buttons.at(n - 2)->y() && at.left() > before.left())
                            || at.top() > before.top();
            if (inOrder)
                continue;
            out << QStringLiteral("the strip's button %1 \"%2\" lies at (%3, %4), button %5 "
                                  "\"%6\" at (%7, %8): not in column pairs")
                            .arg(n)
                            .arg(nameOf(buttons.at(n)))
                            .arg(at.x())
                            .arg(at.y())
                            .arg(n - 1)
                            .arg(nameOf(buttons.at(n - 1)))
                            .arg(before.x())
                            .arg(before.y());
            break;
        }
    }
    return out;
}

// A miniature by the class of the view's widget in its frame.
QString miniatureName(const PinnedWrapFrame &frame)
{
    for (const QWidget *widget : frame.findChildren<QWidget *>()) {
        const QString name = QString::fromLatin1(widget->metaObject()->className());
        if (name.endsWith(QLatin1String("PinnedWidget")))
            return name;
    }
    return QString::fromLatin1(frame.metaObject()->className());
}

// The miniatures of a window that lie partly outside the pinned row as it shows, unscrolled:
// from 1024 px on, a row holds any three of them.
QStringList miniaturesOutsideTheRow(QWidget &window)
{
    QStringList out;
    if (window.width() < 1024)
        return out;
    for (PinnedWrapFrame *frame : window.findChildren<PinnedWrapFrame *>()) {
        if (!frame->isVisibleTo(&window))
            continue;
        const QRect place = placeIn(window, frame);
        const QRect shown = shownPartIn(window, frame);
        if (shown != place)
            out << QStringLiteral("miniature %1 at (%2, %3) %4 x %5 shows only %6 x %7 of it")
                            .arg(miniatureName(*frame))
                            .arg(place.x())
                            .arg(place.y())
                            .arg(place.width())
                            .arg(place.height())
                            .arg(shown.width())
                            .arg(shown.height());
    }
    return out;
}

// The room a maximized page leaves beside it while no vertical bar is shown: none at its right,
// or as much as at its left and in the page's own colour, not a band of another.
QStringList bandBesideThePage(QWidget &window)
{
    auto *area = window.findChild<QScrollArea *>(QStringLiteral("fullScreenScrollArea"));
    if (!area || !area->widget() || !area->isVisibleTo(&window)
        || area->verticalScrollBar()->isVisibleTo(area))
        return {};
    const QRect room = placeIn(window, area);
    const QRect page = placeIn(window, area->widget());
    const int right = room.right() - page.right();
    if (right <= 0)
        return {};
    QStringList out;
    const int left = page.left() - room.left();
    if (qAbs(right - left) > 1)
        out << QStringLiteral("the page ends %1 px short of its right edge, %2 px from its left")
                        .arg(right)
                        .arg(left);
    // The page's own colour shows in the margin below its form.
    const QImage image = window.grab().toImage();
    const QColor own = image.pixelColor(page.center().x(), page.bottom());
    const QColor beside = image.pixelColor(room.right() - right / 2, page.center().y());
    if (beside != own)
        out << QStringLiteral("the room at the page's right is %1, the page %2")
                        .arg(beside.name(), own.name());
    return out;
}

// The plot of the maximized oscilloscope or multimeter, nullptr for another view.
QWidget *plotOf(QWidget *page)
{
    if (auto *scope = qobject_cast<DigitalOscilloscopeWidget *>(page))
        return scope->plot();
    if (qobject_cast<DigitalMultimeterWidget *>(page))
        return page->findChild<QWidget *>(QStringLiteral("plotWidget"));
    return nullptr;
}

// Every measurement on each row, the math channel's too.
int everyMeasurementCount(QWidget *page)
{
    const int all = int(AllEvaluationTypeSet.size());
    if (qobject_cast<DigitalOscilloscopeWidget *>(page))
        return 3 * all;
    return qobject_cast<DigitalMultimeterWidget *>(page) ? all : -1;
}

// The plot's height with every measurement chosen, as the window before the measurement strip
// became a flow grid gave it on every road, by view, window size and font: the least a plot
// may keep now. That window was measured alone and beside the supply's miniature; a pinned
// row of another height (another miniature's) takes as much more or less from the plot, where
// the row took from it at all rather than the page scrolling.
int plotHeightBefore(const QString &kind, QSize size, int font, int pinnedRow)
{
    struct Before
    {
        const char *kind;
        QSize size;
        int font;
        int alone;
        int pinned;
    };
    static const Before table[] = {
            // clang-format off
            {"Digital Oscilloscope", {1280, 781}, 0, 375, 285},
            {"Digital Oscilloscope", {1024, 768}, 0, 248, 158},
            {"Digital Oscilloscope", {1024, 749}, 0, 229, 139},
            {"Digital Oscilloscope", {800, 600},  0, 115, 115},
            {"Digital Oscilloscope", {1280, 781}, 1, 259, 165},
            {"Digital Oscilloscope", {1024, 768}, 1, 100, 100},
            {"Digital Oscilloscope", {1024, 749}, 1, 100, 100},
            {"Digital Oscilloscope", {800, 600},  1, 100, 100},
            {"Digital Multimeter",   {1280, 781}, 0, 452, 362},
            {"Digital Multimeter",   {1024, 768}, 0, 401, 311},
            {"Digital Multimeter",   {1024, 749}, 0, 382, 292},
            {"Digital Multimeter",   {800, 600},  0, 268, 268},
            {"Digital Multimeter",   {1280, 781}, 1, 384, 290},
            {"Digital Multimeter",   {1024, 768}, 1, 325, 231},
            {"Digital Multimeter",   {1024, 749}, 1, 306, 212},
            {"Digital Multimeter",   {800, 600},  1, 192, 192},
            // clang-format on
    };
    for (const Before &before : table) {
        if (kind != QLatin1String(before.kind) || size != before.size || font != before.font)
            continue;
        const int rowThen = before.alone - before.pinned;
        if (pinnedRow <= 0)
            return before.alone;
        return rowThen > 0 ? before.pinned - qMax(0, pinnedRow - rowThen) : before.pinned;
    }
    return 0;
}

// Clicks the card of a view type on the selection page. The cards follow the creator's order
// of the resources it can make from the free modules.
void openFromItsCard(PraluneWindow &window, const QString &kind)
{
    settle();
    ResourceCreator creator;
    int card = 0;
    bool found = false;
    for (const QString &type : creator.availableTypes()) {
        for (const auto &resource : creator.create(type)) {
            found = found || resource->viewType() == kind;
            card += found ? 0 : 1;
        }
    }
    QVERIFY2(found, qPrintable(kind));
    QLayoutItem *item = window.findChild<ViewSelectionWidget *>()->layout()->itemAt(card);
    QVERIFY(item && item->widget());
    QTest::mouseClick(item->widget(), Qt::LeftButton);
    QVERIFY(instruments(window)->activeViews()->getMaximizedView());
    QCOMPARE(instruments(window)->activeViews()->getMaximizedView()->resource()->viewType(), kind);
}

const QStringList kinds = {"Digital Oscilloscope", "Digital Multimeter", "Function Generator",
                           "Power Supply"};

// A maximized window's client area under a title bar at 1280 x 800 and 1024 x 768, the first
// start's and a small screen's sizes.
const QVector<QSize> sizes = {QSize(1280, 781), QSize(1024, 768), QSize(1024, 749),
                              QSize(800, 600)};

// One row of the survey: the real window in demonstration mode in one look, as a person meets
// it, walked with one kind of view along its roads at each size. At each look every view shows
// the widest readings it can instead of whatever the demonstration happens to measure, and
// every visible label, button and closed combo box shows its text whole, every control can be
// scrolled into view, the dark theme leaves no part of the window in the light default colour,
// no button draws its icon or text smaller in the large font than in the standard one, the
// measurement strips keep their rows at their own height and their buttons in column pairs,
// the plot keeps the height it had before, three miniatures lie inside the pinned row from
// 1024 px on, and a maximized page leaves no band of another colour at its right.
class Survey
{
public:
    Survey(int theme, int font, const QString &language, const QString &kind,
           QHash<QString, QSize> &standardGlyphs)
        : m_look(theme, font, language)
        , m_theme(theme)
        , m_font(font)
        , m_language(language)
        , m_kind(kind)
        , m_standardGlyphs(standardGlyphs)
    {
        others = kinds;
        others.removeAll(kind);
    }

    // Builds the window as a start does; a failed check fails the test.
    void start()
    {
        QVERIFY(m_look.applied);
        m_window = std::make_unique<PraluneWindow>();
        QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(*m_window), reachTimeoutMs);
    }

    // The program quit through its window's close path and started again with the same home,
    // the stored arrangement restored: the window comes at its size, the views after it.
    void restart()
    {
        const QSize size = m_window->size();
        useOptions(true, true);
        QVERIFY(m_window->close());
        Startup::writeOptionsBack();
        m_window.reset();
        settle();
        readOptionsBackAsAtStart();
        m_window = std::make_unique<PraluneWindow>();
        // A window of this size on a larger screen; the offscreen screen is smaller.
        m_window->resize(size);
        QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(*m_window), reachTimeoutMs);
    }

    PraluneWindow &window() { return *m_window; }

    const ActiveViewCollection &views() const { return *instruments(*m_window)->activeViews(); }

    std::shared_ptr<ViewInterface> viewOf(const QString &type) const
    {
        for (unsigned i = 0; i < views().size(); ++i) {
            if (views().at(i)->resource()->viewType() == type)
                return views().at(i);
        }
        return {};
    }

    bool measures() const { return m_kind == kinds.at(0) || m_kind == kinds.at(1); }

    // Each state from an empty workspace, as a restore makes it.
    void arrange(const QStringList &entries)
    {
        get_cache()->arrangements->setCurrentArrangement(ArrangementState());
        settle();
        get_cache()->arrangements->setCurrentArrangement(arrangementOf(entries));
        settle();
    }

    // Every measurement chosen on the maximized view, the math channel on: the resource keeps
    // them for the roads that follow. The plot gives up its height down to a sensible minimum
    // before the strip scrolls.
    void chooseEveryMeasurement()
    {
        const int plot =
                ::chooseEveryMeasurement(views().getMaximizedView()->fullScreenUserInterface());
        if (plot < 100)
            m_faults << QStringLiteral("%1, %2 x %3: the plot keeps %4 px")
                                .arg(m_kind)
                                .arg(m_window->width())
                                .arg(m_window->height())
                                .arg(plot);
    }

    void look(const QString &state);

    // The multimeter's Range box under each function, every range whole once chosen.
    void lookAtEachFunctionsRanges()
    {
        QWidget *form = views().getMaximizedView()->fullScreenUserInterface();
        for (const char *name :
             {"directVoltageToolButton", "alternatingVoltageToolButton", "directCurrentToolButton",
              "alternatingCurrentToolButton", "twoWireResistanceToolButton",
              "fourWireResistanceToolButton", "periodToolButton", "frequencyToolButton",
              "continuityToolButton"}) {
            auto *function = form->findChild<QAbstractButton *>(QLatin1String(name));
            QVERIFY2(function, name);
            QTest::mouseClick(function, Qt::LeftButton);
            settle();
            auto *range = form->findChild<QComboBox *>(QStringLiteral("rangeFuctionsComboBox"));
            if (!range || !range->isVisibleTo(m_window.get()))
                continue;
            // A range list two functions share is counted once.
            for (const QString &cut : entriesCut(*range)) {
                const QString fault = QStringLiteral("%1, %2, %3 x %4, each function's ranges: %5")
                                              .arg(m_font == 0 ? "standard" : "large", m_kind)
                                              .arg(m_window->width())
                                              .arg(m_window->height())
                                              .arg(cut);
                if (!m_faults.contains(fault))
                    m_faults << fault;
            }
        }
    }

    // One line each: a long message would be cut.
    void report() const
    {
        for (const QString &fault : m_faults)
            qInfo().noquote() << fault;
        QVERIFY2(m_faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(m_faults.size())));
    }

    QStringList others;

private:
    QStringList faultsShown(const QString &state) const;

    const Look m_look;
    const int m_theme;
    const int m_font;
    const QString m_language;
    const QString m_kind;
    QHash<QString, QSize> &m_standardGlyphs;
    std::unique_ptr<PraluneWindow> m_window;
    QStringList m_faults;
};

QStringList Survey::faultsShown(const QString &state) const
{
    PraluneWindow &window = *m_window;
    QStringList found = textsCut(window);
    for (const QString &control : controlsOutOfReach(window, window.centralWidget()))
        found << QStringLiteral("out of reach: ") + control;
    if (m_theme == 0) {
        const QPoint tile = lightDefaultTile(window);
        if (!tile.isNull())
            found << QStringLiteral("light default at %1, %2").arg(tile.x()).arg(tile.y());
    }
    found << stripRowsApart(window) << stripsOutOfOrder(window) << miniaturesOutsideTheRow(window)
          << bandBesideThePage(window);
    const std::shared_ptr<ViewInterface> maximized = views().getMaximizedView();
    QWidget *page = maximized ? maximized->fullScreenUserInterface() : nullptr;
    const QWidget *plot = plotOf(page);
    const int chosen = page ? page->findChildren<MeasurementsButton *>().size() : 0;
    if (plot && chosen == everyMeasurementCount(page)) {
        const auto *row = window.findChild<QWidget *>(QStringLiteral("pinnedCollectionWidget"));
        const int pinnedRow = row && row->isVisibleTo(&window) ? row->height() : 0;
        const int before = plotHeightBefore(maximized->resource()->viewType(), window.size(),
                                            m_font, pinnedRow);
        if (plot->height() < before)
            found << QStringLiteral("the plot is %1 px high with every measurement chosen, "
                                    "%2 px before (%3)")
                             .arg(plot->height())
                             .arg(before)
                             .arg(state);
    }
    return found;
}

void Survey::look(const QString &state)
{
    // A look that failed leaves the window in no state the next could start from.
    if (QTest::currentTestFailed())
        return;
    PraluneWindow &window = *m_window;
    const WidestReadings readings = showWidestReadings(window, views());
    // A miniature fills in once its simulated instrument has answered, and the multimeter's
    // draws its reading on its display timer: the look waits until every fed reading shows, no
    // miniature is still being pinned, and the window has kept its layout, polled often, for a
    // tenth of a second on end. A slow build can keep still that long in the middle of a pinning
    // animation, so the animation is asked directly.
    constexpr int quietMs = 100;
    constexpr int pollMs = 10;
    const QDeadlineTimer deadline(reachTimeoutMs);
    QElapsedTimer quiet;
    quiet.start();
    settle();
    QVector<QRect> before = placement(window);
    for (;;) {
        QTest::qWait(pollMs);
        settle();
        const QVector<QRect> now = placement(window);
        if (now != before) {
            before = now;
            quiet.restart();
        }
        if (quiet.elapsed() >= quietMs && !animating(window)
            && readingsNotShown(window, readings).isEmpty())
            break;
        if (deadline.hasExpired()) {
            QFAIL(qPrintable(
                    QStringLiteral("%1: the window never kept still with the widest "
                                   "readings shown: %2")
                            .arg(state,
                                 readingsNotShown(window, readings).join(QStringLiteral("; ")))));
        }
    }
    QStringList found = faultsShown(state);
    // The checks ran against the readings chosen, not against what a feed put there since.
    found << readingsNotShown(window, readings);
    const QString where = QStringLiteral("%1|%2|%3|%4|%5 x %6|%7")
                                  .arg(QString::fromLatin1(QTest::currentTestFunction()))
                                  .arg(m_theme)
                                  .arg(m_language, m_kind)
                                  .arg(window.width())
                                  .arg(window.height())
                                  .arg(state);
    const QHash<QString, QSize> glyphs = glyphsOf(window);
    for (auto it = glyphs.cbegin(); it != glyphs.cend(); ++it) {
        const QString key = where + QLatin1Char('|') + it.key();
        if (m_font == 0) {
            m_standardGlyphs.insert(key, it.value());
            continue;
        }
        // A row of the large font run on its own has nothing to hold its glyphs against.
        const QSize standard = m_standardGlyphs.value(key);
        if (it.value().width() < standard.width() || it.value().height() < standard.height())
            found << QStringLiteral("%1 draws %2 x %3 in the large font, %4 x %5 in the "
                                    "standard one")
                             .arg(it.key())
                             .arg(it.value().width())
                             .arg(it.value().height())
                             .arg(standard.width())
                             .arg(standard.height());
    }
    // Not a check: the picture for a person to look at, when asked for.
    const QString dir = qEnvironmentVariable("PRALUNE_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        window.grab().save(QStringLiteral("%1/survey-%2-%3-%4-%5-%6x%7-%8.png")
                                   .arg(dir, m_kind.section(' ', -1).toLower(),
                                        m_theme == 0 ? "dark" : "light",
                                        m_font == 0 ? "standard" : "large", m_language)
                                   .arg(window.width())
                                   .arg(window.height())
                                   .arg(state.section(' ', 0, 2).replace(' ', '-')));
    for (const QString &fault : found)
        m_faults << QStringLiteral("%1, %2, %3 x %4, %5: %6")
                            .arg(m_font == 0 ? "standard" : "large", m_kind)
                            .arg(window.width())
                            .arg(window.height())
                            .arg(state, fault);
}

} // namespace

// The survey walks a row at a time: one look, one kind of view, its roads at each size. A row
// stays well inside Qt Test's limit for one test function under the sanitizers on a slow
// machine; the large font's rows follow the standard font's, whose glyphs they are held to.
class TestWhatAUserSees : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void whatAUserSees_data();
    void whatAUserSees();
    void roadsToTheScreen_data();
    void roadsToTheScreen();
    void restoredAtStart_data();
    void restoredAtStart();
    void generatorPageKeepsItsRoomUnderModulation_data();
    void generatorPageKeepsItsRoomUnderModulation();

private:
    static void addRows();

    QHash<QString, QSize> m_standardGlyphs;
};

void TestWhatAUserSees::initTestCase()
{
    QVERIFY(prepareWindowTests());
}

void TestWhatAUserSees::cleanup()
{
    resetWindowTests();
}

void TestWhatAUserSees::addRows()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("font");
    QTest::addColumn<QString>("kind");
    for (const int theme : {0, 1}) {
        for (const char *language : {"en", "ru"}) {
            for (const int font : {0, 1}) {
                for (const QString &kind : kinds)
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3, %4")
                                                     .arg(theme == 0 ? "dark" : "light",
                                                          QLatin1String(language),
                                                          font == 0 ? "standard" : "large",
                                                          kind.section(' ', -1).toLower())))
                            << theme << QString::fromLatin1(language) << font << kind;
            }
        }
    }
}

void TestWhatAUserSees::whatAUserSees_data()
{
    addRows();
}

// The view maximized by an arrangement, pinned from the Instruments page, pinned by maximizing
// another miniature, after a language change with the three others pinned, with every
// measurement chosen and after a font change and back; the multimeter's every range.
void TestWhatAUserSees::whatAUserSees()
{
    QFETCH(int, theme);
    QFETCH(QString, language);
    QFETCH(int, font);
    QFETCH(QString, kind);
    Survey survey(theme, font, language, kind, m_standardGlyphs);
    survey.start();
    if (QTest::currentTestFailed())
        return;
    PraluneWindow &window = survey.window();
    for (const QSize size : sizes) {
        window.resize(size);
        survey.arrange({kind + "*"});
        survey.look(QStringLiteral("maximized"));

        QTest::mouseClick(window.findChild<QPushButton *>("pinButton"), Qt::LeftButton);
        survey.look(QStringLiteral("pinned from the Instruments page"));

        survey.arrange({kind + "*", survey.others.at(0)});
        PinnedWrapFrame *other = frameOf(survey.viewOf(survey.others.at(0)));
        QVERIFY(other);
        QTest::mouseClick(other->findChild<QPushButton *>("maximaizeButton"), Qt::LeftButton);
        QVERIFY(survey.viewOf(kind) && survey.viewOf(kind) != survey.views().getMaximizedView());
        survey.look(QStringLiteral("pinned by maximizing another miniature"));

        survey.arrange(QStringList {kind + "*"} + survey.others);
        TranslationLoader::instance()->load(language == "en" ? "ru" : "en");
        survey.look(QStringLiteral("after a language change"));
        TranslationLoader::instance()->load(language);
        settle();

        if (survey.measures()) {
            survey.chooseEveryMeasurement();
            survey.look(QStringLiteral("every measurement chosen"));
            // The Settings page puts another font on the running window, and back.
            applyThemeStyleSheet(theme, 1 - font);
            settle();
            applyThemeStyleSheet(theme, font);
            survey.look(QStringLiteral("after a font change and back"));
        }
        if (kind == kinds.at(1)) {
            survey.arrange({kind + "*", survey.others.at(0)});
            survey.lookAtEachFunctionsRanges();
        }
        if (QTest::currentTestFailed())
            return;
    }
    survey.report();
}

void TestWhatAUserSees::roadsToTheScreen_data()
{
    addRows();
}

// The roads by which a view reaches the screen while the window runs: opened from its card on
// the selection page, maximized from its miniature, and restored from an arrangement applied on
// the Settings page; an oscilloscope or multimeter with every measurement chosen.
void TestWhatAUserSees::roadsToTheScreen()
{
    QFETCH(int, theme);
    QFETCH(QString, language);
    QFETCH(int, font);
    QFETCH(QString, kind);
    Survey survey(theme, font, language, kind, m_standardGlyphs);
    survey.start();
    if (QTest::currentTestFailed())
        return;
    PraluneWindow &window = survey.window();
    if (survey.measures()) {
        survey.arrange({kind + "*"});
        survey.chooseEveryMeasurement();
    }
    bool saved = false;
    const auto pageOfSettings = [&] {
        QTest::mouseClick(window.findChild<QPushButton *>("settingsButton"), Qt::LeftButton);
        QTRY_VERIFY(shows<SettingsContentWidget>(window));
        auto *navigation = window.findChild<QListWidget *>("navigationListWidget");
        QTest::mouseClick(navigation->viewport(), Qt::LeftButton, Qt::NoModifier,
                          navigation->visualItemRect(navigation->item(0)).center());
        // The page slides in and lays its controls out as it comes.
        auto *save = window.findChild<QPushButton *>("saveArrangementButton");
        QTRY_VERIFY(save->isVisible() && save->width() > 0 && !animating(window));
        settle();
    };
    for (const QSize size : sizes) {
        window.resize(size);
        survey.arrange({});
        openFromItsCard(window, kind);
        if (QTest::currentTestFailed())
            return;
        survey.look(QStringLiteral("opened from its card"));

        // Pinned as another view is opened, and back: the same view, laid out maximized before.
        QTest::mouseClick(window.findChild<QPushButton *>("pinButton"), Qt::LeftButton);
        openFromItsCard(window, survey.others.at(0));
        if (QTest::currentTestFailed())
            return;
        PinnedWrapFrame *miniature = frameOf(survey.viewOf(kind));
        QVERIFY(miniature);
        QTest::mouseClick(miniature->findChild<QPushButton *>("maximaizeButton"), Qt::LeftButton);
        QVERIFY(survey.viewOf(kind) == survey.views().getMaximizedView());
        survey.look(QStringLiteral("maximized from its miniature"));

        // The arrangement is saved once on the Settings page, and applied there from another
        // workspace at each size.
        if (!saved) {
            survey.arrange({kind + "*", survey.others.at(0)});
            pageOfSettings();
            if (QTest::currentTestFailed())
                return;
            QTest::mouseClick(window.findChild<QPushButton *>("saveArrangementButton"),
                              Qt::LeftButton);
            QTest::mouseClick(window.findChild<QPushButton *>("backButton"), Qt::LeftButton);
            QTRY_VERIFY(shows<InstrumentsContentWidget>(window));
            saved = true;
        }
        survey.arrange({survey.others.at(1) + "*"});
        pageOfSettings();
        if (QTest::currentTestFailed())
            return;
        auto *list = window.findChild<QListView *>("arrangementListView");
        const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(last).center());
        QTest::mouseClick(window.findChild<QPushButton *>("applyArrangementButton"),
                          Qt::LeftButton);
        QTest::mouseClick(window.findChild<QPushButton *>("backButton"), Qt::LeftButton);
        QTRY_VERIFY(shows<InstrumentsContentWidget>(window));
        QVERIFY(survey.viewOf(kind) == survey.views().getMaximizedView());
        survey.look(QStringLiteral("restored from an arrangement"));
        if (QTest::currentTestFailed())
            return;
    }
    survey.report();
}

void TestWhatAUserSees::restoredAtStart_data()
{
    addRows();
}

// The view restored at start: maximized beside a miniature when the program was closed, an
// oscilloscope or multimeter with every measurement chosen, the window at its size.
void TestWhatAUserSees::restoredAtStart()
{
    QFETCH(int, theme);
    QFETCH(QString, language);
    QFETCH(int, font);
    QFETCH(QString, kind);
    Survey survey(theme, font, language, kind, m_standardGlyphs);
    survey.start();
    if (QTest::currentTestFailed())
        return;
    for (const QSize size : sizes) {
        survey.window().resize(size);
        survey.arrange({kind + "*", survey.others.at(0)});
        if (survey.measures())
            survey.chooseEveryMeasurement();
        survey.restart();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(
                survey.viewOf(kind) && survey.viewOf(kind) == survey.views().getMaximizedView(),
                reachTimeoutMs);
        QCOMPARE(survey.window().size(), size);
        survey.look(QStringLiteral("restored at start"));
        if (QTest::currentTestFailed())
            return;
    }
    survey.report();
}

void TestWhatAUserSees::generatorPageKeepsItsRoomUnderModulation_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("language");
    for (const char *language : {"en", "ru"}) {
        QTest::newRow(qPrintable(QStringLiteral("full screen 1280 x 800, %1").arg(language)))
                << QSize(1280, 800) << QString::fromLatin1(language);
        QTest::newRow(qPrintable(
                QStringLiteral("maximized under a title bar 1280 x 781, %1").arg(language)))
                << QSize(1280, 781) << QString::fromLatin1(language);
    }
}

// The generator's options under each modulation take no more height than the page has where
// it fitted without one, in the large font beside a miniature: no scroll bar comes, and the
// right column does not move aside for one.
void TestWhatAUserSees::generatorPageKeepsItsRoomUnderModulation()
{
    QFETCH(QSize, size);
    QFETCH(QString, language);
    const Look look(1, 1, language);
    QVERIFY(look.applied);
    PraluneWindow window;
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    window.resize(size);
    get_cache()->arrangements->setCurrentArrangement(
            arrangementOf({"Function Generator*", "Power Supply"}));
    settle();
    auto *area = window.findChild<QScrollArea *>(QStringLiteral("fullScreenScrollArea"));
    auto *right = window.findChild<QWidget *>(QStringLiteral("rightSideWidget"));
    auto *off = window.findChild<QRadioButton *>(QStringLiteral("modulationOffButton"));
    QVERIFY(area && right && off);
    QTRY_VERIFY(right->isVisible() && off->isVisible());
    const int x = right->mapTo(&window, QPoint(0, 0)).x();

    QStringList faults;
    if (area->verticalScrollBar()->maximum() > 0)
        faults << QStringLiteral("without a modulation: the page scrolls by %1 px")
                          .arg(area->verticalScrollBar()->maximum());
    for (const char *name :
         {"amplitudeModulationButton", "frequencyModulationButton", "phaseModulationButton",
          "linearFrequencyModulationButton", "fsKeyingButton"}) {
        auto *modulation = window.findChild<QRadioButton *>(QLatin1String(name));
        QVERIFY(modulation);
        QTest::mouseClick(modulation, Qt::LeftButton);
        settle();
        QVERIFY(modulation->isChecked());
        // Not a check: the picture for a person to look at, when asked for.
        const QString dir = qEnvironmentVariable("PRALUNE_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            window.grab().save(QStringLiteral("%1/generator-%2-light-large-%3-%4x%5.png")
                                       .arg(dir, QLatin1String(name), language)
                                       .arg(size.width())
                                       .arg(size.height()));
        if (area->verticalScrollBar()->maximum() > 0)
            faults << QStringLiteral("%1: the page scrolls by %2 px")
                              .arg(QLatin1String(name))
                              .arg(area->verticalScrollBar()->maximum());
        if (right->mapTo(&window, QPoint(0, 0)).x() != x)
            faults << QStringLiteral("%1: the right column moves from %2 to %3")
                              .arg(QLatin1String(name))
                              .arg(x)
                              .arg(right->mapTo(&window, QPoint(0, 0)).x());
    }
    for (const QString &fault : faults)
        qInfo().noquote() << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
}

QTEST_MAIN(TestWhatAUserSees)
#include "whatausersees.moc"
