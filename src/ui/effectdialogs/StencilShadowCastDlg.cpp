#include "ui/effectdialogs/StencilShadowCastDlg.h"

#include <QLabel>
#include <QVBoxLayout>

CStencilShadowCastDlg::CStencilShadowCastDlg(QWidget* parent) : CEffectDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromLatin1(kText), this));
}
