#pragma once

#include <QList>

class QWidget;

// One rule for an edit left open in a number box when another control of its panel or miniature
// is clicked, the one a box follows when the focus leaves it: the edit is committed as Enter
// commits it, with the box's own correction, before the control acts. So a power button, a run
// button or a channel's enable acts on the numbers the panel shows, and a change of what the
// boxes stand for (the generator's function, its waveform mode, the channel it shows) starts
// from the number the person typed.
//
// A control that takes the focus on a click ends the edit through the focus. The controls named
// here may take none (tool buttons, switches), and whether a widget around the panel takes it in
// their place depends on where the panel lies: the workspace's page does, a miniature's row and a
// panel on its own do not. Pressed, each of them first commits the open edits of the panel, so
// the rule holds wherever the panel lies. The other controls of a view (a miniature's close
// button) leave an edit alone: a view that goes away drops it.
void endEditsBeforeActing(QWidget *panel, const QList<QWidget *> &controls);
