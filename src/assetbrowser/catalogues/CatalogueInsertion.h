#pragma once

// Putting a catalogue entry on the active canvas (the views' open, a
// double click or Enter): a clip-server still is checked on the server
// first and inserted as an image object of the server's still ("Quelta
// File Does Not Exist" when the server knows it without a still ID); a
// still store's still is fetched over FTP and inserted as an image object.
// Nothing happens without a canvas view.

#include "assetbrowser/catalogues/QueltaRecord.h"
#include "assetbrowser/catalogues/ThumbnailJobs.h"

class CMfcglView;

namespace orvia::assetbrowser {

// True when the still was inserted.
bool InsertQueltaStill(const QueltaRecord& record, CMfcglView* view);
bool InsertQuantelImage(const QueltaRecord& record, CMfcglView* view, const StillStoreMaker& makeStore);

} // namespace orvia::assetbrowser
