/*
 * Surveys a live main window for layout faults and drives it into states worth surveying. Most
 * checks walk the window's visible children and return one readable line per fault, so that a test
 * can collect them all before failing. Geometry is always taken in window coordinates through
 * placeIn, and the part left showing is that rectangle cut by every ancestor up to the window.
 * Some checks read pixels from a grab of the window. settle, chooseEveryMeasurement and
 * openFromItsCard change the window and pump events, so checks that follow them see the laid-out
 * result.
 */
#include "surveychecks.h"

#include "resources/resourcecreator.h"
#include "resources/resourceinterface.h"
#include "support/mainwindowchecks.h"
#include "ui/activeviewcollection.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/pinnedwrapframe.h"
#include "ui/pralunewindow.h"
#include "ui/viewbase/measurementsbutton.h"
#include "ui/viewbase/measurementsstrip.h"
#include "ui/viewbase/viewinterface.h"
#include "ui/viewselectionwidget.h"
#include "views/multimeter/digitalmultimeterwidget.h"
#include "views/multimeter/evaluatesettingswidget.h"
#include "views/oscilloscope/customplot.h"
#include "views/oscilloscope/digitaloscilloscopewidget.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QVector>

#include <algorithm>
#include <memory>

namespace {

// A text's room as the forms reckon it: the advance of its longest line, a line's height each.
QSize textSize(const QFontMetrics &metrics, const QString &text)
{
    // A text with no newline counts as one line; for "ab\ncdef" the width is that of "cdef" and
    // the height is two line heights.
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
    // The option is filled as the combo box would fill it for painting, so the style reports the
    // same edit field that the box really draws its text in.
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.frame = combo.hasFrame();
    option.currentText = combo.currentText();
    option.iconSize = combo.iconSize();
    return combo.style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo)
            .width();
}

// The width the entry at index needs: its text advance, plus the icon size and a 4 px gap when the
// entry has an icon.
int entryWidth(const QComboBox &combo, int index)
{
    const int text = combo.fontMetrics().horizontalAdvance(combo.itemText(index));
    return combo.itemIcon(index).isNull() ? text : text + combo.iconSize().width() + 4;
}

// The extent of the ink a button draws inside its frame, its icon and its text together: the
// size of the glyphs a person sees on it.
QSize inkOf(QAbstractButton *button)
{
    // A border this many pixels deep is skipped on each side, so the frame's own pixels are never
    // counted as ink.
    constexpr int frame = 2;
    const QImage image = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.width() <= 2 * frame || image.height() <= 2 * frame)
        return QSize();
    // The first pixel inside the skipped border is taken as the background; every pixel that
    // differs from it counts as ink.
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
    // right stays -1 only when no pixel differed, so a button with no ink gives an empty size
    // rather than a negative one.
    return right < 0 ? QSize() : QSize(right - left + 1, bottom - top + 1);
}

// Where a widget lies in the window, and the part of it the widgets around it let show.
QRect placeIn(QWidget &window, const QWidget *widget)
{
    return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
}

QRect shownPartIn(QWidget &window, const QWidget *widget)
{
    // The widget's rectangle is cut to the window, then to each ancestor in turn; anything a
    // parent clips away drops out of the result.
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
    // A strip with no widget or no layout gives an empty list, and callers then treat it as a
    // strip with no buttons.
    QLayout *layout = strip.widget() ? strip.widget()->layout() : nullptr;
    for (int i = 0; layout && i < layout->count(); ++i) {
        QWidget *button = layout->itemAt(i)->widget();
        // Only measurement buttons the strip has not hidden are kept, so spacers and hidden
        // readings never take part in the row or order checks.
        if (qobject_cast<MeasurementsButton *>(button) && !button->isHidden())
            out << button;
    }
    return out;
}

QString nameOf(const QWidget *button)
{
    const auto *measurement = qobject_cast<const MeasurementsButton *>(button);
    // A reading is named by its measurement; any other widget falls back to its object name.
    return measurement ? measurement->measurementName() : button->objectName();
}

// A miniature by the class of the view's widget in its frame.
QString miniatureName(const PinnedWrapFrame &frame)
{
    // The first descendant whose class name ends in "PinnedWidget" names the miniature; a frame
    // with no such child is named by its own class.
    for (const QWidget *widget : frame.findChildren<QWidget *>()) {
        const QString name = QString::fromLatin1(widget->metaObject()->className());
        if (name.endsWith(QLatin1String("PinnedWidget")))
            return name;
    }
    return QString::fromLatin1(frame.metaObject()->className());
}

} // namespace

QStringList entriesCut(const QComboBox &combo)
{
    QStringList out;
    const int room = entryRoom(combo);
    for (int index = 0; index < combo.count(); ++index) {
        // Every entry is measured, not only the current one, so an entry that would be cut only
        // once chosen is still reported.
        if (entryWidth(combo, index) > room)
            out << QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                            .arg(combo.objectName(), combo.itemText(index))
                            .arg(entryWidth(combo, index))
                            .arg(room);
    }
    return out;
}

QStringList textsCut(QWidget &window)
{
    QStringList out;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        // Widgets hidden themselves or inside a hidden ancestor are skipped; their text cannot be
        // cut on screen.
        if (!widget->isVisibleTo(&window))
            continue;
        QString text;
        QSize needed;
        const QFontMetrics metrics(widget->font());
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            text = label->text();
            // Empty, word-wrapping and rich-text labels are left out; the line measurement below
            // cannot judge text that wraps or is marked up.
            if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text))
                continue;
            // A label's margin lies on both sides, so twice of it is added to the width it needs.
            needed = textSize(metrics, text) + QSize(2 * label->margin(), 0);
            // One line is cut only where its glyphs are: a large face's line box is taller
            // than its digits, and a label as high as the digits shows them whole.
            if (!text.contains(QLatin1Char('\n')))
                needed.setHeight(metrics.tightBoundingRect(text).height());
            // Both the width and the height must fit inside the contents rectangle; a label that
            // is only too short still counts as cut.
            if (needed.width() <= label->contentsRect().width()
                && needed.height() <= label->contentsRect().height())
                continue;
        } else if (auto *measurement = qobject_cast<MeasurementsButton *>(widget)) {
            // Tested ahead of the generic button branch, so a reading's button is judged against
            // its own size hint rather than its text alone.
            text = measurement->measurementName() + QLatin1Char(' ') + measurement->valueText();
            needed = measurement->sizeHint();
            if (measurement->width() >= needed.width() && measurement->height() >= needed.height())
                continue;
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            text = button->text();
            auto *tool = qobject_cast<QToolButton *>(button);
            // An icon-only tool button shows no text, so it cannot cut any.
            if (text.isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
                continue;
            needed = textSize(metrics, text);
            const QSize icon = button->icon().isNull() ? QSize() : button->iconSize();
            // Text under the icon stacks the two: for a 40 px wide text under a 32 px icon the
            // width is 40 and the height is the text's plus 32. Beside an icon, the icon and a 4
            // px gap are added to the width instead.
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
            // The box needs as much more width as its entry overruns the field: a 120 px box whose
            // field is 90 px, showing a 100 px entry, needs 130 px.
            needed = QSize(combo->width() - room + entry, combo->height());
        } else {
            continue;
        }
        // Unnamed widgets are reported by class, so every fault line still names something a
        // maintainer can find.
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

QPoint lightDefaultTile(QWidget &window)
{
    constexpr int tile = 8;
    // Compared as opaque RGB; the image is converted so that every scan line holds 32-bit pixels.
    const QRgb light = QColor(0xEF, 0xEF, 0xEF).rgb();
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Tiles are taken on an 8 px grid from the top left; tiles that would run past the right or
    // bottom edge are not examined.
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
    // A null point means no tile of the light colour was found anywhere on the grid.
    return QPoint();
}

QVector<QRect> placement(QWidget &window)
{
    QVector<QRect> out;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        // The rectangles come in findChildren order, so two lists from the same window can be
        // compared entry by entry.
        if (widget->isVisibleTo(&window))
            out << QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    }
    return out;
}

QHash<QString, QSize> glyphsOf(QWidget &window)
{
    QHash<QString, QSize> out;
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        // A reading's button, and a button with neither text nor icon, is left out; it has no
        // glyphs of the window's own to measure.
        if (!button->isVisibleTo(&window) || qobject_cast<MeasurementsButton *>(button)
            || (button->text().isEmpty() && button->icon().isNull()))
            continue;
        QString path;
        // The key runs from the window down to the button, each step named by its object name or
        // else its class, for example "/centralWidget/QToolButton".
        for (QWidget *widget = button; widget && widget != &window; widget = widget->parentWidget())
            path.prepend(QLatin1Char('/')
                         + (widget->objectName().isEmpty()
                                    ? QString::fromLatin1(widget->metaObject()->className())
                                    : widget->objectName()));
        QString key = path;
        // Buttons with the same path get "#2", "#3" and so on in findChildren order, so none
        // overwrites another's entry.
        for (int twin = 2; out.contains(key); ++twin)
            key = path + QLatin1Char('#') + QString::number(twin);
        out.insert(key, inkOf(button));
    }
    return out;
}

bool animating(QWidget &window)
{
    const auto animations = window.findChildren<QAbstractAnimation *>();
    // Every animation object under the window counts, whatever it animates; one running animation
    // is enough.
    return std::any_of(animations.cbegin(), animations.cend(), [](const QAbstractAnimation *a) {
        return a->state() == QAbstractAnimation::Running;
    });
}

void settle()
{
    for (int pass = 0; pass < 6; ++pass) {
        // Each pass first delivers pending deferred deletions, then ordinary posted events, so
        // closed views are gone before the layouts run again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

int chooseEveryMeasurement(QWidget *page)
{
    // Every evaluation type in the set, in its own order, used both for what to show and as the
    // rows' contents.
    const std::vector<EvaluationType> all(AllEvaluationTypeSet.begin(), AllEvaluationTypeSet.end());
    if (auto *scope = qobject_cast<DigitalOscilloscopeWidget *>(page)) {
        auto *math = scope->findChild<QCheckBox *>(QStringLiteral("mathChannelCheckBox"));
        // The math channel is switched on by a real click, so the widget goes through its own
        // handling of the change and gains the third row.
        if (!math->isChecked())
            QTest::mouseClick(math, Qt::LeftButton);
        // Three rows, each holding every type, which is the count everyMeasurementCount gives for
        // an oscilloscope.
        const std::vector<std::vector<EvaluationType>> rows(3, all);
        scope->setEvaluationTypes(rows);
        scope->setEvaluationValues(rows, {});
        settle();
        // The plot height is read only after settle, once the strip has grown and taken its room
        // from the plot.
        return scope->plot()->height();
    }
    auto *meter = qobject_cast<DigitalMultimeterWidget *>(page);
    // Any page that is neither an oscilloscope nor a multimeter gives -1 and is left unchanged.
    if (!meter)
        return -1;
    meter->setEvaluationTypes(all);
    meter->setEvaluationValues(all, {});
    settle();
    return meter->findChild<QWidget *>(QStringLiteral("plotWidget"))->height();
}

PinnedWrapFrame *frameOf(const std::shared_ptr<ViewInterface> &view)
{
    QWidget *widget = view->pinnedUserInterface();
    // Climbs from the view's pinned widget through its parents; a view not yet in a frame gives
    // nullptr.
    while (widget && !qobject_cast<PinnedWrapFrame *>(widget))
        widget = widget->parentWidget();
    return qobject_cast<PinnedWrapFrame *>(widget);
}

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
        // Sorted and made unique, the tops become one entry per row, however many buttons share a
        // row.
        std::sort(tops.begin(), tops.end());
        tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
        for (int i = 1; i < tops.size(); ++i) {
            // The gap is the space between two rows: tops at 0 and 30 with 24 px buttons leave 6
            // px, while tops at 0 and 80 leave 56 px and are reported.
            const int gap = tops.at(i) - tops.at(i - 1) - row;
            if (gap > row) {
                out << QStringLiteral("the strip's rows lie %1 px apart, a row is %2 px high: %3 "
                                      "rows in %4 px")
                                .arg(tops.at(i) - tops.at(i - 1))
                                .arg(row)
                                .arg(tops.size())
                                .arg(strip->height());
                // Only the first gap too wide is reported for each strip.
                break;
            }
        }
    }
    return out;
}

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
            // An odd button must sit straight below the one before it. An even button must start a
            // new pair on the previous pair's top row, further right, or lie lower, where the
            // strip wraps. Buttons 0 and 1 at (0,0) and (0,30) and button 2 at (80,0) are in
            // order.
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
            // Only the first button out of order is reported for each strip, since the ones after
            // it follow from it.
            break;
        }
    }
    return out;
}

QStringList miniaturesOutsideTheRow(QWidget &window)
{
    QStringList out;
    // Narrower windows are not checked at all, since only from 1024 px on must every miniature fit
    // the row.
    if (window.width() < 1024)
        return out;
    for (PinnedWrapFrame *frame : window.findChildren<PinnedWrapFrame *>()) {
        if (!frame->isVisibleTo(&window))
            continue;
        const QRect place = placeIn(window, frame);
        const QRect shown = shownPartIn(window, frame);
        // Any difference between place and shown part means an ancestor or the window edge cuts
        // the miniature.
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

QStringList bandBesideThePage(QWidget &window)
{
    auto *area = window.findChild<QScrollArea *>(QStringLiteral("fullScreenScrollArea"));
    // Nothing is reported while the vertical bar shows, since it takes the right-hand room itself.
    if (!area || !area->widget() || !area->isVisibleTo(&window)
        || area->verticalScrollBar()->isVisibleTo(area))
        return {};
    const QRect room = placeIn(window, area);
    const QRect page = placeIn(window, area->widget());
    // A page reaching the area's right edge, or running past it, leaves no band to judge.
    const int right = room.right() - page.right();
    if (right <= 0)
        return {};
    QStringList out;
    const int left = page.left() - room.left();
    // A difference of one pixel between the margins is let pass, so a page centred in an odd width
    // is not reported.
    if (qAbs(right - left) > 1)
        out << QStringLiteral("the page ends %1 px short of its right edge, %2 px from its left")
                        .arg(right)
                        .arg(left);
    // The page's own colour shows in the margin below its form.
    const QImage image = window.grab().toImage();
    // The colour is sampled at the middle of the page's bottom row, and the band's colour halfway
    // across it at the page's middle height.
    const QColor own = image.pixelColor(page.center().x(), page.bottom());
    const QColor beside = image.pixelColor(room.right() - right / 2, page.center().y());
    if (beside != own)
        out << QStringLiteral("the room at the page's right is %1, the page %2")
                        .arg(beside.name(), own.name());
    return out;
}

QWidget *plotOf(QWidget *page)
{
    if (auto *scope = qobject_cast<DigitalOscilloscopeWidget *>(page))
        return scope->plot();
    if (qobject_cast<DigitalMultimeterWidget *>(page))
        return page->findChild<QWidget *>(QStringLiteral("plotWidget"));
    return nullptr;
}

int everyMeasurementCount(QWidget *page)
{
    const int all = int(AllEvaluationTypeSet.size());
    if (qobject_cast<DigitalOscilloscopeWidget *>(page))
        return 3 * all;
    return qobject_cast<DigitalMultimeterWidget *>(page) ? all : -1;
}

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
    // Each row gives, for a view kind, window size and font, the plot height with no pinned row
    // (alone) and beside the supply's miniature (pinned).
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
    // Eight divisions as high as the large face's keep the trace readable in either face: the
    // strip scrolls before the plot gets less.
    constexpr int readablePlot = 176;
    for (const Before &before : table) {
        if (kind != QLatin1String(before.kind) || size != before.size || font != before.font)
            continue;
        // The height the supply's pinned row took from the plot; zero where the plot kept the same
        // height alone and pinned.
        const int rowThen = before.alone - before.pinned;
        int least = before.alone;
        if (pinnedRow > 0)
            least = rowThen > 0 ? before.pinned - qMax(0, pinnedRow - rowThen) : before.pinned;
        return qMax(least, readablePlot);
    }
    // A kind, size or font not in the table gives 0.
    return 0;
}

void openFromItsCard(PraluneWindow &window, const QString &kind)
{
    // Settled first, so the selection page's cards are laid out before one is looked up by its
    // layout index.
    settle();
    ResourceCreator creator;
    int card = 0;
    bool found = false;
    // Walks the creator's types and resources in order, counting every resource ahead of the first
    // of the wanted view type; that count is the card's layout index.
    for (const QString &type : creator.availableTypes()) {
        for (const auto &resource : creator.create(type)) {
            found = found || resource->viewType() == kind;
            card += found ? 0 : 1;
        }
    }
    QVERIFY2(found, qPrintable(kind));
    // The card is the layout item at that index; a page laid out in another order would make this
    // click the wrong card.
    QLayoutItem *item = window.findChild<ViewSelectionWidget *>()->layout()->itemAt(card);
    QVERIFY(item && item->widget());
    QTest::mouseClick(item->widget(), Qt::LeftButton);
    // A click on the card must leave a maximized view of the same view type, or the test case
    // fails here.
    QVERIFY(instruments(window)->activeViews()->getMaximizedView());
    QCOMPARE(instruments(window)->activeViews()->getMaximizedView()->resource()->viewType(), kind);
}
