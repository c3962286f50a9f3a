// The main frame's window layouts: the reader's context, the main frame's
// and the canvas's records, the placement test and "save all".

#include "ui/MainFrameWnd.h"

#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "ui/ChildFrame.h"
#include "ui/LayoutRegistryValues.h"
#include "ui/MDIClientWnd.h"
#include "ui/MainFrameIds.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

using orvia::ui::LayoutRect;

namespace {

const QString kToolBarKey = QStringLiteral("ToolBar");
const QString kToolBarValue = QStringLiteral("State");

LayoutRect FromQRect(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

} // namespace

LayoutRect CMainFrameWnd::ScreenRect(const QWidget* widget) const
{
    if (!widget)
        return {};
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    return {origin.x(), origin.y(), origin.x() + widget->width(), origin.y() + widget->height()};
}

orvia::ui::LayoutContext CMainFrameWnd::MakeLayoutContext() const
{
    orvia::ui::LayoutContext context;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    context.workArea = FromQRect(screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024));
    context.mainFrameMinimised = isMinimized();
    context.placementTest = [this](LayoutRect& rect) { return IsRectInMainClient(rect); };
    context.clientToScreen = [this](const LayoutRect& rect) {
        if (!m_mdiClient)
            return rect;
        const QPoint origin = m_mdiClient->viewport()->mapToGlobal(QPoint(0, 0));
        return LayoutRect{rect.left + origin.x(), rect.top + origin.y(), rect.right + origin.x(),
                          rect.bottom + origin.y()};
    };
    context.diagnostic = CLogger::Instance().IsEnabled();
    return context;
}

// A restored rectangle must show in the child-window area: see
// orvia::ui::IsSavedRectUsable.
bool CMainFrameWnd::IsRectInMainClient(LayoutRect& rect) const
{
    orvia::ui::SavedRectFrame frame;
    frame.hasWindow = m_mdiClient && m_mdiClient->isVisible();
    if (!frame.hasWindow)
        return true;
    const LayoutRect client = ScreenRect(m_mdiClient->viewport());
    frame.mdiClientTop = client.top;
    frame.area = client;
    frame.minimised = isMinimized();
    frame.captionHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return orvia::ui::IsSavedRectUsable(rect, frame);
}

void CMainFrameWnd::LoadSaveMessageCounter(bool save)
{
    CChildFrame* canvas = GetChildFrame();
    QLineEdit* field = canvas ? canvas->MessageNumberField() : nullptr;
    if (!field)
        return;
    const QColor text = field->palette().color(QPalette::Text);
    orvia::ui::MessageCounterBox box{field->width(), static_cast<uint32_t>(text.red())
                                                         | static_cast<uint32_t>(text.green()) << 8
                                                         | static_cast<uint32_t>(text.blue()) << 16};
    orvia::ui::LoadSaveMessageCounter(orvia::ServiceOrDefault<CRegistryStore>(), box, save);
    if (save)
        return;
    if (box.width > 0)
        field->setFixedWidth(box.width);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, QColor(static_cast<int>(box.textColour & 0xFFu),
                                            static_cast<int>(box.textColour >> 8 & 0xFFu),
                                            static_cast<int>(box.textColour >> 16 & 0xFFu)));
    field->setPalette(palette);
    field->update();
}

void CMainFrameWnd::BringChildrenIntoView()
{
    if (!m_mdiClient)
        return;
    for (QMdiSubWindow* child : m_mdiClient->subWindowList()) {
        const QPoint at = child->pos();
        const int dx = at.x() < 0 ? -at.x() : 0;
        const int dy = at.y() < 0 ? -at.y() : 0;
        if (dx > 0 || dy > 0)
            child->move(at.x() + dx, at.y() + dy);
    }
}

bool CMainFrameWnd::IsStrictLayout()
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("CGPlugin"), QStringLiteral("StrictUILayout"), 0) != 0;
}

// The strict layout of a plug-in host: the font bar, the transform tools,
// the frame-buffer tool bar and the HTML browse tools start hidden and
// floating, the first 200 pixels left of and 100 above the screen's centre,
// each next one 40 pixels further right and down (the font bar's place is
// kept while the program has no font bar).
void CMainFrameWnd::ApplyStrictLayout()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
    const QPoint first(area.width() / 2 - 200, area.height() / 2 - 100);
    const uint32_t bars[] = {0, orvia::cmd::ID_VIEW_TRANSFORM_BAR, orvia::cmd::ID_VIEW_FRAMEBUFFER_BAR,
                             orvia::cmd::ID_VIEW_HTML_BAR};
    int step = 0;
    for (const uint32_t id : bars) {
        QToolBar* bar = id == 0 ? m_fontBar : GetToolBar(id);
        if (id == 0 && !bar) {
            ++step; // the font bar's place is kept without it
            continue;
        }
        if (!bar)
            continue;
        removeToolBar(bar);
        bar->setParent(this, Qt::Tool);
        bar->move(first + QPoint(40 * step, 40 * step));
        bar->hide();
        ++step;
    }
}

bool CMainFrameWnd::KeepRectOnMonitor(LayoutRect& rect) const
{
    const QPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    const QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    LayoutRect bounds;
    if (screen)
        bounds = FromQRect(screen->availableGeometry());
    else if (m_canvasFrame)
        bounds = ScreenRect(m_canvasFrame);
    else
        return false;
    return orvia::ui::KeepRectInBounds(rect, bounds);
}

void CMainFrameWnd::SaveMainFrameLayout()
{
    const QRect frame = isMinimized() || isMaximized() ? normalGeometry() : frameGeometry();
    LayoutRect rect = FromQRect(frame);
    int32_t visible = isMinimized() ? orvia::ui::kShowMinimised : orvia::ui::kShowNormal;
    if (rect.IsEmpty())
        return;
    orvia::ui::LoadWindowLayout(rect, QStringLiteral("Main Frame"), false, &visible, false, MakeLayoutContext());
    m_lastSaved.push_back(QStringLiteral("Main Frame"));
}

// A child frame's rectangle in the client area's coordinates: its normal
// place while it or the main frame is minimised (shown as minimised, else
// as restored), otherwise where it is (shown or hidden).
bool CMainFrameWnd::SaveFrameLayout(QMdiSubWindow* frame, const QString& name)
{
    if (!frame)
        return false;
    const bool minimised = frame->isMinimized() || isMinimized();
    LayoutRect rect = FromQRect(minimised ? frame->normalGeometry() : frame->geometry());
    int32_t visible = frame->isHidden() ? orvia::ui::kShowHidden : orvia::ui::kShowNormal;
    if (minimised)
        visible = frame->isMinimized() ? orvia::ui::kShowMinimised : orvia::ui::kShowRestored;
    if (rect.IsEmpty())
        return false;
    orvia::ui::LoadWindowLayout(rect, name, false, &visible, false, MakeLayoutContext());
    m_lastSaved.push_back(name);
    return true;
}

// The stored record (or the caller's default) placed in the client area: a
// minimised or restored record through the frame's normal place, else moved
// there (a top above the area taken down to 0) and hidden when stored so.
void CMainFrameWnd::RestoreWindowRect(QMdiSubWindow* frame, const QString& name, LayoutRect place)
{
    if (!frame)
        return;
    int32_t visible = orvia::ui::kShowNormal;
    orvia::ui::LayoutContext context = MakeLayoutContext();
    context.placementTest = nullptr;
    if (orvia::ServiceOrDefault<CRegistryStore>().KeyExists(orvia::ui::LayoutKey(name)))
        orvia::ui::LoadWindowLayout(place, name, true, &visible, true, context);
    if (place.IsEmpty())
        return;
    frame->setGeometry(place.left, std::max(place.top, 0), place.Width(), place.Height());
    if (visible == orvia::ui::kShowMinimised)
        frame->showMinimized();
    else if (visible == orvia::ui::kShowHidden)
        frame->hide();
    else
        frame->show();
}

void CMainFrameWnd::SaveCanvasLayout()
{
    SaveFrameLayout(m_canvasFrame, QStringLiteral("Canvas"));
}

void CMainFrameWnd::SavePropertySheetLayout()
{
    // Only while the operator has it open.
    if (m_propertySheetFrame && !m_propertySheetFrame->isHidden())
        SaveFrameLayout(m_propertySheetFrame, QStringLiteral("Property Sheet"));
}

bool CMainFrameWnd::RestoreMainFrameLayout()
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    bool applied = false;
    if (store.KeyExists(QStringLiteral("Main Frame"))) {
        LayoutRect rect;
        if (orvia::ui::LoadWindowLayout(rect, QStringLiteral("Main Frame"), true, nullptr, false, MakeLayoutContext())) {
            setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
            applied = true;
        }
    }
    if (IsStrictLayout()) {
        ApplyStrictLayout();
        return applied;
    }
    if (const auto state = store.GetBinary(kToolBarKey, kToolBarValue)) {
        const QByteArray bytes(reinterpret_cast<const char*>(state->data()), static_cast<qsizetype>(state->size()));
        if (restoreState(bytes)) {
            // Bars the stored layout names that the window no longer has are
            // left out of the load; the layout is stored again at once
            // without them, so they do not stay behind in it.
            const QByteArray repaired = saveState();
            if (repaired != bytes)
                store.SetBinary(kToolBarKey, kToolBarValue, std::vector<uint8_t>(repaired.begin(), repaired.end()));
        }
        // The play-out mode decides which bars show, whatever the saved state.
        ApplyPlayoutModeUi();
    }
    return applied;
}

// "Save all": nothing in play-out mode. The keys of views that may be closed
// go first, then each window that exists is stored in the fixed order, then
// the tool-bar layout.
void CMainFrameWnd::OnResetWindowLayout()
{
    orvia::ui::ResetWindowLayout(orvia::ServiceOrDefault<CRegistryStore>());
    m_windowLayoutReset = true;
    ShowStatusMessage(QStringLiteral("The windows open at their default places at the next start"));
}

void CMainFrameWnd::SaveWindowLayouts()
{
    m_lastSaved.clear();
    if (m_playoutMode)
        return;
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    int32_t browsers = 0;
    int32_t playlists = 0;
    // Only totals saved before are read: without browsers or playlists no
    // key of theirs is made.
    if (orvia::ui::ProductRegistryKeyExists(store, QStringLiteral("Total Browser")))
        orvia::ui::ReadWriteTotal(store, browsers, QStringLiteral("Total Browser"), true);
    if (orvia::ui::ProductRegistryKeyExists(store, QStringLiteral("Total Playlist")))
        orvia::ui::ReadWriteTotal(store, playlists, QStringLiteral("Total Playlist"), true);
    LoadSaveMessageCounter(true);
    for (const QString& key : orvia::ui::ClosableLayoutKeys(browsers, playlists)) {
        if (store.KeyExists(key))
            store.DeleteKey(key);
    }
    for (const QString& name : orvia::ui::SaveAllOrder()) {
        if (name == QStringLiteral("Main Frame"))
            SaveMainFrameLayout();
        else if (name == QStringLiteral("Canvas"))
            SaveCanvasLayout();
        else if (name == QStringLiteral("Property Sheet"))
            SavePropertySheetLayout();
        else if (name == QStringLiteral("Scene Graph"))
            SaveSceneWindowLayout(orvia::ui::SceneWindowKind::SceneGraph);
        else if (name == QStringLiteral("Time Line"))
            SaveSceneWindowLayout(orvia::ui::SceneWindowKind::TimeLine);
        else if (name == QStringLiteral("Key Frame"))
            SaveSceneWindowLayout(orvia::ui::SceneWindowKind::KeyFrame);
        else if (name == QStringLiteral("Scene Tree"))
            SaveSceneWindowLayout(orvia::ui::SceneWindowKind::SceneTree);
        else if (name == QStringLiteral("Playlist"))
            SavePlaylistLayouts();
        else if (name == QStringLiteral("Browser"))
            SaveBrowserLayouts();
        else if (name == QStringLiteral("LE Video Capture"))
            SaveVideoCaptureLayout();
        else if (name == QStringLiteral("Squeeze Quick Keys"))
            SaveSqueezeQuickKeysLayout();
        else if (name == QStringLiteral("Conditional Transition"))
            SaveConditionalTransitionLayout();
        else if (name == QStringLiteral("ITV Event"))
            SaveITVEventLayouts();
        else if (name == QStringLiteral("MultiFX Control"))
            SaveMultiFXLayout();
        else if (name == QStringLiteral("HTML Views"))
            SaveHtmlViewCount();
    }
    // After a reset the child windows' places stay forgotten until the next start.
    if (m_windowLayoutReset)
        orvia::ui::ResetWindowLayout(store);
    const QByteArray state = saveState();
    store.CreateKey(kToolBarKey);
    store.SetBinary(kToolBarKey, kToolBarValue, std::vector<uint8_t>(state.begin(), state.end()));
    m_lastSaved.push_back(kToolBarKey);
    // The canvas frame's bars.
    if (m_childFrame) {
        m_childFrame->SaveBarState();
        m_lastSaved.push_back(QStringLiteral("ChildToolBar"));
    }
}
