#pragma once

// CCutWipeParams: the Wipe cut's side it starts from (0 "Left", 1 "Top",
// 2 "Right", 3 "Bottom"; default Right), the width of its soft edge in
// percent of the picture's extent along the wipe (default 15) and its fade
// flag. Its record after the base one: version 1, direction, size; the fade
// flag is not stored (a record read back keeps its own). Registry "SIZE %s",
// "FADE %s", "DIRECTION %s". A negative stored size reads as 0.

#include "effects/cuts/CutDirectedParams.h"

namespace orvia {

class CCutWipeParams : public CCutDirectedParams
{
public:
    static constexpr int32_t kOwnVersion = 1; // the kind's record after the base one
    static constexpr int32_t kDefaultDirection = 2;
    static constexpr int32_t kDefaultSize = 15;
    CCutWipeParams();
    std::unique_ptr<CCutEffectParams> Clone() const override { return std::make_unique<CCutWipeParams>(*this); }
    void CopyFrom(const CCutEffectParams& source) override;
    void LoadSettings(const RegKey& key, const QString& suffix) override;
    void StoreSettings(RegKey& key, const QString& suffix) const override;

    int32_t m_nSize = kDefaultSize;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
