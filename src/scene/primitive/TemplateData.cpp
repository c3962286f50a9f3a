#include "scene/primitive/TemplateData.h"

#include "scene/node/Node.h"
#include "scene/ports/TemplateFieldRoles.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/safety/LivenessToken.h"

CTemplateData::CTemplateData(CNode* node, CPrimitive* primitive, CLegacyRowBased* field, int32_t index)
    : m_primitive(primitive), m_field(field), m_index(index), m_node(node)
{
    if (primitive) {
        m_externalUpdate = primitive->GetExternalUpdate() != 0;
        m_remoteUpdate = primitive->GetRemoteUpdate() != 0;
    }
    if (node) {
        m_name = node->GetNodeName();
        m_nodeToken = node->GetLivenessToken();
        m_hadNode = true;
    }
}

CTemplateData::CTemplateData(CNode* node, CPrimitive* window, orvia::ITemplateFieldRole& field, int32_t index)
    : m_primitive(window), m_field(field.GetRowBasedField()), m_fieldRole(&field), m_index(index), m_node(node),
      m_externalUpdate(field.TakesExternalFieldUpdates()), m_remoteUpdate(field.TakesRemoteFieldUpdates()),
      m_name(field.GetTemplateFieldName())
{
    if (node) {
        m_nodeToken = node->GetLivenessToken();
        m_hadNode = true;
    }
}

void CTemplateData::SetUpdateFlags(bool external, bool remote)
{
    m_externalUpdate = external;
    m_remoteUpdate = remote;
}

int32_t CTemplateData::GetType() const
{
    if (m_primitive) {
        return m_primitive->GetTypeId();
    }
    return m_field || m_fieldRole ? orvia::ptype::TextWindow : 0;
}

QString CTemplateData::GetObjectName() const
{
    if (m_fieldRole) {
        return m_fieldRole->GetTemplateFieldIdentity();
    }
    if (m_primitive) {
        return m_primitive->GetObjectName();
    }
    if (m_node && m_node->GetPrimitive()) {
        return m_node->GetPrimitive()->GetObjectName();
    }
    return {};
}

QString CTemplateData::GetDisplayName() const
{
    if (m_fieldRole) {
        QString text = m_fieldRole->GetTemplateFieldText();
        if (m_node) {
            text += QStringLiteral(" {%1} ").arg(m_node->GetNodeName());
        }
        return text;
    }
    return m_node ? m_node->GetNodeName() : m_name;
}

bool CTemplateData::IsNodeAlive() const
{
    if (!m_hadNode) {
        return false;
    }
    const std::shared_ptr<orvia::LivenessToken> token = m_nodeToken.lock();
    return token && token->IsAlive();
}
