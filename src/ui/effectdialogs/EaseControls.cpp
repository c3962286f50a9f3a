#include "ui/effectdialogs/EaseControls.h"

#include "scene/animation/Interpolation.h"
#include "ui/effectdialogs/EaseDlg.h"

#include <QCheckBox>
#include <QPushButton>

namespace orvia::ui {

CEaseControls::CEaseControls(QCheckBox* ease, QPushButton* options, DialogRunner runner, float framesPerSecond)
    : QObject(ease), m_ease(ease), m_options(options), m_runner(std::move(runner)), m_framesPerSecond(framesPerSecond)
{
    connect(m_ease, &QCheckBox::clicked, this, [this] { OnEaseClicked(); });
    connect(m_options, &QPushButton::clicked, this, [this] { OnOptionsClicked(); });
    ShowState();
}

void CEaseControls::SetValues(int32_t type, int32_t time)
{
    m_type = type;
    m_time = time;
    m_ease->setChecked(IsTangentInterpolation(type));
    ShowState();
}

void CEaseControls::ShowState()
{
    m_options->setEnabled(m_ease->isChecked());
}

void CEaseControls::OnEaseClicked()
{
    ShowState();
    if (!m_ease->isChecked()) {
        m_type = 0;
        m_time = 0;
        return;
    }
    OnOptionsClicked();
}

void CEaseControls::OnOptionsClicked()
{
    CEaseDlg dialog(m_ease->window(), m_framesPerSecond);
    dialog.SetEaseType(m_type);
    dialog.SetEaseTime(m_time);
    if (RunDialog(m_runner, dialog) == QDialog::Accepted) {
        const int32_t type = dialog.GetEaseType();
        const bool eased = IsTangentInterpolation(type);
        m_type = eased ? type : 0;
        m_time = eased ? dialog.GetEaseTime() : 0;
    }
    if (!IsTangentInterpolation(m_type)) {
        m_ease->setChecked(false);
        ShowState();
    }
}

} // namespace orvia::ui
