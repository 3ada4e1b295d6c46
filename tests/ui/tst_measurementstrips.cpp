#include "app/arrangementscollection.h"
#include "app/options.h"
#include "app/themestylesheet.h"
#include "app/translationloader.h"
#include "resources/evaluationtype.h"
#include "resources/resourceinterface.h"
#include "support/mainwindowchecks.h"
#include "ui/activeviewcollection.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/pinnedwrapframe.h"
#include "ui/pralunewindow.h"
#include "ui/viewbase/measurementsbutton.h"
#include "ui/viewbase/measurementsstrip.h"
#include "ui/viewbase/viewinterface.h"
#include "views/multimeter/digitalmultimeterwidget.h"
#include "views/oscilloscope/customplot.h"
#include "views/oscilloscope/digitaloscilloscopeview.h"
#include "views/oscilloscope/digitaloscilloscopewidget.h"

#include <QCheckBox>
#include <QDir>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <memory>

// The maximized oscilloscope with every measurement of every channel, the math channel's too,
// in the large font on a 1280 x 800 screen whose title bar leaves the window 781 px: whatever
// road the view took to the screen, the strip's rows lie at their own height, one pair of
// buttons above the other, and the plot keeps the height it had before the strip was a flow.

namespace {

const QString scopeType = QStringLiteral("Digital Oscilloscope");
const QString supplyType = QStringLiteral("Power Supply");
const QString meterType = QStringLiteral("Digital Multimeter");
// What the plot had on the road through a miniature before the strip reflowed its buttons.
constexpr int usablePlotHeight = 165;

void settle()
{
    for (int pass = 0; pass < 6; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

std::shared_ptr<ViewInterface> viewOf(PraluneWindow &window, const QString &type)
{
    const ActiveViewCollection *views = instruments(window)->activeViews();
    for (unsigned i = 0; i < views->size(); ++i) {
        if (views->at(i)->resource()->viewType() == type)
            return views->at(i);
    }
    return nullptr;
}

// Each state from an empty workspace, as a restore makes it.
void arrange(const QStringList &entries)
{
    get_cache()->arrangements->setCurrentArrangement(ArrangementState());
    settle();
    get_cache()->arrangements->setCurrentArrangement(arrangementOf(entries));
    settle();
}

// The maximize button of a view's miniature in the pinned row.
QPushButton *maximizeButtonOf(ViewInterface &view)
{
    QWidget *frame = view.pinnedUserInterface();
    while (frame && !qobject_cast<PinnedWrapFrame *>(frame))
        frame = frame->parentWidget();
    return frame ? frame->findChild<QPushButton *>(QStringLiteral("maximaizeButton")) : nullptr;
}

// As the measurement dialog's OK does: every measurement for the two channels and the math
// channel, which is switched on first.
void chooseEveryMeasurement(PraluneWindow &window)
{
    auto view = std::dynamic_pointer_cast<DigitalOscilloscopeView>(viewOf(window, scopeType));
    QVERIFY(view);
    auto *form = qobject_cast<DigitalOscilloscopeWidget *>(view->fullScreenUserInterface());
    QVERIFY(form);
    auto *math = form->findChild<QCheckBox *>(QStringLiteral("mathChannelCheckBox"));
    QVERIFY(math);
    if (!math->isChecked())
        QTest::mouseClick(math, Qt::LeftButton);
    QVERIFY(math->isChecked());
    std::vector<EvaluationType> all;
    for (int type = EvaluationTypeFirst; type <= EvaluationTypeLast; ++type)
        all.push_back(EvaluationType(type));
    view->setEvaluationTypes(std::vector<std::vector<EvaluationType>>(3, all));
    settle();
}

} // namespace

class TestMeasurementStrips : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(prepareWindowTests()); }
    void cleanup() { resetWindowTests(); }
    void scopeStripKeepsItsRowsAndThePlotItsRoom_data();
    void scopeStripKeepsItsRowsAndThePlotItsRoom();
    void meterStripTakesOnlyItsRows_data();
    void meterStripTakesOnlyItsRows();
    void pageKeepsItsPlaceWhenTheStripWraps_data();
    void pageKeepsItsPlaceWhenTheStripWraps();
};

void TestMeasurementStrips::scopeStripKeepsItsRowsAndThePlotItsRoom_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("road");
    for (const int theme : {0, 1}) {
        for (const char *road : {"maximized from a miniature", "restored by an arrangement",
                                 "after a font change", "after a language change"}) {
            QTest::addRow("%s, %s", theme == 0 ? "dark" : "light", road)
                    << theme << QString::fromLatin1(road);
        }
    }
}

void TestMeasurementStrips::scopeStripKeepsItsRowsAndThePlotItsRoom()
{
    QFETCH(int, theme);
    QFETCH(QString, road);
    const Look look(theme, road == "after a font change" ? 0 : 1, QStringLiteral("en"));
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(1280, 781);
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    arrange({scopeType + "*"});
    chooseEveryMeasurement(window);
    if (QTest::currentTestFailed())
        return;

    if (road == "maximized from a miniature") {
        // Pinned when the supply's miniature is maximized, then brought back by its own.
        arrange({scopeType + "*", supplyType});
        for (const QString &type : {supplyType, scopeType}) {
            const auto view = viewOf(window, type);
            QVERIFY(view);
            QPushButton *maximize = maximizeButtonOf(*view);
            QVERIFY(maximize);
            QTest::mouseClick(maximize, Qt::LeftButton);
            settle();
            QCOMPARE(instruments(window)->activeViews()->getMaximizedView(), view);
        }
    } else if (road == "restored by an arrangement") {
        arrange({scopeType + "*", supplyType});
    } else if (road == "after a font change") {
        QVERIFY(applyThemeStyleSheet(theme, 1));
    } else {
        TranslationLoader::instance()->load(QStringLiteral("ru"));
    }
    settle();
    const auto view = viewOf(window, scopeType);
    QVERIFY(view);
    QCOMPARE(instruments(window)->activeViews()->getMaximizedView(), view);
    auto *form = qobject_cast<DigitalOscilloscopeWidget *>(view->fullScreenUserInterface());
    QVERIFY(form && form->isVisible());

    const QString dir = qEnvironmentVariable("PRALUNE_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        window.grab().save(QDir(dir).filePath(
                QStringLiteral("scope-strip-%1-%2.png")
                        .arg(theme == 0 ? "dark" : "light", QString(road).replace(' ', '-'))));

    auto *strip = form->findChild<MeasurementsStrip *>();
    QVERIFY(strip);
    QLayout *grid = strip->widget()->layout();
    QCOMPARE(grid->count(), 3 * (EvaluationTypeLast - EvaluationTypeFirst + 1));
    QVector<QRect> places;
    for (int i = 0; i < grid->count(); ++i)
        places << grid->itemAt(i)->widget()->geometry();

    QStringList faults;
    // One pair of buttons above the other: the second below the first, the third beside it.
    if (places.at(1).left() != places.at(0).left() || places.at(1).top() <= places.at(0).top())
        faults << QStringLiteral("the second button is not below the first");
    if (places.at(2).top() != places.at(0).top() || places.at(2).left() <= places.at(0).left())
        faults << QStringLiteral("the third button is not beside the first");

    // Each row at its own height: the next starts one spacing below it.
    QVector<int> tops;
    for (const QRect &place : places)
        tops << place.top();
    std::sort(tops.begin(), tops.end());
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    const int row = places.at(0).height();
    for (int i = 1; i < tops.size(); ++i) {
        if (tops.at(i) - tops.at(i - 1) > row + grid->spacing())
            faults << QStringLiteral("rows %1 px apart, %2 px high")
                              .arg(tops.at(i) - tops.at(i - 1))
                              .arg(row);
    }
    // Every button can be scrolled to: the strip's widget holds them all.
    if (places.last().bottom() >= strip->widget()->height())
        faults << QStringLiteral("the last button ends at %1 in a widget %2 px high")
                          .arg(places.last().bottom())
                          .arg(strip->widget()->height());
    // No taller than its rows: the height it does not need is the plot's.
    int rowsBottom = 0;
    for (const QRect &place : places)
        rowsBottom = std::max(rowsBottom, place.bottom() + 1);
    const int bar =
            strip->horizontalScrollBar()->isVisible() ? strip->horizontalScrollBar()->height() : 0;
    if (strip->height() > rowsBottom + bar + 2 * strip->frameWidth())
        faults << QStringLiteral("the strip is %1 px high for rows %2 px high")
                          .arg(strip->height())
                          .arg(rowsBottom);
    if (form->plot()->height() < usablePlotHeight)
        faults << QStringLiteral("the plot keeps %1 px").arg(form->plot()->height());
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void TestMeasurementStrips::meterStripTakesOnlyItsRows_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QSize>("size");
    for (const QSize &size : {QSize(800, 600), QSize(1280, 781)}) {
        for (const char *road :
             {"restored by an arrangement", "maximized from a miniature", "after a font change"}) {
            QTest::addRow("%s, %d x %d", road, size.width(), size.height())
                    << QString::fromLatin1(road) << size;
        }
    }
}

// The multimeter's eight measurements lie in two rows under its history plot: the strip is as
// high as those rows, and the form's height it does not need stays with the plot, on every road
// that lays the page out again.
void TestMeasurementStrips::meterStripTakesOnlyItsRows()
{
    QFETCH(QString, road);
    QFETCH(QSize, size);
    const Look look(0, 0, QStringLiteral("en"));
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(size);
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    arrange({meterType + "*", supplyType});
    if (road == "maximized from a miniature") {
        for (const QString &type : {supplyType, meterType}) {
            const auto view = viewOf(window, type);
            QVERIFY(view);
            QPushButton *maximize = maximizeButtonOf(*view);
            QVERIFY(maximize);
            QTest::mouseClick(maximize, Qt::LeftButton);
            settle();
        }
    } else if (road == "after a font change") {
        QVERIFY(applyThemeStyleSheet(0, 1));
    }
    settle();
    const auto view = viewOf(window, meterType);
    QVERIFY(view);
    QCOMPARE(instruments(window)->activeViews()->getMaximizedView(), view);
    QWidget *form = view->fullScreenUserInterface();
    QVERIFY(form && form->isVisible());

    auto *strip = form->findChild<MeasurementsStrip *>();
    QVERIFY(strip);
    QLayout *grid = strip->widget()->layout();
    QVERIFY(grid->count() > 2);
    int rowsBottom = 0;
    for (int i = 0; i < grid->count(); ++i)
        rowsBottom = std::max(rowsBottom, grid->itemAt(i)->widget()->geometry().bottom() + 1);
    QVERIFY2(!strip->horizontalScrollBar()->isVisible() && !strip->verticalScrollBar()->isVisible(),
             "the strip scrolls");
    QCOMPARE(strip->height(), rowsBottom + 2 * strip->frameWidth());
}

void TestMeasurementStrips::pageKeepsItsPlaceWhenTheStripWraps_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("font");
    QTest::addColumn<QString>("language");
    for (const QString &type : {scopeType, meterType}) {
        for (const int font : {0, 1}) {
            for (const char *language : {"en", "ru"}) {
                QTest::addRow("%s, %s, %s", qPrintable(type), font == 0 ? "standard" : "large",
                              language)
                        << type << font << QString::fromLatin1(language);
            }
        }
    }
}

// A maximized window of a 1280 x 800 screen under a title bar: the page with the default
// measurements, whose strip holds them side by side, and then with every measurement, which it
// wraps into rows. The page keeps its place and width, so that nothing on it moves sideways.
void TestMeasurementStrips::pageKeepsItsPlaceWhenTheStripWraps()
{
    QFETCH(QString, type);
    QFETCH(int, font);
    QFETCH(QString, language);
    const Look look(0, font, language);
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(1280, 781);
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    arrange({type + "*"});
    const auto view = viewOf(window, type);
    QVERIFY(view);
    QWidget *page = view->fullScreenUserInterface();
    QVERIFY(page && page->isVisible());
    auto *strip = page->findChild<MeasurementsStrip *>();
    QVERIFY(strip);
    const auto place = [&] { return QRect(page->mapTo(&window, QPoint(0, 0)), page->size()); };
    // The first few measurements of each channel, as the measurement dialog's OK sets them.
    const auto choose = [&](int count) {
        std::vector<EvaluationType> types;
        for (int kind = EvaluationTypeFirst; kind <= EvaluationTypeLast && count > 0; ++kind) {
            types.push_back(EvaluationType(kind));
            --count;
        }
        if (const auto scope = std::dynamic_pointer_cast<DigitalOscilloscopeView>(view))
            scope->setEvaluationTypes(std::vector<std::vector<EvaluationType>>(3, types));
        else
            qobject_cast<DigitalMultimeterWidget *>(page)->setEvaluationTypes(types);
        settle();
    };
    choose(4);
    const QRect before = place();
    const int rowsBefore = strip->widget()->height();
    choose(EvaluationTypeLast - EvaluationTypeFirst + 1);
    // The strip does wrap: more rows than before.
    QVERIFY2(strip->widget()->height() > rowsBefore,
             qPrintable(QStringLiteral("%1 px of rows, %2 before")
                                .arg(strip->widget()->height())
                                .arg(rowsBefore)));
    QCOMPARE(place(), before);
}

QTEST_MAIN(TestMeasurementStrips)
#include "tst_measurementstrips.moc"
