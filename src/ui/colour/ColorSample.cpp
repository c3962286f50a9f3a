#include "ui/colour/ColorSample.h"

#include "ui/colour/ColorDlg.h"
#include "ui/colour/ColorDlgPrivate.h"

#include <QPainter>

CColorSample::CColorSample(CColorDlg* picker) : QWidget(picker), m_picker(picker), m_canvas("Color Sample")
{
    setObjectName(QStringLiteral("ColorSample"));
}

const QImage& CColorSample::Render()
{
    orvia::ui::ColorDlgState& state = m_picker->State();
    state.directColour = true;
    const std::array<int32_t, 4> rgba = {state.red, state.green, state.blue, state.Alpha()};
    orvia::ui::RampCell cell;
    cell[0] = {-1.0f, 1.0f, rgba};
    cell[1] = {-1.0f, -1.0f, rgba};
    cell[2] = {1.0f, -1.0f, rgba};
    cell[3] = {1.0f, 1.0f, rgba};
    m_picture = m_canvas.Draw(width(), height(), {cell}, orvia::ui::CPickerGlCanvas::Blend::Over, 1.0f);
    return m_picture;
}

void CColorSample::paintEvent(QPaintEvent*)
{
    Render();
    QPainter painter(this);
    if (m_picture.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(0, 0, m_picture);
}
