#pragma once

// CFrameBufferPreview: the two ways a frame buffer lets an operator see what
// an output will show without taking it to air.
//
// The preview clone is an on-screen window ("Preview Clone %d", created as
// "Preview Clone Window") that mirrors an air or 3D output; only outputs
// whose role is AIR, 3D or 3D_LEFT (the DOWNSTREAM flag aside) have one, and
// never the plain output window (output kind 1). The window is made
// on the first request, re-shown by later ones, and made again after the
// user closed it. Without a canvas view or the OpenGL the clone needs, the
// operator is told so ("The Clone Canvas feature is unavailable ...").
//
// Preview into another buffer renders the source buffer's current frame off
// screen (the back-end's RenderPreviewFrame, in its alternate context) and
// shows it as a still on the target (ShowPicture), once the target has been
// stopped (StopForPreview: a running target is waited for up to 3 seconds).
//
// Runs on the user-interface thread, except DrawIntoClone: the output's
// display thread draws every frame shown on air into the open clone window.

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace orvia {

class CFrameBuffer;
class CVirtualOutputWnd;
class IFrameBufferManager;

class CFrameBufferPreview
{
public:
    static constexpr uint32_t kGlRgba = 0x1908;
    static constexpr uint32_t kGlBgra = 0x80E1; // not a command id
    // How long StopForPreview waits for a running target: 30 steps of 100 ms.
    static constexpr int32_t kStopWaitSteps = 30;
    static constexpr int32_t kStopWaitStepMs = 100;

    CFrameBufferPreview();
    ~CFrameBufferPreview();
    CFrameBufferPreview(const CFrameBufferPreview&) = delete;
    CFrameBufferPreview& operator=(const CFrameBufferPreview&) = delete;

    // Whether a buffer of `role` (bits 15 and 31 aside) may have a clone.
    static bool RoleHasClone(int32_t role);
    // The warning shown when the clone cannot be made here.
    static QString UnavailableText();

    // Opens or re-shows the clone window of `buffer` (its role is the one
    // `manager` gives its board slot; none without a manager).
    void ShowPreviewClone(CFrameBuffer& buffer, const IFrameBufferManager* manager);
    // Names the clone window after a new buffer number.
    void RenameClone(int32_t number);
    CVirtualOutputWnd* GetCloneWindow() const { return m_clone.get(); }
    // Draws an air frame (width x height, 32-bit pixels, bottom row first)
    // into the clone window while it is open; any thread. False when no
    // clone window shows it.
    bool DrawIntoClone(const uint8_t* pixels, int32_t width, int32_t height);
    // Renders `source`'s current frame and shows it on `target`; true when
    // shown.
    bool PreviewTo(CFrameBuffer& source, CFrameBuffer* target);
    // Stops `target` (waiting for its play loop to end) and ends its output.
    static void StopForPreview(CFrameBuffer& target);

    // A pixel buffer a back-end keeps for previews (width x height x 4
    // bytes); null: each preview allocates its own.
    void AttachPixels(std::vector<uint8_t>* pixels) { m_pixels = pixels; }
    std::vector<uint8_t>* GetAttachedPixels() const { return m_pixels; }

private:
    // Guards m_clone: the user-interface thread makes and replaces the
    // window, the output's display thread draws air frames into it.
    mutable std::mutex m_cloneLock;
    std::unique_ptr<CVirtualOutputWnd> m_clone;
    std::vector<uint8_t>* m_pixels = nullptr;
};

} // namespace orvia
