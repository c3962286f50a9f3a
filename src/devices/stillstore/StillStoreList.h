#pragma once

// The still store's list of one volume, "stills.lst" in the volume's folder
// (docs/formats/still-store-ftp.md): one line per still, its fields split
// by tabs: identifier ("%d.%d.%d"), title, owner, category, kind (0
// cutout, 1 stencil, 2 picture), time of its last update (seconds since
// 1970), width, height, description. The list is read whole, written whole.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvia::stillstore {

// A still's header as the store keeps it.
struct StillHeader
{
    std::string id;
    std::string title;
    std::string owner;
    std::string category;
    int32_t kind = 2;
    int64_t updated = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::string description;
    int32_t volume = 0;
};

// What a listing is filtered by: the image kind (0 cutouts, 1 stencils, 2
// pictures); title, owner and category are parts the still's text must
// hold (case ignored), none when unset; a date above 0 keeps the stills
// updated on or after it.
struct StillFilter
{
    int32_t kind = 2;
    std::optional<std::string> title;
    std::optional<std::string> owner;
    std::optional<std::string> category;
    int64_t date = 0;
};

// The longest line and the most lines a list may hold.
inline constexpr size_t kMaxListLine = 4096;
inline constexpr size_t kMaxListLines = 100000;
inline constexpr int32_t kMaxStillSide = 65535;

// True for "%d.%d.%d": three runs of digits joined by points (and nothing after).
bool IsStillId(std::string_view text);
// A list's text; false (and *stills left empty) when a line is damaged,
// too long, or there are too many.
bool ReadStillList(std::string_view text, std::vector<StillHeader>* stills, std::string* error);
std::string WriteStillList(const std::vector<StillHeader>& stills);
bool Matches(const StillHeader& still, const StillFilter& filter);
// A text that may stand as one field: no tab, CR, LF or NUL.
bool IsListField(std::string_view text);

} // namespace orvia::stillstore
