#include "views/functiongenerator/functiongeneratorsettings.h"

#include "resources/resourcestate.h"
#include "resources/storedvalue.h"
#include "views/functiongenerator/functiongeneratorimpedancelistmodel.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString customImpedanceKey = QStringLiteral("customImpedanceValues");
const std::vector<double> defaultImpedances = {50.0, 1000000.0};

bool listed(const std::vector<double> &values, double value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The stored list as the page takes it: each value a load the page can enter, as the list of
// loads shows it, once.
std::vector<double> restoredImpedances(const ResourceState &state)
{
    std::vector<double> restored;
    // The INI form keeps no list of one value as a list, and an empty list as no value.
    const QVariant stored = state.value(customImpedanceKey);
    QVariantList values;
    if (stored.type() == QVariant::List)
        values = stored.toList();
    else if (stored.type() == QVariant::StringList)
        for (const QString &text : stored.toStringList())
            values << text;
    else if (stored.isValid() && !stored.toString().isEmpty())
        values << stored;
    // A NaN would leave the lists unsortable, and a value the page cannot enter could reach a
    // generator as a load.
    QStringList dropped;
    int droppedCount = 0;
    for (const QVariant &value : values) {
        bool number = false;
        const double read = value.toDouble(&number);
        // Values that read alike in a list are one value.
        const double ohms = functionGeneratorImpedanceAsShown(read);
        const bool usable = number && std::isfinite(ohms)
                && ohms >= functionGeneratorMinimumImpedance
                && ohms <= functionGeneratorMaximumImpedance;
        if (!usable || listed(restored, ohms) || listed(defaultImpedances, ohms)) {
            // An edited file may hold values of any length, and any number of them: each is cut,
            // and so is the list.
            constexpr int shown = 10;
            if (dropped.size() < shown)
                dropped << quotedStoredValue(value.toString());
            ++droppedCount;
            continue;
        }
        if (ohms != read)
            reportRefusedKey(customImpedanceKey, QString());
        restored.push_back(ohms);
    }
    if (!dropped.isEmpty())
        reportRefusedKey(customImpedanceKey,
                         QStringLiteral("generator settings: load impedances dropped, not a number "
                                        "from %1 to %2 ohms or listed before: %3")
                                 .arg(functionGeneratorMinimumImpedance)
                                 .arg(functionGeneratorMaximumImpedance, 0, 'f', 0)
                                 .arg(dropped.join(QStringLiteral(", "))
                                      + (droppedCount > dropped.size()
                                                 ? QStringLiteral(" and %1 more")
                                                           .arg(droppedCount - dropped.size())
                                                 : QString())));
    return restored;
}

} // namespace

struct FunctionGeneratorSettings::Internal
{
    std::vector<double> customImpedanceValues;
    // What the last restore read and put in force: a close writes what the run shows otherwise
    // than the file held then, and leaves another copy's choices.
    std::optional<StateBaseline> baseline;
};

FunctionGeneratorSettings::FunctionGeneratorSettings(QObject *parent)
    : QObject(parent)
    , d(std::make_shared<Internal>())
{ }

FunctionGeneratorSettings::~FunctionGeneratorSettings() = default;

const std::vector<double> &FunctionGeneratorSettings::defaultImpedanceValues() const
{
    return defaultImpedances;
}

const std::vector<double> &FunctionGeneratorSettings::customImpedanceValues() const
{
    return d->customImpedanceValues;
}

std::vector<double> FunctionGeneratorSettings::supportedImpedanceValues() const
{
    std::vector<double> values = d->customImpedanceValues;
    values.insert(values.end(), defaultImpedances.begin(), defaultImpedances.end());
    return values;
}

void FunctionGeneratorSettings::setCustomImpedanceValues(const std::vector<double> &values)
{
    d->customImpedanceValues = values;
    emit supportedImpedanceChanged(supportedImpedanceValues());
}

QString FunctionGeneratorSettings::stateFile() const
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(folder);
    return folder + QStringLiteral("/FunctionGeneratorCommonSettings.ini");
}

ResourceState FunctionGeneratorSettings::storeState()
{
    ResourceState state;
    QVariantList values;
    for (double value : d->customImpedanceValues)
        values << value;
    state[customImpedanceKey] = values;
    return state;
}

void FunctionGeneratorSettings::restoreState(const ResourceState &state)
{
    d->customImpedanceValues = restoredImpedances(state);
}

std::set<QString> FunctionGeneratorSettings::refusedKeys(const ResourceState &state) const
{
    return quietlyRefusedKeys([&] { restoredImpedances(state); });
}

void FunctionGeneratorSettings::store()
{
    saveStateChanges(*this, d->baseline, stateFile());
}

void FunctionGeneratorSettings::restore()
{
    d->baseline = restoreStateFromFile(*this, stateFile());
}
