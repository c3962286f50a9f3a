#include "remote/TemplateDataFile.h"

#include "platform/archive/RegularFile.h"

#include <cstring>

namespace orvia::vexlan {

namespace {

constexpr unsigned char kByteMarker[4] = {0x00, 0x00, 0x02, 0xC2};
constexpr unsigned char kWideMarker[4] = {0x00, 0x00, 0x04, 0xC2};
constexpr char kTitle[] = "Template Data Message";
constexpr size_t kLengthWordOffset = 0x98;
constexpr size_t kMarkerBytes = 4;

void PutLengthWord(std::string& file, size_t bytes)
{
    const size_t word = (bytes / 2 + 1) & 0xFFFF;
    file[kLengthWordOffset] = static_cast<char>((word >> 8) & 0xFF);
    file[kLengthWordOffset + 1] = static_cast<char>(word & 0xFF);
}

bool HasMarker(std::string_view bytes, const unsigned char (&marker)[4])
{
    return bytes.size() >= 4 && std::memcmp(bytes.data(), marker, 4) == 0;
}

std::string Header(bool wide)
{
    std::string header(kTemplateHeaderSize, '\0');
    std::memcpy(header.data(), wide ? kWideMarker : kByteMarker, 4);
    header[7] = 0x08;
    std::memcpy(header.data() + 0x08, kTitle, sizeof kTitle);
    header[0x88] = 0x04;
    for (size_t i = 0; i < 7; ++i) {
        header[0x8A + 2 * i] = static_cast<char>(0xAB);
        header[0x8B + 2 * i] = static_cast<char>(0xCD);
    }
    header[kTemplateTextOffset] = 'W';
    header[kTemplateTextOffset + 1] = '\\';
    return header;
}

// Index just past the first three backslashes of `text`; npos when fewer.
template <class Char>
size_t FieldsStart(std::basic_string_view<Char> text)
{
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        at = text.find(Char('\\'), at);
        if (at == std::basic_string_view<Char>::npos)
            return at;
        ++at;
    }
    return at;
}

// The end of the fields: the final "\\" (its first backslash).
template <class Char>
size_t FieldsEnd(std::basic_string_view<Char> text, size_t start)
{
    const Char pairText[] = {Char('\\'), Char('\\'), Char(0)};
    const size_t pair = text.rfind(pairText);
    return pair == std::basic_string_view<Char>::npos || pair < start ? text.size() : pair;
}

template <class Char>
std::vector<std::basic_string<Char>> FieldsOf(std::basic_string_view<Char> text)
{
    std::vector<std::basic_string<Char>> fields;
    const size_t start = FieldsStart(text);
    if (start == std::basic_string_view<Char>::npos)
        return fields;
    const size_t end = FieldsEnd(text, start);
    size_t at = start;
    while (at < end) {
        size_t next = text.find(Char('\\'), at);
        if (next == std::basic_string_view<Char>::npos || next > end)
            next = end;
        fields.emplace_back(text.substr(at, next - at));
        at = next + 1;
    }
    return fields;
}

template <class Char>
std::optional<std::basic_string<Char>> ReplaceField(std::basic_string_view<Char> text, size_t index,
                                                    std::basic_string_view<Char> field)
{
    const size_t start = FieldsStart(text);
    if (start == std::basic_string_view<Char>::npos)
        return std::nullopt;
    const size_t end = FieldsEnd(text, start);
    size_t at = start;
    for (size_t i = 0; at < end; ++i) {
        size_t next = text.find(Char('\\'), at);
        if (next == std::basic_string_view<Char>::npos || next > end)
            next = end;
        if (i == index) {
            std::basic_string<Char> result(text.substr(0, at));
            result.append(field);
            result.append(text.substr(next));
            return result;
        }
        at = next + 1;
    }
    return std::nullopt;
}

template <class Char>
std::basic_string<Char> ApplyTag(std::basic_string_view<Char> field, std::basic_string_view<Char> tag)
{
    size_t at = 0;
    while (at < field.size() && field[at] == Char(' '))
        ++at;
    const Char kind = tag.size() > 2 ? tag[2] : Char('C');
    std::basic_string<Char> result;
    while (at + 2 < field.size() && field[at] == Char('\t') && field[at + 1] == Char('[') &&
           (field[at + 2] == Char('C') || field[at + 2] == Char('F'))) {
        const size_t close = field.find(Char(']'), at);
        if (close == std::basic_string_view<Char>::npos)
            break;
        if (field[at + 2] == kind) {
            result.append(tag);
            result.append(field.substr(close + 1));
            return result;
        }
        result.append(field.substr(at, close + 1 - at));
        at = close + 1;
    }
    result.append(tag);
    result.append(field.substr(at));
    return result;
}

// Where the UTF-16 part of a UTF-16 file's text begins: at its third
// backslash (the separator after the template's name), relative to 0x9A;
// npos when there is none.
size_t WideDataStart(std::string_view text)
{
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        at = text.find('\\', at);
        if (at == std::string_view::npos || i == 2)
            return at;
        ++at;
    }
    return at;
}

void AppendUtf16Le(std::string& bytes, std::u16string_view text)
{
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
}

} // namespace

MessageKind ReadMessageKind(const std::string& path)
{
    std::string head;
    if (orvia::ReadRegularFileHead(path, kMarkerBytes, head) != 0)
        return MessageKind::Unreadable;
    if (head.size() < kMarkerBytes)
        return MessageKind::Short;
    return HasMarker(head, kByteMarker) || HasMarker(head, kWideMarker) ? MessageKind::TemplateData
                                                                          : MessageKind::Ordinary;
}

std::string BuildTemplateDataFile(std::string_view target, std::string_view templateName, std::string_view dataPart,
                                  bool wide)
{
    std::string file = Header(wide);
    PutLengthWord(file, dataPart.size());
    file.append(target);
    file.push_back('\\');
    file.append(templateName);
    file.append(dataPart);
    file.push_back('\r');
    file.append(wide ? 3 : 1, '\0');
    return file;
}

std::optional<std::string> TemplateDataText(std::string_view file)
{
    if (!(HasMarker(file, kByteMarker) || HasMarker(file, kWideMarker)) || file.size() < kTemplateHeaderSize)
        return std::nullopt;
    std::string_view text = file.substr(kTemplateTextOffset);
    const size_t end = text.find('\r');
    if (end != std::string_view::npos)
        text = text.substr(0, end);
    return std::string(text);
}

std::string ReplaceTemplateDataText(std::string_view file, std::string_view text)
{
    const bool wide = HasMarker(file, kWideMarker);
    std::string result(file.substr(0, kTemplateTextOffset));
    PutLengthWord(result, text.size());
    result.append(text);
    result.push_back('\r');
    result.append(wide ? 3 : 1, '\0');
    return result;
}

std::vector<std::string> TemplateDataFields(std::string_view text)
{
    return FieldsOf(text);
}

std::vector<std::u16string> TemplateDataFields(std::u16string_view text)
{
    return FieldsOf(text);
}

std::optional<std::string> ReplaceTemplateDataField(std::string_view text, size_t index, std::string_view field)
{
    return ReplaceField(text, index, field);
}

std::optional<std::u16string> ReplaceTemplateDataField(std::u16string_view text, size_t index, std::u16string_view field)
{
    return ReplaceField(text, index, field);
}

std::string ApplyAttributeTag(std::string_view field, std::string_view tag)
{
    return ApplyTag(field, tag);
}

std::u16string ApplyAttributeTag(std::u16string_view field, std::u16string_view tag)
{
    return ApplyTag(field, tag);
}

bool IsWideTemplateData(std::string_view file)
{
    return HasMarker(file, kWideMarker) && file.size() >= kTemplateHeaderSize;
}

std::string Utf16Le(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    AppendUtf16Le(bytes, text);
    return bytes;
}

std::optional<std::u16string> TemplateDataWideText(std::string_view file)
{
    if (!IsWideTemplateData(file))
        return std::nullopt;
    const std::string_view bytes = file.substr(kTemplateTextOffset);
    const size_t data = WideDataStart(bytes);
    if (data == std::string_view::npos)
        return std::nullopt;
    std::u16string text;
    for (size_t i = 0; i < data; ++i)
        text.push_back(static_cast<unsigned char>(bytes[i]));
    for (size_t i = data; i + 1 < bytes.size(); i += 2) {
        const auto c = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (c == u'\r')
            break;
        text.push_back(c);
    }
    return text;
}

std::string ReplaceTemplateDataWideText(std::string_view file, std::u16string_view text)
{
    std::string result(file.substr(0, kTemplateTextOffset));
    // The names before the third backslash stay single bytes.
    size_t data = 0;
    for (int i = 0; i < 3 && data != std::u16string_view::npos; ++i) {
        data = text.find(u'\\', data);
        if (data != std::u16string_view::npos && i < 2)
            ++data;
    }
    if (data == std::u16string_view::npos)
        data = text.size();
    for (size_t i = 0; i < data; ++i)
        result.push_back(static_cast<char>(text[i] & 0xFF));
    AppendUtf16Le(result, text.substr(data));
    PutLengthWord(result, result.size() - kTemplateTextOffset);
    AppendUtf16Le(result, u"\r");
    result.append(2, '\0');
    return result;
}

} // namespace orvia::vexlan
