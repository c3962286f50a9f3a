#include "automation/appproxies/image/ImageProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/ActiveCanvasProxyList.h"
#include "automation/ports/ActiveCanvasView.h"
#include "automation/ports/RootObjectHost.h"
#include "gl/CS.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/log/Logger.h"

#include <cmath>
#include <cstring>

namespace orvia::automation {

namespace {

constexpr int32_t kImageProxyLogLevel = 1;
constexpr const char* kImageProxyChannel = "KOVA";

} // namespace

CImageProxy::CImageProxy()
{
    LogCreated(QStringLiteral("default"));
}

CImageProxy::CImageProxy(const uint8_t* pixels, int32_t width, int32_t height, bool invertAlpha)
{
    if (pixels && width > 0 && height > 0) {
        m_pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        if (invertAlpha) {
            for (size_t i = 3; i < m_pixels.size(); i += 4)
                m_pixels[i] = static_cast<uint8_t>(255 - m_pixels[i]);
        }
        m_width = width;
        m_height = height;
    }
    LogCreated(QString::asprintf("RGBA %p, %d x %d, invertAlpha=%d", static_cast<const void*>(pixels), width, height,
                                 invertAlpha ? 1 : 0));
}

CImageProxy::CImageProxy(CDispatchObject* element) : m_element(element)
{
    if (m_element)
        m_element->AddRef();
    LogCreated(QString::asprintf("ElementProxy=%p", static_cast<void*>(element)));
}

CImageProxy::CImageProxy(const QString& fileName) : m_fileName(fileName)
{
    LogCreated(QStringLiteral("file=") + fileName);
}

CImageProxy::CImageProxy(C2DObjectPrimitive* image) : m_image(image)
{
    std::string name;
    if (m_image && m_image->GetStringValue(C2DObjectPrimitive::kPropFileName, 0, &name))
        m_fileName = QString::fromStdString(name);
    LogCreated(QString::asprintf("image prim = %p", static_cast<void*>(image)));
}

CImageProxy::~CImageProxy()
{
    CLogger::Instance().Log(kImageProxyLogLevel, kImageProxyChannel, "ImageProxy %p destroyed",
                            static_cast<void*>(this));
    CloseSharedMemory();
}

void CImageProxy::OnFinalRelease()
{
    if (m_element) {
        CDispatchObject* element = m_element;
        m_element = nullptr;
        element->Release();
    }
    CDispatchObject::OnFinalRelease();
}

bool CImageProxy::StartsWithPBuffer()
{
    const IRootObjectHost* host = RootObjectHost();
    return host && host->IsServerMode();
}

void CImageProxy::LogCreated(const QString& how)
{
    CLogger::Instance().Log(kImageProxyLogLevel, kImageProxyChannel, "ImageProxy %p created, %s",
                            static_cast<void*>(this), how.toLocal8Bit().constData());
}

bool CImageProxy::GetRemovePreMultiply()
{
    return RunMember(this, "CImageProxy::GetRemovePreMultiply", EntryLine("CImageProxy::GetRemovePreMultiply", this),
                     [this] { return m_removePreMultiply; });
}

void CImageProxy::SetRemovePreMultiply(int32_t remove)
{
    RunMember(this, "CImageProxy::SetRemovePreMultiply",
              EntryLine("CImageProxy::SetRemovePreMultiply", this, QString::asprintf(",bRemove=%u", remove)),
              [&] { m_removePreMultiply = remove == 1; });
}

bool CImageProxy::GetUsePBuffer()
{
    return RunMember(this, "CImageProxy::GetUsePBuffer", EntryLine("CImageProxy::GetUsePBuffer", this),
                     [this] { return m_usePBuffer; });
}

void CImageProxy::SetUsePBuffer(int32_t use)
{
    RunMember(this, "CImageProxy::SetUsePBuffer",
              EntryLine("CImageProxy::SetUsePBuffer", this, QString::asprintf(",bUsePb=%u", use)),
              [&] { m_usePBuffer = use == 1; });
}

double CImageProxy::GetPixelAspectForExport()
{
    return RunMember(this, "CImageProxy::GetPixelAspectForExport",
                     EntryLine("CImageProxy::GetPixelAspectForExport", this), [this] {
                         if (m_exportPixelAspect > 0.0)
                             return m_exportPixelAspect;
                         // Automatic: the pixel aspect of the canvas's video format.
                         CActiveCanvasProxyList* canvases = ActiveCanvasProxies();
                         IActiveCanvasView* view = canvases ? canvases->View() : nullptr;
                         if (view) {
                             const CanvasFormat format = view->Format();
                             if (format.pixelAspect > 0.0 && std::isfinite(format.pixelAspect))
                                 return format.pixelAspect;
                         } else if (CFrameBuffer* buffer = CaptureFrameBuffer()) {
                             // Without a canvas view: the frame buffer's video standard.
                             CS standard;
                             buffer->GetCS(&standard);
                             if (standard.aspectNumerator > 0 && standard.aspectDenominator > 0)
                                 return static_cast<double>(standard.aspectNumerator) / standard.aspectDenominator;
                         }
                         return 1.0;
                     });
}

void CImageProxy::SetPixelAspectForExport(double aspect)
{
    RunMember(this, "CImageProxy::SetPixelAspectForExport",
              EntryLine("CImageProxy::SetPixelAspectForExport", this, QString::asprintf(",dPixAsp=%lf", aspect)),
              [&] { m_exportPixelAspect = aspect; });
}

bool CImageProxy::GetUseSquarePixelsForExport()
{
    return RunMember(this, "CImageProxy::GetUseSquarePixelsForExport",
                     EntryLine("CImageProxy::GetUseSquarePixelsForExport", this),
                     [this] { return GetPixelAspectForExport() == 1.0; });
}

void CImageProxy::SetUseSquarePixelsForExport(int32_t square)
{
    RunMember(this, "CImageProxy::SetUseSquarePixelsForExport",
              EntryLine("CImageProxy::SetUseSquarePixelsForExport", this, QString::asprintf(",bUseOnetoOne=%u", square)),
              [&] { m_exportPixelAspect = square != 0 ? 1.0 : 0.0; });
}

int32_t CImageProxy::GetTextureName()
{
    return RunMember(this, "CImageProxy::GetTextureName", EntryLine("CImageProxy::GetTextureName", this),
                     [this]() -> int32_t {
                         uint32_t texture = 0;
                         if (!m_image || !m_image->GetTextureId(&texture))
                             return 0;
                         return static_cast<int32_t>(texture);
                     });
}

} // namespace orvia::automation
