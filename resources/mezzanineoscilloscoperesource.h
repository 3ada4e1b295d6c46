#pragma once

#include "hardware/moduletypes.h"
#include "resources/digitaloscilloscoperesource.h"
#include "resources/resourcestate.h"

#include <QMutex>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <memory>

class ModuleInterface;

// An oscilloscope over one oscilloscope mezzanine. It keeps the settings, programs the module
// from them when acquisition starts, makes the module read one frame per tick of a 100 ms data
// timer and passes every frame on. Settings changed while acquiring reach the module together
// at the next tick of a 1000 ms re-configure timer, which runs for the resource's whole life.
// The models differ only in how the module is programmed and which start type runs free.
class MezzanineOscilloscopeResource : public DigitalOscilloscopeResource
{
    Q_OBJECT
public:
    static constexpr int DataIntervalMs = 100;
    static constexpr int ConfigureIntervalMs = 1000;
    // No evaluation list of the view comes near this; a stored state is not trusted further.
    static constexpr int MaximumEvaluationCount = 256;

    ~MezzanineOscilloscopeResource() override;

    bool create() override;
    void stop() override;
    void start(DigitalOscilloscopeStartType startType) override;
    void forceTrigger() override;
    std::optional<DigitalOscilloscopeStartType> runningMode() const override;
    // The time record the module was last armed with; before the first arming, the time record.
    DigitalOscilloscopeTimeParameters frameTimeParameters() const override;
    // A record of a channel other than 0 or 1 is ignored.
    void configureChannelParameters(DigitalOscilloscopeChannelParameters parameters) override;
    std::vector<DigitalOscilloscopeChannelParameters> channelParameters() const override;
    void
    configureMathChannelParameters(DigitalOscilloscopeMathChannelParameters parameters) override;
    DigitalOscilloscopeMathChannelParameters mathChannelParameters() const override;
    void configureTriggerParameters(DigitalOscilloscopeTriggerParameters parameters) override;
    DigitalOscilloscopeTriggerParameters triggerParameters() const override;
    void configureTimeParameters(DigitalOscilloscopeTimeParameters parameters) override;
    DigitalOscilloscopeTimeParameters timeParameters() const override;
    // Always keeps one list per data row: missing lists are added empty, extra ones dropped.
    void configureEvaluationTypes(const std::vector<std::vector<EvaluationType>> &lists) override;
    std::vector<std::vector<EvaluationType>> evaluationTypes() const override;
    void configureChannelYZooms(std::vector<int> zooms) override;
    std::vector<int> channelYZooms() const override;
    void configureChannelXIndex(int index) override;
    int channelXIndex() const override;

    // Applies a changed configuration to a running acquisition; a stopped one takes it at start.
    void sendPending() override;
    ResourceState storeState() override;
    // Every value is restored only as one of the key's values or as a finite number within the
    // model's limits; anything else, text included, gives a new resource's value and one line
    // naming the key. A key an older state lacks reads as 0 (off, an empty list) where that is
    // one of its values. A period and scan time that are neither what the view sends for the
    // stored time base nor a new resource's are replaced by what it sends at first.
    void restoreState(const ResourceState &state) override;
    std::set<QString> refusedKeys(const ResourceState &state) const override;

protected:
    // range: the default range index of both channels; period: the initial sampling period.
    MezzanineOscilloscopeResource(ModuleTypes moduleType, quint8 range, double period,
                                  QObject *parent);

    // Takes the module as the model's own; false when it is another kind.
    virtual bool bindModule(ModuleInterface *module) = 0;
    // Programs the module from the records for the stored start type; returns the status of
    // the module's own configuration step.
    virtual int configure() = 0;
    // Programs the module for one frame taken at once by program start.
    virtual void configureForcedStart() = 0;
    virtual void connectFrames() = 0;
    virtual void disconnectFrames() = 0;
    // The start type that acquires without trigger events: its frames start at time 0.0 and a
    // forced trigger has nothing to add to it.
    virtual DigitalOscilloscopeStartType freeRunStartType() const = 0;
    virtual bool storesImpedance() const = 0;
    // The module's sampling periods lie within these.
    virtual double shortestPeriod() const = 0;
    virtual double longestPeriod() const = 0;

    DigitalOscilloscopeStartType startType() const;
    // The record's range index, clamped to a list of count ranges (count > 0): a restored state
    // holds only listed indexes, but a caller of configureChannelParameters may pass any.
    static int rangeIndex(quint8 range, std::size_t count);
    // False for a time base the module would refuse, such as one restored without a period.
    static bool usableTimeBase(const DigitalOscilloscopeTimeParameters &time);
    // An instrument in error stays so until the program starts again: nothing more is read from
    // it or sent to it. Nor to a resource without its module.
    bool reachable() const;
    // What a call of a batch carried, noted as in force once the module took it: the setting
    // is the instrument's from that call on, whether or not a later call of the batch fails.
    // The prehistory is taken with the time record, which the module gets it with.
    void takenChannel(const DigitalOscilloscopeChannelParameters &channel);
    void takenMath(const DigitalOscilloscopeMathChannelParameters &math);
    void takenTrigger(const DigitalOscilloscopeTriggerParameters &trigger);
    void takenTime(const DigitalOscilloscopeTimeParameters &time, double prehistory);
    // The one gate, reached between the calls of a batch too: the call goes only to a reachable
    // module, and false says the batch ends here, before it or because it failed.
    template<typename Call>
    bool sent(Call call)
    {
        if (!reachable())
            return false;
        call();
        return reachable();
    }
    // The same for a call of several driver calls: should a later one fail, partly notes what
    // the earlier ones carried, before the views hear of the error and read the records.
    template<typename Call>
    bool sent(Call call, std::function<void()> partly)
    {
        m_partlyTaken = std::move(partly);
        const bool whole = sent(call);
        m_partlyTaken = nullptr;
        return whole;
    }

protected slots:
    void changeData(double timeStart, QVector<QVector<double>> &data);

private slots:
    void configureTimer();

private:
    friend class TestOscilloscopeResource; // ticks the timers without waiting for them
    struct Internal;
    struct Restored;

    void setDefaultParameters(quint8 range, double period);
    // The records of state as the restore reads them.
    Restored restored(const ResourceState &state) const;
    DigitalOscilloscopeChannelParameters restoredChannel(const ResourceState &state,
                                                         int channel) const;
    DigitalOscilloscopeTriggerParameters
    restoredTrigger(const ResourceState &state,
                    const std::vector<DigitalOscilloscopeChannelParameters> &channels,
                    double scanTime) const;
    // ofAnotherTimeBase: the stored record was not one the view sends for the index.
    DigitalOscilloscopeTimeParameters restoredTimeBase(const ResourceState &state, int timeIndex,
                                                       bool &ofAnotherTimeBase) const;
    // The longest frame the view's time record for the index has under any read-point limit.
    double longestScanTime(int timeIndex) const;
    bool agreesWithTimeBase(const DigitalOscilloscopeTimeParameters &time, int timeIndex) const;
    template<typename Record>
    void remember(Record &held, const Record &record);
    void startData();
    void stopPolling();
    // The records now held as the ones in force, for a run that sent nothing yet.
    void noteRecordsInForce();
    // Back to the records the module holds in error, so that a view shows and stores what the
    // instrument runs with.
    void returnToSettingsInForce();
    void halt();
    void apply();
    void configureAndArm();

    std::unique_ptr<Internal> m_d;
    std::function<void()> m_partlyTaken;
    QMutex m_mutex {QMutex::Recursive};
    QTimer m_dataTimer;
    QTimer m_configureTimer;
    int m_dataInterval = DataIntervalMs;
};
