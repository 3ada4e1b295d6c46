/*
 * Binds one function generator resource to a full-screen panel and a pinned miniature, both built
 * only when first asked for, and hands out a settings page that edits a list of load impedances
 * shared by every view. Each widget is first filled from the resource's current values, then its
 * requests are wired to the resource, then it is wired to the other widget. resourceApplied runs
 * the same steps for both widgets, so a widget built before or after the resource ends up the
 * same. Each step returns early while a piece it needs is absent. The drawn run state follows the
 * generator's runStateChanged signal.
 */
#include "views/functiongenerator/functiongeneratorview.h"

#include "resources/functiongeneratorresource.h"
#include "views/functiongenerator/functiongeneratorpinnedwidget.h"
#include "views/functiongenerator/functiongeneratorsettings.h"
#include "views/functiongenerator/functiongeneratorsettingswidget.h"
#include "views/functiongenerator/functiongeneratorwidget.h"

struct FunctionGeneratorView::Internal
{
    // Shared by every generator view and every settings page; made on first use.
    static const std::shared_ptr<FunctionGeneratorSettings> &settings();

    // Null until resourceApplied accepts a generator; until then every apply and activate step
    // does nothing.
    std::shared_ptr<FunctionGeneratorResource> resource;
    // The widgets are owned here and made by the const UI getters, which can change them because d
    // points to a non-const Internal.
    std::shared_ptr<FunctionGeneratorWidget> fullScreenWidget;
    std::shared_ptr<FunctionGeneratorPinnedWidget> pinnedWidget;
    std::shared_ptr<FunctionGeneratorSettingsWidget> settingsWidget;

    void applyOptionsToFullScreenView();
    void applyOptionsToPinnedView();
    void activateFullScreenView();
    void activatePinnedView();
    void activateViewsSynchronization();
    void showRunState(FunctionGeneratorStartType state);
};

namespace {
// The panel and the miniature draw a run state the same way.
template<typename Widget>
void showRunStateIn(Widget *widget, FunctionGeneratorStartType state)
{
    // Callers pass the raw pointer of a widget that may not have been built yet.
    if (!widget)
        return;
    // Stopped is the only state drawn as stop; every other state goes to displayStartMode
    // unchanged.
    if (state == FunctionGeneratorStartType::Stopped)
        widget->displayStopMode();
    else
        widget->displayStartMode(state);
}
} // namespace

void FunctionGeneratorView::Internal::showRunState(FunctionGeneratorStartType state)
{
    showRunStateIn(fullScreenWidget.get(), state);
    showRunStateIn(pinnedWidget.get(), state);
}

const std::shared_ptr<FunctionGeneratorSettings> &FunctionGeneratorView::Internal::settings()
{
    // A function-local static is made once, on the first call, and lives until the program exits,
    // so it outlives every view and widget connected to it.
    static const std::shared_ptr<FunctionGeneratorSettings> shared =
            std::make_shared<FunctionGeneratorSettings>();
    return shared;
}

void FunctionGeneratorView::Internal::applyOptionsToFullScreenView()
{
    // Copies the resource's current values into the panel; the receiving widget only shows them
    // here, since this runs before any connection to the resource exists.
    FunctionGeneratorWidget *panel = fullScreenWidget.get();
    if (!panel || !resource)
        return;
    panel->setSupportedFunctions(resource->supportedFunctions());
    panel->setSupportedRanges(resource->supportedRanges());
    panel->setChannelsCount(resource->channelsCount());
    // The channel count is read from the resource on each pass; only setChannelEnable takes the
    // channel as an int.
    for (unsigned int channel = 0; channel < resource->channelsCount(); ++channel) {
        panel->setChannelEnable(int(channel), resource->isChannelEnable(channel));
        panel->setStandardFunction(channel, resource->standardFunction(channel));
        panel->setStandardFunctionOptions(channel, resource->standardFunctionOptions(channel));
        panel->setOutputOptions(channel, resource->outputOptions(channel));
        panel->setModulationOptions(channel, resource->modulationOptions(channel));
        panel->setAWGOptions(channel, resource->AWGOptiuons(channel));
    }
    panel->setTriggerOptions(resource->triggerOptions());
    // The run state is drawn from the resource's state here, and from then on only from
    // runStateChanged.
    showRunStateIn(panel, resource->state());
    panel->setMode(resource->mode());
}

void FunctionGeneratorView::Internal::applyOptionsToPinnedView()
{
    FunctionGeneratorPinnedWidget *pinned = pinnedWidget.get();
    if (!pinned || !resource)
        return;
    // The pinned widget gets a smaller set of values than the panel: no functions, ranges,
    // trigger, modulation or AWG options.
    pinned->setChanelCount(resource->channelsCount());
    for (unsigned int channel = 0; channel < resource->channelsCount(); ++channel) {
        pinned->setStandardFunction(channel, resource->standardFunction(channel));
        pinned->setStandardFunctionOptions(channel, resource->standardFunctionOptions(channel));
        pinned->setOutputOptions(channel, resource->outputOptions(channel));
        pinned->setChannelEnable(channel, resource->isChannelEnable(channel));
    }
    showRunStateIn(pinned, resource->state());
    pinned->setMode(resource->mode());
}

// Every connection is unique, so binding again or building a widget late adds none twice.
void FunctionGeneratorView::Internal::activateFullScreenView()
{
    FunctionGeneratorWidget *panel = fullScreenWidget.get();
    FunctionGeneratorResource *generator = resource.get();
    if (!panel || !generator)
        return;
    // The panel takes the impedance list as the settings hold it now; later edits reach it only
    // through the connection made at the end of this method.
    panel->setSupportedImpedance(settings()->supportedImpedanceValues());
    using W = FunctionGeneratorWidget;
    using R = FunctionGeneratorResource;
    constexpr auto unique = Qt::UniqueConnection;
    QObject::connect(panel, &W::standardFunctionChanged, generator, &R::setStandardFunction,
                     unique);
    QObject::connect(panel, &W::standardFuntionOptionsChanged, generator,
                     &R::setStandardFunctionOptions, unique);
    QObject::connect(panel, &W::outputOptionsChanged, generator, &R::setOutputOptions, unique);
    QObject::connect(panel, &W::triggerOptionsChanged, generator, &R::setTriggerOptions, unique);
    QObject::connect(panel, &W::modulationOptionsChanged, generator, &R::setModulationOptions,
                     unique);
    QObject::connect(panel, &W::startRequested, generator, &R::start, unique);
    QObject::connect(panel, &W::stopRequested, generator, &R::stop, unique);
    QObject::connect(panel, &W::forceTriggerRequested, generator, &R::forceTrigger, unique);
    QObject::connect(panel, &W::channelEnableChanged, generator, &R::setChannelEnable, unique);
    QObject::connect(panel, &W::modeChanged, generator, &R::setMode, unique);
    QObject::connect(panel, &W::awgOptionsChanged, generator, &R::setAWGOptions, unique);
    // The settings object never dies, so this connection lasts as long as the panel, which Qt
    // disconnects when the panel is destroyed.
    QObject::connect(settings().get(), &FunctionGeneratorSettings::supportedImpedanceChanged, panel,
                     &W::setSupportedImpedance, unique);
}

void FunctionGeneratorView::Internal::activatePinnedView()
{
    FunctionGeneratorPinnedWidget *pinned = pinnedWidget.get();
    FunctionGeneratorResource *generator = resource.get();
    if (!pinned || !generator)
        return;
    using P = FunctionGeneratorPinnedWidget;
    using R = FunctionGeneratorResource;
    constexpr auto unique = Qt::UniqueConnection;
    // The miniature can only change function options, output options and channel enable, and start
    // or stop.
    QObject::connect(pinned, &P::standardFuntionOptionsChanged, generator,
                     &R::setStandardFunctionOptions, unique);
    QObject::connect(pinned, &P::outputOptionsChanged, generator, &R::setOutputOptions, unique);
    QObject::connect(pinned, &P::channelEnableChanged, generator, &R::setChannelEnable, unique);
    QObject::connect(pinned, &P::startRequested, generator, &R::start, unique);
    QObject::connect(pinned, &P::stopRequested, generator, &R::stop, unique);
}

// After the resource connections of both widgets, so the generator hears a request before the
// other widget shows it.
void FunctionGeneratorView::Internal::activateViewsSynchronization()
{
    FunctionGeneratorWidget *panel = fullScreenWidget.get();
    FunctionGeneratorPinnedWidget *pinned = pinnedWidget.get();
    // Needs both widgets and the resource, so it makes its connections on whichever of the three
    // calls happens last.
    if (!panel || !pinned || !resource)
        return;
    using W = FunctionGeneratorWidget;
    using P = FunctionGeneratorPinnedWidget;
    constexpr auto unique = Qt::UniqueConnection;
    // The panel passes function, options, output, enable and mode to the miniature; the miniature
    // passes back only the three kinds of change it can make itself.
    QObject::connect(panel, &W::standardFunctionChanged, pinned, &P::setStandardFunction, unique);
    QObject::connect(panel, &W::standardFuntionOptionsChanged, pinned,
                     &P::setStandardFunctionOptions, unique);
    QObject::connect(panel, &W::outputOptionsChanged, pinned, &P::setOutputOptions, unique);
    QObject::connect(panel, &W::channelEnableChanged, pinned, &P::setChannelEnable, unique);
    QObject::connect(panel, &W::modeChanged, pinned, &P::setMode, unique);
    QObject::connect(pinned, &P::standardFuntionOptionsChanged, panel,
                     &W::setStandardFunctionOptions, unique);
    QObject::connect(pinned, &P::outputOptionsChanged, panel, &W::setOutputOptions, unique);
    QObject::connect(pinned, &P::channelEnableChanged, panel, &W::setChannelEnable, unique);
}

FunctionGeneratorView::FunctionGeneratorView(QObject *parent)
    : ViewInterface(parent)
    , d(std::make_unique<Internal>())
{ }

FunctionGeneratorView::~FunctionGeneratorView()
{
    // Widgets go before the resource, so each widget is destroyed while the generator it was
    // connected to still exists.
    d->settingsWidget.reset();
    d->pinnedWidget.reset();
    d->fullScreenWidget.reset();
    d->resource.reset();
}

QString FunctionGeneratorView::staticViewType()
{
    return QStringLiteral("Function Generator");
}

QString FunctionGeneratorView::type() const
{
    return staticViewType();
}

QString FunctionGeneratorView::displayType() const
{
    return tr("Function Generator");
}

QWidget *FunctionGeneratorView::fullScreenUserInterface() const
{
    // On the first call without a resource the panel is empty and unconnected; resourceApplied
    // fills and connects it later.
    if (!d->fullScreenWidget) {
        d->fullScreenWidget = std::make_shared<FunctionGeneratorWidget>();
        d->applyOptionsToFullScreenView();
        d->activateFullScreenView();
        d->activateViewsSynchronization();
    }
    return d->fullScreenWidget.get();
}

QWidget *FunctionGeneratorView::pinnedUserInterface() const
{
    // Same order as for the panel: fill, connect to the resource, then to the other widget.
    if (!d->pinnedWidget) {
        d->pinnedWidget = std::make_shared<FunctionGeneratorPinnedWidget>();
        d->applyOptionsToPinnedView();
        d->activatePinnedView();
        d->activateViewsSynchronization();
    }
    return d->pinnedWidget.get();
}

void FunctionGeneratorView::markStale()
{
    // Pulls the resource's values into both widgets again; a widget not yet built is skipped.
    d->applyOptionsToFullScreenView();
    d->applyOptionsToPinnedView();
    if (d->fullScreenWidget)
        d->fullScreenWidget->markStale();
}

QWidget *FunctionGeneratorView::settingsUserInterface() const
{
    if (!d->settingsWidget) {
        // Reads the settings file and keeps it as the baseline for a later store, before the page
        // is built, each time a view builds its first settings page.
        Internal::settings()->restore();
        d->settingsWidget = std::make_shared<FunctionGeneratorSettingsWidget>(Internal::settings());
    }
    return d->settingsWidget.get();
}

bool FunctionGeneratorView::resourceApplied(std::shared_ptr<ResourceInterface> &resource)
{
    // A resource is taken only when it names this view's type string; any other is left for other
    // views.
    if (!resource || resource->viewType() != type())
        return false;
    // A resource that names this view but is no generator binds nothing at all.
    auto generator = std::dynamic_pointer_cast<FunctionGeneratorResource>(resource);
    if (!generator)
        return false;
    // Replaces any earlier generator; the fill and connect steps below then run for both widgets
    // in the same order as when a widget is built.
    d->resource = generator;
    d->applyOptionsToFullScreenView();
    d->activateFullScreenView();
    d->applyOptionsToPinnedView();
    d->activatePinnedView();
    d->activateViewsSynchronization();
    // Errors from the resource reach the view's error handling; UniqueConnection keeps a repeated
    // apply from adding this connection twice.
    connect(resource.get(), &ResourceInterface::errorOccured, this, &ViewInterface::proccessError,
            Qt::UniqueConnection);
    // The run state both widgets draw comes from the generator once it has tried, so a
    // start or stop the module refused is not drawn as done.
    connect(generator.get(), &FunctionGeneratorResource::runStateChanged, this,
            [this](FunctionGeneratorStartType state) { d->showRunState(state); });
    return true;
}
