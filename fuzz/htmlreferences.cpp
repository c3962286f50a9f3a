// Fuzz target: the reference scanner of the pages an interactive-TV package
// sends: one line of HTML.
//
// Checked besides crashes and hangs:
// - every reference is text of the line that a double quote opens and one
//   of the four extensions ends, found without regard to case;
// - a reference is a page exactly when it ends in ".htm".

#include "FuzzSupport.h"

#include "scene/control/HtmlReferenceScanner.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

using orvia::fuzz::Fail;

namespace {

std::string Upper(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::string upperLine = Upper(line);
    for (const CHtmlReferenceScanner::Reference& reference : CHtmlReferenceScanner::ScanHtmlLine(line)) {
        const std::string quoted = "\"" + reference.text + "\"";
        if (line.find(quoted) == std::string_view::npos) {
            Fail("a reference that is not quoted text of the line");
        }
        if (reference.text.size() < 4) {
            Fail("a reference shorter than its extension");
        }
        const std::string extension = Upper(reference.text.substr(reference.text.size() - 4));
        if (extension != ".JPG" && extension != ".GIF" && extension != ".PNG" && extension != ".HTM") {
            Fail("a reference without one of the four extensions");
        }
        if (reference.page != (extension == ".HTM")) {
            Fail("a page that does not end in .htm, or the other way round");
        }
    }
    return 0;
}
