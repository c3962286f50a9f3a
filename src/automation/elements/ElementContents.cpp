#include "automation/elements/ElementContents.h"

#include "automation/elements/RowBasedElementProxy.h"
#include "automation/elements/Template3DProxy.h"
#include "platform/dispatch/DispatchObject.h"
#include "scene/graph/SceneGraph.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"

namespace orvia::automation {

namespace {

// The number that asks for the field being edited.
constexpr int32_t kContentsEditedField = -1;
constexpr int32_t kContentsRowSeparator = 13;

bool ContentsOfFieldElement(void* element, const void* target, QString* text)
{
    const CLegacyRowBased* field = element ? static_cast<CLegacy2DElement*>(element)->RowBased() : nullptr;
    if (!field || field == target)
        return false;
    *text = field->GetUnicodeText(true, kContentsRowSeparator);
    return true;
}

bool ContentsOfNumber(CSceneGraph* scene, int32_t number, const void* target, QString* text)
{
    void* element = nullptr;
    return scene && scene->FindSelectedTemplate(number, &element, nullptr)
           && ContentsOfFieldElement(element, target, text);
}

} // namespace

bool ContentsOf(const Variant& source, CSceneGraph* scene, const void* target, bool takesTemplates, QString* text)
{
    const Variant& value = source.IsByRef() && source.ByRef() ? *source.ByRef() : source;
    switch (value.BaseType()) {
    case VT_DISPATCH: {
        CDispatchObject* object = DispatchOf(value);
        if (auto* other = dynamic_cast<CRowBasedElementProxy*>(object)) {
            bool found = false;
            other->ReachField([&](CWindow2D&, CLegacyRowBased& field) {
                if (&field != target) {
                    *text = field.GetUnicodeText(true, kContentsRowSeparator);
                    found = true;
                }
            });
            return found;
        }
        auto* other3D = dynamic_cast<C3DTemplateProxy*>(object);
        if (!other3D || !takesTemplates)
            return false;
        bool itself = false;
        other3D->ReachElement([&](CPrimitive* primitive, CNode*) { itself = primitive == target; });
        return !itself && other3D->TemplateText(text);
    }
    case VT_BSTR: {
        void* element = nullptr;
        const QString name = value.String();
        return scene && !name.isEmpty() && scene->FindTemplateByName(name, &element, nullptr)
               && ContentsOfFieldElement(element, target, text);
    }
    case VT_I2:
    case VT_I4:
        return ContentsOfNumber(scene, static_cast<int32_t>(value.Int64()), target, text);
    default:
        return ContentsOfNumber(scene, kContentsEditedField, target, text);
    }
}

} // namespace orvia::automation
