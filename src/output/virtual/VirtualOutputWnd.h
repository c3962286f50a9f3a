#pragma once

// CVirtualOutputWnd: the window in which a window output (the virtual output,
// a GPU output) shows its picture, as a model: the frames its owner pushes,
// the letterboxed picture rectangle inside the client area, the frame bitmap
// (re-made when the frame size changes), the shown and closed states and the
// placement kept in the settings section named after the window ("Left",
// "Top", "Right", "Bottom", "ShowState").
//
// A display that draws it reads the bitmap and the picture rectangle under
// the window's lock. Without a display (headless) the model still takes every
// frame, so the owner's pacing and reports are the same.

#include <QRect>
#include <QString>

#include <cstdint>
#include <mutex>
#include <vector>

namespace orvia {

class CFrameBuffer;

class CVirtualOutputWnd
{
public:
    // Show commands (the values of the window system's show commands).
    static constexpr int32_t kHide = 0;
    static constexpr int32_t kShowNormal = 1;
    static constexpr int32_t kShowMinimized = 2;
    static constexpr int32_t kShow = 5;
    static constexpr int32_t kRestore = 9;

    CVirtualOutputWnd(QString name, CFrameBuffer* owner);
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
    void SetClientSize(int32_t width, int32_t height);

    // Placement in the settings section of the window's name.
    QRect LoadPlacement() const;
    bool SavePlacement() const;
    bool RestorePlacement();

    // A frame of 32-bit pixels, bottom row first; null draws nothing.
    void DrawFrame(const uint8_t* pixels, int32_t width, int32_t height);
    QRect GetPictureRect() const;
    int32_t GetFrameWidth() const;
    int32_t GetFrameHeight() const;
    int32_t GetBitmapCreations() const;
    int64_t GetFramesDrawn() const;
    // Copies the last drawn frame (empty before the first one).
    std::vector<uint8_t> GetBitmap() const;
    // Copies the last drawn frame into `pixels` when it is width x height;
    // false before the first frame or for another size.
    bool CopyFrame(uint8_t* pixels, int32_t width, int32_t height) const;

    void SetSelfPaint(bool on);
    bool IsSelfPaint() const;
    void SetDisplayFlag(bool on);
    bool GetDisplayFlag() const;
    const QString& GetName() const { return m_name; }

private:
    const QString m_name;
    CFrameBuffer* const m_owner;
    mutable std::mutex m_lock; // guards every field below
    QString m_title;
    QRect m_rect;
    QRect m_picture;
    std::vector<uint8_t> m_bitmap;
    int32_t m_frameWidth = 0;
    int32_t m_frameHeight = 0;
    int32_t m_bitmapCreations = 0;
    int64_t m_framesDrawn = 0;
    int32_t m_showState = kHide;
    bool m_alive = false;
    bool m_selfPaint = true;
    bool m_displayFlag = false;
};

} // namespace orvia
