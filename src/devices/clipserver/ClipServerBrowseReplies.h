#pragma once

// The clip server's answers to the browser's requests read into values
// (docs/formats/clip-server-protocol.md, "Browsing"): file lists, a clip's
// event information and a still's thumbnail. Each reader takes the fields
// of an "OK" reply and answers false, leaving its outputs alone, when the
// reply breaks the rules: a wrong number of fields, a count that does not
// match its names, a name that is too long or holds a control character, a
// duration that is not a number, or a thumbnail that is not exactly
// 133 x 100 pixels of 4 bytes.

#include "devices/clipserver/ClipServerFrames.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvia::clipserver {

// The browser's thumbnails as the server sends them.
inline constexpr int32_t kThumbnailWidth = 133;
inline constexpr int32_t kThumbnailHeight = 100;
inline constexpr size_t kThumbnailBytes = static_cast<size_t>(kThumbnailWidth) * kThumbnailHeight * 4;
// The most entries one file list holds.
inline constexpr int32_t kMaxFileListEntries = 100000;
// The longest name of a still or a clip.
inline constexpr size_t kLongestListName = 64;
// Names in a list's names field are separated by this byte.
inline constexpr char kListSeparator = '\n';

// One stream of a clip: its name, four audio track names (empty: no track)
// and its length in frames.
struct ClipStreamInfo
{
    std::string name;
    std::array<std::string, 4> audio;
    int32_t durationFrames = 0;
};

// A clip's event information: a description and two streams.
struct ClipEventInfo
{
    static constexpr size_t kTexts = 13;
    std::string description;
    std::array<ClipStreamInfo, 2> streams;
};

// "OK" count names: the names in order.
bool ReadFileList(const Fields& reply, std::vector<std::string>* names);
// "OK" description, then per stream name, four audio names, duration.
bool ReadEventInfo(const Fields& reply, ClipEventInfo* info);
// "OK" width height pixels: true only for 133 x 100 and exactly
// 133 x 100 x 4 bytes (B, G, R, A, rows top first).
bool ReadThumbnail(const Fields& reply, std::vector<uint8_t>* pixels);
// True for a name a list may hold: 1 to 64 bytes, no control character.
bool IsListName(const std::string& name);

} // namespace orvia::clipserver
