#pragma once

#include "resources/powersupplyresource.h"

#include <QReadWriteLock>
#include <QTimer>

#include <utility>

class KT220Module;

// The KT220 power-supply instrument as a one-channel power supply. Readings are polled every
// 200 ms from create() on, whether or not a view shows them; while the output is on, set
// points reach the instrument in batches, at most once per 500 ms and only when they changed.
class KT220Resource : public PowerSupplyResource
{
    Q_OBJECT
public:
    static constexpr int ReadingIntervalMs = 200;
    static constexpr int ApplyIntervalMs = 500;

    Q_INVOKABLE explicit KT220Resource(QObject *parent = nullptr);
    ~KT220Resource() override;

    QString type() const override;
    bool create() override;

    // The channel is ignored: the instrument has one output.
    void setOutputOptions(int channel, PowerSupplyOutputOptions const &options) override;
    PowerSupplyOutputOptions outputOptions(int channel) const override;
    int output(int channel, double &voltage, double &current) override;
    PowerSupplyModeType mode(int channel) override;

    // Switch the output on and off directly; the view does it through the enabled field.
    void start();
    int stop();

    // The output off: a restored resource starts with it off.
    void stopOutputs() override;
    // Writes changed set points while the output is on; with it off they wait for it.
    void sendPending() override;

    ResourceState storeState() override;
    // The restored set points wait, with the output off, until it is next switched on. A set
    // point outside the record's bounds, or no number, gives the fresh resource's and is named.
    void restoreState(const ResourceState &state) override;
    std::set<QString> refusedKeys(const ResourceState &state) const override;

public slots:
    void read();
    void apply();

private:
    // The set points of state as the restore reads them.
    PowerSupplyOutputOptions restoredOptions(const ResourceState &state) const;
    KT220Module *boundModule() const;
    // The one gate of every road to the instrument but switching its output off: none while
    // the resource is in error.
    KT220Module *reachableModule() const;
    // Takes the pending set points, if any, so they are written once; false when none.
    bool takePending(PowerSupplyOutputOptions &pending);
    void write(const PowerSupplyOutputOptions &options);
    // In error the record shows and stores what the instrument holds: each set point from the
    // call that the instrument took, not from the end of its batch.
    void returnToSetPointsInForce();
    int switchOffOutput();

    PowerSupplyOutputOptions m_options;
    KT220Module *m_module = nullptr; // not owned
    bool m_stopped = true;
    bool m_changed = false;
    // The voltage and current limit the instrument holds: each the last one a call of it went
    // through with, or, before any went out, the last one kept with the output off.
    std::pair<double, double> m_setPointsInForce;
    // Whether the output was last switched on, by a call that went through: a switch-on
    // refused is not shown as one.
    bool m_enabledInForce = false;
    QTimer m_readingTimer;
    QTimer m_applyTimer;
    // Guards the record and the flags only. Driver calls run outside it: they may report an
    // error, and a view reacting to that must be able to call back into the resource.
    mutable QReadWriteLock m_lock {QReadWriteLock::Recursive};
};
