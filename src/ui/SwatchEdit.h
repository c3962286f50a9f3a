#pragma once

// CSwatchEdit: the closed face of a colour swatch list (CSwatchCbox): it
// paints the swatch the list gives it instead of text, the item's rendered
// bitmap when it has one, else its colour. It holds a copy of the bitmap
// (the list keeps its own) and takes no mouse input: clicks reach the list.
//
// User-interface thread only.

#include <QPixmap>
#include <QWidget>

#include <cstdint>

namespace orvia::ui {

class CSwatchEdit : public QWidget
{
public:
    explicit CSwatchEdit(QWidget* parent);

    // The swatch shown: `bitmap` (null: none) over the colour (0x00BBGGRR).
    void SetSwatch(const QPixmap* bitmap, uint32_t color);
    bool HasBitmap() const { return !m_bitmap.isNull(); }
    const QPixmap& Bitmap() const { return m_bitmap; }
    uint32_t Color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_bitmap;
    uint32_t m_color = 0;
};

} // namespace orvia::ui
