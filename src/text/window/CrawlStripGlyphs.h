#pragma once

// CCrawlStripGlyphs: the glyph records a crawl's strip key reads, kept from
// one frame to the next, so that a frame whose characters did not change asks
// the glyph cache nothing.
//
// A character's record (where its glyph lies in the cache's pages, and its
// quad) follows from what the record is looked up by: the character's code,
// font key and variant, font cache id, metrics, position, width, flags and
// row box, the font and effects its font key names in the display data, and
// the pages' layout. The kept record of the walk's n-th character is used
// only while every one of those is as it was when the record was read:
// the character's fields are compared each frame, each font key's font and
// effects once a frame (byte for byte), and the layout once a frame. Anything
// else, and any failed look-up, asks the cache as before. A frame's key is
// therefore the one a fresh look-up of every character gives.
//
// The strip's copies belong to one window and its drawing thread: so does
// this record.

#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyFontEffect.h"

#include <cstdint>
#include <vector>

class CMyDisplayData;

class CCrawlStripGlyphs
{
public:
    // What the strip key takes of a cached glyph.
    struct Glyph
    {
        float quad[8] = {};
        int32_t texture = -1;
        uint64_t pageLayout = 0;
    };
    // Starts a frame's walk over the characters of `data`, whose pages are
    // in `pageLayout` now.
    void Begin(CMyDisplayData& data, uint64_t pageLayout);
    // The glyph of the walk's next character: the kept record when nothing
    // it was read from changed, else the answer of `lookup` (a callable
    // bool(const CMyCharObj&, Glyph*) that looks the glyph up in the cache,
    // caching a missing one), kept for the next frame. Null when the
    // look-up failed.
    template <class Lookup>
    const Glyph* Next(const CMyCharObj& character, Lookup&& lookup)
    {
        if (const Glyph* kept = FindKept(character))
            return kept;
        Glyph glyph;
        if (!lookup(character, &glyph))
            return nullptr;
        return Keep(glyph);
    }

private:
    // The fields of a character a look-up reads.
    struct Inputs
    {
        const CMyCharObj* character = nullptr;
        char32_t code = 0;
        uint16_t fontId = 0;
        uint16_t variant = 0;
        int32_t fontCacheId = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        uint16_t flags = 0;
        CMyCharObj::Metrics metrics;
        orvia::engine2d::Rect32 rowBox{};
        uint64_t fontGeneration = 0;

        void Take(const CMyCharObj& from, uint64_t generation);
        bool Same(const Inputs& other) const;
    };
    struct Entry
    {
        Inputs inputs;
        Glyph glyph;
    };
    // A font key's font and effects as last seen, and the number that
    // changes whenever they are found changed.
    struct Font
    {
        uint16_t id = 0;
        LOGFONTA font{};
        EFFPAR effects;
        uint64_t generation = 0;
        uint64_t checkedInWalk = 0;
    };
    // The generation of the character's font key, checked against the
    // display data once a walk.
    uint64_t FontGeneration(uint16_t id);
    // The kept record of the walk's next character when it still holds
    // (null otherwise: the character's inputs wait for Keep).
    const Glyph* FindKept(const CMyCharObj& character);
    const Glyph* Keep(const Glyph& glyph);

    std::vector<Entry> m_entries;
    std::vector<Font> m_fonts;
    CMyDisplayData* m_data = nullptr;
    uint64_t m_pageLayout = 0;
    uint64_t m_walk = 0;
    uint64_t m_nextGeneration = 1;
    size_t m_next = 0;
    Inputs m_pending;           // the inputs of the character FindKept did not find
    bool m_relaidOut = false;   // a look-up of this walk laid the pages out anew
};
