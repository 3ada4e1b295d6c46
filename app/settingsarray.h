#pragma once

#include "resources/storefile.h"

#include <QString>

#include <functional>

class QSettings;

// Keys as a settings object names them: "group/key", or key alone at the top. An array A of a
// group holds "A/size" and element k (from 0) its keys under "A/<k + 1>/", as Qt's own arrays
// are written, so files read and written by the settings object and by these agree.
QString settingsKey(const QString &group, const QString &key);

// Calls readElement with the group of each element of the array `prefix` in turn. The stored
// size is not trusted: reading stops at the first element that has no keys at all, so a
// corrupted size cannot make the reader loop for ever.
void readSettingsArray(const StoreValues &values, const QString &prefix,
                       const std::function<void(const QString &element)> &readElement);

// Removes every key under group, so that what is written there next leaves no element of a
// longer array behind.
void removeSettingsGroup(StoreValues &values, const QString &group);

// The values of the settings object's current group, keyed relative to it.
StoreValues settingsValues(QSettings &settings);
// Sets each value at the settings object's current group.
void setSettingsValues(QSettings &settings, const StoreValues &values);
