/*
 * Writes a generator's channel and trigger options into a ResourceState under per-channel keys,
 * and reads them back by laying stored values over options the caller passes in. Each read goes
 * through one of three checks: a range taken from the option's own limits, a list of accepted
 * integers, or a switch. Arbitrary-waveform choices are also checked against the shared collection
 * of imported files, so a file that cannot play becomes an empty choice, while
 * keptUnseenAwgOptions hands back a choice whose folder is unseen so it can be stored again.
 * takeFunctionOptions works the other way, copying only the played function's block into what the
 * generator holds.
 */
#include "resources/kw7functiongeneratorstate.h"

#include "resources/functiongeneratorawgfilescollection.h"
#include "resources/functiongeneratorimpedance.h"
#include "resources/storedvalue.h"
#include "resources/storefile.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// The owner name handed to every stored-value reader and refusal report in this file.
const QString Owner = QStringLiteral("generator");

// Fills %1 in name with the channel number, so key("channelsEnable_%1", 2) gives
// "channelsEnable_2"; name must be Latin-1 text holding %1.
QString key(const char *name, unsigned int ch)
{
    return QString::fromLatin1(name).arg(ch);
}

// Every record of the generator carries its limits beside the value they bound.
void restoreLimited(const ResourceState &state, const QString &name, double &value, double fresh,
                    const FunctionGeneratorValueLimits &limits)
{
    // The bounds come from limits, not from the state, so the options passed to a restore must
    // already carry the device's limits; limits are never stored.
    value = restoredNumber(state, Owner, name, fresh, limits.min, limits.max);
}

int restoreListed(const ResourceState &state, const QString &name, int fresh,
                  const std::function<bool(int)> &listed)
{
    // listed alone decides which stored integers are taken; fresh is the value used when the
    // stored one is refused.
    return restoredChoice(state, Owner, name, fresh, listed);
}

// Any integer from Off to FrequencyShiftKeying inclusive counts as a type, so the enum values
// between them are taken as one unbroken run.
bool isModulationType(int type)
{
    return type >= int(FunctionGeneratorModulationType::Off)
            && type <= int(FunctionGeneratorModulationType::FrequencyShiftKeying);
}

// Only negative indexes are refused here; whether the file holds that signal is checked later by
// awgRefusal, and only when a file is set.
bool isSignalIndex(int index)
{
    return index >= 0;
}

// The amplitude and frequency every block of a standard function has.
template<typename Block>
void restoreWave(const ResourceState &s, unsigned int ch, const char *block, Block &b,
                 const Block &fresh)
{
    // With block "sineOptions" and ch 1 the keys become
    // "standardFunctionOptions.sineOptions.double_amplitude_1" and
    // "standardFunctionOptions.sineOptions.frequency_1", the same ones storeChannelOptions writes;
    // arg is applied after the concatenation so %1 is still in place.
    const QString prefix = QStringLiteral("standardFunctionOptions.") + QLatin1String(block);
    restoreLimited(s, QString(prefix + QStringLiteral(".double_amplitude_%1")).arg(ch),
                   b.double_amplitude, fresh.double_amplitude, b.double_amplitude_limits);
    restoreLimited(s, QString(prefix + QStringLiteral(".frequency_%1")).arg(ch), b.frequency,
                   fresh.frequency, b.frequency_limits);
}

} // namespace

// m arrives by value, so every field not read here, the limits included, keeps the caller's value.
// The keys must match storeChannelOptions letter for letter, the modulation_options prefix of the
// last three included, or the stored value is never found.
FunctionGeneratorModulationOptions
restoredModulationOptions(const ResourceState &s, unsigned int ch,
                          FunctionGeneratorModulationOptions m,
                          const FunctionGeneratorModulationOptions &fresh)
{
    m.type = FunctionGeneratorModulationType(restoreListed(s, key("modulationOptions.type_%1", ch),
                                                           int(fresh.type), isModulationType));
    restoreLimited(s, key("modulationOptions.frequency_%1", ch), m.frequency, fresh.frequency,
                   m.frequency_limits);
    restoreLimited(s, key("modulation_options.modulation_index_%1", ch), m.modulation_index,
                   fresh.modulation_index, m.modulation_index_limits);
    restoreLimited(s, key("modulation_options.frequency_deviation_%1", ch), m.frequency_deviation,
                   fresh.frequency_deviation, m.frequency_deviation_limits);
    restoreLimited(s, key("modulation_options.phase_deviation_%1", ch), m.phase_deviation,
                   fresh.phase_deviation, m.phase_deviation_limits);
    return m;
}

// Every function's block gets its amplitude and frequency through restoreWave; sine, rectangular
// and triangluar then read their one extra field, each bounded by the limits already in f.
FunctionGeneratorStartardFunctionOptions
restoredFunctionOptions(const ResourceState &s, unsigned int ch,
                        FunctionGeneratorStartardFunctionOptions f,
                        const FunctionGeneratorStartardFunctionOptions &fresh)
{
    restoreWave(s, ch, "sineOptions", f.sineOptions, fresh.sineOptions);
    restoreLimited(s, key("standardFunctionOptions.sineOptions.phase_%1", ch), f.sineOptions.phase,
                   fresh.sineOptions.phase, f.sineOptions.phase_limits);
    restoreWave(s, ch, "squareOptions", f.squareOptions, fresh.squareOptions);
    restoreWave(s, ch, "rectangularOptions", f.rectangularOptions, fresh.rectangularOptions);
    restoreLimited(s, key("standardFunctionOptions.rectangularOptions.duty_cycle_%1", ch),
                   f.rectangularOptions.duty_cycle, fresh.rectangularOptions.duty_cycle,
                   f.rectangularOptions.duty_cycle_limits);
    restoreWave(s, ch, "triangluarOptions", f.triangluarOptions, fresh.triangluarOptions);
    restoreLimited(s, key("standardFunctionOptions.triangluarOptions.symmetry_%1", ch),
                   f.triangluarOptions.symmetry, fresh.triangluarOptions.symmetry,
                   f.triangluarOptions.symmetry_limits);
    restoreWave(s, ch, "positiveRampOptions", f.positiveRampOptions, fresh.positiveRampOptions);
    restoreWave(s, ch, "negativeRampOptions", f.negativeRampOptions, fresh.negativeRampOptions);
    return f;
}

// Stores values only, never limits; each key written here is the one a restore function reads
// back, so renaming one side alone loses that value on the next restore.
void storeChannelOptions(ResourceState &s, unsigned int ch,
                         const FunctionGeneratorChannelOptions &c)
{
    const FunctionGeneratorOutputOptions &o = c.outputOptions;
    const FunctionGeneratorModulationOptions &m = c.modulationOptions;
    const FunctionGeneratorStartardFunctionOptions &f = c.standardFunctionOptions;
    // Enums go in as int so restoreListed can read them back as numbers and test them.
    s[key("standardFunction_%1", ch)] = int(c.standardFunction);
    s[key("outputOptions.sampling_frequency_%1", ch)] = o.sampling_frequency;
    s[key("outputOptions.impedance_%1", ch)] = o.impedance;
    s[key("outputOptions.range_%1", ch)] = o.range;
    s[key("outputOptions.offset_%1", ch)] = o.offset;
    s[key("modulationOptions.type_%1", ch)] = int(m.type);
    s[key("modulationOptions.frequency_%1", ch)] = m.frequency;
    s[key("modulation_options.modulation_index_%1", ch)] = m.modulation_index;
    s[key("modulation_options.frequency_deviation_%1", ch)] = m.frequency_deviation;
    s[key("modulation_options.phase_deviation_%1", ch)] = m.phase_deviation;
    s[key("standardFunctionOptions.sineOptions.double_amplitude_%1", ch)] =
            f.sineOptions.double_amplitude;
    s[key("standardFunctionOptions.sineOptions.frequency_%1", ch)] = f.sineOptions.frequency;
    s[key("standardFunctionOptions.sineOptions.phase_%1", ch)] = f.sineOptions.phase;
    s[key("standardFunctionOptions.squareOptions.double_amplitude_%1", ch)] =
            f.squareOptions.double_amplitude;
    s[key("standardFunctionOptions.squareOptions.frequency_%1", ch)] = f.squareOptions.frequency;
    s[key("standardFunctionOptions.rectangularOptions.double_amplitude_%1", ch)] =
            f.rectangularOptions.double_amplitude;
    s[key("standardFunctionOptions.rectangularOptions.frequency_%1", ch)] =
            f.rectangularOptions.frequency;
    s[key("standardFunctionOptions.rectangularOptions.duty_cycle_%1", ch)] =
            f.rectangularOptions.duty_cycle;
    s[key("standardFunctionOptions.triangluarOptions.double_amplitude_%1", ch)] =
            f.triangluarOptions.double_amplitude;
    s[key("standardFunctionOptions.triangluarOptions.frequency_%1", ch)] =
            f.triangluarOptions.frequency;
    s[key("standardFunctionOptions.triangluarOptions.symmetry_%1", ch)] =
            f.triangluarOptions.symmetry;
    s[key("standardFunctionOptions.positiveRampOptions.double_amplitude_%1", ch)] =
            f.positiveRampOptions.double_amplitude;
    s[key("standardFunctionOptions.positiveRampOptions.frequency_%1", ch)] =
            f.positiveRampOptions.frequency;
    s[key("standardFunctionOptions.negativeRampOptions.double_amplitude_%1", ch)] =
            f.negativeRampOptions.double_amplitude;
    s[key("standardFunctionOptions.negativeRampOptions.frequency_%1", ch)] =
            f.negativeRampOptions.frequency;
    s[key("channelsEnable_%1", ch)] = c.enable;
    s[key("awgOptions.file_%1", ch)] = c.awgOptions.file;
    s[key("awgOptions.channel_%1", ch)] = c.awgOptions.channel;
    // A signal index names a signal of its file only.
    s.joinKeys({key("awgOptions.file_%1", ch), key("awgOptions.channel_%1", ch)});
}

// A stored function is taken only if supported holds it, so a function this module does not offer
// gives fresh instead.
FunctionGeneratorStandardFunction
restoredStandardFunction(const ResourceState &s, unsigned int ch,
                         const std::set<FunctionGeneratorStandardFunction> &supported,
                         FunctionGeneratorStandardFunction fresh)
{
    return FunctionGeneratorStandardFunction(
            restoreListed(s, key("standardFunction_%1", ch), int(fresh), [&](int function) {
                return supported.count(FunctionGeneratorStandardFunction(function)) != 0;
            }));
}

FunctionGeneratorOutputOptions restoredOutputOptions(const ResourceState &s, unsigned int ch,
                                                     FunctionGeneratorOutputOptions o,
                                                     const FunctionGeneratorOutputOptions &fresh,
                                                     const std::set<unsigned int> &ranges)
{
    // A sampling frequency is taken only if it appears in functionGeneratorSampleRatesMHz.
    const auto isRate = [](int rate) {
        return std::find(std::begin(functionGeneratorSampleRatesMHz),
                         std::end(functionGeneratorSampleRatesMHz), unsigned(rate))
                != std::end(functionGeneratorSampleRatesMHz);
    };
    o.sampling_frequency = unsigned(restoreListed(s, key("outputOptions.sampling_frequency_%1", ch),
                                                  int(fresh.sampling_frequency), isRate));
    // The positive test runs first, so a negative stored int never reaches the lookup in ranges,
    // whose keys are unsigned.
    o.range = unsigned(restoreListed(s, key("outputOptions.range_%1", ch), int(fresh.range),
                                     [&](int range) { return range > 0 && ranges.count(range); }));
    restoreLimited(s, key("outputOptions.impedance_%1", ch), o.impedance, fresh.impedance,
                   o.impedance_limits);
    // Loads are kept as the list of loads shows them; a fraction would match none of its rows.
    const double shown = functionGeneratorImpedanceAsShown(o.impedance);
    // A stored load that differs from its shown form is reported under its key with an empty
    // reason, yet the shown form, not fresh, is the value kept.
    if (shown != o.impedance)
        reportRefusedKey(key("outputOptions.impedance_%1", ch), QString());
    o.impedance = shown;
    restoreLimited(s, key("outputOptions.offset_%1", ch), o.offset, fresh.offset, o.offset_limits);
    return o;
}

// Reads the enable flag as a switch; fresh is the flag used when the stored one is refused.
bool restoredChannelEnable(const ResourceState &s, unsigned int ch, bool fresh)
{
    return restoredSwitch(s, Owner, key("channelsEnable_%1", ch), fresh);
}

namespace {

// Why the panel would refuse a stored signal; none when it plays. The panel shows a refused
// signal as no file, so the module must not play it either.
std::optional<QString> awgRefusal(const FunctionGeneratorAWGOptions &a, double reach)
{
    // The checks run in order: unseen folder, not imported, too few signals, no playable signal,
    // sample beyond reach. A file that is both absent and kept unseen thus gets the unseen reason.
    // Each text finishes a sentence that names the key and the file.
    FunctionGeneratorAwgFilesCollection &files = FunctionGeneratorAwgFilesCollection::instance();
    const int index = files.indexOf(a.file);
    if (index < 0 && files.isKeptUnseen(a.file))
        return QStringLiteral("lies in a folder that cannot be seen now; it is kept for when it "
                              "can");
    if (index < 0)
        return QStringLiteral("is not in the list of imported files");
    // Signals are shown counting from one: a stored channel 0 appears as signal 1, so a file with
    // two signals refuses channel 2 as "has no signal 3".
    if (a.channel >= unsigned(files.countSignals(index)))
        return QStringLiteral("has no signal %1").arg(a.channel + 1);
    if (!files.isPlayable(index, int(a.channel)))
        return QStringLiteral("holds no playable signal %1").arg(a.channel + 1);
    // reach is in volts and the message shows it as ±reach; the same signal already passed the
    // test without reach.
    if (!files.isPlayable(index, int(a.channel), reach))
        return QStringLiteral("holds a sample beyond ±%1 V in signal %2")
                .arg(reach)
                .arg(a.channel + 1);
    return std::nullopt;
}

} // namespace

FunctionGeneratorAWGOptions restoredAwgOptions(const ResourceState &s, unsigned int ch,
                                               FunctionGeneratorAWGOptions a, double reach)
{
    // The file name is taken as stored text with no check of its own; the channel falls back to 0
    // when negative or unreadable.
    a.file = s[key("awgOptions.file_%1", ch)].toString();
    a.channel = unsigned(restoreListed(s, key("awgOptions.channel_%1", ch), 0, isSignalIndex));
    // No file plays nothing; the index waits for a file.
    if (a.file.isEmpty())
        return a;
    // Any refusal, the unseen-folder case included, returns default options for the whole choice,
    // so the signal index is dropped along with the file; callers that must keep an unseen choice
    // take it from keptUnseenAwgOptions.
    if (const std::optional<QString> refusal = awgRefusal(a, reach)) {
        const QString fileKey = key("awgOptions.file_%1", ch);
        reportRefusedKey(fileKey,
                         QStringLiteral("generator state: %1 \"%2\" %3; no file is used")
                                 .arg(fileKey, a.file, *refusal));
        return FunctionGeneratorAWGOptions();
    }
    return a;
}

// Default options unless the stored file is non-empty and kept unseen; then file and channel come
// back as stored, without the other checks awgRefusal makes.
FunctionGeneratorAWGOptions keptUnseenAwgOptions(const ResourceState &s, unsigned int ch)
{
    FunctionGeneratorAWGOptions a;
    const QString file = s[key("awgOptions.file_%1", ch)].toString();
    if (file.isEmpty() || !FunctionGeneratorAwgFilesCollection::instance().isKeptUnseen(file))
        return a;
    a.file = file;
    a.channel = unsigned(restoreListed(s, key("awgOptions.channel_%1", ch), 0, isSignalIndex));
    return a;
}

// One trigger serves the whole generator, so its keys carry no channel number.
void storeTriggerOptions(ResourceState &s, const FunctionGeneratorTriggerOptions &t)
{
    s[QStringLiteral("triggerOptions.type")] = t.type;
    s[QStringLiteral("triggerOptions.delay")] = t.delay;
}

FunctionGeneratorTriggerOptions restoredTriggerOptions(const ResourceState &s,
                                                       FunctionGeneratorTriggerOptions t)
{
    // Only types 0 and 1 are taken; a refused type or delay falls back to 0, not to the value t
    // came in with.
    t.type = restoreListed(s, QStringLiteral("triggerOptions.type"), 0,
                           [](int type) { return type == 0 || type == 1; });
    restoreLimited(s, QStringLiteral("triggerOptions.delay"), t.delay, 0.0, t.delay_limits);
    return t;
}

std::optional<FunctionGeneratorMode> restoredMode(const ResourceState &s)
{
    const QString name = QStringLiteral("mode");
    // The mode is the one value that an older state may lack; it is then kept.
    if (!s.contains(name))
        return std::nullopt;
    // The stored value must read as a number equal to exactly 0 or 1; a stored 1 gives
    // FunctionGeneratorMode(1).
    const QVariant stored = s.value(name);
    const std::optional<double> read = storedNumber(stored);
    if (read && (*read == 0.0 || *read == 1.0))
        return FunctionGeneratorMode(int(*read));
    // Any other value is reported with "0" as the value used, and StandardFunctions is returned
    // for it.
    reportRefusedValue(Owner, name, stored, QStringLiteral("one of its values"),
                       QStringLiteral("0"));
    return FunctionGeneratorMode::StandardFunctions;
}

// Only the block of function is copied; after playing Square, held.sineOptions stays as it was,
// and a function outside the six listed copies nothing.
void takeFunctionOptions(FunctionGeneratorStartardFunctionOptions &held,
                         const FunctionGeneratorStartardFunctionOptions &sent,
                         FunctionGeneratorStandardFunction function)
{
    using F = FunctionGeneratorStandardFunction;
    switch (function) {
    case F::Sine:
        held.sineOptions = sent.sineOptions;
        break;
    case F::Square:
        held.squareOptions = sent.squareOptions;
        break;
    case F::Rectangular:
        held.rectangularOptions = sent.rectangularOptions;
        break;
    case F::Triangular:
        held.triangluarOptions = sent.triangluarOptions;
        break;
    case F::PositiveRamp:
        held.positiveRampOptions = sent.positiveRampOptions;
        break;
    case F::NegativeRamp:
        held.negativeRampOptions = sent.negativeRampOptions;
        break;
    default:
        break;
    }
}
