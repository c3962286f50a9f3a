// The texture side of the fill button: what a texture path names decides
// how its preview is made (a still of the still server, a raw thumbnail
// file, a stored message's desktop thumbnail, a movie frame, an image
// file), and the dimensions the file dialog shows beside it.

#include "ui/controls/FillButton.h"

#include "media/decoders/grabbers/FfGrabber.h"
#include "media/decoders/grabbers/MovieMessages.h"
#include "media/decoders/grabbers/QtGrabber.h"
#include "media/decoders/grabbers/VfwGrabber.h"
#include "objects2d/ports/StillStore.h"
#include "render/Dib.h"
#include "render/TextureManager.h"
#include "render/Thumbnails.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include <vector>

namespace {

constexpr const char* kStillEnding = ".Quelta";
constexpr const char* kRawThumbnailEnding = ".orn";
constexpr const char* kStoredMessageEnding = ".orv";
constexpr int32_t kPreviewBitsWithAlpha = 32;

bool PreviewEndsWith(const QString& path, const char* ending)
{
    const QLatin1String tail(ending);
    return path.size() > tail.size() && path.endsWith(tail, Qt::CaseInsensitive);
}

bool IsPreviewMoviePath(const QString& path)
{
    return PreviewEndsWith(path, ".avi") || PreviewEndsWith(path, ".mov");
}

uint32_t PreviewButtonFace()
{
    const QColor face = QApplication::palette().color(QPalette::Button);
    return static_cast<uint32_t>(face.red()) | (static_cast<uint32_t>(face.green()) << 8)
         | (static_cast<uint32_t>(face.blue()) << 16);
}

bool InsideFileDialog(const QWidget* widget)
{
    for (const QWidget* parent = widget; parent; parent = parent->parentWidget()) {
        if (qobject_cast<const QFileDialog*>(parent))
            return true;
    }
    return false;
}

// A side x side thumbnail of a picture file, the picture fitted and centred
// on a transparent bitmap, with the file's own width, height and depth.
std::unique_ptr<CDib> FileDialogThumbnail(const QString& path, int side, int32_t* width, int32_t* height,
                                          int32_t* depth)
{
    if (!CDib::DibSize(path, width, height, depth) || *width < 1 || *height < 1)
        return nullptr;
    const double scale = std::min(static_cast<double>(side) / *width, static_cast<double>(side) / *height);
    const int32_t fittedWidth = std::max(1, static_cast<int32_t>(*width * scale + 0.5));
    const int32_t fittedHeight = std::max(1, static_cast<int32_t>(*height * scale + 0.5));
    CDib fitted;
    if (!fitted.CreateDibFromFile(path, fittedWidth, fittedHeight) || fitted.BitCount() != kPreviewBitsWithAlpha)
        return nullptr;
    auto thumbnail = std::make_unique<CDib>();
    if (!thumbnail->Create(side, side, kPreviewBitsWithAlpha))
        return nullptr;
    const int32_t left = (side - fitted.Width()) / 2;
    const int32_t bottom = (side - fitted.Height()) / 2;
    for (int32_t y = 0; y < fitted.Height(); ++y) {
        std::copy_n(fitted.Row(y), static_cast<size_t>(fitted.Width()) * 4,
                    thumbnail->Row(y + bottom) + static_cast<size_t>(left) * 4);
    }
    return thumbnail;
}

} // namespace

QImage CFillButton::PictureOfDib(const CDib& dib)
{
    if (dib.IsEmpty())
        return {};
    QImage picture(dib.Width(), dib.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < dib.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < dib.Width(); ++x)
            line[x] = dib.PixelARGB(x, y);
    }
    return picture;
}

bool CFillButton::SetTexture(const QString& path, int32_t ownerValue, bool fit)
{
    if (m_mode == kModeTexture) {
        if (m_subKind != kSubKindBackgroundRamp && m_fit == fit && path.compare(m_texturePath, Qt::CaseInsensitive) == 0) {
            if (m_subKind == kSubKindClearsOnRepeat)
                ClearImage();
            return true;
        }
        if (m_subKind == kSubKindBackgroundRamp) {
            DrawFill(m_backgroundRamp.data(), m_backgroundCase, false);
            m_mode = kModeTexture;
            m_fit = fit;
            SetTexturePath(path);
            m_movieFrameCount = 0;
            m_ownerValue = ownerValue;
            update();
            UpdateToolTip();
            return true;
        }
    }
    m_mode = kModeTexture;
    m_fit = fit;
    SetTexturePath(path);
    m_movieFrameCount = 0;
    if (PreviewEndsWith(path, kStillEnding)) {
        LoadStillThumbnail(m_textureName);
    } else if (PreviewEndsWith(path, kRawThumbnailEnding)) {
        LoadRawThumbnail(path);
    } else if (PreviewEndsWith(path, kStoredMessageEnding)) {
        m_swatch = QImage();
        LoadShellThumbnail(path);
    } else if (!path.isEmpty()) {
        if (IsPreviewMoviePath(path)) {
            LoadMovie(path);
        } else if (!(m_nonStillPreview && LoadMovie(path))) {
            DeleteImages();
            if (!m_textureName.isEmpty() || !m_texturePath.isEmpty())
                LoadImageThumbnail();
            else
                m_brush = PreviewButtonFace();
        }
    } else {
        ClearImage();
        ReleaseMovie();
    }
    m_ownerValue = ownerValue;
    update();
    UpdateToolTip();
    return !m_texturePath.isEmpty();
}

bool CFillButton::GetImageInfo(int32_t* width, int32_t* height, int32_t* depth)
{
    if (m_mode != kModeTexture)
        return false;
    if (m_movie) {
        m_width = m_movie->GetWidth();
        m_height = m_movie->GetHeight();
        m_depth = m_movie->GetBitDepth();
    }
    if (width)
        *width = m_width;
    if (height)
        *height = m_height;
    if (depth)
        *depth = m_depth;
    return true;
}

void CFillButton::ClearImage()
{
    DeleteImages();
    m_brush = PreviewButtonFace();
    m_swatch = QImage();
    update();
}

void CFillButton::ReleaseMovie()
{
    m_movie.reset();
}

QImage CFillButton::ReadRawThumbnail(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One byte more than a thumbnail holds tells a longer file apart.
    const QByteArray bytes = file.read(kRawThumbnailBytes + 1);
    if (bytes.size() != kRawThumbnailBytes)
        return {};
    std::unique_ptr<CDib> bitmap = CreateThumbnailBitmap(bytes.constData(), kRawThumbnailSide, kRawThumbnailSide,
                                                         kRawThumbnailSide, kRawThumbnailSide, "RGBA");
    return bitmap ? PictureOfDib(*bitmap) : QImage();
}

bool CFillButton::LoadRawThumbnail(const QString& path)
{
    m_swatch = QImage();
    const QImage picture = ReadRawThumbnail(path);
    if (picture.isNull())
        return false;
    m_width = kRawThumbnailSide;
    m_height = kRawThumbnailSide;
    m_depth = kPreviewBitsWithAlpha;
    SetBitmap(picture);
    return true;
}

bool CFillButton::LoadStillThumbnail(const QString& name)
{
    DeleteImages();
    std::unique_ptr<orvia::IStillStoreFile> still = orvia::OpenStillStoreFile(name.toStdString(), 1);
    if (!still)
        return false;
    const uint8_t* pixels = still->GetImageData(0);
    int32_t width = 0;
    int32_t height = 0;
    still->GetSize(&width, &height);
    if (!pixels || width < 1 || height < 1)
        return false;
    // The still's pixels are R, G, B, A bytes, rows top first: the order of
    // QImage's RGBA8888, so the preview takes them as they come.
    const QImage picture = QImage(pixels, width, height, width * 4, QImage::Format_RGBA8888).copy();
    if (picture.isNull())
        return false;
    m_still = picture.scaled(kPreviewSide, kPreviewSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_width = width;
    m_height = height;
    m_depth = kPreviewBitsWithAlpha;
    return true;
}

QImage CFillButton::CachedDesktopThumbnail(const QString& path)
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
    const QString name = QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex())
                       + QStringLiteral(".png");
    for (const char* size : {"large", "normal"}) {
        const QImage picture(cache + QStringLiteral("/thumbnails/") + QLatin1String(size) + u'/' + name);
        if (!picture.isNull())
            return picture;
    }
    return {};
}

bool CFillButton::LoadShellThumbnail(const QString& path)
{
    const QImage picture = CachedDesktopThumbnail(path);
    if (picture.isNull())
        return false;
    const QImage shown = picture.convertToFormat(QImage::Format_ARGB32)
                             .scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_width = shown.width();
    m_height = shown.height();
    m_depth = kPreviewBitsWithAlpha;
    SetBitmap(shown);
    return true;
}

bool CFillButton::LoadMovie(const QString& path)
{
    m_swatch = QImage();
    ReleaseMovie();
    std::unique_ptr<orvia::CGrabber> source;
    {
        // Opening a preview shows no movie message boxes.
        const orvia::MovieMessageSuppression quiet;
        source = std::make_unique<orvia::CFfGrabber>(path);
        if (!source->Open()) {
            source.reset();
            if (PreviewEndsWith(path, ".avi"))
                source = std::make_unique<orvia::CVFWGrabber>(path);
            else if (PreviewEndsWith(path, ".mov"))
                source = std::make_unique<orvia::CQTGrabber>(path);
            if (source && !source->Open())
                source.reset();
        }
    }
    m_movieFrameRate = source ? source->GetFrameRate() : 0.0f;
    m_movieFrameCount = source ? source->GetFrameCount() : 0;
    m_movie = std::move(source);
    if (m_movieFrameRate > 0.0f && m_movieFrameCount > 0)
        return ShowMovieFrame(0);
    if (m_movie && m_movie->HasAudio())
        return true;
    ReleaseMovie();
    m_imageError = QStringLiteral("Preview not available. File may not be supported");
    return false;
}

bool CFillButton::ShowMovieFrame(int32_t frame)
{
    DeleteImages();
    m_brush = PreviewButtonFace();
    m_swatch = QImage();
    if (!m_movie || !m_movie->HasVideo())
        return true;
    const uint8_t* pixels = m_movie->Fetch(frame);
    if (!pixels)
        return true;
    const int32_t width = m_movie->GetWidth();
    const int32_t height = m_movie->GetHeight();
    const int32_t bytesPerPixel = m_movie->GetBitDepth() / 8;
    const size_t tightRow = static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel);
    const size_t buffer = m_movie->GetImageSize();
    std::vector<uint8_t> tight;
    const uint8_t* packed = pixels;
    if (width > 0 && height > 0 && tightRow * static_cast<size_t>(height) != buffer) {
        // The rows are padded to 4 bytes: copy each without its padding.
        const size_t paddedRow = (tightRow + 3u) & ~size_t{3};
        if (paddedRow * static_cast<size_t>(height) <= buffer) {
            tight.resize(tightRow * static_cast<size_t>(height));
            for (int32_t y = 0; y < height; ++y)
                std::copy_n(pixels + static_cast<size_t>(y) * paddedRow, tightRow,
                            tight.data() + static_cast<size_t>(y) * tightRow);
            packed = tight.data();
        }
    }
    const uint32_t format = m_movie->GetPixelFormat();
    const bool redFirst = format == orvia::CGrabber::kFormatRGB || format == orvia::CGrabber::kFormatRGBA;
    const bool alpha = bytesPerPixel == 4;
    const char* order = redFirst ? (alpha ? "RGBA" : "RGB") : (alpha ? "BGRA" : "BGR");
    const int32_t target = m_movie->IsTopDown() ? kPreviewSide : -kPreviewSide;
    std::unique_ptr<CDib> bitmap = CreateThumbnailBitmap(packed, width, height, kPreviewSide, target, order);
    m_movie->Release(pixels);
    if (bitmap)
        SetBitmap(PictureOfDib(*bitmap));
    return true;
}

void CFillButton::LoadImageThumbnail()
{
    m_swatch = QImage();
    const bool inFileDialog = InsideFileDialog(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int side = std::max(1, std::min(width(), height()));
    if (m_texturePath.isEmpty() && !m_textureName.isEmpty())
        m_texturePath = m_textureName;
    std::unique_ptr<CDib> bitmap;
    if (inFileDialog && QFileInfo::exists(m_texturePath)) {
        bitmap = FileDialogThumbnail(m_texturePath, side, &m_width, &m_height, &m_depth);
    } else {
        int poolWidth = 0;
        int poolHeight = 0;
        bitmap = orvia::ServiceOrDefault<CTextureManager>().GetThumbnailBitmap(m_texturePath, side, &poolWidth, &poolHeight);
        m_width = poolWidth;
        m_height = poolHeight;
        m_depth = kPreviewBitsWithAlpha;
    }
    if (bitmap) {
        SetBitmap(PictureOfDib(*bitmap));
    } else {
        m_brush = PreviewButtonFace();
        m_imageError = CDib::M_sLastImageMagickErr();
        if (m_imageError.isEmpty())
            m_imageError = QStringLiteral("Cannot read %1").arg(m_texturePath);
    }
    QApplication::restoreOverrideCursor();
}
