#include "ui/export/QtCompressDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace orvia::ui {

namespace {

constexpr uint32_t kAnimationCodecType = 0x726C6520; // 'rle '
constexpr int kCompressDialogWidth = 302;
constexpr int kCompressDialogHeight = 198;

} // namespace

QTCompressDlg::QTCompressDlg(std::vector<QuickTimeCodecName> codecs, std::vector<std::string> qualities,
                             QWidget* parent)
    : QDialog(parent), m_codecs(std::move(codecs)), m_qualities(std::move(qualities))
{
    setWindowTitle(QStringLiteral("QuickTime Compress"));
    resize(kCompressDialogWidth, kCompressDialogHeight);
    auto* layout = new QVBoxLayout(this);
    auto* codecLabel = new QLabel(QStringLiteral("&Compressor"), this);
    m_codecBox = new QComboBox(this);
    m_codecBox->setObjectName(QStringLiteral("combo%1").arg(kCodecBoxId));
    codecLabel->setBuddy(m_codecBox);
    auto* qualityLabel = new QLabel(QStringLiteral("Compress &Quality"), this);
    m_qualityBox = new QComboBox(this);
    m_qualityBox->setObjectName(QStringLiteral("combo%1").arg(kQualityBoxId));
    qualityLabel->setBuddy(m_qualityBox);
    layout->addWidget(codecLabel);
    layout->addWidget(m_codecBox);
    layout->addWidget(qualityLabel);
    layout->addWidget(m_qualityBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(m_codecBox, &QComboBox::currentIndexChanged, this, [this](int index) { m_codecIndex = index; });
    connect(m_qualityBox, &QComboBox::currentIndexChanged, this, [this](int index) { m_qualityIndex = index; });
}

void QTCompressDlg::InitDialog()
{
    const int32_t storedCodec = m_codecIndex;
    const int32_t storedQuality = m_qualityIndex;
    m_codecBox->clear();
    int animation = -1;
    for (size_t i = 0; i < m_codecs.size(); ++i) {
        m_codecBox->addItem(QString::fromStdString(m_codecs[i].name), QVariant::fromValue(m_codecs[i].type));
        if (m_codecs[i].type == kAnimationCodecType && animation < 0)
            animation = static_cast<int>(i);
    }
    m_codecBox->setCurrentIndex(storedCodec >= 0 && storedCodec < m_codecBox->count() ? storedCodec : animation);
    m_qualityBox->clear();
    for (const std::string& name : m_qualities)
        m_qualityBox->addItem(QString::fromStdString(name));
    m_qualityBox->setCurrentIndex(storedQuality >= 0 && storedQuality < m_qualityBox->count() ? storedQuality : -1);
    m_codecBox->setMaxVisibleItems(kCodecRows);
    m_qualityBox->setMaxVisibleItems(kQualityRows);
}

} // namespace orvia::ui
