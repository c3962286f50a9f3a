// A frame buffer's lookups of its messages: by play-item id, name, file,
// description and GUID over its two scene managers (the output first, then
// the canvas, or one of them by the search mode), the item the operator last
// selected, the play-map list, selection and removal, the scene tree's
// selection, the canvas message's cut-effect picture and first loop, the
// alternate view angle and the view angles' stored matrices, and the
// extraction of one field of a 720-pixel-wide picture.
//
// Each lookup uses the scene managers' own locking, so automation, touch and
// play threads may ask; nothing is created on the way, and a missing scene
// manager, item or scene answers null, false or 0.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "gl/CGL.h"
#include "output/ports/OutputDocument.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "scene/control/LoopPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace orvia {

namespace {

// The width of the pictures whose fields ExtractField takes apart.
constexpr int32_t kFieldLineWidth = 720;

// CSceneManager::FindItem's modes for the text lookups.
constexpr int32_t kLookupFindDescription = 1;
constexpr int32_t kLookupFindName = 2;
constexpr int32_t kLookupFindFile = 3;

// The managers a search mode looks in, in order (null entries skipped).
CPlayItem* LookupByMode(const CFrameBuffer& buffer, int32_t mode,
                        const std::function<CPlayItem*(CSceneManager&)>& find)
{
    CSceneManager* first = nullptr;
    CSceneManager* second = nullptr;
    switch (mode) {
    case CFrameBuffer::kSearchBoth:
        first = buffer.GetOutputSceneManager();
        second = buffer.GetCanvasSceneManager();
        break;
    case CFrameBuffer::kSearchOutput:
        first = buffer.GetOutputSceneManager();
        break;
    case CFrameBuffer::kSearchCanvas:
        first = buffer.GetCanvasSceneManager();
        break;
    default:
        return nullptr;
    }
    for (CSceneManager* manager : {first, second}) {
        if (CPlayItem* item = manager ? find(*manager) : nullptr)
            return item;
    }
    return nullptr;
}

} // namespace

// The output manager's item, else the canvas one's; null without one.
CPlayItem* CFrameBuffer::GetSceneByID(int32_t id) const
{
    return LookupByMode(*this, kSearchBoth, [id](CSceneManager& manager) { return manager.GetItemById(id); });
}

CPlayItem* CFrameBuffer::GetSceneByName(const QString& name, int32_t mode) const
{
    return LookupByMode(*this, mode,
                        [&](CSceneManager& manager) { return manager.FindItem(name, kLookupFindName); });
}

CPlayItem* CFrameBuffer::GetSceneByFilename(const QString& file, int32_t mode) const
{
    return LookupByMode(*this, mode,
                        [&](CSceneManager& manager) { return manager.FindItem(file, kLookupFindFile); });
}

CPlayItem* CFrameBuffer::GetSceneByDescription(const QString& text, int32_t mode) const
{
    return LookupByMode(*this, mode,
                        [&](CSceneManager& manager) { return manager.FindItem(text, kLookupFindDescription); });
}

CPlayItem* CFrameBuffer::GetSceneByGUID(const QString& text, int32_t findMode) const
{
    return LookupByMode(*this, kSearchBoth,
                        [&](CSceneManager& manager) { return manager.FindItem(text, findMode); });
}

// The current item of the manager the operator last selected in.
CPlayItem* CFrameBuffer::GetSelectedItem() const
{
    CSceneManager* output = GetOutputSceneManager();
    if (!output)
        return nullptr;
    CSceneManager* chosen = GetOutputSelected() ? output : GetCanvasSceneManager();
    return chosen ? chosen->GetCurrentItem() : nullptr;
}

// The play items in play-map order: the output's (when asked and there
// is one), else the canvas's.
void CFrameBuffer::GetSceneList(std::vector<CPlayItem*>& items, bool fromOutput) const
{
    items.clear();
    CSceneManager* output = GetOutputSceneManager();
    CSceneManager* chosen = fromOutput && output ? output : GetCanvasSceneManager();
    if (chosen)
        chosen->GetPlayMapItems(items);
}

bool CFrameBuffer::SelectSceneByName(CPlayItem* item, bool onOutput, bool notify)
{
    SetOutputSelected(onOutput);
    CSceneManager* manager = onOutput ? GetOutputSceneManager() : GetCanvasSceneManager();
    return manager && manager->SelectItem(item, notify);
}

bool CFrameBuffer::Data::RemoveCanvasItem(CPlayItem* item)
{
    CSceneManager* canvas = owner.GetCanvasSceneManager();
    return canvas && canvas->RemoveCurrentItem(item);
}

// The current buffer's document shows the item as its current scene;
// another buffer selects it on the side its play range is on.
void CFrameBuffer::SelectInSceneTree(CPlayItem* item)
{
    if (!item)
        return;
    if (IsCurrent()) {
        if (IOutputDocument* document = GetOutputDocument())
            document->SelectInSceneTree(*item);
        return;
    }
    // Another buffer: the side its play range is rendered on takes it.
    SelectSceneByName(item, item->GetRingBufferState() != 0, true);
}

CNode* CFrameBuffer::Data::FindCutEffectNode() const
{
    CSceneManager* canvas = owner.GetCanvasSceneManager();
    CSceneGraph* scene = canvas ? canvas->GetCurrentScene() : nullptr;
    return scene ? scene->FindFirstType21Node() : nullptr;
}

// The first enabled loop of the canvas message: its iterations, -1
// endless; 0 without one.
int32_t CFrameBuffer::GetLoopIterations() const
{
    CSceneManager* canvas = GetCanvasSceneManager();
    CSceneGraph* scene = canvas ? canvas->GetCurrentScene() : nullptr;
    CNode* loops = scene ? scene->GetLoopNode() : nullptr;
    auto* primitive = loops ? dynamic_cast<CLoopPrimitive*>(loops->GetPrimitive()) : nullptr;
    // The animation ends with the camera's node; a message without a
    // camera ends with its longest node (as the play's loop table has it).
    const CNode* reference = scene ? scene->GetReferenceNode() : nullptr;
    const int32_t length = reference ? reference->GetEndFrame() : (scene ? scene->GetMaxEndFrame() : 0);
    if (!primitive || length < 1)
        return 0;
    for (int32_t frame = 0; frame < length; ++frame) {
        const std::unique_ptr<LoopSpan> span = primitive->GetLoopAt(frame);
        if (!span || !span->enabled)
            continue;
        // An endless count (or one too large for the answer) is -1.
        const double count = std::trunc(span->iterations);
        return std::isfinite(count) && count >= 0.0 && count < 2147483647.0 ? static_cast<int32_t>(count) : -1;
    }
    return 0;
}

CViewAngle& CFrameBuffer::GetAltViewAngle()
{
    return GetViewAngle(static_cast<int32_t>(m_state->alternateViewAngle.load()));
}

uint32_t CFrameBuffer::GetAltViewAngleIndex() const
{
    return m_state->alternateViewAngle.load();
}

void CFrameBuffer::SetAltViewAngleIndex(uint32_t index)
{
    m_state->alternateViewAngle.store(index);
}

// The current view angle's stored matrices into `gl`.
void CFrameBuffer::Data::LoadViewAngleMatrix(CGL& gl)
{
    const CViewAngle& angle = owner.GetViewAngle(static_cast<int32_t>(owner.GetCurrentViewAngle()));
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadMatrixd(angle.GetModelView().data());
}

void CFrameBuffer::Data::LoadViewAngleProjection(CGL& gl)
{
    const CViewAngle& angle = owner.GetViewAngle(static_cast<int32_t>(owner.GetCurrentViewAngle()));
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadMatrixd(angle.GetProjection().data());
    gl.MatrixMode(GL_MODELVIEW);
}

void CFrameBuffer::Data::LoadViewAngleMatrices(CGL& gl)
{
    LoadViewAngleProjection(gl);
    LoadViewAngleMatrix(gl);
}

// Every second line of a 720-pixel-wide picture from `firstLine`, packed
// one after another; false for any other width.
bool CFrameBuffer::ExtractField(uint32_t* destination, const uint32_t* source, int32_t firstLine)
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // The lines are 720 pixels: a picture of any other width would be read
    // past its lines (narrower) or cut (wider).
    if (!destination || !source || height <= 0 || width != kFieldLineWidth || firstLine < 0)
        return false;
    const size_t lineBytes = static_cast<size_t>(kFieldLineWidth) * sizeof(uint32_t);
    uint32_t* out = destination;
    for (int32_t line = firstLine; line < height; line += 2) {
        std::memcpy(out, source + static_cast<size_t>(line) * kFieldLineWidth, lineBytes);
        out += kFieldLineWidth;
    }
    return true;
}

} // namespace orvia
