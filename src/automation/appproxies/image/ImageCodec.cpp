#include "automation/appproxies/image/ImageCodec.h"

#include "platform/log/Logger.h"
#include "platform/registry/SaveFileCommit.h"
#include "render/ImageFileReader.h"

#include <Magick++.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <utility>

namespace orvia::automation {

namespace {

// Extensions we read and write, with their coders.
const std::pair<const char*, const char*> kCodecExtensions[] = {
    {"png", "PNG"}, {"jpg", "JPEG"}, {"jpeg", "JPEG"}, {"jpe", "JPEG"}, {"tga", "TGA"},  {"bmp", "BMP"},
    {"tif", "TIFF"}, {"tiff", "TIFF"}, {"gif", "GIF"}, {"ppm", "PPM"},  {"pgm", "PGM"}, {"pnm", "PNM"},
    {"psd", "PSD"},
};

// The coders a client may name as a format (also the coders above).
const char* const kCodecFormats[] = {"PNG", "JPEG", "JPG", "TGA", "BMP", "TIFF", "TIF",
                                     "GIF", "PPM", "PGM", "PNM", "PSD"};

// Our policy: no script, drawing, URL, text or display coders, no coder that
// deletes what it read, no pipes, no file lists.
constexpr const char* kCodecPolicy = R"(<policymap>
  <policy domain="coder" rights="none" pattern="{MSL,MVG,URL,HTTP,HTTPS,FTP,TEXT,TXT,LABEL,CAPTION,EPHEMERAL,SHOW,WIN,X}" />
  <policy domain="path" rights="none" pattern="@*" />
  <policy domain="path" rights="none" pattern="|*" />
</policymap>)";

std::string CodecUpperText(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool CodecStartsWith(const unsigned char* data, size_t size, const char* signature, size_t length)
{
    return size >= length && std::memcmp(data, signature, length) == 0;
}

} // namespace

void CImageCodec::Initialize()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ImageFileReader::Initialize();
        MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
        const MagickCore::MagickBooleanType set = MagickCore::SetMagickSecurityPolicy(kCodecPolicy, exception);
        if (set != MagickCore::MagickTrue || exception->severity != MagickCore::UndefinedException)
            CLogger::Instance().Log(7, "KOVA", "The image library refused our security policy: %s",
                                    exception->reason ? exception->reason : "no reason given");
        MagickCore::DestroyExceptionInfo(exception);
    });
}

std::string CImageCodec::CoderForPath(const std::string& path)
{
    const std::string suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower().toStdString();
    for (const auto& [extension, coder] : kCodecExtensions) {
        if (suffix == extension)
            return coder;
    }
    return {};
}

std::string CImageCodec::AllowedCoder(const std::string& format)
{
    const std::string upper = CodecUpperText(format);
    for (const char* coder : kCodecFormats) {
        if (upper == coder)
            return upper == "JPG" ? "JPEG" : upper == "TIF" ? "TIFF" : upper;
    }
    return {};
}

std::string CImageCodec::CoderForBytes(const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (CodecStartsWith(bytes, size, "\x89PNG\r\n\x1a\n", 8))
        return "PNG";
    if (CodecStartsWith(bytes, size, "\xff\xd8\xff", 3))
        return "JPEG";
    if (CodecStartsWith(bytes, size, "GIF8", 4))
        return "GIF";
    if (CodecStartsWith(bytes, size, "BM", 2))
        return "BMP";
    if (CodecStartsWith(bytes, size, "II*\0", 4) || CodecStartsWith(bytes, size, "MM\0*", 4))
        return "TIFF";
    if (CodecStartsWith(bytes, size, "8BPS", 4))
        return "PSD";
    if (size >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6')
        return "PNM";
    return "TGA";
}

bool CImageCodec::ReadPathBytes(const std::string& path, std::string* bytes, std::string* error)
{
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (!info.exists()) {
        *error = "File not found: " + path;
        return false;
    }
    if (!info.isFile()) {
        *error = "Not a file: " + path;
        return false;
    }
    if (static_cast<uint64_t>(info.size()) > kMaxFileBytes) {
        *error = "File too large: " + path;
        return false;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = "Cannot open " + path + ": " + file.errorString().toStdString();
        return false;
    }
    // The buffer is sized by the file, not by the limit: a read of the
    // limit's size would allocate and clear that much for every small file.
    const qint64 expected = std::min<qint64>(info.size(), static_cast<qint64>(kMaxFileBytes));
    const QByteArray contents = file.read(expected + 1);
    if (static_cast<size_t>(contents.size()) > kMaxFileBytes) {
        *error = "File too large: " + path;
        return false;
    }
    bytes->assign(contents.constData(), static_cast<size_t>(contents.size()));
    return true;
}

bool CImageCodec::Decode(const std::string& coder, const void* data, size_t size, Magick::Image* image,
                         std::string* error, std::string* warning)
{
    Initialize();
    if (size == 0) {
        *error = "no image data";
        return false;
    }
    try {
        const Magick::Blob blob(data, size);
        Magick::Image header;
        header.magick(coder);
        header.ping(blob);
        const auto columns = static_cast<int64_t>(header.columns());
        const auto rows = static_cast<int64_t>(header.rows());
        if (columns < 1 || rows < 1 || !ImageFileReader::WithinLimits(columns, rows) ||
            !ImageFileReader::BackedByFile(columns * rows, size)) {
            *error = "the picture's size is not acceptable (" + std::to_string(columns) + " x " +
                     std::to_string(rows) + ")";
            return false;
        }
        Magick::Image picture;
        picture.magick(coder);
        try {
            picture.read(blob);
        } catch (const Magick::Warning& caught) {
            if (picture.columns() == 0 || picture.rows() == 0)
                throw;
            if (warning)
                *warning = caught.what();
        }
        if (picture.columns() == 0 || picture.rows() == 0) {
            *error = "the picture has no size";
            return false;
        }
        *image = picture;
        return true;
    } catch (const Magick::Exception& caught) {
        *error = caught.what();
    } catch (const std::exception& caught) {
        *error = caught.what();
    }
    return false;
}

bool CImageCodec::ReadFile(const std::string& path, Magick::Image* image, std::string* error, std::string* warning)
{
    const std::string coder = CoderForPath(path);
    if (coder.empty()) {
        *error = "not a picture file we read: " + path;
        return false;
    }
    std::string bytes;
    return ReadPathBytes(path, &bytes, error) && Decode(coder, bytes.data(), bytes.size(), image, error, warning);
}

bool CImageCodec::ReadBytes(const void* data, size_t size, Magick::Image* image, std::string* error)
{
    return Decode(CoderForBytes(data, size), data, size, image, error, nullptr);
}

bool CImageCodec::Ping(const std::string& path, size_t* columns, size_t* rows, std::string* error)
{
    const std::string coder = CoderForPath(path);
    if (coder.empty()) {
        *error = "not a picture file we read: " + path;
        return false;
    }
    std::string bytes;
    if (!ReadPathBytes(path, &bytes, error))
        return false;
    Initialize();
    try {
        Magick::Image header;
        header.magick(coder);
        header.ping(Magick::Blob(bytes.data(), bytes.size()));
        *columns = header.columns();
        *rows = header.rows();
        return true;
    } catch (const Magick::Exception& caught) {
        *error = caught.what();
    }
    return false;
}

bool CImageCodec::WriteFile(Magick::Image& image, const std::string& path, bool formatChosen, std::string* error)
{
    Initialize();
    const std::string coder = formatChosen ? AllowedCoder(image.magick()) : CoderForPath(path);
    if (coder.empty()) {
        *error = "not a picture format we write: " + path;
        return false;
    }
    Magick::Blob blob;
    try {
        image.magick(coder);
        try {
            image.write(&blob);
        } catch (const Magick::Warning&) {
            // A warning still leaves the encoded picture.
        }
    } catch (const Magick::Exception& caught) {
        *error = caught.what();
        return false;
    }
    if (blob.length() == 0) {
        *error = "the picture could not be encoded";
        return false;
    }
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(static_cast<const char*>(blob.data()), static_cast<qint64>(blob.length())) !=
            static_cast<qint64>(blob.length()) ||
        !orvia::CommitWhole(file)) {
        *error = "Cannot write " + path + ": " + file.errorString().toStdString();
        return false;
    }
    return true;
}

} // namespace orvia::automation
