#include "LayeredPictureFile.h"

#include <Magick++.h>

#include <list>

namespace orvia::test {

void WriteTwoPageTiff(const std::string& path)
{
    Magick::InitializeMagick(nullptr);
    std::list<Magick::Image> pages;
    pages.emplace_back(Magick::Geometry(8, 8), Magick::Color("red"));
    Magick::Image second(Magick::Geometry(8, 8), Magick::Color("transparent"));
    second.matte(true);
    const Magick::Image blue(Magick::Geometry(4, 8), Magick::Color("blue"));
    second.composite(blue, 0, 0, Magick::OverCompositeOp);
    pages.push_back(second);
    for (Magick::Image& page : pages)
        page.magick("TIFF");
    Magick::writeImages(pages.begin(), pages.end(), path);
}

} // namespace orvia::test
