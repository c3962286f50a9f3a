#pragma once

// IColorPicker: the main frame's modeless colour-select dialog, made and
// shown by the colour picker's subsystem. Its flag tells whether the colour
// chosen goes to the colour code of the selected objects. Confirmed, it
// calls the canvas view's ApplyColorDialogBackground, which reads the
// colour or ramp back from it.
//
// A service of the colour picker (src/ui/colour/ColorPickerDialogs.h); without it there is no
// dialog and asking for it shows nothing.
//
// Implemented by: the colour picker (ui/colour/ColorPickerDialogs.h)

#include <cstdint>
#include <memory>

class CBackground;

namespace orvia::views {

class IColorPicker
{
public:
    virtual ~IColorPicker() = default;
    virtual void SetColorCodeFlag(bool on) = 0;
    // The dialog has its window.
    virtual bool HasWindow() const = 0;
    virtual void Show() = 0;
    // Makes the dialog's window (shown).
    virtual void Create() = 0;
    // The dialog waits for a colour picked off the screen ("Pick Up Color").
    virtual bool IsPickingScreenColor() const = 0;
    // The colour picked (red | green << 8 | blue << 16) and its alpha; the
    // dialog ends its pick mode.
    virtual void SetPickedColor(uint32_t colorRef, uint8_t alpha) = 0;
    // What the dialog holds when the operator confirms it: a solid colour
    // (red | green << 8 | blue << 16) with its transparency in percent (0
    // opaque, 100 clear), or a colour ramp, made as a background (null when
    // it has none).
    virtual bool IsSolidColor() const = 0;
    virtual uint32_t GetColorRef() const = 0;
    virtual int32_t GetTransparencyPercent() const = 0;
    virtual std::unique_ptr<CBackground> MakeRampBackground() const = 0;
    // Opens the dialog on the background of the canvas selection (the
    // selection's target: confirmed, the dialog calls the view's
    // ApplyColorDialogBackground): loaded with `current` (its solid colour
    // and opacity, or its ramp), or without one with `colorRef` opaque.
    virtual void EditSelectionBackground(const CBackground* current, uint32_t colorRef) = 0;
    // Opens the dialog on the view's own background colour and its
    // checkerboard flag: each edit colours the canvas, Cancel restores both.
    virtual void EditCanvasBackground(uint32_t colorRef, bool checkerboard) = 0;
};

} // namespace orvia::views
