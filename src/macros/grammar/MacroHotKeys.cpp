#include "macros/grammar/MacroHotKeys.h"

#include "mainframe/XkbKeymap.h"

#include "macros/state/MacroCodes.h"

#include <QKeySequence>

#include <array>
#include <memory>
#include <mutex>

namespace orvia::macros {

namespace {

constexpr int kHotKeyFirstKey = 8;
constexpr int kHotKeyKeyCount = 256;
constexpr uint32_t kHotKeyKeyMask = 0xFF;
constexpr qsizetype kHotKeyTextLimit = 254;
constexpr qsizetype kMacroNameLimit = 32;
constexpr int kHotKeyFirstFunctionKey = 112;
constexpr int kHotKeyLastFunctionKey = 135;
constexpr int kHotKeyFunctionBase = 111;
constexpr int kHotKeyFirstPadDigit = 96;
constexpr int kHotKeyLastPadDigit = 105;
constexpr int kHotKeyLastPadOperator = 111;

struct HotKeyName
{
    int key;
    const char* caption;
};

constexpr HotKeyName kHotKeyNames[] = {
    {8, "BkSp"},  {9, "Tab"},   {13, "Enter"}, {27, "Esc"},   {32, "Space"}, {33, "PgUp"}, {34, "PgDn"},
    {35, "End"},  {36, "Home"}, {37, "Left"},  {38, "Up"},    {39, "Right"}, {40, "Down"}, {45, "Ins"},
    {46, "Del"},
};

// The keys whose caption is the character the layout gives them, as the
// Qt keys a US layout puts there.
struct HotKeyLayoutKey
{
    int key;
    Qt::Key qtKey;
};

constexpr HotKeyLayoutKey kHotKeyLayoutKeys[] = {
    {106, Qt::Key_Asterisk},   {107, Qt::Key_Plus},        {109, Qt::Key_Minus},     {110, Qt::Key_Period},
    {111, Qt::Key_Slash},      {0xBA, Qt::Key_Semicolon},  {0xBB, Qt::Key_Equal},    {0xBC, Qt::Key_Comma},
    {0xBD, Qt::Key_Minus},     {0xBE, Qt::Key_Period},     {0xBF, Qt::Key_Slash},    {0xC0, Qt::Key_QuoteLeft},
    {0xDB, Qt::Key_BracketLeft}, {0xDC, Qt::Key_Backslash}, {0xDD, Qt::Key_BracketRight},
    {0xDE, Qt::Key_Apostrophe}, {0xE2, Qt::Key_Backslash},
};

// The keys that carry the extended flag when a text names them.
bool IsExtendedHotKey(int key)
{
    return (key >= 33 && key <= 40) || key == 45 || key == 46 || key == 111;
}

bool IsNumericPadKey(int key)
{
    return key >= kHotKeyFirstPadDigit && key <= kHotKeyLastPadOperator;
}

struct HotKeyCaptions
{
    std::array<QString, kHotKeyKeyCount> captions;
    QString control = QStringLiteral("Ctrl+");
    QString shift = QStringLiteral("Shift+");
    QString alt = QStringLiteral("Alt+");
    QString numericPad = QStringLiteral("Num");
};

// One character of the layout for a Qt key; empty when it gives none.
QString LayoutCharacter(Qt::Key key)
{
    const QString text = QKeySequence(key).toString(QKeySequence::PortableText);
    return text.size() == 1 ? text : QString();
}

// The X key codes (the evdev codes plus 8) of the main block's character
// keys that the virtual keys 0xBA to 0xE2 name on a PC keyboard.
struct HotKeyLayoutCode
{
    int key;
    uint32_t keycode;
};

constexpr HotKeyLayoutCode kHotKeyLayoutCodes[] = {
    {0xBA, 47}, {0xBB, 21}, {0xBC, 59}, {0xBD, 20}, {0xBE, 60}, {0xBF, 61},
    {0xC0, 49}, {0xDB, 34}, {0xDC, 51}, {0xDD, 35}, {0xDE, 48}, {0xE2, 94},
};

// The character keys' captions from the layout (upper case, as a key cap
// shows a letter); a key the layout gives no character keeps its caption.
void FillLayoutCaptions(HotKeyCaptions& table, const QString& layout)
{
    const std::unique_ptr<CXkbKeymap> keymap = CXkbKeymap::FromLayout(layout.toStdString());
    if (!keymap)
        return;
    for (const HotKeyLayoutCode& code : kHotKeyLayoutCodes) {
        const char32_t character = keymap->CharacterOf(code.keycode, false);
        if (character >= 0x20)
            table.captions[static_cast<size_t>(code.key)] = QString::fromUcs4(&character, 1).toUpper();
    }
}

void FillHotKeyCaptions(HotKeyCaptions& table)
{
    for (QString& caption : table.captions)
        caption.clear();
    for (const HotKeyName& name : kHotKeyNames)
        table.captions[static_cast<size_t>(name.key)] = QString::fromLatin1(name.caption);
    for (int key = '0'; key <= '9'; ++key)
        table.captions[static_cast<size_t>(key)] = QChar(key);
    for (int key = 'A'; key <= 'Z'; ++key)
        table.captions[static_cast<size_t>(key)] = QChar(key);
    for (int key = kHotKeyFirstPadDigit; key <= kHotKeyLastPadDigit; ++key)
        table.captions[static_cast<size_t>(key)] = QChar('0' + key - kHotKeyFirstPadDigit);
    for (int key = kHotKeyFirstFunctionKey; key <= kHotKeyLastFunctionKey; ++key)
        table.captions[static_cast<size_t>(key)] = QStringLiteral("F%1").arg(key - kHotKeyFunctionBase);
    for (const HotKeyLayoutKey& layout : kHotKeyLayoutKeys)
        table.captions[static_cast<size_t>(layout.key)] = LayoutCharacter(layout.qtKey);
}

std::once_flag g_hotKeyCaptionsFilled;
HotKeyCaptions g_hotKeyCaptions;

const HotKeyCaptions& Captions()
{
    std::call_once(g_hotKeyCaptionsFilled, [] { FillHotKeyCaptions(g_hotKeyCaptions); });
    return g_hotKeyCaptions;
}

} // namespace

void InitMenuKeyCaps(const QString& layout)
{
    (void)Captions();
    if (!layout.isEmpty())
        FillLayoutCaptions(g_hotKeyCaptions, layout);
}

QString FormatMacroHotKey(uint32_t value, bool markExtended)
{
    const HotKeyCaptions& table = Captions();
    const int key = static_cast<int>(value & kHotKeyKeyMask);
    const QString& caption = table.captions[static_cast<size_t>(key)];
    if (caption.isEmpty())
        return QString();
    QString text;
    if (value & kHotKeyControl)
        text += table.control;
    if (value & kHotKeyShift)
        text += table.shift;
    if (value & kHotKeyAlt)
        text += table.alt;
    if (IsNumericPadKey(key) || (markExtended && (value & kHotKeyExtended)))
        text += table.numericPad;
    return text + caption;
}

uint32_t ParseMacroHotKey(const QString& text)
{
    QString rest;
    for (QChar unit : QStringView(text).left(kHotKeyTextLimit)) {
        if (unit != QLatin1Char(' ') && unit != QLatin1Char('\t') && unit != QLatin1Char('\r')
            && unit != QLatin1Char('\n'))
            rest += unit;
    }
    if (rest.isEmpty())
        return 0;
    const HotKeyCaptions& table = Captions();
    const std::pair<const QString*, uint32_t> modifiers[] = {
        {&table.control, kHotKeyControl}, {&table.shift, kHotKeyShift}, {&table.alt, kHotKeyAlt}};
    uint32_t flags = 0;
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (const auto& [prefix, flag] : modifiers) {
            if (rest.startsWith(*prefix, Qt::CaseInsensitive)) {
                rest.remove(0, prefix->size());
                flags |= flag;
                stripped = true;
            }
        }
    }
    if (rest.isEmpty())
        return 0;
    for (int key = kHotKeyFirstKey; key < kHotKeyKeyCount; ++key) {
        const QString caption = FormatMacroHotKey(static_cast<uint32_t>(key), true);
        if (!caption.isEmpty() && caption.compare(rest, Qt::CaseInsensitive) == 0)
            return static_cast<uint32_t>(key) | flags | (IsExtendedHotKey(key) ? kHotKeyExtended : 0);
    }
    return 0;
}

int32_t IsValidMacroName(const QString& name)
{
    if (name.isEmpty() || name.size() > kMacroNameLimit)
        return kMacroInvalidName;
    auto isLetter = [](QChar unit) {
        return (unit >= QLatin1Char('a') && unit <= QLatin1Char('z'))
            || (unit >= QLatin1Char('A') && unit <= QLatin1Char('Z')) || unit == QLatin1Char('_');
    };
    if (!isLetter(name.front()))
        return kMacroInvalidName;
    for (QChar unit : name) {
        if (!isLetter(unit) && !(unit >= QLatin1Char('0') && unit <= QLatin1Char('9')))
            return kMacroInvalidName;
    }
    return kMacroOk;
}

} // namespace orvia::macros
