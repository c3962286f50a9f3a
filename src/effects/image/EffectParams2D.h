#pragma once

// CEffectParams2D: the parameter record every image effect shares (its
// first and last timeline frame, "Enable", "Reverse Play", "Fade" and the
// ease type and time of its keys) with its stored form, version 2:
//
//   offset 0  4  version (2)
//          4  1  enabled      5  1  reversed
//          6  4  start frame 10  4  end frame
//         14  1  fade (version 2 on)
//         15  4  ease type   19  4  ease time (version 2 on)
//
// A record of version 1 leaves fade, ease type and ease time as they were
// (the kind's defaults for a loaded effect). Each kind's record derives
// from it and writes its own version and fields after it; Static uses it
// as it is.

#include <cstdint>
#include <memory>

class CArchive;

namespace orvia {

class CEffectParams2D
{
public:
    static constexpr int32_t kRecordVersion = 2;
    static constexpr int32_t kDefaultEnd = 30;

    CEffectParams2D() = default;
    virtual ~CEffectParams2D() = default;
    CEffectParams2D(const CEffectParams2D&) = default;
    CEffectParams2D& operator=(const CEffectParams2D&) = default;

    virtual std::unique_ptr<CEffectParams2D> Clone() const { return std::make_unique<CEffectParams2D>(*this); }
    // The seven shared fields (the record keeps its own kind).
    void CopyFrom(const CEffectParams2D& source);
    void Serialize(CArchive& ar);

    int32_t m_nStartFrame = 0;
    int32_t m_nEndFrame = kDefaultEnd;
    bool m_bEnabled = true;
    bool m_bReversed = false;
    bool m_bFade = false;
    int32_t m_nEaseType = 0;
    int32_t m_nEaseTime = 0;

protected:
    // The kind's own version and fields after the shared ones.
    virtual void SerializeOwn(CArchive& ar) { (void)ar; }
};

} // namespace orvia
