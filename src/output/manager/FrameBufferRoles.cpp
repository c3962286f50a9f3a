#include "output/manager/FrameBufferRoles.h"

namespace orvia {

int32_t StripRoleFlags(int32_t role)
{
    return role & kRoleBits;
}

bool IsAirRole(int32_t role)
{
    const int32_t stripped = StripRoleFlags(role);
    return stripped == kRoleAir || stripped == kRole3D || stripped == kRole3DLeft;
}

bool IsPreviewRole(int32_t role)
{
    return StripRoleFlags(role) == kRolePreview;
}

bool IsSdChannelRole(int32_t role)
{
    return StripRoleFlags(role) == kRoleSdChannel;
}

int32_t GetRoleFlags(int32_t role)
{
    return static_cast<int32_t>((static_cast<uint32_t>(role) >> kRoleFlagsShift) & kRoleFlagBits);
}

bool IsRoleRecreate(int32_t role)
{
    return role < 0;
}

bool IsOutputRole(int32_t role)
{
    const int32_t stripped = StripRoleFlags(role);
    return IsAirRole(stripped) || stripped == kRole3DRight;
}

bool IsRoleFlagged(int32_t role)
{
    return GetRoleFlags(role) != 0;
}

bool IsDownstreamRole(int32_t role)
{
    return (role & kRoleDownstream) != 0;
}

void FrameBufferRoleToString(int32_t role, QString& text)
{
    switch (StripRoleFlags(role)) {
    case kRoleUnused: text = QStringLiteral("UNUSED"); break;
    case kRoleAir: text = QStringLiteral("AIR"); break;
    case kRolePreview: text = QStringLiteral("PREVIEW"); break;
    case kRole3D: text = QStringLiteral("3D"); break;
    case kRole3DLeft: text = QStringLiteral("3D_LEFT"); break;
    case kRole3DRight: text = QStringLiteral("3D_RIGHT"); break;
    default: break;
    }
    if (IsDownstreamRole(role))
        text += QStringLiteral(" DOWNSTREAM");
}

QString FrameBufferRoleText(int32_t role)
{
    QString text;
    FrameBufferRoleToString(role, text);
    return text;
}

int32_t FrameBufferRoleFromString(const QString& text)
{
    if (text == QStringLiteral("UNUSED"))
        return kRoleUnused;
    // Prefixes in this order, with these lengths. The first three characters
    // are compared with the two-character "3D", so only "3D" alone is role 4
    // and "3D DOWNSTREAM" has no role: stored texts are read exactly so.
    int32_t role = kRoleNone;
    if (text.left(3) == QStringLiteral("AIR"))
        role = kRoleAir;
    else if (text.left(7) == QStringLiteral("PREVIEW"))
        role = kRolePreview;
    else if (text.left(3) == QStringLiteral("3D"))
        role = kRole3D;
    else if (text.left(7) == QStringLiteral("3D_LEFT"))
        role = kRole3DLeft;
    else if (text.left(8) == QStringLiteral("3D_RIGHT"))
        role = kRole3DRight;
    if (text.right(10) == QStringLiteral("DOWNSTREAM"))
        role += kRoleDownstream;
    return role;
}

} // namespace orvia
