/*
 * Makes a left press or double click on an enabled control of a panel commit the panel's open
 * number-box edits before the control handles it. endEditsBeforeActing creates one filter, owned
 * by the panel, and watch installs it on each named control and its existing child widgets;
 * ChildAdded extends it to parts added later.
 */
#include "ui/viewbase/editsbeforeactions.h"

#include "vekwidgets/vekdoublespinbox.h"

#include <QChildEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Sees the press before the control does, and so before it signals.
class EditsEnder : public QObject
{
public:
    explicit EditsEnder(QWidget *panel)
        : QObject(panel)
        , m_panel(panel)
    { }

    // A control made of buttons (a switch of positions) is pressed on its parts, which may
    // come later.
    void watch(QWidget *control)
    {
        control->installEventFilter(this);
        const QList<QWidget *> parts = control->findChildren<QWidget *>();
        for (QWidget *part : parts)
            part->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::ChildAdded) {
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child->isWidgetType())
                watch(static_cast<QWidget *>(child));
        }
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            auto *control = qobject_cast<QWidget *>(watched);
            // A disabled control will not act on the press, so its edits stay open.
            if (control && control->isEnabled() && m_panel)
                VekDoubleSpinBox::commitEditsIn(m_panel);
        }
        // The base filter returns false, so the press still reaches the control after the commit.
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_panel;
};

} // namespace

void endEditsBeforeActing(QWidget *panel, const QList<QWidget *> &controls)
{
    auto *ender = new EditsEnder(panel);
    for (QWidget *control : controls)
        ender->watch(control);
}
