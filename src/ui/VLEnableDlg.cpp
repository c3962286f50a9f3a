#include "ui/VLEnableDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

CVLEnableDlg::CVLEnableDlg(const Values& values, QWidget* parent) : QDialog(parent), m_values(values)
{
    setWindowTitle(QStringLiteral("Vexlan"));
    auto* layout = new QVBoxLayout(this);
    const auto add = [&](const char* text, bool on, bool Values::*field) {
        auto* box = new QCheckBox(QString::fromLatin1(text), this);
        box->setChecked(on);
        connect(box, &QCheckBox::toggled, this, [this, field](bool checked) { m_values.*field = checked; });
        layout->addWidget(box);
        return box;
    };
    m_vlUpdate = add("Enable VL Update", values.vlUpdate, &Values::vlUpdate);
    m_externalUpdate = add("Enable External Update", values.externalUpdate, &Values::externalUpdate);
    m_showInAltT = add("Show in Alt+T", values.showInAltT, &Values::showInAltT);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
