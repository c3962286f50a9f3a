#pragma once

// CCutHingeParams: the Hinge cut's edge it swings about (0 "Left", 1 "Top",
// 2 "Right", 3 "Bottom"; default Left), fade flag and orientation (0
// "Inward", 1 "Outward", the default). Its description is the edge's word
// followed by ", Inward" or ", Outward"; parsing takes the part before the
// first of ";,-" as the edge and the rest as the orientation, either of
// which may match alone. Its record after the base one: version 1,
// direction, fade, orientation; registry "FADE %s", "DIRECTION %s",
// "ORIENTATION %s".

#include "effects/cuts/CutDirectedParams.h"

namespace orvia {

class CCutHingeParams : public CCutDirectedParams
{
public:
    static constexpr int32_t kDefaultDirection = 0;
    static constexpr int32_t kInward = 0;
    static constexpr int32_t kOutward = 1;
    CCutHingeParams();
    std::unique_ptr<CCutEffectParams> Clone() const override { return std::make_unique<CCutHingeParams>(*this); }
    void CopyFrom(const CCutEffectParams& source) override;
    QString Describe(int32_t direction) const override { return Describe(direction, m_nOrientation); }
    QString Describe(int32_t direction, int32_t orientation) const;
    QString GetDescription() const override { return Describe(m_nDirection, m_nOrientation); }
    bool ParseDescription(const QString& text) override;
    void LoadSettings(const RegKey& key, const QString& suffix) override;
    void StoreSettings(RegKey& key, const QString& suffix) const override;

    int32_t m_nOrientation = kOutward;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
