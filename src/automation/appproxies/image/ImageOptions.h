#pragma once

// CImageOptions: the option text of an image object's Load and Save, read
// once and applied to a picture. The text holds assignments keyword = value
// in any order; keywords match in any case, values keep theirs. Each keyword
// is looked up at its first occurrence only (FindOption), so "scale" inside
// "scaleCenter" hides a later "scale=": an option that is not read is absent
// and changes nothing.
//
// Apply works in a fixed order: borderColor, flip, quality, scale,
// scaleCenter, align, border, format, matte, compression, classType. Every
// size an option would give is checked against the image readers' limits
// before anything is resized, and "format" takes only the coders of
// CImageCodec; a refused option throws Magick::ErrorOption with its reason.

#include <cstdint>
#include <optional>
#include <string>

namespace Magick {
class Image;
}

namespace orvia::automation {

class CImageOptions
{
public:
    explicit CImageOptions(const std::string& text);

    // The value of `keyword`'s first occurrence in `text` (any case): after
    // optional blanks, "=", optional blanks, a value in double quotes (it may
    // be empty) or a bare value up to the next blank; absent when the first
    // occurrence has no "=", no value, an unterminated quote, or a quote
    // inside a bare value.
    static std::optional<std::string> FindOption(const std::string& text, const char* keyword);
    // The leading decimal integer of a value as "%d" reads it (blanks, sign,
    // digits); absent when it does not begin with a number or overflows.
    static std::optional<int32_t> ToInteger(const std::optional<std::string>& value);

    // Applies the options present to `image`; throws Magick exceptions.
    void Apply(Magick::Image& image) const;

    bool Empty() const;

private:
    void ApplyScale(Magick::Image& image) const;
    void ApplyScaleCenter(Magick::Image& image) const;
    void ApplyAlign(Magick::Image& image) const;
    void ApplyBorder(Magick::Image& image) const;
    void ApplyStorage(Magick::Image& image) const;

    std::optional<int32_t> m_borderColor;
    std::optional<int32_t> m_flip;
    std::optional<int32_t> m_quality;
    std::optional<std::string> m_scale;
    std::optional<std::string> m_scaleCenter;
    std::optional<int32_t> m_align;
    std::optional<std::string> m_border;
    std::optional<std::string> m_format;
    std::optional<int32_t> m_matte;
    std::optional<std::string> m_compression;
    std::optional<int32_t> m_classType;
};

} // namespace orvia::automation
