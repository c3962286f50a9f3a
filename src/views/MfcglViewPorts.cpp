// The canvas view's steps that other subsystems carry out, each reached
// through its port in views/ports/: the clock/timer dialog, the template
// bars and object dialogs, the 3D templates, the 3D object import, the
// colour-select dialog, the scene view, the playlists' play state and the
// text-edit property page. A subsystem that is not installed leaves the
// step as its port says for "none".

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ViewAngle.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/messaging/MessageNumbers.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "views/ports/ClockTimerDialog.h"
#include "views/ports/ColorPicker.h"
#include "views/ports/ForwardedViewMessages.h"
#include "views/ports/Object3DImport.h"
#include "views/ports/SceneGraphRefresh.h"
#include "views/ports/SpellCheck.h"
#include "views/ports/PropertyBar.h"
#include "views/ports/Templates3D.h"
#include "views/ports/TextEditPropertyPage.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

using orvia::views::EditingBar;


// The clock/timer dialog of the process (made first when `create`),
// kept as the view's and answered; null without one.
QWidget* CMfcglView::SetClockTimerDlg(bool create)
{
    orvia::views::IClockTimerDialog* dialogs = orvia::Service<orvia::views::IClockTimerDialog>();
    m_state->clockTimerDlg = dialogs ? dialogs->ClockTimerDialog(create) : nullptr;
    return m_state->clockTimerDlg;
}

// The template under edit: the one set explicitly, else the template of
// the selected node; null without either.
C3DTemplate* CMfcglView::GetActiveTemplate() const
{
    if (m_state->templateOverride)
        return m_state->templateOverride;
    CNode* node = m_state->document ? m_state->document->GetSelectedNode() : nullptr;
    orvia::views::I3DTemplates* templates = orvia::Service<orvia::views::I3DTemplates>();
    return node && templates ? templates->TemplateOfNode(*node) : nullptr;
}

// With a 3D template under edit (the one set explicitly, or the selected
// node's) the template is checked; otherwise every 2D text window of the
// current scene.
void CMfcglViewCommands::OnSpellCheck(CMfcglView& view)
{
    orvia::views::ISpellCheck* spelling = orvia::Service<orvia::views::ISpellCheck>();
    if (!spelling)
        return;
    if (C3DTemplate* active = view.GetActiveTemplate())
        spelling->CheckTemplate(view, *active);
    else
        spelling->CheckTextWindows(view);
}

// A click at a view point (y from the top) on the active template, for
// its text areas: handed on with y from the bottom of the current view
// angle's viewport. False without a template, a frame buffer or while
// the four angles show.
bool CMfcglView::TemplateHitAt(const QPoint& point)
{
    C3DTemplate* active = GetActiveTemplate();
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    orvia::views::I3DTemplates* templates = orvia::Service<orvia::views::I3DTemplates>();
    if (!active || !buffer || !templates || IsMultiView())
        return false;
    int32_t viewport[4] = {};
    buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle())).GetViewport(viewport);
    return templates->HitTextArea(*active, point.x(), viewport[3] - point.y());
}

// With a selected node the 3D template bar shows it (0); otherwise the
// 3D template bar is hidden and the answer is -1.
int32_t CMfcglView::SetTemplateBarTarget()
{
    orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>();
    CNode* node = m_state->document ? m_state->document->GetSelectedNode() : nullptr;
    if (!node) {
        if (bars && bars->IsBarShown(*this, EditingBar::Template3DBar))
            bars->HideBar(*this, EditingBar::Template3DBar);
        return -1;
    }
    if (bars)
        bars->Set3DTemplateBarTarget(*this, *node, GetActiveTemplate());
    return 0;
}

// A text window of another node than the selected one becomes the
// edited window: the template bar reads again, the 3D template bar is
// hidden while the template properties are shown, the window becomes
// the template bar's target and the 3D bar follows the selection. False
// (nothing done) for a null window or the selected node itself.
bool CMfcglView::SelectTemplateWindow(CNode* window, bool keepBars)
{
    // keepBars: the callers' word on leaving the bars as they are; no
    // caller's meaning of it is known here, so it changes nothing.
    static_cast<void>(keepBars);
    if (!window || !m_state->document || window == m_state->document->GetSelectedNode())
        return false;
    if (orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>()) {
        bars->RefreshTemplateBar(*this);
        if (bars->AreTemplatePropertiesShown() && bars->IsBarShown(*this, EditingBar::Template3DBar))
            bars->HideBar(*this, EditingBar::Template3DBar);
        bars->SetTemplateBarTarget(*this, *window);
    }
    SetTemplateBarTarget();
    return true;
}

namespace {

// The dialog that edits a clicked object of this kind: the 2D object
// dialog its pictures, the 3D object dialog its models and plug-in
// objects, the 3D template bar its templates.
bool DialogEditsKind(EditingBar dialog, int32_t typeId)
{
    namespace ptype = orvia::ptype;
    switch (dialog) {
    case EditingBar::Object2DDialog:
        return typeId == ptype::Image2D;
    case EditingBar::Object3DDialog:
        return typeId == ptype::WavefrontObject || typeId == ptype::StudioObject || typeId == ptype::ColladaObject ||
               typeId == ptype::PictureObject || typeId == ptype::PluginObject;
    case EditingBar::Template3DBar:
        return typeId == ptype::Template3D;
    case EditingBar::TemplateBar:
        return false;
    }
    return false;
}

} // namespace

void CMfcglView::Data::AttachDialogsTo(CPrimitive* primitive)
{
    orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>();
    if (!bars)
        return;
    const int32_t typeId = primitive ? primitive->GetTypeId() : -1;
    for (const EditingBar dialog : {EditingBar::Object2DDialog, EditingBar::Object3DDialog, EditingBar::Template3DBar}) {
        if (primitive && DialogEditsKind(dialog, typeId)) {
            bars->SetDialogTarget(owner, dialog, primitive);
            if (!bars->IsBarShown(owner, dialog) && bars->ShowsOnClick(dialog))
                bars->ShowBar(owner, dialog);
            continue;
        }
        bars->SetDialogTarget(owner, dialog, nullptr);
        if (bars->IsBarShown(owner, dialog))
            bars->HideBar(owner, dialog);
    }
    // The 2D template bar edits the fields of text windows only.
    if (typeId != orvia::ptype::TextWindow && bars->IsBarShown(owner, EditingBar::TemplateBar))
        bars->HideBar(owner, EditingBar::TemplateBar);
}

// Hides the 3D template bar, the 2D object dialog and the 3D object
// dialog where they are shown.
void CMfcglView::CloseTemplateBars()
{
    orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>();
    if (!bars)
        return;
    for (const EditingBar bar : {EditingBar::Template3DBar, EditingBar::Object2DDialog, EditingBar::Object3DDialog}) {
        if (bars->IsBarShown(*this, bar))
            bars->HideBar(*this, bar);
    }
}

// Every text window (each change a text edit event in the history) and
// every 3D template of the current scene that uses the font of `effects`
// takes `font`; how many changed (0 without a scene).
int32_t CMfcglView::ReplaceFontInScene(const EFFPAR& effects, const LOGFONTA& font)
{
    const int32_t inWindows = m_state->ReplaceFontInTextWindows(effects, font);
    CSceneGraph* scene = GetCurrentScene();
    orvia::views::I3DTemplates* templates = orvia::Service<orvia::views::I3DTemplates>();
    return inWindows + (scene && templates ? templates->ReplaceFont(*scene, effects, font) : 0);
}

// Loads a 3D object file with the view's context current into a new
// node of the current scene, named after the file without its folder
// and extension; on failure the message box says "Failed to import 3D
// Object <file>". Whether a node was made.
bool CMfcglView::Import3DObject(const QString& file, bool triangleStrips)
{
    orvia::views::I3DObjectImport* importer = orvia::Service<orvia::views::I3DObjectImport>();
    CSceneGraph* scene = GetCurrentScene();
    std::unique_ptr<CPrimitive> object;
    if (importer && scene) {
        const bool wasCurrent = IsContextCurrent();
        if (m_pContext)
            EnsureContextCurrent();
        object = importer->Create3DObject(file, triangleStrips);
        if (!wasCurrent && IsContextCurrent())
            ReleaseContext(true);
    }
    if (!object) {
        orvia::PromptRequest request;
        request.text = QStringLiteral("Failed to import 3D Object %1").arg(file);
        request.icon = orvia::PromptIcon::Error;
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
        return false;
    }
    const QString name = QFileInfo(file).completeBaseName();
    constexpr int32_t kAtCurrentFrame = -1;
    constexpr int32_t kDefaultEnd = -1;
    CNode* node = CreateNode(object.get(), name, 0.0, 0.0, 1.0, 1.0, true, kAtCurrentFrame, kDefaultEnd, true);
    if (!node)
        return false;
    object.release();  // the node's now
    node->AddRef();
    const bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
    if (added) {
        // A placed object goes onto the alignment grid when it snaps.
        SnapNodeToGrid(node);
        m_state->InvalidateWhole();
    }
    node->Release();
    return added;
}

// The colour-select dialog for colour codes: mode 0 sets its flag first,
// mode 1 clears it; then it is shown, or made when it has no window.
void CMfcglView::ShowColorDialog(int32_t mode)
{
    orvia::views::IColorPicker* picker = orvia::Service<orvia::views::IColorPicker>();
    if (!picker)
        return;
    if (mode == 0)
        picker->SetColorCodeFlag(true);
    else if (mode == 1)
        picker->SetColorCodeFlag(false);
    if (picker->HasWindow())
        picker->Show();
    else
        picker->Create();
}

// The document's scene view reads again when it is shown.
void CMfcglView::RefreshSceneView()
{
    orvia::views::ISceneView* sceneView = orvia::Service<orvia::views::ISceneView>();
    if (m_state->document && sceneView && sceneView->IsShown(*m_state->document))
        sceneView->Refresh(*m_state->document);
}

// The property bar shows its template page; the view's frame is
// activated and the view takes the keyboard focus.
void CMfcglView::ShowPropertyPage()
{
    if (orvia::views::IPropertyBar* bar = orvia::Service<orvia::views::IPropertyBar>())
        bar->ShowTemplatePage();
    if (QMdiSubWindow* frame = FrameWindow()) {
        if (QMdiArea* area = frame->mdiArea())
            area->setActiveSubWindow(frame);
    }
    setFocus(Qt::OtherFocusReason);
}

// The text-edit property page drops its pending input.
void CMfcglView::ResetTextEditFocus()
{
    if (orvia::views::ITextEditPropertyPage* page = orvia::Service<orvia::views::ITextEditPropertyPage>())
        page->ResetPendingInput();
}

// A message the main frame passed on (the text windows' squeeze steps
// and row sort, the template bar's values, template and media updates;
// views/ports/ForwardedViewMessages.h): handed to its handler with the
// view's render context current, and the handler's result answered; 0
// without the handlers, with a line on "Main".
intptr_t CMfcglView::OnViewMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                   std::unique_ptr<orvia::MessagePayload> payload)
{
    // The template bar's refresh, the re-sort of a window's rows and the
    // remote's go-to-frame are the view's own, as when they are sent to it.
    if (message == orvia::msg::UWM_REFRESH_TEXT_EDITING || message == orvia::msg::UWM_SORT_TEXT_ROWS ||
        message == orvia::msg::UWM_REMOTE_GOTO_FRAME)
        return m_state->OnPrivateMessage(message, wParam, lParam, payload.get());
    // An object an automation client changed.
    if (message == orvia::msg::UWM_OBJECT_CHANGED)
        return CMfcglViewCommands::OnObjectChanged(*this, wParam, reinterpret_cast<CPrimitive*>(lParam));
    // The media updates by name are the view's own too.
    if (const std::optional<intptr_t> served = CMfcglViewCommands::ServeMediaMessage(*this, message, payload.get()))
        return *served;
    // So are the template fields' messages and the squeeze steps.
    if (const std::optional<intptr_t> served = CMfcglViewCommands::ServeFieldMessage(*this, message, wParam,
                                                                                     payload.get()))
        return *served;
    // The legacy exchange's export and read steps.
    if (const std::optional<intptr_t> served = CMfcglViewCommands::ServeLegacyMessage(*this, message, wParam,
                                                                                      payload.get()))
        return *served;
    // And the apply-font message of the text-window node fonts.
    if (const std::optional<intptr_t> served = CMfcglViewCommands::ServeApplyFontMessage(*this, message, wParam,
                                                                                         lParam))
        return *served;
    orvia::views::IForwardedViewMessages* handlers = orvia::Service<orvia::views::IForwardedViewMessages>();
    if (!handlers) {
        CLogger::Instance().Log(1, "Main", "Canvas view message WM_USER+%d has no handler here",
                                static_cast<int32_t>(message - orvia::WM_USER));
        return 0;
    }
    // The handlers touch the scene's GL resources: the view's context (or
    // the one current on this thread) is current while they run.
    MakeCurrent();
    return handlers->OnViewMessage(*this, message, wParam, lParam, payload.get());
}
