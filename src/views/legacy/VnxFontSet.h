#pragma once

// CVnxFontSet: the application's one set of the 16 legacy fonts, addressed
// by slot 0 to 15, with each slot's name and a copy of the legacy palette
// that text windows and the legacy export read. The application makes it
// at start-up and installs it as the legacy font table (ILegacyFontTable).
//
// Whether a name's font is loaded is IsLegacyMachineFontLoaded's answer
// over the set (text/engine2d/LegacyMachineFont.h): "(n)" names slot n (16
// and up: none), any other name is compared with the slot names.
//
// Windows that show the set (the legacy font browser) register a receiver;
// NotifyWindows sends each receiver still alive UWM_LEGACY_FONTS_CHANGED
// (wParam 0, lParam 0, the set as the payload) and waits for it to be
// handled before the next. User-interface thread only.

#include "platform/messaging/ReceiverRef.h"
#include "text/ports/LegacyFontTable.h"
#include "views/legacy/VnxFontFile.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace orvia::legacy {

class CVnxFontSet : public ILegacyFontTable
{
public:
    CVnxFontSet();
    ~CVnxFontSet() override;
    CVnxFontSet(const CVnxFontSet&) = delete;
    CVnxFontSet& operator=(const CVnxFontSet&) = delete;

    // Loads a slot from a legacy font file: a loaded slot given its own
    // name again only notifies; an empty name leaves the slot released; a
    // file that cannot be read leaves the slot empty under that name. A
    // relative name is looked up in the font folder.
    void LoadSlot(int32_t slot, const QString& name, bool notify);
    // Takes over a font already read (its file name becomes the slot name).
    void InstallSlot(int32_t slot, std::unique_ptr<VnxFontData> font);
    const VnxFontData* Font(int32_t slot) const;

    // The folder relative font names are read from.
    void SetFontFolder(const QString& folder) { m_fontFolder = folder; }
    const QString& FontFolder() const { return m_fontFolder; }

    void RegisterWindow(const ReceiverRef& window);
    void UnregisterWindow(const ReceiverRef& window);

    // ---- ILegacyFontTable ----
    void SetFont(int32_t index, const QString& name) override { LoadSlot(index, name, false); }
    QString FontName(int32_t index) const override;
    std::array<uint32_t, kPaletteSize>& Palette() override { return m_palette; }
    void NotifyWindows() override;
    void SetLoaded(bool loaded) override { m_loaded = loaded; }
    bool IsFontSlotLoaded(int32_t index) const override { return Font(index) != nullptr; }
    const BitmapFont* GetBitmapFont(int32_t index) const override;
    bool HasSpecialChar(int32_t index, uint32_t code) const override;

private:
    void ReleaseSlot(int32_t slot);
    QString ResolveFontPath(const QString& name) const;

    std::array<std::unique_ptr<VnxFontData>, kFontCount> m_fonts;
    std::array<QString, kFontCount> m_names;
    std::array<uint32_t, kPaletteSize> m_palette{};
    std::vector<ReceiverRef> m_windows;
    QString m_fontFolder;
    bool m_loaded = false;
};

} // namespace orvia::legacy
