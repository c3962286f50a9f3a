// Fuzz target: narrow text with wide runs (MixedTextLength,
// MixedFieldLength, MixedTextToWide) over the fuzzer's bytes as they stand.
//
// Checked besides crashes: no reader walks past the bytes or past 4096 of
// them; a field is never longer than its text; the text has at most as
// many characters as its length in bytes.

#include "FuzzSupport.h"

#include "core/strings/MixedText.h"

#include <algorithm>
#include <cstdint>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    const size_t length = orvia::MixedTextLength(bytes);
    const size_t field = orvia::MixedFieldLength(bytes);
    const std::u16string text = orvia::MixedTextToWide(bytes);
    if (length > std::min(size, orvia::kMixedTextMaxBytes))
        Fail("the text's length %zu passes its %zu bytes", length, size);
    if (field > length)
        Fail("a field of %zu bytes is longer than its text of %zu", field, length);
    if (text.size() > length)
        Fail("%zu characters from %zu bytes", text.size(), length);
    return 0;
}
