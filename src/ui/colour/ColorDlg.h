#pragma once

// CColorDlg: the "Color Select" dialog, through which the operator picks
// every colour: a solid colour with a transparency (percent, 0 opaque), or
// a ramp of up to twelve anchors around a rectangle (RampAnchors.h). It
// shows the colour in a hue/saturation field, a luminance bar and a sample,
// the ramp in a preview with its anchors, and a strip of sixteen swatches
// of the current palette page (seven pages, the main frame's palette set),
// and it can test colours for NTSC and PAL legality before they are used.
//
// Two forms:
// - the short constructor makes a modal instance (Pick, DoModal-like): OK
//   only ends it, and the caller reads the colour back;
// - the main frame's long-lived modeless instance, made hidden at start
//   (grey 125, 125, 125, alpha 255) and shown by whoever opens it after
//   setting its mode; OK posts UWM_COLOR_PICKER_DONE to the main frame,
//   which clears the modes and hides it; in checker mode each edit sends
//   UWM_CANVAS_BACKGROUND_COLOUR with the colour (ColorPickerTarget.h has
//   the target modes).
//
// Colours are 0x00BBGGRR; alpha = 255 - (t x 255) / 100 and
// t = ((255 - alpha) x 100) / 255 for transparency t, in integers.
// User-interface thread only.

#include "core/types/AnchorInformation.h"
#include "ui/effectdialogs/DialogRunner.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class CBackground;
class QAbstractButton;
class QSpinBox;
class QSlider;

namespace orvia::ui {
class CColorPickerTarget;
class CRampAnchors;
struct PickedColour;
struct TextStyleRoute;
struct ColorDlgState;
} // namespace orvia::ui

class CColorDlg : public QDialog
{
public:
    static constexpr const char* kTitle = "Color Select";
    static constexpr int kCorners = 4;
    static constexpr int32_t kByteMaximum = 255;
    static constexpr int kPages = 7;
    static constexpr int kSwatches = 16;
    static constexpr int kWorkingEntry = 16;

    // The legal-colour test's answers (CheckLegalColor).
    static constexpr int32_t kLegal = 7;
    static constexpr int32_t kAdjusted = 6;
    static constexpr int32_t kCancelled = 2;
    static constexpr int32_t kKept = -999;
    static constexpr int32_t kNotAsked = -1;

    // Anchor and ramp menu commands.
    static constexpr int kCmdRemoveAnchor = 33130;
    static constexpr int kCmdTieAnchor = 33131;
    static constexpr int kCmdCopyAnchorColour = 33262;
    static constexpr int kCmdPasteAnchorColour = 33263;
    static constexpr int kCmdCopyRamp = 33266;
    static constexpr int kCmdPasteRamp = 33267;

    // The modal callers' form of the colour: one colour with a transparency
    // byte (0 opaque .. 255 clear), or the four corners (top-left,
    // bottom-left, bottom-right, top-right) with their alphas.
    struct Colours
    {
        bool single = true;
        std::array<uint32_t, kCorners> gradient{};
        std::array<int32_t, kCorners> alphas{};
        uint32_t singleColour = 0;
        int32_t transparency = 0;
    };

    // The modal instance: black, opaque.
    explicit CColorDlg(QWidget* parent = nullptr);
    // The main frame's instance; components outside 0..255 become 255.
    CColorDlg(QWidget* parent, int32_t red, int32_t green, int32_t blue, int32_t alpha, int32_t unused);
    ~CColorDlg() override;

    // Runs a modal instance on `colours` (by `runner`, or exec()); true,
    // with the colours taken, after OK.
    static bool Pick(QWidget* parent, Colours& colours, const orvia::ui::DialogRunner& runner = {});
    void SetColours(const Colours& colours);
    Colours GetColours() const;
    // The whole colour or ramp, as the targets take it.
    orvia::ui::PickedColour Picked() const;
    void LoadPicked(const orvia::ui::PickedColour& colour);

    // ---- the colour ----
    bool IsSolid() const;
    void SetSolid(bool solid);
    int32_t Red() const;
    int32_t Green() const;
    int32_t Blue() const;
    int32_t Hue() const;
    int32_t Saturation() const;
    int32_t Luminance() const;
    int32_t Transparency() const;
    uint32_t Colour() const;
    // A colour (and alpha) without a ramp switches to Solid; with twelve
    // records it switches to Ramp and loads them.
    void SetColor(uint32_t colour, int32_t alpha, const AnchorInformation* ramp = nullptr);
    // With `remember` the colour is also what Cancel restores.
    void SetCurrentColor(uint32_t colour, bool remember);
    void SetCornerColors(uint32_t colour);
    void SetHsl(int32_t hue, int32_t saturation, int32_t luminance);
    void SetTransparency(int32_t percent);

    // ---- the ramp ----
    const orvia::ui::CRampAnchors& Anchors() const;
    int CurrentAnchor() const;
    DrawingCasesDef DrawingCase() const;
    void AddAnchorPair(int first, float position, uint32_t colour, int32_t alpha, bool tied, uint32_t buddyColour,
                       int32_t buddyAlpha, bool buddyTied);
    // Removes the context anchor and its buddy.
    void RemoveAnchorPair();
    void UpdateDrawingCase();
    // The anchors' mouse: a left press makes `index` current; a drag moves
    // a mid anchor by `delta` pixels along its side; a right press makes it
    // the context anchor.
    void OnAnchorPressed(int index);
    void OnAnchorDragged(int index, int delta);
    void OnAnchorContext(int index);
    // A right-click in the dialog (client point): in Ramp a click in a
    // strip beside the ramp adds a line there.
    void OnRampRightClick(const QPoint& point);
    // The anchor and ramp menus' commands; false for another command.
    bool RunMenuCommand(int command);

    // ---- the palette ----
    int CurrentPage() const;
    int SelectedEntry() const;
    bool EntryInUse() const;
    bool IsEntryLegal(int entry) const;
    void SelectPaletteEntry(int index, bool switchMode);
    // Shows palette page `page` (0 to 6; 0 and 1 also set the face flag).
    void SetPalettePage(int page);
    void OnSwatchClicked(int index);
    void OnPageSpin(int delta);
    void OnEntrySpin(int delta);
    void AddToPalette();
    void ResetPalette();
    // Save and Recall ask for the file unless one is given.
    bool SavePaletteFile(const QString& file = QString());
    bool RecallPaletteFile(const QString& file = QString());
    bool StoreRampInEntry();
    int32_t PrepareWorkingRamp();
    void RefreshPalette();

    // ---- the legal-colour test ----
    // Asks through the prompt service when the colour is hot.
    int32_t CheckLegalColor(int32_t red, int32_t green, int32_t blue, int32_t transparency, int32_t anchor);

    // ---- where the colour goes ----
    orvia::ui::CColorPickerTarget& Target();
    void SetSelectionMode(bool on);
    bool SelectionMode() const;
    void SetFacePage(bool on);
    void SetCheckerMode(bool on, bool checkerboard);
    void SetAttributeMode(bool on);
    void SetFillButtonMode(bool on);
    bool ApplyToTarget(bool sceneRequired, bool commitUndo);
    // The target effect's elements drawn again after an edit ended.
    void RefreshTargetElements();
    std::unique_ptr<CBackground> MakeBackground(int32_t parameter) const;
    // "&Apply".
    void Apply();
    // The modes the main frame clears when the dialog is done.
    void ClearModes();

    // ---- pick-up ----
    bool IsPickingUp() const;
    void SetPickingUp(bool on);
    // The ramp preview's click at a pixel of its picture.
    void OnPreviewClicked(const QPoint& pixel);
    // The preview drawn now (its picture) into the ramp image.
    bool CaptureRamp();
    const QImage& RampImage() const;

    // ---- placement ----
    // Where the dialog goes for a main frame window at `frame` (a frame
    // beginning at negative coordinates stands as 0, 0, 1024 x 768).
    static QPoint PlacementFor(const QRect& frame, const QSize& dialog);
    // Pulls the dialog back inside `screen` when it would leave it.
    static QPoint PulledOnScreen(const QRect& dialog, const QRect& screen, int captionHeight);

    // The controls, for the owner and its tests.
    QSpinBox* Edit(int id) const;
    QSlider* TransparencySlider() const;
    QAbstractButton* Button(int id) const;
    QWidget* Control(int id) const;

    // Control ids.
    static constexpr int kIdRamp = 1668;
    static constexpr int kIdSolid = 1669;
    static constexpr int kIdTransEdit = 2165;
    static constexpr int kIdSlider = 2168;
    static constexpr int kIdHue = 1667;
    static constexpr int kIdSat = 1666;
    static constexpr int kIdLum = 1665;
    static constexpr int kIdRed = 1664;
    static constexpr int kIdGreen = 1663;
    static constexpr int kIdBlue = 1662;
    static constexpr int kIdHotTest = 2177;
    static constexpr int kIdAdd = 1671;
    static constexpr int kIdReset = 10;
    static constexpr int kIdSave = 4541;
    static constexpr int kIdRecall = 4542;
    static constexpr int kIdPickUp = 2166;
    static constexpr int kIdApply = 1769;
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;
    static constexpr int kIdSample = 1672;
    static constexpr int kIdQuad = 1674;
    static constexpr int kIdLumBar = 1675;
    static constexpr int kIdPreview = 1745;
    static constexpr int kIdFirstSwatch = 1717;
    static constexpr int kIdFirstAnchor = 1733;

    // The state the controls draw (read by the controls).
    orvia::ui::ColorDlgState& State() const { return *m_state; }
    // The colour controls and the preview repaint.
    void RepaintColour();
    void RepaintRamp();
    // The colour-edited step: edits, controls, current anchor, target.
    void ColourEdited();

protected:
    void accept() override;
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Build();
    void BuildPaletteSide();
    void Construct(int32_t red, int32_t green, int32_t blue, int32_t alpha);
    void RefreshEdits();
    void SyncAnchorWindows();
    void OnEdit(int id);
    void OnTransparencyEdited();
    void OnModeRadio(bool ramp);
    void OnPickUpToggled(bool down);
    void ShowModeRadios();
    bool MakeRampLegal();
    void FinishAtOk();
    void PostDone();
    void ApplyToSelection();
    int32_t TestSolidForSelection();
    // The apply to text (ColorDlgText.cpp): the text style bar's colour,
    // entry or ramp for the document's colour target.
    void ApplyToText();
    // A solid colour's entry index (-1 direct) and colour word, after the
    // legal-colour test; false when the test stopped it.
    bool PrepareTextColour(int32_t* entry, uint32_t* word);
    void SendToTextStyle(const orvia::ui::TextStyleRoute& route, int32_t entry, uint32_t word);
    void RefreshStyleBarSwatch(int entry);
    void StoreAnchorsInto(int entry, bool legal);
    void RecomputeHsl();
    void RecomputeRgb();

    std::unique_ptr<orvia::ui::ColorDlgState> m_state;
};
