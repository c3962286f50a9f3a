#include "automation/elements/ElementTarget.h"

#include "platform/dispatch/DispatchException.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

namespace orvia::automation {

namespace {
constexpr uint16_t kTargetInvalidItem = 0xF200;
}

CElementTarget::CElementTarget(CPrimitive* primitive, CNode* node)
    : m_primitive(primitive), m_node(node ? node : (primitive ? primitive->GetOwnerNode() : nullptr))
{
    if (!m_node)
        return;
    m_primitiveOfNode = primitive && m_node->GetPrimitive() == primitive;
    m_alive = m_node->GetLivenessToken();
}

bool CElementTarget::IsIntact() const
{
    // Only reached under the live token, so the node may be read.
    return !m_primitiveOfNode || m_node->GetPrimitive() == m_primitive;
}

void CElementTarget::ThrowGone()
{
    ThrowMacroError(kTargetInvalidItem, QStringLiteral("The element no longer exists"));
}

} // namespace orvia::automation
