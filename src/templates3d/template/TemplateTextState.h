#pragma once

// C3DTemplate::TextState: the template's working state of its text beyond
// the stored settings: what the rich text sink collects while a document is
// read (document format, colour runs, embedded objects, character offsets,
// the command chain and the immediate events) and the glyph-node
// bookkeeping (the node made last, the caret's right neighbour, the
// format-comparison and deferred-removal switches). Private to the
// template's own files.

#include "templates3d/template/Template3D.h"
#include "text/richtext/CharFormat.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <utility>

namespace orvia {
class ITemplateTextCommands;
struct RtfEvent;
} // namespace orvia

struct C3DTemplate::TextState
{
    // The four colours of a colour run, by colour kind (0 text, 1 second,
    // 2 third, 3 background); kNoColour for none.
    static constexpr int32_t kNoColour = -1;
    using ColourRun = std::array<int32_t, 4>;
    static constexpr ColourRun kDefaultColourRun{kNoColour, kNoColour, kNoColour, 0};

    // A picture or movie that stands in the text as a placeholder character.
    struct EmbeddedObject
    {
        int32_t kind = 0;        // kEmbeddedPicture or kEmbeddedMovie
        QString path;            // the resolved file, inside its media folder
        double aspect = 1.0;     // width / height
    };
    static constexpr int32_t kEmbeddedPicture = 1;
    static constexpr int32_t kEmbeddedMovie = 2;

    TextState() = default;
    ~TextState();
    TextState(const TextState&) = delete;
    TextState& operator=(const TextState&) = delete;

    // ---- the rich text sink ----
    int32_t rtfDepth = 0;
    orvia::CharFormat2A documentFormat;
    std::map<int32_t, ColourRun> colourRuns;
    std::map<int32_t, EmbeddedObject> embeddedObjects;
    // Character index to the (X, Y) offset in pixels of the x and y commands.
    std::map<int32_t, std::pair<int32_t, int32_t>> charOffsets;
    // The chain of positional commands (owned): the first, then the newest.
    orvia::RtfEvent* commands = nullptr;
    // The cue frame to the event number of immediate event commands.
    std::map<int32_t, int32_t> events;

    // ---- glyph nodes ----
    bool compareFormats = false;
    bool deferNodeRemoval = false;
    CNode* caretRightNode = nullptr;   // not owned
    CNode* lastNewNode = nullptr;      // not owned
    CNode* attachingNode = nullptr;    // not owned; the node AttachCharacter links
    // The template laid its text out into nodes itself (not a stored layout).
    bool laidOutOwnText = false;
    // Glyph characters were made here before the view scale was measured:
    // they keep one world unit per em until it is.
    bool unsizedGlyphs = false;

    // ---- selection and caret (TemplateSelection.cpp) ----
    // While set, no selection or caret operation changes anything.
    bool keepSelection = false;
    // Set when the template is selected for typing: with AutoErase the
    // first key replaces the whole text. Any key, click or caret move
    // clears it.
    bool autoErasePending = false;
    // The template's node is selected in the canvas document.
    bool selectedForTyping = false;
    // The line the caret stands on.
    int32_t caretLine = 0;

    // ---- line layout ----
    // The pen across the lines at each line's end, by line (-1: where line
    // 0 starts): a layout from a later line starts from its predecessor's.
    std::map<int32_t, double> lineEnds;
    // The one line the pending edit changed (GetEditedLine): the next
    // relayout lays out that line alone; -1 lays out every line.
    int32_t editedLine = -1;
    // The text's line count before that edit: a text with another count is
    // laid out whole.
    int32_t editedLineCount = 0;

    // ---- spacing, in output pixels ----
    // The defaults new text takes.
    double kerning = 0.0;
    double leading = 0.0;
    double spaceWidth = 0.0;
    // Written whenever a space width is measured: kerning, minus leading and
    // the space width then in force.
    std::array<double, 3> lastUsed{0.0, 0.0, 0.0};
    // Kerning, leading and space width when a whole text was seeded.
    std::array<double, 3> measured{0.0, 0.0, 0.0};
    // The stored space width is current while this is set.
    bool spaceWidthCached = false;
    double lastMeasuredSpaceWidth = 0.0;
};
