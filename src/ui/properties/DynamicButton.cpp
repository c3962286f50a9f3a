#include "ui/properties/DynamicButton.h"

#include <QFont>

#include <atomic>

namespace {

// The control ids of every dynamic button of the process.
std::atomic<int32_t> s_dynamicButtonNextId{CDynamicButton::kFirstControlId};

constexpr int kDynamicButtonLargeFont = 12;
constexpr int kDynamicButtonMediumFont = 11;
constexpr int kDynamicButtonSmallFont = 10;

} // namespace

CDynamicButton::CDynamicButton(const QString& text, CSceneGraph* scene, bool enabled, QWidget* page)
    : QPushButton(ShownText(text), page), m_text(text), m_scene(scene), m_controlId(s_dynamicButtonNextId++)
{
    QFont face = font();
    face.setPointSize(FontPointSize(text));
    setFont(face);
    setEnabled(enabled);
    setFocusPolicy(Qt::TabFocus);
}

QString CDynamicButton::ShownText(const QString& text)
{
    return text.size() > kMaxShownLength ? text.left(kCutLength) + QStringLiteral("...") : text;
}

int CDynamicButton::FontPointSize(const QString& text)
{
    if (text.size() < kSmallTextLength)
        return kDynamicButtonLargeFont;
    return text.size() > kMaxShownLength ? kDynamicButtonSmallFont : kDynamicButtonMediumFont;
}

void CDynamicButton::SetSelected(bool selected)
{
    m_selected = selected;
    // The selected button is drawn pressed in.
    setCheckable(true);
    setChecked(selected);
}

void CDynamicButton::SetColour(uint32_t background)
{
    m_colour = background;
    if (!isEnabled()) {
        setStyleSheet(QString());
        return;
    }
    setStyleSheet(QStringLiteral("QPushButton { color: #ffffff; background-color: #%1; }")
                      .arg(background & 0xFFFFFFu, 6, 16, QLatin1Char('0')));
}
