#include "app/options.h"
#include "app/themestylesheet.h"
#include "app/translationloader.h"
#include "assets/assets.h"
#include "resources/resourcehx2.h"
#include "resources/resourcestate.h"
#include "support/mainwindowchecks.h"
#include "support/testview.h"
#include "ui/pinnedcollectionwidget.h"
#include "ui/pinnedviewminiaturebutton.h"
#include "ui/pinnedwrapframe.h"
#include "ui/viewbase/measurementsbutton.h"
#include "views/oscilloscope/digitaloscilloscopepinnedwidget.h"
#include "views/oscilloscope/digitaloscilloscopeview.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <memory>

using ViewPtr = std::shared_ptr<ViewInterface>;

namespace {
QPushButton *frameButton(QWidget *frame, const char *name)
{
    return frame->findChild<QPushButton *>(QLatin1String(name));
}

QList<PinnedWrapFrame *> frames(PinnedCollectionWidget &row)
{
    return row.findChildren<PinnedWrapFrame *>();
}

// The texts a miniature shows: its labels' and its measurement buttons' names.
QStringList textsShown(QWidget *miniature)
{
    QStringList texts;
    for (QWidget *child : miniature->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(miniature))
            continue;
        if (auto *label = qobject_cast<QLabel *>(child))
            texts << label->text();
        else if (auto *button = qobject_cast<MeasurementsButton *>(child))
            texts << button->measurementName();
    }
    return texts;
}

// The colour each measurement button of an oscilloscope's miniature is marked in, as drawn:
// a channel's colour of either theme or the grey of an instrument in error.
QStringList marksOf(QWidget *miniature)
{
    std::vector<QColor> known = DigitalOscilloscopePinnedWidget::channelColorsDark();
    for (const QColor &colour : DigitalOscilloscopePinnedWidget::channelColorsLight())
        known.push_back(colour);
    known.push_back(QColor(0x9E, 0x9E, 0x9E));
    QStringList marks;
    for (auto *button : miniature->findChildren<MeasurementsButton *>()) {
        if (button->size().isEmpty())
            button->resize(button->sizeHint());
        const QImage image = button->grab().toImage();
        QString mark = QStringLiteral("none");
        for (int y = 0; y < image.height() && mark == QLatin1String("none"); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                if (std::find(known.begin(), known.end(), colour) != known.end()) {
                    mark = colour.name();
                    break;
                }
            }
        }
        marks << mark;
    }
    return marks;
}

// The theme as the Settings page switches it while the program runs.
void switchTheme(int theme)
{
    Options options = load_from_cache();
    options.color_theme = theme;
    save_to_cache(options);
    applyThemeStyleSheet(theme, options.font_type);
    QCoreApplication::processEvents();
}
} // namespace

class TestPinnedWidgets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        initPraluneAssets();
        qRegisterMetaType<ViewPtr>();
    }
    void frameCaption_data();
    void frameCaption();
    void longCaptionInItsButton_data();
    void longCaptionInItsButton();
    void captionRoomWhateverTheMiniature_data();
    void captionRoomWhateverTheMiniature();
    void frameButtons();
    void frameErrorState();
    void pinningTwiceKeepsOneFrame();
    void removingRemapsLaterFrames();
    void maximizeHidesFrameFirst();
    void failedViewStartsRed();
    void borders();
    void narrowRowScrolls();
    void viewsKeepTheirPinnedWidgets();
    void miniaturePixmapHeight();
    void miniatureShowsOnlyTheChosen_data();
    void miniatureShowsOnlyTheChosen();
    void cardMarksFollowALiveThemeSwitch_data();
    void cardMarksFollowALiveThemeSwitch();
};

void TestPinnedWidgets::frameCaption_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("caption");
    QTest::newRow("two lines") << "KT220 SIM::1::INSTR 1\nsecond line"
                               << "KT220 SIM::1::INSTR 1";
    QTest::newRow("empty") << QString() << QString();
}

void TestPinnedWidgets::frameCaption()
{
    QFETCH(QString, description);
    QFETCH(QString, caption);
    PinnedWrapFrame frame(new QWidget, description);
    QCOMPARE(frame.elidedDescription(10000), caption);
    QCOMPARE(frameButton(&frame, "descriptionPushButton")->toolTip(), description);
    if (!caption.isEmpty()) {
        const QString elided = frame.elidedDescription(40);
        QVERIFY(elided.size() < caption.size());
        QVERIFY(elided.endsWith(QChar(0x2026)));
    }
}

void TestPinnedWidgets::longCaptionInItsButton_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    for (const int font : {0, 1}) {
        for (const char *language : {"en", "ru"}) {
            // The widths a miniature takes in a row of three from 1024 px on, and one alone.
            for (const int width : {250, 300, 340, 600})
                QTest::addRow("%s, %s, %d px", font == 0 ? "standard" : "large", language, width)
                        << font << QString::fromLatin1(language) << width;
        }
    }
}

// A supply on the network has a name longer than its miniature's caption: the caption ends in
// an ellipsis inside the room its button paints text in, in either font and language, its tool
// tip whole.
void TestPinnedWidgets::longCaptionInItsButton()
{
    QFETCH(int, font);
    QFETCH(QString, language);
    QFETCH(int, width);
    QVERIFY(registerPraluneFonts());
    QVERIFY(applyThemeStyleSheet(1, font));
    TranslationLoader::instance()->load(language);
    const auto reset = qScopeGuard([] {
        qApp->setStyleSheet(QString());
        TranslationLoader::instance()->load(QStringLiteral("en"));
    });
    QWidget row;
    auto *frame = new PinnedWrapFrame(new QWidget, "KT220:TCPIP0::192.168.1.20::INSTR/1", &row);
    frame->resize(width, 120);
    row.resize(width, 120);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QCoreApplication::processEvents();
    const QStringList cut = captionsCut(row);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    QCOMPARE(frameButton(frame, "descriptionPushButton")->toolTip(),
             QStringLiteral("KT220:TCPIP0::192.168.1.20::INSTR/1"));
}

void TestPinnedWidgets::captionRoomWhateverTheMiniature_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<int>("miniature");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("whole");
    const QString name = QStringLiteral("HX9 VXI0::1::INSTR 3\nsecond line");
    const QString network =
            QStringLiteral("KT220:TCPIP0::192.168.1.20::INSTR/1 on the bench network");
    for (const int font : {0, 1}) {
        const char *size = font == 0 ? "standard" : "large";
        // An oscilloscope with no measurement chosen shows a miniature of no width.
        QTest::addRow("%s, empty miniature, short caption", size) << font << 0 << name << true;
        QTest::addRow("%s, empty miniature, long caption", size) << font << 0 << network << false;
        QTest::addRow("%s, empty miniature, no caption", size) << font << 0 << QString() << true;
        QTest::addRow("%s, wide miniature, short caption", size) << font << 400 << name << true;
        QTest::addRow("%s, wide miniature, long caption", size) << font << 400 << network << false;
    }
}

// The frame keeps room for its caption, elided as the others are, whatever its miniature's
// width: a narrow miniature no longer leaves a caption of no width, and a wide one keeps its
// own width, as with no caption at all.
void TestPinnedWidgets::captionRoomWhateverTheMiniature()
{
    QFETCH(int, font);
    QFETCH(int, miniature);
    QFETCH(QString, description);
    QFETCH(bool, whole);
    QVERIFY(registerPraluneFonts());
    QVERIFY(applyThemeStyleSheet(1, font));
    const auto reset = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    const auto place = [miniature](QWidget &row, const QString &caption) {
        auto *layout = new QHBoxLayout(&row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *content = new QWidget;
        content->setMinimumSize(miniature, 40);
        auto *frame = new PinnedWrapFrame(content, caption);
        layout->addWidget(frame);
        layout->addStretch(1);
        row.resize(1000, 150);
        row.show();
        return frame;
    };
    QWidget row;
    PinnedWrapFrame *frame = place(row, description);
    QWidget bare;
    PinnedWrapFrame *uncaptioned = place(bare, QString());
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QVERIFY(QTest::qWaitForWindowExposed(&bare));
    QCoreApplication::processEvents();

    const QString caption = frameButton(frame, "descriptionPushButton")->text();
    const QString firstLine = description.section(QLatin1Char('\n'), 0, 0);
    if (!description.isEmpty()) {
        const QStringList cut = captionsCut(row);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }
    if (whole) {
        QCOMPARE(caption, firstLine);
    } else {
        QVERIFY2(caption.endsWith(QChar(0x2026)), qPrintable(caption));
        // Enough of its start to tell the instruments apart.
        QVERIFY2(caption.size() > 12, qPrintable(caption));
    }
    if (miniature > 0 || description.isEmpty())
        QCOMPARE(frame->width(), uncaptioned->width());
    else
        QVERIFY(frame->width() > uncaptioned->width());
    QCOMPARE(frame->minimumSizeHint().width(), frame->width());
}

void TestPinnedWidgets::frameButtons()
{
    PinnedWrapFrame frame(new QWidget, "a");
    QSignalSpy hide(&frame, &PinnedWrapFrame::hideClicked);
    QSignalSpy maximize(&frame, &PinnedWrapFrame::maximizeClicked);
    frameButton(&frame, "hideButton")->click();
    frameButton(&frame, "maximaizeButton")->click();
    frameButton(&frame, "descriptionPushButton")->click();
    QCOMPARE(hide.count(), 1);
    QCOMPARE(maximize.count(), 2);
    QVERIFY(!frameButton(&frame, "hideButton")->icon().isNull());
    QCOMPARE(frameButton(&frame, "hideButton")->toolTip(), QString("Close device"));
}

void TestPinnedWidgets::frameErrorState()
{
    PinnedWrapFrame frame(new QWidget, "a");
    frame.setErrorState(QStringLiteral("The connection for the given session has been lost."));
    // Its buttons still expand the view, where the reason stands in the strip, or close it.
    QVERIFY(frame.isEnabled());
    frame.resize(200, 80);
    QVERIFY2(redShare(&frame) > 0.3, qPrintable(QString::number(redShare(&frame))));
    QCOMPARE(frame.toolTip(),
             QStringLiteral("Instrument error: The connection for the given session has been "
                            "lost. Restart the program to use the instrument again."));
    QVERIFY(frameButton(&frame, "descriptionPushButton")->toolTip().startsWith("a\n\nInstrument"));
    QVERIFY(frame.styleSheet().contains("#F44336"));
    QVERIFY(!frame.styleSheet().contains("#b0b0c0"));
    frame.setSticky(2);
    QCOMPARE(frame.stickDirection(), 2);
    QCOMPARE(frame.property("stickDirection").toInt(), 2);
    QVERIFY(frame.styleSheet().contains("#F44336"));
}

void TestPinnedWidgets::pinningTwiceKeepsOneFrame()
{
    PinnedCollectionWidget row;
    row.resize(800, 120);
    row.show();
    QVERIFY(row.findChild<QFrame *>("mockFrame")->isVisible());
    const ViewPtr view = std::make_shared<TestView>();
    QVERIFY(row.pin(view));
    row.hidePinnedView(view);
    QVERIFY(!frames(row).first()->isVisible());
    QVERIFY(row.pin(view));
    QCOMPARE(frames(row).size(), 1);
    QCOMPARE(row.count(), 1);
    QVERIFY(frames(row).first()->isVisible());
}

void TestPinnedWidgets::removingRemapsLaterFrames()
{
    PinnedCollectionWidget row;
    const ViewPtr a = std::make_shared<TestView>(), b = std::make_shared<TestView>(),
                  c = std::make_shared<TestView>();
    row.pin(a);
    row.pin(b);
    row.pin(c);
    QWidget *thirdFrame = c->pinnedUserInterface()->parentWidget()->parentWidget();
    row.removePinnedView(b);
    row.removePinnedView(std::make_shared<TestView>()); // not here: ignored
    QCOMPARE(row.count(), 2);
    QSignalSpy hide(&row, &PinnedCollectionWidget::aboutToHide);
    frameButton(thirdFrame, "hideButton")->click();
    QCOMPARE(hide.count(), 1);
    QCOMPARE(hide.first().first().value<ViewPtr>(), c);
}

void TestPinnedWidgets::maximizeHidesFrameFirst()
{
    PinnedCollectionWidget row;
    row.show();
    const ViewPtr view = std::make_shared<TestView>();
    row.pin(view);
    PinnedWrapFrame *frame = frames(row).first();
    bool visibleAtSignal = true;
    connect(&row, &PinnedCollectionWidget::aboutToMaximize, this,
            [&] { visibleAtSignal = frame->isVisible(); });
    frameButton(frame, "descriptionPushButton")->click();
    QVERIFY(!visibleAtSignal);
}

void TestPinnedWidgets::failedViewStartsRed()
{
    PinnedCollectionWidget row;
    const ViewPtr later = std::make_shared<TestView>();
    row.pin(later);
    later->proccessError();
    QVERIFY(!later->pinnedUserInterface()->isEnabled());
    QVERIFY2(redShare(frames(row).first()) > 0.3,
             qPrintable(QString::number(redShare(frames(row).first()))));
}

void TestPinnedWidgets::borders()
{
    PinnedCollectionWidget row;
    row.resize(2000, 120);
    row.show();
    const ViewPtr a = std::make_shared<TestView>(), b = std::make_shared<TestView>();
    row.pin(a);
    QCOMPARE(frames(row).first()->stickDirection(), 1); // mock frame fills the rest
    row.pin(b);
    QCOMPARE(frames(row).at(0)->stickDirection(), 1);
    QCOMPARE(frames(row).at(1)->stickDirection(), 0);
    row.resize(100, 120); // no room: the last leans on the right edge
    QVERIFY(!row.findChild<QFrame *>("mockFrame")->isVisible());
    QCOMPARE(frames(row).at(1)->stickDirection(), 2);
    row.hidePinnedView(b); // a hidden frame is neither first nor last
    QCOMPARE(frames(row).at(0)->stickDirection(),
             row.findChild<QFrame *>("mockFrame")->isVisible() ? 1 : 3);
}

// Frames that do not fit scroll sideways instead of widening the row, and so the window; the
// row reserves the scroll bar's height, so the frames keep theirs.
void TestPinnedWidgets::narrowRowScrolls()
{
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *row = new PinnedCollectionWidget;
    layout->addStretch(1); // the row stands at the page's foot at its own height
    layout->addWidget(row);
    page.resize(1000, 200);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    std::vector<ViewPtr> views;
    for (int i = 0; i < 3; ++i) {
        views.push_back(std::make_shared<TestView>());
        row->pin(views.back());
    }
    QCoreApplication::processEvents();
    int framesWidth = 0;
    for (PinnedWrapFrame *frame : frames(*row))
        framesWidth += frame->minimumSizeHint().width();
    QVERIFY(framesWidth > 300);
    const int frameHeight = frames(*row).first()->height();
    QVERIFY(row->minimumSizeHint().width() < framesWidth / 2);
    // With room the frames stand side by side, no bar shown.
    auto *area = row->findChild<QScrollArea *>();
    QVERIFY(area);
    QVERIFY(!area->horizontalScrollBar()->isVisible());

    page.resize(framesWidth / 2, 200);
    QCoreApplication::processEvents();
    QCOMPARE(page.width(), framesWidth / 2);
    QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
    // The bar lies below the frames, not over their foot.
    PinnedWrapFrame *first = frames(*row).first();
    QCOMPARE(first->height(), frameHeight);
    QVERIFY(first->mapTo(area->viewport(), QPoint(0, first->height())).y()
            <= area->viewport()->height());
    // The last frame's close button can be scrolled into sight.
    QPushButton *close = frameButton(frames(*row).last(), "hideButton");
    area->ensureWidgetVisible(close);
    const QRect shown(close->mapTo(&page, QPoint(0, 0)), close->size());
    QVERIFY(page.rect().contains(shown));
}

void TestPinnedWidgets::viewsKeepTheirPinnedWidgets()
{
    const ViewPtr view = std::make_shared<TestView>();
    QPointer<QWidget> pinned = view->pinnedUserInterface();
    {
        PinnedCollectionWidget row;
        row.pin(view);
        row.removePinnedView(view);
        QVERIFY(!pinned->parent());
        row.pin(view);
        row.clear();
        QVERIFY(!pinned->parent());
        row.pin(view);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(pinned);
    QVERIFY(!pinned->parent());
}

void TestPinnedWidgets::miniaturePixmapHeight()
{
    const ViewPtr view = std::make_shared<TestView>();
    const int own = view->pinnedUserInterface()->sizeHint().height();
    PinnedViewMiniatureButton button(view, "caption");
    QCOMPARE(button.pinnedWidgetPixmapHeight(), own);
    button.setPinnedWidgetPixmapHeight(own + 40);
    QCOMPARE(button.pinnedWidgetPixmapHeight(), own + 40);
    button.setPinnedWidgetPixmapHeight(0);
    QCOMPARE(button.pinnedWidgetPixmapHeight(), own);
    button.setPinnedWidgetPixmapHeight(-5);
    QCOMPARE(button.pinnedWidgetPixmapHeight(), own);
    const QSize hint = button.sizeHint();
    QVERIFY(hint.height() > own);
    QCOMPARE(button.sizeHint(), hint);
    // A taller picture makes a taller card, a larger font a larger one.
    button.setPinnedWidgetPixmapHeight(own + 100);
    QCOMPARE(button.sizeHint(), hint + QSize(0, 100));
    QFont large = button.font();
    large.setPointSize(large.pointSize() * 2);
    button.setFont(large);
    QVERIFY(button.sizeHint().height() > hint.height() + 100);
}

void TestPinnedWidgets::miniatureShowsOnlyTheChosen_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("restored") << "restored";
    QTest::newRow("pinned") << "pinned";
    QTest::newRow("arrangement") << "arrangement";
}

// An oscilloscope with no measurement chosen on any channel: its miniature shows none, and none
// of the texts its form was drawn with, whether its resource comes back with that choice stored
// (at start, or an arrangement that maximizes the view before it is pinned) or the choice is
// made on the panel of a view whose miniature already showed measurements.
void TestPinnedWidgets::miniatureShowsOnlyTheChosen()
{
    QFETCH(QString, road);
    const DigitalOscilloscopeView::EvaluationLists none(3);
    ResourceHX2 chosen;
    chosen.configureEvaluationTypes(none);
    const ResourceState stored = chosen.storeState();

    const auto view = std::make_shared<DigitalOscilloscopeView>();
    auto scope = std::make_shared<ResourceHX2>();
    std::shared_ptr<ResourceInterface> resource = scope;
    if (road == "pinned") {
        // The selection page's card made the miniature, with the first measurements.
        QVERIFY(!textsShown(view->pinnedUserInterface()).isEmpty());
        view->setResource(resource);
        view->fullScreenUserInterface();
        view->setEvaluationTypes(none);
    } else {
        scope->restoreState(stored);
        view->setResource(resource);
        if (road == "arrangement")
            view->fullScreenUserInterface();
    }
    QCOMPARE(view->evaluationTypes(), none);

    PinnedCollectionWidget row;
    row.resize(800, 120);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QVERIFY(row.pin(view));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QWidget *miniature = view->pinnedUserInterface();
    QVERIFY(miniature->isVisible());
    const QStringList shown = textsShown(miniature);
    QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QStringLiteral(", "))));
}

void TestPinnedWidgets::cardMarksFollowALiveThemeSwitch_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("inError");
    QTest::newRow("card, dark to light") << 0 << 1 << false;
    QTest::newRow("card, light to dark") << 1 << 0 << false;
    // The panel marks an instrument in error grey whatever the theme; its miniature too.
    QTest::newRow("in error with its panel, dark to light") << 0 << 1 << true;
}

// The selection page's oscilloscope card, made in one theme and switched live to another, marks
// its measurements in the channel colours of a card made in the new theme; a miniature whose
// panel has greyed it out stays grey.
void TestPinnedWidgets::cardMarksFollowALiveThemeSwitch()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, inError);
    QVERIFY(registerPraluneFonts());
    const Look look(from, 0, QStringLiteral("en"));
    QVERIFY(look.applied);
    const auto view = std::make_shared<DigitalOscilloscopeView>();
    const ViewPtr shared = view;
    PinnedViewMiniatureButton card(shared, QStringLiteral("HX2 VXI0::1::INSTR 1"));
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    if (inError) {
        auto scope = std::make_shared<ResourceHX2>();
        std::shared_ptr<ResourceInterface> resource = scope;
        view->setResource(resource);
        view->fullScreenUserInterface();
        scope->setError();
    }
    const QStringList before = marksOf(view->pinnedUserInterface());
    QVERIFY(!before.isEmpty());
    if (inError)
        QCOMPARE(before.first(), QStringLiteral("#9e9e9e"));

    switchTheme(to);
    const QStringList switched = marksOf(view->pinnedUserInterface());
    if (inError) {
        QCOMPARE(switched, before);
        return;
    }
    const auto fresh = std::make_shared<DigitalOscilloscopeView>();
    const QStringList expected = marksOf(fresh->pinnedUserInterface());
    QVERIFY(expected != before);
    QCOMPARE(switched, expected);
}

QTEST_MAIN(TestPinnedWidgets)
#include "tst_pinnedwidgets.moc"
