#pragma once

#include <QObject>

class QWidget;

// Asks the input method to show no selection handles for any text box of the program. The
// on-screen keyboard draws its handles as small windows of their own and hands every click on
// them to the window that had the focus when the keyboard first came up, for as long as the
// program runs. Once that window has gone (a view's settings window with its closed view, a
// dialog that ended, a file dialog), a click on a handle reached a window no longer there and
// ended the program. A widget asks when it is first shown, before the input method can hear of
// it, so no handle is ever shown; one shown before this asks when it takes the focus.
class NoSelectionHandles : public QObject
{
    Q_OBJECT
public:
    // Filters the application's events from now on; a child of the main window.
    explicit NoSelectionHandles(QWidget *mainWindow);

    bool eventFilter(QObject *watched, QEvent *event) override;
};
