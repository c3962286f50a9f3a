// CImageProxy: element and field captures of the editing-system mode, the
// canvas snapshots and the proxy's own shared memory.

#include "automation/app/image/ImageProxy.h"

#include "automation/AutomationMember.h"
#include "automation/app/ActiveCanvasProxyList.h"
#include "automation/app/image/FieldPixels.h"
#include "automation/app/image/ImageCodec.h"
#include "automation/ports/ActiveCanvasView.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "render/ImageFileReader.h"

#include <Magick++.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace orvia::automation {

namespace {

constexpr const char* kCaptureChannel = "KOVA";
constexpr int32_t kCaptureProblemLevel = 7;
// The raster width of a field capture when the client names none.
constexpr int32_t kDefaultRasterWidth = 720;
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

} // namespace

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
    }
}

bool CImageProxy::LoadFromElement(std::vector<uint8_t>* block, int32_t* width, int32_t* height, int32_t rasterWidth)
{
    *width = 0;
    *height = 0;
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
    block->assign(ImageFrameBytes(frameWidth, frameHeight), 0);
    const int32_t columns = std::min(frameWidth, rendered.width);
    for (int32_t row = 0; row < std::min(frameHeight, rendered.height); ++row)
        std::memcpy(block->data() + static_cast<size_t>(row) * frameWidth * 4,
                    rendered.bytes.data() + static_cast<size_t>(row) * rendered.width * 4,
                    static_cast<size_t>(columns) * 4);
    *width = frameWidth;
    *height = frameHeight;
    return true;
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
            if (!ImageCaptureView())
                return;
            int32_t raster = kDefaultRasterWidth;
            if (rasterWidth.ChangeTypeToI4(&raster) != S_OK || raster <= 0)
                raster = kDefaultRasterWidth;
            std::vector<uint8_t> frame;
            int32_t width = 0;
            int32_t height = 0;
            if (!LoadFromElement(&frame, &width, &height, raster))
                return;
            const uint32_t flags = (fullFrame ? CFieldPixels::kFullFrame : 0u) |
                                   (topness ? CFieldPixels::kTopness : 0u) |
                                   (swapFields ? CFieldPixels::kSwapFields : 0u);
            const int32_t lines = CRegistryStore::Instance().GetProfileInt(
                kCapturePreferenceSection, QString::fromLatin1(CFieldPixels::kYAdjustPreference), 0);
            const size_t bytes = CFieldPixels::FieldBytes(width, height, flags);
            if (m_shared.IsValid() && m_shared.Size() >= bytes) {
                CFieldPixels::ExtractField(frame.data(), width, height, static_cast<uint8_t*>(m_shared.Data()),
                                           field, flags, lines);
                return;
            }
            std::vector<uint8_t> destination(bytes);
            CFieldPixels::ExtractField(frame.data(), width, height, destination.data(), field, flags, lines);
            if (imageData)
                *imageData = ImageCaptureBytes(destination.data(), destination.size());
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
                     [] {
                         // The frame buffers publish their own frames
                         // (FrameBuffer.GetSharedMemory); this object binds none.
                         return false;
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
                         IActiveCanvasView* view = ImageCaptureView();
                         if (!m_shared.IsWritable() || !view)
                             return false;
                         int32_t width = 0;
                         int32_t height = 0;
                         CaptureSize(&width, &height);
                         const size_t bytes = ImageFrameBytes(width, height);
                         if (bytes == 0 || m_shared.Size() < bytes + kSharedHeaderBytes)
                             return false;
                         QByteArray pixels;
                         if (!view->Capture(width, height, true, &pixels) ||
                             static_cast<size_t>(pixels.size()) < bytes)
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
