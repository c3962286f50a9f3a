#pragma once

// CSwatchCbox: a colour swatch list of the font bar. After a rebuild it
// holds 18 items: item 0 the colour in use, items 1 to 16 the stored
// entries 0 to 15 of one palette of the palette set (0 the face palette, 1
// the edge palette), each item's data the entry's colour (a solid entry) or
// kGradientMarker (a gradient), and item 17 (data kNoColour) the
// more-colours item, drawn as a colour spectrum. Each of the 18 items has a
// plain-colour flag (false: it shows its rendered gradient bitmap) and a
// cached bitmap, made from its palette entry when it is first drawn at the
// size of the last item drawn. The closed box shows a CSwatchEdit.
//
// Its automation object (one reference kept by the box) answers
// "ColorType". User-interface thread only.

#include <QComboBox>
#include <QPixmap>

#include <array>
#include <cstdint>

class QPainter;
class ROVUColorGradient;

namespace orvia {
class CDispatchObject;
}

namespace orvia::ui {

class CSwatchEdit;

class CSwatchCbox : public QComboBox
{
public:
    static constexpr int32_t kGradientMarker = -100;
    static constexpr int32_t kNoColour = -1;
    static constexpr int32_t kStoredItems = 16;
    static constexpr int32_t kItems = 18;
    static constexpr int32_t kMoreColoursItem = 17;

    // `palettes` may be null (items 1 to 16 draw nothing); it must outlive the box.
    CSwatchCbox(const ROVUColorGradient* palettes, int32_t palette, QWidget* parent);
    ~CSwatchCbox() override;

    int32_t Palette() const { return m_palette; }
    void SetPalette(int32_t palette) { m_palette = palette; }
    // Every item again from the palette set: item 0 keeps its colour (0 in
    // a new box), items 1 to 16 the entries, item 17 the more-colours item.
    void Rebuild();
    // The same with `colours` (16 of them) as the data of items 1 to 16, all plain.
    void RebuildFrom(uint32_t current, const uint32_t* colours);
    // Item `item` (1 to 16) from its palette entry; false outside 1 to 16.
    bool RefreshItem(int32_t item);
    // The first item from `first` on whose data is `color`, -1 when none
    // (or `first` is past the end); with `select` it becomes the current item.
    int32_t FindColor(uint32_t color, bool select, int32_t first);
    // The closed box shows `color` with item `index`'s bitmap when that item
    // is not a plain colour; an index above 17 does nothing, a negative one
    // counts as 0.
    void SetEditSwatch(uint32_t color, int32_t index);
    // Forgets the cached bitmap of item 1 to 17; other items keep theirs.
    void ClearItemBitmap(int32_t index);

    int32_t ItemData(int32_t item) const;
    bool IsPlainColour(int32_t item) const;
    void SetPlainColour(int32_t item, bool plain);
    const QPixmap& ItemBitmap(int32_t item) const;
    void SetItemBitmap(int32_t item, const QPixmap& bitmap);
    // The size of the bitmaps the box renders: the last item drawn's width
    // less 1 and height plus 3 (0 x 0 before any was drawn).
    QSize ItemBitmapSize() const { return m_bitmapSize; }
    void SetItemBitmapSize(const QSize& size) { m_bitmapSize = size; }
    // The bitmap of palette entry `entry` of the box's palette at `size`;
    // null for a solid or missing entry.
    QPixmap RenderEntry(int32_t entry, const QSize& size) const;
    CSwatchEdit* Edit() const { return m_edit; }

    // Draws item `item` into `rect` (the list's items and the tests).
    void DrawItem(QPainter& painter, const QRect& rect, int32_t item);

    // The box's automation object, with a new reference.
    CDispatchObject* Automation();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowEntry(int32_t item);
    bool InRange(int32_t item) const { return item >= 0 && item < kItems; }
    void PlaceEdit();

    const ROVUColorGradient* m_palettes;
    int32_t m_palette;
    std::array<bool, kItems> m_plain{};
    std::array<QPixmap, kItems> m_bitmaps{};
    QSize m_bitmapSize;
    int32_t m_drawing = -1;
    CSwatchEdit* m_edit;
    CDispatchObject* m_automation;
};

} // namespace orvia::ui
