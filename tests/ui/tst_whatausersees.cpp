#include "app/arrangementscollection.h"
#include "app/arrangementstate.h"
#include "app/options.h"
#include "app/themestylesheet.h"
#include "app/translationloader.h"
#include "assets/assets.h"
#include "hardware/modulecollection.h"
#include "resources/digitaloscilloscoperesource.h"
#include "resources/powersupplyresource.h"
#include "resources/resourcecollection.h"
#include "resources/resourceinterface.h"
#include "resources/resourcerv38.h"
#include "support/mainwindowchecks.h"
#include "ui/activeviewcollection.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/pinnedwrapframe.h"
#include "ui/pralunewindow.h"
#include "ui/viewbase/measurementsbutton.h"
#include "ui/viewbase/viewinterface.h"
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
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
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

// The visible labels and buttons of a window whose text their widget cuts.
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

} // namespace

class TestWhatAUserSees : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void whatAUserSees_data();
    void whatAUserSees();
    void generatorPageKeepsItsRoomUnderModulation();

private:
    void walk(int theme, int font, const QString &language, QHash<QString, QSize> &standardGlyphs,
              QStringList &faults);
};

void TestWhatAUserSees::initTestCase()
{
    QVERIFY(prepareWindowTests());
}

void TestWhatAUserSees::cleanup()
{
    resetWindowTests();
}

void TestWhatAUserSees::whatAUserSees_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("language");
    for (const int theme : {0, 1}) {
        for (const char *language : {"en", "ru"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(theme == 0 ? "dark" : "light",
                                                                  QLatin1String(language))))
                    << theme << QString::fromLatin1(language);
    }
}

// The real window in demonstration mode, as a person meets it, in the standard font and then
// in the large one: for each kind of view, at the first-start and a small screen's size,
// maximized, pinned from the Instruments page, pinned by maximizing another miniature, after a
// language change and with every measurement chosen, each view showing the widest readings it
// can instead of whatever the demonstration happens to measure, every visible label and button
// shows its text whole, every control can be scrolled into view, the dark theme leaves no part of
// the window in the light default colour, and no button draws its icon or text smaller in the large
// font than in the standard one. One window a font keeps the walk short.
void TestWhatAUserSees::whatAUserSees()
{
    QFETCH(int, theme);
    QFETCH(QString, language);
    QStringList faults;
    QHash<QString, QSize> standardGlyphs;
    for (const int font : {0, 1}) {
        walk(theme, font, language, standardGlyphs, faults);
        if (QTest::currentTestFailed())
            return;
    }
    // One line each: a long message would be cut.
    for (const QString &fault : faults)
        qInfo().noquote() << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
}

void TestWhatAUserSees::walk(int theme, int font, const QString &language,
                             QHash<QString, QSize> &standardGlyphs, QStringList &faults)
{
    const Look look(theme, font, language);
    QVERIFY(look.applied);
    const QStringList kinds = {"Digital Oscilloscope", "Digital Multimeter", "Function Generator",
                               "Power Supply"};
    QString kind;
    PraluneWindow window;
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    const ActiveViewCollection *views = instruments(window)->activeViews();
    const auto viewOf = [&](const QString &type) {
        for (unsigned i = 0; i < views->size(); ++i) {
            if (views->at(i)->resource()->viewType() == type)
                return views->at(i);
        }
        return std::shared_ptr<ViewInterface>();
    };
    // Each state from an empty workspace, as a restore makes it.
    const auto arrange = [&](const QStringList &entries) {
        get_cache()->arrangements->setCurrentArrangement(ArrangementState());
        settle();
        get_cache()->arrangements->setCurrentArrangement(arrangementOf(entries));
        settle();
    };

    const auto faultsShown = [&] {
        QStringList found = textsCut(window);
        for (const QString &control : controlsOutOfReach(window, window.centralWidget()))
            found << QStringLiteral("out of reach: ") + control;
        if (theme == 0) {
            const QPoint tile = lightDefaultTile(window);
            if (!tile.isNull())
                found << QStringLiteral("light default at %1, %2").arg(tile.x()).arg(tile.y());
        }
        return found;
    };
    const auto look_at = [&](const QString &state) {
        // A look that failed leaves the window in no state the next could start from.
        if (QTest::currentTestFailed())
            return;
        const WidestReadings readings = showWidestReadings(window, *views);
        // A miniature fills in once its simulated instrument has answered, and the
        // multimeter's draws its reading on its display timer: the look waits until every fed
        // reading shows, no miniature is still being pinned, and the window has kept its
        // layout, polled often, for a tenth of a second on end. A slow build can keep still
        // that long in the middle of a pinning animation, so the animation is asked directly.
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
                QFAIL(qPrintable(QStringLiteral("%1: the window never kept still with the widest "
                                                "readings shown: %2")
                                         .arg(state,
                                              readingsNotShown(window, readings)
                                                      .join(QStringLiteral("; ")))));
            }
        }
        QStringList found = faultsShown();
        // The checks ran against the readings chosen, not against what a feed put there since.
        found << readingsNotShown(window, readings);
        const QString where = QStringLiteral("%1|%2 x %3|%4")
                                      .arg(kind)
                                      .arg(window.width())
                                      .arg(window.height())
                                      .arg(state);
        const QHash<QString, QSize> glyphs = glyphsOf(window);
        for (auto it = glyphs.cbegin(); it != glyphs.cend(); ++it) {
            const QString key = where + QLatin1Char('|') + it.key();
            if (font == 0) {
                standardGlyphs.insert(key, it.value());
                continue;
            }
            const QSize standard = standardGlyphs.value(key);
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
            window.grab().save(QStringLiteral("%1/survey-%2-%3-%4-%5-%6-%7.png")
                                       .arg(dir, kind.section(' ', -1).toLower(),
                                            theme == 0 ? "dark" : "light",
                                            font == 0 ? "standard" : "large", language)
                                       .arg(window.height())
                                       .arg(state.section(' ', 0, 1).replace(' ', '-')));
        for (const QString &fault : found)
            faults << QStringLiteral("%1, %2, %3 x %4, %5: %6")
                              .arg(font == 0 ? "standard" : "large", kind)
                              .arg(window.width())
                              .arg(window.height())
                              .arg(state, fault);
    };

    for (const QString &each : kinds) {
        kind = each;
        QStringList others = kinds;
        others.removeAll(kind);
        const bool measures = kind == kinds.at(0) || kind == kinds.at(1);
        for (const QSize size : {QSize(1024, 768), QSize(800, 600)}) {
            window.resize(size);
            arrange({kind + "*"});
            look_at(QStringLiteral("maximized"));

            QTest::mouseClick(window.findChild<QPushButton *>("pinButton"), Qt::LeftButton);
            look_at(QStringLiteral("pinned from the Instruments page"));

            arrange({kind + "*", others.at(0)});
            PinnedWrapFrame *other = frameOf(viewOf(others.at(0)));
            QVERIFY(other);
            QTest::mouseClick(other->findChild<QPushButton *>("maximaizeButton"), Qt::LeftButton);
            QVERIFY(viewOf(kind) && viewOf(kind) != views->getMaximizedView());
            look_at(QStringLiteral("pinned by maximizing another miniature"));

            arrange(QStringList {kind + "*"} + others);
            TranslationLoader::instance()->load(language == "en" ? "ru" : "en");
            look_at(QStringLiteral("after a language change"));
            TranslationLoader::instance()->load(language);
            settle();

            if (measures) {
                const int plot = chooseEveryMeasurement(
                        views->getMaximizedView()->fullScreenUserInterface());
                // The plot gives up its height down to a sensible minimum before the strip scrolls.
                if (plot < 100)
                    faults << QStringLiteral("%1, %2 x %3: the plot keeps %4 px")
                                      .arg(kind)
                                      .arg(window.width())
                                      .arg(window.height())
                                      .arg(plot);
                look_at(QStringLiteral("every measurement chosen"));
            }
        }
    }
}

// The generator's options under a modulation take no more height than the page has where it
// fitted without one: no scroll bar comes, and the right column does not move aside for one.
void TestWhatAUserSees::generatorPageKeepsItsRoomUnderModulation()
{
    const Look look(1, 1, QStringLiteral("ru"));
    QVERIFY(look.applied);
    PraluneWindow window;
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    window.resize(1280, 800);
    get_cache()->arrangements->setCurrentArrangement(
            arrangementOf({"Function Generator*", "Power Supply"}));
    settle();
    auto *area = window.findChild<QScrollArea *>(QStringLiteral("fullScreenScrollArea"));
    auto *right = window.findChild<QWidget *>(QStringLiteral("rightSideWidget"));
    auto *amplitude = window.findChild<QRadioButton *>(QStringLiteral("amplitudeModulationButton"));
    QVERIFY(area && right && amplitude);
    QTRY_VERIFY(right->isVisible() && amplitude->isVisible());
    QVERIFY(!area->verticalScrollBar()->isVisible());
    const int x = right->mapTo(&window, QPoint(0, 0)).x();

    QTest::mouseClick(amplitude, Qt::LeftButton);
    settle();
    QVERIFY(amplitude->isChecked());
    // Not a check: the picture for a person to look at, when asked for.
    const QString dir = qEnvironmentVariable("PRALUNE_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        window.grab().save(dir
                           + QStringLiteral("/generator-amplitude-modulation-light-large-ru.png"));
    QCOMPARE(area->verticalScrollBar()->maximum(), 0);
    QVERIFY(!area->verticalScrollBar()->isVisible());
    QCOMPARE(right->mapTo(&window, QPoint(0, 0)).x(), x);
}

QTEST_MAIN(TestWhatAUserSees)
#include "tst_whatausersees.moc"
