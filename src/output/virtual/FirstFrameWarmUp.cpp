#include "output/virtual/FirstFrameWarmUp.h"

#include "objects2d/2DObjectPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/compositor/RenderOutputItems.h"
#include "output/scenes/PlayItem.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace orvia {

namespace {

constexpr int32_t kSide = 4;

} // namespace

bool DrawWarmUpPicture(CFrameBuffer& buffer)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    QString path = folder.filePath(QStringLiteral("warm-up.png"));
    if (!WritePng(path.toStdString(), Image(kSide, kSide)))
        return false;
    CPlayItem item(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item.GetScene();
    auto* picture = new C2DObjectPrimitive();
    auto* node = new CNode(picture, &scene, true);
    node->AddRef();
    const bool linked = scene.AddLink(node, nullptr, -1, true) >= 0;
    node->Release(); // the scene holds the node now, or nothing does
    // The picture loads for the output the scene plays on.
    scene.SetDefaultFrameBuffer(&buffer);
    bool drawn = false;
    if (linked && picture->LoadImageFile(path, 0) == 0) {
        picture->Enable(0);
        const std::vector<CPlayItem*> items{&item};
        drawn = RenderOutputItems(buffer, items);
    }
    scene.SetDefaultFrameBuffer(nullptr);
    return drawn;
}

} // namespace orvia
