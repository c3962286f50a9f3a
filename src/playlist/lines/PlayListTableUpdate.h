#pragma once

// The lines of a playlist replaced from a table, as automation sends it:
// the column names (VT_ARRAY | VT_BSTR, the first 32 used) and the rows
// (VT_ARRAY | VT_VARIANT of VT_ARRAY | VT_BSTR, one text per column). A
// name is a shown column's header text, with its letter case; "Speed" also
// gives the length in frames of the line's cut effects (15 without it);
// an "Effect" of "Cut/Cut" is stored as "None/None". The lines are written
// from the top until a row does not fit or is not an array of texts; the
// lines only the last table wrote are emptied. Two VT_EMPTY values empty
// exactly those lines. Progress is logged on "Playlist".
//
// And the two other ways automation names fields: a column name (a header
// text, letter case aside, else "FILE NAME", "PARAMETER", "CONTROL",
// "SPEED", "CHANNEL", "EFFECT") and AddWithParam's pairs (name CR value
// LF; a pair without its CR or LF ends them).

#include "playlist/lines/PlayListBody.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace orvia {
class Variant;
}

namespace orvia::playlist {

// False (nothing changed) for values that are neither a clear nor a table.
bool ApplyTableUpdate(CPlayListBody& body, int32_t* externalRows, const Variant& names, const Variant& rows);
// A plain set (no undo); false for a name that names no field.
bool SetFieldByColumnName(CPlayListBody& body, int32_t row, const QString& name, const std::string& text);
std::vector<std::pair<QString, std::string>> ParseParamPairs(const QByteArray& bytes);

} // namespace orvia::playlist
