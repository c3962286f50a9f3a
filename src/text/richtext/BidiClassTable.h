#pragma once

// Bidirectional character types, derived from the Unicode block ranges and
// general categories: strong left-to-right (L), right-to-left (R) and Arabic
// letters (AL); the weak number types (EN, ES, ET, AN, CS, NSM, BN); and the
// neutrals (B, S, WS, ON).
//
// The explicit embedding and isolate controls (U+202A-U+202E, U+2066-U+2069)
// are read as BN: paragraphs here take their direction from the paragraph's
// right-to-left flag and the characters themselves. LRM, RLM and ALM are the
// strong marks they stand for.

#include <cstdint>

namespace orvia {

enum class BidiClass : uint8_t { L, R, AL, EN, ES, ET, AN, CS, NSM, BN, B, S, WS, ON };

BidiClass BidiClassOf(char32_t codepoint);

} // namespace orvia
