#include "surveychecks.h"
#include "surveyreadings.h"

#include "app/arrangementscollection.h"
#include "app/arrangementstate.h"
#include "app/options.h"
#include "app/startup.h"
#include "app/themestylesheet.h"
#include "app/translationloader.h"
#include "resources/resourceinterface.h"
#include "support/mainwindowchecks.h"
#include "ui/activeviewcollection.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/pinnedwrapframe.h"
#include "ui/pralunewindow.h"
#include "ui/settingscontentwidget.h"
#include "ui/viewbase/measurementsbutton.h"
#include "ui/viewbase/viewinterface.h"
#include "views/multimeter/digitalmultimeterpinnedwidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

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

    // What the walk does at a size after its roads: with every view open the language switched
    // and back; every measurement chosen and the font switched and back, as the Settings page
    // puts another font on the running window; the multimeter's every function's ranges. Not
    // looking, it leaves the window as the walk leaves it for the next size.
    void switchAndBack(bool looking)
    {
        const auto lookOrSettle = [&](const QString &state) {
            if (looking)
                look(state);
            else
                settle();
        };
        arrange(QStringList {m_kind + "*"} + others);
        TranslationLoader::instance()->load(m_language == "en" ? "ru" : "en");
        lookOrSettle(QStringLiteral("after a language change"));
        TranslationLoader::instance()->load(m_language);
        settle();
        if (measures()) {
            chooseEveryMeasurement();
            if (looking)
                look(QStringLiteral("every measurement chosen"));
            applyThemeStyleSheet(m_theme, 1 - m_font);
            settle();
            applyThemeStyleSheet(m_theme, m_font);
            lookOrSettle(QStringLiteral("after a font change and back"));
        }
        if (m_kind == kinds.at(1)) {
            arrange({m_kind + "*", others.at(0)});
            lookAtEachFunctionsRanges();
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
    found << stripRowsApart(window) << stripsOutOfOrder(window) << bandBesideThePage(window);
    found << miniaturesOutsideTheRow(window) << captionsCut(window);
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
    // eachSize: a row for each size, which the column "size" gives.
    static void addRows(bool eachSize = false);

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

void TestWhatAUserSees::addRows(bool eachSize)
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("font");
    QTest::addColumn<QString>("kind");
    if (eachSize)
        QTest::addColumn<int>("size");
    for (const int theme : {0, 1}) {
        for (const char *language : {"en", "ru"}) {
            for (const int font : {0, 1}) {
                for (const QString &kind : kinds) {
                    const QString tag =
                            QStringLiteral("%1, %2, %3, %4")
                                    .arg(theme == 0 ? "dark" : "light", QLatin1String(language),
                                         font == 0 ? "standard" : "large",
                                         kind.section(' ', -1).toLower());
                    if (!eachSize) {
                        QTest::newRow(qPrintable(tag))
                                << theme << QString::fromLatin1(language) << font << kind;
                        continue;
                    }
                    for (int size = 0; size < sizes.size(); ++size)
                        QTest::addRow("%s, %d x %d", qPrintable(tag), sizes.at(size).width(),
                                      sizes.at(size).height())
                                << theme << QString::fromLatin1(language) << font << kind << size;
                }
            }
        }
    }
}

// A row per size as well: the walk through every size takes a minute or more under the
// sanitizers.
void TestWhatAUserSees::whatAUserSees_data()
{
    addRows(true);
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
    QFETCH(int, size);
    Survey survey(theme, font, language, kind, m_standardGlyphs);
    survey.start();
    if (QTest::currentTestFailed())
        return;
    PraluneWindow &window = survey.window();
    // Each size is reached as one walk through the sizes reaches it: by shrinking the window in
    // use from size to size, as the walk at the size before leaves it, its live language and font
    // switches and back included. What those switches leave of the sizes before it, they would
    // leave again.
    for (int before = 0; before < size; ++before) {
        window.resize(sizes.at(before));
        settle();
    }
    if (size > 0)
        survey.switchAndBack(false);
    if (QTest::currentTestFailed())
        return;
    window.resize(sizes.at(size));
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

    survey.switchAndBack(true);
    if (QTest::currentTestFailed())
        return;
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
        // A user clicks the row once it is on the screen: the list may be laid out after the
        // buttons beside it.
        QTRY_VERIFY(list->viewport()->rect().contains(list->visualRect(last).center()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(last).center());
        QVERIFY(list->selectionModel()->isRowSelected(last.row(), last.parent()));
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
