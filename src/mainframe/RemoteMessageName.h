#pragma once

// The remote interface's expansion of a message name: a name of one to eight
// digits becomes the eight-digit, zero-padded number in the message folder
// with ".orv" ("42" gives "<folder>/00000042.orv"); any other name gains the
// folder when it names none and ".orv" when it has no extension.

#include <QString>

namespace orvia {

QString ExpandRemoteMessageName(const QString& name, const QString& messageFolder);

} // namespace orvia
