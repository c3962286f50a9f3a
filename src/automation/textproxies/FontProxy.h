#pragma once

// CFontProxy: the automation object of one text style: a font description
// (LOGFONT: face, height, width, weight, italic, underline) and the effect
// record of 2D text (colour, shear, flips, rotation, transparency, softness,
// spacing, texture and six edges). Scripts get one from a text object, the
// active canvas or a node, change its fields, and hand it back to a text's
// Font or push it into the canvas document with Update. Edges come through
// Edge as edge objects (FontEdgeProxy.h), which share the records.
//
// The records are the object's own copies or its source's (FontRecords.h);
// a source that is gone makes every member raise "invalid item".
//
// Texts from scripts never overrun a field: a face name keeps at most 31
// characters and a texture path 254, each with its terminator.
//
// Members, in map order: Name, Height, Width, Italic, Underline, Bold,
// EdgeCount, Edge, Color, ColorIndex, HorizShear, VerticalShear,
// HorizontalFlip, VerticalFlip, RotationAngle, AspectRatio, XYFilter,
// Transparency, Blur, Leading, Kerning, SpaceWidth, DefaultSpaceWidth,
// Update, HasTexture, TexturePath, CharacterData, IsSame, ResetToDefault,
// HasRamp, Weight, Style. (FontProxyMap.cpp holds the table.)

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class EFFPAR;

namespace orvia {
struct LogFontA;
}

namespace orvia::automation {

class CFontRecords;

class CFontProxy : public CDispatchObject
{
public:
    static constexpr int32_t kMaxEdgeCount = 5;
    static constexpr int32_t kBoldWeight = 700;
    static constexpr int32_t kNormalWeight = 400;
    // Weights above this read as bold.
    static constexpr int32_t kBoldThreshold = 600;

    explicit CFontProxy(std::shared_ptr<CFontRecords> records);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CFontProxy"; }

    // The records behind a font object of this family; null for any other object.
    static std::shared_ptr<CFontRecords> RecordsOf(CDispatchObject* object);
    const std::shared_ptr<CFontRecords>& Records() const { return m_records; }

    // ---- the operations 3D fonts change ----
    virtual void SetName(const QString& name);
    virtual void SetHeight(int32_t height);
    virtual int32_t EdgeCount();
    virtual void SetEdgeCount(int32_t count);
    virtual CDispatchObject* Edge(int32_t index);
    void SetStyle(const QString& style);

    QString GetName();
    QString GetStyle();
    void SetBold(bool bold);
    void SetColor(int32_t color);
    int32_t GetColorIndex();
    void SetColorIndex(int32_t index);
    void SetTexturePath(const QString& path);
    int32_t DefaultSpaceWidth();
    void Update();
    bool IsSame(CDispatchObject* other);
    void ResetToDefault();
    // The character `code` in this font and its effects, typed into a
    // scratch text window no scene holds and taken as a character object
    // (rectangle, descent, glyph); null without a canvas view or a glyph
    // (FontProxyCharacter.cpp).
    CDispatchObject* CharacterData(int32_t code);

    // Runs body(font, effects) on the records (raises "invalid item" once
    // their source is gone); the member table's simple fields use it.
    template <class Body>
    auto WithRecords(const char* member, Body&& body);

protected:
    ~CFontProxy() override;

    // How LookUpFace treats character sets (m_lookupFlags): a style counts
    // only in the font's own character set; a style that is taken gives the
    // font its character set. A 2D font uses neither.
    static constexpr uint32_t kLookUpSameCharSet = 1;
    static constexpr uint32_t kLookUpTakeCharSet = 2;

    // Walks the installed styles of `face` (root/InstalledFonts.h): with the
    // style match on, the style of the object's style name sets the font's
    // weight and italic; otherwise the style matching the font's weight and
    // italic becomes the object's style name. True when the face is
    // installed (in the font's character set, when the flags ask for it).
    bool LookUpFace(const std::string& face, LogFontA& font);
    // Copies `name` into the face field, cut to the field.
    static void StoreFaceName(LogFontA& font, const std::string& name);
    static std::string FaceName(const LogFontA& font);

    std::shared_ptr<CFontRecords> m_records;
    std::string m_style;
    bool m_styleMatch = false;
    uint32_t m_lookupFlags = 0;
};

} // namespace orvia::automation

#include "automation/AutomationMember.h"
#include "automation/textproxies/FontRecords.h"

template <class Body>
auto orvia::automation::CFontProxy::WithRecords(const char* member, Body&& body)
{
    return RunMember(this, member, EntryLine(member, this), [&] {
        using Result = decltype(body(std::declval<LogFontA&>(), std::declval<EFFPAR&>()));
        if constexpr (std::is_void_v<Result>) {
            m_records->Reach([&](LogFontA& font, EFFPAR& effects, auto*) { body(font, effects); });
        } else {
            Result result{};
            m_records->Reach([&](LogFontA& font, EFFPAR& effects, auto*) { result = body(font, effects); });
            return result;
        }
    });
}
