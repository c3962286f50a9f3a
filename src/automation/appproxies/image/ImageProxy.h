#pragma once

// CImageProxy: the automation object of one pixel image. Clients get one
// from the root object's Image (empty), from an element's Image (bound to
// the element and, for a 2D image, to its primitive) and from the flip-book
// pages. Through it a client reads the picture as pixel arrays, replaces it,
// converts and saves it in a picture format, captures an element field by
// field, and hands frames to another process through shared memory.
//
// The picture comes from the first source that has one: the image
// primitive's pixels, the element (drawn by the canvas view, or with
// UsePBuffer by its frame buffer off screen, which needs no canvas view,
// and cut to the element: a group or another node at its extent on the
// output, a text window at the box the output drew it in, else the
// element's rectangle; a node whose transformation does not cover the
// frame is drawn as from its start), the image file, the proxy's own
// pixel buffer. UsePBuffer starts on when the program runs for an
// automation client.
//
// UseFBSharedMemory binds the current frame buffer's shared frames
// (CFrameBufferSharedMemory): the frame buffer draws its current frame into
// frame 0 and publishes it, and the field captures (ElementFieldData) then
// write their field or frame there in the frames' own layout (bottom row
// first, their pixel format) and publish it. The binding names the frame
// buffer by number and is looked up on each use, so a frame buffer that
// re-made or dropped its shared frames ends it.
// The proxy owns only its pixel buffers and its shared memory; it holds one
// reference on its element.
//
// Pixels never leave or come in as addresses: members that hand out pixels
// by reference give the bytes as an array instead, and SetImageData and
// FromDIB read arrays only.
//
//   ImageProxy.cpp          record, construction, flags and export settings
//   ImageProxyMap.cpp       the member table
//   ImageProxyPixels.cpp    GetImageData, GetImageData2, SetImageData, FromRGBA, FromDIB
//   ImageProxyFiles.cpp     Load, Save, Size, Dimensions, ToRGB, Effect, the content chain
//   ImageProxyCapture.cpp   element and field captures, shared memory

#include "platform/dispatch/DispatchObject.h"
#include "platform/ipc/SharedMemory.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class C2DObjectPrimitive;

namespace orvia {
class CFrameBuffer;
class CFrameBufferSharedMemory;
}

namespace Magick {
class Image;
}

namespace orvia::automation {

class CImageProxy : public CDispatchObject
{
public:
    // GetImageData's request for the pixels by reference.
    static constexpr int32_t kByReferenceRequest = 1234;
    // The automation error of a Load whose file cannot be read.
    static constexpr uint16_t kLoadFailedCode = 65208;
    // The smallest shared memory OpenSharedMemory makes (800 x 600 x 4) and
    // its header (width, height).
    static constexpr size_t kMinSharedBytes = 1920000;
    static constexpr size_t kSharedHeaderBytes = 8;

    CImageProxy();
    // A copy of width x height 4-byte pixels ("BGRA"); with invertAlpha each
    // alpha byte becomes 255 minus itself.
    CImageProxy(const uint8_t* pixels, int32_t width, int32_t height, bool invertAlpha);
    // Bound to an element (one reference held on it while the proxy lives).
    explicit CImageProxy(CDispatchObject* element);
    explicit CImageProxy(const QString& fileName);
    explicit CImageProxy(C2DObjectPrimitive* image);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CImageProxy"; }

    // ---- members (the member table's order) ----
    bool Save(const QString& pathAndFile, const QByteArray& options);
    Variant Load(const QString& pathAndFile, const QByteArray& options, const Variant& format);
    void Size(const QString& pathAndFile, Variant* width, Variant* height);
    void GetImageData(Variant* imageData, Variant* width, Variant* height);
    void SetImageData(const Variant* imageData);
    bool OpenSharedMemory(const QByteArray& mapName);
    bool WriteToSharedMemory();
    void ElementImageData(Variant* imageData, const QByteArray& format);
    bool ToRGB(const Variant& data, Variant* rgbData, Variant* width, Variant* height, const Variant& frameWidth,
               const Variant& frameHeight, const Variant& frameColor);
    bool FromRGBA(const Variant& data, int32_t width, int32_t height, const Variant& format);
    bool Dimensions(Variant* width, Variant* height);
    void ElementFieldData(Variant* imageData, int32_t field, bool fullFrame, int32_t dominence, int32_t topness,
                          bool swapFields, const Variant& hd, const Variant& rasterWidth);
    bool FromDIB(const Variant* imageData);
    bool GetRemovePreMultiply();
    void SetRemovePreMultiply(int32_t remove);
    bool GetUsePBuffer();
    void SetUsePBuffer(int32_t use);
    int32_t Effect(const QByteArray& effect, const QByteArray& fileName, const Variant& param1,
                   const Variant& param2, const Variant& param3, const Variant& param4);
    bool VariantTest(Variant* imageData, Variant* width, Variant* height);
    bool JPEGTest(Variant* imageData, Variant* width, Variant* height, Variant* highCount, Variant* lowCount);
    bool GetUseSquarePixelsForExport();
    void SetUseSquarePixelsForExport(int32_t square);
    double GetPixelAspectForExport();
    void SetPixelAspectForExport(double aspect);
    int32_t GetTextureName();
    void GetImageData2(Variant* imageData, Variant* width, Variant* height);
    bool SetFieldSize(int32_t width, int32_t height);
    bool UseFBSharedMemory();

    // ---- for the element proxies and the image objects' maker ----
    // The picture an element's image setter puts into a primitive: the
    // pixel buffer, else a bound primitive's pixels, else the file, as
    // B, G, R, A bytes, top row first.
    bool PicturePixels(std::vector<uint8_t>* bgra, int32_t* width, int32_t* height);
    // A stored BMP file's bytes (a browser record's thumbnail) decoded into
    // the pixel buffer ("BGRA"); false, nothing changed, for bytes that are
    // no BMP picture the image readers take.
    bool LoadStoredBitmap(const QByteArray& bmp);
    // The file the proxy shows (empty without one).
    const QString& FileName() const { return m_fileName; }

protected:
    ~CImageProxy() override;
    void OnFinalRelease() override;

private:
    // A block of pixels from one of the sources, rows top first.
    struct PixelBlock
    {
        std::vector<uint8_t> bytes;
        int32_t width = 0;
        int32_t height = 0;
        int32_t bytesPerPixel = 4;
        std::string map = "BGRA";
    };

    void LogCreated(const QString& how);
    // UsePBuffer's first value: whether the program runs for an automation client.
    static bool StartsWithPBuffer();
    // The element's rectangle through its Rect member, right and bottom
    // exclusive; false when it has none.
    bool ElementRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;
    bool ElementAntiAliased() const;
    // The element drawn by the canvas view and cut to its rectangle, 4-byte
    // pixels in R, G, B, A order (B, G, R, A with `bgra`); false without an
    // element, a rectangle or a view.
    bool RenderElement(PixelBlock* block, bool bgra);
    // The element cut from its frame buffer's current frame drawn off
    // screen at the frame buffer's raster (a node's extent, a text
    // window's box, else the element's rectangle or the whole raster);
    // false when the frame cannot be drawn.
    bool RenderElementFromFrameBuffer(CFrameBuffer& buffer, PixelBlock* block, bool bgra);
    // The frame buffer's current frame at its picture size, rows top first,
    // drawn on the context current here or in its own alternate context.
    static bool FrameBufferPicture(CFrameBuffer& buffer, bool bgra, PixelBlock* block);
    // The frame buffer the captures draw from: the element's scene's, else
    // the document's current one; null without one.
    CFrameBuffer* CaptureFrameBuffer() const;
    // The bound frame buffer's shared frames while they are there at the
    // size they were bound at; null otherwise.
    CFrameBufferSharedMemory* BoundFrameBufferShared() const;
    // The image primitive's pixels (the bound primitive, else the bound
    // element's 2D image), B, G, R, A, top row first; false without pixels.
    bool PrimitivePixels(PixelBlock* block) const;
    // Runs change on the bound element's 2D image while the element lives;
    // when it changed the picture the image is rebuilt and the canvas view
    // refreshed. False when the object is bound to no 2D image element.
    bool ChangeElementImage(const std::function<bool(C2DObjectPrimitive&)>& change);
    // A packed DIB's picture into the pixel buffer ("BGRA"); false, the
    // buffer unchanged, for a DIB the image reader refuses.
    bool LoadDibIntoBuffer(const std::vector<uint8_t>& dib);
    // The block GetImageData and GetImageData2 hand out.
    bool SourceBlock(PixelBlock* block, bool alwaysRender, const char* member);

    // The content chain into an image of the image library.
    bool ImportPicture(Magick::Image* image, std::string* error);
    bool ImportFromElement(Magick::Image* image);
    bool ImportFromPrimitive(Magick::Image* image) const;
    bool ImportFromFile(Magick::Image* image, std::string* error) const;
    bool ImportFromBuffer(Magick::Image* image) const;
    void CopyPictureToBuffer(Magick::Image& image, const std::string& map);

    // The canvas size the captures and shared memory use.
    void CaptureSize(int32_t* width, int32_t* height) const;
    // The frame of a field capture, `rasterWidth` wide, R, G, B, A, rows top
    // first: `*frame` points at its pixels (`owned`, the render buffer, or
    // for a whole frame the mapped view when no frame buffer's shared
    // frames are bound). In the editing-system mode the whole canvas at the
    // object's field size (LoadCanvasFrame), else the element in a raster.
    bool LoadFromElement(std::vector<uint8_t>* owned, uint8_t** frame, int32_t* width, int32_t* height,
                         int32_t rasterWidth, bool fullFrame);
    bool LoadCanvasFrame(uint8_t** frame, int32_t* width, int32_t* height, int32_t rasterWidth, bool fullFrame);
    // The frame buffer's off-screen context readied for a field capture of
    // width x height with UsePBuffer: for an automation client the context
    // sized to the standard of that size and taken as it is (Missing
    // without one), else made on demand; a buffer that can give none turns
    // UsePBuffer off for good (SwitchedOff). Ready cues the buffer to its
    // current frame.
    enum class OffscreenContext
    {
        Ready,
        SwitchedOff,
        Missing,
    };
    OffscreenContext PrepareOffscreenContext(CFrameBuffer& buffer, int32_t width, int32_t height);
    // The canvas at width x height, R, G, B, A, rows top first: the canvas
    // view's picture, else the capture frame buffer's frame cut or padded.
    bool CanvasPicture(int32_t width, int32_t height, std::vector<uint8_t>* pixels);
    void CloseSharedMemory();

    double m_exportPixelAspect = 0.0;
    std::string m_pixelMap = "BGRA";
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_autoSize = true;
    bool m_removePreMultiply = false;
    bool m_usePBuffer = StartsWithPBuffer();
    CDispatchObject* m_element = nullptr;
    QString m_fileName;
    C2DObjectPrimitive* m_image = nullptr;
    std::vector<uint8_t> m_pixels;
    std::vector<uint8_t> m_renderBuffer;
    SharedMemory m_shared;
    std::string m_sharedName;
    // The frame buffer whose shared frames UseFBSharedMemory bound (-1:
    // none) and their size then.
    int32_t m_fbSharedNumber = -1;
    int32_t m_fbSharedWidth = 0;
    int32_t m_fbSharedHeight = 0;
};

} // namespace orvia::automation
