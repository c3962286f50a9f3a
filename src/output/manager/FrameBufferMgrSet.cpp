// The frame-buffer manager's operations on the whole set of buffers and the
// lookups through a buffer's output entry or its current play item. Every
// walk reads the count once and looks each number up on its own: the map
// lock is never held while a frame buffer is called.

#include "output/manager/FrameBufferMgr.h"

#include "core/preferences/Preferences.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/manager/OutputStartupServices.h"
#include "output/scenes/PlayItem.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

#include <map>

namespace orvia {

namespace {

// The buffers that PlayAllOutputs starts together.
constexpr int32_t kFirstPlayAll = 1;
constexpr int32_t kLastPlayAll = 4;
constexpr uint32_t kClearFlags = 4 | 8 | 16;

} // namespace

int32_t CFrameBufferMgr::GetNextLinkedOutput(int32_t outputIndex) const
{
    const int32_t last = GetLastFrameBufferNumber();
    int32_t start = 1;
    if (outputIndex > 0) {
        for (int32_t n = 0; n <= last; ++n) {
            CFrameBuffer* buffer = FindFrameBuffer(n);
            if (buffer && buffer->GetOutputIndex() == outputIndex) {
                start = n + 1;
                break;
            }
        }
    }
    for (int32_t n = start; n <= last; ++n) {
        CFrameBuffer* buffer = FindFrameBuffer(n);
        if (buffer && buffer->HasBoardLink()) {
            return buffer->GetOutputIndex();
        }
    }
    return -1;
}

CPlayItem* CFrameBufferMgr::GetFrameBufferItem(int32_t number) const
{
    CFrameBuffer* buffer = FindFrameBuffer(number);
    return buffer ? buffer->GetCurrentItem() : nullptr;
}

CSceneGraph* CFrameBufferMgr::GetCurrentScene() const
{
    CPlayItem* item = GetCurrentItem();
    return item ? item->GetScene() : nullptr;
}

bool CFrameBufferMgr::AnyPlayoutActive() const
{
    const int32_t last = GetLastFrameBufferNumber();
    for (int32_t n = 0; n <= last; ++n) {
        CFrameBuffer* buffer = FindFrameBuffer(n);
        if (buffer && (buffer->IsPlaying() || buffer->IsRunning())) {
            return true;
        }
    }
    return false;
}

void CFrameBufferMgr::GetOutputRoles(std::array<int32_t, 16>& roles) const
{
    for (int32_t i = 0; i < kOutputEntries; ++i) {
        const OutputEntry& entry = m_table[static_cast<size_t>(i)];
        roles[static_cast<size_t>(2 * i)] = entry.role;
        roles[static_cast<size_t>(2 * i + 1)] = entry.channel;
    }
}

int32_t CFrameBufferMgr::GetOutputChannel(const CFrameBuffer& buffer) const
{
    const int32_t index = buffer.GetOutputIndex();
    if (index < 0 || index > kCanvasEntry) {
        return -1;
    }
    return m_table[static_cast<size_t>(index)].channel;
}

int32_t CFrameBufferMgr::GetAirChannel(const CFrameBuffer& buffer) const
{
    const int32_t index = buffer.GetOutputIndex();
    if (index < 0 || !IsAirRole(GetFrameBufferRole(index))) {
        return -1;
    }
    return GetOutputChannel(buffer);
}

CFrameBuffer* CFrameBufferMgr::GetPreviewFrameBuffer(const CFrameBuffer& buffer) const
{
    return FindPreviewFrameBuffer(GetOutputChannel(buffer));
}

void CFrameBufferMgr::DetachAllViews()
{
    const int32_t last = GetLastFrameBufferNumber();
    for (int32_t n = 0; n <= last; ++n) {
        if (CFrameBuffer* buffer = FindFrameBuffer(n)) {
            buffer->SetCanvasView(nullptr);
        }
    }
}

void CFrameBufferMgr::ShutdownAllOutputs()
{
    const int32_t last = GetLastFrameBufferNumber();
    for (int32_t n = 1; n <= last; ++n) {
        if (CFrameBuffer* buffer = FindFrameBuffer(n)) {
            buffer->StopPlayThreads();
        }
    }
}

void CFrameBufferMgr::ClearAllOutputs()
{
    const int32_t last = GetLastFrameBufferNumber();
    for (int32_t n = 1; n <= last; ++n) {
        if (CFrameBuffer* buffer = FindFrameBuffer(n)) {
            buffer->DeleteCanvasScene(kClearFlags);
        }
    }
}

bool CFrameBufferMgr::PlayAllOutputs()
{
    for (int32_t n = kFirstPlayAll; n <= kLastPlayAll; ++n) {
        CFrameBuffer* buffer = FindFrameBuffer(n);
        if (buffer && (buffer->IsPlaying() || buffer->IsRunning())) {
            CLogger::Instance().Log(3, "FB", "Play all refused: FB%d is playing", n);
            return false;
        }
    }
    bool started = false;
    for (int32_t n = kFirstPlayAll; n <= kLastPlayAll; ++n) {
        CFrameBuffer* buffer = FindFrameBuffer(n);
        if (!buffer) {
            continue;
        }
        if (!buffer->Play(false, -1)) {
            return false;
        }
        started = true;
    }
    return started;
}

bool CFrameBufferMgr::ReleasePauseFromMainFrame()
{
    const CPreferences* preferences = Service<CPreferences>();
    return ReleasePause(preferences ? preferences->Get(PrefInt::PauseRelease) : 1);
}

bool CFrameBufferMgr::ReleasePause(int32_t mode)
{
    if (mode == 1 || mode == 2) {
        CFrameBuffer* buffer = GetCurrentFrameBuffer();
        return buffer && buffer->ReleasePause(mode);
    }
    if (mode != 3) {
        return false;
    }
    bool released = false;
    const int32_t last = GetLastFrameBufferNumber();
    for (int32_t n = 1; n <= last; ++n) {
        if (CFrameBuffer* buffer = FindFrameBuffer(n)) {
            released = buffer->ReleasePause(2) || released;
        }
    }
    return released;
}

void CFrameBufferMgr::AssignTouchScreens()
{
    std::map<int32_t, QString> screens;
    const int32_t last = GetLastFrameBufferNumber();
    for (int32_t n = 1; n <= last; ++n) {
        if (const CFrameBuffer* buffer = FindFrameBuffer(n))
            buffer->WithOverlayLayer([&](IOverlayLayer& layer) { screens[n] = layer.GetTouchScreenName(); });
    }
    COutputStartupServices(*this).SaveTouchScreenAssignments(screens);
}

} // namespace orvia
