#pragma once

// FontStyles rows to and from FontStyleRecord: 64 columns by position, the
// effect record's edge layers 1 to 5 packed into PackedEffectData (1616
// bytes) and the texture block in Texture (1400 bytes).

#include "assetdb/BoundStatement.h"
#include "assetdb/BrowserRecords.h"

class QSqlQuery;

namespace orvia::assetdb {

inline constexpr int kPackedEffectDataSize = 1616;
inline constexpr int kFontStyleColumns = 64;

// The mark older rows hold in Texture: UTF-16LE "Uninitialized".
QByteArray UninitializedTextureMark();

QByteArray PackEffectLayers(const EFFPAR& effects);
// Unpacks into edge layers 1 to 5 and the GUID; a block of another size
// leaves the record alone (false).
bool UnpackEffectLayers(const QByteArray& packed, EFFPAR* effects);

void ReadFontStyleRow(const QSqlQuery& query, FontStyleRecord* record);
BoundStatement InsertFontStyleRow(FontStyleRecord* record);
BoundStatement UpdateFontStyleRow(FontStyleRecord* record);

} // namespace orvia::assetdb
