/*
 * Runs a Qt Test object from inside the application's event loop and returns its result.
 */
#include "eventlooptest.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

int execInEventLoop(QObject &test, int argc, char *argv[])
{
    int result = 0;
    // The zero-delay timer fires only once exec below starts the loop; quit then lets exec return.
    QTimer::singleShot(0, QCoreApplication::instance(), [&] {
        result = QTest::qExec(&test, argc, argv);
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    return result;
}
