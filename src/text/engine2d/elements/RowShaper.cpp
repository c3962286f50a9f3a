#include "text/engine2d/elements/RowShaper.h"

#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/richtext/BidiParagraph.h"

#include <cmath>
#include <string>

namespace orvia::engine2d {

namespace {

const CMyCharObj* AsChar(const CMyElementObj* e)
{
    return e->Kind() == kElementCharacter ? static_cast<const CMyCharObj*>(e) : nullptr;
}

// Characters shaped in runs: not tabs and not controls.
bool Shapeable(const CMyCharObj* c)
{
    return c && c->Code() >= 0x20 && c->Code() != 0x7F;
}

// The character the bidirectional algorithm sees for an element.
char32_t BidiCodeOf(const CMyElementObj* e)
{
    const CMyCharObj* c = AsChar(e);
    return c ? c->Code() : U'\uFFFC';   // an embedded object counts as the object replacement character
}

float AdvanceOf(const CMyElementObj* e)
{
    const CMyCharObj* c = AsChar(e);
    return c ? c->Advance() : static_cast<float>(e->Width());
}

bool IsDigitCode(char32_t code)
{
    return (code >= U'0' && code <= U'9') || (code >= 0x660 && code <= 0x669) || (code >= 0x6F0 && code <= 0x6F9);
}

// How far into the segment that starts at `first` (up to the next tab) the
// point lies that a stop of that justification aligns with.
float SegmentAnchor(const std::vector<CMyElementObj*>& elements, size_t first, int32_t justification)
{
    if (justification == CRowTab::kTabNone || justification == CRowTab::kTabLeft)
        return 0.0f;
    size_t end = first;
    while (end < elements.size()) {
        const CMyCharObj* c = AsChar(elements[end]);
        if (c && c->Code() == U'\t')
            break;
        ++end;
    }
    float width = 0.0f;
    for (size_t i = first; i < end; ++i)
        width += AdvanceOf(elements[i]);
    switch (justification) {
    case CRowTab::kTabCentre:
        return width / 2.0f;
    case CRowTab::kTabNumeric: {
        float pen = 0.0f;
        float lastDigitEnd = -1.0f;
        for (size_t i = first; i < end; ++i) {
            pen += AdvanceOf(elements[i]);
            const CMyCharObj* c = AsChar(elements[i]);
            if (c && IsDigitCode(c->Code()))
                lastDigitEnd = pen;
        }
        return lastDigitEnd >= 0.0f ? lastDigitEnd : width;
    }
    case CRowTab::kTabDecimal:
        for (char32_t separator : {U'.', U','}) {
            float pen = 0.0f;
            for (size_t i = first; i < end; ++i) {
                const CMyCharObj* c = AsChar(elements[i]);
                if (c && c->Code() == separator)
                    return pen;
                pen += AdvanceOf(elements[i]);
            }
        }
        return width;
    default:   // right
        return width;
    }
}

// The shaper's working buffers of this thread.
struct RowShaperScratch
{
    std::u32string codes;                  // the row's codes for the bidirectional algorithm
    BidiParagraph bidi;
    std::u32string run;                    // one run's codes
    std::vector<TextMeasurer::CharMetrics> shaped;
    std::vector<uint8_t> levels;           // Shape's levels when the caller keeps none
    std::vector<size_t> runStart;
    std::vector<uint8_t> runLevels;
    std::vector<int32_t> runOrder;
};

RowShaperScratch& RowShaperScratchOfThread()
{
    thread_local RowShaperScratch scratch;
    return scratch;
}

} // namespace

void RowShaper::Shape(CMyDisplayData& data, const std::vector<CMyElementObj*>& elements)
{
    Shape(data, elements, RowShaperScratchOfThread().levels);
}

void RowShaper::Shape(CMyDisplayData& data, const std::vector<CMyElementObj*>& elements, std::vector<uint8_t>& levels,
                      uint8_t* baseLevelOut)
{
    RowShaperScratch& scratch = RowShaperScratchOfThread();
    const size_t n = elements.size();
    std::u32string& codes = scratch.codes;
    codes.resize(n);
    for (size_t i = 0; i < n; ++i)
        codes[i] = BidiCodeOf(elements[i]);
    // The row takes the direction of its first strong character; without one
    // it follows right-to-left entry. A row is one line: its end is reset.
    BidiParagraph& bidi = scratch.bidi;
    bidi.Analyse(codes.data(), n, BidiParagraph::Direction::FirstStrong,
                 CPelmar2dCGWnd::M_bRightToLeft.load() ? 1 : 0);
    const uint8_t base = bidi.BaseLevel();
    bidi.LineLevels(0, n, levels);
    if (baseLevelOut)
        *baseLevelOut = base;

    TextMeasurer& measurer = data.Measurer();
    size_t i = 0;
    while (i < n) {
        auto* c = elements[i]->Kind() == kElementCharacter ? static_cast<CMyCharObj*>(elements[i]) : nullptr;
        if (!c) {
            ++i;
            continue;
        }
        LOGFONTA font;
        EFFPAR effects;
        data.FontEffectOf(*c, font, effects);
        const TextMeasurer::FontMetrics& fm = measurer.Metrics(font, effects);
        if (!Shapeable(c)) {
            data.ApplyMetrics(*c, measurer.Measure(c->Code(), font, effects), fm, levels[i]);
            ++i;
            continue;
        }
        // The run: same font key, face and level.
        const std::shared_ptr<FontFace> face = measurer.FaceFor(c->Code(), font, effects);
        std::u32string& run = scratch.run;
        run.assign(1, c->Code());
        size_t end = i + 1;
        while (end < n) {
            const CMyCharObj* d = AsChar(elements[end]);
            if (!Shapeable(d) || d->CALFontID() != c->CALFontID() || levels[end] != levels[i])
                break;
            if (measurer.FaceFor(d->Code(), font, effects) != face)
                break;
            run.push_back(d->Code());
            ++end;
        }
        std::vector<TextMeasurer::CharMetrics>& shaped = scratch.shaped;
        measurer.ShapeRun(run, face, font, effects, (levels[i] & 1) != 0, shaped);
        for (size_t k = i; k < end; ++k) {
            auto* d = static_cast<CMyCharObj*>(elements[k]);
            data.ApplyMetrics(*d, shaped[k - i], fm, levels[k]);
            CMyCharObj::Metrics m = d->GetMetrics();
            m.shaped = true;
            d->SetMetrics(m);
        }
        i = end;
    }
}

RowShaper::Placement RowShaper::Place(CMyDisplayData& data, const std::vector<CMyElementObj*>& elements,
                                      const std::vector<CRowTab>& tabs, int32_t tabSpacing)
{
    Placement p;
    Place(data, elements, tabs, tabSpacing, p);
    return p;
}

void RowShaper::Place(CMyDisplayData& data, const std::vector<CMyElementObj*>& elements,
                      const std::vector<CRowTab>& tabs, int32_t tabSpacing, Placement& p)
{
    const size_t n = elements.size();
    p.baseLevel = 0;
    Shape(data, elements, p.levels, &p.baseLevel);
    p.pens.assign(n, 0.0f);
    // Runs of one level, in logical order, then in display order.
    RowShaperScratch& scratch = RowShaperScratchOfThread();
    std::vector<size_t>& runStart = scratch.runStart;
    std::vector<uint8_t>& runLevels = scratch.runLevels;
    runStart.clear();
    runLevels.clear();
    for (size_t i = 0; i < n; ++i) {
        if (i == 0 || p.levels[i] != p.levels[i - 1]) {
            runStart.push_back(i);
            runLevels.push_back(p.levels[i]);
        }
    }
    runStart.push_back(n);
    std::vector<int32_t>& runOrder = scratch.runOrder;
    BidiParagraph::VisualOrderOfRuns(runLevels, runOrder);
    p.visual.clear();
    p.visual.reserve(n);
    for (int32_t r : runOrder) {
        const size_t b = runStart[static_cast<size_t>(r)];
        const size_t e = runStart[static_cast<size_t>(r) + 1];
        if (runLevels[static_cast<size_t>(r)] & 1) {
            for (size_t k = e; k > b; --k)
                p.visual.push_back(static_cast<int32_t>(k - 1));
        } else {
            for (size_t k = b; k < e; ++k)
                p.visual.push_back(static_cast<int32_t>(k));
        }
    }
    const float spacing = static_cast<float>(tabSpacing > 0 ? tabSpacing : CMyDisplayData::kDefaultTabSpacing);
    float pen = 0.0f;
    for (int32_t index : p.visual) {
        CMyElementObj* e = elements[static_cast<size_t>(index)];
        p.pens[static_cast<size_t>(index)] = pen;
        if (e->Kind() != kElementCharacter) {
            pen += static_cast<float>(e->Width());
            continue;
        }
        auto* c = static_cast<CMyCharObj*>(e);
        if (c->Code() == U'\t') {
            const CRowTab* stop = nullptr;
            for (const CRowTab& tab : tabs) {
                if (tab.x > pen) {
                    stop = &tab;
                    break;
                }
            }
            float advance = 0.0f;
            if (!stop) {
                advance = (std::floor(pen / spacing) + 1.0f) * spacing - pen;
            } else {
                const float anchor = p.baseLevel == 0
                    ? SegmentAnchor(elements, static_cast<size_t>(index) + 1, stop->justification)
                    : 0.0f;
                advance = std::max(static_cast<float>(stop->x) - anchor - pen, 0.0f);
            }
            CMyCharObj::Metrics m = c->GetMetrics();
            m.advance = advance;
            c->SetMetrics(m);
        }
        pen += c->Advance();
    }
    p.width = pen;
}

} // namespace orvia::engine2d
