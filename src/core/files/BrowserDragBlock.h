#pragma once

// The data an asset dragged out of a browser window carries, under the
// clipboard format of its kind ("OrviaBitmap", "OrviaMessage", ...):
//
//   the record block: the dragged record's token, the token of the browser
//     frame it came from (both from the live-record table, never addresses)
//     and the sending process's id, three 32-bit words;
//   the list block (legacy font entries): a 32-bit count, a 32-bit word the
//     readers skip, then that many strings.
//
// Both are read and written with the drag stream functions (DragStreams.h).
// Readers never read past the bytes given: a record block shorter than its
// three words is refused, and a list ends at the first string that is not
// there in full.

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace orvia {

// Asset kinds of a drag.
inline constexpr int32_t kDragBitmapKind = 1;
inline constexpr int32_t kDragMessageKind = 2;
inline constexpr int32_t kDragFontKind = 3;
inline constexpr int32_t kDragQueltaKind = 4;
inline constexpr int32_t kDragVaranoxKind = 5;

// The format name of a kind; "OrviaUnknown" for any other number.
QString BrowserDragFormatName(int32_t kind);

// A record value that means "nothing".
inline constexpr uint32_t kNoDragRecord = 0;
inline constexpr uint32_t kNullDragRecord = 0xFFFFFFFFu;

struct BrowserDragBlock
{
    uint32_t record = kNoDragRecord;
    uint32_t frame = 0;
    uint32_t processId = 0;

    bool HasRecord() const { return record != kNoDragRecord && record != kNullDragRecord; }
};

// This process's id as a block carries it.
uint32_t CurrentDragProcessId();

std::vector<uint8_t> WriteBrowserDragBlock(const BrowserDragBlock& block);
bool ReadBrowserDragBlock(const std::vector<uint8_t>& bytes, BrowserDragBlock* block);
// The same for a block this process wrote: a block of another process is
// refused, since its tokens name nothing here and are not to be looked at.
bool ReadOwnBrowserDragBlock(const std::vector<uint8_t>& bytes, BrowserDragBlock* block);

// The list block of `entries`; its reading gives the entries present in
// full, in order, at most the count (none when even the two words are
// missing).
std::vector<uint8_t> WriteBrowserListBlock(const std::vector<std::string>& entries);
std::vector<std::string> ReadBrowserListBlock(const std::vector<uint8_t>& bytes);

} // namespace orvia
