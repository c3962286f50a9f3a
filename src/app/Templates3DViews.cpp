#include "app/Templates3DViews.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "views/MfcglView.h"

#include <memory>

namespace orvia {

C3DTemplate* CTemplates3DViews::TemplateOfNode(CNode& node)
{
    return C3DTemplate::FromNode(&node);
}

bool CTemplates3DViews::HitTextArea(C3DTemplate& active, int32_t x, int32_t y)
{
    return active.HitsTextArea(x, y);
}

int32_t CTemplates3DViews::ReplaceFont(CSceneGraph& scene, const EFFPAR& effects, const LOGFONTA& font)
{
    int32_t changed = 0;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive || primitive->GetTypeId() != ptype::Template3D)
            continue;
        auto* target = static_cast<C3DTemplate*>(primitive);
        if (!target->GetEffectRecord().SameGuid(effects))
            continue;
        target->ApplyDefaultFont(font);
        ++changed;
    }
    return changed;
}

bool CTemplates3DViews::ShiftTemplateRow(C3DTemplate& active, int32_t direction, bool withFollowingLines)
{
    return active.NudgeLine(direction, withFollowingLines);
}

bool CTemplates3DViews::NudgeTemplate(C3DTemplate& active, int32_t code)
{
    return active.NudgeByKeyDefault(code);
}

bool CTemplates3DViews::TypeIntoTemplate(C3DTemplate& active, char16_t key)
{
    return active.TypeKey(key);
}

bool CTemplates3DViews::InsertImage(C3DTemplate& active, const QString& path)
{
    return active.InsertImage(path);
}

bool CTemplates3DViews::InsertMovie(C3DTemplate& active, const QString& path, double aspect)
{
    return active.InsertMovie(path, aspect);
}

bool CTemplates3DViews::PickTemplateGlyph(C3DTemplate& active, CNode& glyph)
{
    if (active.IsKeepingSelection())
        return false;
    const bool removed = active.IsNodeSelected(&glyph) && active.RemoveSelectedNode(&glyph);
    if (!removed && !active.AddSelectedNode(&glyph))
        return false;   // not one of the template's glyph nodes
    if (!active.IsSelectionEmpty()) {
        active.SyncSelectionFromNodes();
        return true;
    }
    // The last picked glyph left: the caret stays at its character.
    const auto* character = dynamic_cast<const CCharacterPrimitive*>(glyph.GetPrimitive());
    const CRichTextGlyph* placed = character ? character->GetGlyph() : nullptr;
    const CRichTextChar* c = placed ? placed->GetChar() : nullptr;
    const int32_t index = c ? c->GetIndex() : 0;
    active.SelectRange(index, index);
    return true;
}

bool CTemplates3DViews::InsertTemplate(CMfcglView& view, CSceneGraph& scene, int32_t kind)
{
    if (view.GetCurrentScene() != &scene)
        return false;
    auto made = std::make_unique<C3DTemplate>(kind);
    C3DTemplate* active = made.get();
    return view.InsertTemplateObject(std::move(made), active, kind);
}

} // namespace orvia
