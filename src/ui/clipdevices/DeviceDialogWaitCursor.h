#pragma once

// CDeviceDialogWaitCursor: the wait cursor over the application while a
// device dialog waits for its server, put back when it goes.

#include <QApplication>

class CDeviceDialogWaitCursor
{
public:
    CDeviceDialogWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CDeviceDialogWaitCursor() { QApplication::restoreOverrideCursor(); }
    CDeviceDialogWaitCursor(const CDeviceDialogWaitCursor&) = delete;
    CDeviceDialogWaitCursor& operator=(const CDeviceDialogWaitCursor&) = delete;
};
