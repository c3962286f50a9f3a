#include "text/fonts/FontRequest.h"

namespace orvia {

std::string FoldFamilyName(const std::string& family)
{
    std::string folded = family;
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

} // namespace orvia
