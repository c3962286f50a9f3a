#include "scene/graph/SceneCutEffects.h"

#include "platform/dispatch/Variant.h"
#include "scene/graph/SceneGraph.h"

namespace orvia {

namespace {

constexpr uint64_t kHighestByte = 0xFF;

} // namespace

QString SceneCutEffectKey(bool out)
{
    return out ? QStringLiteral("_CutEffectOut") : QStringLiteral("_CutEffectIn");
}

bool GetSceneCutEffectRecord(const CSceneGraph& scene, bool out, std::vector<uint8_t>* record)
{
    Variant value;
    if (!scene.GetSceneSetting(SceneCutEffectKey(out), &value) || !value.IsArray())
        return false;
    std::vector<uint8_t> bytes;
    bytes.reserve(value.Array().size());
    for (const Variant& element : value.Array()) {
        if (element.Type() != VT_UI1 || element.UInt64() > kHighestByte)
            return false;
        bytes.push_back(static_cast<uint8_t>(element.UInt64()));
    }
    if (bytes.empty())
        return false;
    if (record)
        *record = std::move(bytes);
    return true;
}

} // namespace orvia
