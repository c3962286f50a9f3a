#include "platform/egl/PngFile.h"

#include "platform/log/Logger.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia {

namespace {

// Largest file ReadPng loads; a PNG of kMaxPngPixels compresses far below it.
constexpr off_t kMaxPngFileBytes = off_t{1} << 30;

bool Fail(std::string* error, const std::string& text)
{
    if (error) {
        *error = text;
    }
    return false;
}

std::string ErrnoText(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

// The process's file-creation mask, read without changing it (umask() would
// race with other threads creating files).
mode_t CurrentUmask()
{
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(status);
    }
    return mask;
}

// The mode the new file takes: the replaced file's, else what a plain
// creation would give.
mode_t ModeFor(const std::string& path)
{
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0) {
        return existing.st_mode & 07777;
    }
    return 0666 & ~CurrentUmask();
}

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Writes `bytes` to `path` through a temporary file in the same folder and a
// rename, so that readers see the old file or the whole new one.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return Fail(error, ErrnoText("cannot create a temporary file for", path));
    }
    const bool written = WriteAll(fd, bytes.data(), bytes.size()) && fchmod(fd, ModeFor(path)) == 0
                      && fsync(fd) == 0;
    const std::string failure = written ? std::string() : ErrnoText("cannot write", temporary);
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string text = !written ? failure
                               : !closed  ? ErrnoText("cannot close", temporary)
                                          : ErrnoText("cannot rename the temporary file to", path);
        unlink(temporary.c_str());
        return Fail(error, text);
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return Fail(error, ErrnoText("cannot open", path));
    }
    struct stat info {};
    bool ok = fstat(fd, &info) == 0;
    std::string text = ok ? std::string() : ErrnoText("cannot inspect", path);
    if (ok && !S_ISREG(info.st_mode)) {
        ok = false;
        text = path + " is not a regular file";
    } else if (ok && info.st_size > kMaxPngFileBytes) {
        ok = false;
        text = path + " is too large for a PNG still";
    }
    if (ok) {
        bytes->resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (ok && done < bytes->size()) {
            const ssize_t got = read(fd, bytes->data() + done, bytes->size() - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                ok = false;
                text = got < 0 ? ErrnoText("cannot read", path) : path + " shrank while it was read";
            } else {
                done += static_cast<size_t>(got);
            }
        }
    }
    close(fd);
    return ok || Fail(error, text);
}

uint32_t BigEndian32(const uint8_t* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Whether the chunk list after the signature runs intact up to the end chunk.
// libpng's simplified reader stops after the image data, so a file cut off
// inside or before IEND would otherwise pass as whole. Bytes after IEND are
// tolerated, as every PNG reader does.
bool ReachesEndChunk(const uint8_t* data, size_t size)
{
    if (size < 8) {
        return false;
    }
    size_t at = 8;
    while (size - at >= 12) {   // at <= size holds throughout
        const uint32_t length = BigEndian32(data + at);
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) {
            return true;
        }
        if (length > size - at - 12) {
            return false;
        }
        at += 12 + size_t{length};
    }
    return false;
}

// Deflate turns at most 258 bytes into 2 bits of a code, so a zlib stream of
// n bytes inflates to no more than about 1032 n bytes; the margin covers the
// stream's header, its end and the final partial byte.
constexpr uint64_t kMaxInflateRatio = 1032;
constexpr uint64_t kInflateSlack = 1024;

// Samples per pixel of a PNG colour type; 0 for a type PNG does not define.
uint64_t ChannelsOf(uint8_t colourType)
{
    switch (colourType) {
    case 0: return 1; // grey
    case 2: return 3; // RGB
    case 3: return 1; // palette index
    case 4: return 2; // grey and alpha
    case 6: return 4; // RGBA
    default: return 0;
    }
}

// Whether the image data chunks can hold the picture that the header
// declares. The decoder allocates the whole picture before it inflates a
// row, so a file of a few bytes declaring 16384 x 16384 at 16 bits would
// cost a gigabyte before the data is found missing. Each row needs its
// filter byte and its samples (interlaced pictures need a little more); a
// header that the reader would refuse anyway is left to the reader. Runs on
// a chunk list that ReachesEndChunk has accepted.
// The offset of the first header chunk in a chunk list that ReachesEndChunk
// has accepted, or 0 when there is none before the end chunk. It need not
// come first: libpng passes over an unknown ancillary chunk (such as
// "iHDR") before it, so the check below must find the header wherever the
// reader will.
size_t FindHeaderChunk(const uint8_t* data, size_t size)
{
    for (size_t at = 8; size - at >= 12;) {
        const uint32_t length = BigEndian32(data + at);
        if (std::memcmp(data + at + 4, "IEND", 4) == 0 || length > size - at - 12) {
            break;
        }
        if (std::memcmp(data + at + 4, "IHDR", 4) == 0) {
            return length == 13 ? at : 0;
        }
        at += 12 + size_t{length};
    }
    return 0;
}

bool ImageDataCanHoldPicture(const uint8_t* data, size_t size, std::string* error)
{
    const size_t header = FindHeaderChunk(data, size);
    if (header == 0) {
        return true;
    }
    const uint8_t* fields = data + header + 8;
    const uint64_t width = BigEndian32(fields);
    const uint64_t height = BigEndian32(fields + 4);
    const uint64_t depth = fields[8];
    const uint64_t channels = ChannelsOf(fields[9]);
    if (width == 0 || height == 0 || channels == 0 || depth == 0 || depth > 16
        || width * height > static_cast<uint64_t>(kMaxPngPixels)) {
        return true;
    }
    uint64_t compressed = 0;
    for (size_t at = 8; size - at >= 12;) {
        const uint32_t length = BigEndian32(data + at);
        if (std::memcmp(data + at + 4, "IEND", 4) == 0 || length > size - at - 12) {
            break;
        }
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) {
            compressed += length;
        }
        at += 12 + size_t{length};
    }
    const uint64_t rowBytes = 1 + (width * channels * depth + 7) / 8;
    const uint64_t needed = rowBytes * height;
    if (needed <= compressed * kMaxInflateRatio + kInflateSlack) {
        return true;
    }
    Fail(error, "PNG declares " + std::to_string(width) + "x" + std::to_string(height) + " pixels at "
                    + std::to_string(depth) + " bits but holds only " + std::to_string(compressed)
                    + " bytes of image data");
    return false;
}

} // namespace

bool EncodePng(const Image& image, std::vector<uint8_t>* bytes, std::string* error)
{
    if (!image.IsValid()) {
        return Fail(error, "the image has no valid RGBA8 pixels");
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // For 8-bit data the stride counts bytes.
    const auto stride = static_cast<png_int_32>(image.stride);
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(png, size, 0, image.pixels.data(), stride, nullptr)) {
        return Fail(error, std::string("PNG encoding failed: ") + png.message);
    }
    bytes->resize(size);
    if (!png_image_write_to_memory(&png, bytes->data(), &size, 0, image.pixels.data(), stride, nullptr)) {
        bytes->clear();
        return Fail(error, std::string("PNG encoding failed: ") + png.message);
    }
    bytes->resize(size);
    return true;
}

std::optional<Image> DecodePng(const uint8_t* data, size_t size, std::string* error)
{
    if (!data || size == 0) {
        Fail(error, "no PNG data (empty)");
        return std::nullopt;
    }
    // Walk the chunk list before libpng sees it: libpng allocates a text
    // chunk's declared length before it finds the data missing, so a small
    // file declaring a huge chunk would otherwise cost gigabytes.
    if (!ReachesEndChunk(data, size)) {
        Fail(error, "truncated PNG: the end chunk is missing");
        return std::nullopt;
    }
    if (!ImageDataCanHoldPicture(data, size, error)) {
        return std::nullopt;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        Fail(error, std::string("not a readable PNG: ") + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    if (int64_t{png.width} * int64_t{png.height} > kMaxPngPixels) {
        Fail(error, "PNG of " + std::to_string(png.width) + "x" + std::to_string(png.height)
                        + " pixels is larger than a still may be");
        png_image_free(&png);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), image.stride, nullptr)) {
        Fail(error, std::string("corrupt PNG: ") + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

bool WritePng(const std::string& path, const Image& image, std::string* error)
{
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!EncodePng(image, &bytes, &reason) || !WriteFileAtomically(path, bytes, &reason)) {
        CLogger::Instance().Log(15, "GL", "PNG %s not written: %s", path.c_str(), reason.c_str());
        return Fail(error, reason);
    }
    return true;
}

std::optional<Image> ReadPng(const std::string& path, std::string* error)
{
    std::vector<uint8_t> bytes;
    std::string reason;
    std::optional<Image> image;
    if (ReadWholeFile(path, &bytes, &reason)) {
        image = DecodePng(bytes.data(), bytes.size(), &reason);
        if (!image) {
            reason = path + ": " + reason;
        }
    }
    if (!image) {
        CLogger::Instance().Log(7, "GL", "PNG not read: %s", reason.c_str());
        Fail(error, reason);
    }
    return image;
}

} // namespace orvia
