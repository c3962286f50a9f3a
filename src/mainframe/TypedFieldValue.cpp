#include "mainframe/TypedFieldValue.h"

#include <algorithm>
#include <array>

namespace orvia {

namespace {

constexpr char16_t kArmingTab = u'\t';
constexpr char16_t kPrefix = 207;
constexpr char16_t kFirstFontKey = 160;
constexpr char16_t kFirstColourKey = 168;
constexpr char16_t kLastColourKey = 175;
constexpr int32_t kPrefixedFontKeyBase = 11;
constexpr int32_t kLargestColourKey = 16;
constexpr int32_t kLargestFontKey = 20;
constexpr char16_t kFirstMapped = 33;
constexpr char16_t kDoubleByteSwitch = u'^';
constexpr int32_t kHighByteShift = 8;
constexpr char16_t kLowByteMask = 0xFF;

// Legacy key codes of the character codes 33 to 125.
constexpr std::array<uint8_t, 93> kLegacyCodes = {
    5,   169, 9,   11,  13,  17,  15,  21,  23,  19,  27,  186, 24,  188, 190, 22,  4,   6,   8,   10,  12,  14,  16,
    18,  20,  167, 168, 185, 26,  187, 189, 7,   149, 179, 175, 153, 129, 155, 157, 159, 139, 161, 163, 165, 183, 181,
    141, 143, 30,  131, 151, 133, 137, 177, 127, 173, 135, 171, 146, 170, 148, 94,  25,  28,  150, 180, 176, 154, 130,
    156, 158, 160, 140, 162, 164, 166, 184, 182, 142, 144, 31,  132, 152, 134, 138, 178, 128, 174, 136, 172, 145, 29,
    147};

// A decimal number of the whole argument, -1 when it is none.
int32_t ArgumentNumber(const QString& argument)
{
    bool ok = false;
    const int32_t number = argument.toInt(&ok, 10);
    return ok && number >= 0 ? number : -1;
}

class ValueTyper
{
public:
    ValueTyper(const QString& value, bool doubleByte) : m_value(value), m_doubleByteSwitch(doubleByte) {}

    TypedFieldValue Run()
    {
        while (m_at < m_value.size()) {
            const char16_t c = m_value[m_at++].unicode();
            if (m_doubleByteSwitch && c == kDoubleByteSwitch)
                m_doubleByte = !m_doubleByte;
            else if (m_doubleByte && c != u' ')
                DoubleByte(c);
            else if (c == kArmingTab)
                Armed();
            else if (c == kPrefix)
                m_prefixed = true;
            else if (c >= kFirstFontKey && c <= kLastColourKey)
                KeyByte(c);
            else
                Type(c);
        }
        return std::move(m_result);
    }

private:
    // Two characters of single-byte text, the high byte first.
    void DoubleByte(char16_t high)
    {
        if (m_at >= m_value.size())
            return;
        const char16_t low = m_value[m_at++].unicode();
        m_result.text.append(QChar(static_cast<char16_t>(((high & kLowByteMask) << kHighByteShift) | (low & kLowByteMask))));
    }

    void Type(char16_t c)
    {
        if (m_prefixed)
            c = MapLegacyChar(c);
        m_prefixed = false;
        m_result.text.append(QChar(c));
    }

    void Add(TypedFieldCommand::Kind kind, int32_t number, const QString& file = QString())
    {
        m_result.commands.push_back({kind, number, file, m_result.text.size()});
    }

    void KeyByte(char16_t c)
    {
        if (c >= kFirstColourKey)
            Add(TypedFieldCommand::Kind::ColourKey, c - kFirstColourKey + 1);
        else
            Add(TypedFieldCommand::Kind::FontKey, c - kFirstFontKey + (m_prefixed ? kPrefixedFontKeyBase : 1));
        m_prefixed = false;
    }

    // The character after a TAB.
    void Armed()
    {
        if (m_at >= m_value.size())
            return;
        if (m_value[m_at] != QLatin1Char('[')) {
            Type(m_value[m_at++].unicode());
            return;
        }
        ++m_at;
        if (m_at >= m_value.size())
            return;
        const QChar typed = m_value[m_at++];
        const QChar letter = typed.toLower();
        if (letter != QLatin1Char('b') && letter != QLatin1Char('c') && letter != QLatin1Char('f')) {
            Type(typed.unicode());
            return;
        }
        qsizetype end = m_value.indexOf(QLatin1Char(']'), m_at);
        if (end < 0)
            end = m_value.size();
        const QString argument = m_value.mid(m_at, end - m_at);
        m_at = std::min(end + 1, m_value.size());
        Command(letter, argument);
    }

    void Command(QChar letter, const QString& argument)
    {
        if (letter == QLatin1Char('b')) {
            const bool remove = argument == QLatin1String("-");
            if (remove || (argument.size() > 1 && !argument.startsWith(QLatin1Char(' '))))
                Add(TypedFieldCommand::Kind::Background, 0, argument);
            return;
        }
        const int32_t number = ArgumentNumber(argument);
        if (letter == QLatin1Char('c') && number >= 0 && number <= kLargestColourKey)
            Add(TypedFieldCommand::Kind::ColourKey, number);
        else if (letter == QLatin1Char('f') && number >= 0 && number <= kLargestFontKey)
            Add(TypedFieldCommand::Kind::FontKey, number);
    }

    const QString& m_value;
    const bool m_doubleByteSwitch;
    qsizetype m_at = 0;
    bool m_prefixed = false;
    bool m_doubleByte = false;
    TypedFieldValue m_result;
};

} // namespace

char16_t MapLegacyChar(char16_t code)
{
    if (code < kFirstMapped || code >= kFirstMapped + kLegacyCodes.size())
        return code;
    return kLegacyCodes[code - kFirstMapped];
}

char16_t UnmapLegacyChar(int32_t legacy)
{
    if (legacy < 0 || legacy > 255)
        return 0;
    for (size_t i = 0; i < kLegacyCodes.size(); ++i)
        if (kLegacyCodes[i] == legacy)
            return static_cast<char16_t>((kFirstMapped + i) & 0x7F);
    return 0;
}

TypedFieldValue ParseTypedFieldValue(const QString& value, bool embeddedCommands, bool doubleByte)
{
    if (!embeddedCommands)
        return {value, {}};
    return ValueTyper(value, doubleByte).Run();
}

} // namespace orvia
