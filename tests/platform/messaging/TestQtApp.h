#pragma once

// The test program's Qt application object and user-interface thread: made on
// first use, on the main thread (where GoogleTest runs the tests), and kept
// for the rest of the program. An application object made elsewhere first is
// used as it is.

class QCoreApplication;

namespace orvia::test {

QCoreApplication& EnsureUiThread();

} // namespace orvia::test
