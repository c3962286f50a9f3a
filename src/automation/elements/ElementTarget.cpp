#include "automation/elements/ElementTarget.h"

#include "platform/dispatch/DispatchException.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "text/window/Window2D.h"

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
    if (m_primitiveOfNode || !m_primitive)
        return m_primitiveOfNode ? m_node->GetPrimitive() == m_primitive : true;
    // A picture inside a text window lives as long as the window embeds it:
    // once erased from the window it is freed while the node lives on.
    if (auto* window = dynamic_cast<CWindow2D*>(m_node->GetPrimitive()))
        return window->FindEmbeddedKey(m_primitive) >= 0;
    return true;
}

void CElementTarget::ThrowGone()
{
    ThrowMacroError(kTargetInvalidItem, QStringLiteral("The element no longer exists"));
}

} // namespace orvia::automation
