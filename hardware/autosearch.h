#pragma once

#include "hardware/moduledescription.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QVector>

class ThreadHandOver;

// Finds the carriers and stand-alone instruments among the VISA resources and reports the
// modules in the carriers' slots and the instruments themselves.
//
// The search runs on the global thread pool and reports through signals only, emitted on the
// object's own thread (hardware/threadhandover.h), in the order found; the run ends with
// exactly one autoSearchFinished on every path, and deleting the object waits for the run to be
// over (reports not yet emitted by then are dropped).
class AutoSearch : public QObject
{
    Q_OBJECT
public:
    explicit AutoSearch(QObject *parent = nullptr);
    ~AutoSearch() override;

    // Starts one run and returns at once; the outcome comes only through the signals.
    void find();

    virtual void FindVISAinstruments();

    static ModuleTypes findMainDeviceByModel(unsigned short manufacturerId,
                                             unsigned long modelCode);
    static ModuleTypes findMainDeviceByIDN(unsigned short manufacturerId, unsigned long modelCode,
                                           const QString &idn);
    static ModuleTypes findMezzanineByModel(unsigned long code);

signals:
    void found(const ModuleDescription &module);
    void autoSearchFinished(const QVector<ModuleDescription> &modules);

protected:
    // Emit found (and keep the hit), or autoSearchFinished, on the object's thread.
    void report(const ModuleDescription &module, QVector<ModuleDescription> &modules);
    void finish(const QVector<ModuleDescription> &modules);

private:
    void scanCarrier(const QString &resource, QVector<ModuleDescription> &modules);

    QFuture<void> m_run;
    ThreadHandOver *m_handOver;
};
