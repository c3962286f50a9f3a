#pragma once

// CPaletteRegistry: the palette set's (ROVUColorGradient's) form in the
// settings store, and the palette files exchanged through it; the font bar
// reads and writes it. Below the product key:
//
//   Palettes\Face (palette 0), Palettes\Edge (palette 1), Palettes\Palette 3
//   to Palettes\Palette 7 (palettes 2 to 6), each with Entry00 to Entry15
//   (entry 16 is never stored). A solid entry: "bSolidColor" (1),
//   "RGBcolor", "Transp" (the entry's alpha, passed through). A gradient:
//   "bSolidColor" (0), "DrawCase" and Anchor00 to Anchor11 with
//   "AnchorColor", "AnchorTransp", "Percentage" (position x 1000, truncated,
//   read back unsigned x 0.001), "bColor2Buddy" and "bOn" (1 or 0).
//
// Every value is a 32-bit word. Reading creates an entry key that is
// missing and then leaves the entry as it is; a missing value leaves its
// field as it is. Values of the other kind left under an entry (anchors of
// an entry now solid) stay in place and are not read. The "Palettes" key is
// worked on as one tree and stored in one change (the store saves every
// change at once).
//
// User-interface thread only.

#include <QString>

#include <cstdint>

class CRegistryStore;
class ROVUColorGradient;

namespace orvia {

class RegKey;

class CPaletteRegistry
{
public:
    static constexpr int32_t kPalettes = 7;
    static constexpr int32_t kStoredEntries = 16;

    explicit CPaletteRegistry(CRegistryStore& store) : m_store(store) {}

    // Reads or writes palettes 0 to 6 in order; the result is palette 6's,
    // which is its entry 15's. A solid entry read gives true when any of its
    // three values was there, a gradient only when all five values of its
    // anchor 11 were; an entry key that had to be made gives false.
    bool ProcessAllPalettes(ROVUColorGradient& palettes, bool read);
    // One palette (0 to 6), as above; false for another number.
    bool ProcessPalette(ROVUColorGradient& palettes, int32_t palette, bool read);
    // Merges the "Palettes" key of a palette file (a .reg file) into the
    // store: nothing else the file names is taken. False when the file
    // cannot be read or holds no palettes.
    bool ImportPaletteFile(const QString& file);

private:
    // One palette in the "Palettes" tree.
    static bool ProcessPaletteIn(RegKey& tree, ROVUColorGradient& palettes, int32_t palette, bool read);
    // The "Palettes" tree worked on by `work`, stored when it changed.
    template <class Work>
    bool WithPalettesTree(Work&& work);

    CRegistryStore& m_store;
};

} // namespace orvia
