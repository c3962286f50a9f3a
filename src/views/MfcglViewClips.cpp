// The canvas view's clip objects: the clip control panel's "TLine &Add"
// for a device without a timeline of its own.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "scene/node/Node.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/ClipData.h"
#include "scene/primitive/ClipPrimitive.h"

#include <QFileInfo>

#include <memory>

namespace {

constexpr int32_t kClipDefaultEnd = -1;

} // namespace

bool CMfcglView::AddClip(const CClipData& clip)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return false;
    auto object = std::make_unique<CClipPrimitive>(clip);
    const int32_t start = GetCurrentFrame();
    const int32_t length = clip.GetOutPoint() - clip.GetInPoint();
    const int32_t end = clip.GetOutPoint() != CClipData::kToEnd && length > 0 ? start + length : kClipDefaultEnd;
    QString name = QFileInfo(QString::fromStdString(clip.GetClipName())).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("Clip");
    CNode* node = CreateNode(object.get(), name, 0.0, 0.0, 1.0, 1.0, false, start, end, true);
    if (!node)
        return false;
    object.release(); // the node's now
    node->AddRef();
    const bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
    if (added) {
        // A top-level clip is a timeline node of its own.
        scene->AddTimelineNode(node);
        m_state->InvalidateWhole();
    }
    node->Release();
    return added;
}
