#include "output/virtual/VirtualOutputWnd.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/TouchHotSpots.h"
#include "output/virtual/FrameBufferWindow.h"
#include "output/ports/MonitorLayout.h"
#include "output/ports/FullScreenSurfaces.h"
#include "output/ports/OutputWindowSurface.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/virtual/Letterbox.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLEntries.h"
#include "platform/registry/RegistryStore.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace orvia {

namespace {

// The window's default size: the owner's picture scaled to at most 640 wide.
QSize DefaultSize(CFrameBuffer* owner)
{
    if (!owner)
        return {320, 240};
    const int32_t width = owner->GetWidth();
    const int32_t height = owner->GetHeight();
    if (width <= 0 || height <= 0)
        return {320, 240};
    if (width <= 640)
        return {width, height};
    return {640, static_cast<int>(static_cast<int64_t>(height) * 640 / width)};
}

// The live windows of the process and the mirror labels' font height.
struct OutputWindowRegistry
{
    std::mutex lock; // guards windows
    std::vector<CVirtualOutputWnd*> windows;
    std::atomic<int32_t> labelHeight{120};
};

OutputWindowRegistry& LiveOutputWindows()
{
    static OutputWindowRegistry registry;
    return registry;
}

void RegisterOutputWindow(CVirtualOutputWnd* window)
{
    OutputWindowRegistry& registry = LiveOutputWindows();
    std::lock_guard lock(registry.lock);
    registry.windows.push_back(window);
}

// The context's frame-buffer bindings, read buffer and viewport, taken
// before a mirror reads a canvas object and given back afterwards.
class MirrorGLStateGuard
{
public:
    MirrorGLStateGuard()
    {
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_read);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_draw);
        glGetIntegerv(GL_READ_BUFFER, &m_readBuffer);
        glGetIntegerv(GL_VIEWPORT, m_viewport);
    }
    ~MirrorGLStateGuard()
    {
        if (const auto bindFramebuffer = ProcessGL().BindFramebuffer) {
            bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(m_read));
            bindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(m_draw));
        }
        glReadBuffer(static_cast<GLenum>(m_readBuffer));
        glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
    }
    MirrorGLStateGuard(const MirrorGLStateGuard&) = delete;
    MirrorGLStateGuard& operator=(const MirrorGLStateGuard&) = delete;

private:
    GLint m_read = 0;
    GLint m_draw = 0;
    GLint m_readBuffer = GL_NONE;
    GLint m_viewport[4] = {0, 0, 0, 0};
};

// Reads the colour of a buffer's canvas object upright into `picture` on
// the current context. The object's name means something only on the
// context that made it: elsewhere nothing is read. An object bound on this
// thread is unbound for the read and bound again afterwards.
bool ReadMirroredCanvas(CFrameBufferObject& canvas, Image* picture)
{
    if (!canvas.IsValid() || !canvas.IsOnCurrentContext())
        return false;
    const MirrorGLStateGuard state;
    const bool wasBound = canvas.IsBound();
    const GLenum target = canvas.GetBoundTarget();
    canvas.Unbind();
    const bool read = canvas.Read(picture);
    if (wasBound)
        canvas.Bind(target);
    return read;
}

} // namespace

CVirtualOutputWnd::CVirtualOutputWnd(QString name, CFrameBufferWindow* owner)
    : m_name(std::move(name)), m_owner(owner), m_mirrored(nullptr)
{
    RegisterOutputWindow(this);
}

CVirtualOutputWnd::CVirtualOutputWnd(QString name, CFrameBuffer* mirrored, Mirror)
    : m_name(std::move(name)), m_owner(nullptr), m_mirrored(mirrored)
{
    RegisterOutputWindow(this);
}

CVirtualOutputWnd::~CVirtualOutputWnd()
{
    DropSurface();
    OutputWindowRegistry& registry = LiveOutputWindows();
    std::lock_guard lock(registry.lock);
    registry.windows.erase(std::remove(registry.windows.begin(), registry.windows.end(), this),
                           registry.windows.end());
}

int32_t CVirtualOutputWnd::GetWindowCount()
{
    OutputWindowRegistry& registry = LiveOutputWindows();
    std::lock_guard lock(registry.lock);
    return static_cast<int32_t>(registry.windows.size());
}

int32_t CVirtualOutputWnd::GetLabelFontHeight()
{
    return LiveOutputWindows().labelHeight.load();
}

void CVirtualOutputWnd::OnChar(QChar key)
{
    OutputWindowRegistry& registry = LiveOutputWindows();
    if (key == QLatin1Char('+'))
        registry.labelHeight.fetch_add(1);
    else if (key == QLatin1Char('-'))
        registry.labelHeight.fetch_sub(1);
    else
        return;
    std::lock_guard lock(registry.lock);
    // Without a context here a mirror keeps its picture and paints its
    // label again at the new height.
    for (CVirtualOutputWnd* window : registry.windows) {
        if (!window->DrawMirror())
            window->RepaintMirrorLabel();
    }
}

void CVirtualOutputWnd::DrawMirrorsOf(const CFrameBuffer* buffer)
{
    if (!buffer)
        return;
    OutputWindowRegistry& registry = LiveOutputWindows();
    std::lock_guard lock(registry.lock);
    for (CVirtualOutputWnd* window : registry.windows) {
        if (window->m_mirrored == buffer)
            window->DrawMirror();
    }
}

bool CVirtualOutputWnd::DrawMirror()
{
    if (!m_mirrored || !EglContext::Current())
        return false;
    QSize client;
    {
        std::lock_guard lock(m_lock);
        if (!m_alive)
            return false;
        client = m_rect.size();
    }
    if (client.width() <= 0 || client.height() <= 0)
        return false;
    Image picture;
    QString label;
    if (CFrameBufferObject* canvas = m_mirrored->GetCanvasFBO()) {
        if (!ReadMirroredCanvas(*canvas, &picture))
            return false;
        label = QStringLiteral("FB %1").arg(m_mirrored->GetNumber());
    } else {
        // Cleared, for the label alone.
        picture = Image(client.width(), client.height());
        label = QStringLiteral("Not yet activated");
    }
    {
        std::lock_guard lock(m_lock);
        m_mirrorPicture = std::move(picture);
        m_mirrorPictureLabel = std::move(label);
        ++m_mirrorDraws;
    }
    RefreshSurface();
    return true;
}

Image CVirtualOutputWnd::GetMirrorPicture() const
{
    std::lock_guard lock(m_lock);
    return m_mirrorPicture;
}

QString CVirtualOutputWnd::GetMirrorPictureLabel() const
{
    std::lock_guard lock(m_lock);
    return m_mirrorPictureLabel;
}

void CVirtualOutputWnd::RepaintMirrorLabel()
{
    {
        std::lock_guard lock(m_lock);
        // A mirror with a live window and a client area draws; nothing else.
        if (!m_mirrored || !m_alive || m_rect.width() <= 0 || m_rect.height() <= 0)
            return;
        ++m_mirrorDraws;
    }
    // Its on-screen window paints the label at the new height.
    RefreshSurface();
}

int64_t CVirtualOutputWnd::GetMirrorDraws() const
{
    std::lock_guard lock(m_lock);
    return m_mirrorDraws;
}

bool CVirtualOutputWnd::Create(const QString& title, const QRect* rect)
{
    const QRect placement = rect ? *rect : LoadPlacement();
    const int32_t savedShow =
        orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(m_name, QStringLiteral("ShowState"), kShowNormal);
    {
        std::lock_guard lock(m_lock);
        m_title = title;
        m_rect = placement;
        m_alive = true;
        m_showState = (!rect && savedShow == kShowMinimized) ? kShowMinimized : kShowNormal;
    }
    {
        std::lock_guard lock(m_surfaceLock);
        if (m_fullScreen.load()) {
            if (IFullScreenSurfaces* surfaces = Service<IFullScreenSurfaces>(); surfaces && !m_surface)
                m_surface = surfaces->CreateFullScreenSurface(*this);
        } else if (IOutputWindowSurfaces* surfaces = Service<IOutputWindowSurfaces>(); surfaces && !m_surface) {
            m_surface = surfaces->CreateSurface(*this);
        }
    }
    // The saved show state as the owner allows it: a hidden output keeps
    // its new window hidden.
    ApplyShowState(savedShow);
    RefreshSurface();
    return true;
}

void CVirtualOutputWnd::SetSwapInterval(int32_t interval)
{
    if (m_swapInterval.exchange(interval) != interval)
        RefreshSurface();
}

void CVirtualOutputWnd::RefreshSurface()
{
    std::lock_guard lock(m_surfaceLock);
    if (m_surface)
        m_surface->Refresh();
}

void CVirtualOutputWnd::DropSurface()
{
    std::unique_ptr<IOutputWindowSurface> surface;
    {
        std::lock_guard lock(m_surfaceLock);
        surface = std::move(m_surface);
    }
    surface.reset();
}

void CVirtualOutputWnd::ApplyShowState(int32_t command)
{
    if (m_owner) {
        if (m_owner->ShowOutputWindow(command) == 0)
            Show(kHide);
        return;
    }
    Show(command);
}

bool CVirtualOutputWnd::IsAlive() const
{
    std::lock_guard lock(m_lock);
    return m_alive;
}

void CVirtualOutputWnd::Close()
{
    SavePlacement();
    {
        std::lock_guard lock(m_lock);
        m_alive = false;
        m_showState = kHide;
    }
    DropSurface();
}

void CVirtualOutputWnd::Show(int32_t command)
{
    {
        std::lock_guard lock(m_lock);
        if (!m_alive)
            return;
        // A show keeps a minimised window minimised, as the window system's
        // show does (a restore brings it back): the display shows every
        // frame of a play, and the operator's minimised window stays so.
        int32_t state = command;
        if (command == kRestore)
            state = kShowNormal;
        else if (command == kShow)
            state = m_showState == kShowMinimized ? kShowMinimized : kShowNormal;
        // The display shows its window with each frame: a window already in
        // that state has nothing to follow.
        if (state == m_showState)
            return;
        m_showState = state;
    }
    RefreshSurface();
}

bool CVirtualOutputWnd::IsVisible() const
{
    std::lock_guard lock(m_lock);
    return m_alive && m_showState != kHide;
}

bool CVirtualOutputWnd::IsMinimized() const
{
    std::lock_guard lock(m_lock);
    return m_alive && m_showState == kShowMinimized;
}

void CVirtualOutputWnd::SetTitle(const QString& title)
{
    {
        std::lock_guard lock(m_lock);
        m_title = title;
    }
    RefreshSurface();
}

QString CVirtualOutputWnd::GetTitle() const
{
    std::lock_guard lock(m_lock);
    return m_title;
}

QRect CVirtualOutputWnd::GetScreenRect() const
{
    std::lock_guard lock(m_lock);
    return m_rect;
}

void CVirtualOutputWnd::SetClientSize(int32_t width, int32_t height)
{
    if ((width <= 0 || height <= 0) && !IsMinimized()) {
        // A window shrunk to nothing goes back where it was saved.
        const QRect saved = LoadPlacement();
        std::lock_guard lock(m_lock);
        m_rect = saved;
        if (m_selfPaint)
            FitPicture();
        return;
    }
    std::lock_guard lock(m_lock);
    m_rect.setSize({width, height});
    if (m_selfPaint)
        FitPicture();
}

void CVirtualOutputWnd::SetScreenPosition(int32_t x, int32_t y)
{
    std::lock_guard lock(m_lock);
    m_rect.moveTo(x, y);
}

void CVirtualOutputWnd::FitPicture()
{
    if (m_frameWidth <= 0 || m_frameHeight <= 0)
        return;
    if (!m_owner) {
        m_picture = QRect(0, 0, m_rect.width(), m_rect.height());
        return;
    }
    const LetterboxRect fit = FitLetterbox(m_rect.width(), m_rect.height(), m_frameWidth, m_frameHeight);
    m_picture = QRect(fit.x, fit.y, fit.width, fit.height);
}

void CVirtualOutputWnd::Click(int32_t x, int32_t y)
{
    if (!m_owner)
        return;
    const ITouchHotSpots* touch = Service<ITouchHotSpots>();
    if (touch && (touch->IsContactInProgress() || !touch->TakesMouseClicks()))
        return;
    QSize client;
    {
        std::lock_guard lock(m_lock);
        if (!m_alive)
            return;
        client = m_rect.size();
    }
    if (client.width() <= 0 || client.height() <= 0)
        return;
    const float across = static_cast<float>(x) / static_cast<float>(client.width());
    const float up = 1.0f - static_cast<float>(y) / static_cast<float>(client.height());
    m_owner->DoTouch(across, up, m_owner->GetCueFrame(), QString());
}

QString CVirtualOutputWnd::GetMirrorLabel() const
{
    if (!m_mirrored)
        return QString();
    if (!m_mirrored->GetCanvasFBO())
        return QStringLiteral("Not yet activated");
    return QStringLiteral("FB %1").arg(m_mirrored->GetNumber());
}

QRect CVirtualOutputWnd::LoadPlacement() const
{
    // A preview clone starts at the mirrored buffer's preview size.
    int32_t previewWidth = 0, previewHeight = 0;
    if (!m_owner && m_mirrored)
        m_mirrored->GetPreviewSize(&previewWidth, &previewHeight);
    const QSize size = previewWidth > 0 && previewHeight > 0 ? QSize(previewWidth, previewHeight)
                                                             : DefaultSize(m_owner ? m_owner : m_mirrored);
    // By default on the first display, 100 below its top.
    QPoint origin(100, 100);
    const IMonitorLayout* layout = Service<IMonitorLayout>();
    if (const std::vector<QRect> displays = layout ? layout->GetMonitorRects() : std::vector<QRect>{};
        !displays.empty())
        origin = QPoint(displays.front().left(), displays.front().top() + 100);
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const int left = store.GetProfileInt(m_name, QStringLiteral("Left"), origin.x());
    const int top = store.GetProfileInt(m_name, QStringLiteral("Top"), origin.y());
    const int right = store.GetProfileInt(m_name, QStringLiteral("Right"), left + size.width());
    const int bottom = store.GetProfileInt(m_name, QStringLiteral("Bottom"), top + size.height());
    QRect rect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    if (rect.width() <= 0 || rect.height() <= 0)
        rect = QRect(left, top, size.width(), size.height());
    // Saved on a monitor that is no longer there: back where it can be seen.
    if (!IsRectOnAnyMonitor(rect))
        rect.moveTo(100, 100);
    return rect;
}

bool CVirtualOutputWnd::SavePlacement() const
{
    QRect rect;
    int32_t show = kShowNormal;
    {
        std::lock_guard lock(m_lock);
        if (!m_alive)
            return false;
        rect = m_rect;
        show = m_showState == kHide ? kShowNormal : m_showState;
    }
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    return store.WriteProfileInt(m_name, QStringLiteral("Left"), rect.left()) &&
           store.WriteProfileInt(m_name, QStringLiteral("Top"), rect.top()) &&
           store.WriteProfileInt(m_name, QStringLiteral("Right"), rect.left() + rect.width()) &&
           store.WriteProfileInt(m_name, QStringLiteral("Bottom"), rect.top() + rect.height()) &&
           store.WriteProfileInt(m_name, QStringLiteral("ShowState"), show);
}

bool CVirtualOutputWnd::RestorePlacement()
{
    const QRect rect = LoadPlacement();
    const int32_t show = orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(m_name, QStringLiteral("ShowState"), kShowNormal);
    bool showNow = false;
    {
        std::lock_guard lock(m_lock);
        if (!m_alive)
            return false;
        m_rect = rect;
        showNow = show != kShowMinimized && show != kRestore && m_showState != kShowMinimized;
        if (!showNow && show != kRestore) {
            // The saved rectangle is the normal position; the window takes
            // the saved state (a saved restore shows it as it stands).
            m_showState = show;
        }
        if (m_selfPaint)
            FitPicture();
    }
    if (showNow)
        ApplyShowState(show);
    RefreshSurface();
    return true;
}

void CVirtualOutputWnd::DrawFrame(const uint8_t* pixels, int32_t width, int32_t height)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    DrawFrameLocked(pixels, width, height);
    RefreshShownSurface();
}

void CVirtualOutputWnd::RefreshShownSurface()
{
    // A hidden or minimised window shows no frame: its surface is not woken
    // for one. Shown again (Show, Create, RestorePlacement) it is refreshed
    // and paints the frame the model holds then.
    {
        std::lock_guard lock(m_lock);
        if (!m_alive || m_showState == kHide || m_showState == kShowMinimized)
            return;
    }
    RefreshSurface();
}

void CVirtualOutputWnd::DrawFrameLocked(const uint8_t* pixels, int32_t width, int32_t height)
{
    std::lock_guard lock(m_lock);
    m_lent = nullptr;
    CopyIntoBitmap(pixels, width, height);
    TakeFrameSize(width, height);
    ++m_framesDrawn;
}

void CVirtualOutputWnd::LendFrame(const uint8_t* pixels, int32_t width, int32_t height)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    {
        std::lock_guard lock(m_lock);
        m_lent = pixels;
        TakeFrameSize(width, height);
        ++m_framesDrawn;
    }
    RefreshShownSurface();
}

bool CVirtualOutputWnd::KeepLentFrame()
{
    // Copied only for a window that shows it: headless the copy would be
    // a whole frame written for nobody at each play's end.
    if (!IsShownOnScreen())
        return !HasLentFrame();
    ReleaseLentFrame();
    return true;
}

void CVirtualOutputWnd::ReleaseLentFrame()
{
    std::lock_guard lock(m_lock);
    if (!m_lent)
        return;
    CopyIntoBitmap(m_lent, m_frameWidth, m_frameHeight);
    m_lent = nullptr;
}

bool CVirtualOutputWnd::IsShownOnScreen() const
{
    {
        std::lock_guard lock(m_surfaceLock);
        if (!m_surface)
            return false;
    }
    return IsVisible();
}

bool CVirtualOutputWnd::HasLentFrame() const
{
    std::lock_guard lock(m_lock);
    return m_lent != nullptr;
}

int64_t CVirtualOutputWnd::GetFrameCopies() const
{
    std::lock_guard lock(m_lock);
    return m_frameCopies;
}

bool CVirtualOutputWnd::ViewFrame(const FrameView& view) const
{
    std::lock_guard lock(m_lock);
    const uint8_t* pixels = FramePixels();
    if (!pixels || !view)
        return false;
    view(pixels, m_frameWidth, m_frameHeight);
    return true;
}

void CVirtualOutputWnd::TakeFrameSize(int32_t width, int32_t height)
{
    m_frameWidth = width;
    m_frameHeight = height;
    FitPicture();
}

void CVirtualOutputWnd::CopyIntoBitmap(const uint8_t* pixels, int32_t width, int32_t height)
{
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (width != m_frameWidth || height != m_frameHeight || m_bitmap.size() != bytes) {
        m_bitmap.assign(bytes, 0);
        ++m_bitmapCreations;
    }
    std::memcpy(m_bitmap.data(), pixels, bytes);
    ++m_frameCopies;
}

const uint8_t* CVirtualOutputWnd::FramePixels() const
{
    if (m_lent)
        return m_lent;
    const size_t bytes = static_cast<size_t>(std::max(m_frameWidth, 0)) * static_cast<size_t>(std::max(m_frameHeight, 0)) * 4;
    return bytes > 0 && m_bitmap.size() == bytes ? m_bitmap.data() : nullptr;
}

bool CVirtualOutputWnd::CopyFrame(uint8_t* pixels, int32_t width, int32_t height) const
{
    std::lock_guard lock(m_lock);
    const uint8_t* frame = FramePixels();
    if (!pixels || !frame || width != m_frameWidth || height != m_frameHeight)
        return false;
    std::memcpy(pixels, frame, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return true;
}

QRect CVirtualOutputWnd::GetPictureRect() const
{
    std::lock_guard lock(m_lock);
    return m_picture;
}

int32_t CVirtualOutputWnd::GetBitmapCreations() const
{
    std::lock_guard lock(m_lock);
    return m_bitmapCreations;
}

int64_t CVirtualOutputWnd::GetFramesDrawn() const
{
    std::lock_guard lock(m_lock);
    return m_framesDrawn;
}

std::vector<uint8_t> CVirtualOutputWnd::GetBitmap() const
{
    std::lock_guard lock(m_lock);
    const uint8_t* frame = FramePixels();
    if (!frame)
        return {};
    return std::vector<uint8_t>(frame, frame + static_cast<size_t>(m_frameWidth) * static_cast<size_t>(m_frameHeight) * 4);
}

void CVirtualOutputWnd::SetSelfPaint(bool on)
{
    std::lock_guard lock(m_lock);
    m_selfPaint = on;
}

void CVirtualOutputWnd::SetDisplayFlag(bool on)
{
    std::lock_guard lock(m_lock);
    m_displayFlag = on;
}

bool CVirtualOutputWnd::GetDisplayFlag() const
{
    std::lock_guard lock(m_lock);
    return m_displayFlag;
}

} // namespace orvia
