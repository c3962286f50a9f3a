// CFrameBufferLeitch: the two boards of a stereo pair. The left eye's play
// sends its steps to the right eye (its alternate buffer, paired by the
// frame-buffer manager from the "3D_LEFT" and "3D_RIGHT" roles), whose
// operation receiver (a thread of its own) carries them out on its board:
//   0 Begin Play: the render context made current, the left eye's pre-roll applied;
//   1 Start HW: the board's display started;
//   9 Capture Scenes (frame): an empty animate slot taken and the left eye's
//     message rendered at that frame;
//   7 End Frame (frame): the slot stamped and put into the pipeline (a frame
//     below the pre-roll count then waits for one field);
//   13 Finish HW: the end marker sent, the pipeline waited for until idle or stopped;
//   8 End Play: the slot let go, the render context released;
//   10 Wait and 12 Release TLS Data: nothing to do here; 2 to 6 (the eyes'
//   geometry passes) are never sent: the right eye renders its own frame.
// Every operation is logged by name on "Stereo"; an unknown one at level 7.

#include "output/effectsboard/framebuffer/FrameBufferLeitch.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/effectsboard/rings/LtvPixelBuffer.h"
#include "output/masks/FrameBufferMasks.h"
#include "output/scenes/SceneManager.h"
#include "output/playout/PairedOperations.h"
#include "platform/egl/EglContext.h"
#include "platform/log/Logger.h"

#include <GL/gl.h>

namespace orvia {

namespace {

// How long the left eye waits for the right eye to carry out a step.
constexpr uint32_t kLeitchRightEyeWaitMs = 1000;
// The receiver wakes this often to see whether it is to stop.
constexpr uint32_t kLeitchReceiverStepMs = 500;

// 11 is no operation.
constexpr int32_t kLeitchUndefinedOperation = 11;

bool IsLeitchKnownOperation(int32_t operation)
{
    return operation >= CPairedOperations::kBeginPlay && operation <= CPairedOperations::kFinishHardware
           && operation != kLeitchUndefinedOperation;
}

const char* LeitchReceivedName(int32_t operation)
{
    if (!IsLeitchKnownOperation(operation))
        return "Unknown Command";
    return operation == CPairedOperations::kEndPlay ? "EndPlay" : CPairedOperations::GetName(operation);
}

} // namespace

void CFrameBufferLeitch::StartOperationReceiver()
{
    std::lock_guard lock(m_receiverLock);
    if (m_receiver.joinable())
        return;
    m_receiverQuit.store(false);
    m_receiver = std::thread([this] {
        CPairedOperations& queue = GetOperationQueue();
        while (!m_receiverQuit.load()) {
            if (queue.WaitQueued(kLeitchReceiverStepMs))
                ServeOperations();
        }
    });
    CLogger::Instance().Log(1, "Stereo", "FB%d carries out its left eye's steps", GetNumber());
}

void CFrameBufferLeitch::StopOperationReceiver()
{
    std::lock_guard lock(m_receiverLock);
    if (!m_receiver.joinable())
        return;
    m_receiverQuit.store(true);
    GetOperationQueue().WakeReceiver();
    m_receiver.join();
}

bool CFrameBufferLeitch::IsOperationReceiverRunning() const
{
    std::lock_guard lock(m_receiverLock);
    return m_receiver.joinable() && !m_receiverQuit.load();
}

CFrameBufferLeitch* CFrameBufferLeitch::RightEye() const
{
    auto* eye = dynamic_cast<CFrameBufferLeitch*>(GetAlternateBuffer());
    return eye && eye != this && eye->IsOperationReceiverRunning() ? eye : nullptr;
}

void CFrameBufferLeitch::SendToRightEye(CFrameBufferLeitch* eye, int32_t operation, uintptr_t argument)
{
    if (!eye)
        return;
    CPairedOperations& queue = eye->GetOperationQueue();
    // The play's steps draw this eye's message (the queue hands the pointer over).
    if (operation == CPairedOperations::kBeginPlay)
        eye->m_stereoLeftEye.store(this);
    const uint64_t serial = queue.Post(operation, argument);
    if (queue.WaitDone(serial, kLeitchRightEyeWaitMs, [this] { return IsCancelRequested(); })
        == CPairedOperations::WaitResult::TimedOut) {
        CLogger::Instance().Log(7, "Stereo", "OP %s on FB%d timed out after %u ms", LeitchReceivedName(operation),
                                eye->GetNumber(), kLeitchRightEyeWaitMs);
    }
}

bool CFrameBufferLeitch::ReceiveOperation(int32_t operation, uintptr_t argument)
{
    CLogger& log = CLogger::Instance();
    if (!IsLeitchKnownOperation(operation)) {
        log.Log(7, "Stereo", "OP Receive: %s", LeitchReceivedName(operation));
        return false;
    }
    if (log.IsEnabled())
        log.Log(1, "Stereo", "OP Receive: %s", LeitchReceivedName(operation));
    CLeitchRenderer* renderer = Renderer();
    const int32_t frame = static_cast<int32_t>(static_cast<intptr_t>(argument));
    switch (operation) {
    case CPairedOperations::kBeginPlay:
        m_stereoUnrendered = false;
        BeginPlayContext();
        m_playContext.Begin(GetNumber(), GetWidth(), GetHeight());
        if (renderer) {
            renderer->SetAbortEvent(false);
            SetPreroll(frame);
        }
        break;
    case CPairedOperations::kStartHardware:
        if (renderer)
            renderer->StartDisplay();
        break;
    case CPairedOperations::kCaptureScenes:
        if (log.IsEnabled())
            log.Log(1, "Stereo", "OP Receive: Capture Scenes f%d", frame);
        m_stereoBuffer = renderer ? WaitForAnimateBuffer(*renderer) : nullptr;
        if (m_stereoBuffer)
            RenderStereoFrame(frame);
        break;
    case CPairedOperations::kEndFrame:
        if (renderer && m_stereoBuffer && PutAnimateFrame(*renderer, m_stereoBuffer, nullptr, frame, !m_stereoUnrendered)
            && frame < m_preroll)
            WaitPrerollField(*renderer);
        m_stereoBuffer = nullptr;
        break;
    case CPairedOperations::kFinishHardware:
        if (renderer) {
            renderer->SendFinalFrame();
            renderer->WaitPipelineIdleOrStop();
        }
        break;
    case CPairedOperations::kEndPlay:
        m_stereoBuffer = nullptr;
        m_stereoLeftEye.store(nullptr);
        EndPlayContext();
        m_playContext.End();
        break;
    default:
        break;
    }
    return true;
}

void CFrameBufferLeitch::RenderStereoFrame(int32_t frame)
{
    SetCurrentFrame(frame);
    KeepPlayContextCurrent();
    m_playContext.Begin(GetNumber(), GetWidth(), GetHeight());
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl || !EglContext::Current()) {
        if (!m_stereoUnrendered)
            CLogger::Instance().Log(7, "Stereo", "FB%d right eye without a render context", GetNumber());
        m_stereoUnrendered = true;
        return;
    }
    gl->Viewport(0, 0, GetWidth(), GetHeight());
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // The left eye's message at this frame (its play thread waits meanwhile);
    // a receiver driven without a left eye draws its own canvas.
    CFrameBufferLeitch* left = m_stereoLeftEye.load();
    CSceneManager* shown = left ? left->GetCanvasSceneManager() : nullptr;
    // The frame fills the picture, not a view angle's viewport.
    CFrameBufferMasks& masks = GetMasks();
    const bool sizing = masks.IsViewportSizing();
    masks.SetViewportSizing(true);
    RenderCanvasFrame(true, 0, gl, shown ? shown->GetCurrentItem() : nullptr, false);
    masks.SetViewportSizing(sizing);
}

} // namespace orvia
