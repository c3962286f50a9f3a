#pragma once

// A small PNG whose XMP packet (written through exempi) holds a title
// ("dc:title", the default language) and a city ("photoshop:City"), for the
// metadata rules' tests.

#include <string>

namespace orvia::test {

// Writes the image at `path`; false when exempi could not put the packet.
bool WriteXmpTestImage(const std::string& path, const std::string& title, const std::string& city);

} // namespace orvia::test
