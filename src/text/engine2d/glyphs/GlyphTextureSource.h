#pragma once

// CGlyphTextureSource: the pictures that face and edge textures of text are
// filled from when their glyphs are drawn into the glyph cache. A picture is
// read once by its name (a file path, through the image reader) and kept; the
// program may also put pictures in under a name (textures held inside a
// message). A name that cannot be read is remembered as missing (logged once
// on "Main") so that the glyphs of that style are drawn in the layer's colour
// without reading the file again. At most kMaxPictures are kept; beyond that
// the oldest go.
//
// Threads: any thread; one lock guards the table.

#include "platform/services/ServiceSlot.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CGlyphTextureSource
{
public:
    static constexpr size_t kMaxPictures = 64;

    // Straight ARGB words (alpha in the high byte), rows top down.
    struct Picture
    {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint32_t> argb;
        // The texel at any x, y: the picture repeats in both directions.
        uint32_t TexelAt(int32_t x, int32_t y) const;
    };

    // The process's source when none is installed (ServiceOrDefault<CGlyphTextureSource>()).
    static std::unique_ptr<CGlyphTextureSource> MakeProcessDefault();

    // The picture of a name, read on first use; null when it cannot be read.
    std::shared_ptr<const Picture> Get(const std::string& name);
    // Puts a picture under a name (replacing one there); a null or empty
    // picture marks the name missing.
    void Put(const std::string& name, std::shared_ptr<const Picture> picture);
    // Forgets every picture and every missing mark.
    void Clear();
    size_t Count() const;

private:
    static std::shared_ptr<const Picture> Read(const std::string& name);
    void Remember(const std::string& name, std::shared_ptr<const Picture> picture);

    mutable std::mutex m_csPictures;   // guards m_pictures and m_order
    std::map<std::string, std::shared_ptr<const Picture>> m_pictures;   // null: missing
    std::deque<std::string> m_order;   // names, oldest first
};
