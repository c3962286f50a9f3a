#pragma once

// BidiParagraph: the bidirectional analysis of one paragraph after the
// Unicode Bidirectional Algorithm, as GNU FriBidi implements it with its own
// character data: the paragraph direction (P2-P3, skipping isolates, where
// the text chooses it), explicit embeddings, overrides and isolates
// (X1-X10), weak types, bracket pairs and the other neutrals (W1-W7, N0-N2),
// implicit levels (I1-I2) and the line rules: separators and white space
// back to the paragraph level (L1) and the display order (L2).
//
// Positions are those of the code points given. The explicit controls and
// boundary neutrals (rule X9) keep a position and a level, so that callers
// can lay them out as the zero-width characters they are.
//
// Both the rich text layout and the text window rows order their text
// through this class; nothing here is shared between threads. A paragraph
// can be analysed again (Analyse) into the buffers it holds, and the line
// queries have forms that fill a caller's vector, so that a row laid out
// again allocates nothing once its buffers have grown; the library's working
// buffers are kept per thread. Text without right-to-left letters, Arabic
// digits or explicit controls in a left-to-right paragraph is all at level 0
// and is not handed to the library at all.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia {

class BidiParagraph
{
public:
    enum class Direction : uint8_t
    {
        LeftToRight,
        RightToLeft,
        FirstStrong,   // the first strong character outside isolates; none: the fallback level
    };

    BidiParagraph() = default;
    BidiParagraph(const char32_t* text, size_t count, Direction direction, uint8_t fallbackLevel = 0);
    // Analyses another paragraph into this one's buffers.
    void Analyse(const char32_t* text, size_t count, Direction direction, uint8_t fallbackLevel = 0);

    size_t Size() const { return m_types.size(); }
    // 0 left to right, 1 right to left.
    uint8_t BaseLevel() const { return m_baseLevel; }
    // The levels of the paragraph as one line, before the line end is reset.
    const std::vector<uint8_t>& Levels() const { return m_levels; }

    // Strong letters: L, R and AL (including the marks LRM, RLM, ALM).
    bool IsStrongLetter(size_t i) const;
    // White space or a segment separator (tab).
    bool IsSpaceOrTab(size_t i) const;
    // Explicit embedding, override, pop and boundary neutrals: characters
    // that rule X9 takes out of the resolution (isolate controls stay).
    bool IsRemovedByX9(size_t i) const;

    // The levels of the line [begin, end) after rule L1 (white space and
    // isolate controls at the line end back to the paragraph level).
    std::vector<uint8_t> LineLevels(size_t begin, size_t end) const;
    void LineLevels(size_t begin, size_t end, std::vector<uint8_t>& out) const;
    // Rule L2 on the line [begin, end): positions (from `begin`) left to right.
    std::vector<int32_t> VisualOrder(size_t begin, size_t end) const;
    // Rule L2 on a line cut into runs of one level each (logical order): the
    // run indices from left to right.
    static std::vector<int32_t> VisualOrderOfRuns(const std::vector<uint8_t>& runLevels);
    static void VisualOrderOfRuns(const std::vector<uint8_t>& runLevels, std::vector<int32_t>& out);

    // The character shown in place of `c` at an odd level (the mirrored
    // parenthesis), or `c` itself.
    static char32_t Mirrored(char32_t c);

private:
    std::vector<uint32_t> m_types;   // FriBidi character types
    std::vector<uint8_t> m_levels;
    uint8_t m_baseLevel = 0;
    bool m_allLevelZero = true;   // every level is 0 (and so is the base level)
};

} // namespace orvia
