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
    // A box made editable after its first show (a read-only one opened up) asks at its focus.
    const QEvent::Type type = event->type();
    if ((type != QEvent::Polish && type != QEvent::FocusIn) || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    const Qt::InputMethodHints hints = widget->inputMethodHints();
    if (widget->testAttribute(Qt::WA_InputMethodEnabled) && !hints.testFlag(Qt::ImhNoTextHandles))
        widget->setInputMethodHints(hints | Qt::ImhNoTextHandles);
    return false;
}
