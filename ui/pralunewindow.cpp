#include "ui/pralunewindow.h"

#include "ui_pralunewindow.h"

#include "app/options.h"
#include "ui/initializationcontentwidget.h"
#include "ui/initializationtoolbarwidget.h"
#include "ui/instrumentscontentwidget.h"
#include "ui/instrumentstoolbarwidget.h"
#include "ui/noselectionhandles.h"
#include "ui/settingscontentwidget.h"
#include "ui/settingstoolbarwidget.h"
#include "ui/windowplacement.h"
#include "vekwidgets/vekdoublespinbox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEasingCurve>
#include <QFileInfo>
#include <QLayout>
#include <QPropertyAnimation>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <initializer_list>

#if __has_include(<xcb/xproto.h>)
#include <xcb/xproto.h>
#define PRALUNE_HAS_XCB 1
#endif

namespace {
// The tool bar's own parts as well: the theme paints them blue, and once re-polished they
// would show blue inside the red strip.
const QString errorStyle =
        QStringLiteral(".QFrame, QWidget[topToolBar=\"true\"] {background-color: #F44336;}");
const QString documentationFile = QStringLiteral("Documentation.pdf");
const QChar fullScreenGlyph(0xE895);
const QChar windowGlyph(0xE85B);
constexpr int settingsSlideMs = 300;
// An instrument panel (1024 x 600) below the 32-pixel top strip.
const QSize firstStartSize(1024, 632);
} // namespace

PraluneWindow::PraluneWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::PraluneWindow)
{
    ui->setupUi(this);
    // The pages' minimum size is applied here, bounded to the screen (boundMinimumSize), not by
    // the layout, which would widen the window past its screen for a wide page.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    // The views' settings windows and dialogs open over this window and on its screen.
    new WindowPlacement(this);
    // Before any box is shown: the on-screen keyboard's selection handles would outlive the
    // window they report to.
    new NoSelectionHandles(this);
    restoreOptions();
    createModeWidgets();
    createLinksBetweenModeWidgets();
    activateInitializationMode();
}

PraluneWindow::~PraluneWindow()
{
    // Closing the modules runs the event loop, where an instrument may still fail and reach the
    // strip: the workspace is shut down while the window is whole. The modules close before
    // the resources go, as the resources expect.
    m_initializationContent->closeModules();
    m_instrumentsContent->releaseResources();
    delete ui;
}

bool PraluneWindow::isErrorState() const
{
    return m_error;
}

void PraluneWindow::restoreOptions()
{
    const Options options = load_from_cache();
    // On a first start there is no stored geometry, and the window's own size hint is too
    // narrow for two instrument cards side by side: open at the instrument panels' size,
    // within the screen.
    if (!restoreGeometry(options.mainwindow_geometry) && screen())
        resize(firstStartSize.boundedTo(screen()->availableGeometry().size()));
    setFullScreenMode(options.full_screen_on_start);
    // A geometry stored on a larger screen. The frame the window manager puts around the
    // window may be known only once the window is on the screen; it is kept inside again then.
    m_frameUnknown = true;
    if (QWindow *handle = windowHandle())
        handle->installEventFilter(this);
    keepInsideTheScreen();
}

void PraluneWindow::storeOptions()
{
    Options options = load_from_cache();
    options.mainwindow_geometry = saveGeometry();
    save_to_cache(options);
}

void PraluneWindow::createModeWidgets()
{
    m_initializationContent = new InitializationContentWidget(this);
    m_initializationToolBar = new InitializationToolBarWidget(this);
    m_settingsContent = new SettingsContentWidget(this);
    m_settingsToolBar = new SettingsToolBarWidget(this);
    m_instrumentsContent = new InstrumentsContentWidget(this);
    m_instrumentsToolBar = new InstrumentsToolBarWidget(this);
    const std::initializer_list<QWidget *> pages = {
            m_initializationContent, m_initializationToolBar, m_settingsContent,
            m_settingsToolBar,       m_instrumentsContent,    m_instrumentsToolBar};
    for (QWidget *page : pages)
        page->hide();
}

void PraluneWindow::createLinksBetweenModeWidgets()
{
    InstrumentsToolBarWidget *toolBar = m_instrumentsToolBar;
    InstrumentsContentWidget *instruments = m_instrumentsContent;

    connect(toolBar, &InstrumentsToolBarWidget::applicationSettingsRequested, this,
            &PraluneWindow::activateSettingsMode);
    connect(toolBar, &InstrumentsToolBarWidget::pinRequested, instruments,
            &InstrumentsContentWidget::pin);
    connect(instruments, &InstrumentsContentWidget::pinEnabledChanged, toolBar,
            &InstrumentsToolBarWidget::enablePin);
    connect(instruments, &InstrumentsContentWidget::currentInstrumentChanged, toolBar,
            &InstrumentsToolBarWidget::setCaption);
    // Not through the change of instrument: a new language keeps the red strip as it is.
    connect(instruments, &InstrumentsContentWidget::currentInstrumentRenamed, toolBar,
            &InstrumentsToolBarWidget::setCaption);
    connect(toolBar, &InstrumentsToolBarWidget::pictureRequested, instruments,
            &InstrumentsContentWidget::savePicture);
    connect(toolBar, &InstrumentsToolBarWidget::dataExportRequested, instruments,
            &InstrumentsContentWidget::saveData);
    connect(instruments, &InstrumentsContentWidget::saveEnabledChanged, toolBar,
            &InstrumentsToolBarWidget::enableSave);
    connect(instruments, &InstrumentsContentWidget::currentIntsrumentErrorOccured, this,
            [this] { showCurrentInstrumentError(true); });
    // A view already in error that becomes the maximized one, by the user, an arrangement or
    // the start, shows its error again; only an instrument that works clears it.
    connect(toolBar, &InstrumentsToolBarWidget::pinRequested, this,
            [this] { showCurrentInstrumentError(false); });
    connect(instruments, &InstrumentsContentWidget::currentInstrumentChanged, this,
            [this] { showCurrentInstrumentError(false); });
    connect(m_settingsToolBar, &SettingsToolBarWidget::finished, this,
            &PraluneWindow::activateInstrumentsMode);
    // Shown first, then rebuilt: the workspace lays its views out in a visible page.
    connect(m_initializationContent, &InitializationContentWidget::finished, this,
            &PraluneWindow::activateInstrumentsMode);
    connect(m_initializationContent, &InitializationContentWidget::finished, instruments,
            &InstrumentsContentWidget::reset);
    connect(ui->screenModeButton, &QPushButton::clicked, this, &PraluneWindow::changeScreenMode);
    connect(ui->helpPushButton, &QPushButton::clicked, this, &PraluneWindow::openHelp);
}

void PraluneWindow::setWidgetIntoFrame(QWidget *widget, QFrame *frame)
{
    QLayout *layout = frame->layout();
    while (layout->count() > 0) {
        QLayoutItem *item = layout->takeAt(0);
        if (QWidget *old = item->widget())
            old->hide();
        delete item;
    }
    if (!widget)
        return;
    layout->addWidget(widget);
    widget->show();
    if (widget != m_settingsContent)
        return;

    // The layout places the page now, so that the slide ends where the page belongs.
    layout->activate();
    const QRect target = widget->geometry();
    QRect start = target;
    start.setLeft(target.right() + 1);
    auto *animation = new QPropertyAnimation(widget, "geometry");
    animation->setDuration(settingsSlideMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(start);
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PraluneWindow::setContentWidget(QWidget *widget)
{
    setWidgetIntoFrame(widget, ui->contentFrame);
}

void PraluneWindow::setToolBarWidget(QWidget *widget)
{
    setWidgetIntoFrame(widget, ui->centralToolBar);
}

void PraluneWindow::activateInitializationMode()
{
    m_mode = Mode::Initialization;
    setContentWidget(m_initializationContent);
    setToolBarWidget(m_initializationToolBar);
}

void PraluneWindow::activateSettingsMode()
{
    m_mode = Mode::Settings;
    setContentWidget(m_settingsContent);
    setToolBarWidget(m_settingsToolBar);
    // The error stays remembered; the strip shows it again on the way back to the instruments.
    resetErrorStyle();
}

void PraluneWindow::activateInstrumentsMode()
{
    m_mode = Mode::Instruments;
    setContentWidget(m_instrumentsContent);
    setToolBarWidget(m_instrumentsToolBar);
    // The workspace may have changed while another page was shown (an arrangement applied
    // from the Settings page): the tool bar follows it as it is now.
    m_instrumentsContent->announceToolBarStates();
    resetErrorStyle();
}

void PraluneWindow::setFullScreenMode(bool fullScreen)
{
    if (fullScreen) {
        showFullScreen();
        ui->screenModeButton->setText(windowGlyph);
    } else {
        // A window stored maximized comes back maximized: restoreGeometry() has set the state,
        // and a plain showNormal() would drop it.
        if (windowState() & Qt::WindowMaximized)
            showMaximized();
        else
            showNormal();
        ui->screenModeButton->setText(fullScreenGlyph);
    }
    retranslateScreenModeTip();
}

void PraluneWindow::changeScreenMode()
{
    setFullScreenMode(!isFullScreen());
}

void PraluneWindow::setErrorState(bool error)
{
    if (error == m_error)
        return;
    m_error = error;
    resetErrorStyle();
}

void PraluneWindow::showCurrentInstrumentError(bool failedNow)
{
    const bool error = failedNow || m_instrumentsContent->isCurrentInstrumentError();
    setErrorState(error);
    m_instrumentsToolBar->setInstrumentError(error,
                                             m_instrumentsContent->currentInstrumentErrorText());
}

void PraluneWindow::resetErrorStyle()
{
    // The Settings page never shows the red strip, whatever happens while it is open.
    setTopFrameStyle(m_error && m_mode != Mode::Settings);
}

void PraluneWindow::setTopFrameStyle(bool error)
{
    ui->centralTopFrame->setStyleSheet(error ? errorStyle : styleSheet());
}

void PraluneWindow::openHelp()
{
    const QFileInfo file(documentationFile);
    if (!file.exists() || !file.isReadable())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

void PraluneWindow::retranslateScreenModeTip()
{
    ui->screenModeButton->setToolTip(isFullScreen() ? tr("Return to window view")
                                                    : tr("Maximize application to full screen"));
}

bool PraluneWindow::event(QEvent *event)
{
    // The layout has been activated on the request before the window sees it.
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::LayoutRequest) {
        const QSize before = size();
        boundMinimumSize();
        if (size() != before)
            moveBackInside();
    }
    return handled;
}

bool PraluneWindow::learnNormalFrame()
{
    // Back from maximized or full screen the window may be kept before the window manager has
    // put its normal frame back (none, or a thinner one without side borders): the widest frame
    // seen around the window counts. It is asked of the native window: the widget's is the
    // one of its last move or resize, and the window manager may frame the window only after.
    const QRect shown = geometry();
    const QRect seen = frameGeometry();
    const QMargins now = windowHandle()
            ? windowHandle()->frameMargins()
            : QMargins(shown.left() - seen.left(), shown.top() - seen.top(),
                       seen.right() - shown.right(), seen.bottom() - shown.bottom());
    const QMargins before = m_normalFrame;
    m_normalFrame = QMargins(
            qMax(m_normalFrame.left(), now.left()), qMax(m_normalFrame.top(), now.top()),
            qMax(m_normalFrame.right(), now.right()), qMax(m_normalFrame.bottom(), now.bottom()));
    return m_normalFrame != before;
}

void PraluneWindow::moveBackInside()
{
    // Grown to the minimum of the pages it shows, not by the person, a normal window may reach
    // past the screen's foot: a page's minimum follows the window's width, so it may grow once
    // the window is back from maximized and kept. It is moved back, never shrunk: a window
    // larger than its screen was given that size and keeps it where it is.
    const QScreen *own = screen();
    if (!own || !isVisible()
        || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    learnNormalFrame();
    const QRect available = own->availableGeometry();
    const QRect frame = geometry().marginsAdded(m_normalFrame);
    if (frame.width() > available.width() || frame.height() > available.height())
        return;
    const QRect kept = keptInside(frame, available);
    if (kept != frame)
        move(pos() + kept.topLeft() - frame.topLeft());
}

void PraluneWindow::keepInsideWhenFramedWider()
{
    // A size given before the window was ever seen with a frame (a first start's that opened
    // full screen) could leave no room for it: moved only, it would stay past the screen's edges.
    const bool neverFramed = m_normalFrame.isNull();
    if (!isVisible()
        || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        || !learnNormalFrame())
        return;
    if (neverFramed)
        keepInsideTheScreenLater();
    else
        moveBackInside();
}

void PraluneWindow::boundMinimumSize()
{
    QSize bound = layout()->totalMinimumSize();
    if (const QScreen *own = screen()) {
        // The frame around the window now counts too: a window maximized before it was ever
        // seen with its normal frame has only its title bar's, and bounded to the whole screen
        // it would grow past the screen's foot by that bar, taking the pinned row's scroll bar
        // out of sight.
        const QRect inner = geometry();
        const QRect seen = frameGeometry();
        const QSize frame(
                qMax(m_normalFrame.left() + m_normalFrame.right(), seen.width() - inner.width()),
                qMax(m_normalFrame.top() + m_normalFrame.bottom(), seen.height() - inner.height()));
        bound = bound.boundedTo(own->availableGeometry().size() - frame);
        // While large, and until it is back, the window manager holds the normal geometry it
        // gives back and applies the minimum to it: bounded only by the large window's thinner
        // frame (a title bar, or none), the minimum would bring the window back past the screen.
        if (((windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) || m_backToNormal)
            && m_normalGeometry.isValid())
            bound = bound.boundedTo(m_normalGeometry.size());
    }
    setMinimumSize(bound);
}

void PraluneWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    keepInsideWhenFramedWider();
}

void PraluneWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    keepInsideWhenFramedWider();
    if (m_backToNormal || m_frameUnknown) {
        // The first size after the new state is the window manager's normal geometry.
        m_giveNormalGeometryBack = m_backToNormal && m_normalGeometryOnItsWay;
        m_backToNormal = false;
        keepInsideTheScreenLater();
    }
}

bool PraluneWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A window manager frames the window before it is first exposed: kept inside once more
    // then, a window without a frame is not pulled back on every resize afterwards.
    if (m_frameUnknown && watched == windowHandle() && event->type() == QEvent::Expose
        && windowHandle()->isExposed()) {
        m_frameUnknown = false;
        watched->removeEventFilter(this);
        keepInsideTheScreenLater();
    }
    return QMainWindow::eventFilter(watched, event);
}

bool PraluneWindow::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
#ifdef PRALUNE_HAS_XCB
    // An X window manager may set the frame it puts around the window (a property of the
    // window) after it has told of the move that framed it, and no move follows: the frame is
    // looked at again once the platform has taken note of the new property.
    if (eventType == "xcb_generic_event_t"
        && (static_cast<const xcb_generic_event_t *>(message)->response_type & 0x7f)
                == XCB_PROPERTY_NOTIFY)
        QMetaObject::invokeMethod(this, &PraluneWindow::keepInsideWhenFramedWider,
                                  Qt::QueuedConnection);
#endif
    return QMainWindow::nativeEvent(eventType, message, result);
}

void PraluneWindow::keepInsideTheScreenLater()
{
    if (m_keepInsidePending)
        return;
    m_keepInsidePending = true;
    QMetaObject::invokeMethod(this, &PraluneWindow::keepInsideTheScreen, Qt::QueuedConnection);
}

void PraluneWindow::keepInsideTheScreen()
{
    m_keepInsidePending = false;
    const QScreen *own = screen();
    if (!own
        || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    const QRect shown = geometry();
    const QRect seen = frameGeometry();
    learnNormalFrame();
    // Framed at once (or by a platform that frames windows as it shows them), the window is
    // not waited for until its first expose: a size given to it meanwhile is its own.
    if (seen != shown && m_frameUnknown) {
        m_frameUnknown = false;
        if (QWindow *handle = windowHandle())
            handle->removeEventFilter(this);
    }
    // The minimum was bounded to the screen with the frame the window had then: none before
    // the window manager framed it, a thinner one while it was maximized.
    boundMinimumSize();
    // Nor may the window manager have given the normal geometry back yet: kept as it shows
    // then, a window still at its maximized geometry would be shrunk to the screen, and that
    // size kept as its normal one. The normal geometry it had counts, grown to the minimum of
    // the pages shown meanwhile as the window manager grows it. Once the window manager has
    // given a normal geometry back, elsewhere than it was (at the screen's corner for a window
    // shown maximized from the start), the window is put where it was.
    const bool giveBack = m_giveNormalGeometryBack;
    m_giveNormalGeometryBack = false;
    const QRect inner = (m_backToNormal || giveBack) && m_normalGeometry.isValid()
            ? QRect(m_normalGeometry.topLeft(), m_normalGeometry.size().expandedTo(minimumSize()))
            : shown;
    const QRect frame = inner.marginsAdded(m_normalFrame);
    const QRect kept = keptInside(frame, own->availableGeometry());
    if (kept == frame && !(giveBack && shown != inner))
        return;
    setGeometry(kept.adjusted(inner.left() - frame.left(), inner.top() - frame.top(),
                              inner.right() - frame.right(), inner.bottom() - frame.bottom()));
}

void PraluneWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        const Qt::WindowStates large = Qt::WindowMaximized | Qt::WindowFullScreen;
        // Qt holds the normal geometry while the window is large, and answers with the geometry
        // shown once it is not.
        // Made large again before the normal geometry was given back and kept (the window
        // manager may tell of a first toggle's maximized state, and give its sizes, after a
        // quick second toggle), the window has not been normal meanwhile: the normal geometry
        // held stays the one to give back, not the large one it still shows.
        if (!(change->oldState() & large) && (windowState() & large)) {
            const bool held = m_backToNormal || m_giveNormalGeometryBack;
            if (!held || size() == m_normalGeometry.size())
                m_normalGeometry = normalGeometry();
            m_backToNormal = false;
        }
        // Back from maximized or full screen the window takes its normal geometry, which the
        // minimum of the pages shown meanwhile may have made taller than the room below it.
        // The platform may tell of the new state before or after it sets that geometry.
        if ((change->oldState() & large) && !(windowState() & large)) {
            m_backToNormal = true;
            m_normalGeometryOnItsWay = geometry() != m_normalGeometry;
            keepInsideTheScreenLater();
        }
    }
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslateScreenModeTip();
    }
}

void PraluneWindow::closeEvent(QCloseEvent *event)
{
    // The program ends with this window: one of its own windows left open (a channel's
    // settings) would keep it running, unseen and with its state not stored. Their open
    // edits go as those of the views they belong to.
    for (QWidget *other : QApplication::topLevelWidgets()) {
        if (other == this || !other->isVisible())
            continue;
        VekDoubleSpinBox::dropEditsIn(other);
        other->hide();
    }
    // The views first: an edit open in one is dropped before the focus leaves the window.
    m_instrumentsContent->stop();
    storeOptions();
    event->accept();
}
