#include "playlist/settings/PlayListSettings.h"

#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPIPin.h"
#include "platform/registry/RegistryStore.h"

#include <algorithm>

namespace orvia::playlist {

namespace {

const QString kPreferenceKey = QStringLiteral("Preference");

constexpr uint32_t kCtrlBit = 1U << 0;
constexpr uint32_t kAltBit = 1U << 1;
constexpr uint32_t kShiftBit = 1U << 2;
constexpr uint32_t kCueClipBit = 1U << 0;
constexpr uint32_t kAutoPreviewBit = 1U << 1;
constexpr uint32_t kPercentBit = 1U << 2;
constexpr uint32_t kEnablePreviewBit = 1U << 3;
constexpr int kTakeKeyShift = 16;

bool GpiInRange(uint32_t value)
{
    const auto number = static_cast<int32_t>(value);
    return number >= CPlayListSettings::kFirstGpi && number <= CPlayListSettings::kLastGpi;
}

void ReadGpi(const CRegistryStore& store, const char* name, int32_t* gpi)
{
    const auto value = store.GetValue(kPreferenceKey, QString::fromLatin1(name));
    if (value && value->type == CRegistryStore::ValueType::Dword && GpiInRange(static_cast<uint32_t>(value->number)))
        *gpi = static_cast<int32_t>(value->number);
}

void ReadDefault(const CRegistryStore& store, const char* name, std::string* text)
{
    const auto value = store.GetValue(kPreferenceKey, QString::fromLatin1(name));
    if (!value)
        return;
    if (value->type != CRegistryStore::ValueType::String) {
        text->clear();
        return;
    }
    std::string bytes = value->text.toStdString();
    // A text longer than the stored buffer is cut to what it holds.
    if (bytes.size() > CPlayListSettings::kMaxDefaultText)
        bytes.resize(CPlayListSettings::kMaxDefaultText);
    *text = std::move(bytes);
}

} // namespace

uint32_t CPlayListSettings::PackedTakeKey() const
{
    return (static_cast<uint32_t>(takeKey) << kTakeKeyShift) | (takeShift ? kShiftBit : 0) | (takeAlt ? kAltBit : 0) |
           (takeCtrl ? kCtrlBit : 0);
}

void CPlayListSettings::UnpackTakeKey(uint32_t packed)
{
    takeKey = static_cast<uint16_t>(packed >> kTakeKeyShift);
    takeCtrl = (packed & kCtrlBit) != 0;
    takeAlt = (packed & kAltBit) != 0;
    takeShift = (packed & kShiftBit) != 0;
}

uint32_t CPlayListSettings::PackedFlags() const
{
    return (enablePreview ? kEnablePreviewBit : 0) | (scrollPercent ? kPercentBit : 0) |
           (autoPreview ? kAutoPreviewBit : 0) | (cueClip ? kCueClipBit : 0);
}

void CPlayListSettings::UnpackFlags(uint32_t packed)
{
    enablePreview = (packed & kEnablePreviewBit) != 0;
    scrollPercent = (packed & kPercentBit) != 0;
    autoPreview = (packed & kAutoPreviewBit) != 0;
    cueClip = (packed & kCueClipBit) != 0;
}

void CPlayListSettings::LoadSave(CRegistryStore& store, bool save)
{
    const bool fresh = !store.KeyExists(kPreferenceKey);
    if (fresh)
        store.CreateKey(kPreferenceKey);
    if (fresh || save) {
        store.SetDword(kPreferenceKey, QStringLiteral("PLAYLIST TAKE GPI"), static_cast<uint32_t>(takeGpi));
        store.SetDword(kPreferenceKey, QStringLiteral("PLAYLIST LINE UP GPI"), static_cast<uint32_t>(lineUpGpi));
        store.SetDword(kPreferenceKey, QStringLiteral("PLAYLIST LINE DOWN GPI"), static_cast<uint32_t>(lineDownGpi));
        store.SetDword(kPreferenceKey, QStringLiteral("PLAYLIST TAKE KEY"), PackedTakeKey());
        store.SetDword(kPreferenceKey, QStringLiteral("PLAYLIST FLAGS"), PackedFlags());
        store.SetDword(kPreferenceKey, QStringLiteral("PLAYLIST SCROLL OFFSET"), static_cast<uint32_t>(scrollOffset));
        return;
    }
    ReadGpi(store, "PLAYLIST TAKE GPI", &takeGpi);
    ReadGpi(store, "PLAYLIST LINE UP GPI", &lineUpGpi);
    ReadGpi(store, "PLAYLIST LINE DOWN GPI", &lineDownGpi);
    if (auto key = store.GetValue(kPreferenceKey, QStringLiteral("PLAYLIST TAKE KEY")))
        UnpackTakeKey(static_cast<uint32_t>(key->number));
    if (auto flags = store.GetValue(kPreferenceKey, QStringLiteral("PLAYLIST FLAGS")))
        UnpackFlags(static_cast<uint32_t>(flags->number));
    if (auto offset = store.GetValue(kPreferenceKey, QStringLiteral("PLAYLIST SCROLL OFFSET"));
        offset && offset->number <= static_cast<uint64_t>(kMaxScrollOffset))
        scrollOffset = static_cast<int32_t>(offset->number);
    LoadSaveLineDefaults(store, false);
}

void CPlayListSettings::LoadSaveLineDefaults(CRegistryStore& store, bool save)
{
    struct Entry
    {
        const char* name;
        std::string* text;
    };
    const Entry entries[] = {{"PLAYLIST EFFECT", &defaults.effect},
                             {"PLAYLIST CONTROL", &defaults.control},
                             {"PLAYLIST PARAM", &defaults.parameter},
                             {"PLAYLIST SPEED", &defaults.speed},
                             {"PLAYLIST CHANNEL", &defaults.channel}};
    for (const Entry& entry : entries) {
        if (save)
            store.SetString(kPreferenceKey, QString::fromLatin1(entry.name), QString::fromStdString(*entry.text));
        else
            ReadDefault(store, entry.name, entry.text);
    }
}

void CPlayListSettings::AssignGpis(CDialogLEGpioMgr& manager) const
{
    const std::pair<int32_t, int32_t> assignments[] = {
        {kGpiPlaylistTake, takeGpi}, {kGpiPlaylistLineUp, lineUpGpi}, {kGpiPlaylistLineDown, lineDownGpi}};
    for (const auto& [operation, number] : assignments) {
        if (number != kNoGpi)
            manager.AssignPin(operation, number, nullptr, true);
    }
}

int32_t CPlayListSettings::ScrollRows(int32_t pageRows) const
{
    if (scrollPercent)
        return pageRows * scrollOffset / kMaxScrollOffset;
    return std::max(0, std::min(scrollOffset - 1, pageRows - 1));
}

} // namespace orvia::playlist
