/*
 * Base behaviour shared by every view: it keeps the view's id and resource, decides whether the
 * view is in error, and on error disables the full and pinned widgets, marks what is shown stale
 * and emits errorOccured. setResource asks resourceApplied, which accepts any resource here,
 * before checking the resource's error state.
 */
#include "ui/viewbase/viewinterface.h"

#include "resources/resourceinterface.h"

#include <QWidget>

ViewInterface::ViewInterface(QObject *parent)
    : QObject(parent)
{ }

ViewInterface::~ViewInterface() = default;

void ViewInterface::close() { }

bool ViewInterface::isError() const
{
    // m_bound is true only with a non-null resource, so the resource is read only when bound.
    return !m_bound || m_resource->isError();
}

bool ViewInterface::resourceApplied(std::shared_ptr<ResourceInterface> &resource)
{
    Q_UNUSED(resource)
    return true;
}

ViewId ViewInterface::id() const
{
    return m_id;
}

void ViewInterface::setId(ViewId id)
{
    m_id = id;
}

QString ViewInterface::errorText() const
{
    return m_resource ? m_resource->errorText() : QString();
}

QString ViewInterface::errorNotice(const QString &reason)
{
    return errorNoticeLines(reason).join(QLatin1Char(' '));
}

QStringList ViewInterface::errorNoticeLines(const QString &reason)
{
    // Trailing periods are dropped so the template's own full stop is not doubled: "Timeout.."
    // gives "Instrument error: Timeout."; a blank reason gives the plain sentence.
    QString cause = reason.trimmed();
    while (cause.endsWith(QLatin1Char('.')))
        cause.chop(1);
    return {cause.isEmpty() ? tr("Instrument error.") : tr("Instrument error: %1.").arg(cause),
            tr("Restart the program to use the instrument again.")};
}

QColor ViewInterface::staleColor()
{
    return QColor(0x9E, 0x9E, 0x9E);
}

std::shared_ptr<ResourceInterface> ViewInterface::resource() const
{
    return m_resource;
}

void ViewInterface::setResource(std::shared_ptr<ResourceInterface> &resource)
{
    m_resource = resource;
    // resourceApplied runs even for a null resource, but binding also needs it non-null.
    m_bound = resourceApplied(resource) && m_resource;
    // The resource announced its error once, before this view listened: a view made over it
    // later (an arrangement that keeps it, a view brought back) would otherwise act on it.
    if (m_bound && m_resource->isError())
        proccessError();
}

void ViewInterface::proccessError()
{
    // Widgets the view has not made are skipped; markStale runs after both are disabled and before
    // the signal.
    if (QWidget *full = fullScreenUserInterface())
        full->setEnabled(false);
    if (QWidget *pinned = pinnedUserInterface())
        pinned->setEnabled(false);
    markStale();
    emit errorOccured();
}

void ViewInterface::markStale() { }
