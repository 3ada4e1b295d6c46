#pragma once

#include <QStringList>

// Watches every event Qt is about to deliver for one whose receiver is already gone, before Qt
// touches it: such an event reads freed memory and may or may not crash, so a crash alone
// would show the fault only some of the time. The receiver is named as it was when it last
// got an event.
namespace StaleReceivers {

enum class OnStale {
    // The event is not delivered and the receiver is noted, for a test to read.
    Note,
    // The receiver is named with a stack on standard error and the process aborts, for runs
    // read back from their output.
    Abort,
};

// From now to the end of the process; call before the application object exists, so that
// every object is known from its start.
void watch(OnStale onStale);

// The receivers met since the last call, and forgets them.
QStringList takeSeen();

} // namespace StaleReceivers
