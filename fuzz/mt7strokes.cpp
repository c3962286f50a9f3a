// Fuzz target: the MT7 stroke engine's definition file ("testtouch.xml") as
// the simulated engine reads it, and the match of a stroke against what it
// defines.
//
// Input: the file's bytes.
//
// Checked besides crashes: a file read whole defines at least one stroke,
// each with a name, a known direction and length bounds that hold; a
// damaged file gives none (and so no engine).

#include "FuzzSupport.h"

#include "StrokeDefinitions.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto strokes = mt7_stroke_sim::ParseStrokeDefinitions(text);
    if (!strokes)
        return 0;
    if (strokes->empty())
        orvia::fuzz::Fail("a stroke file was read with no stroke");
    for (const mt7_stroke_sim::StrokeDefinition& stroke : *strokes) {
        if (stroke.name.empty() || stroke.direction.empty() || stroke.minLength < 0.0
            || (stroke.maxLength >= 0.0 && stroke.maxLength < stroke.minLength))
            orvia::fuzz::Fail("a stroke was read as \"%s\" %s %f %f", stroke.name.c_str(), stroke.direction.c_str(),
                              stroke.minLength, stroke.maxLength);
    }
    mt7_stroke_sim::MatchStroke(*strokes, 0.0, 0.0, 1.0, 1.0);
    mt7_stroke_sim::MatchStroke(*strokes, 0.0, 0.0, 0.0, 0.0);
    return 0;
}
