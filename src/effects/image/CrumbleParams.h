#pragma once

// CCrumbleParams: the Crumble grid of pieces and how they fall: all at
// once, or behind a front from direction 0 LTop ... 8 RBottom when
// progressive. Fade on, ease out over 30% of the effect by default. Record:
// version 1, rows, columns, progressive, direction; a stored grid is kept
// within 1 to 60 each (the dialog's range).

#include "effects/image/EffectParams2D.h"

namespace orvia {

class CCrumbleParams : public CEffectParams2D
{
public:
    static constexpr int32_t kOwnVersion = 1;
    static constexpr int32_t kMaxCount = 60;
    static constexpr int32_t kEaseOut = 4;
    static constexpr double kEaseShare = 0.3;

    CCrumbleParams();
    std::unique_ptr<CEffectParams2D> Clone() const override { return std::make_unique<CCrumbleParams>(*this); }

    int32_t m_nDirection = 1;
    int32_t m_bProgressive = 0;
    int32_t m_nRows = 30;
    int32_t m_nColumns = 30;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
