#pragma once

// CDetonateParams: the Detonate grid of pieces. Record: version 1, rows,
// columns; a stored grid is kept within 1 to 60 each (the dialog's range).
// An effect's copy of its parameters always has fade on.

#include "effects/image/EffectParams2D.h"

namespace orvia {

class CDetonateParams : public CEffectParams2D
{
public:
    static constexpr int32_t kOwnVersion = 1;
    static constexpr int32_t kMaxCount = 60;
    // A copy (the effect's, from the prototype) has fade on.
    CDetonateParams(const CDetonateParams& other);
    CDetonateParams& operator=(const CDetonateParams&) = default;
    CDetonateParams();
    // A faithful copy (the dialogs' working copies), fade as it is.
    std::unique_ptr<CEffectParams2D> Clone() const override;

    int32_t m_nRows = 18;
    int32_t m_nColumns = 18;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
