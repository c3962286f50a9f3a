#pragma once

// C3DFontProxy: the font object of 3D text. Beside the 2D members it keeps
// the extrusion and bevel settings, the 3D spacing and the borders of its
// 3D font-effect record (Font3DEffects.h); every 3D template hands out
// copies. Setters of depth and bevel settings mark the record's change mask.
//
// Differences from a 2D font: Name looks the face up with the character-set
// match first and marks the face as changed; Height marks it too; EdgeCount
// cannot be set; Edge gives a 3D edge object and Border a border object.
//
// Members after the 2D ones: BevelMode, BevelType, CurveSmoothness,
// BevelDepth, CharacterDepth, Kerning3D, Leading3D, Spacing3D, Border,
// BorderCount.

#include "automation/textproxies/FontProxy.h"

namespace orvia::automation {

class C3DFontProxy : public CFontProxy
{
public:
    static constexpr double kMaxSpacing = 999.0;
    static constexpr double kMaxKerning = 999.0;

    // `records` must hold a 3D record (CFontRecords::Copy3D).
    explicit C3DFontProxy(std::shared_ptr<CFontRecords> records);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "C3DFontProxy"; }

    void SetName(const QString& name) override;
    void SetHeight(int32_t height) override;
    void SetEdgeCount(int32_t count) override;
    CDispatchObject* Edge(int32_t index) override;

    int32_t BorderCount();
    void SetBorderCount(int32_t count);
    CDispatchObject* Border(int32_t index);

    // Runs body(3D record) on the records (raises "invalid item" once gone).
    template <class Body>
    auto With3D(const char* member, Body&& body);

protected:
    ~C3DFontProxy() override = default;
};

} // namespace orvia::automation

#include "automation/textproxies/Font3DEffects.h"

template <class Body>
auto orvia::automation::C3DFontProxy::With3D(const char* member, Body&& body)
{
    return RunMember(this, member, EntryLine(member, this), [&] {
        using Result = decltype(body(std::declval<C3DFontEffects&>()));
        if constexpr (std::is_void_v<Result>) {
            m_records->Reach([&](LogFontA&, EFFPAR&, C3DFontEffects* effects) {
                if (effects)
                    body(*effects);
            });
        } else {
            Result result{};
            m_records->Reach([&](LogFontA&, EFFPAR&, C3DFontEffects* effects) {
                if (effects)
                    result = body(*effects);
            });
            return result;
        }
    });
}
