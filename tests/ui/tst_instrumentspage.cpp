/*
 * Qt Test cases for InstrumentsContentWidget, the page where selected instrument views are
 * maximized, pinned as miniatures in frames or closed. Helpers build views through ViewFactory and
 * bind them to test resources; most of these resources are first registered in the
 * ResourceCollection singleton. select() then emits the page's ViewSelectionWidget::selected
 * signal, as a chosen card would. The cases cover the four-view limit, pin and maximize swaps,
 * error propagation, frame buttons, miniature geometry after the pin animation, and the
 * arrangement stored in the cache. Two pieces of state outlive each case: the ResourceCollection
 * singleton and the cache's current arrangement. cleanup() resets both, and every count assertion
 * relies on that reset.
 */
#include "app/arrangementscollection.h"
#include "app/arrangementstate.h"
#include "app/options.h"
#include "assets/assets.h"
#include "resources/powersupplyresource.h"
#include "resources/resourcecollection.h"
#include "resources/resourcecreator.h"
#include "resources/resourcehx9.h"
#include "support/mainwindowchecks.h"
#include "support/testresource.h"
#include "support/testview.h"
#include "ui/activeviewcollection.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/instrumentstoolbarwidget.h"
#include "ui/pinnedcollectionwidget.h"
#include "ui/pinnedviewminiaturebutton.h"
#include "ui/pinnedwrapframe.h"
#include "ui/viewbase/viewinterface.h"
#include "ui/viewfactory.h"
#include "ui/viewselectionwidget.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using ViewPtr = std::shared_ptr<ViewInterface>;

namespace {
// Creates a view of the named type through a ViewFactory. If the created object is not a
// ViewInterface, qobject_cast yields null and the returned pointer is empty.
ViewPtr makeView(const QString &type)
{
    ViewFactory factory;
    return ViewPtr(qobject_cast<ViewInterface *>(factory.create(type)));
}

// A view bound to a resource that the collection has taken, as a selected card leaves it.
ViewPtr makeBoundView(const QString &type, const QString &id)
{
    // The resource is registered before the view is bound. If the collection refuses it, an empty
    // pointer comes back, which is why callers QVERIFY the view before using it.
    ViewPtr view = makeView(type);
    std::shared_ptr<ResourceInterface> resource = std::make_shared<TestResource>(type, id);
    if (!ResourceCollection::instance()->add(resource))
        return {};
    view->setResource(resource);
    return view;
}

// Opens a view as the selection page does once its resource is occupied.
void select(InstrumentsContentWidget &page, const ViewPtr &view)
{
    // Emitting the signal directly runs the page's own handler without clicking a card. findChild
    // returns the first ViewSelectionWidget found under the page.
    emit page.findChild<ViewSelectionWidget *>()->selected(view);
}

// A power supply over no modules, so that the power-supply view binds it.
class TestPowerSupply : public PowerSupplyResource
{
public:
    // Sets the inherited channel count to one. The overrides below answer with fixed values, and
    // output() returns 0 without writing to its reference arguments.
    explicit TestPowerSupply(const QString &id)
        : m_id(id)
    {
        m_channelsCount = 1;
    }
    QString type() const override { return QStringLiteral("TestResource"); }
    QString uniqueId() const override { return m_id; }
    bool create() override { return true; }
    void setOutputOptions(int, const PowerSupplyOutputOptions &) override { }
    PowerSupplyOutputOptions outputOptions(int) const override { return {}; }
    int output(int, double &, double &) override { return 0; }
    PowerSupplyModeType mode(int) override { return PowerSupplyNoMode; }

private:
    QString m_id;
};

// A power-supply view bound to a power supply the collection has taken: unbound, the view
// is in error and its pinned frame refuses every button.
// The demonstration oscilloscope under its own id, bound without its module (no collection can
// take it without one): the oscilloscope view binds only an oscilloscope resource.
class TestScope : public ResourceHX9
{
public:
    // Only uniqueId is overridden, so that several scopes can be told apart; everything else comes
    // from ResourceHX9.
    explicit TestScope(QString id)
        : m_id(std::move(id))
    { }
    QString uniqueId() const override { return m_id; }

private:
    QString m_id;
};

// Unlike the other helpers, this one never adds the scope to ResourceCollection; the view is bound
// to it directly.
ViewPtr makeBoundScopeView(const QString &id)
{
    ViewPtr view = makeView("Digital Oscilloscope");
    std::shared_ptr<ResourceInterface> scope = std::make_shared<TestScope>(id);
    view->setResource(scope);
    return view;
}

// Same pattern as makeBoundView, but the view is bound to a TestPowerSupply. An empty pointer
// means the collection refused the resource.
ViewPtr makeBoundSupplyView(const QString &id)
{
    ViewPtr view = makeView("Power Supply");
    std::shared_ptr<ResourceInterface> supply = std::make_shared<TestPowerSupply>(id);
    if (!ResourceCollection::instance()->add(supply))
        return {};
    view->setResource(supply);
    return view;
}

// The tests read index 0 as the selection page and index 1 as the page showing the maximized view.
int currentPage(InstrumentsContentWidget &page)
{
    return page.findChild<QStackedWidget *>("stackedWidget")->currentIndex();
}

// Walks up from the miniature to its nearest PinnedWrapFrame ancestor. It yields null while the
// miniature is not inside a frame, for example before pinning or after its frame is closed.
PinnedWrapFrame *frameOf(const ViewPtr &view)
{
    QWidget *widget = view->pinnedUserInterface();
    while (widget && !qobject_cast<PinnedWrapFrame *>(widget))
        widget = widget->parentWidget();
    return qobject_cast<PinnedWrapFrame *>(widget);
}

// The pinning animation belongs to the widget it moves and deletes itself once it ends.
QPropertyAnimation *pinAnimationOf(QWidget *pinned)
{
    // Restricting the search to direct children keeps animations of nested widgets out. The empty
    // name matches any animation, so a null result means the animation has already deleted itself.
    return pinned->findChild<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly);
}
} // namespace

// Each private slot is one test case. A slot ending in _data supplies the rows that its namesake
// runs once per row.
class TestInstrumentsPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cardsForEveryPossibleResource();
    void arrangementOfUnknownEntriesLeavesEmptyWorkspace_data();
    void arrangementOfUnknownEntriesLeavesEmptyWorkspace();
    void maximizeThenPinBySelectingAnother();
    void errorsOfPinnedAndMaximizedViews();
    void pinnedFrameButtons();
    void atMostFourViews();
    void pinDisabledWithoutCandidates();
    void captionFollowsMaximizedView();
    void pinnedMiniatureFillsItsFrame();
    void miniatureGrownWhilePinningFillsItsFrame();
    void miniaturePinnedAgainIsWhole_data();
    void miniaturePinnedAgainIsWhole();
    void everyChangeStoresTheArrangement();
    void resourceErrorReachesPageAndFrame();
    void refusedViewGivesItsResourceBack();
    void restoringOwnArrangementChangesNothing();
    void appliedArrangementReplacesWorkspace();
};

// Test mode sends QStandardPaths lookups to test locations. Registering ViewPtr as a metatype lets
// it be carried as a signal argument.
void TestInstrumentsPage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    initPraluneAssets();
    qRegisterMetaType<ViewPtr>();
}

// Runs after every case, so resources registered or arrangements stored by one case never reach
// the next.
void TestInstrumentsPage::cleanup()
{
    ResourceCollection::instance()->removeAll();
    get_cache()->arrangements->setCurrentArrangement(ArrangementState());
}

// Expected count: the number of resources ResourceCreator creates, summed over every available
// type. Each one must yield both a card and a miniature button, and the page must stay on the
// selection index.
void TestInstrumentsPage::cardsForEveryPossibleResource()
{
    InstrumentsContentWidget page;
    page.reset();
    ResourceCreator creator;
    int expected = 0;
    for (const QString &type : creator.availableTypes())
        expected += creator.create(type).size();
    auto *selection = page.findChild<ViewSelectionWidget *>();
    QCOMPARE(selection->count(), expected);
    QCOMPARE(selection->findChildren<PinnedViewMiniatureButton *>().size(), expected);
    QCOMPARE(currentPage(page), 0);
}

// Each row gives the number of entries and how many leading entries are flagged maximized. For
// example, "two maximized" adds two entries that are both flagged.
void TestInstrumentsPage::arrangementOfUnknownEntriesLeavesEmptyWorkspace_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("maximized");
    QTest::newRow("six entries") << 6 << 1;
    QTest::newRow("two maximized") << 2 << 2;
    QTest::newRow("one unknown id") << 1 << 0;
}

void TestInstrumentsPage::arrangementOfUnknownEntriesLeavesEmptyWorkspace()
{
    QFETCH(int, entries);
    QFETCH(int, maximized);
    InstrumentsContentWidget page;
    ArrangementState state;
    // Ids such as "no-such-id-0" are never registered, so no entry can be matched to a resource.
    for (int i = 0; i < entries; ++i)
        state.addResourceInformation("KT220Resource", QString("no-such-id-%1").arg(i),
                                     i < maximized, "KT220");
    QSignalSpy pinEnabled(&page, &InstrumentsContentWidget::pinEnabledChanged);
    // A failed restore must leave no views and no leftover resources, since the resource count is
    // bounded by zero views. pinEnabledChanged must fire exactly once, with false.
    QVERIFY(!page.restoreArrangement(state));
    QCOMPARE(page.activeViews()->size(), 0u);
    QVERIFY(ResourceCollection::instance()->count() <= int(page.activeViews()->size()));
    QCOMPARE(currentPage(page), 0);
    QCOMPARE(pinEnabled.count(), 1);
    QCOMPARE(pinEnabled.last().first().toBool(), false);
}

void TestInstrumentsPage::maximizeThenPinBySelectingAnother()
{
    InstrumentsContentWidget page;
    page.show();
    QSignalSpy save(&page, &InstrumentsContentWidget::saveEnabledChanged);
    const ViewPtr scope = makeView("Digital Oscilloscope");
    const ViewPtr meter = makeView("Digital Multimeter");

    // The first selection maximizes the scope and switches to index 1. It also emits
    // saveEnabledChanged once, with true, and keeps the pinned row hidden.
    select(page, scope);
    QCOMPARE(page.activeViews()->getMaximizedView(), scope);
    QCOMPARE(currentPage(page), 1);
    QVERIFY(scope->fullScreenUserInterface()->isVisible());
    QCOMPARE(save.count(), 1);
    QCOMPARE(save.last().first().toBool(), true);
    QVERIFY(!page.findChild<PinnedCollectionWidget *>()->isVisible());

    // Selecting a second view maximizes it and pins the previous one. The scope's full-screen UI
    // must then have no parent, and its frame must be visible.
    select(page, meter);
    QCOMPARE(page.activeViews()->getMaximizedView(), meter);
    QCOMPARE(page.activeViews()->getPinnedViews(), std::vector<ViewPtr>({scope}));
    QVERIFY(!scope->fullScreenUserInterface()->parent());
    QVERIFY(page.findChild<PinnedCollectionWidget *>()->isVisible());
    QVERIFY(frameOf(scope) && frameOf(scope)->isVisible());
    QCOMPARE(save.last().first().toBool(), false); // the multimeter does not enable saving
}

void TestInstrumentsPage::errorsOfPinnedAndMaximizedViews()
{
    InstrumentsContentWidget page;
    page.show();
    QSignalSpy errors(&page, &InstrumentsContentWidget::currentIntsrumentErrorOccured);
    const ViewPtr first = makeView("Power Supply");
    const ViewPtr second = makeView("Function Generator");
    // The order matters: after two selections, first is pinned and second is maximized.
    select(page, first);
    select(page, second);

    first->proccessError(); // pinned: its frame turns red, the page stays quiet
    QCOMPARE(errors.count(), 0);
    QVERIFY(!first->pinnedUserInterface()->isEnabled());
    QVERIFY(frameOf(first)->styleSheet().contains("#F44336"));

    second->proccessError(); // maximized: passed on once
    QCOMPARE(errors.count(), 1);
    QVERIFY(!second->fullScreenUserInterface()->isEnabled());
}

void TestInstrumentsPage::pinnedFrameButtons()
{
    InstrumentsContentWidget page;
    page.show();
    // A supply view bound to a registered resource, so its frame's buttons are enabled.
    const ViewPtr a = makeBoundSupplyView("psu-1");
    // Not the multimeter: unbound, it reports an error and its frame's buttons are disabled.
    const ViewPtr b = std::make_shared<TestView>();
    select(page, a);
    select(page, b);
    // The spy is created after both selections, so it records only the captions caused by the
    // clicks below.
    QSignalSpy caption(&page, &InstrumentsContentWidget::currentInstrumentChanged);

    // Expanding a pinned view swaps places: a becomes maximized and its frame hides, while b's
    // frame now shows the pinned b.
    frameOf(a)->findChild<QPushButton *>("maximaizeButton")->click(); // expand
    QCOMPARE(page.activeViews()->getMaximizedView(), a);
    QCOMPARE(caption.last().first().toString(), QString("Power Supply"));
    QVERIFY(!frameOf(a)->isVisible());
    QVERIFY(frameOf(b)->isVisible());

    // Closing the only pinned view leaves a single active view. It detaches b's miniature and
    // hides the now-empty pinned row.
    frameOf(b)->findChild<QPushButton *>("hideButton")->click(); // close
    QCOMPARE(page.activeViews()->size(), 1u);
    QVERIFY(!page.activeViews()->exists(b));
    QVERIFY(!b->pinnedUserInterface()->parent());
    QVERIFY(!page.findChild<PinnedCollectionWidget *>()->isVisible());
}

// Each selection maximizes the newest view and pins the one before it. After four, the
// oscilloscope is maximized over three pinned views, and the fifth selection is refused.
void TestInstrumentsPage::atMostFourViews()
{
    InstrumentsContentWidget page;
    const QStringList types = {"Power Supply", "Digital Multimeter", "Function Generator",
                               "Digital Oscilloscope", "Power Supply"};
    std::vector<ViewPtr> views;
    for (const QString &type : types) {
        views.push_back(makeView(type));
        select(page, views.back());
    }
    QCOMPARE(page.activeViews()->size(), 4u);
    QVERIFY(!page.activeViews()->exists(views.back()));
    QCOMPARE(page.activeViews()->getMaximizedView(), views[3]);
    QCOMPARE(page.activeViews()->getPinnedViews().size(), size_t(3));
}

void TestInstrumentsPage::pinDisabledWithoutCandidates()
{
    InstrumentsContentWidget page;
    QSignalSpy pinEnabled(&page, &InstrumentsContentWidget::pinEnabledChanged);
    const ViewPtr view = makeView("Digital Oscilloscope");
    select(page, view);
    // pinEnabledChanged reports true only while the selection widget still has cards.
    QCOMPARE(pinEnabled.last().first().toBool(),
             page.findChild<ViewSelectionWidget *>()->count() > 0);
    // This branch runs only when the oscilloscope was the last card, because only then does pin()
    // have nothing to fall back to.
    if (page.findChild<ViewSelectionWidget *>()->count() == 0) {
        page.pin(); // nothing to pin to: the view stays maximized
        QCOMPARE(page.activeViews()->getMaximizedView(), view);
        QCOMPARE(currentPage(page), 1);
    }
}

void TestInstrumentsPage::captionFollowsMaximizedView()
{
    InstrumentsContentWidget page;
    InstrumentsToolBarWidget bar;
    // The toolbar is wired to the page as the application would wire it. The label then shows the
    // caption prefixed with "Pralune - ".
    connect(&page, &InstrumentsContentWidget::currentInstrumentChanged, &bar,
            &InstrumentsToolBarWidget::setCaption);
    connect(&page, &InstrumentsContentWidget::saveEnabledChanged, &bar,
            &InstrumentsToolBarWidget::enableSave);
    bar.show();
    auto *caption = bar.findChild<QLabel *>("caption");
    const ViewPtr scope = makeView("Digital Oscilloscope");
    select(page, scope);
    QCOMPARE(caption->text(), QString("Pralune - Digital Oscilloscope"));
    // The picture button follows saveEnabledChanged, which the oscilloscope turns on.
    QVERIFY(bar.findChild<QPushButton *>("pictureButton")->isVisible());
    // Pinning the only maximized view brings back the selection caption and disables saving.
    page.findChild<ActiveViewCollection *>()->pin(scope);
    QCOMPARE(caption->text(), QString("Pralune - Instrument selection"));
    QVERIFY(!bar.findChild<QPushButton *>("pictureButton")->isVisible());
}

void TestInstrumentsPage::pinnedMiniatureFillsItsFrame()
{
    // The pinning animation ends where the row places the miniature; a place not laid out yet
    // left it there zero wide, a blank frame.
    InstrumentsContentWidget page;
    // A fixed window size gives the pinned row real room. Waiting for exposure makes the layout
    // run before pinning.
    page.resize(1024, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const ViewPtr scope = makeBoundView("Digital Oscilloscope", "scope-1");
    QVERIFY(scope);
    select(page, scope);
    page.findChild<ActiveViewCollection *>()->pin(scope);
    QWidget *pinned = scope->pinnedUserInterface();
    QTRY_VERIFY(frameOf(scope) && pinned->isVisible());
    QTest::qWait(300); // the animation's 100 ms and then some
    // The miniature must be at least its minimum width and span exactly the width of its parent's
    // contents.
    QVERIFY2(pinned->width() >= pinned->minimumSizeHint().width(),
             qPrintable(QStringLiteral("%1 < %2")
                                .arg(pinned->width())
                                .arg(pinned->minimumSizeHint().width())));
    QCOMPARE(pinned->width(), pinned->parentWidget()->contentsRect().width());
}

void TestInstrumentsPage::miniatureGrownWhilePinningFillsItsFrame()
{
    // A miniature whose minimum grows while the pinning animation runs (its labels fitted once
    // it is shown) must not be left where the animation ends, squeezed below that minimum with
    // its labels over its fields.
    InstrumentsContentWidget page;
    page.resize(1024, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // A bound supply view is used because its miniature has the "voltageViewLabel" label that the
    // test widens.
    const ViewPtr scope = makeBoundSupplyView("psu-1");
    QVERIFY(scope);
    select(page, scope);
    page.findChild<ActiveViewCollection *>()->pin(scope);
    QWidget *pinned = scope->pinnedUserInterface();
    QTRY_VERIFY(frameOf(scope) && pinned->isVisible());
    // The check runs while the animation is still alive, so the label grows mid-animation.
    QVERIFY(pinAnimationOf(pinned));
    // One of its labels takes more room, as a fit in a wider font does.
    auto *label = pinned->findChild<QLabel *>("voltageViewLabel");
    QVERIFY(label);
    const int before = pinned->minimumSizeHint().width();
    // Widening the label by 40 pixels raises the miniature's minimum size hint.
    label->setMinimumWidth(label->width() + 40);
    // Waits until the animation has deleted itself. processEvents then lets the resulting layout
    // requests settle before measuring.
    QTRY_VERIFY(!pinAnimationOf(pinned));
    QCoreApplication::processEvents();
    QVERIFY(pinned->minimumSizeHint().width() > before);
    QVERIFY2(pinned->width() >= pinned->minimumSizeHint().width(),
             qPrintable(QStringLiteral("%1 < %2")
                                .arg(pinned->width())
                                .arg(pinned->minimumSizeHint().width())));
    // The final geometry must equal the parent's contents rectangle, not the end value the
    // animation had started with.
    QCOMPARE(pinned->geometry(), pinned->parentWidget()->contentsRect());
}

void TestInstrumentsPage::miniaturePinnedAgainIsWhole_data()
{
    QTest::addColumn<QString>("type");
    // One row for each view type the factory offers in these tests.
    QTest::newRow("oscilloscope") << QString("Digital Oscilloscope");
    QTest::newRow("multimeter") << QString("Digital Multimeter");
    QTest::newRow("generator") << QString("Function Generator");
    QTest::newRow("power supply") << QString("Power Supply");
}

void TestInstrumentsPage::miniaturePinnedAgainIsWhole()
{
    // Pinned, maximized from its miniature, pinned again: the frame comes back from hiding and
    // its miniature must take its place again, not keep the empty one it had while hidden.
    QFETCH(QString, type);
    InstrumentsContentWidget page;
    page.resize(1024, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const ViewPtr view = makeBoundView(type, "view-1");
    QVERIFY(view);
    auto *views = page.findChild<ActiveViewCollection *>();
    QWidget *pinned = view->pinnedUserInterface();
    select(page, view);
    // First pin; the test waits for the frame and for the animation to finish.
    views->pin(view);
    QTRY_VERIFY(frameOf(view) && pinned->isVisible());
    QTRY_VERIFY(!pinAnimationOf(pinned));

    // As its expand button does; an unbound view's frame is disabled, its signal is not.
    emit frameOf(view)->maximizeClicked();
    QCOMPARE(page.activeViews()->getMaximizedView(), view);
    QVERIFY(view->fullScreenUserInterface()->isVisible());
    // Second pin, from the maximized state. The frame reappears after being hidden, and the test
    // waits for that animation too.
    views->pin(view);
    QTRY_VERIFY(pinned->isVisible());
    QTRY_VERIFY(!pinAnimationOf(pinned));

    // The size hint is read only after the second animation ends. The miniature must be at least
    // that size and lie inside its parent's contents.
    const QSize hint = pinned->sizeHint();
    QVERIFY2(pinned->width() >= hint.width() && pinned->height() >= hint.height(),
             qPrintable(QStringLiteral("%1 x %2 shown, %3 x %4 wanted")
                                .arg(pinned->width())
                                .arg(pinned->height())
                                .arg(hint.width())
                                .arg(hint.height())));
    QVERIFY(pinned->parentWidget()->contentsRect().contains(pinned->geometry()));
}

void TestInstrumentsPage::everyChangeStoresTheArrangement()
{
    InstrumentsContentWidget page;
    const ViewPtr scope = makeBoundView("Digital Oscilloscope", "scope-1");
    const ViewPtr meter = makeBoundView("Digital Multimeter", "meter-1");
    QVERIFY(scope && meter);
    // Reads the cache on every call, so each check sees the arrangement stored after the latest
    // change.
    auto current = [] { return get_cache()->arrangements->currentArrangement(); };

    select(page, scope);
    // One entry per active view, holding the resource's type and id. The single selected view is
    // marked maximized.
    QCOMPARE(current().count(), 1);
    QCOMPARE(current().type(0), QString("TestResource"));
    QCOMPARE(current().uniqueId(0), QString("scope-1"));
    QVERIFY(current().isMaximized(0));
    QCOMPARE(current().name(0), QString()); // no modules, no model names

    select(page, meter);
    QCOMPARE(current().count(), 2);
    int maximized = 0;
    // Entries follow the order of activeViews(). Exactly one is maximized, and it is the meter
    // selected last.
    for (int i = 0; i < current().count(); ++i) {
        QCOMPARE(current().uniqueId(i), page.activeViews()->at(i)->resource()->uniqueId());
        if (current().isMaximized(i)) {
            ++maximized;
            QCOMPARE(current().uniqueId(i), QString("meter-1"));
        }
    }
    QCOMPARE(maximized, 1);

    // Pinning the maximized view keeps both entries but clears the maximized flag on each.
    page.findChild<ActiveViewCollection *>()->pin(meter);
    QCOMPARE(current().count(), 2);
    QVERIFY(!current().isMaximized(0) && !current().isMaximized(1));

    // Closing the scope's frame drops its entry and releases its resource from the collection.
    frameOf(scope)->findChild<QPushButton *>("hideButton")->click();
    QCOMPARE(current().count(), 1);
    QCOMPARE(current().uniqueId(0), QString("meter-1"));
    QCOMPARE(ResourceCollection::instance()->count(), 1); // the hidden view's is released
}

void TestInstrumentsPage::resourceErrorReachesPageAndFrame()
{
    InstrumentsContentWidget page;
    page.show();
    QSignalSpy errors(&page, &InstrumentsContentWidget::currentIntsrumentErrorOccured);
    const ViewPtr pinned = makeBoundSupplyView("psu-1");
    // The scope is bound without being registered, as makeBoundScopeView shows.
    const ViewPtr maximized = makeBoundScopeView("scope-1");
    select(page, pinned);
    select(page, maximized);

    // An error raised by a pinned view's resource stays off the page signal. It disables the
    // miniature and marks the view in error, and the frame must score above 0.3 on redShare.
    pinned->resource()->setError();
    QCOMPARE(errors.count(), 0);
    QVERIFY2(redShare(frameOf(pinned)) > 0.3,
             qPrintable(QString::number(redShare(frameOf(pinned)))));
    QVERIFY(!pinned->pinnedUserInterface()->isEnabled());
    QVERIFY(pinned->isError());

    // The maximized view's error reaches the page exactly once and disables both its full-screen
    // and pinned interfaces.
    maximized->resource()->setError();
    QCOMPARE(errors.count(), 1);
    QVERIFY(!maximized->fullScreenUserInterface()->isEnabled());
    QVERIFY(!maximized->pinnedUserInterface()->isEnabled());
}

void TestInstrumentsPage::refusedViewGivesItsResourceBack()
{
    InstrumentsContentWidget page;
    // Four registered supply views fill all four slots.
    for (int i = 0; i < 4; ++i)
        select(page, makeBoundView("Power Supply", QString("psu-%1").arg(i)));
    QCOMPARE(ResourceCollection::instance()->count(), 4);
    // Binding the fifth registers its resource, taking the count to 5.
    const ViewPtr fifth = makeBoundView("Power Supply", "psu-4");
    QCOMPARE(ResourceCollection::instance()->count(), 5);
    // The refused selection hands its resource back, so the count returns to 4.
    select(page, fifth);
    QVERIFY(!page.activeViews()->exists(fifth));
    QCOMPARE(ResourceCollection::instance()->count(), 4);
}

void TestInstrumentsPage::restoringOwnArrangementChangesNothing()
{
    InstrumentsContentWidget page;
    const ViewPtr a = makeBoundView("Power Supply", "psu-1");
    const ViewPtr b = makeBoundView("Digital Oscilloscope", "scope-1");
    select(page, a);
    select(page, b);
    QSignalSpy pinEnabled(&page, &InstrumentsContentWidget::pinEnabledChanged);
    QSignalSpy caption(&page, &InstrumentsContentWidget::currentInstrumentChanged);
    // Restoring the very arrangement the page stored returns true. It emits neither pin nor
    // caption signals and keeps b maximized.
    QVERIFY(page.restoreArrangement(get_cache()->arrangements->currentArrangement()));
    QCOMPARE(pinEnabled.count(), 0);
    QCOMPARE(caption.count(), 0);
    QCOMPARE(page.activeViews()->size(), 2u);
    QCOMPARE(page.activeViews()->getMaximizedView(), b);
}

void TestInstrumentsPage::appliedArrangementReplacesWorkspace()
{
    InstrumentsContentWidget page;
    select(page, makeBoundView("Power Supply", "psu-1"));
    select(page, makeBoundView("Digital Multimeter", "meter-1"));
    QCOMPARE(ResourceCollection::instance()->count(), 2);
    QSignalSpy caption(&page, &InstrumentsContentWidget::currentInstrumentChanged);

    // As the Settings page applies a saved arrangement; none of its entries exists here.
    ArrangementState saved;
    saved.addResourceInformation("KT220Resource", "gone", true, "KT220");
    // Setting the cache's current arrangement is enough to make the page apply it. Its only entry
    // cannot be found.
    get_cache()->arrangements->setCurrentArrangement(saved);

    // The old workspace is replaced by nothing. Both views go, their resources are released and
    // the selection page returns.
    QCOMPARE(page.activeViews()->size(), 0u);
    QCOMPARE(ResourceCollection::instance()->count(), 0);
    QCOMPARE(currentPage(page), 0);
    QVERIFY(!page.findChild<PinnedCollectionWidget *>()->isVisible());
    // The caption is emitted once, empty, since no view is maximized.
    QCOMPARE(caption.count(), 1);
    QCOMPARE(caption.last().first().toString(), QString());
}

// Generates main() with the application object that the widgets need. The .moc include compiles
// the Q_OBJECT class declared in this file.
QTEST_MAIN(TestInstrumentsPage)
#include "tst_instrumentspage.moc"
