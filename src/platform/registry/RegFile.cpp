#include "platform/registry/RegFile.h"
#include "platform/registry/RegistryText.h"

#include "platform/codepages/CodePage.h"
#include "platform/registry/RegistryValueTypes.h"

#include <QStringDecoder>

#include <cstdio>

namespace orvia {

const char* const RegFile::kHeader4 = "REGEDIT4";
const char* const RegFile::kHeader5 = "Windows Registry Editor Version 5.00";

namespace {

using Value = CRegistryStore::Value;
using ValueType = CRegistryStore::ValueType;

using registry::kRegBinary;
using registry::kRegDword;
using registry::kRegExpandSz;
using registry::kRegMultiSz;
using registry::kRegQword;
using registry::kRegSz;

QStringView TrimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(begin, end - begin);
}

// Nothing but blanks, or a comment, after the data of a line.
bool RestIsBlank(QStringView rest)
{
    rest = TrimBlanks(rest);
    return rest.isEmpty() || rest.front() == u';';
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// 1 to `maxDigits` hex digits, nothing else.
std::optional<uint32_t> ParseHexNumber(QStringView digits, int maxDigits)
{
    if (digits.isEmpty() || digits.size() > maxDigits)
        return std::nullopt;
    uint32_t number = 0;
    for (QChar c : digits) {
        const int d = HexDigit(c);
        if (d < 0)
            return std::nullopt;
        number = number << 4 | static_cast<uint32_t>(d);
    }
    return number;
}

// Decodes the file's bytes: UTF-16 with a byte-order mark, UTF-8, or, when the
// bytes are not UTF-8, Windows-1252.
std::optional<QString> DecodeText(std::string_view bytes, std::string* error)
{
    auto decodeStrict = [&](QStringDecoder::Encoding encoding, std::string_view body) -> std::optional<QString> {
        QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(QByteArrayView(body.data(), static_cast<qsizetype>(body.size())));
        if (decoder.hasError())
            return std::nullopt;
        return text;
    };
    auto startsWith = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };

    if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) {
        const bool little = bytes[0] == '\xFF';
        std::string_view body = bytes.substr(2);
        std::optional<QString> text;
        if (body.size() % 2 == 0)
            text = decodeStrict(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, body);
        if (!text && error)
            *error = "line 1: the file is not valid UTF-16 text";
        return text;
    }
    if (startsWith("\xEF\xBB\xBF")) {
        std::optional<QString> text = decodeStrict(QStringDecoder::Utf8, bytes.substr(3));
        if (!text && error)
            *error = "line 1: the file is not valid UTF-8 text";
        return text;
    }
    if (std::optional<QString> text = decodeStrict(QStringDecoder::Utf8, bytes))
        return text;
    return Cp1252ToUtf16(bytes);
}

// Text from the bytes of a hex(1)/hex(2) value: UTF-16LE in version 5.00
// files, Windows-1252 in REGEDIT4 files; one terminating NUL is dropped.
std::optional<QString> DecodeHexText(const std::vector<uint8_t>& bytes, bool ansi)
{
    if (ansi) {
        std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!view.empty() && view.back() == '\0')
            view.remove_suffix(1);
        return Cp1252ToUtf16(view);
    }
    return registry::Utf16RegistryText(bytes);
}

// The strings of a hex(7) value: each ends with NUL and the list with one
// more NUL.
std::optional<QStringList> DecodeMultiString(const std::vector<uint8_t>& bytes, bool ansi)
{
    std::optional<QString> all = DecodeHexText(bytes, ansi); // drops the last string's NUL
    if (!all)
        return std::nullopt;
    if (!all->isEmpty() && all->back() == u'\0')
        all->chop(1); // the list's own terminator
    if (all->isEmpty())
        return QStringList{};
    return all->split(u'\0');
}

uint64_t LittleEndian(const std::vector<uint8_t>& bytes)
{
    uint64_t number = 0;
    for (size_t i = bytes.size(); i-- > 0;)
        number = number << 8 | bytes[i];
    return number;
}

// The value a hex(n) line stands for; data that does not fit its type is kept
// as raw bytes with the type number.
Value DecodeHexValue(uint32_t type, std::vector<uint8_t> bytes, bool ansi)
{
    Value value;
    switch (type) {
    case kRegSz:
    case kRegExpandSz:
        if (std::optional<QString> text = DecodeHexText(bytes, ansi))
            return type == kRegSz ? Value::FromString(*text) : Value::FromExpandString(*text);
        break;
    case kRegMultiSz:
        if (std::optional<QStringList> list = DecodeMultiString(bytes, ansi))
            return Value::FromMultiString(*list);
        break;
    case kRegDword:
        if (bytes.size() == 4)
            return Value::FromDword(static_cast<uint32_t>(LittleEndian(bytes)));
        break;
    case kRegQword:
        if (bytes.size() == 8)
            return Value::FromQword(LittleEndian(bytes));
        break;
    default:
        break;
    }
    value = Value::FromBinary(std::move(bytes));
    value.binaryType = type;
    return value;
}

// Reads a quoted text starting at `pos` (on the opening quote); `pos` ends
// after the closing quote. False when the line ends first.
bool ReadQuoted(QStringView line, qsizetype& pos, QString& out)
{
    out.clear();
    for (qsizetype i = pos + 1; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            pos = i + 1;
            return true;
        }
        if (c == u'\\') {
            if (i + 1 >= line.size())
                return false;
            const QChar next = line[i + 1];
            if (next == u'\\' || next == u'"') {
                out.append(next);
                ++i;
                continue;
            }
        }
        out.append(c);
    }
    return false;
}

class Parser
{
public:
    explicit Parser(const QString& text)
    {
        m_lines = text.split(u'\n');
        if (m_lines.size() > 1 && m_lines.back().isEmpty())
            m_lines.removeLast(); // what follows the last line break is no line
        for (QString& line : m_lines) {
            if (line.endsWith(u'\r'))
                line.chop(1);
        }
    }

    std::optional<RegDocument> Run(std::string* error)
    {
        m_error = error;
        if (!ReadHeader())
            return std::nullopt;
        for (m_index = 1; m_index < m_lines.size(); ++m_index) {
            if (!ReadLine())
                return std::nullopt;
        }
        return std::move(m_document);
    }

private:
    // Where the values of the current section go.
    enum class Section { None, Inside, Outside, Deleted };

    bool Fail(const std::string& reason)
    {
        return FailAt(m_index + 1, reason);
    }

    bool FailAt(qsizetype line, const std::string& reason)
    {
        if (m_error)
            *m_error = "line " + std::to_string(line) + ": " + reason;
        return false;
    }

    bool ReadHeader()
    {
        m_index = 0;
        const QStringView first = m_lines.isEmpty() ? QStringView() : TrimBlanks(m_lines[0]);
        if (first == QLatin1String(RegFile::kHeader5)) {
            m_document.ansi = false;
            return true;
        }
        if (first == QLatin1String(RegFile::kHeader4)) {
            m_document.ansi = true;
            return true;
        }
        return Fail("not a registry file: the first line must be \"" + std::string(RegFile::kHeader5)
                    + "\" or \"" + RegFile::kHeader4 + "\"");
    }

    bool ReadLine()
    {
        const QStringView line = TrimBlanks(m_lines[m_index]);
        if (line.isEmpty() || line.front() == u';')
            return true;
        if (line.front() == u'[')
            return ReadSection(line);
        if (line.front() == u'"' || line.front() == u'@')
            return ReadValue(line);
        return Fail("unexpected text (expected a [key] section, a value or a ';' comment)");
    }

    bool ReadSection(QStringView line)
    {
        if (line.back() != u']')
            return Fail("key section without a closing ']'");
        QStringView path = line.mid(1, line.size() - 2);
        const bool deletion = path.startsWith(u'-');
        if (deletion)
            path = path.mid(1);
        const QStringList names = path.toString().split(u'\\');
        for (const QString& name : names) {
            if (name.isEmpty())
                return Fail("empty key name in the key path");
            if (!RegKey::IsStorableName(name))
                return Fail("key name with characters that cannot be stored");
        }
        const std::optional<QStringList> relative = RelativeToProduct(names);
        if (!relative) {
            ++m_document.outsideKeys;
            m_section = Section::Outside;
            return true;
        }
        RegOperation op;
        op.kind = deletion ? RegOperation::Kind::DeleteKey : RegOperation::Kind::CreateKey;
        op.key = *relative;
        m_document.operations.push_back(op);
        m_section = deletion ? Section::Deleted : Section::Inside;
        m_key = *relative;
        return true;
    }

    // The names below the product key, or nothing for a key outside it.
    static std::optional<QStringList> RelativeToProduct(const QStringList& names)
    {
        const QStringList product = CRegistryStore::kProductKey.split(u'\\');
        if (names.size() < product.size())
            return std::nullopt;
        for (qsizetype i = 0; i < product.size(); ++i) {
            if (!RegKey::SameName(names[i], product[i]))
                return std::nullopt;
        }
        return names.mid(product.size());
    }

    bool ReadValue(QStringView line)
    {
        if (m_section == Section::None)
            return Fail("value outside a key section");
        QString name;
        qsizetype pos = 0;
        if (line.front() == u'@') {
            pos = 1;
        } else if (!ReadQuoted(line, pos, name)) {
            return Fail("unterminated value name");
        }
        if (!RegKey::IsStorableName(name))
            return Fail("value name with characters that cannot be stored");
        QStringView rest = TrimBlanks(line.mid(pos));
        if (!rest.startsWith(u'='))
            return Fail("expected '=' after the value name");
        rest = TrimBlanks(rest.mid(1));

        RegOperation op;
        op.kind = RegOperation::Kind::SetValue;
        op.key = m_key;
        op.name = name;
        if (!ReadData(rest, op))
            return false;
        if (m_section == Section::Inside)
            m_document.operations.push_back(std::move(op));
        return true;
    }

    bool ReadData(QStringView data, RegOperation& op)
    {
        if (data.startsWith(u'"')) {
            qsizetype pos = 0;
            QString text;
            if (!ReadQuoted(data, pos, text))
                return Fail("unterminated string");
            if (!RestIsBlank(data.mid(pos)))
                return Fail("unexpected text after the string");
            op.value = Value::FromString(text);
            return true;
        }
        if (data.startsWith(u'-') && RestIsBlank(data.mid(1))) {
            op.kind = RegOperation::Kind::DeleteValue;
            return true;
        }
        if (data.startsWith(u"dword:", Qt::CaseInsensitive))
            return ReadDword(data.mid(6), op);
        if (data.startsWith(u"hex", Qt::CaseInsensitive))
            return ReadHex(data.mid(3), op);
        return Fail("unknown value data (expected \"text\", dword:, hex: or -)");
    }

    bool ReadDword(QStringView digits, RegOperation& op)
    {
        const qsizetype comment = digits.indexOf(u';');
        if (comment >= 0)
            digits = digits.left(comment);
        const std::optional<uint32_t> number = ParseHexNumber(TrimBlanks(digits), 8);
        if (!number)
            return Fail("bad dword value (expected 1 to 8 hex digits)");
        op.value = Value::FromDword(*number);
        return true;
    }

    // After "hex": an optional "(n)", a colon, and comma-separated bytes that
    // may continue over several lines.
    bool ReadHex(QStringView rest, RegOperation& op)
    {
        const qsizetype startLine = m_index + 1;
        uint32_t type = kRegBinary;
        if (rest.startsWith(u'(')) {
            const qsizetype close = rest.indexOf(u')');
            const std::optional<uint32_t> number =
                close < 0 ? std::nullopt : ParseHexNumber(rest.mid(1, close - 1), 8);
            if (!number)
                return Fail("bad hex type (expected hex(n) with a hex number n)");
            type = *number;
            rest = rest.mid(close + 1);
        }
        if (!rest.startsWith(u':'))
            return Fail("expected ':' after hex");

        QString body;
        if (!JoinContinuedLines(rest.mid(1), body))
            return FailAt(startLine, "hex data breaks off after a continuation backslash");
        std::vector<uint8_t> bytes;
        if (!ParseHexBytes(body, bytes))
            return FailAt(startLine, "bad hex data (expected bytes as two hex digits separated by commas)");
        op.value = DecodeHexValue(type, std::move(bytes), m_document.ansi);
        return true;
    }

    // Joins lines that end with a backslash with the line after them.
    bool JoinContinuedLines(QStringView first, QString& body)
    {
        body = TrimBlanks(first).toString();
        while (body.endsWith(u'\\')) {
            body.chop(1);
            if (m_index + 1 >= m_lines.size())
                return false; // the file ends
            ++m_index;
            const QStringView next = TrimBlanks(m_lines[m_index]);
            if (next.isEmpty())
                return false; // a blank line ends the value
            body += next;
        }
        return true;
    }

    static bool ParseHexBytes(QStringView body, std::vector<uint8_t>& bytes)
    {
        const qsizetype comment = body.indexOf(u';');
        if (comment >= 0)
            body = body.left(comment);
        body = TrimBlanks(body);
        if (body.isEmpty())
            return true;
        const QList<QStringView> tokens = body.split(u',');
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            const QStringView token = TrimBlanks(tokens[i]);
            if (token.isEmpty() && i + 1 == tokens.size() && i > 0)
                break; // a trailing comma
            const std::optional<uint32_t> byte = ParseHexNumber(token, 2);
            if (!byte)
                return false;
            bytes.push_back(static_cast<uint8_t>(*byte));
        }
        return true;
    }

    QStringList m_lines;
    qsizetype m_index = 0;
    std::string* m_error = nullptr;
    RegDocument m_document;
    Section m_section = Section::None;
    QStringList m_key;
};

// ---- writing ----

QString QuoteName(const QString& text)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : text) {
        if (c == u'\\' || c == u'"')
            quoted.append(u'\\');
        quoted.append(c);
    }
    quoted.append(u'"');
    return quoted;
}

bool NeedsHexText(const QString& text)
{
    for (QChar c : text) {
        if (c == u'\0' || c == u'\r' || c == u'\n')
            return true;
    }
    return !text.isValidUtf16();
}

void AppendUtf16(std::vector<uint8_t>& bytes, QStringView text)
{
    for (QChar c : text) {
        bytes.push_back(static_cast<uint8_t>(c.unicode() & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c.unicode() >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
}

std::vector<uint8_t> LittleEndianBytes(uint64_t number, int count)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>(number >> (8 * i)));
    return bytes;
}

// "hex(n):" with the bytes, wrapped as the registry editor wraps them: lines
// of at most 80 characters, continued with a backslash and indented by two.
void AppendHex(QString& out, const QString& prefix, uint32_t type, const std::vector<uint8_t>& bytes)
{
    constexpr qsizetype kWidth = 80;
    QString line = prefix;
    line += type == kRegBinary ? QStringLiteral("hex:")
                               : QStringLiteral("hex(%1):").arg(type, 0, 16);
    qsizetype column = line.size();
    for (size_t i = 0; i < bytes.size(); ++i) {
        QString token = QStringLiteral("%1").arg(static_cast<uint>(bytes[i]), 2, 16, QLatin1Char('0'));
        if (i + 1 < bytes.size())
            token += u',';
        if (i > 0 && column + token.size() + 1 > kWidth) {
            line += QStringLiteral("\\\r\n  ");
            column = 2;
        }
        line += token;
        column += token.size();
    }
    out += line;
}

void AppendValue(QString& out, const RegKey::NamedValue& named)
{
    const Value& value = named.value;
    const QString prefix = (named.name.isEmpty() ? QStringLiteral("@") : QuoteName(named.name)) + u'=';
    std::vector<uint8_t> bytes;
    switch (value.type) {
    case ValueType::String:
        if (!NeedsHexText(value.text)) {
            out += prefix + QuoteName(value.text);
            break;
        }
        AppendUtf16(bytes, value.text);
        AppendHex(out, prefix, kRegSz, bytes);
        break;
    case ValueType::ExpandString:
        AppendUtf16(bytes, value.text);
        AppendHex(out, prefix, kRegExpandSz, bytes);
        break;
    case ValueType::MultiString:
        for (const QString& item : value.list)
            AppendUtf16(bytes, item);
        bytes.push_back(0);
        bytes.push_back(0);
        AppendHex(out, prefix, kRegMultiSz, bytes);
        break;
    case ValueType::Dword: {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(value.number & 0xFFFFFFFFu));
        out += prefix + QStringLiteral("dword:") + QLatin1String(digits);
        break;
    }
    case ValueType::Qword:
        AppendHex(out, prefix, kRegQword, LittleEndianBytes(value.number, 8));
        break;
    case ValueType::Binary:
        AppendHex(out, prefix, value.binaryType, value.bytes);
        break;
    }
    out += QStringLiteral("\r\n");
}

void AppendKey(QString& out, const RegKey& key, QStringList& path)
{
    out += u'[' + CRegistryStore::kProductKey;
    for (const QString& name : path)
        out += u'\\' + name;
    out += QStringLiteral("]\r\n");
    for (const RegKey::NamedValue& value : key.Values())
        AppendValue(out, value);
    out += QStringLiteral("\r\n");
    for (const RegKey& child : key.Children()) {
        path.append(child.Name());
        AppendKey(out, child, path);
        path.removeLast();
    }
}

} // namespace

std::optional<RegDocument> RegFile::Parse(std::string_view bytes, std::string* error)
{
    const std::optional<QString> text = DecodeText(bytes, error);
    if (!text)
        return std::nullopt;
    return Parser(*text).Run(error);
}

void RegFile::Apply(const RegDocument& document, RegKey& root)
{
    for (const RegOperation& op : document.operations) {
        switch (op.kind) {
        case RegOperation::Kind::CreateKey:
            root.FindOrCreate(op.key);
            break;
        case RegOperation::Kind::DeleteKey:
            root.Remove(op.key);
            break;
        case RegOperation::Kind::SetValue:
            root.FindOrCreate(op.key).SetValue(op.name, op.value);
            break;
        case RegOperation::Kind::DeleteValue:
            if (RegKey* key = root.Find(op.key))
                key->RemoveValue(op.name);
            break;
        }
    }
}

std::string RegFile::Write(const RegKey& key, const QStringList& path)
{
    QString out = QLatin1String(kHeader5) + QStringLiteral("\r\n\r\n");
    QStringList walk = path;
    AppendKey(out, key, walk);
    const QByteArray utf8 = out.toUtf8();
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

} // namespace orvia
