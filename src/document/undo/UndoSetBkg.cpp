#include "document/undo/UndoSetBkg.h"

#include "document/TimelineDoc.h"
#include "document/ports/CanvasUndoView.h"
#include "document/ports/DocumentView.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "text/window/Window2D.h"

CUndoSetBkg::CUndoSetBkg(int32_t target, CNode* node, int32_t oldKind, CPrimitive* oldBackground, int32_t newKind,
                         std::unique_ptr<CPrimitive> newBackground, const QString& imageName)
    : CUndoEvent(node, kKindSetBkg), m_target(target), m_imageSlot(newKind == kKindImage || (newKind == kKindNone && oldKind == kKindImage))
{
    m_old.kind = oldKind;
    m_old.object = oldBackground;
    m_new.kind = newKind;
    m_new.object = newBackground.get();
    m_new.owned = std::move(newBackground);
    BuildName(imageName);
}

CUndoSetBkg::~CUndoSetBkg() = default;

void CUndoSetBkg::BuildName(const QString& imageName)
{
    const bool adds = m_new.object != nullptr;
    if (m_target == kTargetCanvas) {
        if (m_imageSlot)
            SetName(adds ? QStringLiteral("Set Canvas Background: ") + imageName
                         : QStringLiteral("Clear Canvas Background"));
        else
            SetName(adds ? QStringLiteral("Set Canvas Solid/Ramp Color Background")
                         : QStringLiteral("Clear Canvas Solid/Ramp Color Background"));
        return;
    }
    const CNode* node = GetNode();
    if (!node)
        return;
    if (m_target != kTargetTemplate && m_target != kTargetWindow) {
        SetName(QStringLiteral("ERROR"));
        return;
    }
    QString name = QString::fromStdString(node->GetName()) +
                   (adds ? QStringLiteral(": Set background") : QStringLiteral(": Clear background"));
    if (m_target == kTargetTemplate)
        name += QStringLiteral(" in template");
    if (adds)
        name += m_imageSlot ? QStringLiteral(": ") + imageName : QStringLiteral(": Solid/Ramp Color");
    SetName(name);
}

bool CUndoSetBkg::Undo()
{
    m_applied = false;
    return Apply(m_old, m_new);
}

bool CUndoSetBkg::Redo()
{
    m_applied = true;
    return Apply(m_new, m_old);
}

bool CUndoSetBkg::Apply(Side& in, Side& out)
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    if (!document)
        return false;
    bool applied = false;
    if (m_target == kTargetCanvas) {
        // The objects that change places may free GL objects: the canvas
        // context is lent for it, and let go again when it was lent here.
        orvia::IDocumentView* view = document->GetMfcglView();
        const bool wasCurrent = view && view->IsContextCurrent();
        document->MakeCanvasContextCurrent();
        applied = ApplyToCanvas(in, out);
        if (view && !wasCurrent && view->IsContextCurrent())
            view->ReleaseContext();
    } else if (m_target == kTargetWindow) {
        CNode* node = GetNode();
        if (auto* window = node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr)
            applied = ApplyToWindow(*window, in, out);
    }
    // A template's background is not kept by the event: nothing is applied.
    if (applied) {
        if (auto* view = dynamic_cast<orvia::ICanvasUndoView*>(document->GetMfcglView()))
            view->RepaintCanvas();
    }
    return applied;
}

bool CUndoSetBkg::ApplyToCanvas(Side& in, Side& out)
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    if (!document->GetCurrentScene())
        return false;
    std::unique_ptr<CPrimitive> taken = document->TakeBackgroundPrimitive();
    // A background that came since without an event is replaced like by any
    // setter; the event's own goes back to the event.
    if (taken.get() == out.object)
        out.owned = std::move(taken);
    document->SetBackgroundPrimitive(std::move(in.owned), true);
    document->SetModified(true);
    return true;
}

bool CUndoSetBkg::ApplyToWindow(CWindow2D& window, Side& in, Side& out)
{
    // The side going out returns to the event when the window owned it.
    out.owned = window.ReleaseBackgroundObject(out.object);
    CPrimitive* object = in.owned ? window.AdoptBackgroundObject(std::move(in.owned)) : in.object;
    if (m_imageSlot)
        window.SetBackgroundImage(object);
    else
        window.SetBackground(object, in.kind);
    // Only the window's look changed: its templates keep their text.
    window.MarkAppearanceChanged();
    if (CTimelineDoc* document = orvia::Service<CTimelineDoc>())
        document->SetModified(true);
    return true;
}

bool CUndoSetBkg::Matches(int32_t categories) const
{
    if (m_target == kTargetCanvas)
        return (categories & kCategoryBackground) != 0;
    return GetNode() && MatchesNodeCategories(categories);
}
