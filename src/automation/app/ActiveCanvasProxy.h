#pragma once

// CActiveCanvasProxy: the automation object of the canvas ("ActiveCanvas"):
// the canvas view's size, remote mouse and keyboard input, the current
// frame, snapshots and the canvas format. The root object's ActiveCanvas
// member makes a new one per call. A proxy outlives its view: it is listed
// in the process's CActiveCanvasProxyList, which points it at the next
// canvas view the application makes; without a view its members answer
// their empty results.
//
// Members not built yet answer their empty results (the map names them).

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

protected:
    ~CActiveCanvasProxy() override;

private:
    COrviaObject* m_creator;
    std::atomic<IActiveCanvasView*> m_view{nullptr};
};

} // namespace orvia::automation
