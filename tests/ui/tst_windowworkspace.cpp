#include "app/arrangementscollection.h"
#include "app/arrangementstate.h"
#include "app/options.h"
#include "app/themestylesheet.h"
#include "app/translationloader.h"
#include "resources/digitalmultimeterparameters.h"
#include "resources/resourceinterface.h"
#include "resources/resourcerv38.h"
#include "ui/activeviewcollection.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/instrumentstoolbarwidget.h"
#include "ui/pinnedcollectionwidget.h"
#include "ui/pinnedviewminiaturebutton.h"
#include "ui/pinnedwrapframe.h"
#include "ui/pralunewindow.h"
#include "ui/viewbase/viewinterface.h"
#include "ui/viewselectionwidget.h"
#include "views/functiongenerator/functiongeneratorpinnedwidget.h"
#include "views/multimeter/digitalmultimeterpinnedwidget.h"

#include "simbench/simcontrol.h"
#include "support/cardpicture.h"
#include "support/mainwindowchecks.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <algorithm>
#include <memory>

// The Instruments page's workspace: a stored arrangement rebuilt, the row of pinned miniatures
// and the cards on offer, whole in the window in every look.

namespace {

// Where a card shown on the selection page is smaller than a card made afresh for its view
// wants to be; empty when it is whole.
QString cardCut(PinnedViewMiniatureButton *card, const std::shared_ptr<ViewInterface> &view,
                const QString &caption)
{
    PinnedViewMiniatureButton fresh(view, caption);
    fresh.setPinnedWidgetPixmapHeight(card->pinnedWidgetPixmapHeight());
    const QSize wanted = fresh.sizeHint();
    if (card->width() >= wanted.width() && card->height() >= wanted.height())
        return QString();
    return QStringLiteral("%1 x %2 shown, %3 x %4 wanted")
            .arg(card->width())
            .arg(card->height())
            .arg(wanted.width())
            .arg(wanted.height());
}

// What is wrong with the digits of a number box in a picture of its card; empty when they show.
// The ink is what differs clearly from the field's commonest colour, its background.
QString digitsMissing(const QImage &card, const QRect &field, const QString &text,
                      const QFontMetrics &metrics)
{
    if (!card.rect().contains(field))
        return QStringLiteral("the field lies outside the card");
    QHash<QRgb, int> counts;
    for (int y = field.top(); y <= field.bottom(); ++y) {
        for (int x = field.left(); x <= field.right(); ++x)
            ++counts[card.pixel(x, y)];
    }
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    int left = field.right() + 1;
    int right = field.left() - 1;
    for (int y = field.top(); y <= field.bottom(); ++y) {
        for (int x = field.left(); x <= field.right(); ++x) {
            if (std::abs(qGray(card.pixel(x, y)) - qGray(background)) > 64) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // A line or a lone mark is no number: the ink must span most of the text's width.
    const int wanted = metrics.horizontalAdvance(text) * 2 / 3;
    if (right - left + 1 < wanted)
        return QStringLiteral("ink %1 px wide, \"%2\" wants %3 px")
                .arg(std::max(0, right - left + 1))
                .arg(text)
                .arg(wanted);
    return QString();
}

// What of the pinned row of window lies out of its sight at the row's first position: a scroll
// bar, or a frame's maximize or close button outside the row; empty when every frame is whole.
QString pinnedRowCut(PraluneWindow &window)
{
    auto *row = window.findChild<PinnedCollectionWidget *>()->findChild<QScrollArea *>();
    if (!row)
        return QStringLiteral("no pinned row");
    row->horizontalScrollBar()->setValue(0);
    QStringList frames;
    for (PinnedWrapFrame *frame : window.findChildren<PinnedWrapFrame *>()) {
        if (frame->isVisible())
            frames << QStringLiteral("%1 %2 px")
                              .arg(frame->elidedDescription(10000))
                              .arg(frame->minimumSizeHint().width());
    }
    const QString widths = QStringLiteral("%1 px of frames (%2) in %3 px")
                                   .arg(row->widget()->minimumSizeHint().width())
                                   .arg(frames.join(QStringLiteral(", ")))
                                   .arg(row->viewport()->width());
    QStringList cut;
    if (row->horizontalScrollBar()->isVisible())
        cut << QStringLiteral("a scroll bar");
    for (PinnedWrapFrame *frame : window.findChildren<PinnedWrapFrame *>()) {
        if (!frame->isVisible())
            continue;
        for (const char *name : {"maximaizeButton", "hideButton"}) {
            auto *button = frame->findChild<QPushButton *>(name);
            const QRect place(button->mapTo(row->viewport(), QPoint(0, 0)), button->size());
            if (!row->viewport()->rect().contains(place))
                cut << QStringLiteral("%1 of %2").arg(name, frame->elidedDescription(10000));
        }
    }
    return cut.isEmpty() ? QString()
                         : widths + QStringLiteral(": ") + cut.join(QStringLiteral(", "));
}

} // namespace

class TestWindowWorkspace : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void restoredWorkspace_data();
    void restoredWorkspace();
    void workspaceKeepsTheWindowWidth_data();
    void workspaceKeepsTheWindowWidth();
    void loneCardIsWhole();
    void pinnedRowFitsTheWindow_data();
    void pinnedRowFitsTheWindow();
    void everyThreeMiniaturesFit_data();
    void everyThreeMiniaturesFit();
    void miniatureRangeBoxIsWhole_data();
    void miniatureRangeBoxIsWhole();
    void generatorCardKeepsItsFrequencyBoxes();
    void cardsShowTheirNumbers_data();
    void cardsShowTheirNumbers();
};

void TestWindowWorkspace::initTestCase()
{
    QVERIFY(prepareWindowTests());
}

void TestWindowWorkspace::cleanup()
{
    resetWindowTests();
}

void TestWindowWorkspace::restoredWorkspace_data()
{
    // The demonstration bench offers one resource of each view type; the example bench two
    // oscilloscopes, so that four open views still leave a card on offer.
    QTest::addColumn<bool>("exampleBench");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("views");
    QTest::addColumn<QString>("maximized");
    QTest::addColumn<bool>("pinEnabled");
    const QString scope = QStringLiteral("Digital Oscilloscope");
    const QString meter = QStringLiteral("Digital Multimeter");
    const QString generator = QStringLiteral("Function Generator");
    const QString supply = QStringLiteral("Power Supply");
    QTest::newRow("oscilloscope maximized alone")
            << false << QStringList {scope + "*"} << 1 << scope << true;
    QTest::newRow("oscilloscope maximized, three pinned")
            << false << QStringList {meter, generator, scope + "*", supply} << 4 << scope << false;
    QTest::newRow("oscilloscope pinned")
            << false << QStringList {scope, meter + "*"} << 2 << meter << true;
    QTest::newRow("nothing maximized")
            << false << QStringList {scope, supply} << 2 << QString() << false;
    QTest::newRow("two maximized")
            << false << QStringList {supply + "*", meter, scope + "*"} << 3 << supply << true;
    QTest::newRow("four views, a fifth on offer")
            << true << QStringList {meter, generator, scope + "*", supply} << 4 << scope << false;
    QTest::newRow("more than four entries")
            << true << QStringList {supply, meter, generator + "*", scope, scope} << 4 << generator
            << false;
}

// A workspace rebuilt from a stored arrangement of the demonstration bench's resources looks
// and behaves as one built by hand.
void TestWindowWorkspace::restoredWorkspace()
{
    QFETCH(bool, exampleBench);
    QFETCH(QStringList, entries);
    QFETCH(int, views);
    QFETCH(QString, maximized);
    QFETCH(bool, pinEnabled);
    useOptions(true);
    if (exampleBench) {
        qputenv("PRALUNE_SIM_BENCH", EXAMPLE_BENCH);
        QVERIFY(simbench::loadBench(EXAMPLE_BENCH));
    }
    PraluneWindow window;
    window.resize(1000, 700);
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    const ArrangementState state = arrangementOf(entries);
    QCOMPARE(state.count(), entries.size()); // every entry names a resource of the bench
    const int total = possibleResources();
    get_cache()->arrangements->setCurrentArrangement(state);
    const ActiveViewCollection *active = instruments(window)->activeViews();
    QCOMPARE(int(active->size()), views);
    // Entries past the limit occupy nothing: their cards are still on offer.
    const int offered = window.findChild<ViewSelectionWidget *>()->count();
    QCOMPARE(offered, total - views);
    QCOMPARE(offered > 0, exampleBench || views < 4);
    const auto current = active->getMaximizedView();
    QCOMPARE(current ? current->type() : QString(), maximized);

    // The tool bar follows the restored workspace.
    auto *caption = window.findChild<InstrumentsToolBarWidget *>()->findChild<QLabel *>("caption");
    QCOMPARE(caption->text(),
             maximized.isEmpty() ? QStringLiteral("Pralune - Instrument selection")
                                 : QStringLiteral("Pralune - ") + maximized);
    QCOMPARE(saveButtonsShown(window), maximized == QLatin1String("Digital Oscilloscope"));
    auto *pin = window.findChild<QPushButton *>("pinButton");
    QCOMPARE(pin->isEnabled(), pinEnabled);
    if (!pinEnabled && current) {
        // Refused: the maximized view stays where it is.
        instruments(window)->pin();
        QCOMPARE(active->getMaximizedView(), current);
    }

    // The pinned views stand in one row of equal height.
    QCoreApplication::processEvents();
    int height = -1;
    for (const auto &view : active->getPinnedViews()) {
        QWidget *miniature = view->pinnedUserInterface();
        QVERIFY(miniature->isVisible());
        if (height < 0)
            height = miniature->height();
        QCOMPARE(miniature->height(), height);
    }

    // An error of the restored maximized instrument turns the strip red.
    QCOMPARE(stripColour(window), toolBarBlue);
    if (current) {
        current->resource()->setError();
        QCOMPARE(stripColour(window), errorRed);
    }
}

void TestWindowWorkspace::workspaceKeepsTheWindowWidth_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QSize>("size");
    const QString scope = QStringLiteral("Digital Oscilloscope");
    const QString meter = QStringLiteral("Digital Multimeter");
    const QString generator = QStringLiteral("Function Generator");
    const QString supply = QStringLiteral("Power Supply");
    const QSize panel(1024, 632);
    QTest::newRow("oscilloscope maximized, dark")
            << 0 << QStringList {meter, generator, scope + "*", supply} << panel;
    QTest::newRow("multimeter maximized, dark")
            << 0 << QStringList {meter + "*", generator, scope, supply} << panel;
    QTest::newRow("generator maximized, light")
            << 1 << QStringList {meter, generator + "*", scope, supply} << panel;
    QTest::newRow("power supply maximized, light")
            << 1 << QStringList {meter, generator, scope, supply + "*"} << panel;
    // Narrower than the oscilloscope's panel: the window may grow to it, never past the screen.
    QTest::newRow("narrow window, dark")
            << 0 << QStringList {meter, generator, scope + "*", supply} << QSize(640, 480);
}

// Four views in the large font and Russian, the widest texts there are: the window keeps the
// width it was given, the pinned row scrolls, and no content drives the window off its screen.
void TestWindowWorkspace::workspaceKeepsTheWindowWidth()
{
    QFETCH(int, theme);
    QFETCH(QStringList, entries);
    QFETCH(QSize, size);
    const Look look(theme, 1, QStringLiteral("ru"));
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(size);
    openWorkspace(window, entries);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(instruments(window)->activeViews()->getPinnedViews().size(), std::size_t(3));

    const int available = window.screen()->availableGeometry().width();
    QVERIFY2(window.minimumWidth() <= qMin(1024, available),
             qPrintable(QString::number(window.minimumWidth())));
    if (size.width() >= 1024)
        QCOMPARE(window.width(), size.width());
    else
        QVERIFY2(window.width() <= available, qPrintable(QString::number(window.width())));

    // Every miniature's close button can be scrolled into the window.
    auto *row = window.findChild<PinnedCollectionWidget *>()->findChild<QScrollArea *>();
    QVERIFY(row);
    for (PinnedWrapFrame *frame : window.findChildren<PinnedWrapFrame *>()) {
        auto *close = frame->findChild<QPushButton *>("hideButton");
        row->ensureWidgetVisible(close);
        QVERIFY(window.rect().contains(QRect(close->mapTo(&window, QPoint(0, 0)), close->size())));
    }
}

// The one card left on the selection page, after its view's miniature was closed while
// another view was maximized, shows its whole picture and caption, in the standard font and
// after a switch to the large one.
void TestWindowWorkspace::loneCardIsWhole()
{
    const Look look(1, 0, QStringLiteral("en"));
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(1024, 768);
    openWorkspace(
            window,
            {"Digital Oscilloscope", "Function Generator", "Digital Multimeter", "Power Supply*"});
    if (QTest::currentTestFailed())
        return;
    std::shared_ptr<ViewInterface> scope;
    const ActiveViewCollection *views = instruments(window)->activeViews();
    for (unsigned i = 0; i < views->size(); ++i) {
        if (views->at(i)->displayType() == QStringLiteral("Digital Oscilloscope"))
            scope = views->at(i);
    }
    QVERIFY(scope);
    QWidget *pinned = scope->pinnedUserInterface();
    while (pinned && !qobject_cast<PinnedWrapFrame *>(pinned))
        pinned = pinned->parentWidget();
    QVERIFY(pinned);
    QTest::mouseClick(pinned->findChild<QPushButton *>("hideButton"), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QPushButton *>("pinButton"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    auto *selection = window.findChild<ViewSelectionWidget *>();
    QVERIFY(selection->isVisible());
    for (const int font : {0, 1}) {
        QVERIFY(applyThemeStyleSheet(1, font));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const auto cards = selection->findChildren<PinnedViewMiniatureButton *>();
        QCOMPARE(cards.size(), 1);
        const QString cut = cardCut(cards.first(), scope, scope->resource()->description());
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("font %1: %2").arg(font).arg(cut)));
        const int pictureHeight = scope->pinnedUserInterface()->sizeHint().height();
        QVERIFY2(cards.first()->pinnedWidgetPixmapHeight() >= pictureHeight,
                 qPrintable(QStringLiteral("font %1: picture %2 high, %3 wanted")
                                    .arg(font)
                                    .arg(cards.first()->pinnedWidgetPixmapHeight())
                                    .arg(pictureHeight)));
    }
}

void TestWindowWorkspace::pinnedRowFitsTheWindow_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<int>("font");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("pinned");
    QTest::addColumn<int>("function");
    QTest::addColumn<double>("range");
    QTest::addColumn<double>("reading");
    const QStringList withScope {"Function Generator", "Digital Multimeter",
                                 "Digital Oscilloscope"};
    const QStringList withSupply {"Power Supply", "Function Generator", "Digital Multimeter"};
    const QString en = QStringLiteral("en");
    const QString ru = QStringLiteral("ru");
    // On the 100 mV range: a full-scale reading, and one with four digits before the point,
    // as the demonstration's readings of about 2 V give there.
    QTest::newRow("full scale, dark")
            << 0 << 0 << en << withScope << int(FunctionDcVoltage) << 0.1 << -0.1;
    QTest::newRow("past full scale, dark")
            << 0 << 0 << en << withScope << int(FunctionDcVoltage) << 0.1 << -2.0947;
    QTest::newRow("past full scale, light")
            << 1 << 0 << en << withScope << int(FunctionDcVoltage) << 0.1 << -2.0947;
    // The readings that lay out widest, a decade and more past a range, beside the supply.
    QTest::newRow("a decade past 1 Mohm")
            << 0 << 0 << en << withSupply << int(FunctionTwoWireResistance) << 1e6 << -1e7;
    QTest::newRow("a decade past 100 Mohm")
            << 0 << 0 << en << withSupply << int(FunctionTwoWireResistance) << 1e8 << -1e9;
    QTest::newRow("a decade past 300 Hz")
            << 0 << 0 << en << withSupply << int(FunctionFrequency) << 300.0 << -3000.0;
    QTest::newRow("two decades past 10 mA")
            << 0 << 0 << en << withSupply << int(FunctionDcCurrent) << 0.01 << -1.0;
    // The tightest set in the large font, with the widest readings and the continuity frame.
    for (const QString &language : {en, ru}) {
        QTest::addRow("a decade past 300 Hz, large, %s", qPrintable(language))
                << 0 << 1 << language << withScope << int(FunctionFrequency) << 300.0 << -3000.0;
        QTest::addRow("past every range, large, %s", qPrintable(language))
                << 0 << 1 << language << withScope << int(FunctionTwoWireResistance) << 1e8
                << -1e10;
        QTest::addRow("a decade past 10 Mohm, large, %s", qPrintable(language))
                << 0 << 1 << language << withScope << int(FunctionFourWireResistance) << 1e7
                << -1e8;
        QTest::addRow("continuity framed, large, %s", qPrintable(language))
                << 0 << 1 << language << withScope << int(FunctionContinuity) << 1e8 << 1000.2;
    }
}

// At 1024 x 768 three miniatures with the multimeter's stand side by side without a scroll
// bar, each with its buttons in view, whatever reading the multimeter shows.
void TestWindowWorkspace::pinnedRowFitsTheWindow()
{
    QFETCH(int, theme);
    QFETCH(int, font);
    QFETCH(QString, language);
    QFETCH(QStringList, pinned);
    QFETCH(int, function);
    QFETCH(double, range);
    QFETCH(double, reading);
    const Look look(theme, font, language);
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(1024, 768);
    openWorkspace(window, pinned);
    if (QTest::currentTestFailed())
        return;
    auto *meter = window.findChild<DigitalMultimeterPinnedWidget *>();
    QVERIFY(meter && meter->isVisible());
    DigitalGeneratorMainParameters record;
    record.function = FunctionsMode(function);
    record.ranges = rangeSettings.value(record.function);
    record.range = range;
    meter->setMainParameters(record);
    meter->setDigitalMultimeterData(0.0, {reading});
    QTimerEvent tick(0);
    QCoreApplication::sendEvent(meter, &tick);
    // The grown label's request climbs a layout a turn, and the row takes one more to give
    // its frames their widths within the screen.
    for (int turn = 0; turn < 12; ++turn)
        QCoreApplication::processEvents();
    auto *value = meter->findChild<QLabel *>("currentValueViewLabel");
    QVERIFY(!value->text().startsWith(QLatin1Char('_')));
    QVERIFY2(value->contentsRect().width() >= value->fontMetrics().horizontalAdvance(value->text()),
             qPrintable(value->text()));

    QCOMPARE(window.findChildren<PinnedWrapFrame *>().size(), 3);
    const QString cut = pinnedRowCut(window);
    QVERIFY2(cut.isEmpty(), qPrintable(value->text() + QStringLiteral(" shown; ") + cut));

    // The generator's number boxes hold the widest number of their range whole.
    auto *generator = window.findChild<FunctionGeneratorPinnedWidget *>();
    QVERIFY(generator);
    for (QDoubleSpinBox *box : generator->findChildren<QDoubleSpinBox *>()) {
        if (!box->isVisible())
            continue;
        // Given back afterwards: the generator keeps its settings for the next start.
        const double before = box->value();
        for (const double end : {box->minimum(), box->maximum()}) {
            box->setValue(end);
            auto *edit = box->findChild<QLineEdit *>();
            const QMargins margins = edit->textMargins();
            // The line edit keeps two pixels of its own at each side of its text.
            const int room = edit->contentsRect().width() - margins.left() - margins.right() - 4;
            QVERIFY2(room >= edit->fontMetrics().horizontalAdvance(edit->text()),
                     qPrintable(QStringLiteral("%1: %2 in %3 px")
                                        .arg(box->objectName(), edit->text())
                                        .arg(room)));
        }
        box->setValue(before);
    }
}

void TestWindowWorkspace::everyThreeMiniaturesFit_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("pinned");
    // Pinned in the other language, then the language changed.
    QTest::addColumn<bool>("switched");
    // The example bench, whose supply on the network has a long resource name.
    QTest::addColumn<bool>("exampleBench");
    const QStringList views {"Power Supply", "Function Generator", "Digital Multimeter",
                             "Digital Oscilloscope"};
    enum Road { Opened, Switched, OnTheExampleBench };
    for (const Road road : {Opened, Switched, OnTheExampleBench}) {
        for (const int font : {0, 1}) {
            for (const char *language : {"en", "ru"}) {
                // Each set of three leaves one view out.
                for (int left = 0; left < views.size(); ++left) {
                    QStringList pinned = views;
                    pinned.removeAt(left);
                    const char *roadName = road == Switched ? " after a language change"
                            : road == OnTheExampleBench     ? " on the example bench"
                                                            : "";
                    QTest::addRow("%s, %s%s, without the %s", font == 1 ? "large" : "standard",
                                  language, roadName, qPrintable(views.at(left).toLower()))
                            << font << QString::fromLatin1(language) << pinned << (road == Switched)
                            << (road == OnTheExampleBench);
                }
            }
        }
    }
}

// On a 1024 x 768 screen any three instruments pinned together stand side by side in the row,
// each with its maximize and close buttons in sight, in either font and language.
void TestWindowWorkspace::everyThreeMiniaturesFit()
{
    QFETCH(int, font);
    QFETCH(QString, language);
    QFETCH(QStringList, pinned);
    QFETCH(bool, switched);
    QFETCH(bool, exampleBench);
    if (exampleBench) {
        qputenv("PRALUNE_SIM_BENCH", EXAMPLE_BENCH);
        QVERIFY(simbench::loadBench(EXAMPLE_BENCH));
    }
    const QString other =
            language == QLatin1String("en") ? QStringLiteral("ru") : QStringLiteral("en");
    const Look look(0, font, switched ? other : language);
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(1024, 768);
    openWorkspace(window, pinned);
    if (QTest::currentTestFailed())
        return;
    if (switched)
        TranslationLoader::instance()->load(language);
    QCOMPARE(window.width(), 1024);
    QCOMPARE(window.findChildren<PinnedWrapFrame *>().size(), 3);
    // A new language reaches the row through several rounds of layout requests; what counts
    // is where the row comes to rest.
    QString cut;
    QTRY_VERIFY2_WITH_TIMEOUT((cut = pinnedRowCut(window)).isEmpty(), qPrintable(cut),
                              reachTimeoutMs);
    // Not a check: the picture for a person to look at, when asked for.
    const QString dir = qEnvironmentVariable("PRALUNE_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        window.grab().save(QStringLiteral("%1/three-miniatures-%2.png")
                                   .arg(dir, QString::fromLatin1(QTest::currentDataTag())));
}

void TestWindowWorkspace::miniatureRangeBoxIsWhole_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<QString>("language");
    for (const int font : {0, 1}) {
        for (const char *language : {"en", "ru"}) {
            QTest::addRow("%s, %s", font == 1 ? "large" : "standard", language)
                    << font << QString::fromLatin1(language);
        }
    }
}

// The multimeter miniature's range box shows each of its ranges whole beside its arrow, in the
// program's faces, in either font and language.
void TestWindowWorkspace::miniatureRangeBoxIsWhole()
{
    QFETCH(int, font);
    QFETCH(QString, language);
    const Look look(0, font, language);
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(1024, 768);
    openWorkspace(window, {"Function Generator", "Digital Multimeter", "Digital Oscilloscope"});
    if (QTest::currentTestFailed())
        return;
    auto *box = window.findChild<DigitalMultimeterPinnedWidget *>()->findChild<QComboBox *>(
            "rangeComboBox");
    QVERIFY(box && box->isVisible() && box->count() > 1);
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.frame = box->hasFrame();
    const int field = box->style()
                              ->subControlRect(QStyle::CC_ComboBox, &option,
                                               QStyle::SC_ComboBoxEditField, box)
                              .width();
    const QFontMetrics metrics = box->fontMetrics();
    QStringList cut;
    for (int i = 0; i < box->count(); ++i) {
        const QString entry = box->itemText(i);
        if (std::max(metrics.horizontalAdvance(entry), metrics.boundingRect(entry).width()) > field)
            cut << QStringLiteral("\"%1\" in %2 px").arg(entry).arg(field);
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
}

// The generator's card on the Instruments page is a picture of its miniature before any
// resource has filled it: its frequency boxes, still on the form's own range, must not shrink
// to a fraction of what the miniature shows once it is pinned.
void TestWindowWorkspace::generatorCardKeepsItsFrequencyBoxes()
{
    const Look look(0, 0, QStringLiteral("en"));
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(1024, 768);
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    QCoreApplication::processEvents();
    window.grab();
    // A card paints a miniature that is never shown; the pinned one is shown in the row.
    const auto boxWidths = [](bool shown) {
        QVector<int> widths;
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *pinned = qobject_cast<FunctionGeneratorPinnedWidget *>(widget);
            if (pinned && pinned->isVisible() == shown)
                widths << pinned->findChild<QDoubleSpinBox *>("frequencyChannel1DoubleSpinBox")
                                  ->width();
        }
        return widths;
    };
    const QVector<int> card = boxWidths(false);
    QCOMPARE(card.size(), 1);
    openWorkspace(window, {"Function Generator"});
    if (QTest::currentTestFailed())
        return;
    const QVector<int> pinned = boxWidths(true);
    QCOMPARE(pinned.size(), 1);
    QVERIFY2(
            card.first() * 10 >= pinned.first() * 9,
            qPrintable(QStringLiteral("card %1, pinned %2").arg(card.first()).arg(pinned.first())));
}

void TestWindowWorkspace::cardsShowTheirNumbers_data()
{
    QTest::addColumn<int>("theme");
    QTest::newRow("dark") << 0;
    QTest::newRow("light") << 1;
}

// Every number box in the picture of every card on the Instruments page shows its number, the
// boxes of a miniature no resource has filled yet included.
void TestWindowWorkspace::cardsShowTheirNumbers()
{
    QFETCH(int, theme);
    const Look look(theme, 0, QStringLiteral("en"));
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(1024, 768);
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    QCoreApplication::processEvents();
    const auto cards = window.findChildren<PinnedViewMiniatureButton *>();
    QCOMPARE(cards.size(), possibleResources());
    QStringList missing;
    int boxes = 0;
    for (PinnedViewMiniatureButton *card : cards) {
        QVERIFY(card->isVisible());
        // Painting the card lays its miniature out at the picture's size.
        const CardPicture picture = paintCard(card);
        QWidget *pinned = picture.miniature;
        QVERIFY(pinned);
        QVERIFY2(!picture.place.isEmpty(), pinned->metaObject()->className());
        for (QDoubleSpinBox *box : pinned->findChildren<QDoubleSpinBox *>()) {
            if (!box->isVisibleTo(pinned))
                continue;
            ++boxes;
            const QLineEdit *edit = box->findChild<QLineEdit *>();
            // Inside the line edit's own two pixels of margin, clear of the box's frame.
            const QRect field = QRect(edit->mapTo(pinned, QPoint(0, 0)), edit->size())
                                        .translated(picture.place.topLeft())
                                        .adjusted(2, 2, -2, -2);
            const QString text = box->prefix() + box->textFromValue(box->value()) + box->suffix();
            const QString cut = digitsMissing(picture.card, field, text, edit->fontMetrics());
            if (!cut.isEmpty())
                missing << QStringLiteral("%1 on %2: %3")
                                   .arg(box->objectName(), pinned->metaObject()->className(), cut);
        }
    }
    QVERIFY(boxes > 0);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestWindowWorkspace)
#include "tst_windowworkspace.moc"
