#include "output/playout/MessagePreload.h"

#include "platform/dispatch/Variant.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneSettingNames.h"

#include <cmath>

namespace orvia {

namespace {

constexpr int32_t kShortestPreload = 2;

} // namespace

int32_t MessagePreloadFrames(const CSceneGraph& scene, double frameRate)
{
    Variant value;
    QString text;
    if (!scene.GetSceneSetting(QStringLiteral("_Preload"), &value) || value.ChangeTypeToString(&text) < 0) {
        return -1;
    }
    const int32_t perSecond = frameRate >= 1.0 ? static_cast<int32_t>(std::lround(frameRate)) : 30;
    const int32_t frames = ParseTimeCode(text, perSecond);
    if (frames <= 0) {
        return -1;
    }
    return frames < kShortestPreload ? kShortestPreload : frames;
}

} // namespace orvia
