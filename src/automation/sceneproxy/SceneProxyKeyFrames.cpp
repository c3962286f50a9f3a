// The scene proxy's macro recording of key-frame edits: the canvas's edits
// kept per (node, attribute, frame) with the last value, written as
// KeyFrame lines when the edit is over or recording stops; and the link to
// the macro host that tells the proxy when recording starts and stops.

#include "automation/sceneproxy/SceneProxy.h"

#include "automation/ports/MacroDispatchLinks.h"
#include "automation/sceneproxy/SceneProxyPrivate.h"
#include "automation/sceneproxy/ScriptConstantNames.h"
#include "document/TimelineDoc.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"

#include <map>
#include <utility>

namespace orvia::automation {

namespace {

const QString kKeyFramesActiveObject = QStringLiteral("ActiveCanvas.Scene.ActiveObject");
const QString kKeyFramesIndent = QStringLiteral("   ");

// " kfXPos, 10, 5.000000, kfLinear": the attribute's script name (else its
// number), the frame, the value and the interpolation's name when it has one.
QString KeyFrameArguments(const SceneKeyFramePlace& place, const SceneKeyFrameEdit& edit)
{
    const char* attribute = GetKeyFrameAttributeName(place.attribute);
    const QString attributeText = attribute ? QString::fromLatin1(attribute) : QString::number(place.attribute);
    QString text = QString::asprintf(" %s, %d, %f", attributeText.toLatin1().constData(), place.frame, edit.value);
    if (const char* interpolation = GetInterpolationName(edit.interpolation))
        text += QStringLiteral(", ") + QString::fromLatin1(interpolation);
    return text + QStringLiteral("\r\n");
}

// The object a line addresses: the active object, or another node by its
// name as a script literal.
QString KeyFrameTarget(const QString& node, const QString& activeName)
{
    if (activeName.isNull() || node == activeName)
        return kKeyFramesActiveObject;
    return QStringLiteral("ActiveCanvas.Scene.Element(%1)").arg(VBScriptString(node));
}

} // namespace

void CSceneProxy::RecordKeyFrame(const QString& node, int32_t attribute, int32_t frame, double value,
                                 int32_t interpolation)
{
    if (!m_recordKeyFrames.load())
        return;
    std::lock_guard<std::mutex> guard(m_keyFrames->lock);
    m_keyFrames->edits[SceneKeyFramePlace{node, attribute, frame}] = SceneKeyFrameEdit{value, interpolation};
}

void CSceneProxy::FlushKeyFrames(bool write)
{
    if (m_flushing.exchange(true))
        return;
    std::map<SceneKeyFramePlace, SceneKeyFrameEdit> edits;
    {
        std::lock_guard<std::mutex> guard(m_keyFrames->lock);
        edits.swap(m_keyFrames->edits);
    }
    if (write && !edits.empty() && IsMacroRecording()) {
        // The name of the node the scene's document has selected (null: no
        // document, every line addresses the active object).
        QString activeName;
        WithScene([&](CSceneGraph& scene) {
            auto* document = dynamic_cast<CTimelineDoc*>(scene.GetDocument());
            CNode* active = document ? document->GetSelectedNode(&scene) : nullptr;
            activeName = active ? active->GetNodeName() : (document ? QStringLiteral("") : QString());
        });
        if (edits.size() == 1) {
            const auto& [place, edit] = *edits.begin();
            RecordMacroLine(KeyFrameTarget(place.node, activeName) + QStringLiteral(".KeyFrame")
                            + KeyFrameArguments(place, edit));
        } else {
            RecordMacroLine(QStringLiteral("With ") + kKeyFramesActiveObject
                            + QStringLiteral("\r\n   .SuppressUpdates true\r\n"));
            for (const auto& [place, edit] : edits) {
                const QString target = KeyFrameTarget(place.node, activeName);
                const QString object = target == kKeyFramesActiveObject ? QString() : target;
                RecordMacroLine(kKeyFramesIndent + object + QStringLiteral(".KeyFrame") + KeyFrameArguments(place, edit));
            }
            RecordMacroLine(QStringLiteral("   .SuppressUpdates false\r\nEnd With\r\n"));
        }
    }
    m_flushing.store(false);
}

void CSceneProxy::SetRecording(bool recording)
{
    if (!recording)
        FlushKeyFrames();
    m_recording.store(recording);
}

bool CSceneProxy::LinkToMacroHost(bool link)
{
    if (m_linkedToMacroHost.load() && !link) {
        RemoveMacroDispatchLink(*this);
        m_linkedToMacroHost.store(false);
    } else if (!m_linkedToMacroHost.load() && link) {
        m_linkedToMacroHost.store(AddMacroDispatchLink(*this, *this) == 0);
    }
    return m_linkedToMacroHost.load();
}

} // namespace orvia::automation
