#pragma once

// CSmartComboBox: a combo box with a most-recently-used list and a font of
// its own (offered to dialogs that want such a list). The list holds at
// most its capacity (10) items: an item added to the top (or inserted)
// first removes the item equal to it (ignoring case), and when the list is
// then full, the last one. Its font: height 10 pixels, normal weight,
// the face "MS Shell Dlg" (Fontconfig gives its stand-in), set on creation.

#include <QComboBox>
#include <QFont>
#include <QString>

#include <cstdint>

namespace orvia::ui {

class CSmartComboBox : public QComboBox
{
public:
    static constexpr int32_t kDefaultCapacity = 10;
    static constexpr int32_t kDefaultFontHeight = -10;
    static constexpr int32_t kDefaultFontWeight = 400;
    static constexpr const char* kDefaultFontFace = "MS Shell Dlg";

    explicit CSmartComboBox(QWidget* parent = nullptr);

    // A font of `height` pixels (its magnitude), `weight` (100 to 900) and
    // `face`; false for a height of 0 or an empty face.
    bool SetControlFont(int32_t height, int32_t weight, const QString& face);
    // -1 for an empty text; else the index the text took (0).
    int32_t AddToTop(const QString& text);
    // The same at `index`; an equal item removed from at or before the index
    // lowers it by one first.
    int32_t InsertAt(int32_t index, const QString& text);
    int32_t Capacity() const { return m_capacity; }
    void SetCapacity(int32_t capacity) { m_capacity = capacity > 0 ? capacity : 1; }

private:
    int32_t m_capacity = kDefaultCapacity;
};

} // namespace orvia::ui
