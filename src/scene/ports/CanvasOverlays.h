#pragma once

// The canvas editor's overlays of a scene's text windows, as scene code
// reaches them: after the canvas view has drawn a frame, each text window
// that is on screen at that frame draws its editing frame (marked when it is
// the current one) and its label over the picture.
//
// IOverlayPainter is the surface the overlays draw on (the view's painter),
// in canvas pixels (y down from the canvas's top); it can switch to the
// system's caption font for labels drawn apart.
// ITextWindowOverlayView is the canvas view with its overlay options and
// its current-window marker; an output that has such a view derives
// ITextWindowOverlayHost beside ISceneOutput and the scene finds it with a
// dynamic_cast. ITextWindowOverlayRole is the text window's own part; the
// text subsystem implements it on its windows.
//
// Implemented by: the canvas view (ITextWindowOverlayView and its painter),
// the frame buffer (ITextWindowOverlayHost), the text windows
// (ITextWindowOverlayRole).

#include <cstdint>

class CPrimitive;
class QString;

namespace orvia {

class IOverlayPainter
{
public:
    virtual ~IOverlayPainter() = default;
    // Selects the system's caption font; RestoreFont selects the one before.
    virtual void SelectCaptionFont() = 0;
    virtual void RestoreFont() = 0;
    // A window's frame, [left, right) x [top, bottom); a marked one stands
    // out as the current window.
    virtual void DrawFrame(int32_t left, int32_t top, int32_t right, int32_t bottom, bool marked) = 0;
    // A label whose baseline starts at (x, y) in the present font.
    virtual void DrawLabel(int32_t x, int32_t y, const QString& text) = 0;
};

class ITextWindowOverlayView
{
public:
    virtual ~ITextWindowOverlayView() = default;
    // The text-window overlay option of the view.
    virtual bool AreOverlaysShown() const = 0;
    // Labels are drawn in a pass of their own (DrawTextWindowLabels), not
    // with each window's frame.
    virtual bool AreLabelsApart() const = 0;
    // The window marked as the current one: cleared before the overlays are
    // drawn, set to the window of the scene's event announcement node.
    virtual void ResetCurrentWindow() = 0;
    virtual void SetCurrentWindow(CPrimitive* window) = 0;
};

class ITextWindowOverlayHost
{
public:
    virtual ~ITextWindowOverlayHost() = default;
    // The output's canvas view when it is a canvas editor view; null otherwise.
    virtual ITextWindowOverlayView* GetTextWindowOverlayView() = 0;
};

class ITextWindowOverlayRole
{
public:
    virtual ~ITextWindowOverlayRole() = default;
    virtual void DrawEditingFrame(IOverlayPainter& painter, bool current) = 0;
    virtual void DrawLabel(IOverlayPainter& painter) = 0;
};

} // namespace orvia
