// UnitBackgrounds: the boxes behind runs of characters of one background
// material, their margins and their vertices.

#include "templates3d/textmgr/UnitBackgrounds.h"

#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/characters/CharacterSurfaces.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kBoxLeft = 0;
constexpr int32_t kBoxRight = 1;
constexpr int32_t kBoxBottom = 2;
constexpr int32_t kBoxTop = 3;
constexpr int32_t kBoxNear = 4;
constexpr int32_t kBoxFar = 5;
constexpr float kAlphaScale = 255.0f;

} // namespace

bool UnitBackgrounds::IdenticalMaterials(const orvia::SurfaceLayer& a, const orvia::SurfaceLayer& b)
{
    return a.ambient == b.ambient && a.diffuse == b.diffuse && a.specular == b.specular && a.emission == b.emission
        && a.shininess == b.shininess && a.textureType == b.textureType && a.texture == b.texture
        && a.fileName == b.fileName && a.transparency == b.transparency;
}

bool UnitBackgrounds::AddCharacter(CCharacterPrimitive* character, bool isStatic, int32_t frame, int32_t field)
{
    CNode* node = character ? character->GetOwnerNode() : nullptr;
    if (!node)
        return false;
    CAnimationState* state = isStatic ? node->GetAnimationState(frame, field) : node->GetAnimationState(node->GetStartFrame(), 0);
    if (!state)
        return false;
    float bounds[6];
    character->GetLocalBounds(bounds, state);
    return AddBox(character, {bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]});
}

bool UnitBackgrounds::AddBox(CCharacterPrimitive* character, const std::array<float, 6>& bounds)
{
    if (!character)
        return false;
    const orvia::SurfaceLayer* material = character->GetActiveLayer(kBackgroundSurface, 0);
    if (m_hasOpen && material && m_open.material && IdenticalMaterials(*material, *m_open.material)) {
        m_open.bounds[kBoxLeft] = std::min(m_open.bounds[kBoxLeft], bounds[kBoxLeft]);
        m_open.bounds[kBoxRight] = std::max(m_open.bounds[kBoxRight], bounds[kBoxRight]);
        m_open.bounds[kBoxBottom] = std::min(m_open.bounds[kBoxBottom], bounds[kBoxBottom]);
        m_open.bounds[kBoxTop] = std::max(m_open.bounds[kBoxTop], bounds[kBoxTop]);
        m_open.bounds[kBoxNear] = std::min(m_open.bounds[kBoxNear], bounds[kBoxNear]);
        m_open.bounds[kBoxFar] = std::max(m_open.bounds[kBoxFar], bounds[kBoxFar]);
        return true;
    }
    CloseOpenBox();
    // A background of alpha 0 shows nothing: no box.
    const float alpha = material ? material->diffuse[3] : 0.0f;
    const auto alphaByte = static_cast<int64_t>(std::trunc(std::clamp(alpha, 0.0f, 1.0f) * kAlphaScale));
    if (alphaByte != 0) {
        m_open.material = material;
        m_open.bounds = bounds;
        m_hasOpen = true;
    }
    return true;
}

void UnitBackgrounds::CloseOpenBox()
{
    if (m_hasOpen)
        m_boxes.push_back(m_open);
    m_hasOpen = false;
    m_open = Box{};
}

void UnitBackgrounds::Inflate(double mx, double my, double mz)
{
    CloseOpenBox();
    for (Box& box : m_boxes) {
        box.bounds[kBoxLeft] -= static_cast<float>(mx);
        box.bounds[kBoxRight] += static_cast<float>(mx);
        box.bounds[kBoxBottom] -= static_cast<float>(my);
        box.bounds[kBoxTop] += static_cast<float>(my);
        box.bounds[kBoxNear] -= static_cast<float>(mz);
        box.bounds[kBoxFar] += static_cast<float>(mz);
    }
}

int32_t UnitBackgrounds::GetFloatCount()
{
    CloseOpenBox();
    return static_cast<int32_t>(m_boxes.size()) * kFloatsPerBox;
}

const std::vector<UnitBackgrounds::Box>& UnitBackgrounds::Boxes()
{
    CloseOpenBox();
    return m_boxes;
}

std::vector<UnitBackgrounds::Batch> UnitBackgrounds::BuildBatches(float*& cursor)
{
    CloseOpenBox();
    std::vector<Batch> batches;
    if (!cursor)
        return batches;
    int32_t first = 0;
    for (const Box& box : m_boxes) {
        const float l = box.bounds[kBoxLeft], r = box.bounds[kBoxRight];
        const float b = box.bounds[kBoxBottom], t = box.bounds[kBoxTop];
        const float z = box.bounds[kBoxNear];
        // Two triangles: left-top, left-bottom, right-bottom; right-bottom,
        // right-top, left-top.
        const float corners[kVerticesPerBox][4] = {
            {0, 0, l, t}, {0, 1, l, b}, {1, 1, r, b}, {1, 1, r, b}, {1, 0, r, t}, {0, 0, l, t},
        };
        for (const auto& c : corners) {
            const float vertex[kFloatsPerVertex] = {c[0], c[1], 0.0f, 0.0f, 1.0f, c[2], c[3], z};
            cursor = std::copy(vertex, vertex + kFloatsPerVertex, cursor);
        }
        batches.push_back(Batch{first, kVerticesPerBox, box.material, 1.0f});
        first += kVerticesPerBox;
    }
    return batches;
}

void UnitBackgrounds::Clear()
{
    m_boxes.clear();
    m_hasOpen = false;
    m_open = Box{};
}
