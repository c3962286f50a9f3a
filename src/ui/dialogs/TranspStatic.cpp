#include "ui/dialogs/TranspStatic.h"

CTranspStatic::CTranspStatic(QWidget* parent) : QLabel(parent)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
}

void CTranspStatic::SetTextNow(const QString& text)
{
    setText(text);
    if (isVisible())
        repaint();
}
