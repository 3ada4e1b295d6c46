#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cmath>

class ActiveViewCollection;
class QLabel;
class QWidget;

// The widest readings the survey puts on the views in place of what the demonstration happens
// to measure.

// A text the survey put on a label in place of the instrument's reading. The look waits until
// each shows; a label showing anything else then has had it replaced by a live feed, and the
// checks would have run against a reading the survey did not choose.
struct FedText
{
    QPointer<QLabel> label;
    QString text;
};

// The widest readings the survey puts on the views, and where they must show at the look.
struct WidestReadings
{
    QVector<FedText> texts;
    // The value every measurement button is given; NaN while no button is in the window.
    double measurement = std::nan("");
};

// The widest readings each view of the window can show, put on its miniature and form through
// their own setters, the slots the resources' data reach. The live feed is cut first, the
// resources' data and the views' results from them, so nothing replaces them before the look.
WidestReadings showWidestReadings(QWidget &window, const ActiveViewCollection &views);

// The fed readings a look finds replaced or not yet drawn, each named with what it shows.
QStringList readingsNotShown(QWidget &window, const WidestReadings &readings);
