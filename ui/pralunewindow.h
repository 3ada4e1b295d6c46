#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QRect>

class InitializationContentWidget;
class InitializationToolBarWidget;
class InstrumentsContentWidget;
class InstrumentsToolBarWidget;
class QFrame;
class SettingsContentWidget;
class SettingsToolBarWidget;

namespace Ui {
class PraluneWindow;
}

// The one top-level window: a blue strip with the current page's tool bar, help and screen
// mode buttons above the current page. It owns the three pages with their tool bars and shows
// one pair at a time; an error of the maximized instrument turns the strip red.
class PraluneWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit PraluneWindow(QWidget *parent = nullptr);
    ~PraluneWindow() override;

    bool isErrorState() const;

public slots:
    void activateInitializationMode();
    void activateSettingsMode();
    void activateInstrumentsMode();
    void setFullScreenMode(bool fullScreen);
    void changeScreenMode();
    void setErrorState(bool error);
    void resetErrorStyle();
    // Opens "Documentation.pdf" of the working directory when it is there and readable.
    void openHelp();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;

private:
    void restoreOptions();
    void storeOptions();
    void createModeWidgets();
    void createLinksBetweenModeWidgets();
    void setWidgetIntoFrame(QWidget *widget, QFrame *frame);
    void setContentWidget(QWidget *widget);
    void setToolBarWidget(QWidget *widget);
    void setTopFrameStyle(bool error);
    // The strip and its notice follow the maximized instrument: red while it is in error.
    void showCurrentInstrumentError(bool failedNow);
    void retranslateScreenModeTip();
    void boundMinimumSize();
    // A normal window's frame moved, then shrunk, into its screen's available area, once the
    // events now queued have been handled.
    void keepInsideTheScreenLater();
    void keepInsideTheScreen();
    // A normal window that fits its screen moved, never shrunk, into its available area.
    void moveBackInside();
    // Seen with a wider frame than before, the window is moved back inside; seen with its first,
    // it is kept inside, shrunk where it must be.
    void keepInsideWhenFramedWider();
    // Widens the normal frame to the one now seen around the window; true when it widened.
    bool learnNormalFrame();

    enum class Mode { Initialization, Instruments, Settings };

    Ui::PraluneWindow *ui;
    InitializationContentWidget *m_initializationContent = nullptr;
    InitializationToolBarWidget *m_initializationToolBar = nullptr;
    SettingsContentWidget *m_settingsContent = nullptr;
    SettingsToolBarWidget *m_settingsToolBar = nullptr;
    InstrumentsContentWidget *m_instrumentsContent = nullptr;
    InstrumentsToolBarWidget *m_instrumentsToolBar = nullptr;
    bool m_error = false;
    bool m_keepInsidePending = false;
    // Left maximized or full screen; the normal geometry may still be on its way.
    bool m_backToNormal = false;
    // The geometry the window had as a normal window when it was last maximized or made full
    // screen: what it is given back.
    QRect m_normalGeometry;
    // Told of the normal state while still showing the large geometry: the normal one is due.
    bool m_normalGeometryOnItsWay = false;
    // The window manager's normal geometry has come: the window is given its own.
    bool m_giveNormalGeometryBack = false;
    // Restored, and neither seen with a frame around it nor exposed yet.
    bool m_frameUnknown = false;
    // The widest frame the window manager has put around the window while it was neither
    // maximized nor full screen.
    QMargins m_normalFrame;
    Mode m_mode = Mode::Initialization;
};
