#include "document/undo/UndoAttributeChange.h"

#include "document/TimelineDoc.h"
#include "document/ports/CurrentSurface.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <string>

namespace {

int32_t CurrentSurface()
{
    const orvia::ICurrentSurface* surface = orvia::Service<orvia::ICurrentSurface>();
    const int32_t index = surface ? surface->GetCurrentSurface() : 0;
    return index > 0 ? index : 0;
}

bool IsTextureParameter(int32_t parameter)
{
    return (parameter >= 16 && parameter <= 20) || parameter == 45 || parameter == 46;
}

// The parameter that names a surface.
constexpr int32_t kSurfaceNameParameter = 37;
// Visibility changes are announced as this attribute.
constexpr int32_t kVisibilityAttribute = 12;

} // namespace

CUndoAttributeChange::Group CUndoAttributeChange::GroupOf(int32_t parameter)
{
    switch (parameter) {
    case kVisibility:
        return {"Change visibility", ValueKind::Visibility};
    case 0:
    case 1:
    case 2:
    case 3:
    case 28:
        return {"Change 3D font parameter", ValueKind::Double};
    case 4:
    case 6:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 45:
    case 46:
        return {"Change texture parameter", ValueKind::Double};
    case 7:
    case 8:
    case 12:
    case 23:
        return {"Change surface parameter", ValueKind::Byte};
    case 9:
    case 41:
    case 42:
        return {"Change surface parameter", ValueKind::Long};
    case 10:
        return {"Change color", ValueKind::Double};
    default:
        return {"", ValueKind::None};
    }
}

CUndoAttributeChange::CUndoAttributeChange(int32_t parameter, int32_t subIndex, CNode* node)
    : CUndoEvent(node), m_subIndex(subIndex), m_parameter(parameter), m_channel(CurrentSurface())
{
    m_operation = QString::fromLatin1(GroupOf(parameter).operation);
    m_before = Read(m_channel);
    UpdateName();
}

CUndoAttributeChange::Value CUndoAttributeChange::Read(int32_t channel) const
{
    CNode* node = GetNode();
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive)
        return {};
    switch (GroupOf(m_parameter).kind) {
    case ValueKind::Visibility:
        return static_cast<uint8_t>(primitive->IsVisible() ? 1 : 0);
    case ValueKind::Byte: {
        bool value = false;
        if (primitive->GetSurfaceBool(m_parameter, m_subIndex, channel, &value))
            return static_cast<uint8_t>(value ? 1 : 0);
        return {};
    }
    case ValueKind::Long: {
        int32_t value = 0;
        if (primitive->GetSurfaceInt(m_parameter, m_subIndex, channel, &value))
            return value;
        return {};
    }
    case ValueKind::Double: {
        double value = 0.0;
        if (primitive->GetSurfaceDouble(m_parameter, m_subIndex, channel, &value))
            return value;
        return {};
    }
    case ValueKind::None:
        break;
    }
    return {};
}

bool CUndoAttributeChange::Finish()
{
    CNode* node = GetNode();
    if (!node || !node->GetPrimitive())
        return false;
    Value after = Read(m_channel);
    if (!std::holds_alternative<std::monostate>(after))
        m_after = after;
    return m_after != m_before;
}

bool CUndoAttributeChange::ApplyValue(const Value& value)
{
    CNode* node = GetNode();
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive)
        return false;
    const int32_t surface = m_channel;
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    if (m_parameter == kVisibility) {
        if (const auto* visible = std::get_if<uint8_t>(&value))
            primitive->SetVisible(*visible != 0, 1);
        if (document)
            AnnounceAttribute(node, kVisibilityAttribute);
        return true;
    }
    if (const auto* byte = std::get_if<uint8_t>(&value))
        primitive->SetSurfaceBool(m_parameter, m_subIndex, surface, *byte != 0);
    else if (const auto* number = std::get_if<int32_t>(&value))
        primitive->SetSurfaceInt(m_parameter, m_subIndex, surface, *number);
    else if (const auto* real = std::get_if<double>(&value))
        primitive->SetSurfaceDouble(m_parameter, m_subIndex, surface, *real);
    if (document && document->GetSelectedNode() == node) {
        const int32_t attribute =
            IsTextureParameter(m_parameter)
                ? CPrimitive::ToSurfaceAttributeId(CPrimitive::MakeSurfaceTextureAttributeId(m_subIndex, surface),
                                                   m_parameter)
                : m_parameter;
        AnnounceAttribute(node, attribute);
    }
    return true;
}

void CUndoAttributeChange::UpdateName()
{
    QString name;
    if (m_parameter < 0) {
        name = m_operation + QStringLiteral(" for ");
    } else {
        name = m_operation + QStringLiteral(" of ");
        CNode* node = GetNode();
        CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
        std::string surfaceName;
        if (primitive && primitive->GetSurfaceString(kSurfaceNameParameter, m_subIndex, m_channel, &surfaceName) &&
            !surfaceName.empty())
            name += QString::fromStdString(surfaceName) + QStringLiteral(" for ");
    }
    const CNode* node = GetNode();
    SetName(name + (node ? QString::fromStdString(node->GetName()) : QString()));
}
