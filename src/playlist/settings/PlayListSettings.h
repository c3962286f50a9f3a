#pragma once

// CPlayListSettings: the operator settings of the playlist panel, kept in
// the registry under "Preference": the three GPIs (take, line up, line
// down; -1 none, 1 to 64 taken), the take key (a set-1 scan code, 63 = F5,
// with Ctrl, Alt and Shift), the flags (cue clip, auto preview, scroll
// offset in percent, enable preview), the scroll offset (0 to 100) and the
// five texts a new line takes (written only by "set as default line").
//
//   "PLAYLIST TAKE KEY" = scan code << 16 | Shift << 2 | Alt << 1 | Ctrl
//   "PLAYLIST FLAGS"    = enable preview << 3 | percent << 2 | auto preview << 1 | cue clip

#include <cstdint>
#include <string>

class CDialogLEGpioMgr;
class CRegistryStore;

namespace orvia::playlist {

struct PlayListLineDefaults
{
    std::string effect;
    std::string control;
    std::string parameter;
    std::string speed;
    std::string channel;
};

class CPlayListSettings
{
public:
    static constexpr int32_t kNoGpi = -1;
    static constexpr uint16_t kDefaultTakeKey = 63;
    static constexpr int32_t kDefaultScrollOffset = 50;
    static constexpr int32_t kFirstGpi = 1;
    static constexpr int32_t kLastGpi = 64;
    static constexpr int32_t kMaxScrollOffset = 100;
    // A stored text is read into 256 bytes with its terminating zero.
    static constexpr std::size_t kMaxDefaultText = 255;

    int32_t takeGpi = kNoGpi;
    int32_t lineUpGpi = kNoGpi;
    int32_t lineDownGpi = kNoGpi;
    uint16_t takeKey = kDefaultTakeKey;
    bool takeCtrl = false;
    bool takeAlt = false;
    bool takeShift = false;
    bool cueClip = false;
    bool autoPreview = false;
    bool scrollPercent = false;
    bool enablePreview = false;
    int32_t scrollOffset = kDefaultScrollOffset;
    PlayListLineDefaults defaults;

    uint32_t PackedTakeKey() const;
    void UnpackTakeKey(uint32_t packed);
    uint32_t PackedFlags() const;
    void UnpackFlags(uint32_t packed);

    // A fresh key, or `save`, writes the six numbers; otherwise each stored
    // number in range is taken, then the line defaults.
    void LoadSave(CRegistryStore& store, bool save);
    void LoadSaveLineDefaults(CRegistryStore& store, bool save);
    // The GPIs set (not -1) assigned to the take, line up and line down.
    void AssignGpis(CDialogLEGpioMgr& manager) const;

    // Rows of a page the cue line is kept from the top: percent of the
    // page, or the line count (at most a page less one).
    int32_t ScrollRows(int32_t pageRows) const;
};

} // namespace orvia::playlist
