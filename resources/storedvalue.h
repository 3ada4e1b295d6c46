#pragma once

#include "resources/resourcestate.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <set>
#include <vector>

// How the resources read a value of their stored state back. A state file may have been edited
// by anyone: a value reaches a resource only as a number that converts and lies within the
// module's limits, or as one of the key's listed values. Anything else, text included, gives
// the fresh resource's value, and one line on standard error and in the trace names the key, as
//   generator state: outputOptions.offset_0 holds "zero", not a number within -10 .. 10; 0 is used
// owner names the state in that line ("generator", "power supply", "oscilloscope"). A key an
// older state lacks is not refused alike: each reader below says what it reads as.

// Text that does not convert is no number: none then. nan and inf are numbers here.
std::optional<double> storedNumber(const QVariant &value);

// A finite number within minimum .. maximum; none for anything else, a missing key included.
std::optional<double> numberWithin(const QVariant &value, double minimum, double maximum);

// How a number reads from a state that lacks its key.
enum class MissingNumber {
    GivesFresh, // fresh, and the key is named
    ReadsAsZero, // 0, which stands within the limits (an older state lacks the key)
};

// A finite number within minimum .. maximum. Anything else, text included, gives fresh and is
// named; a missing key as missing says.
double restoredNumber(const ResourceState &state, const QString &owner, const QString &key,
                      double fresh, double minimum, double maximum,
                      MissingNumber missing = MissingNumber::GivesFresh);

// A whole number that is one of the key's values. A missing key reads as 0, which stands when it
// is listed (an older state lacks the key) and otherwise gives fresh; any other number, and
// text, gives fresh. Each is named but a missing key whose 0 stands.
int restoredChoice(const ResourceState &state, const QString &owner, const QString &key, int fresh,
                   const std::function<bool(int)> &listed);

// A finite number that listed accepts, for a key whose values are a list of numbers that are
// not all whole. A missing key reads as 0, as for restoredChoice.
double restoredListedNumber(const ResourceState &state, const QString &owner, const QString &key,
                            double fresh, const std::function<bool(double)> &listed);

// The length of a stored list: a whole number within 0 .. maximum. A missing key reads as 0 (an
// older state lacks the list); anything else gives none and is named, fresh saying what is
// used instead.
std::optional<int> restoredCount(const ResourceState &state, const QString &owner,
                                 const QString &key, int maximum, const QString &fresh);

// A stored list of choices: its length as restoredCount reads it, then one entry per place, each
// a whole number that listed accepts. The program writes every entry it counts, so a length
// larger than the entries present, or an entry listed refuses, refuses the list whole: none,
// and one line names the length or the first entry at fault, fresh saying what is used instead.
std::optional<std::vector<int>> restoredList(const ResourceState &state, const QString &owner,
                                             const QString &sizeKey,
                                             const std::function<QString(int)> &entryKey,
                                             int maximum, const std::function<bool(int)> &listed,
                                             const QString &fresh);

// An on or off switch: true or false as the store writes them, or 1 and 0. A missing key reads
// as off, which stands (an older state lacks the key); anything else gives fresh and is named.
bool restoredSwitch(const ResourceState &state, const QString &owner, const QString &key,
                    bool fresh);

// A stored value quoted in a line: cut to a readable length, with its length when it is cut,
// since an edited file may hold a value of any length.
QString quotedStoredValue(const QString &value);

// While one lives on this thread, the keys of the stored values the readers refuse or correct
// are noted: what a restore refused, or would refuse now. A quiet one keeps the lines off
// standard error and the trace, for a reading that applies nothing. Nested ones each note.
class StoredValueRefusals
{
public:
    enum class Lines {
        Reported,
        Quiet,
    };
    explicit StoredValueRefusals(Lines lines = Lines::Reported);
    ~StoredValueRefusals();
    StoredValueRefusals(const StoredValueRefusals &) = delete;
    StoredValueRefusals &operator=(const StoredValueRefusals &) = delete;

    const std::set<QString> &keys() const { return m_keys; }

private:
    friend void reportRefusedKey(const QString &key, const QString &line);
    std::set<QString> m_keys;
    Lines m_lines;
    StoredValueRefusals *m_outer;
};

// The keys reading refuses or corrects, noted quietly: an object's refusedKeys runs the readers
// its restore uses through this.
std::set<QString> quietlyRefusedKeys(const std::function<void()> &reading);

// A stored value of key that is not used as it stands: noted, and line reported unless a quiet
// reading is under way. An empty line notes a correction no line names (a value read as the
// nearest one the program offers).
void reportRefusedKey(const QString &key, const QString &line);

// The one line for a stored value that is not used: what the key holds (or that it is
// missing), what it should hold, and what is used instead.
void reportRefusedValue(const QString &owner, const QString &key, const QVariant &stored,
                        const QString &wanted, const QString &used);

// The same line for a number outside minimum .. maximum.
void reportRefusedNumber(const QString &owner, const QString &key, const QVariant &stored,
                         double minimum, double maximum, double used);
