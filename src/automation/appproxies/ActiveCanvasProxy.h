#pragma once

// CActiveCanvasProxy: the automation object of the canvas ("ActiveCanvas"):
// the canvas view's size, remote mouse and keyboard input, the current
// frame, snapshots and the canvas format. The root object's ActiveCanvas
// member makes a new one per call. A proxy outlives its view: it is listed
// in the process's CActiveCanvasProxyList, which points it at the next
// canvas view the application makes; without a view its members answer
// their empty results.

#include "platform/dispatch/DispatchObject.h"

#include <atomic>
#include <cstdint>

namespace orvia::automation {

class COrviaObject;
class IActiveCanvasView;

class CActiveCanvasProxy : public CDispatchObject
{
public:
    // The view the list holds now; `creator` names the proxy's context in
    // its log lines (not held).
    explicit CActiveCanvasProxy(COrviaObject* creator);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CActiveCanvasProxy"; }

    // The view the proxy acts on (the list sets it); null for none.
    void SetView(IActiveCanvasView* view) { m_view.store(view); }
    IActiveCanvasView* View() const { return m_view.load(); }

    // The view's selection object with a reference for the caller (also
    // the proxy's own value); null without a view or without one.
    CDispatchObject* GetSelection();

    // Whether the canvas's frame buffer plays; whether live rendering is on.
    bool GetPlaying();
    bool GetRenderToZarn();
    // A new size object of the view's client area; null without a view.
    CDispatchObject* GetWindowDimension();
    int32_t ClientToScreenX(int32_t x);
    int32_t ClientToScreenY(int32_t y);
    // The mouse message at (x, y) of a width x height reference area, scaled
    // to the view's client area. A reference area of width or height 0 is
    // refused: nothing is sent.
    void RemoteMouse(int32_t command, int32_t flags, int32_t x, int32_t y, int32_t width, int32_t height);
    // The key message; WM_CHAR of Ctrl+Z undoes and of Ctrl+Y redoes instead.
    void RemoteKey(int32_t command, int32_t key, int32_t repeat, int32_t flags);
    // Moves the view to a frame: a number, or a time text ("1:00") at the
    // view's frame rate; any other kind of value does nothing.
    void SetFrame(const Variant& frames);
    int32_t GetFrame();
    void SetFormat(int32_t width, int32_t height, double framesPerSecond, double pixelAspect);
    // The canvas as w x h x 4 bytes (BGRA for fmt 1, RGBA otherwise) into
    // *pixels; *pixels unchanged without a view.
    void GetSnapshot(const Variant& pixels, int32_t width, int32_t height, int16_t format);

    // ---- the document, scene and display settings (ActiveCanvasProxyDocument.cpp) ----
    // The current scene's animation length; 0 without a view or scene.
    int32_t GetFrameCount();
    // The document's display name, or the file its last save or load wrote or read.
    Variant GetCurrentMessage();
    Variant GetDocumentBeingSaved();
    // The current frame buffer's field word (0 without one), stored unchanged.
    int32_t GetField();
    void SetField(int32_t field);
    // A new scene proxy of the view's current scene; null without one.
    CDispatchObject* GetScene();
    // The current scene enabled again, the view redrawn at once.
    void Update();
    // A new canvas size, the pixel aspect and frame rate kept.
    void SetResolution(int32_t width, int32_t height);
    // The main frame's pixel aspect (values not above 0 are ignored).
    void SetPixelAspect(double pixelAspect);
    // MakeCurrent of the current frame buffer; false without one.
    bool MakeCurrent(bool current, bool useStacks);
    // The main frame's safe-title rectangle as a new rectangle object; a
    // rectangle object becomes the new one.
    CDispatchObject* GetSafeTitle();
    void SetSafeTitle(const Variant& rectangle);
    // The main window's overstrike mode; a change toggles it.
    bool GetOverstrikeEnabled();
    void SetOverstrikeEnabled(bool on);
    // The 2D text engine's squeeze and expand step (values not above 0 ignored).
    int32_t GetScalingIncrement();
    void SetScalingIncrement(int32_t increment);
    // The preference record's display modes (need a view; a write redraws
    // it): selection guides, viewport labels, the safe title, the 4x3 safe
    // title within the 16x9 one.
    bool GetDisplayMode(const char* logName, int32_t slot);
    void SetDisplayMode(const char* logName, int32_t slot, int32_t value);

    // ---- the view's translation mode, own background and masks (ActiveCanvasProxyBackground.cpp) ----
    // The view's translation flag; TRUE without a view.
    bool GetTranslationMode();
    void SetTranslationMode(bool on);
    // Whether the view shows its own background under the message; a write
    // redraws the view.
    bool GetShowBackground();
    void SetShowBackground(bool on);
    // The view's background colour from a number (16- or 32-bit integer,
    // float or double) and its checkerboard flag from a 16- or 32-bit
    // integer or boolean; TRUE when either was taken and the options were
    // of a usable kind. FALSE without a view.
    bool SetBackground(const Variant& colour, const Variant& options);
    // Mask layer 1 to 8 of the canvas drawn at w x h, as white pixels whose
    // alpha is the mask (inverted where the scene's masks of the layer
    // invert their data), at the mask target's own size, into *pixels;
    // *pixels unchanged for another layer, without a view or a mask target.
    void GetMaskLayerData(const Variant& pixels, int32_t layer, int32_t width, int32_t height);

    // ---- the animation export (ActiveCanvasProxyFileSave.cpp) ----
    // A new file-save object with the default settings; with `active` 1 (a
    // 16- or 32-bit integer, by reference or not) one set from the view's
    // last export instead. Neither needs a view.
    CDispatchObject* GetFileSave();
    CDispatchObject* ActiveFileSave(const Variant& active);

    // ---- the current text style (ActiveCanvasProxyFont.cpp) ----
    // A new font object holding copies of the document's current font and
    // effect record; null without a view or document.
    CDispatchObject* GetFont();
    // A font object's font becomes the document's current font (through
    // the active canvas view, which need not be this proxy's); any other
    // object, or none, changes nothing.
    void SetFont(CDispatchObject* font);

protected:
    ~CActiveCanvasProxy() override;

private:
    COrviaObject* m_creator;
    std::atomic<IActiveCanvasView*> m_view{nullptr};
};

} // namespace orvia::automation
