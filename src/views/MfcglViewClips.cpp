// The canvas view's clip objects: the clip control panel's "TLine &Add"
// for a device without a timeline of its own. The clip starts at the
// current frame and runs its length; a clip named by its clip control file
// (".ccf") is named after the file, any other "<name> Clip <n>" with the
// scene's next clip number. The insert is one undo step.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/ClipData.h"
#include "scene/primitive/ClipPrimitive.h"

#include <algorithm>

#include <memory>

namespace {

constexpr int32_t kClipDefaultEnd = -1;
constexpr QLatin1StringView kClipControlFileExtension(".ccf");

// The clip node's name: the clip control file's name without its folder
// and extension, else the clip's name and the scene's next clip number.
QString ClipNodeName(const CClipData& clip, const CSceneGraph& scene)
{
    const QString name = QString::fromStdString(clip.GetClipName());
    const qsizetype folderEnd = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    const qsizetype extension = name.indexOf(kClipControlFileExtension, folderEnd + 1, Qt::CaseInsensitive);
    if (extension > folderEnd + 1)
        return name.mid(folderEnd + 1, extension - folderEnd - 1);
    int32_t clips = 0;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        const CPrimitive* primitive = node->GetPrimitive();
        if (primitive && primitive->GetTypeId() == orvia::ptype::Clip)
            ++clips;
    }
    return QStringLiteral("%1 Clip %2").arg(name.isEmpty() ? QStringLiteral("Clip") : name).arg(clips + 1);
}

} // namespace

// A clip object made from the clip, on the current scene's timeline from
// the current frame for the clip's length (MfcglViewClips.cpp); whether
// it was added.
bool CMfcglView::AddClip(const CClipData& clip)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return false;
    auto object = std::make_unique<CClipPrimitive>(clip);
    const int32_t start = GetCurrentFrame();
    const int32_t length = clip.GetOutPoint() - clip.GetInPoint();
    const int32_t end = clip.GetOutPoint() != CClipData::kToEnd && length > 0 ? start + length : kClipDefaultEnd;
    const QString name = ClipNodeName(clip, *scene);
    CNode* node = CreateNode(object.get(), name, 0.0, 0.0, 1.0, 1.0, false, start, end, true);
    if (!node)
        return false;
    object.release(); // the node's now
    node->AddRef();
    const bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
    if (added) {
        // A top-level clip is a timeline node of its own.
        scene->AddTimelineNode(node);
        if (m_state->document)
            m_state->document->RecordNodeAdded(node);
        m_state->UpdateEndFrame();
        m_state->InvalidateWhole();
    }
    node->Release();
    return added;
}
