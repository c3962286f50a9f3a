#include "app/FbxImportViewHost.h"

#include "document/TimelineDoc.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptService.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"
#include "ui/FBXParserDlg.h"
#include "views/MfcglView.h"

#include <memory>

namespace orvia {

namespace {

constexpr int32_t kFbxDefaultFrame = -1;

CTimelineDoc* FbxTargetDocument()
{
    CMfcglView* view = GetActiveMfcglView();
    return view ? view->GetDocument() : nullptr;
}

} // namespace

CSceneGraph* CFbxImportViewHost::GetTargetScene()
{
    CMfcglView* view = GetActiveMfcglView();
    return view && view->GetDocument() ? view->GetCurrentScene() : nullptr;
}

CNode* CFbxImportViewHost::CreateNode(CPrimitive* primitive, const std::string& name, int32_t start, int32_t end)
{
    std::unique_ptr<CPrimitive> owned(primitive);
    CMfcglView* view = GetActiveMfcglView();
    CSceneGraph* scene = view ? view->GetCurrentScene() : nullptr;
    if (!scene || !owned) {
        return nullptr;
    }
    CNode* node = view->CreateNode(owned.get(), QString::fromStdString(name), 0.0, 0.0, 1.0, 1.0, true,
                                   start < 0 ? kFbxDefaultFrame : start, end < 0 ? kFbxDefaultFrame : end);
    if (!node) {
        return nullptr;
    }
    owned.release(); // the node's now
    node->AddRef();
    const bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
    node->Release();
    return added ? node : nullptr;
}

bool CFbxImportViewHost::LinkNodes(CNode* parent, CNode* child, CSceneGraph* scene)
{
    if (!parent || !child || parent == child || !scene) {
        return false;
    }
    UpdateAllViews(CTimelineDoc::kHintNodeChanged, child);
    const bool linked = parent->AddChild(child);
    UpdateAllViews(CTimelineDoc::kHintNodeChanged, child);
    return linked;
}

void CFbxImportViewHost::UpdateAllViews(uint32_t hint, CNode* node)
{
    if (CTimelineDoc* document = FbxTargetDocument()) {
        document->UpdateAllViews(nullptr, hint, node);
    }
}

void CFbxImportViewHost::ShowOptions(Options& options)
{
    CLogger::Instance().Log(1, "FBX", "FBX import options: %d takes, FBX rate %.2f, canvas rate %.2f, take %s\n",
                            static_cast<int>(options.takes.size()), options.fbxRate, options.canvasRate,
                            options.activateOnPlayTake.c_str());
    // Unattended (headless, automation, prompts suppressed) the defaults stand.
    const PromptService& prompts = orvia::ServiceOrDefault<PromptService>();
    if (prompts.IsHeadless() || prompts.IsSuppressed() || !UiThread::IsUiThread()) {
        return;
    }
    QStringList takes;
    for (const std::string& take : options.takes) {
        takes.append(QString::fromStdString(take));
    }
    CFBXParserDlg dialog(takes, nullptr);
    dialog.SetRates(options.fbxRate, options.canvasRate);
    if (dialog.exec() == QDialog::Accepted) {
        options.scaleToCanvasRate = dialog.ScaleToCanvasRate();
        options.activateOnPlayTake = dialog.ActivateOnPlayTake().toStdString();
    }
}

std::string CFbxImportViewHost::GetLogFolder()
{
    return CLogger::Instance().IsEnabled() ? orvia::ServiceOrDefault<PathService>().LogFolder() : std::string();
}

double CFbxImportViewHost::GetCanvasRate(CSceneGraph* scene)
{
    ISceneOutput* output = scene ? scene->GetFrameBuffer() : nullptr;
    CS standard;
    if (output && output->GetCanvasStandard(*scene, &standard) && standard.frameRate > 0.0f) {
        return standard.frameRate;
    }
    return 0.0;
}

} // namespace orvia
