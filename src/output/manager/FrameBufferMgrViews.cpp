// CFrameBufferMgr: the per-output view windows. Outputs that are not current
// show their canvas message in a view window of their own ("FBView%d"),
// made and placed through the views port; their places are kept in the
// window-layout store under the same names ("Left", "Top", "Right",
// "Bottom", "Visible", as the main window keeps its own windows).

#include "output/manager/FrameBufferMgr.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputViews.h"
#include "output/ports/VideoCaptureDialog.h"
#include "output/preview/FrameBufferPreview.h"
#include "output/virtual/FrameBufferWindow.h"
#include "output/virtual/VirtualOutputWnd.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <optional>

namespace orvia {

namespace {

constexpr int32_t kViewShowNormal = 5;

std::optional<int32_t> ViewLayoutValue(const CRegistryStore& store, const QString& key, const QString& name)
{
    const auto value = store.GetValue(key, name);
    if (!value || value->type != CRegistryStore::ValueType::Dword)
        return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(value->number));
}

// The stored place of a view window: nothing when no layout of that name
// exists or a value is missing (a failed load); an empty rectangle when
// one was stored so (the canvas view's).
std::optional<QRect> LoadViewLayout(const QString& name)
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    if (!store.KeyExists(name))
        return std::nullopt;
    const auto left = ViewLayoutValue(store, name, QStringLiteral("Left"));
    const auto top = ViewLayoutValue(store, name, QStringLiteral("Top"));
    const auto right = ViewLayoutValue(store, name, QStringLiteral("Right"));
    const auto bottom = ViewLayoutValue(store, name, QStringLiteral("Bottom"));
    if (!left || !top || !right || !bottom)
        return std::nullopt;
    if (*right <= *left || *bottom <= *top)
        return QRect();
    return QRect(QPoint(*left, *top), QPoint(*right - 1, *bottom - 1));
}

void SaveViewLayout(const QString& name, const QRect& rect)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.CreateKey(name);
    const bool empty = rect.isEmpty();
    store.SetDword(name, QStringLiteral("Left"), static_cast<uint32_t>(empty ? 0 : rect.left()));
    store.SetDword(name, QStringLiteral("Top"), static_cast<uint32_t>(empty ? 0 : rect.top()));
    store.SetDword(name, QStringLiteral("Right"), static_cast<uint32_t>(empty ? 0 : rect.right() + 1));
    store.SetDword(name, QStringLiteral("Bottom"), static_cast<uint32_t>(empty ? 0 : rect.bottom() + 1));
    store.SetDword(name, QStringLiteral("Visible"), static_cast<uint32_t>(kViewShowNormal));
}

bool RoleShowsOwnView(int32_t role)
{
    const int32_t stripped = StripRoleFlags(role);
    return stripped == kRoleAir || stripped == kRole3D || stripped == kRole3DLeft;
}

} // namespace

QString CFrameBufferMgr::FrameBufferViewName(int32_t number)
{
    return QStringLiteral("FBView%1").arg(number);
}

void CFrameBufferMgr::ShowOutputViews(bool show)
{
    const int32_t last = GetLastFrameBufferNumber();
    for (int32_t n = 1; n <= last; ++n) {
        if (auto* window = dynamic_cast<CFrameBufferWindow*>(FindFrameBuffer(n));
            window && window->GetOutputKind() == kKindVirtual)
            window->RestoreOutputWindowPlacement();
    }
    if (!show)
        SaveFrameBufferViews(true);
    for (int32_t n = 1; n <= last; ++n) {
        CFrameBuffer* buffer = FindFrameBuffer(n);
        if (!buffer)
            continue;
        const int32_t index = buffer->GetOutputIndex();
        const bool ownView = show && index >= 0 && RoleShowsOwnView(GetFrameBufferRole(index));
        if (ownView) {
            if (!buffer->GetCanvasView())
                buffer->CreateView();
            PlaceFrameBufferView(buffer);
        } else if (buffer->HasOwnView()) {
            buffer->DestroyView();
        }
    }
    m_outputViewsShown = show;
}

void CFrameBufferMgr::PlaceFrameBufferView(CFrameBuffer* buffer)
{
    IOutputViews* views = Service<IOutputViews>();
    IOutputCanvasView* view = buffer ? buffer->GetCanvasView() : nullptr;
    if (!views || !view || !views->IsOutputView(view))
        return;
    std::optional<QRect> place;
    const QString name = FrameBufferViewName(buffer->GetNumber());
    if (orvia::ServiceOrDefault<CRegistryStore>().KeyExists(name)) {
        const std::optional<QRect> stored = LoadViewLayout(name);
        if (!stored)
            return; // a layout that cannot be read moves nothing
        if (!stored->isEmpty()) {
            if (!views->IsPlacementVisible(*stored))
                return; // the main window cannot show it there: the view stays
            place = stored;
        } else {
            place = LoadViewLayout(FrameBufferViewName(m_current));
        }
    } else if (GetLastFrameBufferNumber() == 2) {
        place = LoadViewLayout(FrameBufferViewName(m_current));
    }
    if (place && !place->isEmpty())
        views->MoveViewFrame(view, *place);
}

void CFrameBufferMgr::SaveFrameBufferViews(bool keep)
{
    const IOutputViews* views = Service<IOutputViews>();
    const int32_t last = GetLastFrameBufferNumber();
    for (int32_t n = 1; n <= last; ++n) {
        CFrameBuffer* buffer = FindFrameBuffer(n);
        if (!buffer)
            continue;
        if (const IOutputCanvasView* view = buffer->GetCanvasView()) {
            QRect rect;
            if (!views || !views->GetViewFrameRect(view, &rect))
                rect = QRect(); // the canvas view keeps its own place
            SaveViewLayout(FrameBufferViewName(n), rect);
        }
        if (keep)
            continue;
        // The window's place is kept before the window goes.
        if (auto* window = dynamic_cast<CFrameBufferWindow*>(buffer)) {
            window->SaveOutputWindowPlacement();
            window->DestroyOutputWindow();
        }
        if (CVirtualOutputWnd* clone = buffer->GetPreview().GetCloneWindow())
            clone->Close();
    }
}

bool CFrameBufferMgr::ShowVideoCaptureDialog()
{
    IVideoCaptureDialog* dialog = Service<IVideoCaptureDialog>();
    if (dialog && dialog->Prepare())
        m_captureDialogMade = true;
    if (GetCount() < 2) {
        orvia::ServiceOrDefault<PromptService>().Prompt(
            PromptRequest::FromType(QStringLiteral("No sources available for video capture channel"), MB_OK));
        return false;
    }
    if (!dialog || !m_captureDialogMade)
        return false;
    dialog->Show();
    return true;
}

} // namespace orvia
