#pragma once

// CCanvasViewPort: the editor's canvas view (CMfcglView) as the main frame's
// reads, transfers and plays use it (orvia::ICanvasView): LIVE mode, drawing
// at once, the play and the "Transfer scene to output" command of the view's
// frame buffer, the current frame, the keyboard focus, the stop command and
// an Escape key press (which goes the way of every key press, playing
// messages first), the largest viewport of the view's render context, and
// the activation of the view's frame (its child window of the main window)
// and the messages the main frame passes on to the view.
// The application installs it as the ICanvasView service while the canvas
// view lives. User-interface thread only.

#include "mainframe/ports/CanvasView.h"

#include <QPointer>

class CMfcglView;

namespace orvia {

class CCanvasViewPort : public ICanvasView
{
public:
    explicit CCanvasViewPort(CMfcglView& view);

    bool IsLive() const override;
    void SetLive(bool on) override;
    void DrawNow() override;
    void ClearPendingText() override {}
    // After a read: the template bar reads the edited window's field again.
    void RefreshTextEditing() override;
    bool StartPlay() override;
    void TransferSceneToOutput() override;
    void SetCurrentFrame(int32_t frame) override;
    bool HasFocus() const override;
    void TakeFocus() override;
    void ActivateFrame() override;
    bool IsFrameBufferPlaying() const override;
    void PostStopCommand() override;
    bool CaptureCanvas(int32_t width, int32_t height, std::vector<uint8_t>* pixels) override;
    void SendEscape() override;
    bool GetMaximumViewport(int32_t* width, int32_t* height) const override;
    // The view's own offer to the plug-ins (false once the view has gone).
    bool RouteCommandToPlugins(uint32_t command) override;
    int32_t UpdateMovie(CPrimitive& movie, const QString& file) override;
    int32_t OnObjectUpdate(uint32_t message, const QString& target, const QString& file) override;
    std::optional<int32_t> UpdateObject(CNode& node, int32_t region, int32_t source, int32_t operation,
                                        const std::string& data) override;
    // The view enables the current scene's templates again.
    void EnableCurrentTemplate() override;
    void RefreshCurrentTemplate() override;
    std::optional<bool> HasGLExtension(const char* name) override;
    // The view's own answer to the remote's go-to-frame (none once the view has gone).
    std::optional<int32_t> GoToRemoteFrame(int32_t kind, int32_t code) override;
    // The view's handler of a message the main frame passes on (0 once the
    // view has gone).
    intptr_t SendViewMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                             std::unique_ptr<MessagePayload> payload) override;

private:
    QPointer<CMfcglView> m_view;
};

} // namespace orvia
