// Fuzz target: template data messages as the main frame reads them, and the
// field strings of remote updates.
//
// Input: bytes taken as a template data message file, and the same bytes as
// a field string (single-byte text) read as the field kind the first byte
// chooses, and as one text value typed with embedded commands.
//
// 1. ParseTemplateDataMessage answers none or a message with a description
//    name of at most 261 characters.
// 2. The field string reader hands out at most one value more than the
//    string has separators (backslashes, and line feeds for object values),
//    each no longer than the string, and ends.
// 3. A typed value is no longer than its text; its commands stand within the
//    typed text, with colour keys up to 16 and font keys up to 20; so with
//    the single-byte routine's widening (Windows-1252, the command bytes
//    160 to 175 and 207 kept) and its "^" double-byte switch.
// 4. The R command's text: a number only from digits that fit 64 bits, the
//    values starting within the text.
// 5. A texture target: an object name and a surface, or none.

#include "FuzzSupport.h"

#include "mainframe/TemplateDataMessage.h"
#include "mainframe/TemplateFieldString.h"
#include "mainframe/TypedFieldValue.h"
#include "views/TextureTarget.h"

#include <string_view>
#include <utility>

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
    using Kind = orvia::CFieldStringReader::Kind;
    const Kind kinds[] = {Kind::Text, Kind::TextWithCommands, Kind::Object};
    const Kind kind = kinds[size > 0 ? data[0] % 3 : 0];
    orvia::CFieldStringReader reader(text);
    const qsizetype separators =
        text.count(QLatin1Char('\\')) + (kind == Kind::Object ? text.count(QLatin1Char('\n')) : 0);
    qsizetype values = 0;
    while (const auto value = reader.Next(kind)) {
        if (++values > separators + 1)
            Fail("%lld values from %lld separators", static_cast<long long>(values),
                 static_cast<long long>(separators));
        if (value->text.size() > text.size())
            Fail("a value longer than its string");
    }
    if (!reader.AtEnd())
        Fail("the reader stopped before its end");

    const QString widened = orvia::WidenFieldString(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (widened.size() > text.size())
        Fail("a widened string longer than its bytes");
    for (const auto& [value, doubleByte] : {std::pair{text, false}, std::pair{widened, true}}) {
        const orvia::TypedFieldValue typed = orvia::ParseTypedFieldValue(value, true, doubleByte);
        if (typed.text.size() > value.size())
            Fail("a typed value longer than its text");
        for (const orvia::TypedFieldCommand& command : typed.commands) {
            if (command.at < 0 || command.at > typed.text.size())
                Fail("a command outside its typed text");
            const bool colour = command.kind == orvia::TypedFieldCommand::Kind::ColourKey;
            const bool font = command.kind == orvia::TypedFieldCommand::Kind::FontKey;
            if ((colour && (command.number < 0 || command.number > 16)) ||
                (font && (command.number < 0 || command.number > 20)))
                Fail("key %d out of range", command.number);
        }
    }

    const orvia::ExternalUpdateText update = orvia::ReadExternalUpdateText(text);
    if (update.valuesStart < 0 || update.valuesStart > text.size())
        Fail("R values outside the text");
    if (update.number && (*update.number < 0 || text.isEmpty() || !text.front().isDigit()))
        Fail("an R number without digits");

    if (const auto target = orvia::views::ParseTextureTarget(text)) {
        if (target->object.isEmpty() || target->object.contains(QLatin1Char(':')))
            Fail("a texture target without its object");
    }
    return 0;
}
