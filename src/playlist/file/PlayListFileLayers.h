#pragma once

// The layers of a playlist file (".ply", and the old ".cpl"), each written
// by its own owner around the body (docs/formats/playlist.md):
//
//   document version  uint32 1                 (absent in the old format)
//   view version      uint32 1; 2 or more refused with badSchema (absent in the old format)
//   panel version     uint32 2; 3 or more refused with badSchema (absent in the old format)
//   body              CPlayListBody
//   relative-to text  archive string; read from panel version 2 on (the old format counts as 2)
//
// A file is of the old form, without any version word, when its name holds
// ".cpl" or it was last changed before 29 January 1999 (local standard
// time), unless it starts with the document version word 1: such a file
// is new whatever its name or date (a playlist saved under a ".cpl" name, a
// ".ply" restored with an old date).

#include "playlist/lines/PlayListBody.h"

#include <QString>

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <span>

class CArchive;

namespace orvia::playlist {

inline constexpr uint32_t kDocumentVersion = 1;
inline constexpr uint32_t kViewVersion = 1;
inline constexpr uint32_t kPanelVersion = 2;

// The start of the new format: 29 January 1999, 00:00:00 local standard time.
std::time_t NewFormatEpoch();
// `modified` empty: the file's status could not be read (counts as new).
bool IsOldFormatPlaylist(const QString& fileName, std::optional<std::time_t> modified,
                         std::span<const uint8_t> firstBytes);

// The document layer: its version word, then `views` (every view's layer).
void SerializeDocumentLayer(CArchive& ar, bool oldFormat, const std::function<void()>& views);
// The view layer: its version word, then `panel`.
void SerializeViewLayer(CArchive& ar, bool oldFormat, const std::function<void()>& panel);
// The panel layer: its version word, `body` (the body's layer), the
// relative-to text.
void SerializePanelLayer(CArchive& ar, bool oldFormat, const std::function<void()>& body, std::string* relativeTo);
// The three layers and the body, as the document, its view and its panel write them.
void SerializePlaylistFile(CArchive& ar, bool oldFormat, CPlayListBody& body, std::string* relativeTo);

} // namespace orvia::playlist
