#include "ui/effectdialogs/EaseDlg.h"

#include "ui/controls/TimeCode.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace orvia::ui {

namespace {

struct EaseChoice
{
    const char* text;
    int32_t type;
};

constexpr EaseChoice kChoices[] = {
    {"No Ease", CEaseDlg::kNoEase}, {"Ease In", 3}, {"Ease Out", 4}, {"Ease In and Out", 5}, {"Ease Out and In", 6},
};

} // namespace

CEaseDlg::CEaseDlg(QWidget* parent, float framesPerSecond) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Ease Options"));
    auto* layout = new QFormLayout(this);
    m_type = new QComboBox(this);
    for (const EaseChoice& choice : kChoices)
        m_type->addItem(QString::fromLatin1(choice.text), choice.type);
    m_time = new CTimeCode(this);
    m_time->SetFrameRate(framesPerSecond);
    layout->addRow(QStringLiteral("Ease Type"), m_type);
    layout->addRow(QStringLiteral("Ease Time"), m_time);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

void CEaseDlg::SetEaseType(int32_t type)
{
    const int index = m_type->findData(type);
    m_type->setCurrentIndex(index >= 0 ? index : 0);
}

int32_t CEaseDlg::GetEaseType() const
{
    return m_type->currentData().toInt();
}

void CEaseDlg::SetEaseTime(int32_t frames)
{
    m_time->SetFrames(frames);
}

int32_t CEaseDlg::GetEaseTime() const
{
    return m_time->GetFrames();
}

} // namespace orvia::ui
