#include "macros/selection/Selection.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "core/errors/ErrorBoxes.h"
#include "document/commands/CommandRecording.h"
#include "macros/selection/SelectionKeys.h"
#include "macros/state/MacroArguments.h"
#include "macros/state/MacroCodes.h"
#include "macros/state/MacroHost.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/log/Logger.h"

#include <QFile>

namespace orvia::macros {

namespace {

using automation::AddMethod;
using automation::AddProperty;
using automation::EntryLine;
using automation::RunMember;

constexpr uint32_t kSelectionModifierCtrl = 0x1;
constexpr uint32_t kSelectionModifierAlt = 0x2;
constexpr uint32_t kSelectionModifierShift = 0x4;
constexpr uint16_t kSelectionKeyByte = 0xFF;

struct SelectionKeyMember
{
    const char* name;
    uint32_t virtualKey;
};

// The key members, each with its position's neighbours in the map below.
constexpr SelectionKeyMember kSelectionTab{"Tab", 9};
constexpr SelectionKeyMember kSelectionBackspace{"Backspace", 8};
constexpr SelectionKeyMember kSelectionEnd{"End", 35};
constexpr SelectionKeyMember kSelectionHome{"Home", 36};
constexpr SelectionKeyMember kSelectionLeft{"Left", 37};
constexpr SelectionKeyMember kSelectionUp{"Up", 38};
constexpr SelectionKeyMember kSelectionRight{"Right", 39};
constexpr SelectionKeyMember kSelectionDown{"Down", 40};
constexpr SelectionKeyMember kSelectionNewLine{"NewLine", 13};
constexpr SelectionKeyMember kSelectionDelete{"Delete", 46};
constexpr SelectionKeyMember kSelectionEscape{"Escape", 27};

// What a key types as the view's key handling sees it: the control
// character of Tab, Backspace, Enter and Escape; nothing for the others.
QString SelectionKeyText(uint32_t virtualKey)
{
    switch (virtualKey) {
    case 8:
    case 9:
    case 13:
    case 27: return QString(QChar(static_cast<char16_t>(virtualKey)));
    default: return QString();
    }
}

void AddSelectionKey(CDispatchMap& map, const SelectionKeyMember& key)
{
    AddMethod<CSelection>(map, key.name, {VT_VARIANT, VT_VARIANT}, VT_EMPTY, [key](CSelection& s, DispatchCall& c) {
        s.SendKeyMember(key.name, key.virtualKey, c.Arg(0), c.Arg(1));
        return Variant();
    });
}

void AddSelectionText(CDispatchMap& map)
{
    AddProperty<CSelection>(
        map, "Text", VT_BSTR, [](CSelection& s) { return Variant::FromString(s.GetText()); },
        [](CSelection& s, const Variant& v) {
            QString text;
            if (Failed(v.ChangeTypeToString(&text)))
                ThrowMacroError(static_cast<uint16_t>(static_cast<uint32_t>(DISP_E_TYPEMISMATCH) & 0xFFFFu),
                                QStringLiteral("Type mismatch"));
            s.SetText(text);
        });
}

CDispatchMap MakeSelectionMap()
{
    CDispatchMap map;
    AddSelectionText(map); // 1
    AddSelectionKey(map, kSelectionTab);
    AddSelectionKey(map, kSelectionBackspace);
    AddSelectionKey(map, kSelectionEnd);
    AddSelectionKey(map, kSelectionHome);
    AddSelectionKey(map, kSelectionLeft);
    AddSelectionKey(map, kSelectionUp);
    AddSelectionKey(map, kSelectionRight);
    AddSelectionKey(map, kSelectionDown);
    AddSelectionKey(map, kSelectionNewLine); // 10
    AddMethod<CSelection>(map, "Execute", {VT_BSTR}, VT_EMPTY, [](CSelection& s, DispatchCall& c) {
        s.Execute(c.Text(0));
        return Variant();
    });
    AddMethod<CSelection>(map, "Toggle", {VT_BSTR, VT_BOOL}, VT_EMPTY, [](CSelection& s, DispatchCall& c) {
        s.Toggle(c.Text(0), c.Bool(1));
        return Variant();
    });
    AddSelectionKey(map, kSelectionDelete);
    AddSelectionKey(map, kSelectionEscape);
    // 15: the default value's own entry, which is Text again.
    AddSelectionText(map);
    AddProperty<CSelection>(
        map, "UnicodeText", VT_VARIANT, [](CSelection& s) { return s.GetUnicodeText(); },
        [](CSelection& s, const Variant& v) { s.SetUnicodeText(v); });
    AddMethod<CSelection>(map, "ImportText", {VT_BSTR}, VT_BOOL, [](CSelection& s, DispatchCall& c) {
        return Variant::FromBool(s.ImportText(c.Text(0)));
    });
    map.SetDefaultMember(QStringLiteral("Text"));
    return map;
}

QString SelectionLogValue(const Variant& value)
{
    return QString::fromStdString(VariantToLogString(value));
}

views::SelectionKeyState ModifiersOfMask(uint32_t mask)
{
    views::SelectionKeyState state;
    state.ctrl = mask & kSelectionModifierCtrl;
    state.alt = mask & kSelectionModifierAlt;
    state.shift = mask & kSelectionModifierShift;
    return state;
}

} // namespace

CSelection::CSelection(views::ISelectionTarget* target) : m_target(target) {}

const CDispatchMap& CSelection::Map()
{
    static const CDispatchMap map = MakeSelectionMap();
    return map;
}

QString CSelection::GetText()
{
    return RunMember(this, "CSelection::GetText", EntryLine("CSelection::GetText", this), [] { return QString(); });
}

void CSelection::SetText(const QString& text)
{
    RunMember(this, "CSelection::SetText", EntryLine("CSelection::SetText", this, QStringLiteral(",text=\"%1\"").arg(text)),
              [&] { TypeText(text); });
}

Variant CSelection::GetUnicodeText()
{
    return RunMember(this, "CSelection::GetUnicodeText", EntryLine("CSelection::GetUnicodeText", this),
                     [] { return Variant(); });
}

void CSelection::SetUnicodeText(const Variant& text)
{
    RunMember(this, "CSelection::SetUnicodeText",
              EntryLine("CSelection::SetUnicodeText", this, QStringLiteral(",text=\"%1\"").arg(SelectionLogValue(text))),
              [&] {
                  QString characters;
                  if (!m_target || Failed(text.ChangeTypeToString(&characters)))
                      return;
                  for (const QChar character : characters)
                      m_target->TypeUnicodeCharacter(character.unicode());
              });
}

void CSelection::SendKeyMember(const char* member, uint32_t virtualKey, const Variant& extend, const Variant& repeat)
{
    const QString logName = QStringLiteral("CSelection::") + QLatin1String(member);
    const QByteArray name = logName.toLatin1();
    RunMember(this, name.constData(),
              EntryLine(name.constData(), this,
                        QStringLiteral(",extend=\"%1\",repeat=\"%2\"")
                            .arg(SelectionLogValue(extend), SelectionLogValue(repeat))),
              [&] {
                  const uint32_t mask = IsVariantMissing(extend) ? 0u : static_cast<uint32_t>(VariantToMacroInt(extend));
                  const int32_t count = IsVariantMissing(repeat) ? 0 : VariantToMacroInt(repeat);
                  SendKey(virtualKey, ModifiersOfMask(mask), static_cast<uint32_t>(count), SelectionKeyText(virtualKey));
              });
}

void CSelection::SendKey(uint32_t virtualKey, const views::SelectionKeyState& modifiers, uint32_t repeat,
                         const QString& text)
{
    if (!m_target)
        return;
    if (virtualKey == kNoKeyForCharacter) {
        if (!text.isEmpty())
            m_target->SendSelectionCharacter(text.at(0).unicode());
        return;
    }
    m_target->SendSelectionKey(virtualKey, repeat, modifiers, text);
}

void CSelection::TypeText(const QString& text)
{
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        const uint16_t key = code <= kSelectionKeyByte ? KeyForCharacter(static_cast<uint8_t>(code)) : kNoKeyForCharacter;
        if (key == kNoKeyForCharacter) {
            SendKey(kNoKeyForCharacter, {}, 0, QString(character));
            continue;
        }
        views::SelectionKeyState modifiers;
        modifiers.shift = key & kKeyShiftBit;
        modifiers.ctrl = key & kKeyCtrlBit;
        modifiers.alt = key & kKeyAltBit;
        SendKey(key & kSelectionKeyByte, modifiers, 0, QString(character));
    }
}

void CSelection::Execute(const QString& operation)
{
    RunMember(this, "CSelection::Execute",
              EntryLine("CSelection::Execute", this, QStringLiteral(",tzOperation=\"%1\"").arg(operation)), [&] {
                  const uint32_t command = FindCommand(operation);
                  if (command && m_target)
                      m_target->SendSelectionCommand(command);
              });
}

void CSelection::Toggle(const QString& operation, bool enable)
{
    RunMember(this, "CSelection::Toggle",
              EntryLine("CSelection::Toggle", this,
                        QStringLiteral(",tzOperation=\"%1\",bEnable=%2").arg(operation).arg(enable ? 1 : 0)),
              [&] {
                  const uint32_t command = FindCommand(operation);
                  if (!command || !m_target)
                      return;
                  bool enabled = false;
                  bool checked = false;
                  if (m_target->SelectionCommandState(command, &enabled, &checked) && enabled && checked != enable)
                      m_target->SendSelectionCommand(command);
              });
}

bool CSelection::ImportText(const QString& fileName)
{
    return RunMember(this, "CSelection::ImportText",
                     EntryLine("CSelection::ImportText", this, QStringLiteral(",lpszFilename=\"%1\"").arg(fileName)),
                     [&] {
                         QFile file(fileName);
                         if (!file.open(QIODevice::ReadOnly)) {
                             ErrorBox("%s", file.errorString().toLocal8Bit().constData());
                             return false;
                         }
                         while (!file.atEnd()) {
                             QByteArray line = file.readLine();
                             if (line.endsWith('\n'))
                                 line.chop(1);
                             if (!line.isEmpty())
                                 TypeText(QString::fromLocal8Bit(line));
                         }
                         return true;
                     });
}

void CSelection::RegisterCommand(uint32_t command, const QString& name)
{
    m_commands.try_emplace(command, name);
}

QString CSelection::GetCommandName(uint32_t command) const
{
    const auto found = m_commands.find(command);
    return found == m_commands.end() ? QString() : found->second;
}

uint32_t CSelection::FindCommand(const QString& name) const
{
    for (const auto& [command, registered] : m_commands) {
        if (registered.compare(name, Qt::CaseInsensitive) == 0)
            return command;
    }
    return 0;
}

int32_t CSelection::RecordKey(const QString& objectPrefix, uint32_t virtualKey, uint32_t repeat, uint32_t keyFlags,
                              const views::SelectionKeyState& state)
{
    const QString statement = SelectionKeyStatement(objectPrefix, virtualKey, repeat, keyFlags, state);
    return statement.isEmpty() ? kMacroOk : RecordMacroLine(statement);
}

int32_t CSelection::RecordCommand(uint32_t command, bool toggle, bool enable)
{
    const QString name = GetCommandName(command);
    if (name.isEmpty())
        return kMacroDoesNotExist;
    RecordMacroLine(toggle ? cmd::ToggleLineFor(name, enable) : cmd::ExecuteLineFor(name));
    return kMacroOk;
}

void CSelection::Detach()
{
    m_target = nullptr;
    Release();
}

} // namespace orvia::macros
