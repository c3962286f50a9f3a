#include "ui/properties/DynamicButtonArray.h"

#include "ui/properties/DynamicButton.h"

#include <QGroupBox>

CDynamicButtonArray::CDynamicButtonArray(QWidget& page, QGroupBox& placeholder)
    : m_page(page), m_placeholder(placeholder)
{
}

CDynamicButtonArray::~CDynamicButtonArray() = default;

CDynamicButton* CDynamicButtonArray::Add(const QString& text, CSceneGraph* scene, bool enabled)
{
    const QRect box = m_placeholder.geometry();
    if (m_next.isNull())
        m_next = QPoint(box.left() + kFirstX, box.top() + kFirstY);
    const QRect place(m_next.x(), m_next.y(), kButtonWidth, kButtonHeight);
    if (m_next.x() + kButtonWidth <= box.left() + kRowLimit)
        m_next.rx() += kColumnStep;
    else
        m_next = QPoint(box.left() + kFirstX, m_next.y() + kRowStep);
    m_placeholder.setGeometry(box.left(), box.top(), kGroupWidth, place.top() + kButtonHeight - box.top() + kBottomMargin);
    auto button = std::make_unique<CDynamicButton>(text, scene, enabled, &m_page);
    button->setGeometry(place);
    button->show();
    m_buttons.push_back(std::move(button));
    return m_buttons.back().get();
}

void CDynamicButtonArray::Clear()
{
    m_current = nullptr;
    m_buffer = nullptr;
    m_buttons.clear();
    m_next = QPoint();
}

CDynamicButton* CDynamicButtonArray::Find(const CSceneGraph* scene) const
{
    for (const auto& button : m_buttons) {
        if (button->Scene() == scene)
            return button.get();
    }
    return nullptr;
}

bool CDynamicButtonArray::Holds(const CDynamicButton* button) const
{
    for (const auto& own : m_buttons) {
        if (own.get() == button)
            return true;
    }
    return false;
}
