#pragma once

// CCanvasChannelManager: the frame-buffer manager of the editor window while
// the full manager (board search, GPU outputs, several channels) is not
// built: one channel, "FB0", on the canvas standard, that shows the canvas
// scene the canvas view edits. Its text view is added to the text windows'
// host with the canvas view as the document's view, so that text windows
// are laid out for the channel and made in the view.
//
// It searches no boards and sets up no GPU outputs (each of those steps logs
// one line); the channel is made by StartFrameBuffers and goes at DeleteAll.

#include "gl/CS.h"
#include "output/FrameBufferManager.h"

#include <memory>

namespace orvia {

class CFrameBuffer;
class CFrameBufferTextView;
class COutputTextWindowHost;
class ITextWindowView;

class CCanvasChannelManager : public IFrameBufferManager
{
public:
    explicit CCanvasChannelManager(const CS& canvas);
    ~CCanvasChannelManager() override;
    CCanvasChannelManager(const CCanvasChannelManager&) = delete;
    CCanvasChannelManager& operator=(const CCanvasChannelManager&) = delete;

    int32_t GetCurrentNumber() const override { return 0; }
    int32_t GetCount() const override { return m_channel ? 1 : 0; }
    ISceneOutput* GetFrameBuffer(int32_t number) const override;
    CSceneGraph* GetScene(int32_t number) const override;

    void SearchBoards() override;
    void StartFrameBuffers() override;
    void SetupGpu() override;
    void Init3D() override;
    void StopAll() override;
    void DeleteAll() override;

    CFrameBuffer* Channel() const { return m_channel.get(); }
    // The view the channel's text windows are made in (null: its text view).
    void SetDocumentView(ITextWindowView* view);

private:
    void Register();
    void Unregister();

    CS m_canvas;
    std::unique_ptr<CFrameBuffer> m_channel;
    std::unique_ptr<CFrameBufferTextView> m_textView;
    ITextWindowView* m_documentView = nullptr;
    COutputTextWindowHost* m_host = nullptr;
};

} // namespace orvia
