#include "views/scenes/SceneItemImages.h"

#include <array>
#include <cstdint>

namespace orvia::scenes {

namespace {

// The resources in image-index order.
constexpr std::array<uint32_t, CSceneItemImages::kImageCount> kSceneItemBitmaps = {708, 707, 706, 685,
                                                                                   711, 710, 709};
constexpr uint32_t kScenePersistentBitmap = 10043;
constexpr uint32_t kScenePlainBitmap = 10044;
constexpr int kSceneFirstValue = 1;
constexpr int kSceneLastValue = 15;

QIcon SceneImageResource(uint32_t number)
{
    return QIcon(QStringLiteral(":/orvia/images/%1.png").arg(number));
}

} // namespace

int CSceneItemImages::IndexOf(int value)
{
    return value >= kSceneFirstValue && value <= kSceneLastValue ? value - 1 : kNoImage;
}

QIcon CSceneItemImages::Icon(int index)
{
    if (index < 0 || index >= kImageCount)
        return {};
    return SceneImageResource(kSceneItemBitmaps[static_cast<std::size_t>(index)]);
}

QIcon CSceneItemImages::SceneIcon(bool persistent)
{
    return SceneImageResource(persistent ? kScenePersistentBitmap : kScenePlainBitmap);
}

} // namespace orvia::scenes
