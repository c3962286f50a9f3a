// CClipPrimitive: moving a board clip to the internal clip player.

#include "scene/primitive/ClipPrimitive.h"

#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ClipDevices.h"
#include "scene/ports/PrimitivePlugins.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneOutput.h"

namespace {

const QString kUnnamedClip = QStringLiteral("Clip");

// The node's name without a " (Internal)" ending and the blanks before it.
QString BaseName(const QString& name)
{
    const int at = name.indexOf(QLatin1String(CClipPrimitive::kInternalSuffix));
    if (at < 0) {
        return name;
    }
    QString base = name.left(at);
    while (!base.isEmpty() && base.back().isSpace()) {
        base.chop(1);
    }
    return base;
}

} // namespace

bool CClipPrimitive::CanUseInternalPlayer()
{
    if (!GetOwnerNode() || !PlaysOnBoardClipPlayer() || m_clip.IsPortOnline()) {
        return false;
    }
    orvia::IClipDevices* devices = orvia::Service<orvia::IClipDevices>();
    orvia::IPluginHost* host = orvia::Service<orvia::IPluginHost>();
    const QString title = devices ? devices->GetInternalPlayerTitle() : QString();
    return !title.isEmpty() && host && host->FindPluginByTitle(title);
}

orvia::HRESULT CClipPrimitive::MakeInternalClip()
{
    CNode* node = GetOwnerNode();
    CSceneGraph* scene = GetSceneGraph();
    orvia::ISceneOutput* output = scene ? scene->GetFrameBuffer() : nullptr;
    const QString outputName = output ? QStringLiteral("FB%1").arg(output->GetNumber()) : QString();
    const QString nodeName = node ? node->GetNodeName() : QString();
    // A clip moved before names its base; its output's node may exist already.
    QString base = BaseName(nodeName);
    if (nodeName != base && scene && output
        && scene->FindNodeW(QStringLiteral("%1 (%2)").arg(base, outputName), nullptr)) {
        return orvia::S_OK;
    }
    const orvia::HRESULT loaded = m_clip.LoadInternalPlayer();
    if (!orvia::Succeeded(loaded)) {
        return loaded;
    }
    if (base.isEmpty()) {
        base = kUnnamedClip;
    }
    if (node) {
        node->SetName(QStringLiteral("%1 %2").arg(base, QLatin1String(kInternalSuffix)));
    }
    orvia::ISceneDocument* document = scene ? scene->GetDocument() : nullptr;
    CNode* playerNode = document ? document->GetInternalPlayerNode() : nullptr;
    if (playerNode && node && output) {
        playerNode->SetName(QStringLiteral("%1 (%2)").arg(base, outputName));
        playerNode->SetStartFrame(node->GetStartFrame(), true);
        document->UpdateAllViews(orvia::ISceneDocument::kHintInternalPlayerNode, playerNode);
    }
    return loaded;
}
