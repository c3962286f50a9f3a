#include "automation/elements/ElementContents.h"

#include "automation/elements/RowBasedElementProxy.h"
#include "automation/elements/Template3DProxy.h"
#include "platform/dispatch/DispatchObject.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/Window2D.h"

namespace orvia::automation {

namespace {

// The text of a node's element: a 3D template's, a text window's first field's.
bool NodeContents(const CNode* node, QString* text)
{
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (auto* textTemplate = dynamic_cast<C3DTemplate*>(primitive)) {
        *text = textTemplate->GetText();
        return true;
    }
    if (auto* window = dynamic_cast<CWindow2D*>(primitive)) {
        constexpr int32_t kFirstField = 1;
        if (CLegacyRowBased* field = window->LegacyWindow().DisplayData().ElementList().GetTextRegionPtr(kFirstField)) {
            *text = field->GetUnicodeText(true, 13);
            return true;
        }
    }
    return false;
}

} // namespace

bool ContentsOf(const Variant& source, CSceneGraph& scene, QString* text)
{
    const Variant& value = source.IsByRef() && source.ByRef() ? *source.ByRef() : source;
    switch (value.BaseType()) {
    case VT_DISPATCH: {
        CDispatchObject* object = DispatchOf(value);
        if (auto* field = dynamic_cast<CRowBasedElementProxy*>(object))
            return field->FieldText(text);
        if (auto* other = dynamic_cast<C3DTemplateProxy*>(object))
            return other->TemplateText(text);
        return false;
    }
    case VT_BSTR: {
        const QString name = value.String();
        return !name.isEmpty() && NodeContents(scene.FindNodeW(name, nullptr), text);
    }
    case VT_I2:
    case VT_I4:
        return NodeContents(scene.GetNodeById(static_cast<int32_t>(value.Int64())), text);
    default:
        return false;
    }
}

} // namespace orvia::automation
