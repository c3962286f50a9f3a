// The pause and loop tables of the next play, rebuilt from the canvas
// message before each preload, and the two forms of the pause check (the
// per-frame poll of a back-end's play loop and the blocking wait).
//
// Pauses come from the keys of "PauseEnabled" on the message's "Pauses"
// node and on its text windows; each key that enables a pause gives one
// entry at its absolute frame (the key's frame plus its transformation's
// start). The table is kept in frame order. Loops come from the "Loops"
// node: each enabled loop is listed once, from its first frame to its last.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/playout/PauseCheck.h"
#include "output/ports/GpiPauses.h"
#include "output/scenes/SceneManager.h"
#include "platform/log/Logger.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/control/LoopPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <cmath>
#include <functional>

namespace orvia {

namespace {

constexpr int32_t kPauseDelay = 2;
constexpr int32_t kPauseGpi = 3;
constexpr int32_t kPauseGpiAction = 5;

// The argument a pause of the kind keeps (delays and GPIs only).
int32_t PauseArgument(int32_t kind, int32_t timeout)
{
    return kind == kPauseDelay || kind == kPauseGpi ? timeout : 0;
}

// Calls `visit` with the absolute frame and the truncated "PauseEnabled"
// value of every key of the node's active transformation.
void ForEachPauseKey(CNode& node, const std::function<void(int32_t, int32_t)>& visit)
{
    CTransformation* transformation = node.GetTransformation();
    if (!transformation) {
        return;
    }
    const int32_t origin = transformation->GetStart();
    for (int32_t key = transformation->GetFirstKeyFrame(attr::PauseEnabled); key >= 0;
         key = transformation->GetNextKeyFrame(attr::PauseEnabled, key)) {
        const int32_t frame = origin + key;
        int32_t enabled = 0;
        if (node.GetPauseInfo(frame, &enabled, nullptr, nullptr)) {
            visit(frame, enabled);
        }
    }
}

bool AcceptsPauses(const CPrimitive* primitive)
{
    return primitive && primitive->IsAttributeAvailable(attr::PauseEnabled, nullptr);
}

} // namespace

// Rebuild the pause and loop tables from the canvas message: the
// "Pauses" node's keys and the text windows' pause keys (in frame
// order), and the loops of the "Loops" node. The control nodes are
// looked up, never made: a message without them gets empty tables.
bool CFrameBuffer::BuildPause(std::list<PauseEntry>& table)
{
    table.clear();
    CSceneGraph* scene = GetScene();
    if (!scene) {
        return true;
    }
    const CFrameBuffer* root = GetCloneParent() ? GetCloneParent() : this;
    const int32_t cue = root->GetCueFrame();
    const bool fromCue = GetStartFromCue();
    const IGpiPauses* gpi = Service<IGpiPauses>();
    if (CNode* pauses = scene->GetPauseNode()) {
        if (!AcceptsPauses(pauses->GetPrimitive())) {
            return true;
        }
        ForEachPauseKey(*pauses, [&](int32_t frame, int32_t enabled) {
            if (enabled == 0 || (fromCue && frame < cue)) {
                return;
            }
            int32_t kind = 1;
            int32_t timeout = 0;
            pauses->GetPauseInfo(frame, nullptr, &kind, &timeout);
            PauseEntry entry{kind, PauseArgument(kind, timeout), frame, false};
            if (kind == kPauseGpi && gpi && gpi->IsActionPin(timeout)) {
                entry.kind = kPauseGpiAction;
            }
            table.push_back(entry);
        });
    }
    // Text windows: the kind and argument of a window's pauses are those it
    // holds at frame 0; its keys place them.
    for (CPrimitive* window = scene->GetNextTextWindow(nullptr, false); window;
         window = scene->GetNextTextWindow(window, false)) {
        CNode* node = window->GetOwnerNode();
        if (!node || !AcceptsPauses(window)) {
            continue;
        }
        int32_t kind = 1;
        int32_t timeout = 0;
        node->GetPauseInfo(0, nullptr, &kind, &timeout);
        ForEachPauseKey(*node, [&](int32_t frame, int32_t enabled) {
            // A key at frame 0 pauses only with the values 1 and 5.
            const bool pauses = frame == 0 ? (enabled == 1 || enabled == 5) : enabled != 0;
            if (!pauses) {
                return;
            }
            CLogger& log = CLogger::Instance();
            if (log.IsEnabled()) {
                log.Log(1, "Soft Type-on", "BuildPause at frame %d", frame);
            }
            CPauseCheck::InsertOrdered(table, PauseEntry{kind, PauseArgument(kind, timeout), frame, false});
        });
    }
    return false;
}

void CFrameBuffer::BuildLoops(std::vector<LoopEntry>& table)
{
    // Always emptied: the loops of an earlier message never reach this play.
    table.clear();
    CSceneGraph* scene = GetScene();
    if (!scene) {
        return;
    }
    // The animation ends with the camera's node; a message without a
    // camera ends with its longest node.
    CNode* reference = scene->GetReferenceNode();
    const int32_t last = reference ? reference->GetEndFrame() : scene->GetMaxEndFrame();
    CNode* loops = scene->GetLoopNode();
    auto* primitive = loops ? dynamic_cast<CLoopPrimitive*>(loops->GetPrimitive()) : nullptr;
    if (!primitive || last <= 0) {
        return;
    }
    for (int32_t frame = 0; frame < last;) {
        const std::unique_ptr<LoopSpan> span = primitive->GetLoopAt(frame);
        if (!span || !span->enabled || span->end < frame) {
            ++frame;
            continue;
        }
        // An endless loop (or one too long to count) is -1.
        const double count = std::trunc(span->iterations);
        const int32_t iterations = std::isfinite(count) && count >= 0.0 && count < 2147483647.0
                                       ? static_cast<int32_t>(count)
                                       : -1;
        table.push_back(LoopEntry{iterations, span->start, span->end});
        frame = span->end + 1;
    }
}

void CFrameBuffer::Data::ClearPlayTables()
{
    pauseTable.clear();
    loopTable.clear();
}

// The per-frame pause entry of a back-end's play loop (the polling
// form): true when no pause holds.
bool CFrameBuffer::PollPause(const PauseEntry* entry)
{
    return m_state->pauseCheck->Poll(entry);
}

// Services one pause and blocks until it is over (the blocking form):
// a key or GPI pause waits, polling every 3 ms, until it is released,
// its GPI fires or the play is cancelled; a delay counts one frame a
// call (false while frames remain); a held pause answers false at once.
bool CFrameBuffer::Data::CheckPause(const PauseEntry* entry)
{
    if (!entry) {
        return true;
    }
    return pauseCheck->Wait(*entry);
}

// CheckPause on `buffer` (true at once without one); a cancelled play
// also asks the back-end's cancel hook.
bool CFrameBuffer::WaitPause(const PauseEntry* entry, CFrameBuffer* buffer)
{
    if (!buffer) {
        return true;
    }
    const bool over = buffer->m_state->CheckPause(entry);
    if (buffer->IsCancelRequested()) {
        buffer->OnPauseWaitCancelled();
    }
    return over;
}

} // namespace orvia
