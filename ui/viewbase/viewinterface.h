#pragma once

#include "ui/viewbase/identifier.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;
class ResourceInterface;

// One instrument view: binds one resource to its full form, its pinned miniature and its
// settings widget. Views are made by type name through ViewFactory, so every concrete view
// has an invokable constructor taking the parent object.
class ViewInterface : public QObject
{
    Q_OBJECT
public:
    explicit ViewInterface(QObject *parent = nullptr);
    ~ViewInterface() override;

    // Equal to the viewType of the resources the view serves.
    virtual QString type() const = 0;
    virtual QString displayType() const = 0;
    // Called for every active view when the main window closes.
    virtual void close();
    // In error while no resource the view can serve is bound, and while the bound one is.
    virtual bool isError() const;
    virtual QWidget *fullScreenUserInterface() const = 0;
    virtual QWidget *pinnedUserInterface() const = 0;
    virtual QWidget *settingsUserInterface() const = 0;
    // Binds the view to a newly set resource; false when the view cannot serve it.
    virtual bool resourceApplied(std::shared_ptr<ResourceInterface> &resource);

    ViewId id() const;
    void setId(ViewId id);

    // The resource's reason for its error state; empty without one.
    QString errorText() const;
    // What the user reads about an instrument in error, in the current language: the reason the
    // module gave and that only a new start of the program brings the instrument back, as one
    // text, or as its two sentences where a narrow place shows them one under the other.
    static QString errorNotice(const QString &reason);
    static QStringList errorNoticeLines(const QString &reason);
    // The one colour, whatever the theme, of the traces and marks a view keeps of its failed
    // instrument: what is drawn so was measured before the error, not now.
    static QColor staleColor();

    std::shared_ptr<ResourceInterface> resource() const;
    // Replaces any earlier resource; the caller has already occupied its modules. A resource
    // already in error puts the view in error at once, as if it had failed in front of it.
    void setResource(std::shared_ptr<ResourceInterface> &resource);

public slots:
    // The settings widget stays enabled: the user may still look at the view's settings.
    void proccessError();

signals:
    void errorOccured();

protected:
    // What a view shows of its failed instrument beyond the disabled widgets: the last values it
    // knows, drawn stale, and no mode lit. Both widgets exist when it is called.
    virtual void markStale();

private:
    ViewId m_id;
    std::shared_ptr<ResourceInterface> m_resource;
    bool m_bound = false; // the view serves m_resource
};

// Views travel through signals as shared pointers.
Q_DECLARE_METATYPE(std::shared_ptr<ViewInterface>)
