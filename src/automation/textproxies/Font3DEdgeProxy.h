#pragma once

// C3DFontEdgeProxy: an edge object of a 3D font (made by Edge) or a border
// object (made by Border). Type and Color read the edge slot as for 2D text
// but cannot be set. A border object also reaches the border's key-framed
// parameters in its 3D font-effect record, per transition and frame:
// colour and alpha of the four corners, blur spread and strength, offset,
// scale and the enabled switch (names without regard to case; "Softness"
// is the border's softness mode). Scripts see ten times the stored
// strength; colours cross as 0x00BBGGRR with each channel 0..1 stored.
//
// Members after the edge's: GetKeyParam, SetKeyParam, SetKeyInterpolation,
// ClearAllKeyParams, ClearAllTransitionKeyParams. Apart from the border's
// "Softness", SetKeyParam and SetKeyInterpolation answer FALSE also after
// a write, and an edge object answers only to "Color".

#include "automation/textproxies/FontEdgeProxy.h"

#include <string>

struct C3DFontEffects;

namespace orvia::automation {

class C3DFontEdgeProxy : public CFontEdgeProxy
{
public:
    static constexpr int32_t kMaxSoftness = 2;

    C3DFontEdgeProxy(std::shared_ptr<CFontRecords> records, int32_t index, bool border);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "C3DFontEdgeProxy"; }

    void SetType(int32_t type) override;
    void SetColor(int32_t color) override;

    Variant GetKeyParam(const QString& param, int32_t frame, const QString& transition);
    bool SetKeyParam(const QString& param, int32_t frame, const QString& transition, const Variant& value);
    bool SetKeyInterpolation(const QString& param, int32_t frame, const QString& transition, int32_t type,
                             int32_t length);
    void ClearAllKeyParams();
    void ClearAllTransitionKeyParams(const QString& transition);

protected:
    ~C3DFontEdgeProxy() override = default;

private:
    // Runs body(3D record) with the records in reach.
    template <class Body>
    void With3D(Body&& body);

    bool m_border;
};

} // namespace orvia::automation
