#include "remote/TemplateDataFile.h"

#include <cstring>
#include <fstream>

namespace orvia::vexlan {

namespace {

constexpr unsigned char kByteMarker[4] = {0x00, 0x00, 0x02, 0xC2};
constexpr unsigned char kWideMarker[4] = {0x00, 0x00, 0x04, 0xC2};
constexpr char kTitle[] = "Template Data Message";
constexpr size_t kLengthWordOffset = 0x98;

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
size_t FieldsStart(std::string_view text)
{
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        at = text.find('\\', at);
        if (at == std::string_view::npos)
            return at;
        ++at;
    }
    return at;
}

// The end of the fields: the final "\\" (its first backslash).
size_t FieldsEnd(std::string_view text, size_t start)
{
    const size_t pair = text.rfind("\\\\");
    return pair == std::string_view::npos || pair < start ? text.size() : pair;
}

} // namespace

MessageKind ReadMessageKind(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return MessageKind::Unreadable;
    char bytes[4];
    if (!file.read(bytes, 4))
        return MessageKind::Short;
    const std::string_view head(bytes, 4);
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
    std::vector<std::string> fields;
    const size_t start = FieldsStart(text);
    if (start == std::string_view::npos)
        return fields;
    const size_t end = FieldsEnd(text, start);
    size_t at = start;
    while (at < end) {
        size_t next = text.find('\\', at);
        if (next == std::string_view::npos || next > end)
            next = end;
        fields.emplace_back(text.substr(at, next - at));
        at = next + 1;
    }
    return fields;
}

std::optional<std::string> ReplaceTemplateDataField(std::string_view text, size_t index, std::string_view field)
{
    const size_t start = FieldsStart(text);
    if (start == std::string_view::npos)
        return std::nullopt;
    const size_t end = FieldsEnd(text, start);
    size_t at = start;
    for (size_t i = 0; at < end; ++i) {
        size_t next = text.find('\\', at);
        if (next == std::string_view::npos || next > end)
            next = end;
        if (i == index) {
            std::string result(text.substr(0, at));
            result.append(field);
            result.append(text.substr(next));
            return result;
        }
        at = next + 1;
    }
    return std::nullopt;
}

std::string ApplyAttributeTag(std::string_view field, std::string_view tag)
{
    size_t at = 0;
    while (at < field.size() && field[at] == ' ')
        ++at;
    const char kind = tag.size() > 2 ? tag[2] : 'C';
    std::string result;
    while (at + 2 < field.size() && field[at] == '\t' && field[at + 1] == '[' &&
           (field[at + 2] == 'C' || field[at + 2] == 'F')) {
        const size_t close = field.find(']', at);
        if (close == std::string_view::npos)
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

} // namespace orvia::vexlan
