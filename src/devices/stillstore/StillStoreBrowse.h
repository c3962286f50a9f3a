#pragma once

// What the asset browser asks of a still store besides the connection's
// own calls: the connection to the store the settings name (section
// "Quantel": "IPAddress", "Username", the protected "Password"), the
// default filter of a new listing, and one listing entry split into the
// still's caption and its identifier.

#include "devices/stillstore/StillStoreFtpFile.h"
#include "devices/stillstore/StillStoreListEntry.h"

#include <memory>
#include <string>

namespace orvia::stillstore {

// The settings' section of the still stores.
inline constexpr const char* kStillStoreSection = "Quantel";

// A connection (not connected yet) to the still store of the settings;
// the user "ftp" when none is set; a password that does not unprotect is
// empty.
std::unique_ptr<CStillStoreFtpFile> MakeBrowserStillStore();
// Pictures, no texts, no date.
StillFilter DefaultStillFilter();
// Entry `index` of the store's last listing split as above.
bool FileListInfo(const CStillStoreFtpFile& store, int32_t index, std::string* caption, std::string* id);

} // namespace orvia::stillstore
