#pragma once

// The header of a message file that belongs to a plug-in: a 16-bit word the
// main frame does not read, the 16-bit kind 0x30A and the owning plug-in's
// ProgID as an archive string. The rest of the file is the plug-in's.
//
// ReadPluginMessageOwner reads the header from a loading archive: the
// ProgID, empty when the kind is another; a header cut short throws
// CArchiveException.

#include <QString>

class CArchive;

namespace orvia {

QString ReadPluginMessageOwner(CArchive& ar);

} // namespace orvia
