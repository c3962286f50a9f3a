#pragma once

// The role word of an output: bits 0 to 14 and 16 to 30 are the role
// (0 "UNUSED", 1 "AIR", 2 "PREVIEW", 4 "3D", 5 "3D_LEFT", 6 "3D_RIGHT",
// 7 none, 8 a channel of the older SD boards), bit 15 (0x8000) the
// DOWNSTREAM flag, bit 31 asks that the output's frame buffer be made again.
// The text form is what the settings store under "USE"; its parsing compares
// prefixes in a fixed order, which is part of the stored format.

#include <QString>

#include <array>
#include <cstdint>

namespace orvia {

inline constexpr int32_t kRoleUnused = 0;
inline constexpr int32_t kRoleAir = 1;
inline constexpr int32_t kRolePreview = 2;
inline constexpr int32_t kRole3D = 4;
inline constexpr int32_t kRole3DLeft = 5;
inline constexpr int32_t kRole3DRight = 6;
inline constexpr int32_t kRoleNone = 7;
inline constexpr int32_t kRoleSdChannel = 8;
inline constexpr int32_t kRoleDownstream = 0x8000;
// Asks that the output's frame buffer be made again (the sign bit).
inline constexpr uint32_t kRoleRecreate = 0x80000000u;
// The role's own bits: all but the two flags.
inline constexpr int32_t kRoleBits = 0x7FFF7FFF;
// GetRoleFlags: the word shifted down by kRoleFlagsShift, these bits kept.
inline constexpr int32_t kRoleFlagsShift = 15;
inline constexpr uint32_t kRoleFlagBits = 0x1FF01u;

int32_t StripRoleFlags(int32_t role);
// 1, 4 or 5 (the right eye is not counted).
bool IsAirRole(int32_t role);
bool IsPreviewRole(int32_t role);
bool IsSdChannelRole(int32_t role);
// Bit 0 the DOWNSTREAM flag, bits 8 to 16 the role's bits 23 to 31.
int32_t GetRoleFlags(int32_t role);
bool IsRoleRecreate(int32_t role);
bool IsDownstreamRole(int32_t role);
// The role's text, then " DOWNSTREAM" when bit 15 is set; a role without a
// text leaves `text` as it was (only " DOWNSTREAM" may be appended).
void FrameBufferRoleToString(int32_t role, QString& text);
QString FrameBufferRoleText(int32_t role);
int32_t FrameBufferRoleFromString(const QString& text);

// The roles as the hardware sheet edits them: one entry per board index 0 to
// 7, its role word and its slot within its group (outputs 0-1, previews 0-1,
// video inputs 0-3; -1 none). The frame-buffer manager keeps the same pair
// (role and channel) per output.
struct BoardSetupEntry
{
    int32_t role = kRoleUnused;
    int32_t slot = -1;
};
using BoardRoleTable = std::array<BoardSetupEntry, 8>;

// The output roles: AIR, 3D, 3D_LEFT and 3D_RIGHT.
bool IsOutputRole(int32_t role);
// The DOWNSTREAM flag or any of bits 23 to 31 is set.
bool IsRoleFlagged(int32_t role);

// A board's capability word, as the outputs page reads it.
inline constexpr uint32_t kBoardCanOutput = 0x1;
inline constexpr uint32_t kBoardCanPreview = 0x2;
inline constexpr uint32_t kBoardStereoAlone = 0x100;
inline constexpr uint32_t kBoardStereoEye = 0x200;
inline constexpr uint32_t kBoardFillKeyOut = 0x10000;
inline constexpr uint32_t kBoardFillOnlyOut = 0x20000;
inline constexpr uint32_t kBoardKeyedInput = 0x40000;
inline constexpr uint32_t kBoardFillOnlyInput = 0x80000;

} // namespace orvia
