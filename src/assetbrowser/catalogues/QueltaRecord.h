#pragma once

// QueltaRecord: one entry of a catalogue that lives outside the browser's
// databases: a still or a clip of the clip server, or a still of a still
// store. Nothing of it is stored; its picture is fetched later by the view
// that shows it. A CQueltaList owns its records; views keep pointers into
// it only until the next load.

#include "assetdb/BrowserRecords.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace orvia::assetbrowser {

struct QueltaRecord
{
    int32_t id = 0;
    // The thumbnail once fetched; null until then.
    QImage bitmap;
    // A clip-server still's number in decimal, a clip's name, or a stored
    // still's caption.
    QString name;
    // "Quelta" for the clip server's entries; a stored still's file ID.
    QString fileId;
    // A stored still's owner, size ("%d x %d") and category once its header
    // was read; the fourth text is kept empty.
    std::string owner;
    std::string size;
    std::string category;
    std::string spare;
    assetdb::BrowserFileState fileState = assetdb::BrowserFileState::Present;
};

using CQueltaList = std::vector<QueltaRecord>;

// The second text of the clip server's entries.
inline constexpr const char* kQueltaSourceText = "Quelta";
// The drag format of a clip-server still.
inline constexpr const char* kQueltaDragFormat = "OrviaQuelta";

} // namespace orvia::assetbrowser
