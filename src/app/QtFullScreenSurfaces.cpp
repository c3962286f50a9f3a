#include "app/QtFullScreenSurfaces.h"

#include "output/virtual/VirtualOutputWnd.h"
#include "platform/threads/UiThread.h"

#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLWindow>
#include <QPainter>

#include <atomic>
#include <mutex>

namespace orvia {

namespace {

// What a surface and its window share: the model while the surface lives.
struct FullScreenLink
{
    std::recursive_mutex lock; // guards model and window (a show may paint at once)
    CVirtualOutputWnd* model = nullptr;
    QOpenGLWindow* window = nullptr; // deleted only by its surface
    std::atomic<bool> refreshQueued{false};
};

// The swap interval of the current context: EGL's, else GLX's.
void ApplyContextSwapInterval(QOpenGLContext& context, int interval)
{
    using EglGetCurrentDisplayFn = void* (*)();
    using EglSwapIntervalFn = unsigned (*)(void*, int);
    using GlxSwapIntervalFn = int (*)(int);
    const auto currentDisplay =
        reinterpret_cast<EglGetCurrentDisplayFn>(context.getProcAddress("eglGetCurrentDisplay"));
    const auto eglSwap = reinterpret_cast<EglSwapIntervalFn>(context.getProcAddress("eglSwapInterval"));
    if (currentDisplay && eglSwap) {
        if (void* display = currentDisplay()) {
            eglSwap(display, interval); // a refused interval leaves the old one: nothing to do
            return;
        }
    }
    for (const char* name : {"glXSwapIntervalMESA", "glXSwapIntervalSGI"}) {
        if (const auto glxSwap = reinterpret_cast<GlxSwapIntervalFn>(context.getProcAddress(name))) {
            glxSwap(interval);
            return;
        }
    }
}

class FullScreenWindow : public QOpenGLWindow
{
public:
    explicit FullScreenWindow(std::shared_ptr<FullScreenLink> link)
        : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate), m_link(std::move(link))
    {
        setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        QSurfaceFormat surface = format();
        surface.setSwapInterval(0);
        setFormat(surface);
    }

    // Takes the model's title, place and shown state (user-interface thread, link locked).
    void Follow(CVirtualOutputWnd& model)
    {
        setTitle(model.GetTitle());
        const QRect place = model.GetScreenRect();
        if (place.width() > 0 && place.height() > 0 && geometry() != place)
            setGeometry(place);
        if (model.IsAlive() && model.IsVisible())
            show();
        else
            hide();
        m_wantedInterval = model.GetSwapInterval();
        update();
    }

protected:
    void paintGL() override
    {
        if (m_wantedInterval != m_interval && context()) {
            ApplyContextSwapInterval(*context(), m_wantedInterval);
            m_interval = m_wantedInterval;
        }
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
        std::lock_guard lock(m_link->lock);
        if (!m_link->model)
            return;
        m_link->model->ViewFrame([&](const uint8_t* pixels, int32_t width, int32_t height) {
            // 32-bit pixels, blue first in memory, bottom row first.
            const QImage frame(pixels, width, height, width * 4, QImage::Format_ARGB32);
            painter.drawImage(QRect(QPoint(0, 0), size()), frame.mirrored(false, true));
        });
    }

private:
    std::shared_ptr<FullScreenLink> m_link;
    int m_wantedInterval = 0; // user-interface thread
    int m_interval = -1;      // as last set on the context
};

template <typename Work>
void RunOnUiThreadForSurface(Work work)
{
    if (UiThread::IsUiThread())
        work();
    else if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

class QtFullScreenSurface : public IOutputWindowSurface
{
public:
    explicit QtFullScreenSurface(CVirtualOutputWnd& model) : m_link(std::make_shared<FullScreenLink>())
    {
        m_link->model = &model;
        RunOnUiThreadForSurface([link = m_link] {
            std::lock_guard lock(link->lock);
            if (!link->model || link->window)
                return;
            auto* window = new FullScreenWindow(link);
            link->window = window;
            window->Follow(*link->model);
        });
    }
    ~QtFullScreenSurface() override
    {
        QOpenGLWindow* window = nullptr;
        {
            std::lock_guard lock(m_link->lock);
            m_link->model = nullptr;
            window = m_link->window;
            m_link->window = nullptr;
        }
        if (window)
            window->deleteLater();
    }
    QtFullScreenSurface(const QtFullScreenSurface&) = delete;
    QtFullScreenSurface& operator=(const QtFullScreenSurface&) = delete;

    void Refresh() override
    {
        if (m_link->refreshQueued.exchange(true))
            return;
        RunOnUiThreadForSurface([link = m_link] {
            link->refreshQueued.store(false);
            std::lock_guard lock(link->lock);
            if (auto* window = static_cast<FullScreenWindow*>(link->window); window && link->model)
                window->Follow(*link->model);
        });
    }

private:
    std::shared_ptr<FullScreenLink> m_link;
};

} // namespace

std::unique_ptr<IOutputWindowSurface> QtFullScreenSurfaces::CreateFullScreenSurface(CVirtualOutputWnd& model)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr; // no windows without a GUI application
    return std::make_unique<QtFullScreenSurface>(model);
}

} // namespace orvia
