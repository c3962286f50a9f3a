#pragma once

// CStillWriter: writes shown frames as PNG stills with their alpha channel
// (the key), upright and straight, not premultiplied: "<prefix>%06d.png" with
// the frame number. `every` > 1 keeps one frame in that many; `limit` > 0
// ends after that many stills.

#include "output/virtual/OutputFrameSink.h"

#include <string>

namespace orvia {

class CStillWriter : public IOutputFrameSink
{
public:
    CStillWriter(std::string prefix, int32_t every = 1, int32_t limit = 0);

    bool WriteFrame(const OutputFrame& frame) override;
    bool Finish() override { return m_error.isEmpty(); }
    QString LastError() const override { return m_error; }
    int32_t GetWrittenCount() const { return m_written; }
    // The path of the still of `frame`.
    std::string PathOf(int32_t frame) const;

private:
    std::string m_prefix;
    int32_t m_every = 1;
    int32_t m_limit = 0;
    int64_t m_seen = 0;
    int32_t m_written = 0;
    QString m_error;
};

} // namespace orvia
