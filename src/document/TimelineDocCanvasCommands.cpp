// The canvas document's display option, background colour record and the
// canvas view's edit control and start-up insertion; its operations on the
// current output's canvas items
// (the scene an embedded macro runs for, a new message, the current item
// and its play state), the switch to an alternate buffer, the enabling of
// Copy, Cut and Delete, and the canvas frame's transport steps.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/message/MessageEntry.h"
#include "document/ports/DocumentView.h"
#include "document/ports/OutputChannelControl.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <vector>

namespace {

orvia::CSceneManager* CanvasManagerOf(orvia::ISceneOutput* output)
{
    auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(output);
    return buffer ? buffer->GetCanvasSceneManager() : nullptr;
}

} // namespace

// The display option: kept by the document and with the current
// message; the canvas views draw again.
void CTimelineDoc::SetDisplayOption(int32_t value)
{
    m_state->m_displayOption = value;
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return;
    GetMessageEntry(scene).displayOption = value;
    UpdateAllViews(nullptr, orvia::hint::kRefresh, scene);
}

// The canvas view's text edit control shown or hidden; its start-up
// object insertion (nothing without a canvas view).
void CTimelineDoc::ShowEditControl(bool show)
{
    if (orvia::IDocumentView* view = GetMfcglView())
        view->ShowEditControl(show);
}

void CTimelineDoc::RunViewStartupInsert()
{
    if (orvia::IDocumentView* view = GetMfcglView())
        view->RunStartupInsert();
}

// The six colour words and the level of a colour record become the
// current message's background colour record.
void CTimelineDoc::SetBackgroundColours(const std::array<uint32_t, 6>& colours, float level)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return;
    orvia::MessageEntry& entry = GetMessageEntry(scene);
    entry.backgroundColours = colours;
    entry.backgroundLevel = static_cast<double>(level);
}

// Kept in the document and in the current output's current item, where
// the outputs find the message by its GUID.
void CTimelineDoc::SetMessageGUID(const QString& guid)
{
    m_state->m_messageGuid = guid;
    orvia::CSceneManager* canvas = CanvasManagerOf(GetFrameBuffer());
    if (orvia::CPlayItem* item = canvas ? canvas->GetCurrentItem() : nullptr)
        item->SetGuidText(guid);
}

// The scene whose embedded macro runs: the scene of the current output's
// current canvas item, else the current scene; null without either.
CSceneGraph* CTimelineDoc::GetMacroSceneEntry()
{
    // The output's scene managers hold no overlay side: the canvas one's
    // current item is the entry.
    if (orvia::CSceneManager* canvas = CanvasManagerOf(GetFrameBuffer())) {
        if (orvia::CPlayItem* item = canvas->GetCurrentItem(); item && item->GetScene())
            return item->GetScene();
    }
    return GetCurrentScene();
}

// A new, empty message on the current output's canvas, made its current
// item; its scene, null without a real output.
CSceneGraph* CTimelineDoc::AddSceneToCurrentOutput()
{
    auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(GetFrameBuffer());
    if (!buffer || !buffer->AddSceneToPlayMap(false, 0, true))
        return nullptr;
    return buffer->GetLastAddedScene();
}

// The scene's canvas item becomes the current output's current item;
// false when the output's canvas holds no item of that scene.
bool CTimelineDoc::SetCurrentOutputScene(CSceneGraph* scene)
{
    orvia::CSceneManager* canvas = CanvasManagerOf(GetFrameBuffer());
    if (!canvas || !scene)
        return false;
    std::vector<orvia::CPlayItem*> items;
    canvas->GetPlayMapItems(items);
    for (orvia::CPlayItem* item : items) {
        if (item->GetScene() == scene)
            return canvas->SelectItem(item, true);
    }
    return false;
}

// The current canvas item of the current output takes the play state
// (the pending word; with `commit` the current word too); false without
// an item.
bool CTimelineDoc::SetCurrentItemFlags(uint32_t state, bool commit)
{
    orvia::CSceneManager* canvas = CanvasManagerOf(GetFrameBuffer());
    orvia::CPlayItem* item = canvas ? canvas->GetCurrentItem() : nullptr;
    if (!item)
        return false;
    item->SetPlayState(state, commit);
    return true;
}

// The current output switches to its alternate buffer `number` (-1: the
// next one); true when it switched. Commands ID_NEXT_ALTERNATE_BUFFER (the next) and ID_ALTERNATE_BUFFER_FIRST
// to ID_ALTERNATE_BUFFER_LAST (buffers 0 to 9).
bool CTimelineDoc::SwitchAlternateBuffer(int32_t number)
{
    orvia::IOutputChannelControl* control = GetOutputControl();
    const int32_t current = m_state->m_frameBuffers->GetCurrentNumber();
    if (!control || current < 0)
        return false;
    const bool switched = control->SwitchAlternateBuffer(current, number);
    CLogger::Instance().Log(3, "Main", switched ? "FB%d switched to alternate buffer %d"
                                                : "FB%d has no alternate buffer %d to switch to",
                            current, number);
    return switched;
}

// Copy and Cut: the current node's primitive can be copied; Delete: and
// the scene does not play.
bool CTimelineDoc::CanCopySelection()
{
    CNode* node = GetSelectedNode();
    const CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    return primitive && primitive->IsCopyable();
}

bool CTimelineDoc::CanDeleteSelection()
{
    const CSceneGraph* scene = GetCurrentScene();
    return CanCopySelection() && scene && !scene->IsRunning();
}

// The canvas frame's transport: to the first frame, to the scene's last
// end frame, or one second of frames on (back, never below frame 0).
void CTimelineDoc::GoToCanvasFrame(int32_t frame)
{
    CCurrentTime* time = orvia::Service<CCurrentTime>();
    if (!time)
        return;
    time->SetAnimationLength(nullptr, frame < 0 ? 0 : frame, false, nullptr);
}

void CTimelineDoc::StepCanvasSecond(bool forward)
{
    CCurrentTime* time = orvia::Service<CCurrentTime>();
    if (!time)
        return;
    // One second of frames: the rate plus a half, cut to a whole number.
    const int32_t second = static_cast<int32_t>(time->GetFramesPerSecond() + 0.5f);
    GoToCanvasFrame(time->GetCurrentFrame() + (forward ? second : -second));
}
