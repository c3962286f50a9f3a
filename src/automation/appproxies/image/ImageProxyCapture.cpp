// CImageProxy: element and field captures of the editing-system mode, the
// canvas snapshots and the proxy's own shared memory.

#include "automation/appproxies/image/ImageProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/ActiveCanvasProxyList.h"
#include "automation/appproxies/image/FieldPixels.h"
#include "automation/appproxies/image/ImageCodec.h"
#include "automation/elements/ElementProxy.h"
#include "automation/ports/ActiveCanvasView.h"
#include "automation/ports/FrameBufferHost.h"
#include "automation/ports/RootObjectHost.h"
#include "gl/VideoStandards.h"
#include "media/ipc/FrameBufferSharedMemory.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "render/ImageFileReader.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <Magick++.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace orvia::automation {

namespace {

constexpr const char* kCaptureChannel = "KOVA";
constexpr const char* kCapturePluginChannel = "Plugin";
constexpr const char* kCaptureZazuChannel = "ZazuCGPlugin";
// The OpenGL pixel formats of a frame drawn off screen.
constexpr uint32_t kCaptureGlRgba = 0x1908;
constexpr uint32_t kCaptureGlBgra = 0x80E1; // not a command id
constexpr int32_t kCaptureProblemLevel = 7;
// The raster width of a field capture when the client names none.
constexpr int32_t kDefaultRasterWidth = 720;
// The canvas's own frame buffer.
constexpr int32_t kCanvasBufferNumber = 0;
// The video standard number of the user resolution (the built-in ones come before it).
constexpr int32_t kUserStandardNumber = 6;
const QString kCapturePreferenceSection = QStringLiteral("Preference");

IActiveCanvasView* ImageCaptureView()
{
    CActiveCanvasProxyList* canvases = ActiveCanvasProxies();
    return canvases ? canvases->View() : nullptr;
}

Variant ImageCaptureBytes(const uint8_t* bytes, size_t count)
{
    std::vector<Variant> elements;
    elements.reserve(count);
    for (size_t i = 0; i < count; ++i)
        elements.push_back(Variant::FromI1(static_cast<int8_t>(bytes[i])));
    return Variant::FromTypedArray(VT_I1, std::move(elements));
}

void PutImageHeader32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

size_t ImageFrameBytes(int32_t width, int32_t height)
{
    return width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) * 4 : 0;
}

// Rows of R, G, B, A pixels, top row first, into shared frame 0 of a frame
// buffer in the frames' own layout (bottom row first, in their pixel
// format), written as readers expect: skipped while written, published
// after.
void WriteSharedFrame(CFrameBufferSharedMemory& shared, int32_t frameNumber, const uint8_t* rows, int32_t width,
                      int32_t count)
{
    uint8_t* target = shared.GetFrame(0);
    if (!target || width <= 0 || count <= 0)
        return;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const bool bgra = shared.GetPixelFormat() == kCaptureGlBgra;
    shared.BeginWrite(0);
    for (int32_t row = 0; row < count; ++row) {
        const uint8_t* source = rows + static_cast<size_t>(count - 1 - row) * rowBytes;
        uint8_t* line = target + static_cast<size_t>(row) * rowBytes;
        std::memcpy(line, source, rowBytes);
        if (!bgra)
            continue;
        for (size_t x = 0; x < rowBytes; x += 4)
            std::swap(line[x], line[x + 2]);
    }
    shared.EndWrite(0, frameNumber);
    shared.Publish(0, frameNumber);
}

// The video standard number of a raster of that size: the first built-in
// standard of that size, else the user resolution.
int32_t StandardNumberForSize(int32_t width, int32_t height)
{
    for (int32_t number = 0; number < kUserStandardNumber; ++number) {
        int standardWidth = 0;
        int standardHeight = 0;
        if (GetStandardNumberSize(number, standardWidth, standardHeight) && standardWidth == width &&
            standardHeight == height)
            return number;
    }
    return kUserStandardNumber;
}

// The field of the render-field word: fields 1 and 2 exchange when the
// second field is dominant (dominence 0); 0 (the whole frame) stays.
int32_t RenderFieldFor(int32_t field, int32_t dominence)
{
    if (dominence != 0)
        return field;
    if (field == 1)
        return 2;
    if (field == 2)
        return 1;
    return field;
}

} // namespace

CFrameBuffer* CImageProxy::CaptureFrameBuffer() const
{
    if (auto* element = dynamic_cast<CElementProxy*>(m_element)) {
        CFrameBuffer* own = nullptr;
        element->ReachElement([&](CPrimitive*, CNode* node) {
            CSceneGraph* scene = node ? node->GetScene() : nullptr;
            own = scene ? dynamic_cast<CFrameBuffer*>(scene->GetDefaultFrameBuffer()) : nullptr;
        });
        if (own)
            return own;
    }
    IFrameBufferHost* host = FrameBufferHost();
    return host ? host->FindFrameBuffer(host->CurrentFrameBufferNumber()) : nullptr;
}

CFrameBufferSharedMemory* CImageProxy::BoundFrameBufferShared() const
{
    IFrameBufferHost* host = m_fbSharedNumber >= 0 ? FrameBufferHost() : nullptr;
    CFrameBuffer* buffer = host ? host->FindFrameBuffer(m_fbSharedNumber) : nullptr;
    CFrameBufferSharedMemory* shared = buffer ? buffer->GetSharedMemory() : nullptr;
    if (!shared || !shared->IsValid() || shared->GetWidth() != m_fbSharedWidth ||
        shared->GetHeight() != m_fbSharedHeight || shared->GetFrameCount() < 1)
        return nullptr;
    return shared;
}

bool CImageProxy::FrameBufferPicture(CFrameBuffer& buffer, bool bgra, PixelBlock* block)
{
    const int32_t width = buffer.GetWidth();
    const int32_t height = buffer.GetHeight();
    block->width = width;
    block->height = height;
    block->bytesPerPixel = 4;
    block->map = bgra ? "BGRA" : "RGBA";
    if (!ImageFileReader::WithinLimits(width, height))
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> drawn(rowBytes * static_cast<size_t>(height));
    const uint32_t format = bgra ? kCaptureGlBgra : kCaptureGlRgba;
    // The current frame is drawn: a buffer that does not play is cued to
    // it for the draw and left cued as it was.
    const bool running = buffer.IsRunning();
    const int32_t cue = buffer.GetCueFrame();
    if (!running)
        buffer.SetCueFrame(buffer.GetCurrentFrame());
    const bool made = buffer.RenderCanvasStill(drawn.data(), width, height, format) ||
                      buffer.RenderPreviewFrame(drawn.data(), width, height, format);
    if (!running)
        buffer.SetCueFrame(cue);
    if (!made)
        return false;
    // Drawn bottom row first; the picture's rows go top first.
    block->bytes.resize(drawn.size());
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(block->bytes.data() + static_cast<size_t>(row) * rowBytes,
                    drawn.data() + static_cast<size_t>(height - 1 - row) * rowBytes, rowBytes);
    return true;
}

void CImageProxy::CaptureSize(int32_t* width, int32_t* height) const
{
    *width = m_width;
    *height = m_height;
    if (!m_autoSize && m_width > 0 && m_height > 0)
        return;
    if (IActiveCanvasView* view = ImageCaptureView()) {
        const CanvasFormat format = view->Format();
        if (format.width > 0 && format.height > 0) {
            *width = format.width;
            *height = format.height;
        }
        return;
    }
    // Without a canvas view: the picture size of the frame buffer.
    if (CFrameBuffer* buffer = CaptureFrameBuffer()) {
        *width = buffer->GetWidth();
        *height = buffer->GetHeight();
    }
}

bool CImageProxy::CanvasPicture(int32_t width, int32_t height, std::vector<uint8_t>* pixels)
{
    const size_t bytes = ImageFrameBytes(width, height);
    if (bytes == 0)
        return false;
    if (IActiveCanvasView* view = ImageCaptureView()) {
        QByteArray drawn;
        if (!view->Capture(width, height, false, &drawn) || static_cast<size_t>(drawn.size()) < bytes)
            return false;
        pixels->assign(drawn.constData(), drawn.constData() + bytes);
        return true;
    }
    CFrameBuffer* buffer = CaptureFrameBuffer();
    PixelBlock frame;
    if (!buffer || !FrameBufferPicture(*buffer, false, &frame))
        return false;
    CFieldPixels::CutRectangle(frame.bytes.data(), frame.width, frame.height, 0, 0, width, height, pixels);
    return true;
}

bool CImageProxy::LoadCanvasFrame(uint8_t** frame, int32_t* width, int32_t* height, int32_t rasterWidth,
                                  bool fullFrame)
{
    // The field size, or with auto-size the element's rectangle.
    int32_t left = 0, top = 0, right = m_width, bottom = m_height;
    if (m_element && m_autoSize && !ElementRect(&left, &top, &right, &bottom))
        right = bottom = 0;
    if (right <= left || bottom <= top) {
        CLogger::Instance().Log(15, kCaptureChannel, "Empty rendering area in CImageProxy::LoadFromElement");
        return false;
    }
    right = left + rasterWidth;
    const int32_t w = right - left;
    const int32_t h = bottom - top;
    if (!ImageFileReader::WithinLimits(w, h))
        return false;
    const size_t bytes = ImageFrameBytes(w, h);
    if (w != m_width || h != m_height || m_renderBuffer.size() != bytes) {
        m_width = w;
        m_height = h;
        m_renderBuffer.assign(bytes, 0);
    }
    CLogger::Instance().Log(1, kCapturePluginChannel, "LoadFromElement(Zazu) rendering to pbuffer. ImageRect=%dx%d WH=%dx%d\n",
                            w, h, m_width, m_height);
    std::vector<uint8_t> picture;
    if (!CanvasPicture(w, h, &picture))
        return false;
    // A whole frame goes straight into the object's own shared memory (its
    // client reads it from the first byte); the frame buffer's shared
    // frames take it in their own layout (ElementFieldData).
    uint8_t* destination = m_renderBuffer.data();
    if (fullFrame && !BoundFrameBufferShared() && m_shared.IsWritable() && m_shared.Size() >= bytes)
        destination = static_cast<uint8_t*>(m_shared.Data());
    std::memcpy(destination, picture.data(), bytes);
    *frame = destination;
    *width = w;
    *height = h;
    return true;
}

bool CImageProxy::LoadFromElement(std::vector<uint8_t>* owned, uint8_t** frame, int32_t* width, int32_t* height,
                                  int32_t rasterWidth, bool fullFrame)
{
    *width = 0;
    *height = 0;
    *frame = nullptr;
    if (CSceneGraph::IsEditingSystemMode())
        return LoadCanvasFrame(frame, width, height, rasterWidth, fullFrame);
    if (CFrameBuffer* buffer = m_usePBuffer && m_element ? CaptureFrameBuffer() : nullptr) {
        // The element's rectangle, else the whole raster, sizes the context.
        int32_t left = 0, top = 0, right = buffer->GetWidth(), bottom = buffer->GetHeight();
        if (!ElementRect(&left, &top, &right, &bottom)) {
            left = top = 0;
            right = buffer->GetWidth();
            bottom = buffer->GetHeight();
        }
        if (PrepareOffscreenContext(*buffer, right - left, bottom - top) == OffscreenContext::Missing) {
            // Nothing to draw on: the size without a picture.
            *width = right - left;
            *height = bottom - top;
            return false;
        }
    }
    PixelBlock rendered;
    if (!RenderElement(&rendered, false) || rendered.width <= 0 || rendered.height <= 0) {
        CLogger::Instance().Log(15, kCaptureChannel, "Empty rendering area in CImageProxy::LoadFromElement");
        return false;
    }
    // The frame is the element's picture in a raster `rasterWidth` wide.
    const int32_t frameWidth = rasterWidth > 0 ? rasterWidth : rendered.width;
    const int32_t frameHeight = m_autoSize || m_height <= 0 ? rendered.height : m_height;
    if (!ImageFileReader::WithinLimits(frameWidth, frameHeight))
        return false;
    CFieldPixels::CutRectangle(rendered.bytes.data(), rendered.width, rendered.height, 0, 0, frameWidth, frameHeight,
                               owned);
    *frame = owned->data();
    *width = frameWidth;
    *height = frameHeight;
    return true;
}

CImageProxy::OffscreenContext CImageProxy::PrepareOffscreenContext(CFrameBuffer& buffer, int32_t width,
                                                                  int32_t height)
{
    const IRootObjectHost* host = RootObjectHost();
    if (host && host->IsServerMode()) {
        buffer.SizePBufferContext(StandardNumberForSize(width, height));
        if (!buffer.GetRenderContext(false))
            return OffscreenContext::Missing;
    } else if (!buffer.GetRenderContext(true)) {
        // This buffer draws nothing off screen: the canvas view draws from now on.
        m_usePBuffer = false;
        CLogger::Instance().Log(kCaptureProblemLevel, kCapturePluginChannel,
                                "FB%d has no off-screen context; UsePBuffer turned off", buffer.GetNumber());
        return OffscreenContext::SwitchedOff;
    }
    buffer.SetCueFrame(buffer.GetCurrentFrame());
    return OffscreenContext::Ready;
}

void CImageProxy::ElementFieldData(Variant* imageData, int32_t field, bool fullFrame, int32_t dominence,
                                   int32_t topness, bool swapFields, const Variant& hd, const Variant& rasterWidth)
{
    RunMember(
        this, "CImageProxy::ElementFieldData",
        EntryLine("CImageProxy::ElementFieldData", this,
                  QString::asprintf(",imageData=%p,field=%d,fullFrame=%u,dominence=%d,topness=%d,swapFields=%u,"
                                    "vHD=\"%s\",vWidth=\"%s\"",
                                    static_cast<void*>(imageData), field, fullFrame ? 1u : 0u, dominence, topness,
                                    swapFields ? 1u : 0u, hd.String().toLocal8Bit().constData(),
                                    rasterWidth.String().toLocal8Bit().constData())),
        [&] {
            // A canvas view, or headless the frame buffer, draws the frame.
            IActiveCanvasView* view = ImageCaptureView();
            CFrameBuffer* buffer = view ? nullptr : CaptureFrameBuffer();
            if (!view && !buffer)
                return;
            int32_t raster = kDefaultRasterWidth;
            if (rasterWidth.ChangeTypeToI4(&raster) != S_OK || raster <= 0)
                raster = kDefaultRasterWidth;
            // The frame buffer draws the field asked for while the capture runs.
            int32_t word = 0;
            const bool hasField = view ? view->CurrentField(&word) : true;
            const auto setField = [&](int32_t value) {
                if (view)
                    view->SetCurrentField(value);
                else
                    buffer->SetTransportMode(value);
            };
            if (hasField)
                setField(RenderFieldFor(field, dominence));
            std::vector<uint8_t> owned;
            uint8_t* frame = nullptr;
            int32_t width = 0;
            int32_t height = 0;
            const bool loaded = LoadFromElement(&owned, &frame, &width, &height, raster, fullFrame);
            if (hasField)
                setField(field);
            CLogger::Instance().Log(1, kCaptureZazuChannel, "CImageProxy::LoadFromElement %d x %d width = %d", width,
                                    height, raster);
            if (!loaded || !frame)
                return;
            CFrameBufferSharedMemory* shared = BoundFrameBufferShared();
            const uint32_t flags = (fullFrame ? CFieldPixels::kFullFrame : 0u) |
                                   (topness ? CFieldPixels::kTopness : 0u) |
                                   (swapFields ? CFieldPixels::kSwapFields : 0u) |
                                   (shared ? CFieldPixels::kSharedTarget : 0u);
            const int32_t lines = orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(
                kCapturePreferenceSection, QString::fromLatin1(CFieldPixels::kYAdjustPreference), 0);
            const size_t bytes = CFieldPixels::FieldBytes(width, height, flags);
            CLogger::Instance().Log(1, kCaptureZazuChannel, "CImageProxy::ElementFieldData fullframe %d, imagesize %d",
                                    fullFrame ? 1 : 0, static_cast<int32_t>(bytes));
            // A whole frame drawn straight into the object's shared memory
            // is only adjusted there.
            if (m_shared.IsWritable() && frame == m_shared.Data()) {
                CFieldPixels::ApplyYAdjust(frame, height, static_cast<size_t>(width) * 4, lines);
                return;
            }
            std::vector<uint8_t> extracted(bytes);
            CFieldPixels::ExtractField(frame, width, height, extracted.data(), field, flags, lines);
            const int32_t rows = static_cast<int32_t>(bytes / (static_cast<size_t>(width) * 4));
            if (shared && shared->GetFrameSize() >= bytes) {
                IFrameBufferHost* host = FrameBufferHost();
                const CFrameBuffer* sharing = host ? host->FindFrameBuffer(m_fbSharedNumber) : nullptr;
                if (fullFrame)
                    CLogger::Instance().Log(1, kCaptureZazuChannel, "Rendering FullFrame to SharedMemory %s %d x %d",
                                            qPrintable(shared->GetDataName()), width, height);
                WriteSharedFrame(*shared, sharing ? sharing->GetCurrentFrame() : 0, extracted.data(), width, rows);
                return;
            }
            if (m_shared.IsWritable() && m_shared.Size() >= bytes) {
                std::memcpy(m_shared.Data(), extracted.data(), bytes);
                return;
            }
            if (imageData)
                *imageData = ImageCaptureBytes(extracted.data(), extracted.size());
        });
}

bool CImageProxy::SetFieldSize(int32_t width, int32_t height)
{
    return RunMember(this, "CImageProxy::SetFieldSize",
                     EntryLine("CImageProxy::SetFieldSize", this, QString::asprintf(",w=%d,h=%d", width, height)),
                     [&] {
                         if (width <= 0 || height <= 0 || !ImageFileReader::WithinLimits(width, height))
                             return false;
                         m_autoSize = false;
                         if (width == m_width && height == m_height)
                             return true;
                         m_width = width;
                         m_height = height;
                         m_renderBuffer.assign(ImageFrameBytes(width, height), 0);
                         return true;
                     });
}

bool CImageProxy::UseFBSharedMemory()
{
    return RunMember(this, "CImageProxy::UseFBSharedMemory", EntryLine("CImageProxy::UseFBSharedMemory", this),
                     [this] {
                         // Still bound at the object's size: nothing to do.
                         if (CFrameBufferSharedMemory* bound = BoundFrameBufferShared();
                             bound && m_width > 0 && m_height > 0 && bound->GetWidth() == m_width &&
                             bound->GetHeight() == m_height)
                             return true;
                         m_fbSharedNumber = -1;
                         IFrameBufferHost* host = FrameBufferHost();
                         if (!host || !host->HasMainFrame())
                             return false;
                         int32_t width = 0;
                         int32_t height = 0;
                         CaptureSize(&width, &height);
                         CFrameBuffer* buffer = CaptureFrameBuffer();
                         if (!buffer || !buffer->CopyFrameToSharedMemory(width, height, width * 4)) {
                             // The canvas buffer's read-back supplies the shared
                             // frames when the capture buffer cannot (it plays,
                             // or has another picture size).
                             CFrameBuffer* canvas = host->FindFrameBuffer(kCanvasBufferNumber);
                             if (!canvas || canvas == buffer ||
                                 !canvas->CopyFrameToSharedMemory(width, height, width * 4))
                                 return false;
                             buffer = canvas;
                         }
                         const CFrameBufferSharedMemory* shared = buffer->GetSharedMemory();
                         m_fbSharedNumber = buffer->GetNumber();
                         m_fbSharedWidth = shared->GetWidth();
                         m_fbSharedHeight = shared->GetHeight();
                         CLogger::Instance().Log(1, kCaptureZazuChannel, "Using SharedMemory %s %d x %d",
                                                 qPrintable(shared->GetDataName()), m_width, m_height);
                         return true;
                     });
}

void CImageProxy::CloseSharedMemory()
{
    m_shared.Close();
    m_sharedName.clear();
}

bool CImageProxy::OpenSharedMemory(const QByteArray& mapName)
{
    return RunMember(
        this, "CImageProxy::OpenSharedMemory",
        EntryLine("CImageProxy::OpenSharedMemory", this, QString::asprintf(",mapName=\"%s\"", mapName.constData())),
        [&] {
            CloseSharedMemory();
            int32_t width = 0;
            int32_t height = 0;
            CaptureSize(&width, &height);
            size_t size = kMinSharedBytes;
            if (ImageFileReader::WithinLimits(width, height))
                size = std::max(size, ImageFrameBytes(width, height) + kSharedHeaderBytes);
            const std::string name = mapName.toStdString();
            SharedMemory memory;
            // A name of this user's that is taken is reused only when the
            // block is ours and large enough (SharedMemory::Open checks both).
            if (!memory.Create(name, size) && !memory.Open(name, size)) {
                CLogger::Instance().Log(kCaptureProblemLevel, kCaptureChannel,
                                        "Could not create file mapping for %s, %ld bytes: error %s", name.c_str(),
                                        static_cast<long>(size), memory.LastError().c_str());
                return false;
            }
            m_shared = std::move(memory);
            m_sharedName = name;
            CLogger::Instance().Log(1, kCaptureChannel, "Created mapped file %s, %ld bytes", name.c_str(),
                                    static_cast<long>(m_shared.Size()));
            return true;
        });
}

bool CImageProxy::WriteToSharedMemory()
{
    return RunMember(this, "CImageProxy::WriteToSharedMemory", EntryLine("CImageProxy::WriteToSharedMemory", this),
                     [&] {
                         // The canvas view draws the frame, or without one the
                         // frame buffer off screen.
                         IActiveCanvasView* view = ImageCaptureView();
                         CFrameBuffer* buffer = view ? nullptr : CaptureFrameBuffer();
                         if (!m_shared.IsWritable() || (!view && !buffer))
                             return false;
                         int32_t width = 0;
                         int32_t height = 0;
                         CaptureSize(&width, &height);
                         const size_t bytes = ImageFrameBytes(width, height);
                         if (bytes == 0 || m_shared.Size() < bytes + kSharedHeaderBytes)
                             return false;
                         QByteArray pixels;
                         if (view) {
                             if (!view->Capture(width, height, true, &pixels))
                                 return false;
                         } else {
                             PixelBlock frame;
                             if (!FrameBufferPicture(*buffer, true, &frame))
                                 return false;
                             std::vector<uint8_t> cut;
                             CFieldPixels::CutRectangle(frame.bytes.data(), frame.width, frame.height, 0, 0, width,
                                                        height, &cut);
                             pixels = QByteArray(reinterpret_cast<const char*>(cut.data()),
                                                 static_cast<qsizetype>(cut.size()));
                         }
                         if (static_cast<size_t>(pixels.size()) < bytes)
                             return false;
                         auto* block = static_cast<uint8_t*>(m_shared.Data());
                         PutImageHeader32(block, static_cast<uint32_t>(width));
                         PutImageHeader32(block + 4, static_cast<uint32_t>(height));
                         // Rows bottom first, as the readers of this block expect.
                         const size_t rowBytes = static_cast<size_t>(width) * 4;
                         for (int32_t row = 0; row < height; ++row)
                             std::memcpy(block + kSharedHeaderBytes + static_cast<size_t>(height - 1 - row) * rowBytes,
                                         pixels.constData() + static_cast<size_t>(row) * rowBytes, rowBytes);
                         return true;
                     });
}

bool CImageProxy::VariantTest(Variant* imageData, Variant* width, Variant* height)
{
    return RunMember(this, "CImageProxy::VariantTest",
                     EntryLine("CImageProxy::VariantTest", this,
                               QString::asprintf(",imageData=%p,width=%p,height=%p", static_cast<void*>(imageData),
                                                 static_cast<void*>(width), static_cast<void*>(height))),
                     [&] {
                         IActiveCanvasView* view = ImageCaptureView();
                         const int32_t w = view ? view->ClientWidth() : 0;
                         const int32_t h = view ? view->ClientHeight() : 0;
                         QByteArray pixels;
                         if (!view || w <= 0 || h <= 0 || !view->Capture(w, h, false, &pixels))
                             return false;
                         std::vector<uint8_t> rgb;
                         rgb.reserve(static_cast<size_t>(w) * h * 3);
                         for (qsizetype i = 0; i + 3 < pixels.size(); i += 4)
                             rgb.insert(rgb.end(), pixels.constData() + i, pixels.constData() + i + 3);
                         if (imageData)
                             *imageData = ImageCaptureBytes(rgb.data(), rgb.size());
                         if (width)
                             *width = Variant::FromI4(w);
                         if (height)
                             *height = Variant::FromI4(h);
                         return true;
                     });
}

bool CImageProxy::JPEGTest(Variant* imageData, Variant* width, Variant* height, Variant* highCount,
                           Variant* lowCount)
{
    return RunMember(
        this, "CImageProxy::JPEGTest",
        EntryLine("CImageProxy::JPEGTest", this,
                  QString::asprintf(",imageData=%p,width=%p,height=%p,highCount=%p,lowCount=%p",
                                    static_cast<void*>(imageData), static_cast<void*>(width),
                                    static_cast<void*>(height), static_cast<void*>(highCount),
                                    static_cast<void*>(lowCount))),
        [&] {
            IActiveCanvasView* view = ImageCaptureView();
            const int32_t w = view ? view->ClientWidth() : 0;
            const int32_t h = view ? view->ClientHeight() : 0;
            QByteArray pixels;
            if (!view || w <= 0 || h <= 0 || !view->Capture(w, h, false, &pixels))
                return false;
            CImageCodec::Initialize();
            Magick::Image image;
            image.read(static_cast<size_t>(w), static_cast<size_t>(h), "RGBA", Magick::CharPixel, pixels.constData());
            image.magick("JPEG");
            image.quality(90);
            Magick::Blob blob;
            image.write(&blob);
            const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
            if (imageData)
                *imageData = ImageCaptureBytes(static_cast<const uint8_t*>(blob.data()), blob.length());
            if (width)
                *width = Variant::FromI4(w);
            if (height)
                *height = Variant::FromI4(h);
            if (highCount)
                *highCount = Variant::FromI4(static_cast<int32_t>(ticks >> 32));
            if (lowCount)
                *lowCount = Variant::FromI4(static_cast<int32_t>(ticks & 0xFFFFFFFFu));
            return true;
        });
}

} // namespace orvia::automation
