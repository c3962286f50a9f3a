#include "app/QtFullScreenSurfaces.h"

#include "output/virtual/VirtualOutputWnd.h"
#include "platform/threads/UiThread.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWindow>
#include <QtGui/qopenglcontext_platform.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace orvia {

namespace {

// What a surface and its window share: the model while the surface lives.
// Recursive: a show under it may paint at once, and the paint takes it too.
struct FullScreenLink
{
    std::recursive_mutex modelLock; // guards model and window: a surface's end waits for a paint using the model
    CVirtualOutputWnd* model = nullptr;
    QOpenGLWindow* window = nullptr; // deleted only by its surface
    std::atomic<bool> refreshQueued{false};
};

// GLX's swap interval, set on the drawable current on this thread.
void ApplyGlxSwapInterval(QOpenGLContext& context, int interval)
{
    using CurrentDisplayFn = void* (*)();
    using CurrentDrawableFn = unsigned long (*)();
    using SwapIntervalExtFn = void (*)(void*, unsigned long, int);
    using SwapIntervalFn = int (*)(int);
    const auto display = reinterpret_cast<CurrentDisplayFn>(context.getProcAddress("glXGetCurrentDisplay"));
    const auto drawable = reinterpret_cast<CurrentDrawableFn>(context.getProcAddress("glXGetCurrentDrawable"));
    const auto swapExt = reinterpret_cast<SwapIntervalExtFn>(context.getProcAddress("glXSwapIntervalEXT"));
    if (display && drawable && swapExt && display() && drawable()) {
        swapExt(display(), drawable(), interval);
        return;
    }
    if (const auto swapMesa = reinterpret_cast<SwapIntervalFn>(context.getProcAddress("glXSwapIntervalMESA"))) {
        swapMesa(interval);
        return;
    }
    // SGI's extension knows no interval 0.
    if (const auto swapSgi = reinterpret_cast<SwapIntervalFn>(context.getProcAddress("glXSwapIntervalSGI"));
        swapSgi && interval > 0)
        swapSgi(interval);
}

// The swap interval of the window's context, current on this thread, through
// the window system interface the context was made on (EGL's display, or
// GLX's drawable). A refused interval leaves the old one: nothing to do.
void ApplyContextSwapInterval(QOpenGLContext& context, int interval)
{
    if (const auto* egl = context.nativeInterface<QNativeInterface::QEGLContext>()) {
        using EglSwapIntervalFn = unsigned (*)(void*, int);
        if (const auto swap = reinterpret_cast<EglSwapIntervalFn>(context.getProcAddress("eglSwapInterval")))
            swap(egl->display(), interval);
        return;
    }
    ApplyGlxSwapInterval(context, interval);
}

// The frame as a texture over the whole window: the window's 32-bit pixels
// (blue first in memory) are uploaded as they lie and swapped back into red,
// green and blue by the shader; their bottom row first is the texture's
// first row, so the picture stands upright without a flip.
constexpr const char* kFrameVertexShader = R"(
attribute highp vec2 position;
varying highp vec2 texel;
void main()
{
    texel = position * 0.5 + 0.5;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

constexpr const char* kFrameFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D frame;
varying vec2 texel;
void main()
{
    gl_FragColor = vec4(texture2D(frame, texel).bgr, 1.0);
}
)";

constexpr GLfloat kWholeWindow[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};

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
    ~FullScreenWindow() override
    {
        // The texture and program go with the context that made them.
        if (!context())
            return;
        makeCurrent();
        if (m_texture)
            context()->functions()->glDeleteTextures(1, &m_texture);
        m_program.reset();
        doneCurrent();
    }
    FullScreenWindow(const FullScreenWindow&) = delete;
    FullScreenWindow& operator=(const FullScreenWindow&) = delete;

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
    void initializeGL() override
    {
        auto program = std::make_unique<QOpenGLShaderProgram>();
        if (program->addShaderFromSourceCode(QOpenGLShader::Vertex, kFrameVertexShader) &&
            program->addShaderFromSourceCode(QOpenGLShader::Fragment, kFrameFragmentShader) && program->link())
            m_program = std::move(program);
    }

    void paintGL() override
    {
        QOpenGLFunctions& gl = *context()->functions();
        if (m_wantedInterval != m_interval) {
            ApplyContextSwapInterval(*context(), m_wantedInterval);
            m_interval = m_wantedInterval;
        }
        gl.glViewport(0, 0, static_cast<GLsizei>(width() * devicePixelRatio()),
                      static_cast<GLsizei>(height() * devicePixelRatio()));
        gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT);
        if (!m_program || !UploadFrame(gl))
            return;
        m_program->bind();
        m_program->setUniformValue("frame", 0);
        const int position = m_program->attributeLocation("position");
        m_program->enableAttributeArray(position);
        m_program->setAttributeArray(position, kWholeWindow, 2);
        gl.glActiveTexture(GL_TEXTURE0);
        gl.glBindTexture(GL_TEXTURE_2D, m_texture);
        gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        m_program->disableAttributeArray(position);
        m_program->release();
    }

    // A click on the output's picture touches it there, as on any output
    // window (the model asks the touch service whether mouse clicks count).
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            std::lock_guard lock(m_link->modelLock);
            if (CVirtualOutputWnd* model = m_link->model)
                model->Click(static_cast<int32_t>(event->position().x()), static_cast<int32_t>(event->position().y()));
        }
        QOpenGLWindow::mousePressEvent(event);
    }

private:
    // The model's last frame into the texture when it is a new one: read
    // where it lies, under the model's own lock, which the output's next
    // frame waits for before the slot holding this one may be written again
    // (so the upload never sees a frame half overwritten). The one copy is
    // the upload itself. False before the first frame.
    bool UploadFrame(QOpenGLFunctions& gl)
    {
        std::lock_guard lock(m_link->modelLock);
        if (!m_link->model)
            return false;
        const int64_t drawn = m_link->model->GetFramesDrawn();
        if (m_texture && drawn == m_uploadedFrames)
            return true;
        return m_link->model->ViewFrame([&](const uint8_t* pixels, int32_t frameWidth, int32_t frameHeight) {
            if (!m_texture) {
                gl.glGenTextures(1, &m_texture);
                gl.glBindTexture(GL_TEXTURE_2D, m_texture);
                gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            }
            gl.glBindTexture(GL_TEXTURE_2D, m_texture);
            gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            if (frameWidth != m_textureWidth || frameHeight != m_textureHeight) {
                gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, frameWidth, frameHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                                pixels);
                m_textureWidth = frameWidth;
                m_textureHeight = frameHeight;
            } else {
                gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, frameWidth, frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            }
            gl.glBindTexture(GL_TEXTURE_2D, 0);
            m_uploadedFrames = drawn;
        });
    }

    std::shared_ptr<FullScreenLink> m_link;
    // User-interface thread only, below.
    int m_wantedInterval = 0;
    int m_interval = -1; // as last set on the context
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    GLuint m_texture = 0;
    int32_t m_textureWidth = 0;
    int32_t m_textureHeight = 0;
    int64_t m_uploadedFrames = -1; // the model's frame count at the last upload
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
            std::lock_guard lock(link->modelLock);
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
            std::lock_guard lock(m_link->modelLock);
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
            std::lock_guard lock(link->modelLock);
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
