#pragma once

// CCanvasDocumentOwner: the application as the owner of its canvas document.
// The document's Close command, once its close prompt let it go, asks the
// owner to close it; the owner closes it after the command that asked has
// returned (the document must not go while one of its own handlers runs),
// on the user-interface thread's loop. While the program is exiting because
// its automation client went away, Close is ignored: the exit closes
// everything in its own order.
//
// Installed as the IDocumentOwner service while the canvas document exists.
// Between a close and the next new canvas it keeps the closed document's
// frame-buffer manager (the outputs with their boards and GPU set-up), which
// the next canvas document takes over; it goes with the owner otherwise.

#include "document/ports/DocumentOwner.h"

#include <QObject>

#include <functional>
#include <memory>

namespace orvia {

class IFrameBufferManager;

class CCanvasDocumentOwner : public IDocumentOwner
{
public:
    struct Hooks
    {
        // The application's canvas document now (null once it is closed).
        std::function<CTimelineDoc*()> current;
        // True while the program exits because its automation client went away.
        std::function<bool()> exitingForClient;
        // Closes the canvas document with its windows.
        std::function<void()> close;
    };

    explicit CCanvasDocumentOwner(Hooks hooks);
    ~CCanvasDocumentOwner() override;
    CCanvasDocumentOwner(const CCanvasDocumentOwner&) = delete;
    CCanvasDocumentOwner& operator=(const CCanvasDocumentOwner&) = delete;

    void CloseDocument(CTimelineDoc& document) override;
    // A close asked for and not run yet.
    bool IsClosePending() const { return m_pending; }

    // The frame-buffer manager of the document that closed, kept for the next.
    void KeepFrameBuffers(std::unique_ptr<IFrameBufferManager> frameBuffers);
    bool HasKeptFrameBuffers() const { return m_keptFrameBuffers != nullptr; }
    std::unique_ptr<IFrameBufferManager> TakeKeptFrameBuffers();

private:
    void RunPendingClose();

    Hooks m_hooks;
    bool m_pending = false;
    std::unique_ptr<IFrameBufferManager> m_keptFrameBuffers;
    // The queued close belongs to this object: it is dropped when the owner goes first.
    QObject m_queue;
};

} // namespace orvia
