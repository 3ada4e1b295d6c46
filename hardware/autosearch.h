#pragma once

#include "hardware/moduledescription.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>

class QThread;

// Finds the carriers and stand-alone instruments among the VISA resources and reports the
// modules in the carriers' slots and the instruments themselves.
//
// The search runs on the global thread pool and reports through signals only; the run ends
// with exactly one autoSearchFinished on every path, and deleting the object waits for the
// run to be over.
//
// Qt copies a report into a queued receiver's event on the search thread and passes the event
// on under its own locks, which the thread sanitizer cannot see inside Qt. Each report is
// therefore handed over (hardware/threadhandover.h) once its emit is over, and a receiver on
// another thread calls receiveReport() before it reads its copy: it takes the reports over,
// waiting at most for an emit under way to end. A receiver connected directly may call it as
// well; it returns at once there. No receiver may be connected with
// Qt::BlockingQueuedConnection.
class AutoSearch : public QObject
{
    Q_OBJECT
public:
    explicit AutoSearch(QObject *parent = nullptr);
    ~AutoSearch() override;

    // Starts one run and returns at once; the outcome comes only through the signals.
    void find();

    virtual void FindVISAinstruments();

    // Takes the reports emitted so far over to the calling thread; called by a queued receiver
    // before it reads its copy of a report.
    void receiveReport();

    static ModuleTypes findMainDeviceByModel(unsigned short manufacturerId,
                                             unsigned long modelCode);
    static ModuleTypes findMainDeviceByIDN(unsigned short manufacturerId, unsigned long modelCode,
                                           const QString &idn);
    static ModuleTypes findMezzanineByModel(unsigned long code);

signals:
    void found(const ModuleDescription &module);
    void autoSearchFinished(const QVector<ModuleDescription> &modules);

protected:
    // Hand over and emit found (and keep the hit), or autoSearchFinished.
    void report(const ModuleDescription &module, QVector<ModuleDescription> &modules);
    void finish(const QVector<ModuleDescription> &modules);

private:
    void scanCarrier(const QString &resource, QVector<ModuleDescription> &modules);
    void handOver(const std::function<void()> &emitReport);

    QFuture<void> m_run;
    std::atomic<QThread *> m_emitter {nullptr}; // the thread inside an emit, if any
    std::atomic<int> m_begun {0}; // emits begun
    std::atomic<int> m_handedOver {0}; // emits over and handed over
};
