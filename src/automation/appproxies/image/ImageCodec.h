#pragma once

// CImageCodec: how the image objects read and write picture files through
// ImageMagick without letting a client's text choose what ImageMagick does.
// A file name never reaches ImageMagick: the coder comes from the name's
// extension, checked against a short list of picture formats (PNG, JPEG,
// TGA, BMP, TIFF, GIF, PPM/PGM/PNM, PSD); the file's bytes are read by us
// and decoded from memory with that coder; a picture is encoded to memory
// with an allowed coder and the file written by us (a temporary file
// renamed over the target). A name with a "coder:" prefix, a "|" pipe or an
// "@" list is then just a name with an unknown extension. Encoded bytes
// from a client (ToRGB) are recognised by their signature; bytes without
// one are tried as TGA, the one listed format that has none.
//
// Initialize also installs a security policy of ours in ImageMagick, so
// that no other reader in the process can reach the script, URL or text
// coders, pipes or file lists either.
//
// Every reader checks the picture's header against the image readers' size
// limits before any pixel is decoded. Failures give false and their text.

#include <cstddef>
#include <string>

namespace Magick {
class Image;
}

namespace orvia::automation {

class CImageCodec
{
public:
    // Files larger than this are refused before they are read.
    static constexpr size_t kMaxFileBytes = size_t{512} << 20;

    // Starts ImageMagick once and installs the policy; idempotent.
    static void Initialize();

    // The coder ("PNG", "JPEG" ...) for a file name's extension; empty for
    // an extension that is not one of ours.
    static std::string CoderForPath(const std::string& path);
    // The coder name for a client's format text ("png", "Jpeg" ...), upper
    // case; empty when it is not one of ours.
    static std::string AllowedCoder(const std::string& format);
    // The coder the signature of encoded bytes names ("TGA" for none).
    static std::string CoderForBytes(const void* data, size_t size);

    // Reads a picture file. A warning of ImageMagick keeps a picture that has
    // rows and columns. `warning`, when given, receives that warning's text.
    static bool ReadFile(const std::string& path, Magick::Image* image, std::string* error,
                         std::string* warning = nullptr);
    // Decodes encoded bytes (a file's contents).
    static bool ReadBytes(const void* data, size_t size, Magick::Image* image, std::string* error);
    // The size of a picture file from its header.
    static bool Ping(const std::string& path, size_t* columns, size_t* rows, std::string* error);
    // Writes the picture: in its own format when the options set one of
    // ours, else in the format of the file name's extension.
    static bool WriteFile(Magick::Image& image, const std::string& path, bool formatChosen, std::string* error);

private:
    static bool ReadPathBytes(const std::string& path, std::string* bytes, std::string* error);
    static bool Decode(const std::string& coder, const void* data, size_t size, Magick::Image* image,
                       std::string* error, std::string* warning);
};

} // namespace orvia::automation
