#pragma once

// CBulletEntries: the bullet list of an auto-spacing group. Each entry is a
// plain group node named after the group's entry base name and its index
// ("Bullet Item 01") under the group's node; its parts are child nodes
// named "Bullet Point 01", "Bullet Bar 01", "Bullet Text 01" and "Bullet Tag
// 01". Image parts (source kind 1) are 2D images loaded from the group's
// source of that part; text parts and plug-in objects come from the canvas
// view, which is not built yet, and are not made.

#include <QString>

#include <cstdint>

class CAutoSpacingPrimitive;
class CNode;

namespace orvia {

class CBulletEntries
{
public:
    enum Role : int32_t {
        kRoleEntry = 2,
        kRolePoint = 3,
        kRoleBar = 4,
        kRoleText = 5,
        kRoleTag = 6,
    };

    explicit CBulletEntries(CAutoSpacingPrimitive& group) : m_group(group) {}

    // The name of a part of `role` for entry `index` ("Bullet Point 03");
    // entries take the group's base name; other roles give "".
    QString GetElementName(int32_t role, int32_t index) const;
    // Entries under the group's node: children named with the base name.
    int32_t GetBulletItemCount() const;
    // Adds an entry with the parts its sources make; null without a scene or
    // at the group's most bullets.
    CNode* AddEntry();

private:
    // An image part of `role` from `source` under `entry`; null when it does not load.
    CNode* AddImagePart(CNode& entry, int32_t role, int32_t index, const QString& source);

    CAutoSpacingPrimitive& m_group;
};

} // namespace orvia
