#pragma once

// CVaranoxFontSlots: the sixteen legacy font slots as the browser shows and
// edits them, over the application's legacy font set. Each slot's entry
// has the font file's name and full path and its thumbnail; one slot is
// selected. A font file loaded into the selected slot is read by the
// legacy translation library (views/legacy/VnxFontFile.h): a file it
// refuses changes nothing. Applying a slot gives every text window of the
// canvas the font set and makes the slot's font the current text font of
// the program (the canvas document's, which the properties window and the
// font bar show), and brings the canvas window to the top. The font keys
// reach the slots by their hot-key texts: slots 0 to 7
// "Alt + 1" to "Alt + 8", slots 8 to 15 "Alt + Shift + 1" to
// "Alt + Shift + 8"; other digits name no slot.
//
// Made at start-up, following the application's font set, and installed
// as the font keys' ILegacyFontKeys.
// User-interface thread only.

#include "mainframe/ports/LegacyFontKeys.h"
#include "platform/messaging/MessageReceiver.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

namespace orvia::legacy {
class CVnxFontSet;
}

namespace orvia::assetbrowser {

struct VaranoxSlotEntry
{
    QString fileName; // the part of the path after its last separator
    QString fullPath;
    QImage thumbnail;
    int32_t thumbnailSide = 0;
};

class CVaranoxFontSlots : public ILegacyFontKeys
{
public:
    static constexpr int32_t kSlotCount = 16;
    static constexpr int32_t kNoSlot = -1;
    using SlotChanged = std::function<void(int32_t slot)>;

    CVaranoxFontSlots();
    ~CVaranoxFontSlots() override;
    CVaranoxFontSlots(const CVaranoxFontSlots&) = delete;
    CVaranoxFontSlots& operator=(const CVaranoxFontSlots&) = delete;

    // Follows the font set's changes from now on (the set's notice
    // UWM_LEGACY_FONTS_CHANGED), having taken its paths once.
    void WatchFontSet();

    // The set the slots stand for: the one given, else the application's.
    void SetFontSet(legacy::CVnxFontSet* fonts) { m_fonts = fonts; }
    legacy::CVnxFontSet* FontSet() const;

    const VaranoxSlotEntry& Entry(int32_t slot) const;
    bool HasFontFile(int32_t slot) const;
    int32_t SelectedSlot() const { return m_selected; }
    void SelectSlot(int32_t slot);
    // Told of each slot whose entry or selection changed (the list redraws it).
    void SetSlotChanged(SlotChanged changed) { m_changed = std::move(changed); }

    // The hot-key text of a slot with a font file, else empty.
    QString HotKeyText(int32_t slot) const;
    // The slot a hot-key text names, or kNoSlot.
    static int32_t SlotOfHotKey(const QString& hotKey);

    // Reads `path` into the selected slot; false (nothing changed) when no
    // slot is selected or the library refuses the file.
    bool LoadFontFile(const QString& path, QString* error = nullptr);
    // Applies a slot with a loaded font to the canvas; false without one.
    bool ApplySlot(int32_t slot);
    // The entries follow the font set's paths (the set changed).
    void SyncWithFontSet();
    // Empties a slot's entry (the font set keeps its font).
    void ClearEntry(int32_t slot);

    // The slot's picture: a sample in the font's own glyphs of `side`
    // pixels, drawn once for each font file; null without a loaded font.
    QImage Thumbnail(int32_t slot, int32_t side);
    // The menu lines of a slot with a font file after its "Font File"
    // line: "Typeface", "Name 1" and "Name 2" of a loaded font, else the
    // one line "UNAVAILABLE"; none for a slot without a font file.
    QStringList FontInfoLines(int32_t slot) const;
    // Selects the first slot whose font carries `typeface` (the font
    // record's face or the slot's "Varanox! (n)" name, up to 32
    // characters); false, and the selection kept, when none does.
    bool SelectVaranoxFontByName(const QString& typeface);
    // The custom font editor opened by the main frame on the slot's font
    // file (an empty editor for a slot without one); false when none
    // opened.
    bool OpenCustomFontEditor(int32_t slot);

    // ---- ILegacyFontKeys ----
    bool SelectSlotByHotKey(const QString& hotKey) override;

private:
    void Changed(int32_t slot);
    void TakePath(int32_t slot, const QString& path);

    legacy::CVnxFontSet* m_fonts = nullptr;
    std::array<VaranoxSlotEntry, kSlotCount> m_entries;
    int32_t m_selected = kNoSlot;
    SlotChanged m_changed;
    legacy::CVnxFontSet* m_watched = nullptr;
    MessageReceiver m_receiver;
};

} // namespace orvia::assetbrowser
