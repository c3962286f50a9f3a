#pragma once

// TypeOnState: the reveal record of a Type On text. The template's editor
// keeps one for the template's own text; each render unit of the text
// manager keeps one for the text it shows. The template fills it from its
// paragraph (C3DTemplate::FillTypeOnState): one reveal step per glyph shown
// in turn, the visibility of each step, the step reached at each paragraph
// end but the last, and each glyph's character with its step. The reveal
// (C3DTemplateEditor::RevealTypeOn) writes the visibilities and hands them
// to the characters; the pause test reads the paragraph ends.

#include <cstdint>
#include <map>
#include <vector>

class CCharacterPrimitive;

struct TypeOnState
{
    static constexpr int32_t kUnsetFrame = -1;

    // The paragraph ends reveal waits at (the offset count).
    int32_t OffsetCount() const { return static_cast<int32_t>(paragraphEnds.size()); }
    // Empties the record as a new text starts it.
    void Clear()
    {
        typeOnCount = 0;
        visibility.clear();
        paragraphEnds.clear();
        characters.clear();
        startFrame = kUnsetFrame;
        finished = false;
    }

    int32_t typeOnCount = 0;
    std::vector<double> visibility;
    // Entry i: the reveal index reached when typing meets paragraph end i.
    std::vector<int32_t> paragraphEnds;
    // Each glyph's character and its reveal index.
    std::map<CCharacterPrimitive*, int32_t> characters;
    int32_t startFrame = kUnsetFrame;
    bool finished = false;
};
