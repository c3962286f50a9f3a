#include "ui/controls/SmartComboBox.h"

#include <algorithm>
#include <cstdlib>

namespace orvia::ui {

namespace {

constexpr int32_t kLightestWeight = 100;
constexpr int32_t kHeaviestWeight = 900;

} // namespace

CSmartComboBox::CSmartComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    SetControlFont(kDefaultFontHeight, kDefaultFontWeight, QString::fromLatin1(kDefaultFontFace));
}

bool CSmartComboBox::SetControlFont(int32_t height, int32_t weight, const QString& face)
{
    if (height == 0 || face.isEmpty())
        return false;
    QFont chosen(face);
    chosen.setPixelSize(std::abs(height));
    chosen.setWeight(static_cast<QFont::Weight>(std::clamp(weight, kLightestWeight, kHeaviestWeight)));
    setFont(chosen);
    update();
    return true;
}

int32_t CSmartComboBox::AddToTop(const QString& text)
{
    return InsertAt(0, text);
}

int32_t CSmartComboBox::InsertAt(int32_t index, const QString& text)
{
    if (text.isEmpty())
        return -1;
    const int equal = findText(text, Qt::MatchFixedString); // ignores case
    if (equal >= 0) {
        removeItem(equal);
        if (equal <= index && index > 0)
            --index;
    }
    if (count() == m_capacity)
        removeItem(m_capacity - 1);
    index = std::clamp(index, 0, count());
    insertItem(index, text);
    return index;
}

} // namespace orvia::ui
