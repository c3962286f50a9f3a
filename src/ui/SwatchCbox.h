#pragma once

// CSwatchCbox: a colour swatch list of the font bar: items 1 to 16 show the
// stored entries 0 to 15 of one palette of the palette set (0 the face
// palette, 1 the edge palette), each item's data the entry's colour (a
// solid entry) or kGradientMarker (a gradient); item 0 shows the colour in
// use. Its automation object (one reference kept by the box) answers
// "ColorType".
//
// User-interface thread only.

#include <QComboBox>

#include <cstdint>

class ROVUColorGradient;

namespace orvia {
class CDispatchObject;
}

namespace orvia::ui {

class CSwatchCbox : public QComboBox
{
public:
    static constexpr int32_t kGradientMarker = -100;
    static constexpr int32_t kStoredItems = 16;

    // `palettes` may be null (an empty list); it must outlive the box.
    CSwatchCbox(const ROVUColorGradient* palettes, int32_t palette, QWidget* parent);
    ~CSwatchCbox() override;

    int32_t Palette() const { return m_palette; }
    // Every item from the palette set again.
    void Rebuild();
    // Item `item` (1 to 16) from its palette entry; false outside 1 to 16.
    bool RefreshItem(int32_t item);
    // The first item from `first` on whose data is `color` (a solid
    // entry's colour), -1 when none (or `first` is past the end); with
    // `select` it becomes the box's current item.
    int32_t FindColor(uint32_t color, bool select, int32_t first);
    // The box's automation object, with a new reference.
    CDispatchObject* Automation();

private:
    void ShowEntry(int32_t item);

    const ROVUColorGradient* m_palettes;
    int32_t m_palette;
    CDispatchObject* m_automation;
};

} // namespace orvia::ui
