#pragma once

// CMatrixParams: the Matrix tiles (rows: tiles across the width, columns:
// tiles down the height, 1 to 20 each) and how fast they spread (1 to 100).
// Two one-byte flags are stored and do not change the picture. Fade on by
// default. Record: version 1, rows, columns, add rotation (1 byte), random
// (1 byte): the speed is not stored, so a read effect keeps the speed it
// was made with. A stored grid is kept within 1 to 20 each.

#include "effects/image/EffectParams2D.h"

namespace orvia {

class CMatrixParams : public CEffectParams2D
{
public:
    static constexpr int32_t kOwnVersion = 1;
    static constexpr int32_t kMaxCount = 20;

    CMatrixParams();
    std::unique_ptr<CEffectParams2D> Clone() const override { return std::make_unique<CMatrixParams>(*this); }

    int32_t m_nRows = 5;
    int32_t m_nColumns = 5;
    int32_t m_nSpeed = 50;
    bool m_bAddRotation = false;
    bool m_bRandom = false;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
