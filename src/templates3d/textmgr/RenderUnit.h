#pragma once

// ThreeDRenderUnit: one batch of a 3D template's characters that the 3D
// text manager (C3DTextMgr) places, moves and draws as a whole: every
// character of the template's text at the moment the unit was made, the
// commands embedded in that text (each filed under the rectangle of its own
// character, the whole unit's for character -1), the unit's extent (world
// units, relative to its position) and position (its own units: world =
// position x scale), its scale factors, the editor's clip planes as they
// were, an optional type-on record, its loop state and its flags.
//
// Ownership: a static unit (made by the manager's Load) shows the
// template's own characters; any other unit holds one reference to each of
// its characters' nodes until it is released, so a character the template
// lets go of meanwhile stays alive as long as the unit shows it. The
// commands belong to the unit.
//
// Threads: touched only under the manager's lock.

#include "templates3d/textmgr/RectD.h"
#include "templates3d/textmgr/TextCommand.h"
#include "templates3d/textmgr/TypeOnState.h"
#include "templates3d/textmgr/UnitBackgrounds.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class C3DTemplate;
class CCharacterPrimitive;
class CNode;
class ThreeDTemplateVBO;

class ThreeDRenderUnit
{
public:
    // Loop states.
    static constexpr int32_t kInLoop = 0;
    static constexpr int32_t kOneMorePass = 1;
    static constexpr int32_t kRunsOnce = 2;
    // Flag bits: drawn, and taken into the template's buffer.
    static constexpr int32_t kShown = 0x1;
    static constexpr int32_t kInBuffer = 0x2;
    static constexpr uint32_t kUnsetFrame = 0xFFFFFFFFu;
    // The character code never drawn (a carriage return).
    static constexpr int32_t kCarriageReturn = 13;

    // Commands ordered by the top, left, bottom and right of their rectangle.
    struct CommandOrder
    {
        bool operator()(const RectD& a, const RectD& b) const;
    };
    using CommandMap = std::multimap<RectD, std::unique_ptr<CTextCommand>, CommandOrder>;

    ThreeDRenderUnit() = default;
    ~ThreeDRenderUnit();
    ThreeDRenderUnit(const ThreeDRenderUnit&) = delete;
    ThreeDRenderUnit& operator=(const ThreeDRenderUnit&) = delete;

    // Takes the characters (in text order) of the template's text; a unit
    // that is not static takes a reference to each character's node.
    void FillFromCharacters(const std::vector<CCharacterPrimitive*>& characters);
    // Lets go of the node references a non-static unit holds; the list empties.
    void ReleaseCharacters();
    // The list empties; the nodes whose references the unit held are the
    // caller's to release (none for a static unit).
    std::vector<CNode*> DetachCharacters();
    const std::vector<CCharacterPrimitive*>& Characters() const { return m_characters; }
    // The boxes behind the text (made with the characters, grown by the
    // margins).
    UnitBackgrounds& Backgrounds() { return m_backgrounds; }

    // The extent, at the current position (x sx, y sy) with `offset`.
    RectD GetExtent(bool offset) const;
    // The extent along the motion axis.
    double LengthAlong(bool xAxis) const { return xAxis ? m_rcExtent.Width() : m_rcExtent.Height(); }
    // Files a command under its rectangle (equal rectangles allowed).
    void AttachCommand(const RectD& rectangle, std::unique_ptr<CTextCommand> command);
    CommandMap& Commands() { return m_commands; }
    const CommandMap& Commands() const { return m_commands; }

    // Draws the backgrounds and then the characters at the unit's position
    // (in the template's space); with the template's stencil edges, a
    // character that overlaps an earlier one is drawn with those it overlaps
    // in three passes first (fill, outline, then both with colour writes
    // off), the others once: characters hidden by a
    // type-on, carriage returns and, when `window` is given, characters
    // wholly outside it are left out. 0x80004003 without a template.
    int32_t Draw(C3DTemplate* owner, int32_t frame, int32_t field, const RectD* window);
    // Only the backgrounds, at the unit's position (the template's buffer
    // draws the characters).
    void DrawBackgroundsAt(C3DTemplate* owner, int32_t frame, int32_t field);
    // A number no other unit of the process has had.
    uint64_t GetSerial() const { return m_serial; }

    // ---- the manager's fields ----
    bool m_bStatic = true;
    std::array<double, 2> m_ptPos{0.0, 0.0};
    std::array<double, 2> m_ptFirstFieldPos{0.0, 0.0};
    RectD m_rcExtent;
    uint32_t m_nStartFrame = kUnsetFrame;
    std::unique_ptr<TypeOnState> m_pTypeOn;
    double m_dScaleX = 1.0;
    double m_dScaleY = 1.0;
    int32_t m_nLoopState = kRunsOnce;
    bool m_bVisible = true;
    std::array<double, 3> m_bkgMargins{0.0, 0.0, 0.0};
    int32_t m_nUpdateKind = 0;
    int32_t m_nFlags = kShown | kInBuffer;
    std::array<std::array<double, 4>, 4> m_clipPlanes{};
    // The template's buffer prepared ahead for a held update (its arrays
    // filled, not uploaded); the template takes it when the unit is shown.
    std::unique_ptr<ThreeDTemplateVBO> m_pVBO;

private:
    void DrawBackgrounds(C3DTemplate* owner, int32_t frame, int32_t field);
    // The characters' nodes in index order with the passes; E_FAIL at the
    // first that fails.
    static int32_t DrawNodes(C3DTemplate* owner, const std::map<int32_t, CNode*>& nodes, int32_t frame,
                             int32_t field, uint32_t passes);

    static uint64_t NextSerial();

    uint64_t m_serial = NextSerial();
    std::vector<CCharacterPrimitive*> m_characters;
    bool m_holdsReferences = false;
    CommandMap m_commands;
    UnitBackgrounds m_backgrounds;
};
