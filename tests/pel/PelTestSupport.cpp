#include "pel/PelTestSupport.h"

#include "pel/strings/TextConversions.h"

namespace orvia::pel::test {

std::string WideStreamText(const CMemoryStream& stream)
{
    const auto& bytes = stream.Bytes();
    WString wide;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        wide.push_back(static_cast<WChar>(bytes[i] | (bytes[i + 1] << 8)));
    return Utf8(wide);
}

std::string Utf8(const WString& text)
{
    std::string out;
    ToUtf8(out, text.c_str());
    return out;
}

} // namespace orvia::pel::test
