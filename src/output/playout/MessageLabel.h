#pragma once

// The label of a message as the status line and the view title show it:
// the part of the file path after the last backslash (else after the last
// slash) cut at the first ".orv"; an all-digit label longer than one
// character loses its leading zeros ("0042" gives "42", "000" gives "0")
// unless message numbers are kept. A path without any separator is the
// label as it is, extension and all.

#include <QString>

namespace orvia {

QString MessageLabelOf(const QString& path, bool keepNumbers);

} // namespace orvia
