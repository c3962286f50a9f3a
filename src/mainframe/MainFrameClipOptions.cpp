// CMainFrame: the load options of the selected clip, its stop, and the
// record of the clip each internal player channel was last given.

#include "mainframe/MainFrame.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "scene/node/Node.h"
#include "scene/primitive/ClipPrimitive.h"

namespace orvia {

namespace {

CClipPrimitive* ClipOptionsSelectedClip(CTimelineDoc* document)
{
    CNode* node = document ? document->GetSelectedNode() : nullptr;
    return node ? dynamic_cast<CClipPrimitive*>(node->GetPrimitive()) : nullptr;
}

} // namespace

bool CMainFrame::IsSameLoopingClip(const CClipData* clip, int32_t channel, bool update)
{
    return m_loopingClips.IsSame(clip, channel, update);
}

bool CMainFrame::StopSelectedClip()
{
    CClipPrimitive* clip = ClipOptionsSelectedClip(Document());
    return clip && clip->GetClip().Stop();
}

void CMainFrame::ToggleClipOption(uint32_t id)
{
    CClipPrimitive* clip = ClipOptionsSelectedClip(Document());
    if (!clip)
        return;
    switch (id) {
    case cmd::ID_ALWAYS_LOAD_CLIP:
        clip->SetAlwaysLoadClip(!clip->GetAlwaysLoadClip());
        break;
    case cmd::ID_DISPLAY_FIRST_FRAME_ON_LOAD:
        clip->SetDisplayFirstFrameOnLoad(!clip->GetDisplayFirstFrameOnLoad());
        break;
    case cmd::ID_DISPLAY_BLACK_ON_LOAD:
        clip->SetDisplayBlackOnLoad(!clip->GetDisplayBlackOnLoad());
        break;
    default:
        break;
    }
}

} // namespace orvia
