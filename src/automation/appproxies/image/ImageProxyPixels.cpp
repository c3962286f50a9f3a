// CImageProxy: pixel exchange with a client (GetImageData, GetImageData2,
// SetImageData, FromRGBA, FromDIB) and the element and primitive sources
// behind them. SetImageData and FromDIB change the picture of the 2D image
// the object is bound to through its element; FromDIB without one fills
// the object's own pixel buffer.

#include "automation/appproxies/image/ImageProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/ActiveCanvasProxyList.h"
#include "automation/appproxies/image/CaptureStart.h"
#include "automation/appproxies/image/FieldPixels.h"
#include "automation/appproxies/image/FullScreenTextCapture.h"
#include "automation/appproxies/image/ImageDataArray.h"
#include "automation/appproxies/image/WindowRectOnOutput.h"
#include "automation/nodeproxy/NodeScreenRect.h"
#include "automation/elements/ElementProxy.h"
#include "automation/elements/GroupProxy.h"
#include "automation/elements/ImageObjectPixels.h"
#include "automation/elements/RowBasedElementProxy.h"
#include "automation/elements/RowElementProxy.h"
#include "output/framebuffer/FrameBuffer.h"
#include "scene/node/Node.h"
#include "text/window/Window2D.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ImagePixels.h"
#include "render/PixelBlock.h"
#include "automation/ports/ActiveCanvasView.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <cstring>

namespace orvia::automation {

namespace {

constexpr const char* kPixelsChannel = "KOVA";
constexpr const char* kPixelsPluginChannel = "Plugin";
constexpr int32_t kPixelsNoticeLevel = 7;
// The script channel of byte k of a pixel: blue-green-red-alpha bytes are
// red, green, blue, alpha to a script.
constexpr int kScriptChannel[4] = {2, 1, 0, 3};
// How much an anti-aliased element's rectangle loses on each side.
constexpr int32_t kAntiAliasLeft = 3;
constexpr int32_t kAntiAliasTop = 2;
constexpr int32_t kAntiAliasRight = 2;
constexpr int32_t kAntiAliasBottom = 2;
// An element's new picture posts the canvas view's refresh.
constexpr uint32_t kPixelsRedrawPost = 2;
// The alpha of a pixel from a bitmap without alpha.
constexpr uint8_t kOpaque = 255;

// The picture of an image's pixel block (its own, or the one it shares with
// the texture pool) as 4-byte pixels, B, G, R, A, top row first; false
// without a block of a size and depth it can hold. The block holds the
// picture in its lower-left part in the image's channel order (R, G, B(, A)
// or B, G, R(, A)), its rows bottom first as a texture's run unless the
// image keeps them top first; a picture without alpha is opaque.
bool ImagePixelsPicture(const ImagePixels& picture, const ::PixelBlock* block, std::vector<uint8_t>* bgra,
                        int32_t* width, int32_t* height)
{
    const int32_t w = picture.m_nWidth;
    const int32_t h = picture.m_nHeight;
    const auto bytesPerPixel = static_cast<size_t>(picture.m_nBytesPerPixel);
    if (!block || !block->pBits || w <= 0 || h <= 0 || w > block->nTexWidth || h > block->nTexHeight ||
        (bytesPerPixel != 3 && bytesPerPixel != 4))
        return false;
    const bool bottomUp = !picture.m_bFlipRows;
    const size_t red = picture.m_bRGBOrder ? 0 : 2;
    const size_t blue = 2 - red;
    bgra->assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    for (int32_t row = 0; row < h; ++row) {
        const int32_t sourceRow = bottomUp ? h - 1 - row : row;
        const uint8_t* source =
            block->pBits + static_cast<size_t>(sourceRow) * static_cast<size_t>(block->nTexWidth) * bytesPerPixel;
        uint8_t* target = bgra->data() + static_cast<size_t>(row) * static_cast<size_t>(w) * 4;
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t* pixel = source + static_cast<size_t>(x) * bytesPerPixel;
            target[x * 4 + 0] = pixel[blue];
            target[x * 4 + 1] = pixel[1];
            target[x * 4 + 2] = pixel[red];
            target[x * 4 + 3] = bytesPerPixel == 4 ? pixel[3] : kOpaque;
        }
    }
    *width = w;
    *height = h;
    return true;
}

// A packed DIB's picture as 4-byte pixels, B, G, R, A, top row first;
// false for a DIB the image reader refuses.
bool DibPicture(const std::vector<uint8_t>& dib, std::vector<uint8_t>* bgra, int32_t* width, int32_t* height)
{
    ImagePixels picture;
    return picture.ImportDib(dib.data(), dib.size(), false) &&
           ImagePixelsPicture(picture, picture.m_pPixels, bgra, width, height);
}

int32_t ImagePropertyInt(CDispatchObject& object, const char* name)
{
    Variant value;
    if (object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &value) != S_OK)
        return 0;
    return static_cast<int32_t>(value.Int64());
}

void ClearImageOut(Variant* out)
{
    if (out)
        *out = Variant();
}

void SetImageOut(Variant* out, const Variant& value)
{
    if (out)
        *out = value;
}

// A one-dimensional array of bytes (VT_ARRAY | `type`).
Variant ImageByteArray(const uint8_t* bytes, size_t count, VARTYPE type)
{
    std::vector<Variant> elements;
    elements.reserve(count);
    for (size_t i = 0; i < count; ++i)
        elements.push_back(type == VT_UI1 ? Variant::FromUI1(bytes[i])
                                          : Variant::FromI1(static_cast<int8_t>(bytes[i])));
    return Variant::FromTypedArray(type, std::move(elements));
}

// The bytes of a one-dimensional array of integers; false for another kind.
bool ImageArrayBytes(const Variant& array, std::vector<uint8_t>* bytes)
{
    if (!array.IsArray() || array.Dimensions() != 1)
        return false;
    const VARTYPE element = array.BaseType();
    if (element != VT_UI1 && element != VT_I1 && element != VT_VARIANT && element != VT_I2 && element != VT_I4 &&
        element != VT_UI2 && element != VT_UI4)
        return false;
    bytes->clear();
    bytes->reserve(array.Array().size());
    for (const Variant& value : array.Array())
        bytes->push_back(static_cast<uint8_t>(value.Int64()));
    return true;
}

} // namespace

bool CImageProxy::ElementRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const
{
    if (!m_element)
        return false;
    Variant result;
    if (m_element->InvokeByName(QStringLiteral("Rect"), DISPATCH_PROPERTYGET, {}, &result) != S_OK)
        return false;
    auto* rect = static_cast<CDispatchObject*>(result.Dispatch());
    if (!rect)
        return false;
    *left = ImagePropertyInt(*rect, "Left");
    *top = ImagePropertyInt(*rect, "Top");
    // The rectangle's right and bottom are its last column and row.
    *right = ImagePropertyInt(*rect, "Right") + 1;
    *bottom = ImagePropertyInt(*rect, "Bottom") + 1;
    rect->Release();
    return true;
}

bool CImageProxy::ElementAntiAliased() const
{
    Variant value;
    return m_element &&
           m_element->InvokeByName(QStringLiteral("AntiAlias"), DISPATCH_PROPERTYGET, {}, &value) == S_OK &&
           value.Int64() != 0;
}

bool CImageProxy::RenderElement(PixelBlock* block, bool bgra)
{
    if (!m_element)
        return false;
    CActiveCanvasProxyList* canvases = ActiveCanvasProxies();
    IActiveCanvasView* view = canvases ? canvases->View() : nullptr;
    // A text-window field of a scene in full-screen 2D text mode is captured
    // with its window over the whole canvas, undone when the capture ends.
    CFullScreenTextCapture fullScreen(view, m_element);
    // Through the frame buffer off screen: no canvas view is needed. Without
    // a frame buffer the mode is dropped for this capture.
    if (m_usePBuffer) {
        if (CFrameBuffer* buffer = CaptureFrameBuffer())
            return RenderElementFromFrameBuffer(*buffer, block, bgra);
    }
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (!view || !ElementRect(&left, &top, &right, &bottom))
        return false;
    if (ElementAntiAliased()) {
        left += kAntiAliasLeft;
        top += kAntiAliasTop;
        right -= kAntiAliasRight;
        bottom -= kAntiAliasBottom;
    }
    const int32_t width = right - left;
    const int32_t height = bottom - top;
    if (width <= 0 || height <= 0)
        return false;
    const int32_t clientWidth = view->ClientWidth();
    const int32_t clientHeight = view->ClientHeight();
    QByteArray canvas;
    if (clientWidth <= 0 || clientHeight <= 0 || !view->Capture(clientWidth, clientHeight, bgra, &canvas) ||
        canvas.size() < static_cast<qsizetype>(clientWidth) * clientHeight * 4)
        return false;
    block->width = width;
    block->height = height;
    block->bytesPerPixel = 4;
    block->map = bgra ? "BGRA" : "RGBA";
    CFieldPixels::CutRectangle(reinterpret_cast<const uint8_t*>(canvas.constData()), clientWidth, clientHeight, left, top, right,
                 bottom, &block->bytes);
    if (m_removePreMultiply)
        CFieldPixels::RemovePreMultiply(block->bytes.data(), static_cast<size_t>(width) * height);
    return true;
}

bool CImageProxy::RenderElementFromFrameBuffer(CFrameBuffer& buffer, PixelBlock* block, bool bgra)
{
    // The element's node, held for the capture. A group, or a node whose
    // primitive is no text window, is cut to its extent on the output.
    // A text window, its rows and its fields have their rectangles in the
    // window's placement on the canvas: they are placed where the output
    // drew the window.
    CNode* node = nullptr;
    bool byExtent = false;
    bool inWindow = false;
    bool field = false;
    if (auto* element = dynamic_cast<CElementProxy*>(m_element)) {
        element->ReachElement([&](CPrimitive* primitive, CNode* elementNode) {
            node = elementNode;
            if (node) {
                node->AddRef();
                const bool window =
                    dynamic_cast<CWindow2D*>(node->GetPrimitive() ? node->GetPrimitive() : primitive) != nullptr;
                byExtent = dynamic_cast<CGroupProxy*>(element) != nullptr || !window;
                inWindow = window && !byExtent;
                field = dynamic_cast<CRowBasedElementProxy*>(element) || dynamic_cast<CRowElementProxy*>(element);
            }
        });
    }
    // A node whose transformation does not cover the frame drawn starts
    // there for the capture, so that it is drawn, and goes back after.
    CCaptureStart moved(node, buffer.GetCurrentFrame());
    PixelBlock frame;
    const bool drawn = FrameBufferPicture(buffer, bgra, &frame);
    int32_t left = 0, top = 0, right = frame.width, bottom = frame.height;
    bool placed = false;
    if (drawn && byExtent)
    {
        engine2d::Rect32 extent{};
        placed = DrawnNodeRect(*node, frame.width, frame.height, &extent);
        if (placed) {
            left = extent.left;
            top = extent.top;
            right = extent.right;
            bottom = extent.bottom;
        }
    }
    auto* window = inWindow ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
    if (drawn && window && ElementRect(&left, &top, &right, &bottom))
        placed = field ? FieldRectOnOutput(*window, frame.height, &left, &top, &right, &bottom)
                       : WindowRectOnOutput(*window, frame.height, &left, &top, &right, &bottom);
    moved.Restore();
    if (node)
        node->Release();
    if (!drawn) {
        CLogger::Instance().Log(kPixelsNoticeLevel, kPixelsPluginChannel, "Could not load image from element %p %dx%d PBuf=1",
                                static_cast<void*>(m_element), frame.width, frame.height);
        return false;
    }
    // Otherwise the element's rectangle on the frame buffer's raster; an
    // element without one is the whole raster.
    if (!placed && !ElementRect(&left, &top, &right, &bottom)) {
        left = 0;
        top = 0;
        right = frame.width;
        bottom = frame.height;
    }
    if (ElementAntiAliased()) {
        left += kAntiAliasLeft;
        top += kAntiAliasTop;
        right -= kAntiAliasRight;
        bottom -= kAntiAliasBottom;
    }
    if (right <= left || bottom <= top)
        return false;
    block->width = right - left;
    block->height = bottom - top;
    block->bytesPerPixel = 4;
    block->map = frame.map;
    CFieldPixels::CutRectangle(frame.bytes.data(), frame.width, frame.height, left, top, right, bottom, &block->bytes);
    if (m_removePreMultiply)
        CFieldPixels::RemovePreMultiply(block->bytes.data(), static_cast<size_t>(block->width) * block->height);
    CLogger::Instance().Log(1, kPixelsPluginChannel, "Loaded image from element %p %dx%d PBuf=1",
                            static_cast<void*>(m_element), block->width, block->height);
    return true;
}

bool CImageProxy::PrimitivePixels(PixelBlock* block) const
{
    std::vector<uint8_t> bgra;
    int32_t width = 0;
    int32_t height = 0;
    bool found = false;
    const auto read = [&](const C2DObjectPrimitive& image) {
        const ::PixelBlock* pixels = image.m_pPixels ? image.m_pPixels : image.m_TexData.pPixels;
        found = ImagePixelsPicture(image, pixels, &bgra, &width, &height);
    };
    if (m_image) {
        read(*m_image);
    } else if (auto* element = dynamic_cast<CElementProxy*>(m_element)) {
        element->ReachElement([&](CPrimitive* primitive, CNode*) {
            if (auto* image = dynamic_cast<C2DObjectPrimitive*>(primitive))
                read(*image);
        });
    }
    if (!found)
        return false;
    block->bytes = std::move(bgra);
    block->width = width;
    block->height = height;
    block->bytesPerPixel = 4;
    block->map = "BGRA";
    return true;
}

bool CImageProxy::SourceBlock(PixelBlock* block, bool alwaysRender, const char* member)
{
    (void)alwaysRender;
    // A 2D image's own pixels first: they need no drawing.
    if (PrimitivePixels(block)) {
        CLogger::Instance().Log(1, kPixelsChannel, "CImageProxy::%s returning image data %p (%d x %d)", member,
                                static_cast<const void*>(block->bytes.data()), block->width, block->height);
        return true;
    }
    if (m_element)
        return RenderElement(block, false);
    if (!m_pixels.empty()) {
        block->bytes = m_pixels;
        block->width = m_width;
        block->height = m_height;
        block->bytesPerPixel = static_cast<int32_t>(m_pixelMap.size());
        block->map = m_pixelMap;
        CLogger::Instance().Log(1, kPixelsChannel, "CImageProxy::%s returning %s data %p (%d x %d)", member,
                                m_pixelMap.c_str(), static_cast<const void*>(m_pixels.data()), m_width, m_height);
        return true;
    }
    return false;
}

void CImageProxy::GetImageData(Variant* imageData, Variant* width, Variant* height)
{
    RunMember(this, "CImageProxy::GetImageData",
              EntryLine("CImageProxy::GetImageData", this,
                        QString::asprintf(",imageData=%p,width=%p,height=%p", static_cast<void*>(imageData),
                                          static_cast<void*>(width), static_cast<void*>(height))),
              [&] {
                  const bool byReference = imageData && imageData->BaseType() == VT_I4 && !imageData->IsArray() &&
                                           imageData->Int64() == kByReferenceRequest;
                  ClearImageOut(imageData);
                  ClearImageOut(width);
                  ClearImageOut(height);
                  PixelBlock block;
                  const bool found = SourceBlock(&block, false, "GetImageData");
                  SetImageOut(width, Variant::FromI4(found ? block.width : 0));
                  SetImageOut(height, Variant::FromI4(found ? block.height : 0));
                  if (!found || !imageData)
                      return;
                  if (byReference) {
                      // The bytes themselves, never their address.
                      *imageData = ImageByteArray(block.bytes.data(), block.bytes.size(), VT_UI1);
                      return;
                  }
                  // width x height x 4, first index fastest: element (x, y, channel).
                  const size_t pixels = static_cast<size_t>(block.width) * static_cast<size_t>(block.height);
                  std::vector<Variant> elements(pixels * 4);
                  for (size_t p = 0; p < pixels; ++p) {
                      const uint8_t* pixel = block.bytes.data() + p * static_cast<size_t>(block.bytesPerPixel);
                      for (int k = 0; k < 4; ++k) {
                          const uint8_t value =
                              k < block.bytesPerPixel ? pixel[k] : static_cast<uint8_t>(255);
                          elements[static_cast<size_t>(kScriptChannel[k]) * pixels + p] = Variant::FromUI1(value);
                      }
                  }
                  *imageData = Variant::FromTypedArray(VT_VARIANT, std::move(elements), 3);
              });
}

void CImageProxy::GetImageData2(Variant* imageData, Variant* width, Variant* height)
{
    RunMember(this, "CImageProxy::GetImageData2",
              EntryLine("CImageProxy::GetImageData2", this,
                        QString::asprintf(",imageData=%p,width=%p,height=%p", static_cast<void*>(imageData),
                                          static_cast<void*>(width), static_cast<void*>(height))),
              [&] {
                  ClearImageOut(imageData);
                  ClearImageOut(width);
                  ClearImageOut(height);
                  PixelBlock block;
                  const bool found = SourceBlock(&block, true, "GetImageData2");
                  SetImageOut(width, Variant::FromI4(found ? block.width : 0));
                  SetImageOut(height, Variant::FromI4(found ? block.height : 0));
                  if (found && imageData && !block.bytes.empty())
                      *imageData = ImageByteArray(block.bytes.data(), block.bytes.size(), VT_I1);
              });
}

bool CImageProxy::ChangeElementImage(const std::function<bool(C2DObjectPrimitive&)>& change)
{
    auto* element = dynamic_cast<CElementProxy*>(m_element);
    bool isImage = false;
    if (!element)
        return false;
    element->ReachElement([&](CPrimitive* primitive, CNode*) {
        auto* image = dynamic_cast<C2DObjectPrimitive*>(primitive);
        if (!image)
            return;
        isImage = true;
        if (!change(*image))
            return;
        image->SetRebuildFlag(true);
        CElementProxy::RedrawCanvasView(image, kPixelsRedrawPost);
    });
    return isImage;
}

void CImageProxy::SetImageData(const Variant* imageData)
{
    RunMember(this, "CImageProxy::SetImageData",
              EntryLine("CImageProxy::SetImageData", this,
                        QString::asprintf(",imageData=%p", static_cast<const void*>(imageData))),
              [&] {
                  const bool isImage = ChangeElementImage([&](C2DObjectPrimitive& image) {
                      // The image keeps its size: the pixels must fill it.
                      if ((!image.HasImage() && image.m_TexData.IsEmpty()) || !imageData)
                          return false;
                      const int32_t width = image.m_nWidth > 0 ? image.m_nWidth : image.m_nOrigWidth;
                      const int32_t height = image.m_nHeight > 0 ? image.m_nHeight : image.m_nOrigHeight;
                      std::vector<uint8_t> bgra;
                      size_t expected = 0;
                      switch (CImageDataArray::Read(*imageData, width, height, &bgra, &expected)) {
                      case CImageDataArray::Outcome::Pixels:
                          break;
                      case CImageDataArray::Outcome::WrongByteCount:
                          CLogger::Instance().Log(kPixelsNoticeLevel, kPixelsChannel,
                                                  "CImageProxy::SetImageData expecting %ld bytes of pixel data",
                                                  static_cast<long>(expected));
                          return false;
                      case CImageDataArray::Outcome::NotPixelArray:
                          CLogger::Instance().Log(
                              kPixelsNoticeLevel, kPixelsChannel,
                              "CImageProxy::SetImageData expecting a three-dimensional array of pixel data");
                          return false;
                      case CImageDataArray::Outcome::NotAnArray:
                          return false; // an address or a plain value: nothing is read
                      }
                      CLogger::Instance().Log(kPixelsNoticeLevel, kPixelsChannel,
                                              "CImageProxy::SetImageData parsing %d x %d pixel array", width, height);
                      return LoadImageObjectPixels(image, bgra, width, height);
                  });
                  if (!isImage)
                      CLogger::Instance().Log(kPixelsNoticeLevel, kPixelsChannel,
                                              "CImageProxy::SetImageData does not have 2D Object");
              });
}

bool CImageProxy::FromRGBA(const Variant& data, int32_t width, int32_t height, const Variant& format)
{
    return RunMember(
        this, "CImageProxy::FromRGBA",
        EntryLine("CImageProxy::FromRGBA", this,
                  QString::asprintf(",data=\"\",width=%d,height=%d,format=\"%s\"", width, height,
                                    format.String().toLocal8Bit().constData())),
        [&] {
            std::string map = "RGBA";
            if (format.BaseType() == VT_BSTR && !format.IsArray())
                map = format.String().toStdString();
            const Variant* array = &data;
            if (data.Type() == (VT_BYREF | VT_VARIANT) && data.ByRef())
                array = data.ByRef();
            if (!array->IsArray()) {
                CLogger::Instance().Log(kPixelsNoticeLevel, kPixelsChannel,
                                        "CImageProxy::FromRGBA expecting array or byref variant");
                return false;
            }
            if (array->Dimensions() != 1) {
                CLogger::Instance().Log(kPixelsNoticeLevel, kPixelsChannel,
                                        "CImageProxy::FromRGBA expecting one dimensional array of pixel data");
                return false;
            }
            const int64_t expected = static_cast<int64_t>(map.size()) * width * height;
            std::vector<uint8_t> bytes;
            if (map.empty() || map.size() > 4 || width <= 0 || height <= 0 ||
                static_cast<int64_t>(array->Array().size()) != expected || !ImageArrayBytes(*array, &bytes)) {
                CLogger::Instance().Log(kPixelsNoticeLevel, kPixelsChannel,
                                        "CImageProxy::FromRGBA expecting %lld bytes of pixel data",
                                        static_cast<long long>(expected));
                return false;
            }
            m_pixelMap = map;
            m_width = width;
            m_height = height;
            m_pixels = std::move(bytes);
            return true;
        });
}

bool CImageProxy::FromDIB(const Variant* imageData)
{
    return RunMember(
        this, "CImageProxy::SetImageDIB",
        EntryLine("CImageProxy::SetImageDIB", this,
                  QString::asprintf(",imageData=%p", static_cast<const void*>(imageData))),
        [&] {
            // The packed bitmap's bytes (header, colours, bits) as an array;
            // a bitmap passed by address is never read.
            std::vector<uint8_t> dib;
            if (!imageData || !ImageArrayBytes(*imageData, &dib) || dib.empty()) {
                CLogger::Instance().Log(kPixelsNoticeLevel, kPixelsChannel,
                                        "CImageProxy::SetImageDIB expecting the bitmap's bytes as an array");
                return false;
            }
            bool loaded = false;
            if (ChangeElementImage([&](C2DObjectPrimitive& image) {
                    // The bitmap's picture replaces the image's, as pixels
                    // handed to SetImageData do.
                    std::vector<uint8_t> bgra;
                    int32_t width = 0;
                    int32_t height = 0;
                    if (!DibPicture(dib, &bgra, &width, &height))
                        return false;
                    loaded = LoadImageObjectPixels(image, bgra, width, height);
                    return loaded;
                }))
                return loaded;
            return LoadDibIntoBuffer(dib);
        });
}

bool CImageProxy::LoadDibIntoBuffer(const std::vector<uint8_t>& dib)
{
    std::vector<uint8_t> bgra;
    int32_t width = 0;
    int32_t height = 0;
    if (!DibPicture(dib, &bgra, &width, &height))
        return false;
    m_pixels = std::move(bgra);
    m_pixelMap = "BGRA";
    m_width = width;
    m_height = height;
    return true;
}

} // namespace orvia::automation
