#pragma once

// CColorPickerDialogs: the main frame's one modeless "Color Select" dialog
// (CColorDlg), made hidden with the main window and shown by its openers.
// It is the main frame's dialog maker (IFrameDialogs), the canvas view's
// colour picker (IColorPicker: colour codes, the pick-up tool, the colour
// read back at OK) and the main frame's end of UWM_COLOR_PICKER_DONE and
// UWM_CANVAS_BACKGROUND_COLOUR
// (IFrameColourPicker). Installed at start-up before the main window is
// made. User-interface thread only.

#include "mainframe/ports/FrameColourPicker.h"
#include "ui/ports/FrameDialogs.h"
#include "views/ports/ColorPicker.h"

#include <QPointer>

class CColorDlg;

namespace orvia::ui {

class CColorPickerDialogs final : public IFrameDialogs, public views::IColorPicker, public IFrameColourPicker
{
public:
    CColorPickerDialogs();
    ~CColorPickerDialogs() override;

    // IFrameDialogs.
    bool CreateColorPicker(QWidget* owner, uint32_t rgb, int32_t alpha) override;

    // views::IColorPicker.
    void SetColorCodeFlag(bool on) override;
    bool HasWindow() const override;
    void Show() override;
    void Create() override;
    bool IsPickingScreenColor() const override;
    void SetPickedColor(uint32_t colorRef, uint8_t alpha) override;
    bool IsSolidColor() const override;
    uint32_t GetColorRef() const override;
    int32_t GetTransparencyPercent() const override;
    std::unique_ptr<CBackground> MakeRampBackground() const override;
    void EditSelectionBackground(const CBackground* current, uint32_t colorRef) override;
    void EditCanvasBackground(uint32_t colorRef, bool checkerboard) override;

    // The dialog (null until made), for the font bar's swatches, which set
    // its page and entry before they show it.
    CColorDlg* Picker() const;

    // IFrameColourPicker.
    void OnColourPickerDone() override;
    void TakeCanvasBackground(uint32_t bgr) override;

private:
    // The dialog, made when it has none, with the modes of an earlier
    // opener cleared.
    CColorDlg* FreshPicker();

    QPointer<CColorDlg> m_picker;
    QPointer<QWidget> m_owner;
};

} // namespace orvia::ui
