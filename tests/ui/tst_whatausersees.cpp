#include "app/arrangementscollection.h"
#include "app/arrangementstate.h"
#include "app/options.h"
#include "app/themestylesheet.h"
#include "app/translationloader.h"
#include "assets/assets.h"
#include "hardware/modulecollection.h"
#include "resources/resourcecollection.h"
#include "resources/resourceinterface.h"
#include "support/mainwindowchecks.h"
#include "ui/activeviewcollection.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/pinnedwrapframe.h"
#include "ui/pralunewindow.h"
#include "ui/viewbase/measurementsbutton.h"
#include "ui/viewbase/viewinterface.h"
#include "views/multimeter/digitalmultimeterwidget.h"
#include "views/multimeter/evaluatesettingswidget.h"
#include "views/oscilloscope/customplot.h"
#include "views/oscilloscope/digitaloscilloscopewidget.h"

#include "simbench/simcontrol.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QVector>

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
// language change and with every measurement chosen, every visible label and button shows its
// text whole, every control can be scrolled into view, the dark theme leaves no part of the
// window in the light default colour, and no button draws its icon or text smaller in the large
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
        // A miniature fills in once its simulated instrument has answered: the look waits
        // until the window has stopped changing.
        QVector<QRect> before;
        int still = 0;
        QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    settle();
                    const QVector<QRect> now = placement(window);
                    still = now == before ? still + 1 : 0;
                    before = now;
                    return still >= 3;
                }(),
                reachTimeoutMs);
        QStringList found = faultsShown();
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
