// Fuzz target: template data messages as the main frame reads them, and the
// field strings of remote updates.
//
// Input: bytes taken as a template data message file, and the same bytes as
// a field string (single-byte text).
//
// 1. ParseTemplateDataMessage answers none or a message with a description
//    name of at most 261 characters.
// 2. The field string reader hands out at most one value more than the
//    string has separators, each no longer than the string, and ends.

#include "FuzzSupport.h"

#include "mainframe/TemplateDataMessage.h"
#include "mainframe/TemplateFieldString.h"

#include <string_view>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto message = orvia::ParseTemplateDataMessage(bytes)) {
        if (message->descriptionName.isEmpty() || message->descriptionName.size() > 261)
            Fail("a description name of %lld characters", static_cast<long long>(message->descriptionName.size()));
    }

    const QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    orvia::CFieldStringReader reader(text);
    const qsizetype separators = text.count(QLatin1Char('\\'));
    qsizetype values = 0;
    while (const auto value = reader.Next()) {
        if (++values > separators + 1)
            Fail("%lld values from %lld separators", static_cast<long long>(values),
                 static_cast<long long>(separators));
        if (value->text.size() > text.size())
            Fail("a value longer than its string");
    }
    if (!reader.AtEnd())
        Fail("the reader stopped before its end");
    return 0;
}
