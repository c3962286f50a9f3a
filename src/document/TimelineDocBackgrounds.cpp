// The canvas background set or replaced through the history: the colour
// background object and the image of the current scene, each change a
// background undo event unless the caller asks for none (the events' own
// put-backs ask for none); and the back image a controlling client shows
// behind the canvas.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/CanvasHints.h"
#include "document/message/MessageEntry.h"
#include "document/message/StoredBackground.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoSetBkg.h"
#include "objects2d/2DObjectPrimitive.h"
#include "scene/primitive/Primitive.h"

#include <utility>

namespace {

int32_t CanvasBackgroundKind(const CPrimitive* background)
{
    if (const auto* colour = dynamic_cast<const orvia::CStoredBackground*>(background))
        return colour->GetBackgroundKind();
    if (dynamic_cast<const C2DObjectPrimitive*>(background))
        return CUndoSetBkg::kKindImage;
    return CUndoSetBkg::kKindNone;
}

} // namespace

// ISceneBackgroundSource: the raster the scene's message is made for
// (its canvas standard), the background's kind as its number, and the
// background picture; false without a scene.
bool CTimelineDoc::GetSceneBackground(const CSceneGraph* scene, orvia::SceneBackgroundRecord* record) const
{
    // The look-ups make the scene's record when it has none yet: logically
    // a read.
    auto& self = const_cast<CTimelineDoc&>(*this);
    CSceneGraph* target = self.SceneOr(const_cast<CSceneGraph*>(scene));
    if (!target || !record)
        return false;
    const orvia::MessageEntry& entry = self.GetMessageEntry(target);
    record->number = CanvasBackgroundKind(entry.background.get());
    record->width = entry.canvas.width;
    record->height = entry.canvas.height;
    record->aspectNumerator = entry.canvas.aspectNumerator;
    record->aspectDenominator = entry.canvas.aspectDenominator;
    record->image = dynamic_cast<const C2DObjectPrimitive*>(entry.background.get());
    return true;
}

// The scene's background taken out (the scene then has none).
std::unique_ptr<CPrimitive> CTimelineDoc::TakeBackgroundPrimitive(CSceneGraph* scene)
{
    scene = SceneOr(scene);
    return scene ? std::move(GetMessageEntry(scene).background) : nullptr;
}

// The current scene's background becomes the colour background object
// (null: none), resp. the image; unless `noUndo`, as a background undo
// event in the history.
void CTimelineDoc::ReplaceBackground(std::unique_ptr<CPrimitive> colourBackground, bool noUndo)
{
    const int32_t newKind = CanvasBackgroundKind(colourBackground.get());
    ChangeCanvasBackground(std::move(colourBackground), newKind, QString(), noUndo);
}

void CTimelineDoc::SetBackground(std::unique_ptr<CPrimitive> image, bool noUndo)
{
    const int32_t newKind = image ? CUndoSetBkg::kKindImage : CUndoSetBkg::kKindNone;
    const QString name = image ? image->GetObjectName() : QString();
    ChangeCanvasBackground(std::move(image), newKind, name, noUndo);
}

// The current scene's background becomes `background` (of kind `newKind`),
// recorded as a background undo event unless `noUndo`.
void CTimelineDoc::ChangeCanvasBackground(std::unique_ptr<CPrimitive> background, int32_t newKind,
                                          const QString& name, bool noUndo)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return;
    CPrimitive* old = GetBackgroundPrimitive(scene);
    m_state->m_backgroundKind = CanvasBackgroundKind(old);
    if (noUndo) {
        SetBackgroundPrimitive(std::move(background), false, scene);
    } else {
        auto* event = new CUndoSetBkg(CUndoSetBkg::kTargetCanvas, nullptr, m_state->m_backgroundKind, old, newKind,
                                      std::move(background), name);
        event->Finish();
        m_state->m_undo->Add(event);
    }
    SetModified(true);
}

// The picture a controlling client shows behind the canvas of every
// scene (its screen, when it switches to advanced mode); not stored
// with the message. Null for none; a new one refreshes the views.
void CTimelineDoc::SetBackImage(std::shared_ptr<C2DObjectPrimitive> image)
{
    m_state->m_backImage = std::move(image);
    UpdateAllViews(nullptr, orvia::hint::kRefresh, nullptr);
}
