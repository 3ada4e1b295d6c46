#include "ui/noselectionhandles.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

NoSelectionHandles::NoSelectionHandles(QWidget *mainWindow)
    : QObject(mainWindow)
{
    qApp->installEventFilter(this);
}

bool NoSelectionHandles::eventFilter(QObject *watched, QEvent *event)
{
    // Every widget, a text box or not yet: one shown read-only and opened up later has asked
    // already when the input method hears of it. The focus covers a widget shown before this.
    const QEvent::Type type = event->type();
    if ((type != QEvent::Polish && type != QEvent::FocusIn) || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    const Qt::InputMethodHints hints = widget->inputMethodHints();
    if (!hints.testFlag(Qt::ImhNoTextHandles))
        widget->setInputMethodHints(hints | Qt::ImhNoTextHandles);
    return false;
}
