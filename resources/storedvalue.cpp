/*
 * Reads the values of a stored state back for the resources: each reader turns a key's QVariant
 * into a number, choice, count, list or switch within the caller's limits, and falls back to the
 * fresh value when the stored one is refused. Every refusal goes through reportRefusedKey. It
 * notes the key in each StoredValueRefusals alive on the thread and prints the line unless one of
 * them is quiet. Those collectors form a per-thread stack through innermostRefusals and m_outer,
 * so they must end in the reverse order they began, as scoped objects do.
 */
#include "resources/storedvalue.h"

#include "resources/storefile.h"

#include <cmath>
#include <limits>

namespace {

// The newest collector on this thread, or null when no reading is watched; then refusals are only
// reported.
thread_local StoredValueRefusals *innermostRefusals = nullptr;

bool isWhole(double value)
{
    // Whole and within int range, so a later int cast is exact: 3.0 passes, while 3.5, nan and 3e9
    // fail.
    return std::isfinite(value) && std::trunc(value) == value
            && value >= double(std::numeric_limits<int>::min())
            && value <= double(std::numeric_limits<int>::max());
}

} // namespace

QString quotedStoredValue(const QString &value)
{
    constexpr int shown = 64;
    // A value of 100 characters shows its first 64, then "..." and "(100 characters)".
    if (value.size() <= shown)
        return QStringLiteral("\"%1\"").arg(value);
    return QStringLiteral("\"%1...\" (%2 characters)").arg(value.left(shown)).arg(value.size());
}

std::optional<double> storedNumber(const QVariant &value)
{
    bool ok = false;
    const double read = value.toDouble(&ok);
    return ok ? std::optional<double>(read) : std::nullopt;
}

std::optional<double> numberWithin(const QVariant &value, double minimum, double maximum)
{
    const std::optional<double> read = storedNumber(value);
    if (read && std::isfinite(*read) && *read >= minimum && *read <= maximum)
        return read;
    return std::nullopt;
}

double restoredNumber(const ResourceState &state, const QString &owner, const QString &key,
                      double fresh, double minimum, double maximum, MissingNumber missing)
{
    const QVariant stored = state.value(key);
    // Zero stands in for a missing key only when asked and when 0 lies within the limits. With
    // limits 1 .. 10 an invalid value fails numberWithin, so fresh is used and the line says "is
    // missing".
    if (!stored.isValid() && missing == MissingNumber::ReadsAsZero && minimum <= 0.0
        && maximum >= 0.0)
        return 0.0;
    if (const std::optional<double> read = numberWithin(stored, minimum, maximum))
        return *read;
    reportRefusedNumber(owner, key, stored, minimum, maximum, fresh);
    return fresh;
}

int restoredChoice(const ResourceState &state, const QString &owner, const QString &key, int fresh,
                   const std::function<bool(int)> &listed)
{
    // The wrapped test accepts only whole numbers, so the int cast of the result is exact unless
    // fresh itself is not whole.
    return int(restoredListedNumber(state, owner, key, fresh, [&](double value) {
        return isWhole(value) && listed(int(value));
    }));
}

double restoredListedNumber(const ResourceState &state, const QString &owner, const QString &key,
                            double fresh, const std::function<bool(double)> &listed)
{
    const QVariant stored = state.value(key);
    // A missing key reads as 0 only when listed accepts 0; otherwise it falls through and is
    // reported as missing.
    if (!stored.isValid() && listed(0.0))
        return 0.0;
    const std::optional<double> read = storedNumber(stored);
    if (read && std::isfinite(*read) && listed(*read))
        return *read;
    reportRefusedValue(owner, key, stored, QStringLiteral("one of its values"),
                       QString::number(fresh));
    return fresh;
}

std::optional<int> restoredCount(const ResourceState &state, const QString &owner,
                                 const QString &key, int maximum, const QString &fresh)
{
    const QVariant stored = state.value(key);
    // A missing count gives an empty list without any line.
    if (!stored.isValid())
        return 0;
    const std::optional<double> read = numberWithin(stored, 0.0, double(maximum));
    // Within range is not enough: 2.5 is refused, while 3.0 gives 3.
    if (read && std::trunc(*read) == *read)
        return int(*read);
    reportRefusedValue(owner, key, stored, QStringLiteral("a count within 0 .. %1").arg(maximum),
                       fresh);
    return std::nullopt;
}

std::optional<std::vector<int>> restoredList(const ResourceState &state, const QString &owner,
                                             const QString &sizeKey,
                                             const std::function<QString(int)> &entryKey,
                                             int maximum, const std::function<bool(int)> &listed,
                                             const QString &fresh)
{
    const std::optional<int> size = restoredCount(state, owner, sizeKey, maximum, fresh);
    if (!size)
        return std::nullopt;
    std::vector<int> list;
    list.reserve(size_t(*size));
    for (int j = 0; j < *size; ++j) {
        const QString key = entryKey(j);
        const QVariant stored = state.value(key);
        // A gap within the count blames the count rather than the entry. A count of 5 with entries
        // 0 .. 2 present names sizeKey, wanting "a count of the 3 entries stored".
        if (!stored.isValid()) {
            reportRefusedValue(owner, sizeKey, state.value(sizeKey),
                               QStringLiteral("a count of the %1 entries stored").arg(j), fresh);
            return std::nullopt;
        }
        const std::optional<double> read = storedNumber(stored);
        // isWhole must hold before the int cast so that listed sees the stored number itself.
        if (!read || !isWhole(*read) || !listed(int(*read))) {
            reportRefusedValue(owner, key, stored, QStringLiteral("one of its values"), fresh);
            return std::nullopt;
        }
        list.push_back(int(*read));
    }
    return list;
}

bool restoredSwitch(const ResourceState &state, const QString &owner, const QString &key,
                    bool fresh)
{
    const QVariant stored = state.value(key);
    if (!stored.isValid())
        return false;
    // A bool variant is used as it is; anything else is compared as trimmed lowercase text, so "
    // TRUE " and "1" both give true.
    if (stored.userType() == QMetaType::Bool)
        return stored.toBool();
    const QString text = stored.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    reportRefusedValue(owner, key, stored, QStringLiteral("true or false"),
                       fresh ? QStringLiteral("true") : QStringLiteral("false"));
    return fresh;
}

StoredValueRefusals::StoredValueRefusals(Lines lines)
    : m_lines(lines)
    , m_outer(innermostRefusals)
{
    // Pushes this collector onto the thread's stack; the destructor pops it by restoring the outer
    // one.
    innermostRefusals = this;
}

StoredValueRefusals::~StoredValueRefusals()
{
    innermostRefusals = m_outer;
}

std::set<QString> quietlyRefusedKeys(const std::function<void()> &reading)
{
    const StoredValueRefusals refusals(StoredValueRefusals::Lines::Quiet);
    reading();
    return refusals.keys();
}

void reportRefusedKey(const QString &key, const QString &line)
{
    bool quiet = false;
    // Walks from the innermost collector outward so that nested ones each note the key, and a
    // quiet one anywhere silences the line.
    for (StoredValueRefusals *refusals = innermostRefusals; refusals;
         refusals = refusals->m_outer) {
        refusals->m_keys.insert(key);
        quiet = quiet || refusals->m_lines == StoredValueRefusals::Lines::Quiet;
    }
    // An empty line only notes the key.
    if (!quiet && !line.isEmpty())
        reportStoreProblem(line);
}

void reportRefusedValue(const QString &owner, const QString &key, const QVariant &stored,
                        const QString &wanted, const QString &used)
{
    // An invalid variant means the key is absent, so the line says "is missing" instead of quoting
    // a value.
    const QString problem = stored.isValid()
            ? QStringLiteral("holds %1, not %2").arg(quotedStoredValue(stored.toString()), wanted)
            : QStringLiteral("is missing");
    reportRefusedKey(key,
                     QStringLiteral("%1 state: %2 %3; %4 is used").arg(owner, key, problem, used));
}

void reportRefusedNumber(const QString &owner, const QString &key, const QVariant &stored,
                         double minimum, double maximum, double used)
{
    reportRefusedValue(owner, key, stored,
                       QStringLiteral("a number within %1 .. %2").arg(minimum).arg(maximum),
                       QString::number(used));
}
