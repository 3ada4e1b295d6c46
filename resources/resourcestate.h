#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

class StoredStateInterface;

// The stored form of an object's settings: values by key, in ascending key order.
class ResourceState
{
public:
    using Map = std::map<QString, QVariant>;

    ResourceState() = default;

    Map::iterator begin() { return m_values.begin(); }
    Map::iterator end() { return m_values.end(); }
    Map::const_iterator begin() const { return m_values.begin(); }
    Map::const_iterator end() const { return m_values.end(); }

    // An absent key is inserted with an invalid value.
    QVariant &operator[](const QString &key) { return m_values[key]; }
    // Reading an absent key gives an invalid value and, as in the writable form, leaves the key
    // in the state; the readers rely on an absent key reading as zero, false or empty text.
    QVariant operator[](const QString &key) const { return m_values[key]; }

    int size() const { return int(m_values.size()); }
    bool contains(const QString &key) const { return m_values.count(key) != 0; }
    // Reading without adding: an absent key gives an invalid value and the state stays as it
    // is, so a state read back for restoring is never changed by the reading.
    QVariant value(const QString &key) const
    {
        const auto found = m_values.find(key);
        return found != m_values.end() ? found->second : QVariant();
    }

    // Keys the object takes as one setting (one is read against another's value): when the
    // state is saved over another copy's file, a difference in any of them writes all of them.
    // Sets that share a key are one setting.
    void joinKeys(const QStringList &keys);
    // A list stored as its count under sizeKey and its entries under entryKey(0 .. count - 1):
    // one setting, written whole, and the entries a file holds beyond the count go with it.
    void markList(const QString &sizeKey, const std::function<QString(int)> &entryKey)
    {
        m_lists.push_back({sizeKey, entryKey});
    }

    struct List
    {
        QString sizeKey;
        std::function<QString(int)> entryKey;
    };
    const std::vector<QStringList> &joinedKeys() const { return m_joined; }
    const std::vector<List> &lists() const { return m_lists; }

private:
    mutable Map m_values;
    std::vector<QStringList> m_joined;
    std::vector<List> m_lists;
};

// The INI form of a state: every key at top level. Keys the file holds and the state does
// not keep their old values. A file that cannot be written, or whose lock cannot be had
// within a few seconds, is left as it is, and the failure is reported; false then. A path that
// is not a regular file is never written.
bool saveStateToFile(const ResourceState &state, const QString &fileName);
// Every key of the INI file with its value; empty for a missing or unreadable file. A file
// with a value that cannot be read is moved aside (see prepareStoreFile).
ResourceState loadStateFromFile(const QString &fileName);

// What a state file held when a run restored from it, and what the restore put in force.
struct StateBaseline
{
    // The file's values as read, in their stored form; after a save, the values written.
    ResourceState stored;
    // The object's own state right after its restore.
    ResourceState held;
    // The restore found no file to read (missing, or moved aside as unreadable): the first save
    // writes every setting the file lacks by then.
    bool fileMissing = false;
    // Keys of stored whose values the restore refused or corrected.
    std::set<QString> refused = {};
    // The file the restore read, as the file system describes it; empty when unknown. While the
    // path names that very file unchanged, stored is what it holds.
    QByteArray seen = {};
};

// Restores object from the file (from an empty state when it is missing or unreadable).
StateBaseline restoreStateFromFile(StoredStateInterface &object, const QString &fileName);

// Writes object's state, over what the file holds by then, setting by setting (a key, a joined
// set of keys, a list whole). A setting is written when the run changed it: the object now holds
// another value than its restore put in force, as the object itself stores them. One the restore
// refused or corrected is written, as the run shows it, while the file is the one the restore
// read (nobody chose the value anew) and no other copy made the value valid in a file of its own
// (object.madeValidElsewhere), and once the file was written since, only while its value would
// still be refused now (object.refusedKeys): a value another copy chose since, valid by then,
// stays. A setting the file held at the restore, or every one when there was no file to read,
// is written too when the file lacks it by then: a file removed or moved aside meanwhile gets all
// the run holds. Another copy's change to a setting this run left as it was stays, and a run with
// nothing to write leaves the file as it is; while the file is the one the restore read, that is
// told from the file system alone. Without a baseline every key is written. After a save the
// baseline is the state. True when nothing needed writing or the write succeeded.
bool saveStateChanges(StoredStateInterface &object, std::optional<StateBaseline> &baseline,
                      const QString &fileName);
