#pragma once

// CBrowserVaranoxIconView: the sixteen legacy font slots as icons in one
// column, each with its font file's name and its hot key ("Alt + 1" ... ,
// "Alt + Shift + 8"). A double click or Enter applies the selected slot to
// the canvas; the menu's "&Browse For Fonts..." opens the legacy font
// browser (once) and the font chosen there goes into the selected slot;
// "&Delete Varanox Font" and Delete empty the slot's entry; "&Custom Font
// Editor" opens the main frame's custom font editor on the slot's font
// file. The menu shows the slot's font file and, for a loaded font, its
// typeface and two names ("UNAVAILABLE" for one that is not loaded). Each
// slot's icon is a sample in its font's glyphs. Drops on the view do
// nothing. The slots are the application's (CVaranoxFontSlots,
// the font keys' service).

#include "assetbrowser/browserviews/BrowserIconView.h"

#include <memory>

namespace orvia::views {
class CBrowserBitmapDropTarget;
}

namespace orvia::assetbrowser {

class CVaranoxFontSlots;

class CBrowserVaranoxIconView : public CBrowserIconView
{
public:
    CBrowserVaranoxIconView(CBrowserDoc* document, QWidget* parent = nullptr);
    ~CBrowserVaranoxIconView() override;

    static QWidget* MakeIcons(CBrowserDoc* document, QWidget* parent);

    // The slots shown: the one given, else the application's.
    void SetSlots(CVaranoxFontSlots* slots) { m_slots = slots; }
    CVaranoxFontSlots* Slots() const;
    // The legacy font browser's choice for the selected slot.
    void OnFontFileChosen(const QString& path);
    bool BrowseOpen() const { return m_browseOpen; }

    void OpenCurrent() override;
    // "&Custom Font Editor" on the current slot.
    void OpenFontEditor();
    void DeleteCurrent() override;
    void PrepareContextMenu(int32_t row, CBrowserPopupMenu& menu) override;
    void OnUpdate(int32_t hint, intptr_t argument) override;

protected:
    void FillCells(std::vector<BrowserCell>* cells) override;

private:
    void SelectCurrentSlot();
    void BrowseForFonts();

    CVaranoxFontSlots* m_slots = nullptr;
    std::unique_ptr<views::CBrowserBitmapDropTarget> m_dropTarget;
    bool m_browseOpen = false;
};

} // namespace orvia::assetbrowser
