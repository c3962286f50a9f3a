#pragma once

// The Zarn device's error reporter: every failure of its boards is shown
// at once in a message box with a stop icon (and logged), as
// "\n ZARN Error: status (%d) : %s \n" with the board library's status, or
// "\n Orvia Error : %s \n" when there is no status. Without an application
// the box is titled "GPI Error!".

#include <QString>

#include <cstdint>

namespace orvia::devices {

// The text the reporter shows.
QString ZarnErrorText(int32_t status, const QString& message);
void ReportZarnError(int32_t status, const QString& message);

} // namespace orvia::devices
