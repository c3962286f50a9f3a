#include "gl/CoverageMapReader.h"

#include <algorithm>

namespace orvia {

namespace {

constexpr uint8_t kEscape = 0;
constexpr uint8_t kEndOfLine = 0;
constexpr uint8_t kEndOfMap = 1;
constexpr uint8_t kDelta = 2;

} // namespace

bool CCoverageMapReader::Next(uint8_t* byte)
{
    if (m_position >= m_size) {
        m_ended = true;
        return false;
    }
    *byte = m_map[m_position++];
    return true;
}

void CCoverageMapReader::AddRun(int64_t x, int32_t length, uint8_t coverage, std::vector<CoverageRun>* runs) const
{
    if (coverage == 0 || x > kMaxColumn)
        return;
    if (!runs->empty()) {
        CoverageRun& last = runs->back();
        if (last.coverage == coverage && last.x + last.length == x) {
            last.length += length;
            return;
        }
    }
    runs->push_back(CoverageRun{static_cast<int32_t>(x), length, coverage});
}

bool CCoverageMapReader::ReadLine(int32_t x, std::vector<CoverageRun>* runs)
{
    runs->clear();
    if (m_ended)
        return false;
    int64_t column = x;
    uint8_t count = 0;
    uint8_t value = 0;
    while (Next(&count) && Next(&value)) {
        if (count != kEscape) {
            AddRun(column, count, value, runs);
            column += count;
            continue;
        }
        if (value == kEndOfLine)
            return true;
        if (value == kEndOfMap) {
            m_ended = true;
            return true;
        }
        if (value == kDelta) {
            uint8_t skipped = 0;
            Next(&skipped);
            Next(&skipped);
            continue;
        }
        // An absolute block of `value` pixels, padded to an even length.
        for (uint8_t i = 0; i < value; ++i) {
            uint8_t coverage = 0;
            if (!Next(&coverage))
                return true;
            AddRun(column, 1, coverage, runs);
            ++column;
        }
        if (value % 2 != 0) {
            uint8_t filler = 0;
            Next(&filler);
        }
    }
    m_ended = true;
    return true;
}

bool CCoverageMapReader::SkipLine()
{
    std::vector<CoverageRun> discarded;
    return ReadLine(0, &discarded);
}

} // namespace orvia
