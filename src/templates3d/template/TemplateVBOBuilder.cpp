// TemplateVBOBuilder: the records and the copy of each character into the
// template's batched buffer.

#include "templates3d/template/TemplateVBOBuilder.h"

#include "platform/egl/GLHeaders.h"
#include "render/3DTextVBO.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/characters/CharacterSurfaces.h"
#include "templates3d/template/TemplateVBO.h"
#include "templates3d/textmgr/UnitBackgrounds.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int32_t kRecordTexBase = 201;
// Texture attribute k of channel c of surface s: (c + 10 s + 201) x 10 + k.
enum RecordTexAttribute : int32_t { kRecScaleX = 0, kRecScaleY = 1, kRecOffsetX = 2, kRecOffsetY = 3, kRecRotate = 4, kRecCentreX = 6, kRecCentreY = 7 };
constexpr float kTexZeroSnap = 1.1920929e-07f;
constexpr float kTexOneLow = 0.9999999f;
constexpr float kTexOneHigh = 1.0000001f;
constexpr float kRecordPercent = 0.01f;
constexpr float kRecordOpaque = 100.0f;

int32_t RecordTexId(int32_t channel, int32_t surface, int32_t k)
{
    return (channel + 10 * surface + kRecordTexBase) * 10 + k;
}

double StateValue(CAnimationState* state, int32_t id, double fallback)
{
    return state ? state->GetAttribute(id, true) : fallback;
}

// The triangles of an index group, three corners each (a strip unrolled).
int32_t GroupTriangles(const orvia::VboGroup& group)
{
    const auto n = static_cast<int32_t>(group.indices.size());
    if (group.mode == GL_TRIANGLE_STRIP)
        return n >= 3 ? n - 2 : 0;
    return n / 3;
}

uint32_t GroupCorner(const orvia::VboGroup& group, int32_t triangle, int32_t corner)
{
    if (group.mode != GL_TRIANGLE_STRIP)
        return group.indices[static_cast<std::size_t>(triangle * 3 + corner)];
    // Every other triangle of a strip turns the other way: its first two
    // corners change places to keep the winding.
    int32_t at = triangle + corner;
    if ((triangle & 1) != 0 && corner < 2)
        at = triangle + (1 - corner);
    return group.indices[static_cast<std::size_t>(at)];
}

int32_t GlyphOutlinePoints(const C3DTextVBO& buffer)
{
    return static_cast<int32_t>(buffer.Outline().size() / 3);
}

} // namespace

TemplateVBOBuilder::TemplateVBOBuilder(ThreeDTemplateVBO& buffer, const Settings& settings)
    : m_buffer(buffer), m_settings(settings)
{
}

bool TemplateVBOBuilder::CanBatch(const CCharacterPrimitive& character)
{
    const C3DTextVBO* buffer = character.GetVertexBuffer();
    return buffer && !buffer->IsEmpty() && !character.IsBlankGlyph() && !character.IsGeometryPending()
        && !character.IsClippedH() && !character.IsClippedV() && character.GetOwnerNode();
}

void TemplateVBOBuilder::Count(const CCharacterPrimitive& character, std::size_t* floatsA, std::size_t* floatsB)
{
    const C3DTextVBO* buffer = character.GetVertexBuffer();
    if (!buffer || !CanBatch(character))
        return;
    for (const orvia::VboGroup& group : buffer->Groups())
        *floatsA += static_cast<std::size_t>(GroupTriangles(group)) * 3 * ThreeDTemplateVBO::kFloatsPerVertex;
    *floatsB += static_cast<std::size_t>(GlyphOutlinePoints(*buffer)) * ThreeDTemplateVBO::kFloatsPerVertex;
}

float TemplateVBOBuilder::SnapTexCoord(float value)
{
    if (std::fabs(value) <= kTexZeroSnap)
        return 0.0f;
    if (value > kTexOneLow && value < kTexOneHigh)
        return 1.0f;
    return value;
}

TemplateDrawRecord::Channels TemplateVBOBuilder::ChannelsOf(const CCharacterPrimitive& character,
                                                            CAnimationState* state, int32_t surface) const
{
    TemplateDrawRecord::Channels channels{};
    const int32_t layers = m_settings.merged ? 1 : TemplateDrawRecord::kChannels;
    const orvia::SurfaceLayer* layer = character.Surfaces().Surface(surface);
    CAnimationState* t = m_settings.templateState;
    for (int32_t c = 0; c < layers && layer; ++c, layer = layer->next.get()) {
        auto& ch = channels[static_cast<std::size_t>(c)];
        const auto sum = [&](int32_t k) {
            return static_cast<float>(StateValue(t, RecordTexId(c, surface, k), 0.0) + StateValue(state, RecordTexId(c, surface, k), 0.0));
        };
        const auto product = [&](int32_t k) {
            return static_cast<float>(StateValue(t, RecordTexId(c, surface, k), 1.0) * StateValue(state, RecordTexId(c, surface, k), 1.0));
        };
        ch[TemplateDrawRecord::kTexOffsetX] = sum(kRecOffsetX);
        ch[TemplateDrawRecord::kTexOffsetY] = sum(kRecOffsetY);
        ch[TemplateDrawRecord::kTexCenterX] = sum(kRecCentreX);
        ch[TemplateDrawRecord::kTexCenterY] = sum(kRecCentreY);
        ch[TemplateDrawRecord::kTexRotate] = sum(kRecRotate);
        ch[TemplateDrawRecord::kTexScaleX] = product(kRecScaleX);
        ch[TemplateDrawRecord::kTexScaleY] = product(kRecScaleY);
    }
    return channels;
}

bool TemplateVBOBuilder::JoinsLast(const TemplateDrawRecord& last, const TemplateDrawRecord& next) const
{
    if (last.unit != next.unit || last.alpha != next.alpha)
        return false;
    if (m_settings.merged)
        return true;
    return last.surface && next.surface && last.movie == next.movie
        && UnitBackgrounds::IdenticalMaterials(*last.surface, *next.surface)
        && last.surface->wrapMode == next.surface->wrapMode
        && last.surface->environmentMode == next.surface->environmentMode && last.channels == next.channels;
}

bool TemplateVBOBuilder::Add(CCharacterPrimitive& character, CAnimationState* state, ThreeDRenderUnit* unit)
{
    const C3DTextVBO* buffer = character.GetVertexBuffer();
    if (!buffer || !CanBatch(character))
        return true;
    // The character's own transparency, and its type-on visibility.
    const float transparency = state ? static_cast<float>(state->GetAttribute(orvia::attr::Transparency, true)) : 0.0f;
    float alpha = (kRecordOpaque - transparency) * kRecordPercent;
    if (m_settings.typeOn)
        alpha *= static_cast<float>(character.GetVisibility());
    alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;

    const auto& groups = buffer->Groups();
    const int32_t points = GlyphOutlinePoints(*buffer);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const orvia::VboGroup& group = groups[g];
        const int32_t triangles = GroupTriangles(group);
        const bool face = group.surface == C3DTextVBO::kFace;
        if (triangles == 0 && !(face && points > 0))
            continue;
        const int32_t countA = triangles * 3;
        const int32_t countB = face ? points : 0;
        // A refresh walks arrays made before: a character that no longer
        // fits them means another text.
        const std::size_t endA = static_cast<std::size_t>(m_runA + countA) * ThreeDTemplateVBO::kFloatsPerVertex;
        const std::size_t endB = static_cast<std::size_t>(m_runB + countB) * ThreeDTemplateVBO::kFloatsPerVertex;
        if (endA > m_buffer.GetStreamASize() || endB > m_buffer.GetStreamBSize())
            return false;

        auto next = std::make_unique<TemplateDrawRecord>();
        next->surface = const_cast<orvia::SurfaceLayer*>(character.Surfaces().Surface(group.surface));
        next->surfaceIndex = group.surface;
        next->movie = character.GetMovie();
        next->unit = unit;
        next->character = &character;
        next->alpha = alpha;
        next->channels = ChannelsOf(character, state, group.surface);
        TemplateDrawRecord* last = m_buffer.LastRecord();
        if (last && JoinsLast(*last, *next)) {
            last->countA += countA;
            last->countB += countB;
        } else {
            next->firstA = m_runA;
            next->firstB = m_runB;
            next->countA = countA;
            next->countB = countB;
            m_buffer.AddRecord(std::move(next));
        }
        if (!m_settings.refresh) {
            CopyTriangles(character, state, g);
            if (face)
                CopyOutline(character, state);
        }
        m_runA += countA;
        m_runB += countB;
    }
    return true;
}

void TemplateVBOBuilder::CopyTriangles(const CCharacterPrimitive& character, CAnimationState* state, std::size_t g)
{
    const C3DTextVBO& buffer = *character.GetVertexBuffer();
    const orvia::VboGroup& group = buffer.Groups()[g];
    const std::vector<orvia::VboVertex>& vertices = buffer.Vertices();
    const auto s = static_cast<float>(character.CharacterObject().GetScaleValue(true));
    const auto x0 = static_cast<float>(StateValue(state, orvia::attr::XPosition, 0.0));
    const auto y0 = static_cast<float>(StateValue(state, orvia::attr::YPosition, 0.0));
    const auto z0 = static_cast<float>(StateValue(state, orvia::attr::ZPosition, 0.0));
    float* out = m_buffer.StreamA() + static_cast<std::size_t>(m_runA) * ThreeDTemplateVBO::kFloatsPerVertex;
    const int32_t triangles = GroupTriangles(group);
    for (int32_t t = 0; t < triangles; ++t) {
        for (int32_t corner = 0; corner < 3; ++corner) {
            const uint32_t index = GroupCorner(group, t, corner);
            const orvia::VboVertex& v = index < vertices.size() ? vertices[index] : orvia::VboVertex{};
            out[ThreeDTemplateVBO::kTexCoordOffset] = SnapTexCoord(v.position[0]);
            out[ThreeDTemplateVBO::kTexCoordOffset + 1] = SnapTexCoord(v.position[1]);
            out[ThreeDTemplateVBO::kNormalOffset] = v.normal[0];
            out[ThreeDTemplateVBO::kNormalOffset + 1] = v.normal[1];
            out[ThreeDTemplateVBO::kNormalOffset + 2] = v.normal[2];
            out[ThreeDTemplateVBO::kPositionOffsetA] = v.position[0] * s + x0;
            out[ThreeDTemplateVBO::kPositionOffsetA + 1] = v.position[1] * s + y0;
            out[ThreeDTemplateVBO::kPositionOffsetA + 2] = v.position[2] + z0;
            out += ThreeDTemplateVBO::kFloatsPerVertex;
        }
    }
}

void TemplateVBOBuilder::CopyOutline(const CCharacterPrimitive& character, CAnimationState* state)
{
    const std::vector<float>& outline = character.GetVertexBuffer()->Outline();
    const auto s = static_cast<float>(character.CharacterObject().GetScaleValue(true));
    const auto x0 = static_cast<float>(StateValue(state, orvia::attr::XPosition, 0.0));
    const auto y0 = static_cast<float>(StateValue(state, orvia::attr::YPosition, 0.0));
    const auto z0 = static_cast<float>(StateValue(state, orvia::attr::ZPosition, 0.0));
    float* out = m_buffer.StreamB() + static_cast<std::size_t>(m_runB) * ThreeDTemplateVBO::kFloatsPerVertex;
    for (std::size_t p = 0; p + 2 < outline.size(); p += 3) {
        out[ThreeDTemplateVBO::kTexCoordOffset] = SnapTexCoord(outline[p]);
        out[ThreeDTemplateVBO::kTexCoordOffset + 1] = SnapTexCoord(outline[p + 1]);
        out[2] = out[3] = 0.0f;
        out[ThreeDTemplateVBO::kPositionOffsetB] = outline[p] * s + x0;
        out[ThreeDTemplateVBO::kPositionOffsetB + 1] = outline[p + 1] * s + y0;
        out[ThreeDTemplateVBO::kPositionOffsetB + 2] = outline[p + 2] + z0;
        out[ThreeDTemplateVBO::kPositionOffsetB + 3] = 1.0f;
        out += ThreeDTemplateVBO::kFloatsPerVertex;
    }
}
