#include "ui/effectdialogs/ColorDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* kColorCornerNames[CColorDlg::kCorners] = {"Top Left", "Bottom Left", "Bottom Right",
                                                                 "Top Right"};

QSpinBox* ColorByteField(QWidget* parent)
{
    auto* field = new QSpinBox(parent);
    field->setRange(0, CColorDlg::kByteMaximum);
    return field;
}

} // namespace

CColorDlg::CColorDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromLatin1(kTitle));
    Build();
    ShowMode();
}

void CColorDlg::Build()
{
    auto* layout = new QVBoxLayout(this);
    m_single = new QCheckBox(QStringLiteral("&Single Color"), this);
    layout->addWidget(m_single);

    auto* single = new QGroupBox(QStringLiteral("Color"), this);
    auto* singleLayout = new QFormLayout(single);
    m_singleSwatch = new CColourSwatch(single);
    m_singleSwatch->SetColourMode(true);
    m_transparency = ColorByteField(single);
    singleLayout->addRow(QStringLiteral("Color"), m_singleSwatch);
    singleLayout->addRow(QStringLiteral("Transparency"), m_transparency);
    layout->addWidget(single);

    auto* gradient = new QGroupBox(QStringLiteral("Gradient"), this);
    auto* gradientLayout = new QGridLayout(gradient);
    for (int corner = 0; corner < kCorners; ++corner) {
        auto* swatch = new CColourSwatch(gradient);
        swatch->SetColourMode(true);
        m_corners[static_cast<size_t>(corner)] = swatch;
        m_alphas[static_cast<size_t>(corner)] = ColorByteField(gradient);
        gradientLayout->addWidget(new QLabel(QString::fromLatin1(kColorCornerNames[corner]), gradient), corner, 0);
        gradientLayout->addWidget(swatch, corner, 1);
        gradientLayout->addWidget(new QLabel(QStringLiteral("Alpha"), gradient), corner, 2);
        gradientLayout->addWidget(m_alphas[static_cast<size_t>(corner)], corner, 3);
    }
    layout->addWidget(gradient);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_single, &QCheckBox::toggled, this, [this] { ShowMode(); });
}

void CColorDlg::ShowMode()
{
    const bool single = m_single->isChecked();
    m_singleSwatch->setEnabled(single);
    m_transparency->setEnabled(single);
    for (int corner = 0; corner < kCorners; ++corner) {
        m_corners[static_cast<size_t>(corner)]->setEnabled(!single);
        m_alphas[static_cast<size_t>(corner)]->setEnabled(!single);
    }
}

void CColorDlg::SetColours(const Colours& colours)
{
    m_single->setChecked(colours.single);
    m_singleSwatch->SetColour(colours.singleColour);
    m_transparency->setValue(std::clamp(colours.transparency, 0, kByteMaximum));
    for (size_t corner = 0; corner < kCorners; ++corner) {
        m_corners[corner]->SetColour(colours.gradient[corner]);
        m_alphas[corner]->setValue(std::clamp(colours.alphas[corner], 0, kByteMaximum));
    }
    ShowMode();
}

CColorDlg::Colours CColorDlg::GetColours() const
{
    Colours colours;
    colours.single = m_single->isChecked();
    colours.singleColour = m_singleSwatch->GetColour();
    colours.transparency = m_transparency->value();
    for (size_t corner = 0; corner < kCorners; ++corner) {
        colours.gradient[corner] = m_corners[corner]->GetColour();
        colours.alphas[corner] = m_alphas[corner]->value();
    }
    return colours;
}

void CColorDlg::SetChooser(const CColourSwatch::Chooser& chooser)
{
    m_singleSwatch->SetChooser(chooser);
    for (CColourSwatch* swatch : m_corners)
        swatch->SetChooser(chooser);
}

bool CColorDlg::Pick(QWidget* parent, Colours& colours, const orvia::ui::DialogRunner& runner)
{
    CColorDlg dialog(parent);
    dialog.SetColours(colours);
    if (orvia::ui::RunDialog(runner, dialog) != QDialog::Accepted)
        return false;
    colours = dialog.GetColours();
    return true;
}
