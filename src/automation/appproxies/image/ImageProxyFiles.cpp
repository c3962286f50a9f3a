// CImageProxy: the picture through the image library: the content chain,
// Load, Save, Size, Dimensions, ToRGB, ElementImageData and Effect.

#include "automation/appproxies/image/ImageProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/image/ImageCodec.h"
#include "automation/appproxies/image/ImageOptions.h"
#include "automation/ports/RootObjectHost.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/log/Logger.h"
#include "render/ImageFileReader.h"

#include <Magick++.h>

#include <cctype>

namespace orvia::automation {

namespace {

constexpr const char* kFilesChannel = "KOVA";
constexpr const char* kPluginChannel = "Plugin";
constexpr int32_t kFilesProblemLevel = 7;

Variant ImageBlobArray(const std::string& bytes)
{
    std::vector<Variant> elements;
    elements.reserve(bytes.size());
    for (char byte : bytes)
        elements.push_back(Variant::FromI1(static_cast<int8_t>(byte)));
    return Variant::FromTypedArray(VT_I1, std::move(elements));
}

Variant ImagePixelsArray(Magick::Image& image, const std::string& map)
{
    std::string bytes(image.columns() * image.rows() * map.size(), '\0');
    image.write(0, 0, image.columns(), image.rows(), map, Magick::CharPixel, bytes.data());
    return ImageBlobArray(bytes);
}

// A valid channel order for raw pixels: 1 to 4 of the letters the image
// library's maps use.
bool ValidImagePixelMap(const std::string& map)
{
    if (map.empty() || map.size() > 4)
        return false;
    for (char c : map) {
        if (std::string("RGBAKCMYIPO").find(static_cast<char>(std::toupper(static_cast<unsigned char>(c)))) ==
            std::string::npos)
            return false;
    }
    return true;
}

std::vector<uint8_t> ImageSafeArrayBytes(const Variant& data, bool* isArray)
{
    const Variant* array = &data;
    if (data.IsByRef() && data.ByRef())
        array = data.ByRef();
    *isArray = array->IsArray();
    std::vector<uint8_t> bytes;
    if (*isArray) {
        bytes.reserve(array->Array().size());
        for (const Variant& value : array->Array())
            bytes.push_back(static_cast<uint8_t>(value.Int64()));
    }
    return bytes;
}

} // namespace

bool CImageProxy::ImportFromElement(Magick::Image* image)
{
    PixelBlock block;
    if (!m_element || !RenderElement(&block, false))
        return false;
    image->read(static_cast<size_t>(block.width), static_cast<size_t>(block.height), "RGBA", Magick::CharPixel,
                block.bytes.data());
    image->matte(true);
    return true;
}

bool CImageProxy::ImportFromPrimitive(Magick::Image* image) const
{
    // Only a primitive bound on its own (a flip-book page): an element's
    // picture is drawn (ImportFromElement).
    PixelBlock block;
    if (!m_image || !PrimitivePixels(&block))
        return false;
    image->read(static_cast<size_t>(block.width), static_cast<size_t>(block.height), block.map, Magick::CharPixel,
                block.bytes.data());
    return true;
}

bool CImageProxy::ImportFromFile(Magick::Image* image, std::string* error) const
{
    return !m_fileName.isEmpty() && CImageCodec::ReadFile(m_fileName.toStdString(), image, error);
}

bool CImageProxy::ImportFromBuffer(Magick::Image* image) const
{
    if (m_pixels.empty() || !ValidImagePixelMap(m_pixelMap))
        return false;
    image->read(static_cast<size_t>(m_width), static_cast<size_t>(m_height), m_pixelMap, Magick::CharPixel,
                m_pixels.data());
    return true;
}

bool CImageProxy::ImportPicture(Magick::Image* image, std::string* error)
{
    CImageCodec::Initialize();
    return ImportFromElement(image) || ImportFromPrimitive(image) || ImportFromFile(image, error) ||
           ImportFromBuffer(image);
}

void CImageProxy::CopyPictureToBuffer(Magick::Image& image, const std::string& map)
{
    std::vector<uint8_t> bytes(image.columns() * image.rows() * map.size());
    image.write(0, 0, image.columns(), image.rows(), map, Magick::CharPixel, bytes.data());
    m_pixels = std::move(bytes);
    m_width = static_cast<int32_t>(image.columns());
    m_height = static_cast<int32_t>(image.rows());
    m_pixelMap = map;
}

bool CImageProxy::LoadStoredBitmap(const QByteArray& bmp)
{
    CImageCodec::Initialize();
    if (bmp.isEmpty() || CImageCodec::CoderForBytes(bmp.constData(), static_cast<size_t>(bmp.size())) != "BMP")
        return false;
    try {
        Magick::Image image;
        std::string error;
        if (!CImageCodec::ReadBytes(bmp.constData(), static_cast<size_t>(bmp.size()), &image, &error)) {
            CLogger::Instance().Log(kFilesProblemLevel, kFilesChannel, "CImageProxy::LoadStoredBitmap: %s",
                                    error.c_str());
            return false;
        }
        CopyPictureToBuffer(image, "BGRA");
    } catch (const Magick::Exception& caught) {
        CLogger::Instance().Log(kFilesProblemLevel, kFilesChannel, "CImageProxy::LoadStoredBitmap: %s", caught.what());
        return false;
    }
    return true;
}

bool CImageProxy::PicturePixels(std::vector<uint8_t>* bgra, int32_t* width, int32_t* height)
{
    CImageCodec::Initialize();
    Magick::Image image;
    std::string error;
    try {
        if (!ImportFromBuffer(&image) && !ImportFromPrimitive(&image) && !ImportFromFile(&image, &error))
            return false;
        bgra->assign(image.columns() * image.rows() * 4, 0);
        image.write(0, 0, image.columns(), image.rows(), "BGRA", Magick::CharPixel, bgra->data());
    } catch (const Magick::Exception& caught) {
        CLogger::Instance().Log(kFilesProblemLevel, kFilesChannel, "CImageProxy::ApplyToPrimitive: %s", caught.what());
        return false;
    }
    *width = static_cast<int32_t>(image.columns());
    *height = static_cast<int32_t>(image.rows());
    return true;
}

Variant CImageProxy::Load(const QString& pathAndFile, const QByteArray& options, const Variant& format)
{
    return RunMember(
        this, "CImageProxy::Load",
        EntryLine("CImageProxy::Load", this,
                  QString::asprintf(",pathAndFile=\"%s\",options=\"%s\",format=\"%s\"",
                                    pathAndFile.toLocal8Bit().constData(), options.constData(),
                                    format.String().toLocal8Bit().constData())),
        [&]() -> Variant {
            QString path = pathAndFile;
            if (path.isEmpty()) {
                IRootObjectHost* host = Service<IRootObjectHost>();
                if (!host || host->IsModalDialogOpen())
                    return Variant();
                FileChoice choice;
                path = host->ChooseFile(choice);
                if (path.isEmpty())
                    return Variant();
            }
            m_fileName = path;
            Magick::Image image;
            std::string error;
            std::string warning;
            if (!CImageCodec::ReadFile(path.toStdString(), &image, &error, &warning))
                ThrowMacroError(kLoadFailedCode, QString::fromStdString(error));
            try {
                CImageOptions(options.toStdString()).Apply(image);
            } catch (const Magick::Warning&) {
                // The picture still has its rows and columns.
            } catch (const Magick::Exception& caught) {
                ThrowMacroError(kLoadFailedCode, QString::fromUtf8(caught.what()));
            }
            m_pixels.clear();
            std::string map = "RGBA";
            if (format.BaseType() == VT_BSTR && !format.IsArray()) {
                map = format.String().toStdString();
                if (!ValidImagePixelMap(map))
                    return Variant();
            }
            CopyPictureToBuffer(image, map);
            CLogger::Instance().Log(3, kFilesChannel, "CImageProxy::Load returning RGB data (%d x %d)", m_width,
                                    m_height);
            // The pixels as bytes, never the buffer's address.
            return ImageBlobArray(std::string(m_pixels.begin(), m_pixels.end()));
        });
}

bool CImageProxy::Save(const QString& pathAndFile, const QByteArray& options)
{
    return RunMember(
        this, "CImageProxy::Save",
        EntryLine("CImageProxy::Save", this,
                  QString::asprintf(",pathAndFile=\"%s\",options=\"%s\"", pathAndFile.toLocal8Bit().constData(),
                                    options.constData())),
        [&] {
            if (pathAndFile.isEmpty())
                return false;
            CLogger& log = CLogger::Instance();
            const std::string path = pathAndFile.toStdString();
            log.Log(1, kPluginChannel, "Saving image to %s, options=%s", path.c_str(), options.constData());
            Magick::Image image;
            std::string error;
            if (!ImportPicture(&image, &error)) {
                log.Log(kFilesProblemLevel, kPluginChannel, "Could not save image; Load failed:%dx%d  el=%p, rgba=%p",
                        m_width, m_height, static_cast<void*>(m_element), static_cast<void*>(m_pixels.data()));
                return false;
            }
            const CImageOptions parsed(options.toStdString());
            try {
                parsed.Apply(image);
            } catch (const Magick::ErrorResourceLimit&) {
                log.Log(kFilesProblemLevel, kPluginChannel, "Could not parse options; Resource Limit error");
                return false;
            } catch (const Magick::Warning&) {
                // Other warnings leave the picture to save.
            } catch (const Magick::Error& caught) {
                log.Log(kFilesProblemLevel, kPluginChannel, "Could not parse options; Magick error %s", caught.what());
                return false;
            } catch (const Magick::Exception& caught) {
                log.Log(kFilesProblemLevel, kPluginChannel, "Could not parse options; Magick exception %s",
                        caught.what());
                return false;
            }
            const bool formatChosen = CImageOptions::FindOption(options.toStdString(), "format").has_value();
            if (!CImageCodec::WriteFile(image, path, formatChosen, &error)) {
                log.Log(kFilesProblemLevel, kPluginChannel, "Could not write image; Magick error %s", error.c_str());
                return false;
            }
            const double aspect = image.rows() ? static_cast<double>(image.columns()) / image.rows() : 1.0;
            log.Log(1, kPluginChannel, "Saved image to %s, %d x %d (asp=%1f)", path.c_str(),
                    static_cast<int>(image.columns()), static_cast<int>(image.rows()), aspect);
            return true;
        });
}

void CImageProxy::Size(const QString& pathAndFile, Variant* width, Variant* height)
{
    RunMember(this, "CImageProxy::Size",
              EntryLine("CImageProxy::Size", this,
                        QString::asprintf(",pathAndFile=\"%s\",width=%p,height=%p",
                                          pathAndFile.toLocal8Bit().constData(), static_cast<void*>(width),
                                          static_cast<void*>(height))),
              [&] {
                  if (pathAndFile.isEmpty() || !width || !height)
                      return;
                  *width = Variant::FromI4(0);
                  *height = Variant::FromI4(0);
                  size_t columns = 0;
                  size_t rows = 0;
                  std::string error;
                  if (!CImageCodec::Ping(pathAndFile.toStdString(), &columns, &rows, &error))
                      return;
                  *width = Variant::FromI4(static_cast<int32_t>(columns));
                  *height = Variant::FromI4(static_cast<int32_t>(rows));
              });
}

bool CImageProxy::Dimensions(Variant* width, Variant* height)
{
    return RunMember(this, "CImageProxy::Dimensions",
                     EntryLine("CImageProxy::Dimensions", this,
                               QString::asprintf(",pWidth=%p,pHeight=%p", static_cast<void*>(width),
                                                 static_cast<void*>(height))),
                     [&] {
                         if (width)
                             *width = Variant::FromI4(0);
                         if (height)
                             *height = Variant::FromI4(0);
                         Magick::Image image;
                         std::string error;
                         if (!ImportPicture(&image, &error))
                             return false;
                         if (width)
                             *width = Variant::FromI4(static_cast<int32_t>(image.columns()));
                         if (height)
                             *height = Variant::FromI4(static_cast<int32_t>(image.rows()));
                         return true;
                     });
}

bool CImageProxy::ToRGB(const Variant& data, Variant* rgbData, Variant* width, Variant* height,
                        const Variant& frameWidth, const Variant& frameHeight, const Variant& frameColor)
{
    return RunMember(
        this, "CImageProxy::ToRGB",
        EntryLine("CImageProxy::ToRGB", this,
                  QString::asprintf(",data=\"\",rgbData=%p,width=%p,height=%p,frameWidth=\"%s\",frameHeight=\"%s\","
                                    "frameColor=\"%s\"",
                                    static_cast<void*>(rgbData), static_cast<void*>(width), static_cast<void*>(height),
                                    frameWidth.String().toLocal8Bit().constData(),
                                    frameHeight.String().toLocal8Bit().constData(),
                                    frameColor.String().toLocal8Bit().constData())),
        [&] {
            bool isArray = false;
            const std::vector<uint8_t> bytes = ImageSafeArrayBytes(data, &isArray);
            if (!isArray)
                return false;
            Magick::Image image;
            std::string error;
            if (!CImageCodec::ReadBytes(bytes.data(), bytes.size(), &image, &error)) {
                CLogger::Instance().Log(kFilesProblemLevel, kFilesChannel, "CImageProxy::ToRGB: %s", error.c_str());
                return false;
            }
            if (frameWidth.Type() == VT_I4 && frameHeight.Type() == VT_I4) {
                const int64_t frameW = frameWidth.Int64();
                const int64_t frameH = frameHeight.Int64();
                const int64_t dw = frameW - static_cast<int64_t>(image.columns());
                const int64_t dh = frameH - static_cast<int64_t>(image.rows());
                if ((dw > 0 || dh > 0) && ImageFileReader::WithinLimits(frameW, frameH)) {
                    if (frameColor.Type() == VT_I4) {
                        const auto colour = static_cast<uint32_t>(frameColor.Int64());
                        const Magick::ColorRGB border((colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                                                      ((colour >> 16) & 0xFF) / 255.0);
                        image.borderColor(border);
                        image.backgroundColor(border);
                    }
                    image.border(Magick::Geometry(static_cast<size_t>(dw > 0 ? (dw + 1) / 2 : 0),
                                                  static_cast<size_t>(dh > 0 ? (dh + 1) / 2 : 0)));
                    Magick::Geometry exact(static_cast<size_t>(frameW), static_cast<size_t>(frameH));
                    exact.aspect(true);
                    image.crop(exact);
                    image.page(Magick::Geometry(0, 0));
                }
            }
            if (rgbData)
                *rgbData = ImagePixelsArray(image, "BGR");
            if (width)
                *width = Variant::FromI4(static_cast<int32_t>(image.columns()));
            if (height)
                *height = Variant::FromI4(static_cast<int32_t>(image.rows()));
            return true;
        });
}

void CImageProxy::ElementImageData(Variant* imageData, const QByteArray& format)
{
    RunMember(this, "CImageProxy::ElementImageData",
              EntryLine("CImageProxy::ElementImageData", this,
                        QString::asprintf(",imageData=%p,format=\"%s\"", static_cast<void*>(imageData),
                                          format.constData())),
              [&] {
                  const std::string map = format.toStdString();
                  if (!imageData || !ValidImagePixelMap(map))
                      return;
                  CImageCodec::Initialize();
                  Magick::Image image;
                  if (!ImportFromElement(&image)) {
                      *imageData = Variant::FromTypedArray(VT_I1, {});
                      return;
                  }
                  *imageData = ImagePixelsArray(image, map);
              });
}

int32_t CImageProxy::Effect(const QByteArray& effect, const QByteArray& fileName, const Variant& param1,
                            const Variant& param2, const Variant& param3, const Variant& param4)
{
    return RunMember(
        this, "CImageProxy::Effect",
        EntryLine("CImageProxy::Effect", this,
                  QString::asprintf(",pEffect=\"%s\",pFileName=\"%s\",param1=\"%s\",param2=\"%s\",param3=\"%s\","
                                    "param4=\"%s\"",
                                    effect.constData(), fileName.constData(),
                                    param1.String().toLocal8Bit().constData(),
                                    param2.String().toLocal8Bit().constData(),
                                    param3.String().toLocal8Bit().constData(),
                                    param4.String().toLocal8Bit().constData())),
        [&]() -> int32_t {
            Magick::Image image;
            std::string error;
            if (!ImportPicture(&image, &error))
                return 0;
            if (effect.compare("Blur", Qt::CaseInsensitive) != 0)
                return 0;
            double radius = 0.0;
            double sigma = 0.0;
            (void)param1.ChangeTypeToR8(&radius);
            (void)param2.ChangeTypeToR8(&sigma);
            image.blur(radius, sigma);
            if (!CImageCodec::WriteFile(image, fileName.toStdString(), false, &error)) {
                CLogger::Instance().Log(kFilesProblemLevel, kPluginChannel, "Could not write image; Magick error %s",
                                        error.c_str());
                return 0;
            }
            return 1;
        });
}

} // namespace orvia::automation
