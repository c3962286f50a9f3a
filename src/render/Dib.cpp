#include "render/Dib.h"

#include "render/ImageFileReader.h"
#include "render/PooledImage.h"
#include "render/RampImage.h"

#include <QFileInfo>

#include <Magick++.h>

#include <algorithm>
#include <cstring>
#include <new>

std::atomic<bool> CDib::m_bMergeLayers{false};

CDib::~CDib() = default;

int32_t CDib::RowBytesFor(int32_t width, int32_t bitCount)
{
    return ((width * bitCount / 8) + 3) & ~3;
}

bool CDib::Create(int32_t width, int32_t height, int32_t bitCount)
{
    m_bits.clear();
    m_ramp = false;
    m_anchors = AnchorRamp{};
    m_drawingCase = kDrawCorners;
    m_width = m_height = m_bitCount = m_rowBytes = 0;
    if ((bitCount != 24 && bitCount != 32) || !orvia::ImageFileReader::WithinLimits(width, height))
        return false;
    const int32_t rowBytes = RowBytesFor(width, bitCount);
    try {
        m_bits.assign(static_cast<size_t>(rowBytes) * static_cast<size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_width = width;
    m_height = height;
    m_bitCount = bitCount;
    m_rowBytes = rowBytes;
    return true;
}

bool CDib::CreateDibFromPixels(int32_t width, int32_t height, const void* bits, int32_t bitCount, void*, bool topDown)
{
    if (!bits || !Create(width, height, bitCount))
        return false;
    const auto* source = static_cast<const uint8_t*>(bits);
    for (int32_t y = 0; y < height; ++y) {
        const int32_t target = topDown ? height - 1 - y : y;
        std::memcpy(Row(target), source + static_cast<size_t>(y) * static_cast<size_t>(m_rowBytes),
                    static_cast<size_t>(m_rowBytes));
    }
    return true;
}

bool CDib::CreateDibFromAnchor(int32_t width, int32_t height, const AnchorInformation* anchors,
                               DrawingCasesDef drawingCase)
{
    int32_t horizontal = 0;
    int32_t vertical = 0;
    if (!anchors || !orvia::RampLineCounts(drawingCase, &horizontal, &vertical)) {
        Create(0, 0, 0);  // leaves the bitmap empty
        return false;
    }
    if (!Create(width, height, 32))
        return false;
    if (!orvia::DrawRamp(GetBits(), width, height, RowBytes(), true, anchors, drawingCase)) {
        Create(0, 0, 0);
        return false;
    }
    std::copy(anchors, anchors + kAnchorCount, m_anchors.begin());
    m_drawingCase = drawingCase;
    m_ramp = true;
    return true;
}

QString CDib::GradatedName() const
{
    return m_ramp ? GradatedName(m_anchors.data(), m_drawingCase) : QString();
}

QString CDib::GradatedName(const AnchorInformation* anchors, DrawingCasesDef drawingCase)
{
    return orvia::RampName(anchors, drawingCase);
}

bool CDib::CreateFromPooled(const orvia::PooledImage& image)
{
    const PixelBlock* block = image.Block();
    if (!block || !block->pBits || image.width > block->nTexWidth || image.height > block->nTexHeight ||
        (image.bytesPerPixel != 3 && image.bytesPerPixel != 4) || !Create(image.width, image.height, 32))
        return false;
    const size_t sourceRow = static_cast<size_t>(block->nTexWidth) * static_cast<size_t>(image.bytesPerPixel);
    for (int32_t y = 0; y < image.height; ++y) {
        // Picture row y from the top; a bottom-up block keeps it at height - 1 - y.
        const int32_t blockRow = image.topDown ? y : image.height - 1 - y;
        const uint8_t* in = block->pBits + static_cast<size_t>(blockRow) * sourceRow;
        uint8_t* out = Row(image.height - 1 - y);
        for (int32_t x = 0; x < image.width; ++x, in += image.bytesPerPixel, out += 4) {
            out[0] = image.rgbOrder ? in[2] : in[0];
            out[1] = in[1];
            out[2] = image.rgbOrder ? in[0] : in[2];
            out[3] = image.bytesPerPixel == 4 ? in[3] : 0xFF;
        }
    }
    return true;
}

bool CDib::Read(const QString& path)
{
    orvia::ImageReadResult result;
    const std::shared_ptr<orvia::PooledImage> image =
        orvia::ImageFileReader::Read(path.toStdString(), m_bMergeLayers.load(), &result);
    if (!image || !CreateFromPooled(*image))
        return false;
    m_name = path;
    return true;
}

bool CDib::CreateDibFromMagick(const Magick::Image& image)
{
    const auto width = static_cast<int64_t>(image.columns());
    const auto height = static_cast<int64_t>(image.rows());
    if (width < 1 || height < 1 || !orvia::ImageFileReader::WithinLimits(width, height) ||
        !Create(static_cast<int32_t>(width), static_cast<int32_t>(height), 32))
        return false;
    std::vector<uint8_t> topDown(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    try {
        Magick::Image copy = image;
        if (!copy.matte()) {
            copy.matte(true);
        }
        copy.write(0, 0, static_cast<size_t>(width), static_cast<size_t>(height), "BGRA", Magick::CharPixel,
                   topDown.data());
    } catch (const std::exception& error) {
        orvia::ImageFileReader::SetLastError(error.what());
        Create(0, 0, 0);
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int32_t y = 0; y < m_height; ++y)
        std::memcpy(Row(m_height - 1 - y), topDown.data() + rowBytes * static_cast<size_t>(y), rowBytes);
    return true;
}

bool CDib::CreateDibFromFile(const QString& path, int32_t width, int32_t height)
{
    Magick::Image image;
    if (!ReadImageFile(path, &image))
        return false;
    const size_t columns = width > 0 ? static_cast<size_t>(width) : image.columns();
    const size_t rows = height > 0 ? static_cast<size_t>(height) : image.rows();
    if (!orvia::ImageFileReader::WithinLimits(static_cast<int64_t>(columns), static_cast<int64_t>(rows)))
        return false;
    try {
        if (columns != image.columns() || rows != image.rows()) {
            Magick::Geometry size(columns, rows);
            size.aspect(true);
            image.resize(size);
        }
    } catch (const std::exception& error) {
        orvia::ImageFileReader::SetLastError(error.what());
        return false;
    }
    if (!CreateDibFromMagick(image))
        return false;
    m_name = path;
    return true;
}

bool CDib::ReadImageFile(const QString& path, Magick::Image* image)
{
    orvia::ImageReadResult result;
    return orvia::ImageFileReader::ReadImage(path.toStdString(), image, &result);
}

bool CDib::DibSize(const QString& path, int32_t* width, int32_t* height, int32_t* depth)
{
    int32_t columns = 0;
    int32_t rows = 0;
    bool alpha = false;
    bool read = orvia::ImageFileReader::Ping(path.toStdString(), &columns, &rows);
    if (read) {
        try {
            Magick::Image header;
            header.subImage(0);
            header.subRange(1);
            header.ping(path.toStdString());
            alpha = header.matte();
        } catch (const Magick::Warning&) {
            // The size is known; a warning on the header leaves the picture opaque.
        } catch (const std::exception& error) {
            orvia::ImageFileReader::SetLastError(error.what());
            read = false;
        }
    }
    if (width)
        *width = read ? columns : 0;
    if (height)
        *height = read ? rows : 0;
    if (depth)
        *depth = read ? (alpha ? 32 : 24) : 0;
    return read;
}

uint32_t CDib::PixelARGB(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    const uint8_t* pixel = Row(m_height - 1 - y) + static_cast<size_t>(x) * static_cast<size_t>(BytesPerPixel());
    const uint32_t alpha = m_bitCount == 32 ? pixel[3] : 0xFF;
    return alpha << 24 | uint32_t{pixel[2]} << 16 | uint32_t{pixel[1]} << 8 | pixel[0];
}

int CDib::MultipleLayerFile(const QString& path, QString* name, QString* extension, int)
{
    const QFileInfo info(path);
    if (name)
        *name = info.completeBaseName();
    if (extension)
        *extension = info.suffix();
    return orvia::ImageFileReader::LayerCount(path.toStdString());
}

QString CDib::M_sLastImageMagickErr()
{
    return QString::fromStdString(orvia::ImageFileReader::LastError());
}
