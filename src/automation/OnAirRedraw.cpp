#include "automation/OnAirRedraw.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/SceneManager.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/safety/LivenessToken.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <memory>

namespace orvia::automation {

void RedrawSceneOnAir(CSceneGraph* scene)
{
    if (!scene || !scene->IsOnOutput())
        return;
    if (!UiThread::IsUiThread()) {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application)
            return;
        const std::shared_ptr<LivenessToken> alive = scene->GetLivenessToken();
        QMetaObject::invokeMethod(
            application, [alive, scene] { alive->Access([scene] { RedrawSceneOnAir(scene); }); },
            Qt::QueuedConnection);
        return;
    }
    auto* buffer = dynamic_cast<CFrameBuffer*>(scene->GetFrameBuffer());
    if (CSceneManager* output = buffer ? buffer->GetOutputSceneManager() : nullptr)
        output->RequestRedraw(*scene);
}

void RedrawNodeOnAir(const CNode* node)
{
    if (node)
        RedrawSceneOnAir(node->GetScene());
}

void RedrawPrimitiveOnAir(const CPrimitive* primitive)
{
    if (primitive)
        RedrawNodeOnAir(primitive->GetOwnerNode());
}

} // namespace orvia::automation
