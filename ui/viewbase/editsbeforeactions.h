#pragma once

#include <QList>

class QWidget;

// The controls of a panel or miniature that act on the instrument (power, start and stop, a
// channel's enable) act on the numbers the panel shows. They take no focus on a click, so an
// edit open in a number box would outlive the click and the action would carry the number last
// sent. Pressed, each of them first ends the open edits of the panel as Enter does; the other
// controls of the panel (a miniature's close button) leave an edit alone.
void endEditsBeforeActing(QWidget *panel, const QList<QWidget *> &controls);

// The controls that change what a panel's boxes stand for (the generator's function, the channel
// it shows) drop an open edit first: a number typed for one function, never confirmed, is not
// carried over to another, least of all one the box refused.
void dropEditsBeforeChanging(QWidget *panel, const QList<QWidget *> &controls);
