#include "automation/appproxies/image/ImageOptions.h"

#include "automation/appproxies/image/ImageCodec.h"
#include "render/ImageFileReader.h"

#include <Magick++.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace orvia::automation {

namespace {

bool OptionBlank(char c)
{
    return c == ' ' || c == '\t';
}

size_t FindOptionNoCase(const std::string& text, const char* keyword)
{
    const std::string key(keyword);
    auto at = std::search(text.begin(), text.end(), key.begin(), key.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return at == text.end() ? std::string::npos : static_cast<size_t>(at - text.begin());
}

// A geometry text checked the way ImageMagick will read it.
Magick::Geometry OptionGeometry(const std::string& text, const char* option)
{
    Magick::Geometry geometry(text);
    if (!geometry.isValid() || text.empty())
        throw Magick::ErrorOption(std::string("invalid geometry for ") + option + ": " + text);
    return geometry;
}

void CheckOptionSize(int64_t width, int64_t height, const char* option)
{
    if (!ImageFileReader::WithinLimits(width, height))
        throw Magick::ErrorResourceLimit(std::string(option) + " gives a picture above the size limits (" +
                                         std::to_string(width) + " x " + std::to_string(height) + ")");
}

int64_t OptionGeometrySide(size_t value, bool percent, size_t current)
{
    return percent ? static_cast<int64_t>(current) * static_cast<int64_t>(value) / 100 : static_cast<int64_t>(value);
}

} // namespace

CImageOptions::CImageOptions(const std::string& text)
    : m_borderColor(ToInteger(FindOption(text, "borderColor"))),
      m_flip(ToInteger(FindOption(text, "flip"))),
      m_quality(ToInteger(FindOption(text, "quality"))),
      m_scale(FindOption(text, "scale")),
      m_scaleCenter(FindOption(text, "scaleCenter")),
      m_align(ToInteger(FindOption(text, "align"))),
      m_border(FindOption(text, "border")),
      m_format(FindOption(text, "format")),
      m_matte(ToInteger(FindOption(text, "matte"))),
      m_compression(FindOption(text, "compression")),
      m_classType(ToInteger(FindOption(text, "classType")))
{
}

std::optional<std::string> CImageOptions::FindOption(const std::string& text, const char* keyword)
{
    size_t at = FindOptionNoCase(text, keyword);
    if (at == std::string::npos)
        return std::nullopt;
    at += std::char_traits<char>::length(keyword);
    while (at < text.size() && OptionBlank(text[at]))
        ++at;
    if (at >= text.size() || text[at] != '=')
        return std::nullopt;
    ++at;
    while (at < text.size() && OptionBlank(text[at]))
        ++at;
    if (at >= text.size())
        return std::nullopt;
    if (text[at] == '"') {
        const size_t end = text.find('"', at + 1);
        if (end == std::string::npos)
            return std::nullopt;
        return text.substr(at + 1, end - at - 1);
    }
    size_t end = at;
    while (end < text.size() && !OptionBlank(text[end])) {
        if (text[end] == '"')
            return std::nullopt;
        ++end;
    }
    return text.substr(at, end - at);
}

std::optional<int32_t> CImageOptions::ToInteger(const std::optional<std::string>& value)
{
    if (!value)
        return std::nullopt;
    const char* begin = value->c_str();
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || number < INT32_MIN || number > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(number);
}

bool CImageOptions::Empty() const
{
    return !m_borderColor && !m_flip && !m_quality && !m_scale && !m_scaleCenter && !m_align && !m_border &&
           !m_format && !m_matte && !m_compression && !m_classType;
}

void CImageOptions::Apply(Magick::Image& image) const
{
    if (m_borderColor) {
        const uint32_t colour = static_cast<uint32_t>(*m_borderColor);
        const Magick::ColorRGB border((colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                                      ((colour >> 16) & 0xFF) / 255.0);
        image.borderColor(border);
        image.backgroundColor(border);
    }
    if (m_flip && *m_flip == 1)
        image.flip();
    if (m_quality && *m_quality >= 0)
        image.quality(static_cast<size_t>(*m_quality));
    ApplyScale(image);
    ApplyScaleCenter(image);
    ApplyAlign(image);
    ApplyBorder(image);
    if (m_format) {
        const std::string coder = CImageCodec::AllowedCoder(*m_format);
        if (coder.empty())
            throw Magick::ErrorOption("format not available for saving: " + *m_format);
        image.magick(coder);
    }
    if (m_matte)
        image.matte(*m_matte != 0);
    ApplyStorage(image);
}

void CImageOptions::ApplyScale(Magick::Image& image) const
{
    if (!m_scale)
        return;
    const Magick::Geometry geometry = OptionGeometry(*m_scale, "scale");
    CheckOptionSize(OptionGeometrySide(geometry.width(), geometry.percent(), image.columns()),
                    OptionGeometrySide(geometry.height() ? geometry.height() : geometry.width(), geometry.percent(),
                                 image.rows()),
                    "scale");
    image.sample(geometry);
}

void CImageOptions::ApplyScaleCenter(Magick::Image& image) const
{
    if (!m_scaleCenter)
        return;
    const Magick::Geometry box = OptionGeometry(*m_scaleCenter, "scaleCenter");
    if (box.percent() || box.width() == 0 || box.height() == 0)
        throw Magick::ErrorOption("scaleCenter needs a width x height box: " + *m_scaleCenter);
    CheckOptionSize(static_cast<int64_t>(box.width()), static_cast<int64_t>(box.height()), "scaleCenter");
    image.resize(Magick::Geometry(box.width(), box.height()));
    const size_t columns = box.width() > image.columns() ? (box.width() - image.columns() + 1) / 2 : 0;
    const size_t rows = box.height() > image.rows() ? (box.height() - image.rows() + 1) / 2 : 0;
    if (columns || rows)
        image.border(Magick::Geometry(columns, rows));
    Magick::Geometry exact(box.width(), box.height());
    exact.aspect(true);
    image.extent(exact);
}

void CImageOptions::ApplyAlign(Magick::Image& image) const
{
    if (!m_align || *m_align <= 0)
        return;
    const size_t step = static_cast<size_t>(*m_align);
    const size_t width = image.columns();
    if (width % step == 0)
        return;
    const size_t aligned = width - width % step + step;
    CheckOptionSize(static_cast<int64_t>(aligned), static_cast<int64_t>(image.rows()), "align");
    Magick::Geometry exact(aligned, image.rows());
    exact.aspect(true);
    image.extent(exact);
}

void CImageOptions::ApplyBorder(Magick::Image& image) const
{
    if (!m_border)
        return;
    const Magick::Geometry geometry = OptionGeometry(*m_border, "border");
    CheckOptionSize(static_cast<int64_t>(image.columns()) + 2 * static_cast<int64_t>(geometry.width()),
                    static_cast<int64_t>(image.rows()) + 2 * static_cast<int64_t>(geometry.height()), "border");
    image.border(geometry);
}

void CImageOptions::ApplyStorage(Magick::Image& image) const
{
    if (m_compression) {
        std::string text = *m_compression;
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (text == "RLE")
            image.compressType(Magick::RLECompression);
    }
    if (m_classType == static_cast<int32_t>(Magick::DirectClass))
        image.classType(Magick::DirectClass);
    if (m_classType == static_cast<int32_t>(Magick::PseudoClass)) {
        image.classType(Magick::PseudoClass);
        image.compressType(Magick::NoCompression);
    }
}

} // namespace orvia::automation
