// The overlay record stream of DrawList.

#include "automation/root/OverlayRecords.h"

#include <bit>
#include <cmath>

namespace orvia::automation {

namespace {

// Words after the kind word, by record kind.
constexpr size_t kPixelRectWords = 4;
constexpr size_t kPixelLineWords = 5;
constexpr size_t kRelativeRectWords = 7;
constexpr size_t kRelativeLineWords = 9;

class WordReader
{
public:
    explicit WordReader(std::span<const uint32_t> words) : m_words(words) {}
    bool Has(size_t count) const { return m_words.size() - m_at >= count; }
    uint32_t Word() { return m_words[m_at++]; }
    int32_t Signed() { return static_cast<int32_t>(Word()); }
    double Double()
    {
        const uint32_t high = Word();
        return COverlayRecords::DoubleOf(high, Word());
    }

private:
    std::span<const uint32_t> m_words;
    size_t m_at = 0;
};

} // namespace

double COverlayRecords::DoubleOf(uint32_t high, uint32_t low)
{
    return std::bit_cast<double>((static_cast<uint64_t>(high) << 32) | low);
}

std::vector<OverlayShape> COverlayRecords::Parse(std::span<const uint32_t> words, int32_t viewHeight)
{
    std::vector<OverlayShape> shapes;
    WordReader in(words);
    if (!in.Has(1))
        return shapes;
    const double h = viewHeight;
    for (int32_t left = in.Signed(); left > 0 && in.Has(1); --left) {
        OverlayShape shape;
        const uint32_t kind = in.Word();
        if (kind == static_cast<uint32_t>(OverlayShape::Kind::kRect) && in.Has(kPixelRectWords)) {
            const double x = in.Signed();
            const double y = in.Signed();
            const double r = in.Signed();
            shape.kind = OverlayShape::Kind::kRect;
            shape.x1 = x - r;
            shape.x2 = x + r;
            shape.y1 = h - y + r;
            shape.y2 = h - y - r;
        } else if (kind == static_cast<uint32_t>(OverlayShape::Kind::kLine) && in.Has(kPixelLineWords)) {
            shape.kind = OverlayShape::Kind::kLine;
            shape.x1 = in.Signed();
            shape.y1 = h - in.Signed();
            shape.x2 = in.Signed();
            shape.y2 = h - in.Signed();
        } else if (kind == static_cast<uint32_t>(OverlayShape::Kind::kRelativeRect) && in.Has(kRelativeRectWords)) {
            const double x = in.Double();
            const double y = in.Double();
            const double s = in.Double();
            shape.kind = OverlayShape::Kind::kRelativeRect;
            shape.x1 = x - s;
            shape.x2 = x + s;
            shape.y1 = y - s;
            shape.y2 = y + s;
        } else if (kind == static_cast<uint32_t>(OverlayShape::Kind::kRelativeLine) && in.Has(kRelativeLineWords)) {
            shape.kind = OverlayShape::Kind::kRelativeLine;
            shape.x1 = in.Double();
            shape.y1 = in.Double();
            shape.x2 = in.Double();
            shape.y2 = in.Double();
        } else {
            break; // another kind, or a record cut off by the end of the stream
        }
        shape.colour = in.Word();
        shapes.push_back(shape);
    }
    return shapes;
}

} // namespace orvia::automation
