// Layered Photoshop files for the tests, written through ImageMagick (kept
// apart: ImageMagick's headers define macros that clash with our names).

#include "RenderTestSupport.h"

#include <Magick++.h>

#include <list>

namespace orvia::test {

std::string WriteLayeredPsd(const TempDir& dir, const std::string& name, int width, int height,
                            const std::vector<TestLayer>& layers)
{
    Magick::InitializeMagick(nullptr);
    std::list<Magick::Image> images;
    images.emplace_back(Magick::Geometry(static_cast<size_t>(width), static_cast<size_t>(height)),
                        Magick::Color("white"));
    for (const TestLayer& layer : layers) {
        Magick::Image image(Magick::Geometry(static_cast<size_t>(layer.width), static_cast<size_t>(layer.height)),
                            Magick::Color(layer.colour));
        image.page(Magick::Geometry(static_cast<size_t>(layer.width), static_cast<size_t>(layer.height), layer.left,
                                    layer.top));
        image.label(layer.name);
        images.push_back(image);
    }
    const std::string path = dir.file(name);
    Magick::writeImages(images.begin(), images.end(), path);
    return path;
}

} // namespace orvia::test
