#include "objects2d/clocks/ClockTimerAction.h"

#include "objects2d/ports/ClockTimerGpi.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/services/ServiceSlot.h"

#include <array>
#include <cstdio>

namespace orvia {

namespace {

constexpr int32_t kFirstGpi = 1;
constexpr int32_t kPinsPerBoard = 8;
constexpr int32_t kBoards = 4;
constexpr int32_t kClockTimerPinMode = 2;
constexpr std::size_t kMaxKeyName = 32;
constexpr uint16_t kExtended = 0x100;

const std::array<const char*, CClockTimerAction::kActionCount> kNames = {
    "Start", "Stop", "Toggle Start", "Split", "Toggle Split", "Reset",
    "Show", "Hide", "Toggle Show", "Anim In", "Anim Out", "Toggle Anim",
};

// Names of the keyboard's scan codes (set 1), as the system gives them.
const char* PlainKeyName(uint8_t scan)
{
    static const std::array<const char*, 0x59> kKeys = {
        nullptr, "Esc", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "=", "Backspace", "Tab",
        "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]", "Enter", "Ctrl", "A", "S",
        "D", "F", "G", "H", "J", "K", "L", ";", "'", "`", "Shift", "\\", "Z", "X", "C", "V",
        "B", "N", "M", ",", ".", "/", "Right Shift", "Num *", "Alt", "Space", "Caps Lock", "F1", "F2", "F3",
        "F4", "F5", "F6", "F7", "F8", "F9", "F10", "Pause", "Scroll Lock", "Num 7", "Num 8", "Num 9", "Num -", "Num 4", "Num 5", "Num 6",
        "Num +", "Num 1", "Num 2", "Num 3", "Num 0", "Num Del", nullptr, nullptr, nullptr, "F11", "F12",
    };
    return scan < kKeys.size() ? kKeys[scan] : nullptr;
}

const char* ExtendedKeyName(uint8_t scan)
{
    switch (scan) {
    case 0x1C: return "Num Enter";
    case 0x1D: return "Right Ctrl";
    case 0x35: return "Num /";
    case 0x37: return "Prnt Scrn";
    case 0x38: return "Right Alt";
    case 0x45: return "Num Lock";
    case 0x47: return "Home";
    case 0x48: return "Up";
    case 0x49: return "Page Up";
    case 0x4B: return "Left";
    case 0x4D: return "Right";
    case 0x4F: return "End";
    case 0x50: return "Down";
    case 0x51: return "Page Down";
    case 0x52: return "Insert";
    case 0x53: return "Delete";
    default: return nullptr;
    }
}

} // namespace

CClockTimerAction::CClockTimerAction(int32_t action) : m_action(action) {}

CClockTimerAction::CClockTimerAction(const CClockTimerAction& other) = default;

CClockTimerAction& CClockTimerAction::operator=(const CClockTimerAction& other) = default;

CClockTimerAction::~CClockTimerAction()
{
    ReleaseGpi();
}

void CClockTimerAction::Clear()
{
    m_key = 0;
    m_ctrl = m_alt = m_shift = 0;
    m_gpi = -1;
    m_gpiInput = 0;
}

void CClockTimerAction::SetKey(uint16_t key, bool ctrl, bool alt, bool shift)
{
    m_key = key;
    m_ctrl = ctrl ? 1 : 0;
    m_alt = alt ? 1 : 0;
    m_shift = shift ? 1 : 0;
}

bool CClockTimerAction::IsKey(uint16_t key, bool ctrl, bool alt, bool shift) const
{
    return m_key == key && HasCtrl() == ctrl && HasAlt() == alt && HasShift() == shift;
}

std::string CClockTimerAction::KeyName(uint16_t key)
{
    const uint8_t scan = static_cast<uint8_t>(key & 0xFF);
    const char* name = (key & kExtended) ? ExtendedKeyName(scan) : PlainKeyName(scan);
    std::string text = name ? name : "";
    if (text.size() > kMaxKeyName)
        text.resize(kMaxKeyName);
    return text;
}

std::string CClockTimerAction::GetKeyText(int32_t style) const
{
    std::string prefix;
    if (style == kLetters) {
        prefix = std::string(HasCtrl() ? "C" : "") + (HasAlt() ? "A" : "") + (HasShift() ? "S" : "");
        if (!prefix.empty())
            prefix += "+";
    } else if (style == kWords) {
        prefix = std::string(HasCtrl() ? "<CTRL> " : "") + (HasAlt() ? "<ALT> " : "") + (HasShift() ? "<SHIFT> " : "");
    }
    return prefix + KeyName(m_key);
}

uint32_t CClockTimerAction::Pack() const
{
    return static_cast<uint32_t>(m_key) | (static_cast<uint32_t>(m_gpi & 0xFF) << 16)
        | (static_cast<uint32_t>(m_extraCode & 0xF) << 24) | (m_shift ? 1u << 28 : 0u) | (m_ctrl ? 1u << 29 : 0u)
        | (m_alt ? 1u << 30 : 0u);
}

void CClockTimerAction::Unpack(uint32_t packed)
{
    m_key = static_cast<uint16_t>(packed & 0xFFFF);
    SetGpi(static_cast<int8_t>((packed >> 16) & 0xFF));
    m_extraCode = static_cast<int32_t>((packed >> 24) & 0xF);
    m_shift = (packed >> 28) & 1;
    m_ctrl = (packed >> 29) & 1;
    m_alt = (packed >> 30) & 1;
}

bool CClockTimerAction::GpiBoardPin(int32_t gpi, int32_t* board, int32_t* pin)
{
    if (gpi < kFirstGpi)
        return false;
    *board = (gpi - kFirstGpi) / kPinsPerBoard;
    *pin = gpi - kFirstGpi - *board * kPinsPerBoard;
    return *board < kBoards && *pin < kPinsPerBoard;
}

uintptr_t CClockTimerAction::RegisterClockTimerGpi(int32_t gpi)
{
    int32_t board = 0;
    int32_t pin = 0;
    IClockTimerGpi* hardware = Service<IClockTimerGpi>();
    if (!hardware || !GpiBoardPin(gpi, &board, &pin))
        return 0;
    if (hardware->GetBoardPinMode(board, pin) != kClockTimerPinMode || hardware->IsBoardPinBusy(board, pin))
        return 0;
    return hardware->WaitForInput(board, pin);
}

void CClockTimerAction::SetGpi(int32_t gpi)
{
    m_gpi = gpi;
    m_gpiInput = RegisterClockTimerGpi(gpi);
}

void CClockTimerAction::ReleaseGpi()
{
    IClockTimerGpi* manager = Service<IClockTimerGpi>();
    if (manager && m_gpi >= 0 && manager->HasPin(m_gpi))
        manager->ReleasePin(m_gpi);
    m_gpi = -1;
    m_gpiInput = 0;
}

std::string CClockTimerAction::Name(int32_t action)
{
    return action >= 0 && action < kActionCount ? kNames[static_cast<std::size_t>(action)] : "";
}

std::string CClockTimerAction::GetPropertyName(int32_t action)
{
    return "_Timer " + Name(action);
}

void CClockTimerAction::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<uint32_t>(m_action) << m_key << m_ctrl << m_alt << m_shift
           << static_cast<uint32_t>(m_gpi) << static_cast<uint32_t>(m_extraCode);
        return;
    }
    const uint32_t version = archive::ReadDword(ar);
    const int32_t action = archive::ReadLong(ar);
    const uint16_t key = archive::ReadValue<uint16_t>(ar);
    const uint8_t ctrl = archive::ReadByte(ar);
    const uint8_t alt = archive::ReadByte(ar);
    const uint8_t shift = archive::ReadByte(ar);
    const int32_t gpi = archive::ReadLong(ar);
    const int32_t extra = version >= 2 ? archive::ReadLong(ar) : 0;
    m_action = action;
    m_key = key;
    m_ctrl = ctrl;
    m_alt = alt;
    m_shift = shift;
    m_extraCode = extra & 0xF;
    SetGpi(gpi);
}

} // namespace orvia
