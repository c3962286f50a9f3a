// CBlixInterface::ApplyOption: a frame-buffer option and its value as one
// board command. A value outside its option's range, or an option without
// a command, sends nothing and fails.

#include "output/sdboard/BlixInterface.h"

#include <string>

namespace orvia {

namespace {

// The ranges of the valued options.
constexpr int32_t kOptBlankingMax = 63;
constexpr int32_t kOptVerticalMin = 0, kOptVerticalMax = 7;
constexpr int32_t kOptHorizontalMin = -511, kOptHorizontalMax = 511;
constexpr int32_t kOptPhaseMax = 255;
constexpr int32_t kOptResetMin = 6, kOptResetMax = 12;
// The board words options 19 and 20 set on product code 2048.
constexpr uint32_t kOptSsiOn = 0x1000C, kOptSsiOff = 0xC;

// A command with one number field: "\XX\n\\".
std::string OptCommand(const char* opcode, int32_t value)
{
    return std::string("\\") + opcode + "\\" + std::to_string(value) + "\\\\";
}

} // namespace

bool CBlixInterface::SendLineStandard(bool lines576)
{
    if (!SendCommand(lines576 ? "\\S6\\\\\\BE\\\\" : "\\S5\\\\\\BE\\\\"))
        return false;
    if (lines576 != m_lines625) {
        ReleaseFieldMemory();
        m_lines625 = lines576;
        PrepareFieldMemory();
    }
    return true;
}

bool CBlixInterface::ApplyOption(int32_t option, int32_t value)
{
    const int32_t product = GetProductCode();
    switch (option) {
    case 0: return SendCommand("\\VY\\1\\\\");
    case 1: return SendCommand("\\VY\\0\\\\");
    case 2: return SendCommand("\\VB\\1\\\\");
    case 3: return SendCommand("\\VB\\0\\\\");
    case kOption486Lines: return SendLineStandard(false);
    case kOption576Lines: return SendLineStandard(true);
    case 6: return SendCommand("\\VA\\1\\\\");
    case 7: return SendCommand("\\VA\\0\\\\");
    case 8:
    case 9: return SendCommand("\\VI\\\\");
    case 14: return SendCommand("\\VG\\D\\\\");
    case 15: return SendCommand("\\VG\\A\\\\");
    case kOptionBlanking:
        return IsOptionValueIn(value, 0, kOptBlankingMax) && SendCommand(OptCommand("BL", value));
    case 17:
        return IsOptionValueIn(value, kOptVerticalMin, kOptVerticalMax) && SendCommand(OptCommand("V1", value));
    case 18:
        return IsOptionValueIn(value, kOptHorizontalMin, kOptHorizontalMax) && SendCommand(OptCommand("V0", value));
    case 19:
    case 20:
        if (m_board < 0)
            return false;
        if (product == kProductSqueeze)
            return true;
        if (product == kProductSd)
            return m_environment.entries
                   && m_environment.entries->SetSsi(m_board, option == 19 ? kOptSsiOn : kOptSsiOff) != 0;
        if (product == kProductSd64 || product == kProductSd64a)
            return SendCommand(option == 19 ? "\\V4\\0\\\\" : "\\V4\\1\\\\");
        return false;
    case 21: return SendCommand("\\VG\\F\\\\");
    case 22: return SendCommand("\\VG\\R\\\\");
    case 23:
        return IsOptionValueIn(value, 0, kOptPhaseMax)
               && SendCommand("\\VS\\" + std::to_string(value) + "\\I\\\\");
    case 24: return IsOptionValueIn(value, 0, kOptPhaseMax) && SendCommand(OptCommand("VS", value));
    case 25: return IsOptionValueIn(value, kOptResetMin, kOptResetMax) && SendCommand(OptCommand("AR", value));
    case 26:
        if (product != kProductSd64a || !IsOptionValueIn(value, 0, 1))
            return false;
        return SendCommand(value == 0 ? "\\VG\\N\\\\" : "\\VG\\T\\\\");
    default: return false;
    }
}

} // namespace orvia
