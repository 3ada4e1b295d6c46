#pragma once

#include "hardware/drivercall.h"
#include "hardware/failedreads.h"
#include "hardware/moduleinterface.h"
#include "hardware/oscilloscopeframe.h"

#include <QVector>

// The second oscilloscope mezzanine: two input channels and the math channel as a third row.
// dataChanged lends the frame's rows by reference, so receivers copy what they keep.
class HX9Module : public ModuleInterface
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit HX9Module(QObject *parent = nullptr);

    QString namePrefix() const override;

    int configure(int channel, int enabled, int coupling, int impedance, int filter, double range,
                  double offset);
    int configureMath(int enabled, int operation, int sourceA, int sourceB, double offset);
    int configureTime(double period, double duration, double startTime);
    int configureTrigger(int channel, int mode, bool polarity, double *times, double *levels);
    int configureTrigger(); // start by program

    // Whether the first driver call of the last configure (the input's settings) or of the
    // last configureTrigger with events (the events) went through: the instrument then holds
    // what it carried, also when the call after it failed.
    bool inputTaken() const { return m_inputTaken; }
    bool eventsTaken() const { return m_eventsTaken; }

    int pointCount() const { return m_frame.pointCount(); }
    double period() const { return m_frame.period(); }
    double startTime() const { return m_frame.startTime(); }

    void performDemoDataReading();

    // Public for the oscilloscope resources, which re-program a started module and must not
    // move it to the configured state as ModuleInterface::configure() would.
    int performConfigure() override;

signals:
    void dataChanged(double startTime, QVector<QVector<double>> &data);

protected:
    int performInit() override;
    int performSelftest() override;
    int performStart() override;
    int performDataReading() override;
    int performReset() override;
    int performStop() override;
    int performClose() override;
    void performErrorMessage(int status) override;

private:
    int refuse(int status, const DriverCallSite &site);
    // False when a receiver of the frame met a failure of the module.
    bool completeFrame();

    OscilloscopeFrame m_frame;
    bool m_inputTaken = false;
    bool m_eventsTaken = false;
    // A reading whose readiness query or read fails is tried again at the next one.
    FailedReads m_failedReads;
};
