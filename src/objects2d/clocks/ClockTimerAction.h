#pragma once

// CClockTimerAction: one of the twelve bindings of a clock or timer: which
// key combination and which GPI input run action number 0..11 ("Start" to
// "Toggle Anim") on that clock. Bindings are stored in the clock/timer
// record and, packed into 32 bits, as the message's default bindings.
//
// Packed form: bits 0-15 key, 16-23 the GPI number's low byte (signed:
// 0xFF is -1), 24-27 the extra code, 28 shift, 29 ctrl, 30 alt.

#include <cstdint>
#include <string>

class CArchive;

namespace orvia {

class CClockTimerAction
{
public:
    static constexpr int32_t kActionCount = 12;
    static constexpr uint32_t kRecordVersion = 2;

    enum Number : int32_t {
        kStart = 0,
        kStop = 1,
        kToggleStart = 2,
        kSplit = 3,
        kToggleSplit = 4,
        kReset = 5,
        kShow = 6,
        kHide = 7,
        kToggleShow = 8,
        kAnimIn = 9,
        kAnimOut = 10,
        kToggleAnim = 11,
    };

    // Key text styles of GetKeyText.
    enum KeyTextStyle : int32_t {
        kKeyOnly = 0,
        kLetters = 1,
        kWords = 2,
    };

    explicit CClockTimerAction(int32_t action = 0);
    CClockTimerAction(const CClockTimerAction& other);
    CClockTimerAction& operator=(const CClockTimerAction& other);
    ~CClockTimerAction();

    // Key and modifiers 0, no GPI (the extra code is kept).
    void Clear();
    void SetKey(uint16_t key, bool ctrl, bool alt, bool shift);
    bool IsKey(uint16_t key, bool ctrl, bool alt, bool shift) const;
    // The key's name (at most 32 characters) after the modifiers in `style`.
    std::string GetKeyText(int32_t style) const;

    uint32_t Pack() const;
    void Unpack(uint32_t packed);

    // Sets the GPI number and registers its input ("0" when none).
    void SetGpi(int32_t gpi);
    // Forgets the GPI: the manager's pin (when it has one) loses its owner
    // record and becomes unassigned.
    void ReleaseGpi();

    void Serialize(CArchive& ar);

    int32_t GetAction() const { return m_action; }
    uint16_t GetKey() const { return m_key; }
    bool HasCtrl() const { return m_ctrl != 0; }
    bool HasAlt() const { return m_alt != 0; }
    bool HasShift() const { return m_shift != 0; }
    int32_t GetGpi() const { return m_gpi; }
    uintptr_t GetGpiInput() const { return m_gpiInput; }
    int32_t GetExtraCode() const { return m_extraCode; }
    void SetExtraCode(int32_t code) { m_extraCode = code & 0xF; }

    std::string GetName() const { return Name(m_action); }
    // "Start" ... "Toggle Anim"; "" for other numbers.
    static std::string Name(int32_t action);
    // "_Timer <name>": the message property of the action's default binding.
    static std::string GetPropertyName(int32_t action);
    // The system's name of a key code (scan code, extended flag in bit 8).
    static std::string KeyName(uint16_t key);
    // The input handle of a GPI number on the board hardware (0: none):
    // boards 0..3 of 8 pins from number 1, pin mode 2 and not busy.
    static uintptr_t RegisterClockTimerGpi(int32_t gpi);
    // Board and pin of a GPI number; false outside the 32 inputs.
    static bool GpiBoardPin(int32_t gpi, int32_t* board, int32_t* pin);

private:
    int32_t m_action = 0;
    uint16_t m_key = 0;
    uint8_t m_ctrl = 0;
    uint8_t m_alt = 0;
    uint8_t m_shift = 0;
    int32_t m_gpi = -1;
    uintptr_t m_gpiInput = 0;
    int32_t m_extraCode = 0;
};

} // namespace orvia
