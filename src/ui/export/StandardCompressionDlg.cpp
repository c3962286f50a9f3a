#include "ui/export/StandardCompressionDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <cstdlib>

namespace orvia::ui {

namespace {

constexpr int kLeastQuality = 0;
constexpr int kBestQuality = 1024;
constexpr int kQualityStep = 256;

struct StandardQualityName
{
    int value;
    const char* name;
};

constexpr StandardQualityName kStandardQualityNames[] = {
    {0, "Least"}, {256, "Low"}, {512, "Medium"}, {768, "High"}, {1023, "Best"}, {1024, "Lossless"},
};

} // namespace

CStandardCompressionDlg::CStandardCompressionDlg(std::vector<QuickTimeCodecName> codecs,
                                                 const StandardCompressionSettings& settings, QWidget* parent)
    : QDialog(parent), m_codecs(std::move(codecs)), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Compression Settings"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_typeBox = new QComboBox(this);
    int selected = 0;
    for (size_t i = 0; i < m_codecs.size(); ++i) {
        m_typeBox->addItem(QString::fromStdString(m_codecs[i].name), QVariant::fromValue(m_codecs[i].type));
        if (m_codecs[i].type == settings.codecType)
            selected = static_cast<int>(i);
    }
    m_typeBox->setCurrentIndex(m_codecs.empty() ? -1 : selected);
    form->addRow(QStringLiteral("Compression &type:"), m_typeBox);
    auto* qualityRow = new QHBoxLayout;
    m_quality = new QSlider(Qt::Horizontal, this);
    m_quality->setRange(kLeastQuality, kBestQuality);
    m_quality->setPageStep(kQualityStep);
    m_quality->setTickInterval(kQualityStep);
    m_quality->setTickPosition(QSlider::TicksBelow);
    m_qualityName = new QLabel(this);
    m_qualityName->setObjectName(QStringLiteral("qualityName"));
    qualityRow->addWidget(m_quality);
    qualityRow->addWidget(m_qualityName);
    form->addRow(QStringLiteral("&Quality:"), qualityRow);
    form->addRow(QStringLiteral("Frames per second:"),
                 new QLabel(QString::number(settings.frameRate, 'f', 2), this));
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(m_quality, &QSlider::valueChanged, this, [this](int value) { ShowQualityName(value); });
    m_quality->setValue(settings.quality);
    ShowQualityName(m_quality->value());
}

void CStandardCompressionDlg::ShowQualityName(int value)
{
    const StandardQualityName* nearest = &kStandardQualityNames[0];
    for (const StandardQualityName& entry : kStandardQualityNames) {
        if (std::abs(entry.value - value) <= std::abs(nearest->value - value))
            nearest = &entry;
    }
    m_qualityName->setText(QString::fromLatin1(nearest->name));
}

StandardCompressionSettings CStandardCompressionDlg::Settings() const
{
    StandardCompressionSettings chosen = m_settings;
    if (m_typeBox->currentIndex() >= 0)
        chosen.codecType = m_typeBox->currentData().toUInt();
    chosen.quality = m_quality->value();
    return chosen;
}

} // namespace orvia::ui
