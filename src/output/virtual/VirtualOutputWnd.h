#pragma once

// CVirtualOutputWnd: the window in which a window output (the virtual output,
// a GPU output) shows its picture, as a model: the frames its owner pushes,
// the letterboxed picture rectangle inside the client area, the frame bitmap
// (re-made when the frame size changes), the shown and closed states and the
// placement kept in the settings section named after the window ("Left",
// "Top", "Right", "Bottom", "ShowState").
//
// Its on-screen window (IOutputWindowSurface, made through the application's
// IOutputWindowSurfaces while the window is open) follows the model and reads
// the frame and the picture rectangle under the window's lock. Without one
// (headless) the model still takes every frame, so the owner's pacing and
// reports are the same.
//
// A play's frames are lent, not copied: the display run keeps the shared
// frame it lent out of its ring until it lends the next one, and the window
// shows the frame where it lies. At the end of the run the last one is
// copied into the bitmap only while an on-screen window shows it; with none
// (headless, or closed) the frame stays lent, its lender keeps it out of
// the ring until the next frame, and a read of the output image or a
// window shown later takes it where it lies.

#include "platform/egl/Image.h"

#include <QRect>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace orvia {

class CFrameBuffer;
class CFrameBufferWindow;
class IOutputWindowSurface;

class CVirtualOutputWnd
{
public:
    // The mirror mode: the window shows another buffer's picture for it (a
    // preview clone) and belongs to no window output.
    struct Mirror
    {
    };

    // Show commands (the values of the window system's show commands).
    static constexpr int32_t kHide = 0;
    static constexpr int32_t kShowNormal = 1;
    static constexpr int32_t kShowMinimized = 2;
    static constexpr int32_t kShow = 5;
    static constexpr int32_t kRestore = 9;

    static constexpr int32_t kShowNoActivate = 8;

    // Owned mode: `owner` pushes its frames into the window and is touched
    // by clicks in it.
    CVirtualOutputWnd(QString name, CFrameBufferWindow* owner);
    CVirtualOutputWnd(QString name, CFrameBuffer* mirrored, Mirror);
    ~CVirtualOutputWnd();
    CVirtualOutputWnd(const CVirtualOutputWnd&) = delete;
    CVirtualOutputWnd& operator=(const CVirtualOutputWnd&) = delete;

    // Opens the window at `rect`, or at the saved placement when null.
    bool Create(const QString& title, const QRect* rect);
    // The window as the user left it: closed windows stay objects without a
    // live window until their owner makes them again.
    bool IsAlive() const;
    void Close();
    void Show(int32_t command);
    bool IsVisible() const;
    bool IsMinimized() const;
    void SetTitle(const QString& title);
    QString GetTitle() const;
    QRect GetScreenRect() const;
    // A size event: a restored size of zero width or height puts the window
    // back at its saved rectangle; otherwise, while the window paints
    // itself, the last frame is fitted to the new size again.
    void SetClientSize(int32_t width, int32_t height);
    // The window was moved on the desktop to (x, y).
    void SetScreenPosition(int32_t x, int32_t y);
    // A left click at (x, y) of the client area: with an owner and no touch
    // contact in progress, the owner is touched there (x across, y up, both
    // 0 to 1) at its cue frame.
    void Click(int32_t x, int32_t y);
    // The label a mirror shows: "FB %d" (the mirrored buffer's number) once
    // the buffer has its canvas frame-buffer object, else "Not yet
    // activated"; empty for an owned window.
    QString GetMirrorLabel() const;
    // A key typed in the window: "+" raises and "-" lowers the height of
    // the mirror labels of every window by one (no bound), and every live
    // mirror draws its label again.
    void OnChar(QChar key);
    // The windows of the process and the mirror labels' font height (120 at
    // start), shared by all of them.
    static int32_t GetWindowCount();
    static int32_t GetLabelFontHeight();
    // How often the mirror's picture was drawn with its label.
    int64_t GetMirrorDraws() const;
    // Draws the mirror's picture on the calling thread's current GL context:
    // the colour of the mirrored buffer's canvas frame-buffer object read
    // back upright (the object is unbound first), labelled "FB %d", or,
    // while the buffer has no such object, a cleared picture of the client
    // area labelled "Not yet activated". The context's frame-buffer
    // bindings, read buffer and viewport are given back. False, with the
    // last picture kept, for an owned window, without a current context,
    // without a client area, or when the object cannot be read here (it
    // belongs to another context).
    bool DrawMirror();
    // Every live mirror of `buffer` draws its picture again (after the
    // buffer's canvas picture changed, with the drawing context current).
    static void DrawMirrorsOf(const CFrameBuffer* buffer);
    // The last mirror picture (RGBA, top row first; empty before the first
    // one) and the label drawn with it.
    Image GetMirrorPicture() const;
    QString GetMirrorPictureLabel() const;

    // Placement in the settings section of the window's name.
    QRect LoadPlacement() const;
    bool SavePlacement() const;
    bool RestorePlacement();

    // A frame of 32-bit pixels, bottom row first, copied into the bitmap;
    // null draws nothing.
    void DrawFrame(const uint8_t* pixels, int32_t width, int32_t height);
    // The same frame lent: the window reads `pixels` where they lie until
    // the next DrawFrame, LendFrame or KeepLentFrame, and its lender keeps
    // them unchanged till then. Null draws nothing.
    void LendFrame(const uint8_t* pixels, int32_t width, int32_t height);
    // The end of the lender's run: while an on-screen window shows the lent
    // frame it is copied into the bitmap and the lender has it back (true);
    // with no window shown it stays lent (false: the lender keeps the
    // pixels unchanged until the next frame or ReleaseLentFrame). True
    // when no frame is lent.
    bool KeepLentFrame();
    // Copies a lent frame into the bitmap and lets the lender have it back,
    // whether or not a window shows it (the lender's memory is going);
    // nothing when no frame is lent.
    void ReleaseLentFrame();
    // An on-screen window shows the frame: the window is open and not
    // hidden, and the application made its surface.
    bool IsShownOnScreen() const;
    bool HasLentFrame() const;
    // Whole frames copied into the bitmap so far.
    int64_t GetFrameCopies() const;
    // The frame viewed in place under the window's lock, for a painter that
    // takes what it needs of it (a scaled picture) without copying it whole:
    // `view` gets the pixels (32-bit, bottom row first), the width and the
    // height. False, without a call, before the first frame. `view` must not
    // call the window.
    using FrameView = std::function<void(const uint8_t* pixels, int32_t width, int32_t height)>;
    bool ViewFrame(const FrameView& view) const;
    QRect GetPictureRect() const;
    int32_t GetBitmapCreations() const;
    int64_t GetFramesDrawn() const;
    // Copies the last drawn frame (empty before the first one).
    std::vector<uint8_t> GetBitmap() const;
    // Copies the last drawn frame into `pixels` when it is width x height;
    // false before the first frame or for another size.
    bool CopyFrame(uint8_t* pixels, int32_t width, int32_t height) const;

    // A full-screen window (a GPU output's): made by the application's
    // full-screen surfaces instead of its output windows; set before Create.
    void SetFullScreen(bool on) { m_fullScreen.store(on); }
    bool IsFullScreen() const { return m_fullScreen.load(); }
    // The buffer swaps of a full-screen window wait for this many vertical
    // syncs (0: none); its surface follows a change.
    void SetSwapInterval(int32_t interval);
    int32_t GetSwapInterval() const { return m_swapInterval.load(); }

    void SetSelfPaint(bool on);
    void SetDisplayFlag(bool on);
    bool GetDisplayFlag() const;
    const QString& GetName() const { return m_name; }

private:
    // The shown state after a create or a restore: through the owner's
    // ShowOutputWindow (a window it refuses is hidden), else directly.
    void ApplyShowState(int32_t command);
    // The letterboxed picture of the last frame in the client area, or the
    // whole client area without an owner (lock held).
    void FitPicture();
    // The on-screen window paints the mirror's label again at the shared
    // font height (live mirrors with a client area only).
    void RepaintMirrorLabel();
    void DrawFrameLocked(const uint8_t* pixels, int32_t width, int32_t height);
    // The frame's size taken and its picture fitted (lock held).
    void TakeFrameSize(int32_t width, int32_t height);
    // Copies a frame into the bitmap, made again for a new size (lock held).
    void CopyIntoBitmap(const uint8_t* pixels, int32_t width, int32_t height);
    // The last frame's pixels: the lent ones, else the bitmap's; null
    // before the first frame (lock held).
    const uint8_t* FramePixels() const;
    // The on-screen window follows the model (never called under m_lock).
    void RefreshSurface();
    // The same for a new frame, only while the window is shown (neither
    // hidden nor minimised).
    void RefreshShownSurface();
    // Lets the on-screen window go (outside both locks).
    void DropSurface();

    const QString m_name;
    CFrameBufferWindow* const m_owner;
    CFrameBuffer* const m_mirrored;
    mutable std::mutex m_surfaceLock; // guards m_surface
    std::unique_ptr<IOutputWindowSurface> m_surface;
    mutable std::mutex m_lock; // guards every field below
    QString m_title;
    QRect m_rect;
    QRect m_picture;
    std::vector<uint8_t> m_bitmap;
    const uint8_t* m_lent = nullptr; // a lent frame of m_frameWidth x m_frameHeight, or null
    int64_t m_frameCopies = 0;
    int32_t m_frameWidth = 0;
    int32_t m_frameHeight = 0;
    int32_t m_bitmapCreations = 0;
    int64_t m_framesDrawn = 0;
    int64_t m_mirrorDraws = 0;
    Image m_mirrorPicture;
    QString m_mirrorPictureLabel;
    int32_t m_showState = kHide;
    bool m_alive = false;
    bool m_selfPaint = true;
    bool m_displayFlag = false;
    std::atomic<bool> m_fullScreen{false};
    std::atomic<int32_t> m_swapInterval{0};
};

} // namespace orvia
