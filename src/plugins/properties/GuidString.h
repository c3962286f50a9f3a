#pragma once

#include <QString>

namespace orvia::plugins {

// A new random GUID as its braced registry text, upper case:
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
QString CreateGuidString();

} // namespace orvia::plugins
