#include "ui/effectdialogs/ToonDlg.h"

#include <QLabel>
#include <QVBoxLayout>

CToonDlg::CToonDlg(QWidget* parent) : CEffectDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("No Parameters"), this));
}
