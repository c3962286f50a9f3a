#include "ui/ModifyAnimLengthDlg.h"

#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "ui/controls/TimeCode.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t kAnimLengthSecondsPerMinute = 60;

} // namespace

CModifyAnimLengthDlg::CModifyAnimLengthDlg(CSceneGraph* scene, float framesPerSecond, QWidget* parent)
    : QDialog(parent), m_scene(scene)
{
    setWindowTitle(QStringLiteral("Modify Animation Length"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_lengthField = new orvia::ui::CTimeCode(this);
    m_lengthField->SetFrameRate(framesPerSecond);
    m_length = scene ? scene->GetMaxEndFrame() : 0;
    m_lengthField->SetFrames(m_length);
    form->addRow(QStringLiteral("Animation &Length:"), m_lengthField);
    layout->addLayout(form);
    m_proportional = new QCheckBox(QStringLiteral("&Proportional Scaling"), this);
    m_proportional->setChecked(true);
    m_selected = new QRadioButton(QStringLiteral("Scale &Selected Objects"), this);
    m_all = new QRadioButton(QStringLiteral("Scale &All Objects"), this);
    m_all->setChecked(true);
    layout->addWidget(m_proportional);
    layout->addWidget(m_selected);
    layout->addWidget(m_all);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int32_t CModifyAnimLengthDlg::MaxLengthFrames(float framesPerSecond)
{
    const auto wholeRate = static_cast<int32_t>(framesPerSecond + 0.5f);
    return kMaxLengthMinutes * kAnimLengthSecondsPerMinute * wholeRate;
}

void CModifyAnimLengthDlg::SaveLength()
{
    const int32_t frames = m_lengthField->GetFrames();
    if (frames <= MaxLengthFrames(m_lengthField->GetFrameRate())) {
        m_length = frames;
        return;
    }
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(
        QStringLiteral("Maximum animation length is %1 minutes").arg(kMaxLengthMinutes), orvia::MB_OK));
    m_lengthField->SetFrames(m_length);
}

void CModifyAnimLengthDlg::accept()
{
    SaveLength();
    uint32_t flags = kFlagAlways;
    if (m_selected->isChecked())
        flags |= kFlagSelectedOnly;
    if (m_proportional->isChecked()) {
        flags |= kFlagProportional;
    } else {
        orvia::PromptRequest question;
        question.text = QStringLiteral("Extend End Keyframe to Match Animation Length?");
        question.buttons = orvia::PromptButtons::YesNo;
        if (orvia::ServiceOrDefault<orvia::PromptService>().Ask(question).answer == orvia::IDYES)
            flags |= kFlagExtendEnd;
    }
    m_appliedFlags = flags;
    if (m_scene)
        m_scene->SetAnimationLength(static_cast<float>(m_length), 0, flags, false);
    QDialog::accept();
}
