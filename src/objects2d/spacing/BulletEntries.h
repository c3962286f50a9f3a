#pragma once

// CBulletEntries: the bullet list of an auto-spacing group. Each entry is a
// plain group node named after the group's entry base name and its index
// ("Bullet Item 01") under the group's node; its parts are child nodes
// named "Bullet Point 01", "Bullet Bar 01", "Bullet Text 01" and "Bullet Tag
// 01", made in that order. Image parts (source kind 1) are 2D images loaded
// from the group's source of that part; the text (kind 2) and plug-in
// objects (kind 3) come from the canvas view through IBulletPartMaker.
// Parts follow their entry's text: the point left of it, the bar behind it
// at its size, the tag right of it.
//
// A node's region role (2 entry, 3 point, 4 bar, 5 text, 6 tag) is read from
// its name, which the scene's record keeps: an entry's index is the number
// in the last two characters of its name.

#include <QString>

#include <cstdint>
#include <vector>

class CAutoFollowSettings;
class CAutoSpacingPrimitive;
class CNode;

namespace orvia {

class CBulletEntries
{
public:
    enum Role : int32_t {
        kRoleNone = 0,
        kRoleEntry = 2,
        kRolePoint = 3,
        kRoleBar = 4,
        kRoleText = 5,
        kRoleTag = 6,
    };
    // Source kinds.
    enum Kind : int32_t {
        kKindNone = 0,
        kKindImage = 1,
        kKindText = 2,
        kKindPlugin = 3,
    };

    explicit CBulletEntries(CAutoSpacingPrimitive& group) : m_group(group) {}

    // The name of a part of `role` for entry `index` ("Bullet Point 03");
    // entries take the group's base name; other roles give "".
    QString GetElementName(int32_t role, int32_t index) const;
    // The region role of a node, by its name; 0 for any other node.
    int32_t RoleOf(const CNode& node) const;
    // The entries under the group's node, in group order.
    CNode* GetNextEntry(const CNode* after) const;
    int32_t GetBulletItemCount() const;
    // The first child of `entry` with the role; without an entry, of the
    // group's first child.
    CNode* FindElement(int32_t role, const CNode* entry) const;
    // Entries (role 2), or the parts of that role of every entry, in group order.
    std::vector<CNode*> CollectNodesOfRole(int32_t role) const;
    // Adds an entry with the parts its sources make; null without a scene or
    // at the group's most bullets.
    CNode* AddEntry();
    // A new source of the point (3), bar (4) or tag (6) part for every entry:
    // parts are made, reloaded, replaced or removed; the group stores the
    // source and its kind (0 for an empty source). Whether any entry was
    // touched; a source equal but for letter case changes nothing.
    bool SetBulletSource(int32_t role, const QString& source, int32_t kind);
    // Every other bullet text of the group takes the style of `text` (a
    // bullet text node) through the canvas view's part maker. Answers false,
    // as its automation caller expects.
    bool CopyTextStyleToAll(const CNode& text);
    // Every node of `role` that already follows another takes a copy of
    // `settings`, keeping its own reference; when any changed, the group is
    // laid out again. Whether any changed.
    bool ApplyFollowSettingsToRole(int32_t role, const CAutoFollowSettings& settings);

private:
    // A part node, not linked yet; null when it cannot be made.
    CNode* CreateElement(int32_t kind, const QString& source, const QString& name, const CNode* entry);
    // Makes the part of `role` under `entry` with `kind` and `source`, links
    // it and ties it to the entry's text; null when it cannot be made.
    CNode* AddPart(CNode& entry, int32_t role, int32_t index, int32_t kind, const QString& source);
    void FollowText(CNode& part, CNode& entry, int32_t role, int32_t index);
    int32_t ApplyBulletSource(int32_t role, int32_t kind, const QString& oldSource, const QString& newSource);
    // Whether `part` already shows `source` of `kind`.
    bool Shows(CNode& part, int32_t kind, const QString& source);
    void RemovePart(CNode& part);
    static int32_t IndexOf(const CNode& entry);
    static int32_t SlotOf(int32_t role);

    CAutoSpacingPrimitive& m_group;
};

} // namespace orvia
