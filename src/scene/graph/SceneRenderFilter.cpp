// CSceneGraph's filter pass: 3D templates with a quality filter are kept out
// of the main pass, drawn at the end of the frame into the output's filter
// target together with the other late entries, with an alpha map of their
// characters beside the picture, and composited onto the frame through the
// quality-filter program.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/ports/QualityFilterPass.h"
#include "scene/ports/RenderRoles.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <vector>

namespace {

// Render options of the filter pass.
constexpr uint32_t kSkipFilterPass = 0x4;
constexpr uint32_t kFilterDepthWrites = 0x8;

orvia::ITemplateRenderRole* FilterRole(CNode* node)
{
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive || primitive->GetTypeId() != orvia::ptype::Template3D) {
        return nullptr;
    }
    return dynamic_cast<orvia::ITemplateRenderRole*>(primitive);
}

bool IsIn(const CSceneGraph::ZMap& map, const CNode* node)
{
    for (const auto& [depth, entry] : map) {
        if (entry == node) {
            return true;
        }
    }
    return false;
}

void DrawAtResolvedFrame(CNode* node, int32_t frame, int32_t field)
{
    const CTransformation* t = node ? node->GetActiveTransformation() : nullptr;
    if (t) {
        node->RenderPrimitive(t->GetStart() + t->ResolveFrame(frame), field);
    }
}

} // namespace

void CSceneGraph::Data::RenderFilteredTemplates(const ZMap& filtered, const ZMap& deferred, int32_t frame,
                                          int32_t field)
{
    if ((m_renderOptions & kSkipFilterPass) != 0 || filtered.empty()) {
        return;
    }
    orvia::ISceneOutput* output = q.GetFrameBuffer();
    orvia::IFilterResources* resources = output ? output->GetFilterResources() : nullptr;
    orvia::IOutputProgram* quality = resources ? resources->GetQualityFilterProgram() : nullptr;
    orvia::IOutputProgram* alphaMap = resources ? resources->GetAlphaMapProgram() : nullptr;
    if (resources && (!quality || !alphaMap)) {
        return;
    }
    CGL* gl = GL(ContextTypeCurrent);
    if ((m_renderOptions & kFilterDepthWrites) != 0) {
        gl->Disable(GL_ALPHA_TEST, nullptr);
        gl->DepthMask(GL_TRUE);
    }
    orvia::IOutputTarget* target = resources ? resources->GetFilterTarget() : nullptr;
    if (!target) {
        // The filtered templates were kept out of the main pass: this frame
        // goes without them.
        CLogger::Instance().Log(15, "FBO", "Cannot render filtered 3D Templates - no FBO");
        return;
    }
    int32_t width = 0;
    int32_t height = 0;
    resources->GetOutputSize(&width, &height);
    if (width <= 0 || height <= 0) {
        resources->GetFrameRect(&width, &height);
        CLogger::Instance().Log(7, "FBO", "FB%d width/height uninitialized; forcing to %d x %d; pbuf=%d",
                                output->GetNumber(), width, height,
                                GL(ContextTypeCurrent) == GL(ContextTypePBuf) ? 1 : 0);
    }

    target->Bind();
    gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    target->DrawInto(0x2u);
    gl->ClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    gl->Clear(GL_COLOR_BUFFER_BIT);
    gl->ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->Enable(GL_STENCIL_TEST, nullptr);
    target->DrawInto(0x1u);
    gl->Viewport(0, 0, target->GetWidth(), target->GetHeight());

    if (m_maskingMode.load() < 4) {
        std::vector<CNode*> order;
        for (const auto& [depth, node] : m_zmap) {
            order.push_back(node);
        }
        if (!m_drawForward) {
            std::reverse(order.begin(), order.end());
        }
        for (CNode* node : order) {
            if (node && node->GetActiveTransformation()) {
                RenderMaskLayerKeys(node, frame, field, 1);
            }
        }
    }

    // The picture: every late entry, the filtered templates in colour.
    gl->Enable(GL_DEPTH_TEST, nullptr);
    for (const auto& [depth, node] : deferred) {
        if (orvia::ITemplateRenderRole* role = IsIn(filtered, node) ? FilterRole(node) : nullptr) {
            role->SetAlphaPass(false);
        }
        DrawAtResolvedFrame(node, frame, field);
    }

    // The alpha map of the filtered templates' characters.
    gl->PushAttrib(GL_COLOR_BUFFER_BIT);
    target->DrawInto(0x2u);
    gl->Disable(GL_BLEND, nullptr);
    gl->Disable(GL_DEPTH_TEST, nullptr);
    alphaMap->Use();
    for (const auto& [depth, node] : deferred) {
        orvia::ITemplateRenderRole* role = IsIn(filtered, node) ? FilterRole(node) : nullptr;
        if (!role) {
            continue;
        }
        double modelview[16];
        if (role->GetFilterModelview(modelview)) {
            gl->LoadMatrixd(modelview);
        }
        role->SetAlphaPass(true);
        alphaMap->SetUniformFloat("alpha", role->GetFilterValue());
        CPrimitive* primitive = node->GetPrimitive();
        primitive->OnFilteredDraw(false, 0);
        role->DrawCharactersForAlphaMap();
        primitive->OnFilteredDraw(true, 0);
    }
    alphaMap->Stop();
    gl->PopAttrib();
    gl->Enable(GL_BLEND, nullptr);
    gl->Enable(GL_DEPTH_TEST, nullptr);
    target->Unbind();
    gl->Viewport(0, 0, width, height);

    // The composite.
    gl->MatrixMode(GL_PROJECTION);
    gl->PushMatrix();
    gl->LoadIdentity();
    gl->Ortho(0.0, width, 0.0, height, -100.0, 100.0);
    gl->MatrixMode(GL_TEXTURE);
    gl->LoadIdentity();
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    gl->LoadIdentity();
    quality->Use();
    target->BindColorTexture(0, 0, false);
    target->BindColorTexture(1, 1, false);
    quality->SetUniform("alpha_tex", 1);
    target->BindDepthTexture(2);
    quality->SetUniform("depth_tex", 2);
    quality->SetUniformFloat("halfx", 0.5f / static_cast<float>(width));
    quality->SetUniformFloat("halfy", 0.5f / static_cast<float>(height));
    gl->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl->BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    gl->Begin(GL_QUADS);
    gl->TexCoord2f(0.0f, 0.0f);
    gl->Vertex3f(0.0f, 0.0f, -10.0f);
    gl->TexCoord2f(1.0f, 0.0f);
    gl->Vertex3f(w, 0.0f, -10.0f);
    gl->TexCoord2f(1.0f, 1.0f);
    gl->Vertex3f(w, h, -10.0f);
    gl->TexCoord2f(0.0f, 1.0f);
    gl->Vertex3f(0.0f, h, -10.0f);
    gl->End();
    quality->Stop();
    target->ReleaseTextureUnit(2);
    target->ReleaseTextureUnit(1);
    target->ReleaseTextureUnit(0);
    gl->MatrixMode(GL_PROJECTION);
    gl->PopMatrix();
    gl->MatrixMode(GL_MODELVIEW);
    gl->PopMatrix();
    gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
