#include "ui/activeviewcollection.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/pinnedwrapframe.h"
#include "ui/pralunewindow.h"
#include "ui/viewbase/viewinterface.h"
#include "ui/viewselectionwidget.h"

#include "support/mainwindowchecks.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <climits>

// The page that shows the maximized view, or the cards when none is, in windows smaller than
// its form: what scrolls, how far, from where, and what shows where the form leaves it bare.

namespace {

// The first square of side tile in picture painted wholly in colour, as "x, y"; empty when
// there is none.
QString tileOf(const QImage &picture, const QColor &colour, int tile = 16)
{
    const QRgb wanted = colour.rgb();
    for (int y = 0; y + tile <= picture.height(); y += tile) {
        for (int x = 0; x + tile <= picture.width(); x += tile) {
            bool whole = true;
            for (int j = y; whole && j < y + tile; ++j) {
                for (int i = x; whole && i < x + tile; ++i)
                    whole = (picture.pixel(i, j) & 0xFFFFFF) == (wanted & 0xFFFFFF);
            }
            if (whole)
                return QStringLiteral("%1, %2").arg(x).arg(y);
        }
    }
    return QString();
}

// How far past the viewport of area, to the right and down, the visible controls of the
// page lie at the area's current position; 0 or less where they all lie inside.
QSize controlsPast(QScrollArea *area)
{
    QSize past(INT_MIN, INT_MIN);
    for (QWidget *control : area->widget()->findChildren<QWidget *>()) {
        if (!control->isVisibleTo(area)
            || !(qobject_cast<QAbstractButton *>(control) || qobject_cast<QComboBox *>(control)
                 || qobject_cast<QAbstractSpinBox *>(control) || qobject_cast<QLabel *>(control)))
            continue;
        const QRect place(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
        past = past.expandedTo(QSize(place.right() + 1 - area->viewport()->width(),
                                     place.bottom() + 1 - area->viewport()->height()));
    }
    return past;
}

} // namespace

class TestMaximizedPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void smallScreenScrollsToEveryControl_data();
    void smallScreenScrollsToEveryControl();
    void pageShowsTheThemesBackground_data();
    void pageShowsTheThemesBackground();
    void pageScrollsOnlyOverItsForm_data();
    void pageScrollsOnlyOverItsForm();
    void maximizedViewOpensAtTheTopLeft();
    void rightColumnStaysWhenTheBarComes_data();
    void rightColumnStaysWhenTheBarComes();
    void pageStandsBetweenEqualMargins_data();
    void pageStandsBetweenEqualMargins();
    void generatorFitsUnderATitleBar_data();
    void generatorFitsUnderATitleBar();
};

void TestMaximizedPage::initTestCase()
{
    QVERIFY(prepareWindowTests());
}

void TestMaximizedPage::cleanup()
{
    resetWindowTests();
}

void TestMaximizedPage::smallScreenScrollsToEveryControl_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("maximized");
    const QString scope = QStringLiteral("Digital Oscilloscope");
    const QString meter = QStringLiteral("Digital Multimeter");
    const QString generator = QStringLiteral("Function Generator");
    const QString supply = QStringLiteral("Power Supply");
    QTest::newRow("instrument cards") << 0 << "en" << QString();
    QTest::newRow("oscilloscope") << 0 << "en" << scope;
    QTest::newRow("multimeter") << 0 << "en" << meter;
    QTest::newRow("generator") << 0 << "en" << generator;
    QTest::newRow("power supply") << 0 << "en" << supply;
    QTest::newRow("instrument cards, large, ru") << 1 << "ru" << QString();
    QTest::newRow("oscilloscope, large, ru") << 1 << "ru" << scope;
    QTest::newRow("multimeter, large, ru") << 1 << "ru" << meter;
    QTest::newRow("generator, large, ru") << 1 << "ru" << generator;
    QTest::newRow("power supply, large, ru") << 1 << "ru" << supply;
}

// On an 800 x 600 screen the window keeps to the screen, smaller than the panels' minimum:
// what does not fit scrolls, so that every control of the maximized view, and every card of
// the Instruments page, can still be reached.
void TestMaximizedPage::smallScreenScrollsToEveryControl()
{
    QFETCH(int, font);
    QFETCH(QString, language);
    QFETCH(QString, maximized);
    const Look look(0, font, language);
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(800, 600);
    openWorkspace(window, maximized.isEmpty() ? QStringList() : QStringList {maximized + "*"});
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(window.width() <= 800 && window.height() <= 600,
             qPrintable(QStringLiteral("%1 x %2").arg(window.width()).arg(window.height())));

    QWidget *page = window.findChild<ViewSelectionWidget *>();
    if (!maximized.isEmpty())
        page = instruments(window)->activeViews()->getMaximizedView()->fullScreenUserInterface();
    QVERIFY(page && page->isVisible());
    const QStringList out = controlsOutOfReach(window, page);
    QVERIFY2(out.isEmpty(), qPrintable(out.join(QStringLiteral("; "))));
}

void TestMaximizedPage::pageShowsTheThemesBackground_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("maximized");
    QTest::addColumn<QSize>("size");
    for (const int theme : {0, 1}) {
        const QString name = theme == 0 ? QStringLiteral("dark") : QStringLiteral("light");
        for (const char *view :
             {"Digital Oscilloscope", "Digital Multimeter", "Function Generator", "Power Supply"}) {
            QTest::addRow("%s, %s", view, qPrintable(name))
                    << theme << QString::fromLatin1(view) << QSize(1024, 768);
        }
        QTest::addRow("Digital Multimeter, %s, 800 x 600", qPrintable(name))
                << theme << QStringLiteral("Digital Multimeter") << QSize(800, 600);
    }
}

// Where the maximized view's form leaves its page uncovered, the page shows the theme's own
// background, never the light default of a widget the theme's sheet does not reach.
void TestMaximizedPage::pageShowsTheThemesBackground()
{
    QFETCH(int, theme);
    QFETCH(QString, maximized);
    QFETCH(QSize, size);
    const Look look(theme, 0, QStringLiteral("en"));
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(size);
    openWorkspace(window, {maximized + "*"});
    if (QTest::currentTestFailed())
        return;
    auto *area = window.findChild<QScrollArea *>("fullScreenScrollArea");
    QVERIFY(area && area->isVisible());
    const QColor standard = QApplication::style()->standardPalette().color(QPalette::Window);
    // Scrolled to its far corner too, where a small window leaves the page's foot.
    for (const int end : {0, 1}) {
        area->horizontalScrollBar()->setValue(end ? area->horizontalScrollBar()->maximum() : 0);
        area->verticalScrollBar()->setValue(end ? area->verticalScrollBar()->maximum() : 0);
        const QString tile = tileOf(area->grab().toImage(), standard);
        QVERIFY2(tile.isEmpty(), qPrintable(QStringLiteral("%1 at %2").arg(standard.name(), tile)));
    }
}

void TestMaximizedPage::pageScrollsOnlyOverItsForm_data()
{
    QTest::addColumn<QString>("maximized");
    for (const char *view :
         {"Digital Oscilloscope", "Digital Multimeter", "Function Generator", "Power Supply"})
        QTest::newRow(view) << QString::fromLatin1(view);
}

// At 800 x 600 the maximized view's page scrolls only as far as its form needs: a scroll bar
// shows only where a control lies past the window's edge, so scrolling always brings one in.
void TestMaximizedPage::pageScrollsOnlyOverItsForm()
{
    QFETCH(QString, maximized);
    useOptions(true);
    PraluneWindow window;
    window.resize(800, 600);
    openWorkspace(window, {maximized + "*"});
    if (QTest::currentTestFailed())
        return;
    auto *area = window.findChild<QScrollArea *>("fullScreenScrollArea");
    QVERIFY(area && area->isVisible());
    const QSize past = controlsPast(area);
    const QString where = QStringLiteral("controls %1, %2 past the %3 x %4 viewport")
                                  .arg(past.width())
                                  .arg(past.height())
                                  .arg(area->viewport()->width())
                                  .arg(area->viewport()->height());
    if (area->horizontalScrollBar()->isVisible())
        QVERIFY2(past.width() > 0, qPrintable(where));
    if (area->verticalScrollBar()->isVisible())
        QVERIFY2(past.height() > 0, qPrintable(where));
}

// A view maximized after another opens at its page's top left, whatever position the page
// was left at by the view before.
void TestMaximizedPage::maximizedViewOpensAtTheTopLeft()
{
    useOptions(true);
    PraluneWindow window;
    window.resize(800, 600);
    openWorkspace(window, {"Digital Multimeter*", "Function Generator"});
    if (QTest::currentTestFailed())
        return;
    auto *area = window.findChild<QScrollArea *>("fullScreenScrollArea");
    QVERIFY(area && area->isVisible());
    QScrollBar *across = area->horizontalScrollBar();
    QScrollBar *down = area->verticalScrollBar();
    QVERIFY2(across->maximum() > 0 || down->maximum() > 0, "the multimeter's page fits");
    across->setValue(across->maximum());
    down->setValue(down->maximum());

    auto *frame = window.findChild<PinnedWrapFrame *>();
    QVERIFY(frame);
    QTest::mouseClick(frame->findChild<QPushButton *>("maximaizeButton"), Qt::LeftButton);
    QCOMPARE(instruments(window)->activeViews()->getMaximizedView()->displayType(),
             QStringLiteral("Function Generator"));
    QCoreApplication::processEvents();
    QCOMPARE(across->value(), 0);
    QCOMPARE(down->value(), 0);
}

void TestMaximizedPage::rightColumnStaysWhenTheBarComes_data()
{
    QTest::addColumn<int>("theme");
    QTest::newRow("dark") << 0;
    QTest::newRow("light") << 1;
}

// A window a few pixels lower than the generator's page, in the large Russian face with an
// amplitude modulation chosen: the page scrolls, and the right column stays where it stood
// when the page fitted, rather than moving aside for the scroll bar.
void TestMaximizedPage::rightColumnStaysWhenTheBarComes()
{
    QFETCH(int, theme);
    const Look look(theme, 1, QStringLiteral("ru"));
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(1280, 800);
    openWorkspace(window, {"Function Generator*", "Power Supply"});
    if (QTest::currentTestFailed())
        return;
    auto *area = window.findChild<QScrollArea *>("fullScreenScrollArea");
    auto *right = window.findChild<QWidget *>("rightSideWidget");
    auto *amplitude = window.findChild<QRadioButton *>("amplitudeModulationButton");
    QVERIFY(area && right && amplitude);
    QTRY_VERIFY(right->isVisible() && amplitude->isVisible());
    QTest::mouseClick(amplitude, Qt::LeftButton);
    QVERIFY(amplitude->isChecked());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    const int spare = area->viewport()->height() - area->widget()->minimumSizeHint().height();
    QVERIFY2(spare >= 0, qPrintable(QString::number(spare)));
    const int fits = window.height() - spare;
    const QString dir = qEnvironmentVariable("PRALUNE_SCREENSHOT_DIR");
    const QString name = theme == 0 ? QStringLiteral("dark") : QStringLiteral("light");
    QScrollBar *down = area->verticalScrollBar();
    int fitting = -1;
    // Lower by a pixel, by a few and then back: the bar comes and goes at the page's height.
    for (const int lower : {0, 1, 4, 0}) {
        window.resize(1280, fits - lower);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QString at = QStringLiteral("%1 px lower").arg(lower);
        // Not a check: the picture for a person to look at, when asked for.
        if (!dir.isEmpty())
            window.grab().save(
                    QStringLiteral("%1/generator-%2-lower-%3.png").arg(dir, name).arg(lower));
        QVERIFY2(down->isVisible() == (lower > 0), qPrintable(at));
        // It scrolls by what the window lacks, never over room kept aside.
        QVERIFY2(down->maximum() == lower, qPrintable(at));
        QVERIFY2(!area->horizontalScrollBar()->isVisible(), qPrintable(at));
        const int x = right->mapTo(&window, QPoint(0, 0)).x();
        if (fitting < 0)
            fitting = x;
        QVERIFY2(x == fitting,
                 qPrintable(QStringLiteral("%1: at %2, not %3").arg(at).arg(x).arg(fitting)));
        const QStringList out = controlsOutOfReach(
                window,
                instruments(window)->activeViews()->getMaximizedView()->fullScreenUserInterface());
        QVERIFY2(out.isEmpty(),
                 qPrintable(at + QStringLiteral(": ") + out.join(QStringLiteral("; "))));
    }
}

void TestMaximizedPage::pageStandsBetweenEqualMargins_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("maximized");
    for (const int theme : {0, 1}) {
        for (const char *view :
             {"Digital Oscilloscope", "Digital Multimeter", "Function Generator", "Power Supply"}) {
            QTest::addRow("%s, %s", view, theme == 0 ? "dark" : "light")
                    << theme << QString::fromLatin1(view);
        }
    }
}

// A maximized page with width to spare, no scroll bar shown: whatever room is kept for the bar
// at its right is kept at its left too, in the same colour, so that no band of another colour
// stands between the page and the window's right edge.
void TestMaximizedPage::pageStandsBetweenEqualMargins()
{
    QFETCH(int, theme);
    QFETCH(QString, maximized);
    const Look look(theme, 0, QStringLiteral("en"));
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(1280, 800);
    openWorkspace(window, {maximized + "*"});
    if (QTest::currentTestFailed())
        return;
    QCoreApplication::processEvents();
    auto *area = window.findChild<QScrollArea *>("fullScreenScrollArea");
    QVERIFY(area && area->isVisible());
    QVERIFY(!area->verticalScrollBar()->isVisible());
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    QWidget *page = area->widget();
    const int left = page->mapTo(&window, QPoint(0, 0)).x();
    const int right = window.width() - (left + page->width());
    QVERIFY2(left == right,
             qPrintable(QStringLiteral("%1 px at the left, %2 at the right").arg(left).arg(right)));
    if (left == 0)
        return;
    const QImage picture = window.grab().toImage();
    const int y = page->mapTo(&window, QPoint(0, page->height() / 2)).y();
    QCOMPARE(picture.pixelColor(window.width() - 1 - right / 2, y),
             picture.pixelColor(left / 2, y));
}

void TestMaximizedPage::generatorFitsUnderATitleBar_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("modulation");
    QTest::addColumn<QSize>("size");
    // What a maximized window leaves below a window manager's title bar.
    for (const QSize size : {QSize(1280, 781), QSize(1024, 749)}) {
        for (const char *language : {"en", "ru"}) {
            for (const char *modulation :
                 {"linearFrequencyModulationButton", "amplitudeModulationButton",
                  "frequencyModulationButton", "phaseModulationButton", "fsKeyingButton"}) {
                QTest::addRow("%d x %d, %s, %s", size.width(), size.height(), language, modulation)
                        << QString::fromLatin1(language) << QString::fromLatin1(modulation) << size;
            }
        }
    }
}

// The generator maximized in the large face with the supply pinned, a modulation chosen: in a
// maximized window of a 1280 x 800 screen the page fits, no scroll bar; at 1024 x 768, where it
// cannot, every control can be scrolled into sight whole.
void TestMaximizedPage::generatorFitsUnderATitleBar()
{
    QFETCH(QString, language);
    QFETCH(QString, modulation);
    QFETCH(QSize, size);
    const Look look(0, 1, language);
    QVERIFY(look.applied);
    PraluneWindow window;
    window.resize(size);
    openWorkspace(window, {"Function Generator*", "Power Supply"});
    if (QTest::currentTestFailed())
        return;
    auto *area = window.findChild<QScrollArea *>("fullScreenScrollArea");
    auto *button = window.findChild<QRadioButton *>(modulation);
    QVERIFY(area && button);
    QTRY_VERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(button->isChecked());
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    QCOMPARE(window.size(), size);
    const QString dir = qEnvironmentVariable("PRALUNE_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        window.grab().save(QStringLiteral("%1/generator-%2.png")
                                   .arg(dir, QString::fromLatin1(QTest::currentDataTag())));
    if (size.width() >= 1280) {
        const int lacking = area->widget()->minimumSizeHint().height() - area->viewport()->height();
        QVERIFY2(!area->verticalScrollBar()->isVisible(),
                 qPrintable(QStringLiteral("%1 px lacking").arg(lacking)));
    }
    const QStringList out = controlsOutOfReach(
            window,
            instruments(window)->activeViews()->getMaximizedView()->fullScreenUserInterface());
    QVERIFY2(out.isEmpty(), qPrintable(out.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestMaximizedPage)
#include "tst_maximizedpage.moc"
