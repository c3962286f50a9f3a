#include "ui/boards/EffectsBoardConfigDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kEffectsOffsetStep = 2;

QCheckBox* EffectsCheck(const QString& text, bool checked, QWidget* parent)
{
    auto* check = new QCheckBox(text, parent);
    check->setChecked(checked);
    return check;
}

uint32_t EffectsBit(uint32_t word, uint32_t bit, bool on)
{
    return on ? word | bit : word & ~bit;
}

} // namespace

CEffectsBoardConfigDlg::CEffectsBoardConfigDlg(const orvia::EffectsBoardAdvancedSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_evenOffset(EvenOffset(settings.lineOffset))
{
    setWindowTitle(QStringLiteral("Setup Rondel Vexo Config"));
    const uint32_t word = settings.optionWord;
    auto* layout = new QVBoxLayout(this);

    auto* fields = new QGroupBox(QStringLiteral("Field Dominance"), this);
    auto* fieldsLayout = new QHBoxLayout(fields);
    m_normal = new QRadioButton(QStringLiteral("Normal"), fields);
    m_inverted = new QRadioButton(QStringLiteral("Inverted"), fields);
    (word & kInvertedFields ? m_inverted : m_normal)->setChecked(true);
    fieldsLayout->addWidget(m_normal);
    fieldsLayout->addWidget(m_inverted);
    layout->addWidget(fields);

    auto* transcoding = new QGroupBox(QStringLiteral("Transcoding"), this);
    auto* transcodingLayout = new QVBoxLayout(transcoding);
    m_quality = EffectsCheck(QStringLiteral("Quality"), word & kQuality, transcoding);
    m_pbo = EffectsCheck(QStringLiteral("PBO"), !(word & kNoPixelBufferObjects), transcoding);
    m_shader = EffectsCheck(QStringLiteral("Shader"), word & kShader, transcoding);
    transcodingLayout->addWidget(m_quality);
    transcodingLayout->addWidget(m_pbo);
    transcodingLayout->addWidget(m_shader);
    layout->addWidget(transcoding);

    auto* encoding = new QGroupBox(QStringLiteral("Run Length Encoding"), this);
    auto* encodingLayout = new QVBoxLayout(encoding);
    m_fill = EffectsCheck(QStringLiteral("Fill (YUV)"), !(word & kNoFillEncoding), encoding);
    m_key = EffectsCheck(QStringLiteral("Key (A)"), !(word & kNoKeyEncoding), encoding);
    encodingLayout->addWidget(m_fill);
    encodingLayout->addWidget(m_key);
    layout->addWidget(encoding);

    auto* frameBuffer = new QGroupBox(QStringLiteral("Frame Buffer"), this);
    auto* frameLayout = new QHBoxLayout(frameBuffer);
    frameLayout->addWidget(new QLabel(QStringLiteral("Vertical Adjust"), frameBuffer));
    m_offset = new QSpinBox(frameBuffer);
    m_offset->setRange(kMinimumOffset, kMaximumOffset);
    m_offset->setSingleStep(kEffectsOffsetStep);
    m_offset->setValue(m_evenOffset);
    connect(m_offset, &QSpinBox::valueChanged, this, [this](int value) { m_evenOffset = EvenOffset(value); });
    frameLayout->addWidget(m_offset);
    layout->addWidget(frameBuffer);

    m_reverse = EffectsCheck(QStringLiteral("Reverse FB Assignment"), settings.reverseAssignment, this);
    layout->addWidget(m_reverse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int CEffectsBoardConfigDlg::EvenOffset(int value)
{
    return value & ~1;
}

orvia::EffectsBoardAdvancedSettings CEffectsBoardConfigDlg::Settings() const
{
    orvia::EffectsBoardAdvancedSettings settings = m_settings;
    uint32_t word = settings.optionWord;
    word = EffectsBit(word, kInvertedFields, m_inverted->isChecked());
    word = EffectsBit(word, kQuality, m_quality->isChecked());
    word = EffectsBit(word, kNoPixelBufferObjects, !m_pbo->isChecked());
    word = EffectsBit(word, kShader, m_shader->isChecked());
    word = EffectsBit(word, kNoFillEncoding, !m_fill->isChecked());
    word = EffectsBit(word, kNoKeyEncoding, !m_key->isChecked());
    settings.optionWord = word;
    settings.lineOffset = m_evenOffset;
    settings.reverseAssignment = m_reverse->isChecked();
    return settings;
}
