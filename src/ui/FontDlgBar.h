#pragma once

// CFontDlgBar: the font bar ("Font Selection", bar name "Font Tools"), made
// for the main window by CFontDlgBarMaker (the window's ui/ports/FontBar.h
// service). It carries the font box (the families of the system's font
// table, in the font database's order, listed again when the system's
// fonts change) and the face and edge colour swatches (CSwatchCbox) over
// the main frame's palette set.
//
// The palettes: read from the settings store (PaletteRegistry.h) before
// the swatches are built, written back when the bar goes; SavePalette
// writes them and exports the store's "Palettes" key to a file,
// RecallPalette takes the palettes of such a file, reads them and rebuilds
// the swatches (the canvas document is told, hint 9).
//
// The bar is an automation object (Automation()): "Face", "Edge" (the
// swatches' objects), "SavePalette", "RecallPalette" and "UpdateCombo" in
// that order. The object outlives the bar when a client holds it; its
// members then answer their empty results.
//
// User-interface thread only.

#include <QStringList>
#include <QToolBar>

#include <cstdint>

class QComboBox;

namespace orvia {
class CDispatchObject;
class CMainFrame;
} // namespace orvia

namespace orvia::ui {

class CSwatchCbox;

class CFontDlgBar : public QToolBar
{
public:
    // `frame` (may be null: no palettes) must outlive the bar.
    CFontDlgBar(QWidget* owner, CMainFrame* frame);
    ~CFontDlgBar() override;

    QComboBox* FontBox() const { return m_fontBox; }
    CSwatchCbox* FaceSwatch() const { return m_face; }
    CSwatchCbox* EdgeSwatch() const { return m_edge; }
    // The texts of the font box's items, in list order.
    QStringList FontNames() const;
    // Lists the font families again; the face shown stays when it is still there.
    void RefreshFonts();

    // Writes palettes 0 to 6 and exports "Palettes" to `file`; false
    // without a main frame or when the export fails.
    bool SavePalette(const QString& file);
    // Takes the palettes of `file`, reads palettes 0 to 6 and rebuilds the
    // swatches; true only when all three succeeded.
    bool RecallPalette(const QString& file);
    // Swatch item `entry` (1 to 16) of component 0 (face) or 1 (edge)
    // shown again from its palette entry; false for another component or item.
    bool UpdateSwatchItem(int32_t component, int32_t entry);

    // The bar's automation object, with a new reference.
    CDispatchObject* Automation();

private:
    QComboBox* m_fontBox = nullptr;
    CSwatchCbox* m_face = nullptr;
    CSwatchCbox* m_edge = nullptr;
    CMainFrame* m_frame;
    CDispatchObject* m_automation = nullptr;
};

} // namespace orvia::ui
