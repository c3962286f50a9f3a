// The canvas view's flipbook commands: "Create a flipbook region" puts a
// flipbook of the numbered image run picked in the "Flipbook Region" dialog
// on a new node of the current scene ("Flipbook--" and the run's base
// name), lasting one frame an image (two images a frame when field based);
// "Show Flipbook Properties" edits the selected flipbook's options and
// files; AddFlipbook does the insertion without a dialog, as automation
// clients ask for it.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/flipbook/FlipbookPrimitive.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "text/window/Window2D.h"
#include "objects2d/flipbook/FlipbookSeries.h"
#include "views/ports/FlipbookDialog.h"

#include <QApplication>

#include <algorithm>
#include <memory>

namespace {

constexpr int32_t kFlipbookAtCurrentFrame = -1;
const QString kFlipbookNamePrefix = QStringLiteral("Flipbook--");
const char* const kFlipbookLoadFailedText = "One or more files in flipbook could not be loaded";
const char* const kFlipbookStatusFailedText = "Flipbook could not be loaded!";
constexpr uint32_t kFlipbookStatusColour = 0xC000;

class FlipbookWaitCursor
{
public:
    FlipbookWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~FlipbookWaitCursor() { QApplication::restoreOverrideCursor(); }
    FlipbookWaitCursor(const FlipbookWaitCursor&) = delete;
    FlipbookWaitCursor& operator=(const FlipbookWaitCursor&) = delete;
};

void ShowFlipbookLoadFailure()
{
    orvia::PromptRequest request;
    request.text = QString::fromLatin1(kFlipbookLoadFailedText);
    request.icon = orvia::PromptIcon::Warning;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

void CopyFlipbookOptions(const orvia::views::FlipbookRegion& region, CFlipbookPrimitive& flipbook)
{
    flipbook.SetLoop(region.loop);
    flipbook.SetEmbedImageData(region.embedImageData);
    flipbook.SetIgnorePauses(region.ignorePauses);
    flipbook.SetPlayToEnd(region.ignorePauses && region.playToEnd);
    flipbook.SetCompressImageData(region.compressImageData);
}

// A flipbook node's last frame: one frame an image, or two images a
// frame when field based.
int32_t FlipbookLastFrame(int32_t start, int32_t images, bool fieldBased)
{
    return start + (fieldBased ? images / 2 : images) - 1;
}

} // namespace

bool CMfcglView::Data::LoadFlipbookRun(CFlipbookPrimitive& flipbook, const orvia::FlipbookSeries& run)
{
    const bool wasCurrent = owner.IsContextCurrent();
    if (owner.m_pContext)
        owner.EnsureContextCurrent();
    const bool loaded = flipbook.LoadSequence(run.prefix, run.extension, run.first, run.last, run.width);
    if (!wasCurrent && owner.IsContextCurrent())
        owner.ReleaseContext(true);
    return loaded;
}

CNode* CMfcglView::Data::AddFlipbookNode(std::unique_ptr<CFlipbookPrimitive> flipbook, const QString& name)
{
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!scene || !document)
        return nullptr;
    const int32_t start = owner.GetCurrentFrame();
    const int32_t end = FlipbookLastFrame(start, std::max(flipbook->GetImageCount(), 1), flipbook->GetFieldMode());
    CNode* node = owner.CreateNode(flipbook.get(), name, 0.0, 0.0, 1.0, 1.0, true, kFlipbookAtCurrentFrame, end);
    if (!node)
        return nullptr;
    flipbook.release(); // the node's now
    node->AddRef();
    const bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
    if (added) {
        node->ClearStaticFlag();
        document->SelectNode(node, true, false, false, scene);
        UpdateEndFrame();
        InvalidateWhole();
    }
    node->Release();
    return added ? node : nullptr;
}

// The flipbook as an element of the window's text at its caret, as large
// as its first image; `flipbook` stays the caller's when the window does not
// take it.
bool CMfcglView::Data::EmbedFlipbookInWindow(CWindow2D& window, std::unique_ptr<CFlipbookPrimitive>& flipbook,
                                             const QString& name)
{
    if (owner.m_pContext)
        owner.EnsureContextCurrent();
    int32_t width = 0;
    int32_t height = 0;
    const C2DObjectPrimitive* first = flipbook->GetFrameImage(0, false);
    if (!first || !first->GetFirstImageSize(&width, &height) || width <= 0 || height <= 0)
        return false;
    flipbook->SetImageName(name);
    CFlipbookPrimitive* raw = flipbook.get();
    std::unique_ptr<CPrimitive> element(flipbook.release());
    if (!window.EmbedFlipbook(element, width, height, name)) {
        flipbook.reset(static_cast<CFlipbookPrimitive*>(element.release()));
        return false;
    }
    owner.RecordTextUndo(&window, 0);
    window.MarkContentChanged();
    // In a window whose characters animate, the flipbook gets its node too.
    RefreshEmbeddedNodes(&window, raw);
    InvalidateWhole();
    return true;
}

// "Create a flipbook region": the operator picks the run and the options;
// a run whose files do not all load adds nothing and says so. The
// insertion is recorded as "ActiveCanvas.Scene.AddFlipbook".
bool CMfcglViewCommands::OnInsertFlipbook(CMfcglView& view)
{
    orvia::views::IFlipbookDialog* dialog = orvia::Service<orvia::views::IFlipbookDialog>();
    if (!dialog || !view.GetCurrentScene() || !view.m_state->document)
        return false;
    orvia::views::FlipbookRegion region;
    if (!dialog->EditRegion(&region, true, &view))
        return false;
    orvia::FlipbookSeries run;
    if (!orvia::FlipbookSeries::Parse(region.firstFile, region.lastFile, &run, nullptr))
        return false;
    if (view.IsCanvasPlaybackRunning())
        view.m_state->StopPlay(true);
    FlipbookWaitCursor wait;
    auto flipbook = std::make_unique<CFlipbookPrimitive>();
    CopyFlipbookOptions(region, *flipbook);
    flipbook->SetFieldMode(region.fieldBased);
    if (!view.m_state->LoadFlipbookRun(*flipbook, run)) {
        ShowFlipbookLoadFailure();
        return false;
    }
    const QString name = kFlipbookNamePrefix + run.BaseName();
    // Into the selected text window's text, after the embed question.
    CMfcglView::Data::EmbedCandidates candidates = view.m_state->FindEmbedCandidates();
    candidates.templ = nullptr;
    if (candidates.window) {
        const int32_t answer = view.m_state->AskToEmbed(QStringLiteral("flipbook"), candidates);
        if (answer == orvia::IDCANCEL)
            return false;
        if (answer == orvia::IDYES && view.m_state->EmbedFlipbookInWindow(*candidates.window, flipbook, name))
            return true;
    }
    if (!view.m_state->AddFlipbookNode(std::move(flipbook), name))
        return false;
    orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.AddFlipbook %1, %2, %3\r\n")
                               .arg(orvia::VBScriptString(region.firstFile), orvia::VBScriptString(region.lastFile),
                                    orvia::VBScriptString(name)));
    return true;
}

// "Show Flipbook Properties" on the selected flipbook. Field based alone
// re-times the node without reading the files again; new files are read
// (a run that does not load removes the flipbook with its node) and a node
// that still has its "Flipbook--" name takes the new run's name.
bool CMfcglViewCommands::OnFlipbookProperties(CMfcglView& view)
{
    orvia::views::IFlipbookDialog* dialog = orvia::Service<orvia::views::IFlipbookDialog>();
    CSceneGraph* scene = view.GetCurrentScene();
    CNode* node = view.m_state->document && scene ? view.m_state->document->GetSelectedNode(scene) : nullptr;
    auto* flipbook = node ? dynamic_cast<CFlipbookPrimitive*>(node->GetPrimitive()) : nullptr;
    if (!dialog || !flipbook)
        return false;
    orvia::views::FlipbookRegion region;
    region.firstFile = flipbook->GetFirstPath();
    region.lastFile = flipbook->GetLastPath();
    region.loop = flipbook->GetLoop();
    region.embedImageData = flipbook->IsEmbedImageData();
    region.fieldBased = flipbook->GetFieldMode();
    region.compressImageData = flipbook->GetCompressImageData();
    region.ignorePauses = flipbook->GetIgnorePauses();
    region.playToEnd = flipbook->GetPlayToEnd();
    const orvia::views::FlipbookRegion before = region;
    if (!dialog->EditRegion(&region, false, &view))
        return false;
    CopyFlipbookOptions(region, *flipbook);
    const bool fieldChanged = region.fieldBased != before.fieldBased;
    const bool filesChanged = region.firstFile != before.firstFile || region.lastFile != before.lastFile;
    if (!filesChanged) {
        if (fieldChanged) {
            flipbook->SetFieldMode(region.fieldBased);
            node->SetEndFrame(FlipbookLastFrame(node->GetStartFrame(), flipbook->GetImageCount(),
                                                     region.fieldBased),
                              false, false);
            view.m_state->document->UpdateAllViews(nullptr, orvia::hint::kKeysChanged, nullptr);
        }
        view.m_state->document->SetModified(true);
        return true;
    }
    orvia::FlipbookSeries run;
    if (!orvia::FlipbookSeries::Parse(region.firstFile, region.lastFile, &run, nullptr))
        return false;
    const bool defaultNamed = QString::fromStdString(node->GetName()).contains(kFlipbookNamePrefix);
    if (view.IsCanvasPlaybackRunning())
        view.m_state->StopPlay(true);
    FlipbookWaitCursor wait;
    flipbook->SetFieldMode(region.fieldBased);
    if (!view.m_state->LoadFlipbookRun(*flipbook, run)) {
        // The flipbook has no images left: it goes with its node.
        view.m_state->document->UpdateAllViews(nullptr, orvia::hint::kNodesLeft, node);
        node->AddRef();
        scene->RemoveNode(node, true, false);
        node->Release();
        view.m_state->InvalidateWhole();
        ShowFlipbookLoadFailure();
        return false;
    }
    node->SetEndFrame(FlipbookLastFrame(node->GetStartFrame(), flipbook->GetImageCount(), region.fieldBased),
                      false,
                      false);
    view.m_state->document->UpdateAllViews(nullptr, orvia::hint::kKeysChanged, nullptr);
    const QString newName = kFlipbookNamePrefix + run.BaseName();
    if (defaultNamed && newName != QString::fromStdString(node->GetName())) {
        node->SetName(newName);
        view.m_state->document->UpdateAllViews(nullptr, orvia::hint::kContentReplaced, node);
    }
    view.m_state->document->SetModified(true);
    view.m_state->UpdateEndFrame();
    view.m_state->InvalidateWhole();
    return true;
}

// The automation's flipbook of the run from `firstFile` to `lastFile`
// on a new node ("Flipbook--" and `name` unless it says so already).
// The automation's flipbook: no dialog, nothing recorded, the loop off. A
// pair of names that makes no run gives false without a message; files
// that do not load say "Flipbook could not be loaded!" on the status bar.
bool CMfcglView::AddFlipbook(const QString& firstFile, const QString& lastFile, const QString& name)
{
    if (!GetCurrentScene() || !m_state->document)
        return false;
    if (IsCanvasPlaybackRunning())
        m_state->StopPlay(true);
    FlipbookWaitCursor wait;
    orvia::FlipbookSeries run;
    if (!orvia::FlipbookSeries::Parse(firstFile, lastFile, &run, nullptr))
        return false;
    auto flipbook = std::make_unique<CFlipbookPrimitive>();
    flipbook->SetLoop(false);
    if (!m_state->LoadFlipbookRun(*flipbook, run)) {
        if (orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>())
            frame->ShowColouredStatusText(QString::fromLatin1(kFlipbookStatusFailedText), kFlipbookStatusColour);
        return false;
    }
    // A name that already says it is a flipbook's is kept as given.
    const QString nodeName = name.contains(kFlipbookNamePrefix) ? name : kFlipbookNamePrefix + name;
    if (!m_state->AddFlipbookNode(std::move(flipbook), nodeName))
        return false;
    m_state->InvalidateWhole();
    return true;
}
