#include "playlist/timing/PlayListTimeCodeOffset.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cstdlib>

namespace orvia::playlist {

namespace {

constexpr int kTimeCodeLength = 11;
constexpr int kHoursPerDayLimit = 24;
constexpr int kSixtyLimit = 60;

} // namespace

bool CPlayListTimeCodeOffset::IsTimeCodeText(const std::string& text, int32_t wholeRate)
{
    static const QRegularExpression kForm(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d\\d$"));
    if (!kForm.match(QString::fromStdString(text)).hasMatch())
        return false;
    const auto part = [&](std::size_t at) { return std::atoi(text.substr(at, 2).c_str()); };
    return part(0) < kHoursPerDayLimit && part(3) < kSixtyLimit && part(6) < kSixtyLimit && part(9) < wholeRate;
}

CPlayListTimeCodeOffset::CPlayListTimeCodeOffset(QWidget* parent, bool offsetMode, int32_t wholeRate)
    : QDialog(parent), m_rate(wholeRate > 0 ? wholeRate : 30)
{
    setWindowTitle(offsetMode ? QStringLiteral("Timecode Offset") : QStringLiteral("Timecodes Relative To"));
    auto* layout = new QVBoxLayout(this);
    m_edit = new QLineEdit(QStringLiteral("00:00:00:00"), this);
    m_edit->setInputMask(QStringLiteral("99:99:99:99"));
    m_edit->setMaxLength(kTimeCodeLength);
    m_play = new QRadioButton(QStringLiteral("Play"), this);
    m_startTime = new QRadioButton(QStringLiteral("Start Time"), this);
    m_positive = new QRadioButton(QStringLiteral("Positive"), this);
    m_negative = new QRadioButton(QStringLiteral("Negative"), this);
    layout->addWidget(m_play);
    layout->addWidget(m_startTime);
    layout->addWidget(m_edit);
    layout->addWidget(m_positive);
    layout->addWidget(m_negative);
    if (offsetMode) {
        m_positive->setChecked(true);
        m_play->hide();
        m_startTime->hide();
    } else {
        m_positive->hide();
        m_negative->hide();
        m_play->setChecked(true);
        m_edit->setEnabled(false);
    }
    connect(m_play, &QRadioButton::clicked, m_edit, [this] { m_edit->setEnabled(false); });
    connect(m_startTime, &QRadioButton::clicked, m_edit, [this] { m_edit->setEnabled(true); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (!m_edit->isEnabled() || IsTimeCodeText(Text(), m_rate))
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CPlayListTimeCodeOffset::SetText(const std::string& text, bool startTime)
{
    m_edit->setText(QString::fromStdString(text));
    if (!m_play->isHidden()) {
        (startTime ? m_startTime : m_play)->setChecked(true);
        m_edit->setEnabled(startTime);
    }
}

std::string CPlayListTimeCodeOffset::Text() const
{
    return m_edit->text().toStdString();
}

bool CPlayListTimeCodeOffset::IsStartTime() const
{
    return m_startTime->isChecked();
}

bool CPlayListTimeCodeOffset::IsPositive() const
{
    return m_positive->isChecked();
}

} // namespace orvia::playlist
