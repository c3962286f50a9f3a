#pragma once

// CFBView: the base of every view a frame buffer draws into (the canvas view
// and the plain output views). It owns the view's render context (an EGL
// context of the engine's share group: the view renders off screen and shows
// the result, it never owns the only copy of a frame), sizes itself to the
// canvas standard it is given, and keeps the frame buffer attached to it.
//
// The frame buffer attaches itself (AttachFrameBuffer); the view only reads
// it and lets go of it (DetachFrameBuffer). Everything here runs on the
// user-interface thread.

#include "gl/CS.h"
#include "views/ViewScale.h"

#include <QSize>
#include <QWidget>

#include <memory>

class QMdiSubWindow;

namespace orvia {
class CFrameBuffer;
class EglContext;
} // namespace orvia

class CFBView : public QWidget
{
public:
    explicit CFBView(QWidget* parent = nullptr);
    ~CFBView() override;
    CFBView(const CFBView&) = delete;
    CFBView& operator=(const CFBView&) = delete;

    // Makes the render context; false (the view cannot show anything) when
    // OpenGL cannot give one. A new context is logged on "SplashScreen":
    // "OpenGL initialized <renderer> (pf=, pbuf=, fbo=, multtex= pbo=)".
    bool CreateContext();
    orvia::EglContext* GetContext() const { return m_pContext.get(); }

    // ---- frame buffer ----
    void AttachFrameBuffer(orvia::CFrameBuffer* frameBuffer);
    orvia::CFrameBuffer* GetAttachedFrameBuffer() const { return m_pFrameBuffer; }
    // Lets go of the attached frame buffer.
    virtual void DetachFrameBuffer();

    // ---- canvas standard ----
    // The standard in force: the main frame's canvas reduced to a third
    // (display aspect and frame rate kept), else the default record.
    virtual CS GetCanvasCS() const;
    // Applies a standard: the view's scale and size, the frame's size when
    // `resizeFrame`, the attached frame buffer's resolution when both flags
    // are set (then a redraw).
    virtual void SetCanvasCS(const CS& standard, bool redraw, bool resizeFrame);
    // A unit record, or GetCanvasCS when `fromCanvas`, applied with redraw and
    // resize.
    virtual void ApplyCanvasCS(bool fromCanvas);
    virtual int ApplyBackgroundSettings();
    virtual double GetScrollOffsetX() const { return 0.0; }
    virtual double GetScrollOffsetY() const { return 0.0; }
    virtual double GetScrollOffsetZ() const { return 0.0; }

    double GetScale() const { return m_dScale; }
    double GetDisplayAspect() const { return m_dDisplayAspect; }
    // The view size the last standard asked for.
    QSize GetViewSize() const { return m_viewSize; }
    // The square-pixel standard last applied.
    const CS& GetAppliedCS() const { return m_applied; }

    // The desktop work area the view fits itself in (empty: the screen's).
    void SetWorkArea(const QSize& area) { m_workArea = area; }
    // The program renders for an automation client (larger view limits).
    void SetAutomationServer(bool on) { m_automationServer = on; }

    // The child window the view shows in (the nearest one around it), or null.
    QMdiSubWindow* FrameWindow() const;

protected:
    QSize WorkArea() const;
    // The frame's title: the attached buffer's view title line.
    virtual void OnFrameBufferAttached();

    std::unique_ptr<orvia::EglContext> m_pContext;
    orvia::CFrameBuffer* m_pFrameBuffer = nullptr;
    double m_dScale = 1.0;
    double m_dDisplayAspect = 0.0;

private:
    void LogOpenGLInitialized() const;

    CS m_applied;
    QSize m_viewSize;
    QSize m_workArea;
    bool m_automationServer = false;
};
