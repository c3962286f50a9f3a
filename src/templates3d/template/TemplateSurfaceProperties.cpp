// C3DTemplate: the per-surface property operations of the template. A
// setter reaches the characters the operator works on: with the caret past
// the whole text (or without glyphs) the caret character and every glyph,
// else the selected glyphs; the default character always comes last and
// its answer is the template's. A getter answers from one format
// character. A few ids are the template's own.

#include "templates3d/template/Template3D.h"

#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/CharacterPrimitive.h"

#include <array>

namespace {

// Property ids the template answers itself or treats on its own.
constexpr int32_t kPropertyTransparency = 5;
constexpr int32_t kPropertyMeshCount = 25;
constexpr int32_t kPropertyTextureName = 44;
constexpr int32_t kPropertyTilingMode = 47;

// Double ids that are the template's own surface settings, not its characters'.
bool IsTemplateOwnDouble(int32_t property)
{
    return (property >= 16 && property <= 20) || property == 45 || property == 46;
}

// Double ids after which the batched buffer takes the new look.
bool DoubleRefreshesBuffer(int32_t property)
{
    return property == 6 || property == 9 || property == 10 || (property >= 16 && property <= 21) ||
           property == 42 || property == 45 || property == 46;
}

} // namespace

bool C3DTemplate::SetsWholeText() const
{
    const CNode* node = GetOwnerNode();
    return SelectionReachesEnd() || !node || node->GetChildCount() == 0;
}

template <class Set>
bool C3DTemplate::ForwardSurfaceSetter(Set set)
{
    if (SetsWholeText()) {
        if (m_pCaretChar)
            set(*m_pCaretChar);
        if (const CNode* node = GetOwnerNode()) {
            for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
                if (CPrimitive* primitive = child->GetPrimitive())
                    set(*primitive);
            }
        }
    } else {
        for (CNode* selected = GetNextSelectedNode(nullptr); selected; selected = GetNextSelectedNode(selected)) {
            if (CPrimitive* primitive = selected->GetPrimitive())
                set(*primitive);
        }
    }
    return m_pDefaultChar ? set(*m_pDefaultChar) : false;
}

bool C3DTemplate::ForEachSurfaceTarget(const std::function<bool(CPrimitive&)>& set)
{
    return ForwardSurfaceSetter(set);
}

CCharacterPrimitive* C3DTemplate::FormatCharacterForReading() const
{
    if (m_bHasCaretChar && m_pCaretChar && SelectionReachesEnd())
        return m_pCaretChar.get();
    return m_pDefaultChar.get();
}

bool C3DTemplate::SetSurfaceDouble(int32_t property, int32_t surface, int32_t layer, double value)
{
    bool answer = false;
    if (IsTemplateOwnDouble(property)) {
        if (SetsWholeText() && m_pCaretChar)
            m_pCaretChar->SetSurfaceDouble(property, surface, layer, value);
        if (surface == 0) {
            for (int32_t index = 0; index < GetSurfaceCount(); ++index)
                CPrimitive::SetSurfaceDouble(property, index, layer, value);
        } else {
            CPrimitive::SetSurfaceDouble(property, surface - 1, layer, value);
        }
        answer = true;
    } else {
        answer = ForwardSurfaceSetter(
            [&](CPrimitive& target) { return target.SetSurfaceDouble(property, surface, layer, value); });
    }
    if (DoubleRefreshesBuffer(property))
        UpdateVBOs(true);
    return answer;
}

bool C3DTemplate::GetSurfaceDouble(int32_t property, int32_t surface, int32_t layer, double* value)
{
    if (!value)
        return false;
    if (property == kPropertyTransparency) {
        CNode* node = GetOwnerNode();
        CAnimationState* state = node ? node->GetAnimationState(GetCurrentFrame(), 0, true) : nullptr;
        *value = state ? state->GetAttribute(static_cast<int32_t>(orvia::attr::Transparency), false) : 0.0;
        return true;
    }
    if (IsTemplateOwnDouble(property))
        return CPrimitive::GetSurfaceDouble(property, surface > 0 ? surface - 1 : 0, layer, value);
    CCharacterPrimitive* format = FormatCharacterForReading();
    return format && format->GetSurfaceDouble(property, surface, layer, value);
}

bool C3DTemplate::SetSurfaceInt(int32_t property, int32_t surface, int32_t layer, int32_t value)
{
    if (property == kPropertyTilingMode) {
        SetTilingMode(value);
        return true;
    }
    return ForwardSurfaceSetter(
        [&](CPrimitive& target) { return target.SetSurfaceInt(property, surface, layer, value); });
}

bool C3DTemplate::GetSurfaceInt(int32_t property, int32_t surface, int32_t layer, int32_t* value)
{
    if (!value)
        return false;
    if (property == kPropertyTilingMode) {
        *value = m_nTilingMode;
        return true;
    }
    if (property == kPropertyMeshCount) {
        int32_t sum = 0;
        if (const CNode* node = GetOwnerNode()) {
            for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
                CPrimitive* primitive = child->GetPrimitive();
                int32_t count = 0;
                if (primitive && primitive->GetTypeId() == orvia::ptype::Character3D &&
                    primitive->GetSurfaceInt(property, surface, layer, &count))
                    sum += count;
            }
        }
        *value = sum;
        return true;
    }
    CCharacterPrimitive* format = FormatCharacterForReading();
    return format && format->GetSurfaceInt(property, surface, layer, value);
}

bool C3DTemplate::SetSurfaceBool(int32_t property, int32_t surface, int32_t layer, bool value)
{
    const bool answer = ForwardSurfaceSetter(
        [&](CPrimitive& target) { return target.SetSurfaceBool(property, surface, layer, value); });
    UpdateVBOs(true);
    return answer;
}

bool C3DTemplate::GetSurfaceBool(int32_t property, int32_t surface, int32_t layer, bool* value)
{
    CCharacterPrimitive* format = FormatCharacterForReading();
    return value && format && format->GetSurfaceBool(property, surface, layer, value);
}

bool C3DTemplate::SetSurfaceStringW(int32_t property, int32_t surface, int32_t layer, const QString& value)
{
    const bool answer = ForwardSurfaceSetter(
        [&](CPrimitive& target) { return target.SetSurfaceStringW(property, surface, layer, value); });
    UpdateVBOs(true);
    return answer;
}

bool C3DTemplate::SetSurfaceString(int32_t property, int32_t surface, int32_t layer, const std::string& value)
{
    return SetSurfaceStringW(property, surface, layer, QString::fromLocal8Bit(value.c_str()));
}

bool C3DTemplate::GetSurfaceStringW(int32_t property, int32_t surface, int32_t layer, QString* value)
{
    CCharacterPrimitive* format =
        property == kPropertyTextureName ? m_pDefaultChar.get() : FormatCharacterForReading();
    return value && format && format->GetSurfaceStringW(property, surface, layer, value);
}

bool C3DTemplate::SetSurfaceBlock(int32_t property, int32_t surface, int32_t layer, const void* data, uint32_t size)
{
    return ForwardSurfaceSetter(
        [&](CPrimitive& target) { return target.SetSurfaceBlock(property, surface, layer, data, size); });
}

bool C3DTemplate::GetSurfaceBlock(int32_t property, int32_t surface, int32_t layer, void* data, uint32_t* size)
{
    CCharacterPrimitive* format = FormatCharacterForReading();
    return format && format->GetSurfaceBlock(property, surface, layer, data, size);
}
