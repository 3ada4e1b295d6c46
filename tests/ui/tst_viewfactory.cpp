/*
 * Tests ViewFactory with Qt's data-driven test slots. The factory lists its view types, builds a
 * new parentless view for each known type name and returns null for any other name. Each view it
 * builds must keep a contract for its three user interfaces and its error state. Resources come
 * from stored maker functions, so each fetched row builds its own resource, and each view is owned
 * by a smart pointer in the test. The error tests check that an error, whether processed directly
 * or carried by a resource at binding, disables the full-screen and pinned interfaces, leaves
 * settings enabled and emits errorOccured once for each error.
 */
#include "resources/kt220resource.h"
#include "resources/kw7functiongeneratorresource.h"
#include "resources/resourcehx2.h"
#include "resources/resourcehx9.h"
#include "resources/resourcerv38.h"
#include "ui/viewbase/viewinterface.h"
#include "ui/viewfactory.h"
#include "views/functiongenerator/functiongeneratorview.h"
#include "views/multimeter/digitalmultimeterview.h"
#include "views/oscilloscope/digitaloscilloscopeview.h"
#include "views/powersupply/powersupplyview.h"

#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>

// The std::function type needs a registered metatype before QTest::addColumn and QFETCH can carry
// it in a data column.
Q_DECLARE_METATYPE(std::function<std::unique_ptr<ResourceInterface>()>)

class TestViewFactory : public QObject
{
    Q_OBJECT
private slots:
    void typesInMapOrder();
    void resourcesNameTheirView_data();
    void resourcesNameTheirView();
    void createsFreshViews();
    void unknownNamesGiveNull_data();
    void unknownNamesGiveNull();
    void placeholderContract_data();
    void placeholderContract();
    void errorDisablesFullAndPinned();
    void boundInErrorIsInErrorAtOnce_data();
    void boundInErrorIsInErrorAtOnce();
    void setResourceReplaces();
};

void TestViewFactory::typesInMapOrder()
{
    ViewFactory factory;
    // The list is compared whole and in order, so the same names in another order also fail.
    QCOMPARE(factory.availiableTypes(),
             QStringList({"Digital Multimeter", "Digital Oscilloscope", "Function Generator",
                          "Power Supply"}));
}

using MakeResource = std::function<std::unique_ptr<ResourceInterface>()>;

template<class T>
MakeResource maker()
{
    // The lambda creates nothing until it is called, so each QFETCH and call in the test builds a
    // new T.
    return [] { return std::make_unique<T>(); };
}

// The resources cannot include the views, so they spell the view type themselves: each must be
// the one the view class answers to, or the shell opens no view for the instrument.
void TestViewFactory::resourcesNameTheirView_data()
{
    QTest::addColumn<MakeResource>("makeResource");
    QTest::addColumn<QString>("viewType");
    QTest::newRow("multimeter RV31")
            << maker<ResourceRV38>() << DigitalMultimeterView::staticViewType();
    QTest::newRow("oscilloscope HX2")
            << maker<ResourceHX2>() << DigitalOscilloscopeView::staticViewType();
    QTest::newRow("oscilloscope HX9")
            << maker<ResourceHX9>() << DigitalOscilloscopeView::staticViewType();
    QTest::newRow("generator KW7")
            << maker<KW7FunctionGeneratorResource>() << FunctionGeneratorView::staticViewType();
    QTest::newRow("power supply KT220")
            << maker<KT220Resource>() << PowerSupplyView::staticViewType();
}

void TestViewFactory::resourcesNameTheirView()
{
    QFETCH(MakeResource, makeResource);
    QFETCH(QString, viewType);
    // The resource gives its view type as a plain string; the factory must accept that exact
    // string, and the view it builds must report the same string back.
    const std::unique_ptr<ResourceInterface> resource = makeResource();
    QCOMPARE(resource->viewType(), viewType);
    ViewFactory factory;
    std::unique_ptr<QObject> view(factory.create(viewType));
    QVERIFY(view);
    QCOMPARE(qobject_cast<ViewInterface *>(view.get())->type(), viewType);
}

void TestViewFactory::createsFreshViews()
{
    ViewFactory factory;
    std::unique_ptr<QObject> first(factory.create("Digital Multimeter"));
    std::unique_ptr<QObject> second(factory.create("Digital Multimeter"));
    QVERIFY(first && second);
    // Two calls with one name must give two objects, so the factory may not hand back a cached
    // view.
    QVERIFY(first != second);
    auto *view = qobject_cast<ViewInterface *>(first.get());
    QVERIFY(view);
    // A newly built view has id 0, no resource and no parent, so the unique_ptr here is its only
    // owner.
    QCOMPARE(view->id().value(), 0);
    QVERIFY(!view->resource());
    QVERIFY(!view->parent());
}

void TestViewFactory::unknownNamesGiveNull_data()
{
    QTest::addColumn<QString>("name");
    // Lookup is case-sensitive: a lowercase spelling of a known type gives null.
    QTest::newRow("other case") << "digital multimeter";
    QTest::newRow("empty") << QString();
    QTest::newRow("resource type") << "KT220Resource";
}

void TestViewFactory::unknownNamesGiveNull()
{
    QFETCH(QString, name);
    ViewFactory factory;
    QVERIFY(!factory.create(name));
}

void TestViewFactory::placeholderContract_data()
{
    QTest::addColumn<QString>("type");
    // Only the oscilloscope and generator settings widgets have children; the multimeter and power
    // supply settings widgets are empty.
    QTest::addColumn<bool>("settingsHasChildren");
    QTest::addColumn<bool>("unboundIsError");
    // A real view reports an error until a resource of its own kind is bound.
    QTest::newRow("multimeter") << "Digital Multimeter" << false << true;
    QTest::newRow("power supply") << "Power Supply" << false << true;
    QTest::newRow("oscilloscope") << "Digital Oscilloscope" << true << true;
    QTest::newRow("generator") << "Function Generator" << true << true;
}

void TestViewFactory::placeholderContract()
{
    QFETCH(QString, type);
    QFETCH(bool, settingsHasChildren);
    QFETCH(bool, unboundIsError);
    ViewFactory factory;
    // The view is owned and deleted through its ViewInterface pointer.
    std::unique_ptr<ViewInterface> view(qobject_cast<ViewInterface *>(factory.create(type)));
    QVERIFY(view);
    QCOMPARE(view->type(), type);
    QCOMPARE(view->displayType(), type); // untranslated in tests
    QVERIFY(view->fullScreenUserInterface());
    QVERIFY(view->pinnedUserInterface());
    QVERIFY(view->fullScreenUserInterface() != view->pinnedUserInterface());
    QWidget *settings = view->settingsUserInterface();
    QVERIFY(settings);
    // The settings widget has no parent, and a second call returns the same pointer, so the view
    // keeps it rather than building a new one on each call.
    QVERIFY(!settings->parent());
    QCOMPARE(view->settingsUserInterface(), settings);
    QCOMPARE(!settings->children().isEmpty(), settingsHasChildren);
    QCOMPARE(view->isError(), unboundIsError);
}

void TestViewFactory::errorDisablesFullAndPinned()
{
    ViewFactory factory;
    std::unique_ptr<ViewInterface> view(
            qobject_cast<ViewInterface *>(factory.create("Digital Oscilloscope")));
    // The spy is attached before the error so that it counts every emission.
    QSignalSpy errors(view.get(), &ViewInterface::errorOccured);
    // Settings is fetched before the error so the test can show that it stays enabled afterwards.
    QWidget *settings = view->settingsUserInterface();
    view->proccessError();
    QVERIFY(!view->fullScreenUserInterface()->isEnabled());
    QVERIFY(!view->pinnedUserInterface()->isEnabled());
    QVERIFY(settings->isEnabled());
    QCOMPARE(errors.count(), 1);
    // A repeated error emits again: the count goes from 1 to 2.
    view->proccessError();
    QCOMPARE(errors.count(), 2);
}

// A resource fails once and says so once: a view bound to it afterwards (an arrangement that
// keeps it) must be in error from the start, and one bound to a working resource must not.
void TestViewFactory::boundInErrorIsInErrorAtOnce_data()
{
    QTest::addColumn<MakeResource>("makeResource");
    QTest::addColumn<QString>("viewType");
    QTest::addColumn<bool>("inError");
    const struct
    {
        const char *name;
        MakeResource make;
        QString view;
    } resources[] = {
            {"multimeter RV31", maker<ResourceRV38>(), DigitalMultimeterView::staticViewType()},
            {"oscilloscope HX2", maker<ResourceHX2>(), DigitalOscilloscopeView::staticViewType()},
            {"oscilloscope HX9", maker<ResourceHX9>(), DigitalOscilloscopeView::staticViewType()},
            {"generator KW7", maker<KW7FunctionGeneratorResource>(),
             FunctionGeneratorView::staticViewType()},
            {"power supply KT220", maker<KT220Resource>(), PowerSupplyView::staticViewType()},
    };
    for (const auto &resource : resources) {
        // Each resource gives two rows, one in error and one working, so five resources give ten
        // rows.
        QTest::addRow("%s in error", resource.name) << resource.make << resource.view << true;
        QTest::addRow("%s working", resource.name) << resource.make << resource.view << false;
    }
}

void TestViewFactory::boundInErrorIsInErrorAtOnce()
{
    QFETCH(MakeResource, makeResource);
    QFETCH(QString, viewType);
    QFETCH(bool, inError);
    // The error is set before any view exists, so the view can learn of it only while setResource
    // runs.
    std::shared_ptr<ResourceInterface> resource = makeResource();
    if (inError)
        resource->setError();
    ViewFactory factory;
    std::unique_ptr<ViewInterface> view(qobject_cast<ViewInterface *>(factory.create(viewType)));
    QVERIFY(view);
    QSignalSpy errors(view.get(), &ViewInterface::errorOccured);
    view->setResource(resource);
    QCOMPARE(view->isError(), inError);
    // Binding a resource already in error emits errorOccured exactly once during setResource; a
    // working resource emits nothing.
    QCOMPARE(errors.count(), inError ? 1 : 0);
    QCOMPARE(view->fullScreenUserInterface()->isEnabled(), !inError);
    QCOMPARE(view->pinnedUserInterface()->isEnabled(), !inError);
    QVERIFY(view->settingsUserInterface()->isEnabled());
}

namespace {
// Counts the resources a view was bound to.
class CountingView : public DigitalOscilloscopeView
{
public:
    bool resourceApplied(std::shared_ptr<ResourceInterface> &resource) override
    {
        // The call is counted before the oscilloscope view's own handling runs, and that
        // handling's result is returned unchanged.
        ++applied;
        return DigitalOscilloscopeView::resourceApplied(resource);
    }
    int applied = 0;
};
} // namespace

void TestViewFactory::setResourceReplaces()
{
    CountingView view;
    std::shared_ptr<ResourceInterface> none;
    // Binding a null resource twice still reaches resourceApplied both times, so applied becomes
    // 2: setResource does not skip a resource equal to the current one.
    view.setResource(none);
    view.setResource(none);
    QCOMPARE(view.applied, 2);
    QVERIFY(!view.resource());
}

// QTEST_MAIN supplies main(), which runs the private slots. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestViewFactory)
#include "tst_viewfactory.moc"
