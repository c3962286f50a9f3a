// The canvas document's scene-entry commands on the real buffers: each
// buffer's overlay-active flag, the scene manager it selects (the output
// manager while it is set, else the canvas manager) and the items of that
// manager.

#include "mainframe/FrameBufferChannelControl.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"

namespace orvia {

namespace {

CSceneManager* ActiveManagerOf(CFrameBuffer* buffer)
{
    return buffer ? buffer->GetActiveSceneManager() : nullptr;
}

} // namespace

bool CFrameBufferChannelControl::IsOverlayActive(int32_t number) const
{
    const CFrameBuffer* buffer = Find(number);
    return buffer && buffer->IsOverlayActive();
}

void CFrameBufferChannelControl::SetOverlayActive(int32_t number, bool on)
{
    if (CFrameBuffer* buffer = Find(number))
        buffer->SetOverlayActive(on);
}

bool CFrameBufferChannelControl::HasActiveSceneManager(int32_t number) const
{
    return ActiveManagerOf(Find(number)) != nullptr;
}

CPlayItem* CFrameBufferChannelControl::FindSceneEntry(int32_t number, EntryStep step) const
{
    CSceneManager* manager = ActiveManagerOf(Find(number));
    if (!manager)
        return nullptr;
    switch (step) {
    case EntryStep::Next:
        return manager->GetNextItem();
    case EntryStep::Previous:
        return manager->GetPrevItem();
    case EntryStep::Current:
        break;
    }
    return manager->GetCurrentItem();
}

int32_t CFrameBufferChannelControl::GetEntryOutput(const CPlayItem& entry) const
{
    const CSceneManager* manager = entry.GetSceneManager();
    const CFrameBuffer* buffer = manager ? manager->GetFrameBuffer() : nullptr;
    // Only a buffer of this manager counts: an item of a buffer that left
    // the set names no channel.
    if (!buffer || Find(buffer->GetNumber()) != buffer)
        return -1;
    return buffer->GetNumber();
}

bool CFrameBufferChannelControl::HoldSceneEntry(CPlayItem& entry)
{
    CSceneManager* manager = entry.GetSceneManager();
    if (!manager || manager->IsPlaying())
        return false;
    if (CFrameBuffer* buffer = manager->GetFrameBuffer())
        buffer->SuspendPlayThread();
    return true;
}

bool CFrameBufferChannelControl::IsActiveSceneEntry(CPlayItem& entry) const
{
    CSceneManager* manager = entry.GetSceneManager();
    return manager && manager->GetActiveItem() == &entry;
}

bool CFrameBufferChannelControl::MakeSceneEntryCurrent(int32_t number, CPlayItem& entry)
{
    CSceneManager* manager = ActiveManagerOf(Find(number));
    // SelectItem refuses an item that is not in the manager's play map: a
    // current item the manager does not hold would outlive its owner.
    return manager && manager->SelectItem(&entry, true);
}

} // namespace orvia
