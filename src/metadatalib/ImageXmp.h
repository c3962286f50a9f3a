#pragma once

// The XMP metadata of an image file as the rules read it: every leaf
// property by its path ("dc:title[1]", "photoshop:City"), with its
// namespace's prefix, read through exempi. A file without metadata, or one
// that cannot be read, has no properties.

#include <string>
#include <vector>

namespace orvia::metadata {

struct XmpProperty
{
    std::string prefix;
    std::string path;
    std::string value;
};

using XmpProperties = std::vector<XmpProperty>;

// At most this many properties are read from one file.
inline constexpr size_t kMaxXmpProperties = 8192;

XmpProperties ReadImageXmp(const std::string& path);
// The value of a tag ("dc:title"): the property of that path, else its
// first array item ("dc:title[1]"); false when the image does not define it.
bool FindXmpValue(const XmpProperties& properties, const std::string& tag, std::string* value);

} // namespace orvia::metadata
