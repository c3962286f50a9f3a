#include "ui/eventdialogs/ActivateGblEventParamsDlg.h"

#include "events/kinds/PBEGlobalActivation.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr std::array<const char*, CActivateGblEventParamsDlg::kMatchKinds> kMatchNames = {
    "Exact Match", "Begins With:", "Ends With:", "Contains:"};

} // namespace

CActivateGblEventParamsDlg::CActivateGblEventParamsDlg(QWidget* parent)
    : QWidget(parent)
    , m_description(new QLineEdit(this))
    , m_transition(new QLineEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Description"), this));
    layout->addWidget(m_description);
    layout->addWidget(BuildMatch(QStringLiteral("Description Match"), m_descriptionMatch, true));
    layout->addWidget(new QLabel(QStringLiteral("Transition"), this));
    layout->addWidget(m_transition);
    layout->addWidget(BuildMatch(QStringLiteral("Transition Match"), m_transitionMatch, false));
    auto* outputs = new QGroupBox(QStringLiteral("FB to Effect"), this);
    auto* outputLayout = new QHBoxLayout(outputs);
    m_current = new QRadioButton(QStringLiteral("Current Frame Buffer"), outputs);
    m_all = new QRadioButton(QStringLiteral("All Frame Buffers"), outputs);
    outputLayout->addWidget(m_current);
    outputLayout->addWidget(m_all);
    layout->addWidget(outputs);

    connect(m_description, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_event)
            m_event->description = text;
        EnableMatches();
    });
    connect(m_transition, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_event)
            m_event->transition = text;
        EnableMatches();
    });
    connect(m_current, &QRadioButton::clicked, this, [this] {
        if (m_event)
            m_event->allOutputs = false;
    });
    connect(m_all, &QRadioButton::clicked, this, [this] {
        if (m_event)
            m_event->allOutputs = true;
    });
    EnableMatches();
}

QGroupBox* CActivateGblEventParamsDlg::BuildMatch(const QString& title, MatchButtons& buttons, bool description)
{
    auto* group = new QGroupBox(title, this);
    auto* layout = new QHBoxLayout(group);
    auto* exclusive = new QButtonGroup(group);
    for (int kind = 0; kind < kMatchKinds; ++kind) {
        buttons[kind] = new QRadioButton(QString::fromLatin1(kMatchNames[kind]), group);
        exclusive->addButton(buttons[kind], kind);
        layout->addWidget(buttons[kind]);
        connect(buttons[kind], &QRadioButton::clicked, this, [this, kind, description] {
            if (!m_event)
                return;
            (description ? m_event->descriptionMatch : m_event->transitionMatch) = static_cast<int16_t>(kind);
        });
    }
    return group;
}

bool CActivateGblEventParamsDlg::SetEvent(CPBEGlobalActivation* event)
{
    m_event = event;
    ShowEvent();
    return m_event != nullptr;
}

void CActivateGblEventParamsDlg::ShowEvent()
{
    const QSignalBlocker a(m_description), b(m_transition);
    m_description->setText(m_event ? m_event->description : QString());
    m_transition->setText(m_event ? m_event->transition : QString());
    const auto check = [](const MatchButtons& buttons, int16_t kind) {
        if (kind >= 0 && kind < kMatchKinds)
            buttons[kind]->setChecked(true);
    };
    check(m_descriptionMatch, m_event ? m_event->descriptionMatch : 0);
    check(m_transitionMatch, m_event ? m_event->transitionMatch : 0);
    ((m_event && m_event->allOutputs) ? m_all : m_current)->setChecked(true);
    EnableMatches();
}

void CActivateGblEventParamsDlg::EnableMatches()
{
    for (QRadioButton* button : m_descriptionMatch)
        button->setEnabled(!m_description->text().isEmpty());
    for (QRadioButton* button : m_transitionMatch)
        button->setEnabled(!m_transition->text().isEmpty());
}
