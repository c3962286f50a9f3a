#pragma once

// CPreferences: the preference store, one field per value of the settings
// store's "Preference" key (and of its "Basic Windows" subkey and the few
// "Settings" values that go with them). It starts with the defaults every
// reader can rely on, loads and stores the key by the rules of
// PreferenceTable.h, and answers the asset folder of each asset kind.
//
// The main frame owns the one instance of the process and publishes it as a
// service (Service<CPreferences>()); readers without it take the defaults of
// a new store. User-interface thread only.
//
// Loading (Load):
//   - a missing "Preference" key is created and nothing is read: every field
//     keeps its value;
//   - integers are read as 32-bit data whatever their stored type; data longer
//     than four bytes counts as missing;
//   - "FONTDSN" and "MESSDSN" longer than 255 characters, or not text, become
//     a single space;
//   - the nineteen obsolete names are deleted; "RENDER MODE" (3 is stored as
//     0) is taken, or migrated from "FIX KEY" (1 gives 4, else 0; "FIX KEY" is
//     deleted);
//   - "XFER SWAP" is always off after loading;
//   - "VL ORDER" missing: 1 unless "CLASSIC VL ORDER" is stored as 0;
//   - the canvas size is taken only when the context's check accepts it;
//   - the answer is true only when the "Basic Windows" subkey existed.
// Asset folders are stored paths (a Windows path or a local one, mapped by
// the path service) and carry no length limit.

#include "core/preferences/PreferenceTable.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class CRegistryStore;

namespace orvia {

// The asset kinds, in their stored order (bit i of "PREF_PATH_USAGE").
enum class AssetKind : uint8_t { Messages, Templates, Images, Playlists, Effects, ClipFiles, Objects3D, Movies, Fonts };
inline constexpr int kAssetKindCount = 9;

// What a load asks of its caller.
struct PreferenceLoadContext
{
    // The program runs under an automation client ("EXPORT ALL TRANSITIONS" missing gives 1).
    bool automated = false;
    // Whether a new canvas size can be rendered; null takes every size.
    std::function<bool(int32_t width, int32_t height)> acceptResolution;
    // A size was taken (called only when it differs from the one held).
    std::function<void(int32_t oldWidth, int32_t oldHeight, int32_t width, int32_t height)> resolutionTaken;
    // Whether the keyboard layout "DEFAULT LANG" names is installed; null: none is.
    std::function<bool(uint32_t layout)> keyboardLayoutInstalled;
    // A message for the operator ("Default Language is not available").
    std::function<void(const QString& text)> showMessage;
};

class CPreferences
{
public:
    static constexpr const char* kKey = "Preference";
    static constexpr const char* kBasicWindowsKey = "Preference\\Basic Windows";
    static constexpr const char* kSettingsSection = "Settings";
    static constexpr uint32_t kDefaultPathUsage = 0x1FD;
    static constexpr int kBasicWindowCount = 9;

    CPreferences();

    // ---- integer values ----
    int32_t Get(PrefInt slot) const { return m_ints[static_cast<std::size_t>(slot)]; }
    void Set(PrefInt slot, int32_t value) { m_ints[static_cast<std::size_t>(slot)] = value; }
    bool IsOn(PrefInt slot) const { return Get(slot) != 0; }

    // ---- the other values ----
    const QString& FontDataSource() const { return m_fontDsn; }
    const QString& MessageDataSource() const { return m_messageDsn; }
    const QString& SpellPath() const { return m_spellPath; }
    // The texts are stored as they are given; their editors keep them within
    // the 255 characters a load takes back.
    void SetFontDataSource(const QString& name) { m_fontDsn = name; }
    void SetMessageDataSource(const QString& name) { m_messageDsn = name; }
    void SetSpellPath(const QString& path) { m_spellPath = path; }
    double PixelAspect() const { return m_pixelAspect; }
    void SetPixelAspect(double aspect) { m_pixelAspect = aspect; }
    float FrameRate() const { return m_frameRate; }
    void SetFrameRate(float rate) { m_frameRate = rate; }
    int32_t ResolutionWidth() const { return m_width; }
    int32_t ResolutionHeight() const { return m_height; }
    void SetResolution(int32_t width, int32_t height);
    int32_t ResolutionMinX() const { return m_minX; }
    int32_t ResolutionMinY() const { return m_minY; }
    // The process-wide default render mode of scenes.
    int32_t RenderMode() const { return m_renderMode; }
    void SetRenderMode(int32_t mode) { m_renderMode = mode == 3 ? 0 : mode; }
    // Whether the last load took the render mode from the older "FIX KEY"
    // switch (no "RENDER MODE" was stored).
    bool RenderModeMigrated() const { return m_renderModeMigrated; }
    int32_t VlOrder() const { return m_vlOrder; }
    void SetVlOrder(int32_t order) { m_vlOrder = order; }
    bool ClipsPauseAtStart() const { return m_clipsPauseAtStart; }
    void SetClipsPauseAtStart(bool on) { m_clipsPauseAtStart = on; }
    bool PlaylistShiftRead() const { return m_playlistShiftRead; }
    bool IgnoreEvent24() const { return m_ignoreEvent24; }
    bool NoPreMultiply() const { return m_noPreMultiply; }
    uint32_t BasicWindow(int index) const;
    void SetBasicWindow(int index, uint32_t shown);

    // ---- asset folders ----
    uint32_t PathUsage() const { return m_pathUsage; }
    void SetPathUsage(uint32_t usage) { m_pathUsage = usage; }
    int32_t PathLoadOption() const { return m_pathLoadOption; }
    void SetPathLoadOption(int32_t option) { m_pathLoadOption = option; }
    // The folder stored for a kind, as stored.
    const QString& StoredAssetPath(AssetKind kind) const { return m_assetPaths[static_cast<int>(kind)]; }
    void SetStoredAssetPath(AssetKind kind, const QString& path);
    // Whether the kind's configured folder is used (its usage bit is set and
    // a folder is stored).
    bool IsCustomAssetPath(AssetKind kind) const;
    // The local folder of asset type `index` (AssetKind order), without a
    // trailing "/": the stored folder when `force` is set or the type's folder
    // is used; otherwise a type without a folder of its own takes the folder
    // of "Messages" (not forced), and "Messages" itself the documents (data)
    // folder. An index outside 0 to 8 gives the empty text.
    QString GetPath(int index, bool force) const;
    // GetPath of a kind, not forced.
    QString GetAssetPath(AssetKind kind) const { return GetPath(static_cast<int>(kind), false); }
    // The kind of an upper- or mixed-case name ("MESSAGES", "3D Objects"); false for an unknown one.
    static bool AssetKindFromName(const QString& name, AssetKind* kind);
    static const char* AssetKindValueName(AssetKind kind);

    // ---- persistence ----
    bool Load(CRegistryStore& store, const PreferenceLoadContext& context);
    void Store(CRegistryStore& store) const;
    void ReadPaths(const CRegistryStore& store);
    void WritePaths(CRegistryStore& store) const;

private:
    void ReadIntegers(CRegistryStore& store, const PreferenceLoadContext& context, std::size_t from,
                      PrefInt until);
    void ReadInteger(const CRegistryStore& store, const IntPreference& entry, const PreferenceLoadContext& context);
    void ReadTexts(const CRegistryStore& store);
    void ReadCanvas(const CRegistryStore& store);
    void ReadResolution(const CRegistryStore& store, const PreferenceLoadContext& context);
    void ReadRenderMode(CRegistryStore& store);
    void ReadSettingsSection(const CRegistryStore& store);
    void ReadCurrentFolder(const CRegistryStore& store);
    void ApplyKeyboardLayout(const PreferenceLoadContext& context);
    void ReadVlOrder(const CRegistryStore& store);
    bool ReadBasicWindows(CRegistryStore& store);

    std::array<int32_t, kIntPreferenceCount> m_ints{};
    std::array<QString, kAssetKindCount> m_assetPaths;
    std::array<uint32_t, kBasicWindowCount> m_basicWindows{};
    QString m_fontDsn = QStringLiteral("Browser");
    QString m_messageDsn = QStringLiteral("Browser");
    QString m_spellPath;
    uint32_t m_pathUsage = kDefaultPathUsage;
    int32_t m_pathLoadOption = 0;
    double m_pixelAspect = 0.0;
    float m_frameRate = 29.97f;
    int32_t m_width = 720;
    int32_t m_height = 486;
    int32_t m_minX = 0;
    int32_t m_minY = 0;
    int32_t m_renderMode = 0;
    bool m_renderModeMigrated = false;
    int32_t m_vlOrder = 1;
    bool m_clipsPauseAtStart = false;
    bool m_playlistShiftRead = false;
    bool m_ignoreEvent24 = false;
    bool m_noPreMultiply = false;
};

// Reads a stored value as 32-bit data whatever its type: a DWORD, or binary
// or text data of at most four bytes (little-endian); nothing when the value
// is missing or its data is longer.
std::optional<int32_t> ReadPreferenceDword(const CRegistryStore& store, const QString& key, const QString& name);

} // namespace orvia
