#include "ui/effectdialogs/EdgeFillSwatch.h"

CEdgeFillSwatch::CEdgeFillSwatch(QWidget* parent) : QPushButton(parent)
{
    setFlat(true);
    setMinimumSize(48, 24);
}

void CEdgeFillSwatch::SetImageName(const QString& name)
{
    m_fill = name.isEmpty() ? Fill::None : Fill::Image;
    m_text = name;
    setText(name);
    update();
}

void CEdgeFillSwatch::ClearFill()
{
    SetImageName(QString());
}
