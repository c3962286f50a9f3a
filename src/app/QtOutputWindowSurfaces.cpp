#include "app/QtOutputWindowSurfaces.h"

#include "output/virtual/VirtualOutputWnd.h"
#include "platform/threads/UiThread.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace orvia {

namespace {

// What a surface and its widget share: the model while the surface lives.
// Recursive: the widget's handlers call the model under the lock, and the
// model may let its surface go from one of them (a close).
struct SurfaceLink
{
    std::recursive_mutex lock; // guards model and widget
    CVirtualOutputWnd* model = nullptr;
    QWidget* widget = nullptr; // deleted only by its surface
    // A refresh is queued for the user-interface thread: further ones wait
    // for it (a display faster than the window paints queues nothing more).
    std::atomic<bool> refreshQueued{false};
};

class OutputWindowWidget : public QWidget
{
public:
    explicit OutputWindowWidget(std::shared_ptr<SurfaceLink> link)
        : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), m_link(std::move(link))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        // The touch layer of its output finds it by this name and its title.
        setObjectName(QStringLiteral("VIRTUAL OUTPUT"));
        // The program ends with its main window: an output window open
        // beside it does not keep it running.
        setAttribute(Qt::WA_QuitOnClose, false);
        setFocusPolicy(Qt::StrongFocus);
    }

    // Takes the model's title, place and shown state (user-interface thread).
    void Follow()
    {
        std::lock_guard lock(m_link->lock);
        CVirtualOutputWnd* model = m_link->model;
        if (!model || !model->IsAlive())
            return;
        m_following = true;
        setWindowTitle(model->GetTitle());
        const QRect place = model->GetScreenRect();
        if (place.width() > 0 && place.height() > 0 && geometry() != place)
            setGeometry(place);
        if (!model->IsVisible())
            hide();
        else if (model->IsMinimized())
            showMinimized();
        else if (!isVisible() || isMinimized())
            showNormal();
        m_following = false;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor face = palette().color(QPalette::Button);
        std::lock_guard lock(m_link->lock);
        CVirtualOutputWnd* model = m_link->model;
        const QRect picture = model ? model->GetPictureRect() : QRect();
        const QString label = model ? model->GetMirrorLabel() : QString();
        if (model && PaintMirrorPicture(painter, *model))
            return;
        if (label == QStringLiteral("Not yet activated")) {
            // A mirror of a buffer that has no canvas picture yet.
            painter.fillRect(rect(), Qt::black);
            DrawLabel(painter, label, QPoint(0, rect().height() / 2), 1.0);
            return;
        }
        const QImage shown = picture.isEmpty() || !model ? QImage() : ScaledFrame(*model, picture.size());
        if (shown.isNull()) {
            painter.fillRect(rect(), Qt::black);
            return;
        }
        painter.fillRect(rect(), face);
        painter.drawImage(picture.topLeft(), shown);
        if (!label.isEmpty())
            DrawLabel(painter, label, QPoint(0, rect().height() - 1), 0.5);
    }
    // The model's frame at the picture's size, upright, sampled where it
    // lies under the model's lock (the frame may be a play's shared frame
    // lent to the window): only the pixels shown are read, the frame is
    // never copied whole. Null before the first frame.
    static QImage ScaledFrame(const CVirtualOutputWnd& model, QSize size)
    {
        QImage shown;
        model.ViewFrame([&](const uint8_t* pixels, int32_t width, int32_t height) {
            // 32-bit pixels, blue first in memory, bottom row first.
            const QImage frame(pixels, width, height, width * 4, QImage::Format_ARGB32);
            shown = frame.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation).mirrored(false, true);
        });
        return shown;
    }
    // The picture a mirror last drew with its label (false before the
    // first one): a paint without a GL context shows it as it was.
    bool PaintMirrorPicture(QPainter& painter, const CVirtualOutputWnd& model)
    {
        const QString label = model.GetMirrorPictureLabel();
        if (label.isEmpty())
            return false;
        if (label == QStringLiteral("Not yet activated")) {
            painter.fillRect(rect(), Qt::black);
            DrawLabel(painter, label, QPoint(0, rect().height() / 2), 1.0);
            return true;
        }
        const Image picture = model.GetMirrorPicture();
        if (!picture.IsValid())
            return false;
        // RGBA, top row first, stretched over the client area.
        const QImage shown(picture.pixels.data(), picture.width, picture.height, picture.stride,
                           QImage::Format_RGBA8888);
        painter.drawImage(rect(), shown);
        DrawLabel(painter, label, QPoint(0, rect().height() - 1), 0.5);
        return true;
    }
    // A mirror's label: white bold "Courier New" at the shared label height,
    // its baseline at `at`.
    static void DrawLabel(QPainter& painter, const QString& text, QPoint at, double opacity)
    {
        QFont font(QStringLiteral("Courier New"));
        font.setBold(true);
        font.setPixelSize(std::max(1, CVirtualOutputWnd::GetLabelFontHeight()));
        font.setStyleStrategy(QFont::PreferAntialias);
        painter.save();
        painter.setFont(font);
        painter.setOpacity(opacity);
        painter.setPen(Qt::white);
        painter.drawText(at, text);
        painter.restore();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (m_following)
            return;
        std::lock_guard lock(m_link->lock);
        if (CVirtualOutputWnd* model = m_link->model)
            model->SetClientSize(width(), height());
    }
    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        if (m_following)
            return;
        std::lock_guard lock(m_link->lock);
        if (CVirtualOutputWnd* model = m_link->model)
            model->SetScreenPosition(x(), y());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            std::lock_guard lock(m_link->lock);
            if (CVirtualOutputWnd* model = m_link->model)
                model->Click(static_cast<int32_t>(event->position().x()), static_cast<int32_t>(event->position().y()));
        }
        QWidget::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const QString text = event->text();
        if (text.size() == 1) {
            std::lock_guard lock(m_link->lock);
            if (CVirtualOutputWnd* model = m_link->model)
                model->OnChar(text.front());
        }
        QWidget::keyPressEvent(event);
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() != QEvent::WindowStateChange || m_following)
            return;
        // Minimised or brought back by the operator: the model takes the
        // state, so the frames that follow leave the window as it is (and
        // a minimised window is not painted for them).
        std::lock_guard lock(m_link->lock);
        if (CVirtualOutputWnd* model = m_link->model)
            model->Show(isMinimized() ? CVirtualOutputWnd::kShowMinimized : CVirtualOutputWnd::kRestore);
    }
    void closeEvent(QCloseEvent* event) override
    {
        // The model keeps its place and is left without a live window; its
        // owner makes it again when it draws again.
        std::lock_guard lock(m_link->lock);
        if (CVirtualOutputWnd* model = m_link->model)
            model->Close();
        event->accept();
    }

private:
    std::shared_ptr<SurfaceLink> m_link;
    bool m_following = false;
};

// Runs `work` on the user-interface thread: at once there, else queued.
template <typename Work>
void OnUiThread(Work work)
{
    if (UiThread::IsUiThread())
        work();
    else if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

class QtOutputWindowSurface : public IOutputWindowSurface
{
public:
    explicit QtOutputWindowSurface(CVirtualOutputWnd& model) : m_link(std::make_shared<SurfaceLink>())
    {
        m_link->model = &model;
        OnUiThread([link = m_link] {
            std::lock_guard lock(link->lock);
            if (!link->model || link->widget)
                return;
            auto* widget = new OutputWindowWidget(link);
            link->widget = widget;
            widget->Follow();
        });
    }
    ~QtOutputWindowSurface() override
    {
        QWidget* widget = nullptr;
        {
            std::lock_guard lock(m_link->lock);
            m_link->model = nullptr;
            widget = m_link->widget;
            m_link->widget = nullptr;
        }
        if (widget)
            widget->deleteLater();
    }
    QtOutputWindowSurface(const QtOutputWindowSurface&) = delete;
    QtOutputWindowSurface& operator=(const QtOutputWindowSurface&) = delete;

    void Refresh() override
    {
        if (m_link->refreshQueued.exchange(true))
            return;
        OnUiThread([link = m_link] {
            link->refreshQueued.store(false);
            std::lock_guard lock(link->lock);
            if (auto* widget = static_cast<OutputWindowWidget*>(link->widget))
                widget->Follow();
        });
    }

private:
    std::shared_ptr<SurfaceLink> m_link;
};

} // namespace

std::unique_ptr<IOutputWindowSurface> QtOutputWindowSurfaces::CreateSurface(CVirtualOutputWnd& model)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr; // no widgets without a widget application
    return std::make_unique<QtOutputWindowSurface>(model);
}

} // namespace orvia
