#include "metadatalib/ImageXmp.h"

#include <exempi/xmp.h>

#include <memory>

namespace orvia::metadata {

namespace {

// Opens through the file's own handler, else by scanning for a packet.
constexpr XmpOpenFileOptions kImageXmpOpenOptions[] = {
    static_cast<XmpOpenFileOptions>(XMP_OPEN_READ | XMP_OPEN_USESMARTHANDLER),
    static_cast<XmpOpenFileOptions>(XMP_OPEN_READ | XMP_OPEN_USEPACKETSCANNING)};

struct ImageXmpLibrary
{
    ImageXmpLibrary() : started(xmp_init()) {}
    ~ImageXmpLibrary()
    {
        if (started)
            xmp_terminate();
    }
    ImageXmpLibrary(const ImageXmpLibrary&) = delete;
    ImageXmpLibrary& operator=(const ImageXmpLibrary&) = delete;
    bool started;
};

struct ImageXmpFree
{
    void operator()(_XmpFile* file) const
    {
        xmp_files_close(file, XMP_CLOSE_NOOPTION);
        xmp_files_free(file);
    }
    void operator()(_Xmp* xmp) const { xmp_free(xmp); }
    void operator()(_XmpIterator* iterator) const { xmp_iterator_free(iterator); }
    void operator()(_XmpString* text) const { xmp_string_free(text); }
};

template <typename T>
using ImageXmpHandle = std::unique_ptr<T, ImageXmpFree>;

ImageXmpHandle<_Xmp> ReadPacket(const std::string& path)
{
    for (const XmpOpenFileOptions options : kImageXmpOpenOptions) {
        ImageXmpHandle<_XmpFile> file(xmp_files_open_new(path.c_str(), options));
        if (!file)
            continue;
        ImageXmpHandle<_Xmp> xmp(xmp_files_get_new_xmp(file.get()));
        if (xmp)
            return xmp;
    }
    return nullptr;
}

std::string PrefixOf(const std::string& path)
{
    const size_t colon = path.find(':');
    return colon == std::string::npos ? std::string() : path.substr(0, colon);
}

} // namespace

XmpProperties ReadImageXmp(const std::string& path)
{
    XmpProperties properties;
    ImageXmpLibrary library;
    if (!library.started || path.empty())
        return properties;
    ImageXmpHandle<_Xmp> xmp = ReadPacket(path);
    if (!xmp)
        return properties;
    ImageXmpHandle<_XmpIterator> iterator(xmp_iterator_new(
        xmp.get(), nullptr, nullptr, static_cast<XmpIterOptions>(XMP_ITER_JUSTLEAFNODES | XMP_ITER_OMITQUALIFIERS)));
    ImageXmpHandle<_XmpString> schema(xmp_string_new());
    ImageXmpHandle<_XmpString> name(xmp_string_new());
    ImageXmpHandle<_XmpString> value(xmp_string_new());
    if (!iterator || !schema || !name || !value)
        return properties;
    uint32_t options = 0;
    while (properties.size() < kMaxXmpProperties
           && xmp_iterator_next(iterator.get(), schema.get(), name.get(), value.get(), &options)) {
        const std::string propertyPath = xmp_string_cstr(name.get());
        if (propertyPath.empty() || XMP_IS_PROP_STRUCT(options) || XMP_IS_PROP_ARRAY(options))
            continue;
        properties.push_back({PrefixOf(propertyPath), propertyPath, xmp_string_cstr(value.get())});
    }
    return properties;
}

bool FindXmpValue(const XmpProperties& properties, const std::string& tag, std::string* value)
{
    const std::string firstItem = tag + "[1]";
    for (const std::string& wanted : {tag, firstItem}) {
        for (const XmpProperty& property : properties) {
            if (property.path == wanted) {
                *value = property.value;
                return true;
            }
        }
    }
    return false;
}

} // namespace orvia::metadata
