// The main window and the docking windows other subsystems make: the scene
// views of the canvas document (stored, placed and anchored), the
// playlists (their layouts and clock), the browsers' layouts, and the Global
// GPI dialog. Each subsystem is reached through its port in ui/ports/; a
// subsystem that is not installed has none of its windows.

#include "ui/MainFrameWnd.h"

#include "core/preferences/Preferences.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "ui/LayoutRegistryValues.h"
#include "ui/MDIClientWnd.h"
#include "ui/OrviaStatusBar.h"
#include "ui/ports/BrowserWindows.h"
#include "ui/ports/ConditionalTransitions.h"
#include "ui/ports/ClipFileWindows.h"
#include "ui/ports/ControlPanelDialogs.h"
#include "ui/ports/FrameDialogs.h"
#include "ui/ports/FrameHotSpotDialog.h"
#include "ui/ports/HtmlBrowser.h"
#include "ui/ports/ItvEventWindows.h"
#include "ui/ports/MultiFxControl.h"
#include "ui/ports/TemplateUpdateWindow.h"
#include "ui/ports/GlobalGpis.h"
#include "ui/ports/HardwareSheetClock.h"
#include "ui/ports/PlaylistWindows.h"
#include "views/MfcglView.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <optional>

using orvia::ui::LayoutRect;
using orvia::ui::SceneWindowKind;

namespace {

QString SceneWindowName(SceneWindowKind kind)
{
    switch (kind) {
    case SceneWindowKind::SceneTree:
        return QStringLiteral("Scene Tree");
    case SceneWindowKind::SceneGraph:
        return QStringLiteral("Scene Graph");
    case SceneWindowKind::TimeLine:
        return QStringLiteral("Time Line");
    case SceneWindowKind::KeyFrame:
        return QStringLiteral("Key Frame");
    }
    return {};
}

QMdiSubWindow* SceneWindowFrame(SceneWindowKind kind)
{
    orvia::ui::ISceneWindows* views = orvia::Service<orvia::ui::ISceneWindows>();
    return views ? views->Frame(kind) : nullptr;
}

LayoutRect GeometryOf(const QWidget& widget)
{
    const QRect at = widget.geometry();
    return {at.left(), at.top(), at.left() + at.width(), at.top() + at.height()};
}

} // namespace

LayoutRect CMainFrameWnd::ScreenToClient(const LayoutRect& rect) const
{
    if (!m_mdiClient)
        return rect;
    const QPoint origin = m_mdiClient->viewport()->mapToGlobal(QPoint(0, 0));
    return {rect.left - origin.x(), rect.top - origin.y(), rect.right - origin.x(), rect.bottom - origin.y()};
}

// The default placement in the client area's coordinates: under the canvas
// frame, over the status bar (screen rectangles of both).
LayoutRect CMainFrameWnd::DefaultSceneWindowPlace(SceneWindowKind kind) const
{
    const int32_t caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const LayoutRect place = orvia::ui::DefaultPlacement(SceneWindowName(kind), ScreenRect(m_statusBar),
                                                         ScreenRect(m_canvasFrame), caption, ScreenRect(m_mdiClient));
    return ScreenToClient(place);
}

bool CMainFrameWnd::SaveSceneWindowLayout(SceneWindowKind kind)
{
    QMdiSubWindow* frame = SceneWindowFrame(kind);
    if (!frame || frame->isHidden())
        return false;
    return SaveFrameLayout(frame, SceneWindowName(kind));
}

bool CMainFrameWnd::PlaceSceneWindow(SceneWindowKind kind, LayoutRect* placed)
{
    QMdiSubWindow* frame = SceneWindowFrame(kind);
    if (!frame)
        return false;
    const QString name = SceneWindowName(kind);
    LayoutRect place = DefaultSceneWindowPlace(kind);
    QMdiSubWindow* graph = SceneWindowFrame(SceneWindowKind::SceneGraph);
    const bool anchored = (kind == SceneWindowKind::SceneTree || kind == SceneWindowKind::TimeLine) &&
                          m_frame.Preferences().IsOn(orvia::PrefInt::AnchorSceneWindows) && !m_profileLoading &&
                          graph && graph != frame && !graph->isMinimized();
    if (anchored) {
        // Its own stored width (the default's when none), the graph's top
        // and bottom, against the graph's side.
        LayoutRect stored;
        orvia::ui::LayoutContext context = MakeLayoutContext();
        const bool valid = orvia::ui::LoadWindowLayout(stored, name, true, nullptr, true, context) && !stored.IsEmpty();
        const int32_t width = valid ? stored.Width() : place.Width();
        const LayoutRect at = GeometryOf(*graph);
        if (kind == SceneWindowKind::SceneTree)
            place = {at.left - width, at.top, at.left, at.bottom};
        else
            place = {at.right, at.top, at.right + width, at.bottom};
        frame->setGeometry(place.left, place.top, place.Width(), place.Height());
    } else if (kind == SceneWindowKind::KeyFrame) {
        // The record over the default, its visibility not applied.
        orvia::ui::LayoutContext context = MakeLayoutContext();
        context.placementTest = nullptr;
        orvia::ui::LoadWindowLayout(place, name, true, nullptr, true, context);
        place.bottom -= std::min(place.top, 0);
        place.top = std::max(place.top, 0);
        frame->setGeometry(place.left, place.top, place.Width(), place.Height());
    } else {
        RestoreWindowRect(frame, name, place);
        place = GeometryOf(*frame);
    }
    if (placed)
        *placed = place;
    return true;
}

void CMainFrameWnd::SetAnchorSceneWindows(bool anchored)
{
    m_frame.Preferences().Set(orvia::PrefInt::AnchorSceneWindows, anchored ? 1 : 0);
    orvia::ui::ISceneWindows* views = orvia::Service<orvia::ui::ISceneWindows>();
    if (!views)
        return;
    views->SetAnchored(anchored);
    if (!anchored || m_profileLoading)
        return;
    SaveSceneWindowLayout(SceneWindowKind::TimeLine);
    SaveSceneWindowLayout(SceneWindowKind::SceneGraph);
    SaveSceneWindowLayout(SceneWindowKind::SceneTree);
    PlaceSceneWindow(SceneWindowKind::TimeLine);
    PlaceSceneWindow(SceneWindowKind::SceneTree);
}

void CMainFrameWnd::SavePlaylistLayouts()
{
    orvia::ui::IPlaylistWindows* playlists = orvia::Service<orvia::ui::IPlaylistWindows>();
    if (!playlists)
        return;
    const std::vector<QMdiSubWindow*> frames = playlists->PlaylistFrames();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i])
            SaveFrameLayout(frames[i], QString::asprintf("Playlist %2d", static_cast<int>(i + 1)));
    }
    const QString total = QStringLiteral("Total Playlist");
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.CreateKey(total);
    store.SetDword(total, QStringLiteral("Total"), static_cast<uint32_t>(frames.size()));
    m_lastSaved.push_back(total);
}

void CMainFrameWnd::SaveBrowserLayouts()
{
    orvia::ui::IBrowserWindows* browsers = orvia::Service<orvia::ui::IBrowserWindows>();
    if (!browsers)
        return;
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const std::vector<orvia::ui::BrowserWindowState> states = browsers->Browsers();
    int number = 0;
    for (const orvia::ui::BrowserWindowState& state : states) {
        const QString name = QString::asprintf("Browser %2d", ++number);
        SaveFrameLayout(state.frame, name);
        store.CreateKey(name);
        QString fontDsn = state.fontDsn;
        QString messageDsn = state.messageDsn;
        QString bitmapDsn = state.bitmapDsn;
        orvia::ui::ReadWriteRegistryString(store, QStringLiteral("FontDSN"), fontDsn, name, false);
        orvia::ui::ReadWriteRegistryString(store, QStringLiteral("MessageDSN"), messageDsn, name, false);
        orvia::ui::ReadWriteRegistryString(store, QStringLiteral("BitmapDSN"), bitmapDsn, name, false);
        int32_t assetType = static_cast<int32_t>(state.assetType);
        int32_t viewType = static_cast<int32_t>(state.viewType);
        int32_t assetSize = static_cast<int32_t>(state.assetSize);
        orvia::ui::ReadWriteAssetValue(store, QStringLiteral("AssetType"), name, assetType, false);
        orvia::ui::ReadWriteAssetValue(store, QStringLiteral("ViewType"), name, viewType, false);
        orvia::ui::ReadWriteAssetValue(store, QStringLiteral("AssetSize"), name, assetSize, false);
        store.SetBinary(name, QStringLiteral("BarState"),
                        std::vector<uint8_t>(state.barState.begin(), state.barState.end()));
    }
    const QString total = QStringLiteral("Total Browser");
    int32_t saved = static_cast<int32_t>(number);
    orvia::ui::ReadWriteTotal(store, saved, total, false);
    m_lastSaved.push_back(total);
}

int32_t CMainFrameWnd::GetPlaylistClockInterval() const
{
    return m_playlistClock ? m_playlistClock->interval() : 0;
}

// The time of day as a time code at the main frame's frame rate: the
// time-code board's house time code while a board is fitted, else the
// local clock.
void CMainFrameWnd::OnPlaylistClock()
{
    const float rate = m_frame.Preferences().FrameRate();
    std::optional<orvia::TimeCodeValue> now;
    const auto timeOfDay = [this, &now, rate] {
        if (!now)
            now = m_frame.BoardTimeOfDay(rate);
        if (!now) {
            const QTime time = QTime::currentTime();
            const int32_t whole = orvia::WholeFrameRate(rate);
            now = orvia::TimeCodeToFrames(time.msec() * whole / 1000, time.second(), time.minute(), time.hour(), 0,
                                          rate);
        }
        return *now;
    };
    if (orvia::ui::IPlaylistWindows* playlists = orvia::Service<orvia::ui::IPlaylistWindows>())
        playlists->ShowClockTime(timeOfDay);
    orvia::ui::IHardwareConfigurationSheet* sheet = orvia::Service<orvia::ui::IHardwareConfigurationSheet>();
    if (sheet && sheet->IsOpen()) {
        const orvia::TimeCodeValue time = timeOfDay();
        sheet->ShowTimeCode(QString::asprintf("%02d:%02d:%02d:%02d", time.GetHours(), time.GetMinutes(),
                                              time.GetSeconds(), time.GetFrames()));
    }
}

int32_t CMainFrameWnd::RunGlobalGPIDialog()
{
    orvia::ui::IGlobalGpis* gpis = orvia::Service<orvia::ui::IGlobalGpis>();
    if (!gpis)
        return 1;
    gpis->ReloadGenericGpis();
    if (!gpis->RunDialog())
        return 1;
    CTimelineDoc* document = m_canvasView ? m_canvasView->GetDocument() : nullptr;
    if (CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr)
        gpis->CheckScenePauses(*scene);
    gpis->StoreGenericGpis();
    return 0;
}

namespace {

LayoutRect ScreenGeometryOf(const QWidget& dialog)
{
    const QRect at = dialog.isMinimized() || dialog.isMaximized() ? dialog.normalGeometry() : dialog.frameGeometry();
    return {at.left(), at.top(), at.left() + at.width(), at.top() + at.height()};
}

QWidget* VideoCaptureDialog()
{
    auto* panel = orvia::Service<orvia::ui::IControlPanelDialogs>();
    return panel ? panel->VideoCaptureDialog() : nullptr;
}

QWidget* SqueezeQuickKeysDialog()
{
    auto* panel = orvia::Service<orvia::ui::IControlPanelDialogs>();
    return panel ? panel->SqueezeQuickKeysDialog() : nullptr;
}

} // namespace

bool CMainFrameWnd::SaveDialogLayout(QWidget* dialog, const QString& name, int32_t visible)
{
    if (!dialog)
        return false;
    LayoutRect rect = ScreenGeometryOf(*dialog);
    if (rect.IsEmpty())
        return false;
    orvia::ui::LoadWindowLayout(rect, name, false, &visible, false, MakeLayoutContext());
    m_lastSaved.push_back(name);
    return true;
}

bool CMainFrameWnd::SaveConditionalTransitionLayout()
{
    auto* transitions = orvia::Service<orvia::ui::IConditionalTransitions>();
    QWidget* dialog = transitions ? transitions->TransitionDialog() : nullptr;
    if (!dialog)
        return false;
    LayoutRect rect = ScreenGeometryOf(*dialog);
    KeepRectOnMonitor(rect);
    int32_t visible = orvia::ui::kShowNormal;
    orvia::ui::LoadWindowLayout(rect, QStringLiteral("Conditional Transition"), false, &visible, false,
                                MakeLayoutContext());
    m_lastSaved.push_back(QStringLiteral("Conditional Transition"));
    return true;
}

bool CMainFrameWnd::SaveVideoCaptureLayout()
{
    return SaveDialogLayout(VideoCaptureDialog(), QStringLiteral("LE Video Capture"), orvia::ui::kShowNormal);
}

bool CMainFrameWnd::SaveSqueezeQuickKeysLayout()
{
    QWidget* dialog = SqueezeQuickKeysDialog();
    return SaveDialogLayout(dialog, QStringLiteral("Squeeze Quick Keys"),
                            dialog && dialog->isVisible() ? orvia::ui::kShowNormal : orvia::ui::kShowHidden);
}

bool CMainFrameWnd::PlaceDialog(QWidget* dialog, const QString& name, LayoutRect* rect, int32_t* visible)
{
    if (!dialog)
        return false;
    LayoutRect place = m_automated ? LayoutRect{} : ScreenGeometryOf(*dialog);
    LayoutRect stored;
    if (orvia::ServiceOrDefault<CRegistryStore>().KeyExists(orvia::ui::LayoutKey(name)) &&
        orvia::ui::LoadWindowLayout(stored, name, true, visible, false, MakeLayoutContext())) {
        // A dialog the operator can size takes the stored size too.
        const bool sizable = dialog->minimumSize() != dialog->maximumSize();
        if (sizable)
            place = stored;
        else
            place = {stored.left, stored.top, stored.left + dialog->width(), stored.top + dialog->height()};
    } else if (visible) {
        *visible = -1; // no record: the dialog stays as it is
    }
    if (rect)
        *rect = place;
    return true;
}

bool CMainFrameWnd::GetVideoCaptureRect(LayoutRect* rect)
{
    return PlaceDialog(VideoCaptureDialog(), QStringLiteral("LE Video Capture"), rect, nullptr);
}

bool CMainFrameWnd::PlaceSqueezeQuickKeys(LayoutRect* rect)
{
    QWidget* dialog = SqueezeQuickKeysDialog();
    int32_t visible = orvia::ui::kShowNormal;
    if (!PlaceDialog(dialog, QStringLiteral("Squeeze Quick Keys"), rect, &visible))
        return false;
    if (visible >= 0)
        dialog->setVisible(visible != orvia::ui::kShowHidden);
    return true;
}

namespace {

constexpr int32_t kClipFileWidth = 196;
constexpr int32_t kClipFileHeight = 570;

QMdiSubWindow* ClipFileFrame()
{
    auto* clips = orvia::Service<orvia::ui::IClipFileWindows>();
    return clips ? clips->ClipFileFrame() : nullptr;
}

QWidget* MultiFxDialog()
{
    auto* effects = orvia::Service<orvia::ui::IMultiFxControl>();
    return effects ? effects->MultiFxDialog() : nullptr;
}

} // namespace

bool CMainFrameWnd::SaveClipFileLayout()
{
    QMdiSubWindow* frame = ClipFileFrame();
    if (!frame)
        return false;
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    if (store.KeyExists(QStringLiteral("Clip File")))
        store.DeleteKey(QStringLiteral("Clip File"));
    return SaveFrameLayout(frame, QStringLiteral("Clip File"));
}

bool CMainFrameWnd::RestoreClipFileLayout(LayoutRect* placed)
{
    QMdiSubWindow* frame = ClipFileFrame();
    if (!frame)
        return false;
    LayoutRect place;
    if (!orvia::ui::LoadWindowLayout(place, QStringLiteral("Clip File"), true, nullptr, false, MakeLayoutContext())) {
        const QRect window = frameGeometry();
        const int32_t left = window.left() + window.width() - 202;
        place = ScreenToClient({left, 106, left + kClipFileWidth, 106 + kClipFileHeight});
    }
    place = {place.left, std::max(place.top, 0), place.left + kClipFileWidth, std::max(place.top, 0) + kClipFileHeight};
    frame->setGeometry(place.left, place.top, kClipFileWidth, kClipFileHeight);
    if (placed)
        *placed = place;
    return true;
}

bool CMainFrameWnd::SaveITVEventLayouts()
{
    auto* events = orvia::Service<orvia::ui::IItvEventWindows>();
    bool saved = false;
    for (QMdiSubWindow* frame : events ? events->EventFrames() : std::vector<QMdiSubWindow*>{})
        saved = SaveFrameLayout(frame, QStringLiteral("ITV Event")) || saved;
    return saved;
}

bool CMainFrameWnd::PlaceITVEvent(QMdiSubWindow* frame, LayoutRect* placed)
{
    if (!frame)
        return false;
    const LayoutRect place =
        ScreenToClient(orvia::ui::DefaultPlacement(QStringLiteral("ITV Event"), {}, {}, 0, ScreenRect(m_mdiClient)));
    RestoreWindowRect(frame, QStringLiteral("ITV Event"), place);
    if (placed)
        *placed = GeometryOf(*frame);
    return true;
}

bool CMainFrameWnd::PlaceTemplateUpdate(LayoutRect* placed)
{
    auto* updates = orvia::Service<orvia::ui::ITemplateUpdateWindow>();
    QMdiSubWindow* frame = updates ? updates->TemplateUpdateFrame() : nullptr;
    if (!frame)
        return false;
    // The main frame's client coordinates on the screen.
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const LayoutRect place = ScreenToClient(
        {562 + origin.x(), 153 + origin.y(), 756 + origin.x(), 679 + origin.y()});
    RestoreWindowRect(frame, QStringLiteral("Template Update"), place);
    if (placed)
        *placed = GeometryOf(*frame);
    return true;
}

void CMainFrameWnd::OnMultiFxControl()
{
    // Its first opening puts the dialog where its stored record (or the
    // default corner) says; later ones keep where the user moved it.
    static constexpr char kPlacedProperty[] = "orviaLayoutPlaced";
    if (QWidget* dialog = MultiFxDialog()) {
        if (!dialog->property(kPlacedProperty).toBool() && RestoreMultiFXLayout())
            dialog->setProperty(kPlacedProperty, true);
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    }
}

bool CMainFrameWnd::SaveMultiFXLayout()
{
    return SaveDialogLayout(MultiFxDialog(), QStringLiteral("MultiFX Control"), orvia::ui::kShowNormal);
}

bool CMainFrameWnd::RestoreMultiFXLayout(LayoutRect* placed)
{
    QWidget* dialog = MultiFxDialog();
    if (!dialog)
        return false;
    LayoutRect stored;
    QPoint at(800, 150);
    if (orvia::ui::LoadWindowLayout(stored, QStringLiteral("MultiFX Control"), true, nullptr, false, MakeLayoutContext()))
        at = QPoint(stored.left, stored.top);
    dialog->move(at);
    if (placed)
        *placed = {at.x(), at.y(), at.x() + dialog->width(), at.y() + dialog->height()};
    return true;
}

bool CMainFrameWnd::CreateFrameDialogs()
{
    constexpr uint32_t kPickerGrey = 0x7D7D7D; // 125, 125, 125
    constexpr int32_t kPickerAlpha = 255;
    orvia::ui::IFrameDialogs* dialogs = orvia::Service<orvia::ui::IFrameDialogs>();
    if (dialogs && !dialogs->CreateColorPicker(this, kPickerGrey, kPickerAlpha))
        return false;
    auto* transitions = orvia::Service<orvia::ui::IConditionalTransitions>();
    if (transitions && !transitions->CreateTransitionDialog(this))
        return false;
    orvia::ui::IFrameHotSpotDialog* hotSpots = orvia::Service<orvia::ui::IFrameHotSpotDialog>();
    return !hotSpots || hotSpots->CreateHotSpotDialog(this);
}

bool CMainFrameWnd::NavigateHtml(const QString& url)
{
    orvia::ui::IHtmlBrowser* browser = orvia::Service<orvia::ui::IHtmlBrowser>();
    QMdiSubWindow* active = m_mdiClient ? m_mdiClient->activeSubWindow() : nullptr;
    return browser && browser->Navigate(active, url);
}

bool CMainFrameWnd::HasHtmlBrowserFeature()
{
    return orvia::Service<orvia::ui::IHtmlBrowser>() != nullptr;
}

void CMainFrameWnd::SaveHtmlViewCount()
{
    orvia::ui::IHtmlBrowser* browser = orvia::Service<orvia::ui::IHtmlBrowser>();
    if (!browser)
        return;
    const QString section = QStringLiteral("HTMLViews");
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(section, QStringLiteral("Count"), browser->SaveViews());
    m_lastSaved.push_back(section);
}

// Enter on an address the box does not list (listed ones activate the box).
// The box hands the key on to its line once more by itself, past the
// filter, so each press is seen here once.
bool CMainFrameWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (m_urlBox && watched == m_urlBox->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QString text = m_urlBox->currentText();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            m_urlBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            NavigateHtml(text);
    }
    return QMainWindow::eventFilter(watched, event);
}
