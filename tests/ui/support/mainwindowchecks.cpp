/*
 * Helpers shared by the window tests. They set up process-wide state once (test paths, fonts, the
 * Fusion style, the style sheet) and reset singletons and stored options between tests. They build
 * arrangements from view names, drive the window through its cards and workspaces, and measure
 * what a person would see: a strip colour, a share of error red, cut captions and controls that
 * cannot be scrolled into view. prepareWindowTests must come before any window; Look restores the
 * stored options when it goes out of scope.
 */
#include "support/mainwindowchecks.h"

#include "app/arrangementscollection.h"
#include "app/startup.h"
#include "app/themestylesheet.h"
#include "app/translationloader.h"
#include "assets/assets.h"
#include "hardware/modulecollection.h"
#include "resources/resourcecollection.h"
#include "resources/resourcecreator.h"
#include "resources/resourceinterface.h"
#include "ui/activeviewcollection.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/pinnedviewminiaturebutton.h"
#include "ui/pinnedwrapframe.h"
#include "ui/pralunewindow.h"
#include "ui/viewselectionwidget.h"

#include "simbench/simcontrol.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

bool prepareWindowTests()
{
    // Cleared here and again in resetWindowTests, so no test starts with the variable set.
    qunsetenv("PRALUNE_SIM_BENCH");
    // Test mode points QStandardPaths at test locations, so stored options do not land in the
    // user's.
    QStandardPaths::setTestModeEnabled(true);
    initPraluneAssets();
    // As the program does: the sheets' own faces, not a fallback's wider or narrower ones, in
    // which a text the program cuts may seem to fit.
    if (!registerPraluneFonts())
        return false;
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The caller checks the result; false means a font or the sheet did not load.
    return applyThemeStyleSheet(1, 0);
}

// Empties the resource and module singletons and the current arrangement, and drops the stored
// window geometry so the next window takes the size the test gives it.
void resetWindowTests()
{
    ResourceCollection::instance()->removeAll();
    ModuleCollection::instance().reset();
    get_cache()->arrangements->setCurrentArrangement(ArrangementState());
    Options options = load_from_cache();
    options.mainwindow_geometry.clear();
    save_to_cache(options);
    qunsetenv("PRALUNE_SIM_BENCH");
    simbench::reset();
}

void readOptionsBackAsAtStart()
{
    ResourceCollection::instance()->removeAll();
    ModuleCollection::instance().reset();
    // Loads from the store under the program's organization and application names, then writes
    // that into the cache as the program does when it starts.
    save_to_cache(load_from_environment(QString::fromLatin1(Startup::organization),
                                        QString::fromLatin1(Startup::application)));
}

QWidget *shownIn(PraluneWindow &window, const char *frameName)
{
    // The named frame must exist, or the layout call dereferences null; an empty layout yields
    // nullptr.
    QLayout *layout = window.findChild<QFrame *>(QString::fromLatin1(frameName))->layout();
    return layout->count() > 0 ? layout->itemAt(0)->widget() : nullptr;
}

InstrumentsContentWidget *instruments(PraluneWindow &window)
{
    return window.findChild<InstrumentsContentWidget *>();
}

QMap<QString, QList<std::shared_ptr<ResourceInterface>>> possibleByView()
{
    ResourceCreator creator;
    QMap<QString, QList<std::shared_ptr<ResourceInterface>>> byView;
    // Every resource each available type can create, grouped by the view type it shows.
    for (const QString &type : creator.availableTypes()) {
        for (const auto &resource : creator.create(type))
            byView[resource->viewType()].append(resource);
    }
    return byView;
}

ArrangementState arrangementOf(const QStringList &entries)
{
    const auto byView = possibleByView();
    QMap<QString, int> taken;
    ArrangementState state;
    for (QString entry : entries) {
        // A trailing '*' marks the view as maximized.
        const bool maximized = entry.endsWith(QLatin1Char('*'));
        if (maximized)
            entry.chop(1);
        const auto resources = byView.value(entry);
        // Repeated names take successive resources of that view: {"A*", "A", "A"} with two A
        // resources gives the first maximized, the second plain, and skips the third.
        const int next = taken[entry]++;
        if (next >= resources.size())
            continue;
        state.addResourceInformation(resources.at(next)->type(), resources.at(next)->uniqueId(),
                                     maximized, entry);
    }
    return state;
}

const QColor toolBarBlue(0x21, 0x96, 0xF3);
const QColor errorRed(0xF4, 0x43, 0x36);

int possibleResources()
{
    ResourceCreator creator;
    int count = 0;
    for (const QString &type : creator.availableTypes())
        count += creator.create(type).size();
    return count;
}

void useOptions(bool autoInitialization, bool restoreArrangement)
{
    Options options = load_from_cache();
    options.auto_initialization = autoInitialization;
    options.restore_arrangement = restoreArrangement;
    // Forced off so every test starts in a normal window.
    options.full_screen_on_start = false;
    save_to_cache(options);
}

void openViews(PraluneWindow &window, int count)
{
    for (int i = 0; i < count; ++i) {
        // Cards of a rebuilt list go on the next turn of the event loop, before a person looks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto *selection = window.findChild<ViewSelectionWidget *>();
        const auto cards = selection->findChildren<PinnedViewMiniatureButton *>();
        QVERIFY(!cards.isEmpty());
        const unsigned active = instruments(window)->activeViews()->size();
        QTest::mouseClick(cards.first(), Qt::LeftButton);
        // Each click must add exactly one active view; the pin button then returns to the
        // selection page, except after the last card.
        QCOMPARE(instruments(window)->activeViews()->size(), active + 1);
        if (i + 1 < count) // back to the selection page for the next card
            QTest::mouseClick(window.findChild<QPushButton *>("pinButton"), Qt::LeftButton);
    }
}

QColor stripColour(PraluneWindow &window)
{
    auto *help = window.findChild<QPushButton *>("helpPushButton");
    auto *strip = window.findChild<QFrame *>("centralTopFrame");
    const QImage picture = strip->grab().toImage();
    // Sampled 3 px left of the help button at its mid height, in the strip's coordinates: the
    // strip's own colour in the gap.
    const QPoint gap = help->mapTo(strip, QPoint(-3, help->height() / 2));
    return picture.pixelColor(gap);
}

void openWorkspace(PraluneWindow &window, const QStringList &entries)
{
    QTRY_VERIFY_WITH_TIMEOUT(shows<InstrumentsContentWidget>(window), reachTimeoutMs);
    get_cache()->arrangements->setCurrentArrangement(arrangementOf(entries));
    // One active view per entry, so every entry must resolve to a resource; arrangementOf silently
    // skips extras.
    QCOMPARE(int(instruments(window)->activeViews()->size()), entries.size());
    // The layouts settle over the posted requests of the views just shown.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

bool saveButtonsShown(PraluneWindow &window)
{
    const bool picture = window.findChild<QPushButton *>("pictureButton")->isVisible();
    const bool data = window.findChild<QPushButton *>("dataButton")->isVisible();
    return picture && data;
}

// Stores options with the given theme, font and language, and applies the sheet; applied tells
// whether it took.
Look::Look(int theme, int font, const QString &language)
    : m_before(load_from_cache())
{
    Options options = m_before;
    options.auto_initialization = true;
    options.full_screen_on_start = false;
    options.color_theme = theme;
    options.font_type = font;
    options.app_language = language;
    save_to_cache(options);
    applied = applyThemeStyleSheet(theme, font);
}

Look::~Look()
{
    // What a restart meanwhile read from the store is what the next save is laid over.
    Options before = m_before;
    // Keeps the stored part as the cache now holds it.
    before.stored = get_cache()->stored;
    save_to_cache(before);
    // Back to the sheet prepareWindowTests applies, and to English.
    applyThemeStyleSheet(1, 0);
    TranslationLoader::instance()->load(QStringLiteral("en"));
    QCoreApplication::processEvents();
}

QStringList controlsOutOfReach(PraluneWindow &window, QWidget *page)
{
    QStringList out;
    for (QWidget *control : page->findChildren<QWidget *>()) {
        // A line edit counts only on its own, not as the editor inside a spin box or combo box.
        const bool editor = qobject_cast<QLineEdit *>(control)
                && !qobject_cast<QAbstractSpinBox *>(control->parentWidget())
                && !qobject_cast<QComboBox *>(control->parentWidget());
        // Buttons, combo boxes, spin boxes and standalone line edits are the only controls
        // checked; hidden ones are skipped.
        if (!control->isVisibleTo(&window)
            || !(qobject_cast<QAbstractButton *>(control) || qobject_cast<QComboBox *>(control)
                 || qobject_cast<QAbstractSpinBox *>(control) || editor))
            continue;
        // The whole control, not only an editor's text cursor as ensureWidgetVisible would.
        for (QWidget *around = control->parentWidget(); around; around = around->parentWidget()) {
            auto *area = qobject_cast<QScrollArea *>(around);
            if (!area || !area->widget())
                continue;
            const QPoint centre = control->mapTo(area->widget(), control->rect().center());
            // Margins of half the size plus one around the centre cover the whole rectangle: an 80
            // x 24 control gets margins of 41 and 13.
            area->ensureVisible(centre.x(), centre.y(), control->width() / 2 + 1,
                                control->height() / 2 + 1);
        }
        // Intersects the rectangles of every ancestor up to the window; page must lie inside
        // window, or the loop passes it and reaches null.
        QRect visible = window.rect();
        for (QWidget *around = control->parentWidget(); around != &window;
             around = around->parentWidget())
            visible &= QRect(around->mapTo(&window, QPoint(0, 0)), around->size());
        const QRect place(control->mapTo(&window, QPoint(0, 0)), control->size());
        // Reported when any part falls outside every ancestor's area, even after scrolling.
        if (!visible.contains(place)) {
            // Unnamed controls are reported by class name.
            const QString name = control->objectName().isEmpty()
                    ? QString::fromLatin1(control->metaObject()->className())
                    : control->objectName();
            out << QStringLiteral("%1 at (%2, %3) %4 x %5")
                            .arg(name)
                            .arg(place.x())
                            .arg(place.y())
                            .arg(place.width())
                            .arg(place.height());
        }
    }
    return out;
}

double redShare(QWidget *widget)
{
    const QImage picture = widget->grab().toImage();
    int red = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            red += picture.pixelColor(x, y) == errorRed;
    }
    // Pixels exactly equal to errorRed over all pixels; qMax keeps an empty grab at 0 rather than
    // dividing by zero.
    return double(red) / double(qMax(1, picture.width() * picture.height()));
}

QStringList captionsCut(QWidget &window)
{
    QStringList out;
    for (PinnedWrapFrame *frame : window.findChildren<PinnedWrapFrame *>()) {
        auto *caption = frame->findChild<QPushButton *>(QStringLiteral("descriptionPushButton"));
        if (!frame->isVisibleTo(&window) || !caption)
            continue;
        // The style paints a button's text inside its contents, its margins and padding off.
        QStyleOptionButton option;
        option.initFrom(caption);
        option.text = caption->text();
        const int room = caption->style()
                                 ->subElementRect(QStyle::SE_PushButtonContents, &option, caption)
                                 .width();
        const int needed = caption->fontMetrics().horizontalAdvance(caption->text());
        // The first line of the tooltip is taken as the whole caption.
        const QString whole = caption->toolTip().section(QLatin1Char('\n'), 0, 0);
        const QString text = caption->text();
        const bool ellipsis = text.endsWith(QChar(0x2026));
        // A caption is reported when its text is wider than the room, has no tooltip, or is
        // neither the whole text nor a prefix of it ending in an ellipsis: "Digital Mul…" against
        // "Digital Multimeter" passes.
        if (needed > room || whole.isEmpty()
            || (text != whole && !(ellipsis && whole.startsWith(text.chopped(1)))))
            out << QStringLiteral("%1's caption \"%2\" needs %3 px, its button paints "
                                  "text in %4; whole \"%5\"")
                            .arg(QString::fromLatin1(frame->metaObject()->className()), text)
                            .arg(needed)
                            .arg(room)
                            .arg(whole);
    }
    return out;
}
