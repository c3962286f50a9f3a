#include "xmltemplates/builder/TemplateLevels.h"

#include "xmltemplates/builder/TemplateContents.h"

namespace orvia::xmltemplates {

CTempFrameBuffer::CTempFrameBuffer() = default;
CTempFrameBuffer::~CTempFrameBuffer() = default;

CTempScene::CTempScene(CTempFrameBuffer* frameBuffer)
    : m_bAutoCreate(frameBuffer ? frameBuffer->m_bAutoCreate : false), m_pFrameBuffer(frameBuffer)
{
}
CTempScene::~CTempScene() = default;

CTempTransition::CTempTransition(CTempScene* scene)
    : m_bAutoCreate(scene ? scene->m_bAutoCreate : false), m_pScene(scene)
{
}
CTempTransition::~CTempTransition() = default;

CTempNode::CTempNode(CTempTransition* transition) : m_pTransition(transition) {}
CTempNode::~CTempNode() = default;

void CTempNode::SetKey(int32_t frame, int32_t attribute, double value)
{
    std::unique_ptr<CTempKeyFrame>& key = m_KeyFrames[frame];
    if (!key) {
        key = std::make_unique<CTempKeyFrame>();
        key->m_pNode = this;
        key->m_nFrame = frame;
    }
    key->m_Values[attribute] = value;
}

} // namespace orvia::xmltemplates
