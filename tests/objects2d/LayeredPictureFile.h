#pragma once

// Layered picture files for the tests, written through ImageMagick (kept in a
// file of their own: ImageMagick's headers define macros that clash with our
// names).

#include <string>

namespace orvia::test {

// A two-page TIFF of 8 x 8 pixels: page one opaque red, page two clear but
// for its left four columns in opaque blue. Merged, the picture is blue on
// the left and red on the right; its first page is red all over.
void WriteTwoPageTiff(const std::string& path);

} // namespace orvia::test
