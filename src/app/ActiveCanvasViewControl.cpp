// The canvas view driven by the active canvas proxies.

#include "app/ActiveCanvasViewControl.h"

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/export/AnimationSaver.h"
#include "document/export/ExportFileTypes.h"
#include "platform/log/Logger.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/CanvasView.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/masks/MaskTarget.h"
#include "output/masks/MaskingStructures.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "output/FrameBufferManager.h"
#include "ui/MainFrameWnd.h"
#include "views/VirtualKeyToQt.h"
#include "views/ports/SelectionObjects.h"
#include "views/MfcglView.h"
#include "views/CanvasBackgroundSettings.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <array>
#include <cstring>

namespace orvia {

namespace {

// The window messages of the mouse and keyboard a remote client sends.
enum RemoteMessage : int32_t
{
    kKeyDown = 256,
    kKeyUp = 257,
    kChar = 258,
    kMouseMove = 512,
    kLeftDown = 513,
    kLeftUp = 514,
    kLeftDoubleClick = 515,
    kRightDown = 516,
    kRightUp = 517,
    kRightDoubleClick = 518,
    kMiddleDown = 519,
    kMiddleUp = 520,
    kMiddleDoubleClick = 521,
};

// The button and key flags of a mouse message.
constexpr uint32_t kLeftButtonFlag = 0x1;
constexpr uint32_t kRightButtonFlag = 0x2;
constexpr uint32_t kShiftFlag = 0x4;
constexpr uint32_t kControlFlag = 0x8;
constexpr uint32_t kMiddleButtonFlag = 0x10;

struct MouseMessage
{
    int32_t command;
    QEvent::Type type;
    Qt::MouseButton button;
};

constexpr std::array<MouseMessage, 10> kMouseMessages{{
    {kMouseMove, QEvent::MouseMove, Qt::NoButton},
    {kLeftDown, QEvent::MouseButtonPress, Qt::LeftButton},
    {kLeftUp, QEvent::MouseButtonRelease, Qt::LeftButton},
    {kLeftDoubleClick, QEvent::MouseButtonDblClick, Qt::LeftButton},
    {kRightDown, QEvent::MouseButtonPress, Qt::RightButton},
    {kRightUp, QEvent::MouseButtonRelease, Qt::RightButton},
    {kRightDoubleClick, QEvent::MouseButtonDblClick, Qt::RightButton},
    {kMiddleDown, QEvent::MouseButtonPress, Qt::MiddleButton},
    {kMiddleUp, QEvent::MouseButtonRelease, Qt::MiddleButton},
    {kMiddleDoubleClick, QEvent::MouseButtonDblClick, Qt::MiddleButton},
}};

} // namespace

int32_t CActiveCanvasViewControl::ClientWidth() const
{
    return m_view.width();
}

int32_t CActiveCanvasViewControl::ClientHeight() const
{
    return m_view.height();
}

void CActiveCanvasViewControl::ClientToScreen(int32_t* x, int32_t* y) const
{
    const QPoint global = m_view.mapToGlobal(QPoint(*x, *y));
    *x = global.x();
    *y = global.y();
}

void CActiveCanvasViewControl::SendMouse(int32_t command, uint32_t flags, int32_t x, int32_t y)
{
    for (const MouseMessage& message : kMouseMessages) {
        if (message.command != command)
            continue;
        Qt::MouseButtons buttons;
        if (flags & kLeftButtonFlag)
            buttons |= Qt::LeftButton;
        if (flags & kRightButtonFlag)
            buttons |= Qt::RightButton;
        if (flags & kMiddleButtonFlag)
            buttons |= Qt::MiddleButton;
        Qt::KeyboardModifiers modifiers;
        if (flags & kShiftFlag)
            modifiers |= Qt::ShiftModifier;
        if (flags & kControlFlag)
            modifiers |= Qt::ControlModifier;
        const QPointF local(x, y);
        QMouseEvent event(message.type, local, m_view.mapToGlobal(local), message.button, buttons, modifiers);
        QCoreApplication::sendEvent(&m_view, &event);
        return;
    }
}

void CActiveCanvasViewControl::SendKey(int32_t command, int32_t key, int32_t repeat, int32_t flags)
{
    (void)flags;
    const bool autoRepeat = repeat > 1;
    if (command == kChar) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(static_cast<char16_t>(key))),
                        autoRepeat);
        QCoreApplication::sendEvent(&m_view, &event);
    } else if (command == kKeyDown || command == kKeyUp) {
        QKeyEvent event(command == kKeyDown ? QEvent::KeyPress : QEvent::KeyRelease, views::QtKeyOfVirtualKey(key),
                        Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(&m_view, &event);
    }
}

void CActiveCanvasViewControl::Undo(bool redo)
{
    CTimelineDoc* document = m_view.GetDocument();
    if (!document)
        return;
    if (redo)
        document->OnRedo();
    else
        document->OnUndo();
}

bool CActiveCanvasViewControl::IsPlaying() const
{
    return m_view.IsFrameBufferPlaying();
}

bool CActiveCanvasViewControl::IsLiveRendering() const
{
    return m_view.IsLiveRendering();
}

int32_t CActiveCanvasViewControl::CurrentFrame() const
{
    return m_view.GetCurrentFrame();
}

double CActiveCanvasViewControl::FrameRate() const
{
    return m_view.GetFrameRate();
}

void CActiveCanvasViewControl::MoveToFrame(int32_t frame)
{
    // For the editing system's client a frame is a clip frame: the source
    // frame the scene's layout holds there, in the transform playing there.
    CSceneGraph* scene = CurrentScene();
    if (scene && CSceneGraph::IsPluginWorkflowActive()) {
        QString transform;
        frame = scene->MapCaptureFrame(frame, &transform);
        if (!transform.isEmpty() && transform != scene->GetActiveTransformName())
            scene->ActivateTransform(transform, CSceneGraph::kRefreshViews);
    }
    m_view.SetCurrentFrame(frame);
    m_view.repaint();
}

// The canvas's own capture draws the picture; its rows come bottom first
// and are handed on top row first.
bool CActiveCanvasViewControl::Capture(int32_t width, int32_t height, bool bgra, QByteArray* pixels)
{
    if (width <= 0 || height <= 0)
        return false;
    const qsizetype rowBytes = static_cast<qsizetype>(width) * 4;
    QByteArray drawn(rowBytes * height, '\0');
    const int32_t before = m_view.GetCaptureCount();
    m_view.CapturePixels(width, height, reinterpret_cast<uint8_t*>(drawn.data()), nullptr, nullptr,
                         bgra ? GL_BGRA : GL_RGBA, false, nullptr, false);
    if (m_view.GetCaptureCount() == before)
        return false;
    pixels->resize(drawn.size());
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(pixels->data() + rowBytes * row, drawn.constData() + rowBytes * (height - 1 - row),
                    static_cast<size_t>(rowBytes));
    return true;
}

bool CActiveCanvasViewControl::HasCurrentFrameBuffer() const
{
    CTimelineDoc* document = m_view.GetDocument();
    IFrameBufferManager* manager = document ? document->GetFrameBufferMgr() : nullptr;
    return manager && manager->GetFrameBuffer(manager->GetCurrentNumber()) != nullptr;
}

void CActiveCanvasViewControl::ApplyFormat(const automation::CanvasFormat& format)
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (!frame)
        return;
    if (format.pixelAspect > 0.0)
        frame->SetPixelAspectValue(format.pixelAspect);
    if (CMainFrameWnd* window = m_app.GetMainWindow())
        window->SetCanvasSize(QSize(format.width, format.height), true);
}

automation::CanvasFormat CActiveCanvasViewControl::Format() const
{
    automation::CanvasFormat format;
    CMainFrame* frame = m_app.GetMainFrame();
    if (!frame)
        return format;
    const CS& standard = frame->GetCanvasStandard();
    format.width = standard.width;
    format.height = standard.height;
    format.framesPerSecond = standard.frameRate;
    format.pixelAspect = standard.GetPixelAspect();
    if (CMainFrameWnd* window = m_app.GetMainWindow()) {
        const QSize size = window->GetCanvasSize();
        if (size.width() > 0 && size.height() > 0) {
            format.width = size.width();
            format.height = size.height();
        }
    }
    return format;
}

namespace {

// 0x00BBGGRR: red 0, green 192, blue 0.
constexpr uint32_t kExportAnnounceGreen = 0x0000C000;

CFrameBuffer* CurrentFrameBufferOf(const CMfcglView& view)
{
    CTimelineDoc* document = view.GetDocument();
    return document ? dynamic_cast<CFrameBuffer*>(document->GetFrameBuffer()) : nullptr;
}

} // namespace

bool CActiveCanvasViewControl::CurrentTextStyle(LogFontA* font, EFFPAR* effects) const
{
    const CTimelineDoc* document = m_view.GetDocument();
    if (!document)
        return false;
    *font = document->GetCurrentTextFont();
    *effects = document->GetCurrentTextEffects();
    return true;
}

bool CActiveCanvasViewControl::CurrentPictureSize(int32_t* width, int32_t* height) const
{
    CFrameBuffer* buffer = CurrentFrameBufferOf(m_view);
    if (!buffer)
        return false;
    // The size the export draws at.
    *width = buffer->GetWidth();
    *height = buffer->GetHeight();
    return true;
}

bool CActiveCanvasViewControl::SaveAnimation(const automation::AnimationSave& save)
{
    CTimelineDoc* document = m_view.GetDocument();
    CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    CFrameBuffer* buffer = CurrentFrameBufferOf(m_view);
    const QString path = save.fileName + QLatin1Char('.') + save.formatName;
    if (!scene || !buffer) {
        CLogger::Instance().Log(7, "KOVA", "Nothing to export to %s", path.toUtf8().constData());
        return false;
    }
    if (scene->IsRunning()) {
        // The play draws the same scene on its own thread.
        CLogger::Instance().Log(7, "KOVA", "The animation plays: not exported to %s", path.toUtf8().constData());
        return false;
    }
    int32_t width = 0;
    int32_t height = 0;
    CurrentPictureSize(&width, &height);
    if (save.width != width || save.height != height) {
        CLogger::Instance().Log(7, "KOVA", "An export of %d x %d asked for: the output draws %d x %d", save.width,
                                save.height, width, height);
        return false;
    }
    orvia::ExportFileType row;
    if (!orvia::ExportFileTypesOrDefault().FindFileTypeByExtension(save.formatName, &row)) {
        CLogger::Instance().Log(7, "KOVA", "No exporter writes %s", path.toUtf8().constData());
        return false;
    }
    // The file-save object's words are the request's option and control
    // words; an automation export is never interactive.
    orvia::AnimationSaveParams request;
    request.path = save.fileName;
    request.extension = save.formatName;
    request.startFrame = save.startFrame;
    request.endFrame = save.endFrame;
    request.canvasWidth = save.width;
    request.canvasHeight = save.height;
    request.options = save.options;
    request.control = save.moreOptions & ~orvia::AnimationSaveParams::kInteractive;
    request.codec = save.codec;
    request.quality = save.quality;
    request.compression = save.compression;
    orvia::ExportHost host;
    if (CMainFrame* frame = m_app.GetMainFrame()) {
        host.status = [frame](const QString& text) { frame->ShowStatusText(text); };
        // The result line in green, as the status pane shows it.
        host.announce = [frame](const QString& text) { frame->ShowColouredStatusText(text, kExportAnnounceGreen); };
    }
    orvia::CAnimationSaver saver(*scene, *buffer, host);
    const bool exported = saver.SaveAnimation(row, request);
    document->MakeCanvasContextCurrent();
    if (!exported) {
        CLogger::Instance().Log(7, "KOVA", "Export to %s failed: %s", path.toUtf8().constData(),
                                saver.LastError().toUtf8().constData());
        return false;
    }
    m_lastSave = save;
    return true;
}

bool CActiveCanvasViewControl::LastAnimationSave(automation::AnimationSave* save) const
{
    if (!m_lastSave)
        return false;
    *save = *m_lastSave;
    return true;
}

void CActiveCanvasViewControl::DrawNow()
{
    m_view.DrawNow();
}

void CActiveCanvasViewControl::SelectNode(CNode* node)
{
    if (CTimelineDoc* document = m_view.GetDocument(); document && node)
        document->SelectNode(node, true, false, false);
}

void CActiveCanvasViewControl::SendCommand(uint32_t command)
{
    m_view.OnCommand(command);
}

CDispatchObject* CActiveCanvasViewControl::SelectionObject() const
{
    views::ISelectionObject* selection = m_view.SelectionObject();
    return selection ? selection->Dispatch() : nullptr;
}

CSceneGraph* CActiveCanvasViewControl::CurrentScene() const
{
    CTimelineDoc* document = m_view.GetDocument();
    return document ? document->GetCurrentScene() : nullptr;
}

int32_t CActiveCanvasViewControl::AnimationLength() const
{
    // The clip's length (delays and loops counted) for the editing
    // system's client; the last frame otherwise.
    CSceneGraph* scene = CurrentScene();
    return scene ? scene->GetAdjustedAnimationLength() : 0;
}

QString CActiveCanvasViewControl::CurrentMessage() const
{
    const CTimelineDoc* document = m_view.GetDocument();
    if (!document)
        return QString();
    // Once a save or load has run (its serialisation state is no longer
    // idle), the file it wrote or read.
    if (document->GetSerializationState() != CTimelineDoc::kSerialIdle && !document->GetMessageFile().isEmpty())
        return document->GetMessageFile();
    return document->GetDisplayName();
}

QString CActiveCanvasViewControl::DocumentBeingSaved() const
{
    const CTimelineDoc* document = m_view.GetDocument();
    return document ? document->GetSavingPath() : QString();
}

bool CActiveCanvasViewControl::CurrentField(int32_t* field) const
{
    const CFrameBuffer* buffer = CurrentFrameBufferOf(m_view);
    if (!buffer)
        return false;
    *field = buffer->GetFieldWord();
    return true;
}

void CActiveCanvasViewControl::SetCurrentField(int32_t field)
{
    if (CFrameBuffer* buffer = CurrentFrameBufferOf(m_view))
        buffer->SetTransportMode(field);
}

void CActiveCanvasViewControl::Update()
{
    // A script's redraw: an entry enabled already is not told again.
    if (ICanvasView* view = Service<ICanvasView>())
        view->RefreshCurrentTemplate();
    m_view.update();
    m_view.repaint();
}

void CActiveCanvasViewControl::Invalidate()
{
    m_view.update();
}

bool CActiveCanvasViewControl::IsTranslating() const
{
    return m_view.GetTranslateMode() != 0;
}

void CActiveCanvasViewControl::SetTranslating(bool on)
{
    m_view.SetTranslateMode(on ? 1 : 0);
    if (CMainFrameWnd* window = m_app.GetMainWindow())
        window->EnableTransitionPane(on ? 1 : 0);
}

bool CActiveCanvasViewControl::IsBackgroundShown() const
{
    return m_view.ViewBackground().IsShown();
}

void CActiveCanvasViewControl::ShowBackground(bool on)
{
    m_view.ViewBackground().SetShown(on);
}

void CActiveCanvasViewControl::SetBackgroundColour(uint32_t colour)
{
    m_view.ViewBackground().SetColour(colour);
}

void CActiveCanvasViewControl::SetCheckerboard(bool on)
{
    m_view.ViewBackground().SetCheckerboard(on);
}

bool CActiveCanvasViewControl::ReadMaskLayers(int32_t width, int32_t height, int32_t attachment, QByteArray* rgba,
                                               int32_t* maskWidth, int32_t* maskHeight)
{
    if (width <= 0 || height <= 0)
        return false;
    // Drawn through the view's scratch object, so that the mask target the
    // drawing used is the one of the view's own context read below.
    QByteArray drawn(static_cast<qsizetype>(width) * height * 4, '\0');
    const int32_t before = m_view.GetCaptureCount();
    m_view.CapturePixels(width, height, reinterpret_cast<uint8_t*>(drawn.data()), nullptr, nullptr, GL_RGBA, true,
                         nullptr, false);
    if (m_view.GetCaptureCount() == before)
        return false;
    // The mask target the drawing used belongs to this thread and context.
    CFrameBuffer* buffer = m_view.GetFrameBuffer();
    if (!buffer || !m_view.EnsureContextCurrent())
        return false;
    CMaskTarget* target = buffer->GetMaskingStructures()->CurrentTarget();
    if (!target || target->GetWidth() <= 0 || target->GetHeight() <= 0)
        return false;
    const int32_t w = target->GetWidth();
    const int32_t h = target->GetHeight();
    QByteArray pixels(static_cast<qsizetype>(w) * h * 4, '\0');
    if (!target->Object().ReadPixels(0, 0, w, h, GL_RGBA, pixels.data(),
                                     static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + attachment)))
        return false;
    *rgba = std::move(pixels);
    *maskWidth = w;
    *maskHeight = h;
    return true;
}

} // namespace orvia
