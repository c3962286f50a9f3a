#pragma once

// CCrawlStrip: a playing crawl's text drawn once into an off-screen strip at
// the output's size, and copied into each frame on whole output pixels.
//
// A crawl moves its text by a fraction of a pixel each frame, so drawing it
// means shading every glyph quad again for every frame, which on a software
// renderer is most of a crawl frame's cost. The strip holds the text as the
// frame's own state draws it over transparent black, for a stretch of the
// line some windows wide (drawn again a stretch further on when the crawl
// runs out of it). Where the box the window shows was cleared by the frame's
// owner and nothing has written colour since (platform/egl/ColourWrites), the
// text drawn there is exactly the strip's part: that part is copied in, its
// rows with text alone. The strip's columns stand on the target's pixels, so
// the crawl's position is rounded to the nearest whole pixel.
//
// The frame's mapping of the window's units onto the target is read from the
// current context (FrameMapping::Read). Draw answers false, and the caller
// draws the text itself (moved onto the same whole pixels by
// SnapToWholePixels), whenever the strip cannot stand for the frame: the box
// is not known to be clear, the state would draw the text differently into
// the strip (StateAllows), or the content changed at each of the last frames.
// A change of the content (its key) or of the mapping draws the strip again.
//
// The strip belongs to the context that made it; its objects go back through
// the deletion queue.

#include "platform/egl/ColourWrites.h"
#include "text/window/CrawlStripGlyphs.h"
#include "text/window/CrawlStripKey.h"
#include "text/window/CrawlStripTarget.h"

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class CCrawlStrip
{
public:

    // The columns of text units [left, right) the strip holds, as the window
    // clips its elements (text pixels, y as the window's own clip).
    struct Range
    {
        double left = 0.0;
        double right = 0.0;
    };

    // How the current context maps the window's units onto its target:
    // target column = scaleX * x + offsetX (x in the modelview's units),
    // target row = scaleY * y + offsetY, inside the viewport.
    struct FrameMapping
    {
        std::array<int32_t, 4> viewport{};
        std::array<double, 16> projection{};
        std::array<double, 16> modelview{};
        double scaleX = 0.0;
        double offsetX = 0.0;
        double scaleY = 0.0;
        double offsetY = 0.0;
        uint64_t context = 0;

        // False for a mapping the strip cannot stand for: no context, a
        // modelview that is more than a move, a projection that is not a
        // flat orthographic one without skew, no area.
        bool Read();
        // The same mapping up to the horizontal offset (the crawl's move).
        bool SameShape(const FrameMapping& other) const;
    };

    // The columns a strip drawn for this frame holds: the content's key is
    // taken over them.
    Range RangeFor(const FrameMapping& frame) const;

    // Whether the frame's state draws the text into the strip as into the
    // frame (no depth or stencil test, no masked channel, no stipple or
    // program, one sample a pixel); the state the text is drawn with is
    // then added to `key`.
    static bool StateAllows(CCrawlStripKey* key);

    // Copies the frame's part of the strip into the current target (drawing
    // the strip first when there is none for this key and mapping) and
    // answers true; answers false, with nothing drawn, when the caller must
    // draw the content itself. `key` sums up everything the content draws
    // over RangeFor(frame) apart from the move. `drawContent` draws the
    // content clipped to a range through the current state, into the strip.
    bool Draw(const FrameMapping& frame, uint64_t key, const std::function<void(const Range&)>& drawContent);

    // Moves the current projection so that the frame's text lands on whole
    // pixels of the target, as the strip's copies do (true: EndSnap puts
    // it back; false: it stood on whole pixels already).
    static bool SnapToWholePixels(const FrameMapping& frame);
    static void EndSnap();
    // Whether the settings changed since the last call (true on the first):
    // `revision` is the settings store's. The caller then reads the setting
    // that turns strips off again, which a frame does not otherwise read.
    bool SettingsChanged(uint64_t revision);
    // Off, the strip draws nothing and lets go of its target.
    void SetEnabled(bool on);
    bool IsEnabled() const { return m_enabled; }
    // The glyph records the content's key reads, kept from frame to frame.
    CCrawlStripGlyphs& Glyphs() { return m_glyphs; }

private:
    // The strip's width for a window of the given width in output pixels,
    // within the driver's limit.
    static int32_t StripWidth(int32_t windowWidth, int32_t limit);
    bool HasStrip() const { return m_target.IsValid(); }
    bool DrawFrame(const FrameMapping& frame, uint64_t key, const std::function<void(const Range&)>& drawContent);
    // The strip column under the window's left edge for this frame, or -1
    // when the held strip does not cover the window there.
    int32_t ColumnFor(const FrameMapping& frame) const;
    // The strip offset a strip drawn for this frame takes: the held one
    // while it covers the frame, a whole number of pixels on from it once
    // the frame runs out of it, else a point on a coarse grid.
    double OffsetFor(const FrameMapping& frame) const;
    // Where the frame's part of the strip goes: the target's colour texture
    // and the box of it the window shows.
    struct Copy
    {
        orvia::ColourWrites::Target target;
        orvia::ColourWrites::Box box{};
    };
    // Whether the frame's part of the strip can be copied into the target:
    // the box the window shows (inside the scissor and the target) was
    // cleared to transparent black and nothing wrote colour since.
    static bool FindCopy(const FrameMapping& frame, Copy* copy);
    static PFNGLCOPYIMAGESUBDATAPROC CopyImage();
    bool Render(const FrameMapping& frame, double stripOffset, uint64_t key, const Copy& copy,
                const std::function<void(const Range&)>& drawContent);
    // False when the driver refused the copy (nothing was copied).
    bool Composite(const FrameMapping& frame, int32_t column, const Copy& copy);
    // The rows of the strip that hold any text (read back once a strip).
    void FindInkRows();
    Range RangeOf(const FrameMapping& frame, double stripOffset) const;

    CCrawlStripTarget m_target;
    FrameMapping m_mapping;     // the mapping the strip was drawn for
    double m_stripOffset = 0.0; // strip column = scaleX * x + m_stripOffset
    uint64_t m_key = 0;
    // The frame before: its mapping (the way a fresh strip faces) and key
    // (content that changed at each frame is drawn directly until it holds).
    FrameMapping m_lastMapping;
    uint64_t m_lastKey = 0;
    bool m_hasLast = false;
    uint32_t m_rendersInARow = 0;
    bool m_unavailable = false; // the context cannot make or copy a strip: never tried again
    bool m_copyChecked = false; // the first copy into the target went through
    std::pair<int32_t, int32_t> m_inkRows{0, 0};   // first row with text, one past the last
    std::vector<uint8_t> m_inkRead;                 // the strip as last read, kept for the next read
    uint64_t m_settingsRevision = 0;
    bool m_settingsRead = false;
    bool m_enabled = true;
    CCrawlStripGlyphs m_glyphs;
};
