// ThreeDRenderUnit: its characters and their node references, its extent at
// its position, its commands by rectangle, and its draw.

#include "templates3d/textmgr/RenderUnit.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/dispatch/HResult.h"
#include "platform/egl/GLHeaders.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/characters/CharacterSurfaces.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/template/TemplateVBO.h"

#include <atomic>
#include <map>
#include <tuple>

namespace {

constexpr char kUnitWhere[] = "ThreeDRenderUnit";

} // namespace

bool ThreeDRenderUnit::CommandOrder::operator()(const RectD& a, const RectD& b) const
{
    return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
}

uint64_t ThreeDRenderUnit::NextSerial()
{
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

void ThreeDRenderUnit::DrawBackgroundsAt(C3DTemplate* owner, int32_t frame, int32_t field)
{
    if (!owner)
        return;
    owner->SetDrawingUnitOffset(m_ptPos[0], m_ptPos[1]);
    DrawBackgrounds(owner, frame, field);
    owner->ClearDrawingUnitOffset();
}

ThreeDRenderUnit::~ThreeDRenderUnit()
{
    ReleaseCharacters();
}

void ThreeDRenderUnit::FillFromCharacters(const std::vector<CCharacterPrimitive*>& characters)
{
    ReleaseCharacters();
    for (CCharacterPrimitive* character : characters) {
        if (!character)
            continue;
        if (!m_bStatic) {
            if (CNode* node = character->GetOwnerNode())
                node->AddRef(kUnitWhere);
        }
        m_characters.push_back(character);
        m_backgrounds.AddCharacter(character, m_bStatic, character->GetCurrentFrame(), 0);
    }
    m_backgrounds.Inflate(m_bkgMargins[0], m_bkgMargins[1], m_bkgMargins[2]);
    m_holdsReferences = !m_bStatic;
}

std::vector<CNode*> ThreeDRenderUnit::DetachCharacters()
{
    std::vector<CNode*> nodes;
    if (m_holdsReferences) {
        for (CCharacterPrimitive* character : m_characters) {
            if (CNode* node = character->GetOwnerNode())
                nodes.push_back(node);
        }
    }
    m_characters.clear();
    m_backgrounds.Clear();
    m_holdsReferences = false;
    return nodes;
}

void ThreeDRenderUnit::ReleaseCharacters()
{
    // A node the template let go of meanwhile goes with its last reference.
    for (CNode* node : DetachCharacters())
        node->Release(kUnitWhere);
}

RectD ThreeDRenderUnit::GetExtent(bool offset) const
{
    RectD extent = m_rcExtent;
    if (offset)
        extent.Offset(m_ptPos[0] * m_dScaleX, m_ptPos[1] * m_dScaleY);
    return extent;
}

void ThreeDRenderUnit::AttachCommand(const RectD& rectangle, std::unique_ptr<CTextCommand> command)
{
    if (command)
        m_commands.emplace(rectangle, std::move(command));
}

int32_t ThreeDRenderUnit::Draw(C3DTemplate* owner, int32_t frame, int32_t field, const RectD* window)
{
    if (!owner)
        return orvia::E_POINTER;
    CGL* gl = GL(ContextTypeCurrent);
    int32_t renderMode = GL_RENDER;
    if (gl)
        gl->GetIntegerv(GL_RENDER_MODE, &renderMode);
    // Characters that overlap earlier ones take the three passes of flat
    // edges; every rectangle is taken at the unit's position.
    const bool overlaps = owner->StencilEdgesAllowed() && renderMode != GL_SELECT;
    std::map<int32_t, CNode*> overlapping;   // A
    std::map<int32_t, CNode*> drawn;         // B
    std::map<int32_t, RectD> drawnRects;
    RectD united = RectD::Unset();
    int32_t index = 0;
    for (CCharacterPrimitive* character : m_characters) {
        if (!character || character->GetCharCode() == kCarriageReturn)
            continue;
        if (m_pTypeOn && character->GetVisibility() == 0.0)
            continue;
        CNode* node = character->GetOwnerNode();
        if (!node)
            continue;
        double e[4];
        character->GetExtentsAtFrame(e, frame, field);
        RectD r{e[0], e[1], e[2], e[3]};
        r.Offset(m_ptPos[0], m_ptPos[1]);
        r = RectD{r.left * m_dScaleX, r.right * m_dScaleX, r.top * m_dScaleY, r.bottom * m_dScaleY};
        if (window && !r.Intersects(*window))
            continue;
        const int32_t at = index++;
        if (overlaps && !united.IsUnset() && r.Intersects(united)) {
            for (const auto& [earlier, rect] : drawnRects) {
                if (rect.Intersects(r))
                    overlapping[earlier] = drawn[earlier];
            }
            overlapping[at] = node;
        }
        if (overlaps)
            united.Unite(r);
        drawn[at] = node;
        drawnRects[at] = r;
    }
    // The template's transformation moves every character drawn below it by
    // the unit's position.
    owner->SetDrawingUnitOffset(m_ptPos[0], m_ptPos[1]);
    DrawBackgrounds(owner, frame, field);
    int32_t result = orvia::S_OK;
    if (!overlapping.empty() && gl) {
        DrawNodes(owner, overlapping, frame, field, C3DTemplate::kRenderFill);
        DrawNodes(owner, overlapping, frame, field, C3DTemplate::kRenderOutline);
        gl->ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        DrawNodes(owner, overlapping, frame, field, C3DTemplate::kRenderFill | C3DTemplate::kRenderOutline);
        gl->ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        for (const auto& [at, node] : overlapping) {
            (void)node;
            drawn.erase(at);
        }
    }
    result = DrawNodes(owner, drawn, frame, field, C3DTemplate::kRenderFill | C3DTemplate::kRenderOutline);
    owner->ClearDrawingUnitOffset();
    return result;
}

int32_t ThreeDRenderUnit::DrawNodes(C3DTemplate* owner, const std::map<int32_t, CNode*>& nodes, int32_t frame,
                                    int32_t field, uint32_t passes)
{
    for (const auto& [at, node] : nodes) {
        (void)at;
        if (owner->RenderChild(node, frame, field, passes) == orvia::E_FAIL)
            return orvia::E_FAIL;
    }
    return orvia::S_OK;
}

void ThreeDRenderUnit::DrawBackgrounds(C3DTemplate* owner, int32_t frame, int32_t field)
{
    const std::vector<UnitBackgrounds::Box>& boxes = m_backgrounds.Boxes();
    CNode* node = owner->GetOwnerNode();
    CGL* gl = GL(ContextTypeCurrent);
    if (boxes.empty() || !node || !gl)
        return;
    std::vector<float> vertices(static_cast<size_t>(m_backgrounds.GetFloatCount()));
    float* cursor = vertices.data();
    const std::vector<UnitBackgrounds::Batch> batches = m_backgrounds.BuildBatches(cursor);
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    owner->Transform(node->GetAnimationState(frame, field), frame, field, true, true, true, true);
    for (const UnitBackgrounds::Batch& batch : batches) {
        if (batch.material) {
            gl->Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, batch.material->diffuse.data());
            gl->Color4fv(batch.material->diffuse.data());
        }
        gl->Begin(GL_TRIANGLES);
        for (int32_t v = 0; v < batch.vertexCount; ++v) {
            const float* p = vertices.data() + static_cast<size_t>(batch.firstVertex + v) * UnitBackgrounds::kFloatsPerVertex;
            gl->TexCoord2f(p[0], p[1]);
            gl->Normal3fv(p + 2);
            gl->Vertex3fv(p + 5);
        }
        gl->End();
    }
    gl->PopMatrix();
}
