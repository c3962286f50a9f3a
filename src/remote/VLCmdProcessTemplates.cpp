// The template data commands: W stores a template data message; C, F and U
// change one field of a stored one in place; U also replaces the text of an
// object that is on air.

#include "remote/VLCmdProcess.h"

#include "platform/archive/RegularFile.h"
#include "platform/registry/AtomicFile.h"
#include "platform/services/ServiceSlot.h"
#include "platform/codepages/CodePage.h"
#include "remote/FieldReader.h"
#include "remote/MessageName.h"
#include "remote/TemplateDataFile.h"
#include "remote/VLErrors.h"
#include "remote/ports/RemoteMainFrame.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

using namespace orvia::vexlan;

constexpr size_t kNameFieldSize = 260;
constexpr size_t kValueFieldSize = 10;
constexpr int32_t kMaxFieldNumber = 9999;

// One field of `text` at `cursor`, which moves past its backslash. False
// when the field is too long or no backslash follows.
bool NextField(std::string_view text, size_t& cursor, size_t size, std::string& field)
{
    const int32_t length = ExtractField(field, size, text.substr(std::min(cursor, text.size())));
    if (length < 0 || static_cast<size_t>(length) != field.size())
        return false;
    cursor += field.size() + 1;
    return true;
}

// Eight digits: zeros are put before a shorter number, and taken away before
// a longer one (which IsNumberOutOfRange has let through).
std::string PadNumber(const std::string& digits)
{
    constexpr size_t kDigits = 8;
    if (digits.size() < kDigits)
        return std::string(kDigits - digits.size(), '0') + digits;
    return digits.substr(std::min(digits.size() - kDigits, digits.find_first_not_of('0')));
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    return orvia::ReadWholeRegularFile(path, std::string::npos, bytes) == 0;
}

// The header of C, F and U: the message field and the field number with its
// mode letter; further backslashes are skipped.
struct FieldHeader
{
    std::string message;
    int32_t field = 0;
    char mode = 0;
    size_t cursor = 0;
};

bool ParseFieldHeader(std::string_view text, FieldHeader& header)
{
    size_t cursor = 0;
    std::string number;
    if (!NextField(text, cursor, kNameFieldSize, header.message) || !NextField(text, cursor, kValueFieldSize, number))
        return false;
    size_t digits = 0;
    int32_t value = 0;
    while (digits < number.size() && number[digits] >= '0' && number[digits] <= '9')
        value = value * 10 + (number[digits++] - '0');
    if (digits == 0 || value > kMaxFieldNumber)
        return false;
    header.field = value;
    header.mode = digits < number.size() ? number[digits] : 0;
    while (cursor < text.size() && text[cursor] == '\\')
        ++cursor;
    header.cursor = cursor;
    return true;
}

// The text of an on-air update: up to the final "\\" at brace depth 0 (up
// to the first backslash at depth 0 when `single`). Npos when it has no end.
size_t UpdateTextEnd(std::string_view text, bool single)
{
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool escaped = i > 0 && text[i - 1] == '\\';
        if (text[i] == '{' && !escaped) {
            ++depth;
        } else if (text[i] == '}' && !escaped && depth > 0) {
            --depth;
        } else if (depth == 0 && text[i] == '\\' && (single || (i + 1 < text.size() && text[i + 1] == '\\'))) {
            return i;
        }
    }
    return std::string_view::npos;
}

int32_t LetterValue(std::string_view text, size_t& cursor, char first, int32_t firstValue, char second,
                    int32_t secondValue)
{
    std::string field;
    if (!NextField(text, cursor, kValueFieldSize, field) || field.empty())
        return 0;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(field[0])));
    return letter == first ? firstValue : letter == second ? secondValue : 0;
}

} // namespace

std::string CVLCmdProcess::BuildMessagePath(std::string_view field) const
{
    const std::string folder = MessageDirectory();
    std::string name;
    if (IsMessageNumber(field)) {
        name = PadNumber(std::string(field)) + ".orv";
    } else {
        // File names are UTF-8 here; the command's text is in the ANSI code page.
        name = orvia::Cp1252ToUtf16(field).toStdString();
        const size_t slash = name.rfind('/');
        if (name.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
            name += ".orv";
        if (!name.empty() && name.front() == '/')
            return name;
    }
    return folder.empty() ? name : folder + "/" + name;
}

int32_t CVLCmdProcess::DoWriteTemplateData(std::string_view text)
{
    size_t cursor = 0;
    while (cursor < text.size() && text[cursor] == '\\')
        ++cursor;
    std::string target;
    std::string templateName;
    if (!NextField(text, cursor, kNameFieldSize, target) || !NextField(text, cursor, kNameFieldSize, templateName))
        return kBadFormat;
    if (IsNumberOutOfRange(target)) {
        Log(7, "VLStatus", "W cmd: refused target number <" + target + ">: message numbers run from 0 to 99999999");
        return kIllegalFilename;
    }
    const bool numbered = IsWholeNumber(target) && IsWholeNumber(templateName);
    if (!numbered && !IsPlainName(target)) {
        Log(7, "VLStatus", "W cmd: refused target name <" + target + ">");
        return kIllegalFilename;
    }
    if (ReadMessageKind(BuildMessagePath(templateName)) != MessageKind::Ordinary)
        return kMessageNotFound;
    const std::string_view dataPart = text.substr(cursor - 1);
    // Numbers are written zero-padded to 8, names as UTF-8 (also the file's).
    const auto stored = [numbered](const std::string& name) {
        return numbered ? PadNumber(name) : orvia::Cp1252ToUtf16(name).toStdString();
    };
    const std::string storedTarget = stored(target);
    const std::string storedTemplate = stored(templateName);
    const std::string folder = MessageDirectory();
    const std::string path = (folder.empty() ? std::string() : folder + "/") + storedTarget + ".orv";
    // The field texts are as wide as the connection's characters.
    const std::string file = m_unicodeIO ? BuildTemplateDataFile(storedTarget, storedTemplate, Utf16Le(WideOf(dataPart)), true)
                                         : BuildTemplateDataFile(storedTarget, storedTemplate, dataPart, false);
    std::string error;
    if (!orvia::AtomicFile::Write(path, file, &error)) {
        Log(7, "VLStatus", "W cmd: cannot write " + path + ": " + error);
        return kFileExists;
    }
    return 0;
}

int32_t CVLCmdProcess::DoTemplateField(int32_t mode, std::string_view text)
{
    FieldHeader header;
    std::string_view newFieldView;
    if (text.empty()) {
        Log(7, "VLStatus", "C/F cmd: Incomplete cmd.  pzCmd=<" + std::string(text) + ">");
        return kBadFormat;
    }
    if (!ParseFieldHeader(text, header))
        return kBadFormat;
    if (mode == 2 && (header.message.empty() || header.message == "*" || header.message.front() == '@'))
        return UpdateObjectText(text);
    std::string newField;
    size_t cursor = header.cursor;
    if (mode == 2) {
        if (!NextField(text, cursor, text.size() + 1, newField))
            return kBadFormat;
        // The text as received, for a UTF-16 file.
        newFieldView = text.substr(header.cursor, newField.size());
    } else {
        std::string value;
        if (!NextField(text, cursor, kValueFieldSize, value) || !IsWholeNumber(value) || value.size() > 4)
            return kBadAttribute;
        const int32_t attribute = std::stoi(value);
        if (attribute > (mode == 0 ? 16 : 20))
            return kBadAttribute;
        char tag[16];
        std::snprintf(tag, sizeof tag, "\t[%c%02d]", mode == 0 ? 'C' : 'F', attribute);
        newField = tag;
    }
    const std::string path = BuildMessagePath(header.message);
    std::string file;
    if (!ReadWholeFile(path, file))
        return kNotTemplateData;
    if (IsWideTemplateData(file))
        return ChangeWideTemplateField(path, file, header.field, mode, mode == 2 ? WideOf(newFieldView) : WideOf(newField));
    // A file without the template data marker is left untouched.
    const std::optional<std::string> stored = TemplateDataText(file);
    if (!stored)
        return kNotTemplateData;
    const std::vector<std::string> fields = TemplateDataFields(*stored);
    if (static_cast<size_t>(header.field) >= fields.size())
        return kBadFieldNumber;
    if (mode != 2)
        newField = ApplyAttributeTag(fields[header.field], newField);
    const std::optional<std::string> changed = ReplaceTemplateDataField(*stored, header.field, newField);
    if (!changed)
        return kBadFieldNumber;
    std::string error;
    if (!orvia::AtomicFile::Write(path, ReplaceTemplateDataText(file, *changed), &error)) {
        Log(7, "VLStatus", "C/F/U cmd: cannot write " + path + ": " + error);
        return kNotTemplateData;
    }
    return 0;
}

int32_t CVLCmdProcess::UpdateObjectText(std::string_view text)
{
    FieldHeader header;
    if (!ParseFieldHeader(text, header))
        return kBadFormat;
    const char mode = static_cast<char>(std::toupper(static_cast<unsigned char>(header.mode)));
    if (mode != 0 && mode != 'M' && mode != 'B' && mode != 'T' && mode != 'P' && mode != 'N')
        return kFieldNotValid;
    const std::string_view rest = text.substr(header.cursor);
    const size_t end = UpdateTextEnd(rest, mode == 'N');
    if (end == std::string_view::npos)
        return kNotTerminated;
    orvia::RemoteTextUpdate update;
    update.target = header.message;
    update.field = header.field;
    update.mode = mode;
    update.text = WideOf(rest.substr(0, end));
    if (mode == 'N') {
        size_t cursor = end + 1;
        if (!ParseIntField(rest, cursor, update.number))
            return kBadFormat;
        update.anchor = LetterValue(rest, cursor, 'A', 2, 'R', 1);
        update.direction = LetterValue(rest, cursor, 'D', 1, 'F', 2);
        if (update.anchor == 0 || update.direction == 0)
            return kBadFormat;
    }
    orvia::IRemoteMainFrame* mainFrame = orvia::Service<orvia::IRemoteMainFrame>();
    if (!mainFrame)
        return kNoMainWindow;
    return mainFrame->UpdateObjectText(update);
}

// C, F or U on a UTF-16 template data message: the same change on its
// characters (a tag is plain text in either width).
int32_t CVLCmdProcess::ChangeWideTemplateField(const std::string& path, const std::string& file, int32_t field,
                                               int32_t mode, const std::u16string& newField)
{
    const std::optional<std::u16string> stored = TemplateDataWideText(file);
    if (!stored)
        return kNotTemplateData;
    const std::vector<std::u16string> fields = TemplateDataFields(std::u16string_view(*stored));
    if (static_cast<size_t>(field) >= fields.size())
        return kBadFieldNumber;
    const std::u16string value = mode != 2 ? ApplyAttributeTag(std::u16string_view(fields[static_cast<size_t>(field)]),
                                                                std::u16string_view(newField))
                                           : newField;
    const std::optional<std::u16string> changed =
        ReplaceTemplateDataField(std::u16string_view(*stored), static_cast<size_t>(field), std::u16string_view(value));
    if (!changed)
        return kBadFieldNumber;
    std::string error;
    if (!orvia::AtomicFile::Write(path, ReplaceTemplateDataWideText(file, *changed), &error)) {
        Log(7, "VLStatus", "C/F/U cmd: cannot write " + path + ": " + error);
        return kNotTemplateData;
    }
    return 0;
}
