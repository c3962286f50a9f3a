// C3DTemplate: the edge and border effects in the format exchange. A
// selection's format carries the template's edge effects as an edge list
// (one edge per effect, its attribute keys by transformation); applying a
// format with an edge list replaces the template's edge effects by new ones
// keyed as the list says.

#include "templates3d/template/Template3D.h"

#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/EdgeParamStore.h"
#include "templates3d/edge/EdgeBorder.h"
#include "templates3d/edge/EdgeBorderTypes.h"

#include <algorithm>

namespace {

// An edge's softness runs from 0 (the hard edge) to 2.
constexpr int32_t kMostEdgeSoftness = 2;
// The marks of a key that carries its own value and interpolation.
constexpr uint32_t kExportedKeyFlags = orvia::edgeparam::kFlagValue | orvia::edgeparam::kFlagInterpolation;

// The edge and border effects of the primitive, in list order.
std::vector<C3DEdgeBorder*> EdgeBordersOf(const CPrimitive& primitive)
{
    std::vector<C3DEdgeBorder*> found;
    for (int32_t position = 0; position < primitive.GetEffectCount(); ++position) {
        if (auto* edge = dynamic_cast<C3DEdgeBorder*>(primitive.GetEffectAt(position)))
            found.push_back(edge);
    }
    return found;
}

// One transformation's keys of the effect's attributes, at node frames.
std::unique_ptr<EdgeParamMap> ExportKeys(const C3DEdgeBorder& effect, const CTransformation& transformation)
{
    auto params = std::make_unique<EdgeParamMap>();
    for (int32_t index = 0; index < orvia::edge::kAttributeCount; ++index) {
        const CKeyTrack* source = transformation.GetKeyTrack(effect.GetFirstAttribute() + index);
        if (!source || source->IsEmpty())
            continue;
        auto track = std::make_unique<EdgeParamTrack>(index, orvia::edgeparam::GetEdgeParamName(index));
        for (const auto& [relative, key] : source->GetKeys()) {
            const int32_t frame = transformation.GetStart() + relative;
            track->keys.SetKey(frame, key);
            track->keyFlags[frame] = kExportedKeyFlags;
        }
        params->emplace(index, std::move(track));
    }
    return params;
}

// The marked keys of one transition go to the effect's attributes in the
// transformation of that name: value and interpolation, and the ease
// length of a key whose interpolation was set. Unmarked keys are passed over.
void ImportKeys(C3DEdgeBorder& effect, const QString& transformation, const EdgeParamMap& params)
{
    for (const auto& [index, track] : params) {
        if (!track || index < 0 || index >= orvia::edge::kAttributeCount)
            continue;
        for (const auto& [frame, key] : track->keys.GetKeys()) {
            const auto marked = track->keyFlags.find(frame);
            const uint32_t flags = marked == track->keyFlags.end() ? 0 : marked->second;
            if (flags == 0)
                continue;
            effect.SetKey(index, frame, key.value, transformation, key.interpolation);
            if (flags & orvia::edgeparam::kFlagInterpolation)
                effect.SetAttributeKeyParams(index, frame, static_cast<float>(key.easeTime), transformation,
                                             key.interpolation);
        }
    }
}

} // namespace

void C3DTemplate::ExportEdgeEffects(CEdgeParamStore& edges) const
{
    const std::vector<C3DEdgeBorder*> effects = EdgeBordersOf(*this);
    // An edge list holds at most kMostEdges edges: the effects past them
    // stay with the template and are not carried by its format.
    const size_t count = std::min<size_t>(effects.size(), CEdgeParamStore::kMostEdges);
    edges.DestroyEdges();
    edges.SetEdgeCount(static_cast<int32_t>(count));
    const CNode* node = GetOwnerNode();
    for (size_t i = 0; i < count; ++i) {
        const C3DEdgeBorder& effect = *effects[i];
        CEdgeEntry* edge = edges.GetEdge(static_cast<int32_t>(i));
        edge->softness = std::clamp(effect.GetSteps(), 0, kMostEdgeSoftness);
        edge->text = effect.GetImageName();
        edge->hasText = effect.IsImageEnabled() && !edge->text.isEmpty();
        edge->transitions = std::make_unique<EdgeTransitionMap>();
        if (!node || effect.GetFirstAttribute() < 0)
            continue;
        QString name;
        while (node->GetNextTransformation(name)) {
            if (const CTransformation* transformation = node->FindTransformation(name))
                edge->transitions->emplace(name.toStdString(), ExportKeys(effect, *transformation));
        }
    }
}

void C3DTemplate::ApplyEdgeEffects(const CEdgeParamStore& edges)
{
    RemoveEdgeEffects();
    for (int32_t i = 0; i < edges.GetEdgeCount(); ++i) {
        const CEdgeEntry* edge = edges.GetEdge(i);
        if (!edge)
            continue;
        auto made = std::make_unique<C3DEdgeBorder>(this);
        C3DEdgeBorder& effect = *made;
        effect.SetSteps(std::clamp(edge->softness, 0, kMostEdgeSoftness));
        if (edge->hasText && !edge->text.isEmpty())
            effect.SetImage(edge->text);
        if (!effect.InitializeForUse())
            continue;   // no target or program: the effect could never draw
        if (InsertObjectEffect(std::move(made), -1) < 0)
            continue;
        // Keyed only as the edge says: the default tracks made, then emptied,
        // then filled from the edge's transitions.
        effect.CreateDefaultKeys(false);
        effect.ClearAttributeKeys();
        if (edge->transitions) {
            for (const auto& [name, params] : *edge->transitions) {
                if (params)
                    ImportKeys(effect, QString::fromStdString(name), *params);
            }
        }
        if (CNode* node = GetOwnerNode())
            node->InvalidateStateCaches();
        effect.LoadParameters(-1);
    }
}
