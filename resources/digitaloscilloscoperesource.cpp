#include "resources/digitaloscilloscoperesource.h"

DigitalOscilloscopeResource::DigitalOscilloscopeResource(QObject *parent)
    : ResourceInterface(parent)
{
    // Copied before a receiver can change the rows it is lent; shared, so the copy is cheap.
    connect(this, &DigitalOscilloscopeResource::dataChanged, this,
            [this](double timeStart, QVector<QVector<double>> &data) {
                if (!isError())
                    m_lastFrame = Frame {timeStart, data, frameTimeParameters()};
            });
}

DigitalOscilloscopeResource::~DigitalOscilloscopeResource() = default;

QString DigitalOscilloscopeResource::viewType() const
{
    return QStringLiteral("Digital Oscilloscope");
}

std::optional<DigitalOscilloscopeStartType> DigitalOscilloscopeResource::runningMode() const
{
    return std::nullopt;
}

DigitalOscilloscopeTimeParameters DigitalOscilloscopeResource::frameTimeParameters() const
{
    return timeParameters();
}
