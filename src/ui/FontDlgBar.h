#pragma once

// CFontDlgBar: the font bar ("Font Selection", bar name "Font Tools"), made
// for the main window by CFontDlgBarMaker (the window's ui/ports/FontBar.h
// service). It shows and changes the text format at the canvas caret: the
// face and edge colour swatches (CSwatchCbox over palettes 0 and 1 of the
// main frame's palette set), the font box, the size box (10 to 995 in steps
// of 5), "Bld", "Itl", "Und" and the four justification buttons, whose
// commands go to the main window (which routes them to the canvas view).
//
// Every change goes to the current canvas document as one hint (Apply):
// code 9 for the font (kind 1 face, 2 size, 3 bold, 4 italic, 5
// underline), code 12 for colours (1 face, 2 edge, 3 the third target, 5
// and 6 face and edge palette gradients, 7 and 8 as the colour picker gives
// them) in the high word; a font change is followed by 0x4000C when the
// width of the space character differs from the width the document stored.
// Without a document nothing is sent.
//
// The canvas document pushes the caret's style in through IFontTools
// (ShowTextStyle). The palettes are read from the settings store before the
// swatches are built and written back when the bar goes; SavePalette and
// RecallPalette exchange them with palette files.
//
// The bar is an automation object (Automation()): "Face", "Edge",
// "SavePalette", "RecallPalette" and "UpdateCombo" in that order. The
// object outlives the bar when a client holds it; its members then answer
// their empty results. User-interface thread only.

#include "document/commands/CommandIds.h"
#include "document/ports/FontTools.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QToolBar>

#include <array>
#include <cstdint>

class QAbstractButton;
class QComboBox;

namespace orvia {
class CDispatchObject;
class CMainFrame;
} // namespace orvia

namespace orvia::ui {

class CSwatchCbox;
class CTTFontPreviewDlg;

class CFontDlgBar : public QToolBar, public IFontTools
{
public:
    static constexpr uint32_t kBarId = 33073;
    static constexpr int kIdFaceSwatch = 1104;
    static constexpr int kIdEdgeSwatch = 1131;
    static constexpr int kIdFontBox = 1133;
    static constexpr int kIdSizeBox = 1136;
    static constexpr int kIdBold = static_cast<int>(cmd::ID_TEXT_BOLD);
    static constexpr int kIdItalic = static_cast<int>(cmd::ID_TEXT_ITALIC);
    static constexpr int kIdUnderline = static_cast<int>(cmd::ID_TEXT_UNDERLINE);
    static constexpr uint32_t kIdLeftJustify = cmd::ID_LEFT_JUSTIFY;
    static constexpr uint32_t kIdVerticalCenter = cmd::ID_VERTICAL_CENTER;
    static constexpr int32_t kFirstSize = 10;
    static constexpr int32_t kLastSize = 995;
    static constexpr int32_t kSizeStep = 5;
    static constexpr int32_t kFaceComponent = 0;
    static constexpr int32_t kEdgeComponent = 1;
    static constexpr int32_t kPaletteColours = 16;

    // The hint codes and kinds.
    static constexpr uint32_t kFontCode = 9;
    static constexpr uint32_t kColourCode = 12;
    enum FontKind : int32_t { kFontFace = 1, kFontSize = 2, kFontBold = 3, kFontItalic = 4, kFontUnderline = 5 };
    enum ColourKind : int32_t {
        kFaceColour = 1,
        kEdgeColour = 2,
        kThirdColour = 3,
        kSpaceWidth = 4,
        kFaceGradient = 5,
        kEdgeGradient = 6,
        kPickerKind7 = 7,
        kPickerKind8 = 8,
    };

    // The format shown; the canvas document writes it, then UpdateData(false).
    struct Format
    {
        QString faceName;
        int32_t size = 50;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int16_t justification = 0; // 0 left, 1 centre, 2 right, 3 vertical centring
        uint32_t faceColour = 0xFFFFFF;
        uint32_t edgeColour = 0;
    };

    using PaletteColours = std::array<uint32_t, kPaletteColours>;

    // `frame` (may be null: no palettes) must outlive the bar.
    CFontDlgBar(QWidget* owner, CMainFrame* frame);
    ~CFontDlgBar() override;

    QComboBox* FontBox() const { return m_fontBox; }
    QComboBox* SizeBox() const { return m_sizeBox; }
    CSwatchCbox* FaceSwatch() const { return m_face; }
    CSwatchCbox* EdgeSwatch() const { return m_edge; }
    // Bold, italic, underline and the four justification buttons by id.
    QAbstractButton* Button(int id) const;
    // The texts of the font box's items, in list order.
    QStringList FontNames() const;
    // "Chr": the character map of the face shown, from code 32 to 255, open
    // beside the bar (one at a time); the face it ends on with OK becomes the
    // text's. The dialog, which deletes itself when closed.
    CTTFontPreviewDlg* OpenCharacterMap();
    QAbstractButton* CharacterMapButton() const { return m_charMap; }
    static constexpr int32_t kCharacterMapFirst = 32;
    static constexpr int32_t kCharacterMapLast = 255;
    // Lists the font families again; the face shown stays when it is still there.
    void RefreshFonts();

    Format& Data() { return m_format; }
    // Shows the format in the controls (false) or takes the face name from
    // the font box (true).
    void UpdateData(bool save);
    // The one step every change goes through (see above); `value` is the
    // hint's pointer (a number, a C string or a pointer to an entry index).
    void Apply(bool isFont, int32_t kind, void* value);
    // A justification command (left justify to vertical centring) as code 12, kind 3.
    void SetJustification(uint32_t command);

    // IFontTools: the caret's style from the canvas document.
    void ShowTextStyle(const LOGFONTA& font, const EFFPAR& effects, int32_t styleNumber) override;
    void ShowStyleColours(const EFFPAR& effects) override;
    void ShowFaceName(const LOGFONTA& font) override;

    // ---- the swatches and the colour picker ----
    void SetColour(bool isFont, int32_t kind, void* value);
    void SetPaletteEntry(bool isFont, int32_t kind, int32_t entry);
    void SelectSwatchItem(int32_t component, int32_t item, bool gradient);
    // Both swatches rebuilt (item above 18) or one item (1 to 16) refreshed
    // from its palette entry; `apply` also sends the colour.
    void RefreshSwatchItem(int32_t component, int32_t item, bool solid, bool apply);
    void RefreshColourSlot(int32_t component, int32_t item) override { RefreshSwatchItem(component, item, true, false); }
    // The rebuild after a user profile was restored: the standard colours
    // stand for palettes the store lacks.
    void ReloadSwatches();
    // Opens the colour picker on the face (0) or edge palette; mode 0 sets
    // its mode flag, 1 clears it.
    void ShowColourPicker(int32_t component, int32_t mode, bool selectEntry);
    PaletteColours GetPaletteColours(int32_t component);
    void SetPaletteColours(int32_t component, const PaletteColours& colours);
    void SetColourAndPalette(int32_t component, uint32_t colour, const PaletteColours& colours);
    void ResetGradientBitmaps();
    static const PaletteColours& StandardColours();

    int32_t FaceSelection() const { return m_faceSelection; }
    int32_t EdgeSelection() const { return m_edgeSelection; }
    bool OperatorPicked() const { return m_operatorPicked; }
    void ClearOperatorPicked() { m_operatorPicked = false; }
    const PaletteColours& FacePaletteColours() const { return m_faceColours; }
    const PaletteColours& EdgePaletteColours() const { return m_edgeColours; }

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

    // The keyboard filter of every control of the bar (true: swallowed).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FillSizes();
    void OnFaceChosen(const QString& face);
    void OnSizeChosen(const QString& text);
    void OnSizeEdited();
    void OnStyleToggled(int id);
    void OnJustify(uint32_t command);
    // A key of a control of the bar; true when it is swallowed.
    bool FilterKey(QObject* watched, int key, const QString& text);
    // ---- swatches (FontDlgBarSwatches.cpp) ----
    void RebuildSwatches(bool reload);
    // The caret's face and edge ramps found in (or taken into) the palettes.
    void ShowStyleRamps(const EFFPAR& effects);
    void SelectCurrentColours();
    void LoadSwatches();
    void LoadSwatch(int32_t component);
    void OnFacePicked(int item);
    void OnEdgePicked(int item);
    void PickStarted(int32_t component);
    void BuildItemBitmap(CSwatchCbox& swatch, int32_t item);
    void FocusCanvasView();
    void ClearDocumentBitmapFont();

    QComboBox* m_fontBox = nullptr;
    QComboBox* m_sizeBox = nullptr;
    CSwatchCbox* m_face = nullptr;
    CSwatchCbox* m_edge = nullptr;
    std::array<QAbstractButton*, 7> m_buttons{};
    QAbstractButton* m_charMap = nullptr;
    QPointer<CTTFontPreviewDlg> m_characterMap;
    QWidget* m_owner;
    CMainFrame* m_frame;
    CDispatchObject* m_automation = nullptr;
    Format m_format;
    bool m_sizeTyped = false;
    int32_t m_faceSelection = -1;
    int32_t m_edgeSelection = -1;
    PaletteColours m_faceColours{};
    PaletteColours m_edgeColours{};
    bool m_operatorPicked = false;
    // The colour target of the last pick (0 face, 1 edge).
    int32_t m_colourTarget = 0;
    QPointer<QWidget> m_lastView;
    int32_t m_entryIndex = 0; // the entry index a gradient hint points to
    QByteArray m_faceBytes;   // the face name a face hint points to
};

// The sixteen colours of the main window's font bar's swatch (the standard
// table for another component or without a bar), and their replacement.
CFontDlgBar::PaletteColours FontBarPaletteColours(int32_t component);
void SetFontBarPaletteColours(int32_t component, const CFontDlgBar::PaletteColours& colours);

} // namespace orvia::ui
