#pragma once

// The stroke definitions of the simulated MT7 stroke engine, read from its
// XML file ("testtouch.xml", docs/formats/mt7-strokes.md):
//
//   <strokes>
//     <stroke name="Up" direction="N" minLength="10" maxLength="5000"/>
//   </strokes>
//
// A trace matches the first definition whose direction (one of the eight
// compass names, or "Any") holds the bearing from its first to its last
// point (y up) and whose length bounds (raw units; maxLength optional) hold
// its length. A file that is not this form, or that defines no stroke, is
// refused whole.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mt7_stroke_sim {

struct StrokeDefinition
{
    std::string name;
    std::string direction; // "N" … "NW", or "Any"
    double minLength = 0.0;
    double maxLength = -1.0; // none when negative
};

// The definitions of the file's text, or none when it is damaged.
std::optional<std::vector<StrokeDefinition>> ParseStrokeDefinitions(std::string_view text);
// The first definition the stroke from (x0, y0) to (x1, y1) matches, or null.
const StrokeDefinition* MatchStroke(const std::vector<StrokeDefinition>& definitions, double x0, double y0, double x1,
                                    double y1);

} // namespace mt7_stroke_sim
