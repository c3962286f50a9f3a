#pragma once

// The file named on the command line, looked at before start-up opens it:
// only a regular file that can be opened for reading is handed to the
// readers. A folder, a FIFO, a device or a socket would make a reader wait
// for data that never comes (or read forever), so start-up would never end;
// it is refused with the reason instead. The file is opened without blocking
// (a FIFO with no writer would hold a plain open), looked at through the open
// descriptor and closed again.

#include <QString>

namespace orvia {

class CommandLineFile
{
public:
    // Empty when `path` names a regular file that opens for reading; else
    // why it cannot be opened ("no such file", "a folder", "not a regular
    // file", or the system's reason).
    static QString Problem(const QString& path);
};

} // namespace orvia
