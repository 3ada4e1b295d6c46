#pragma once

class QObject;

// Runs a Qt Test object through the application's event loop, as the program runs, and returns
// its result. With the on-screen keyboard as input method the loop's end lets the keyboard's
// window go before the platform's connection does, which a test's plain end would not: the
// process would crash on its way out. The application object must exist.
int execInEventLoop(QObject &test, int argc, char *argv[]);
