// CFrameBufferObject: the element whose picture the object caches, and the
// tests that tell a cached picture from a stale one.

#include "output/compositor/FrameBufferObject.h"

#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

namespace orvia {

void CFrameBufferObject::SetSource(CNode* node)
{
    if (node != m_source) {
        if (node)
            node->AddRef("CFrameBufferObject::SetSource");
        CNode* previous = m_source;
        m_source = node;
        if (previous)
            previous->Release("CFrameBufferObject::SetSource");
    }
    const CPrimitive* primitive = m_source ? m_source->GetPrimitive() : nullptr;
    m_stamps = primitive ? std::array<int32_t, 2>{primitive->GetCurrentFrame(), primitive->GetCurrentField()}
                         : std::array<int32_t, 2>{-1, -1};
}

bool CFrameBufferObject::TemplateReportsChange(const CPrimitive& primitive)
{
    (void)primitive;
    return true;
}

bool CFrameBufferObject::IsStale(const CNode* node) const
{
    const CPrimitive* source = m_source ? m_source->GetPrimitive() : nullptr;
    if (!source)
        return true;
    if (source->GetTypeId() == kTemplateTypeId && !TemplateReportsChange(*source) && m_stamps[0] != -1 &&
        m_stamps[1] != -1)
        return false;
    return node != m_source || source->GetCurrentFrame() != m_stamps[0] ||
           source->GetCurrentField() != m_stamps[1];
}

bool CFrameBufferObject::IsCurrent(const CPrimitive* primitive) const
{
    if (!m_source)
        return false;
    const CPrimitive* source = m_source->GetPrimitive();
    if (!source || source->GetTypeId() != kTemplateTypeId || !TemplateReportsChange(*source))
        return true;
    return primitive && primitive->GetCurrentFrame() == m_stamps[0] && primitive->GetCurrentField() == m_stamps[1];
}

} // namespace orvia
