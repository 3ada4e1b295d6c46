/*
 * Exercises the oscilloscope's pinned miniature, a grid of measurement buttons fed by
 * setEvaluationValues with one list of evaluation types and one value map per channel. Helpers
 * read the grid back into a map keyed by row and column, so every name, cell or pointer list comes
 * in row-major order. flushDeletions runs deferred deletions first wherever a hand-over may have
 * replaced buttons. The slots check how many buttons are kept, where they land and what they read,
 * that repeated hand-overs neither repaint nor relayout, and that buttons survive a changed split.
 * They also cover channel colours, language change and rendering without data.
 */
#include "app/options.h"
#include "app/translationloader.h"
#include "assets/assets.h"
#include "ui/viewbase/measurementsbutton.h"
#include "views/oscilloscope/digitaloscilloscopepinnedwidget.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>

#include <map>
#include <utility>

namespace {

using Lists = DigitalOscilloscopePinnedWidget::EvaluationLists;
using Values = DigitalOscilloscopePinnedWidget::EvaluationValues;
using Cell = std::pair<int, int>;

// Casts plain ints to EvaluationType so rows can be written as numbers. In these rows 1, 6, 3 and
// 16 are the types whose buttons read Ampl, Mean, RMS and Freq.
std::vector<EvaluationType> list(std::initializer_list<int> types)
{
    std::vector<EvaluationType> result;
    for (int type : types)
        result.push_back(static_cast<EvaluationType>(type));
    return result;
}

Lists lists(std::initializer_list<std::initializer_list<int>> all)
{
    Lists result;
    for (const auto &types : all)
        result.push_back(list(types));
    return result;
}

// Looks the grid up by its object name on each call.
QGridLayout *gridOf(DigitalOscilloscopePinnedWidget &pinned)
{
    return pinned.findChild<QGridLayout *>("gridLayout");
}

// The buttons in the grid by cell; widgets waiting for deletion are no longer in it.
std::map<Cell, MeasurementsButton *> buttonsOf(DigitalOscilloscopePinnedWidget &pinned)
{
    // std::map orders the cells by row, then column: (0,0), (0,2), (1,0), (1,2). That fixes the
    // order of every name, cell and pointer list below.
    std::map<Cell, MeasurementsButton *> cells;
    QGridLayout *grid = gridOf(pinned);
    for (int i = 0; i < grid->count(); ++i) {
        if (auto *button = qobject_cast<MeasurementsButton *>(grid->itemAt(i)->widget())) {
            int row = 0, column = 0, rows = 0, columns = 0;
            // Only row and column are used; the spans are read because getItemPosition fills all
            // four.
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            cells[{row, column}] = button;
        }
    }
    return cells;
}

QStringList namesOf(DigitalOscilloscopePinnedWidget &pinned)
{
    QStringList names;
    for (const auto &cell : buttonsOf(pinned))
        names << cell.second->measurementName();
    return names;
}

QList<Cell> cellsOf(DigitalOscilloscopePinnedWidget &pinned)
{
    QList<Cell> cells;
    for (const auto &cell : buttonsOf(pinned))
        cells << cell.first;
    return cells;
}

// Kept as QPointer so a later check can see which of these buttons were deleted.
QList<QPointer<MeasurementsButton>> pointersOf(DigitalOscilloscopePinnedWidget &pinned)
{
    QList<QPointer<MeasurementsButton>> pointers;
    for (const auto &cell : buttonsOf(pinned))
        pointers << cell.second;
    return pointers;
}

// Paint and layout requests a widget receives.
class EventCounter : public QObject
{
public:
    int paints = 0;
    int layouts = 0;

protected:
    // Counts and then passes every event on by returning false, so the widget behaves as without
    // the filter.
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        layouts += event->type() == QEvent::LayoutRequest;
        return false;
    }
};

// Runs only the pending deferred deletions, so buttons a hand-over dropped leave the grid before
// it is read.
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The LanguageChange event is sent synchronously, so the widget has retranslated by the time this
// returns.
void switchLanguage(QWidget &widget, const QString &language)
{
    TranslationLoader::instance()->load(language);
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&widget, &change);
}

// The same four types for each of two channels.
const Lists defaultHandOver = lists({{1, 6, 3, 16}, {1, 6, 3, 16}});

} // namespace

// Registered so QFETCH can carry these types through the data tables.
Q_DECLARE_METATYPE(Lists)
Q_DECLARE_METATYPE(QList<Cell>)

class TestDigitalOscilloscopePinnedWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Test mode keeps QStandardPaths away from the user's own settings.
        QStandardPaths::setTestModeEnabled(true);
        initPraluneAssets();
    }

    // getResizedCount trims the lists so that no expected row totals more than four buttons. Four
    // each become two each, one and six become one and three, and three lists of two keep the
    // first whole and one from each other list. No lists give none.
    void resizedCount_data()
    {
        QTest::addColumn<Lists>("types");
        QTest::addColumn<Lists>("shown");
        QTest::newRow("within the limit") << lists({{1}, {2, 3}}) << lists({{1}, {2, 3}});
        QTest::newRow("four each") << defaultHandOver << lists({{1, 6}, {1, 6}});
        QTest::newRow("one and six") << lists({{1}, {2, 3, 4, 5, 6, 7}}) << lists({{1}, {2, 3, 4}});
        QTest::newRow("three lists")
                << lists({{1, 2}, {3, 4}, {5, 6}}) << lists({{1, 2}, {3}, {5}});
        QTest::newRow("empty first list")
                << lists({{}, {2, 3, 4, 5, 6}, {7}}) << lists({{}, {2, 3, 4}, {7}});
        QTest::newRow("none") << Lists() << Lists();
    }
    void resizedCount()
    {
        QFETCH(Lists, types);
        QFETCH(Lists, shown);
        DigitalOscilloscopePinnedWidget pinned;
        QCOMPARE(pinned.getResizedCount(types), shown);
    }

    // Buttons fill in order across the lists, down column 0's two rows and then column 2. The
    // default's two lists, trimmed to Ampl and Mean each, give Ampl then Mean in both columns. One
    // and two give Ampl, Mean, then Freq at (0,2). With four lists only Ampl and Mean appear.
    void handOverPlacesButtons_data()
    {
        QTest::addColumn<Lists>("types");
        QTest::addColumn<QList<Cell>>("cells");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("default") << defaultHandOver << QList<Cell>({{0, 0}, {0, 2}, {1, 0}, {1, 2}})
                                 << QStringList({"Ampl", "Ampl", "Mean", "Mean"});
        QTest::newRow("one and two")
                << lists({{1}, {6, 16}}) << QList<Cell>({{0, 0}, {0, 2}, {1, 0}})
                << QStringList({"Ampl", "Freq", "Mean"});
        QTest::newRow("more lists than channels")
                << lists({{1}, {}, {6}, {3}}) << QList<Cell>({{0, 0}, {1, 0}})
                << QStringList({"Ampl", "Mean"});
    }
    void handOverPlacesButtons()
    {
        QFETCH(Lists, types);
        QFETCH(QList<Cell>, cells);
        QFETCH(QStringList, names);
        DigitalOscilloscopePinnedWidget pinned;
        pinned.setEvaluationValues(types, {});
        // Deletions run before reading, so only buttons still in the grid are counted.
        flushDeletions();
        QCOMPARE(cellsOf(pinned), cells);
        QCOMPARE(namesOf(pinned), names);
        // No button brings a label, and each button carries the measurementsButton property and a
        // 5 by 5 icon.
        QVERIFY(pinned.findChildren<QLabel *>().isEmpty());
        for (const auto &cell : buttonsOf(pinned)) {
            QVERIFY(cell.second->property("measurementsButton").toBool());
            QCOMPARE(cell.second->iconSize(), QSize(5, 5));
        }
    }

    void valuesAndUnits()
    {
        DigitalOscilloscopePinnedWidget pinned;
        // Three lists against two maps, and a map without the second type.
        pinned.setEvaluationValues(lists({{1}, {6, 16}, {3}}),
                                   {{{EvaluationAmplitude, 1.5}}, {{EvaluationMean, -0.25}}});
        // Three lists give four buttons, and maps pair with lists by index. List 0 reads 1.5 for
        // amplitude and list 1 reads -0.25 for mean. A type with no value, such as frequency in
        // list 1 or anything in list 2, shows 0.0.
        const auto cells = buttonsOf(pinned);
        QCOMPARE(int(cells.size()), 4);
        const MeasurementsButton *amplitude = cells.at({0, 0});
        QCOMPARE(amplitude->valueText(), amplitude->createValueFormatString(1.5));
        // The unit follows the type: V here, Hz for frequency below.
        QVERIFY(amplitude->valueText().endsWith("V"));
        const MeasurementsButton *mean = cells.at({1, 0});
        QCOMPARE(mean->valueText(), mean->createValueFormatString(-0.25));
        const MeasurementsButton *frequency = cells.at({0, 2});
        QCOMPARE(frequency->measurementName(), QString("Freq"));
        QCOMPARE(frequency->valueText(), frequency->createValueFormatString(0.0));
        QVERIFY(frequency->valueText().endsWith("Hz"));
        const MeasurementsButton *math = cells.at({1, 2});
        QCOMPARE(math->valueText(), math->createValueFormatString(0.0));
    }

    // The acquisition cycle hands the same selection over with every frame: the miniature is
    // laid out and painted again only when what it shows changes.
    void unchangedHandOverPaintsNothing()
    {
        DigitalOscilloscopePinnedWidget pinned;
        pinned.show();
        const Lists shown = lists({{1, 6}, {16}});
        pinned.setEvaluationValues(shown, {{{EvaluationAmplitude, 1.5}}});
        // The layout and the painting it starts settle over a few rounds of posted events.
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents();
        // Filters go on only after settling, so only what the next hand-overs cause is counted.
        EventCounter events;
        pinned.installEventFilter(&events);
        const auto buttons = buttonsOf(pinned);
        for (const auto &cell : buttons)
            cell.second->installEventFilter(&events);

        // An identical hand-over must cause neither a paint nor a layout request.
        pinned.setEvaluationValues(shown, {{{EvaluationAmplitude, 1.5}}});
        QCoreApplication::processEvents();
        QCOMPARE(events.paints, 0);
        QCOMPARE(events.layouts, 0);

        // A value that reads differently repaints its button, and no layout is asked for.
        pinned.setEvaluationValues(shown, {{{EvaluationAmplitude, 2.5}}});
        QCoreApplication::processEvents();
        QVERIFY(events.paints > 0);
        QCOMPARE(buttons.at({0, 0})->valueText(), buttons.at({0, 0})->createValueFormatString(2.5));
        QCOMPARE(events.layouts, 0);

        // Another measurement in a slot renews its name.
        pinned.setEvaluationValues(lists({{1, 3}, {16}}), {});
        // The count stays three; only the slot at (1,0) changes from Mean to RMS.
        QCOMPARE(namesOf(pinned), QStringList({"Ampl", "Freq", "RMS"}));
    }

    // Four buttons split two and two become three and one. The same four objects stay, renamed to
    // Freq and RMS down column 0 and Ampl and Mean down column 2. Going down to three buttons
    // deletes all four old ones.
    void splitChangeKeepsButtons()
    {
        DigitalOscilloscopePinnedWidget pinned;
        pinned.setEvaluationValues(lists({{1, 6}, {3, 16}}), {});
        flushDeletions();
        const auto before = pointersOf(pinned);
        QCOMPARE(namesOf(pinned), QStringList({"Ampl", "RMS", "Mean", "Freq"}));

        pinned.setEvaluationValues(lists({{16, 3, 1}, {6}}), {});
        flushDeletions();
        QCOMPARE(pointersOf(pinned), before);
        // None of the remembered buttons was deleted by the reshuffle.
        QVERIFY(!before.contains(nullptr));
        QCOMPARE(namesOf(pinned), QStringList({"Freq", "Ampl", "RMS", "Mean"}));

        pinned.setEvaluationValues(lists({{16, 3}, {6}}), {});
        flushDeletions();
        QCOMPARE(cellsOf(pinned), QList<Cell>({{0, 0}, {0, 2}, {1, 0}}));
        // Every old button is gone, not only the one no longer needed.
        for (const auto &old : before)
            QVERIFY(old.isNull());
    }

    // The form's sample measurements are nobody's choice: a miniature handed none shows none,
    // from its first hand-over on.
    void emptyFirstHandOverShowsNothing()
    {
        // Before any hand-over the miniature has its fixed size, the main property and no labels
        // or frames.
        DigitalOscilloscopePinnedWidget pinned;
        QCOMPARE(pinned.size(), QSize(357, 71));
        QVERIFY(pinned.property("main").toBool());
        QVERIFY(pinned.findChildren<QLabel *>().isEmpty());
        QVERIFY(pinned.findChildren<QFrame *>().isEmpty());
        // Neither an empty list per channel nor no lists at all may bring sample buttons.
        pinned.setEvaluationValues(lists({{}, {}}), {});
        pinned.setEvaluationValues({}, {});
        QVERIFY(pinned.findChildren<QLabel *>().isEmpty());
        QVERIFY(buttonsOf(pinned).empty());
        QCOMPARE(gridOf(pinned)->count(), 0);
    }

    // Both palettes hold three colours. The first button's mark takes the first colour. Sets of
    // two or four are ignored, so the mark stays red where a taken set would turn it blue. Only a
    // set of exactly three, led by yellow, changes it.
    void channelColorsNeedThree()
    {
        QCOMPARE(DigitalOscilloscopePinnedWidget::channelColorsDark().size(), size_t(3));
        QCOMPARE(DigitalOscilloscopePinnedWidget::channelColorsLight().size(), size_t(3));
        DigitalOscilloscopePinnedWidget pinned;
        pinned.setChannelColors({Qt::red, Qt::green, Qt::blue});
        pinned.setEvaluationValues(lists({{1}}), {});
        MeasurementsButton *button = buttonsOf(pinned).begin()->second;
        // Sized to its hint so the grab has pixels to scan.
        button->resize(button->sizeHint());
        // Returns the first pixel in one of the three test colours. Green is not looked for; it
        // sits second in every set here.
        const auto markOf = [button] {
            const QImage image = button->grab().toImage();
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor colour = image.pixelColor(x, y);
                    if (colour == Qt::red || colour == Qt::blue || colour == Qt::yellow)
                        return colour;
                }
            }
            return QColor();
        };
        QCOMPARE(markOf(), QColor(Qt::red));
        pinned.setChannelColors({Qt::blue, Qt::green});
        QCOMPARE(markOf(), QColor(Qt::red));
        pinned.setChannelColors({Qt::blue, Qt::green, Qt::red, Qt::red});
        QCOMPARE(markOf(), QColor(Qt::red));
        pinned.setChannelColors({Qt::yellow, Qt::green, Qt::red});
        QCOMPARE(markOf(), QColor(Qt::yellow));
    }

    // Russian renames the button but keeps its value, formatted anew for 2.0. Handing the same
    // values over again must give the same text, and English restores name and text exactly.
    void languageChangeKeepsValues()
    {
        DigitalOscilloscopePinnedWidget pinned;
        pinned.setEvaluationValues(lists({{1}, {16}}),
                                   {{{EvaluationAmplitude, 2.0}}, {{EvaluationFrequency, 50.0}}});
        const auto cells = buttonsOf(pinned);
        const QString amplitude = cells.at({0, 0})->valueText();
        switchLanguage(pinned, "ru");
        QVERIFY(cells.at({0, 0})->measurementName() != QString("Ampl"));
        QCOMPARE(cells.at({0, 0})->valueText(), cells.at({0, 0})->createValueFormatString(2.0));
        const QString russianAmplitude = cells.at({0, 0})->valueText();
        // The unit arrives in the same context by both roads.
        pinned.setEvaluationValues(lists({{1}, {16}}),
                                   {{{EvaluationAmplitude, 2.0}}, {{EvaluationFrequency, 50.0}}});
        QCOMPARE(cells.at({0, 0})->valueText(), russianAmplitude);
        switchLanguage(pinned, "en");
        QCOMPARE(cells.at({0, 0})->measurementName(), QString("Ampl"));
        QCOMPARE(cells.at({0, 0})->valueText(), amplitude);
    }

    void unboundRenders()
    {
        DigitalOscilloscopePinnedWidget pinned;
        // Renders a miniature that was never handed values, with a height of at least 1 so the
        // pixmap is never empty.
        QPixmap pixmap(200, qMax(1, pinned.sizeHint().height()));
        pinned.resize(pixmap.size());
        pinned.render(&pixmap, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
        QVERIFY(!pixmap.isNull());
    }

    // Not a check: the miniature for a person to look at.
    void screenshots()
    {
        // Skipped unless a directory is named, so the suite writes no files by default.
        const QString dir = qEnvironmentVariable("PRALUNE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("set PRALUNE_SCREENSHOT_DIR to write the pictures");
        struct Shot
        {
            QString sheet;
            int theme;
            QString language;
            QString name;
        };
        const QList<Shot> shots = {{"dark", 0, "en", "dark"},
                                   {"light", 1, "en", "light"},
                                   {"dark", 0, "ru", "dark-ru"},
                                   {"light", 1, "ru", "light-ru"},
                                   {"dark_large", 0, "ru", "dark-large-ru"}};
        const Values values = {{{EvaluationAmplitude, 1.234}, {EvaluationMean, 0.0125}},
                               {{EvaluationAmplitude, 3.3}, {EvaluationMean, -0.5}}};
        for (const Shot &shot : shots) {
            // The theme goes through the cached options, and its stylesheet and language are
            // applied before each pair of widgets is built.
            Options options = load_from_cache();
            options.color_theme = shot.theme;
            save_to_cache(options);
            QFile file(QStringLiteral(":/stylesheets/%1.theme").arg(shot.sheet));
            QVERIFY(file.open(QIODevice::ReadOnly));
            qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
            TranslationLoader::instance()->load(shot.language);

            // Shown with the default lists and two value maps, then grabbed once exposed.
            DigitalOscilloscopePinnedWidget live;
            live.setEvaluationValues(defaultHandOver, values);
            live.show();
            QVERIFY(QTest::qWaitForWindowExposed(&live));
            live.grab().save(dir + "/oscilloscope-pinned-" + shot.name + ".png");

            // As the view selection draws it: rendered at its size hint, never shown; the
            // selection button paints the background, here the miniature's own stands in.
            DigitalOscilloscopePinnedWidget unbound;
            unbound.ensurePolished();
            QPixmap pixmap(unbound.sizeHint().expandedTo(QSize(1, 1)));
            unbound.resize(pixmap.size());
            unbound.render(&pixmap, QPoint(0, 0), QRegion(),
                           QWidget::DrawWindowBackground | QWidget::DrawChildren);
            pixmap.save(dir + "/oscilloscope-pinned-unbound-" + shot.name + ".png");
        }
        // Language and stylesheet go back to English and none, so nothing later sees the last
        // shot's look.
        TranslationLoader::instance()->load("en");
        qApp->setStyleSheet(QString());
    }
};

// A full application, since these slots show, grab and render widgets.
QTEST_MAIN(TestDigitalOscilloscopePinnedWidget)
#include "tst_digitaloscilloscopepinnedwidget.moc"
