#include "ui/keyframes/CopyMultipleKFsDlg.h"

#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "scene/node/Node.h"
#include "ui/controls/TimeCode.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>

namespace orvia::ui {

CCopyMultipleKFsDlg::CCopyMultipleKFsDlg(CNode& node, keyframes::CopiedKeyframeList& list, float framesPerSecond,
                                         QWidget* parent)
    : QDialog(parent), m_node(node), m_list(list)
{
    setWindowTitle(QStringLiteral("Copy Multiple Keyframes"));
    auto* layout = new QFormLayout(this);
    m_start = new CTimeCode(this);
    m_end = new CTimeCode(this);
    for (CTimeCode* field : {m_start, m_end})
        field->SetFrameRate(framesPerSecond);
    m_start->SetFrames(0);
    m_end->SetFrames(node.GetEndFrame());
    layout->addRow(new QLabel(QStringLiteral("Keyframe Range"), this));
    layout->addRow(QStringLiteral("Start"), m_start);
    layout->addRow(QStringLiteral("End"), m_end);
    layout->addRow(new QLabel(QStringLiteral("Copy Attributes: '%1'").arg(node.GetNodeName()), this));
    m_attributes = new QListWidget(this);
    m_attributes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_attributes->addItems(keyframes::CopyAttributeNames(node));
    layout->addRow(m_attributes);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    layout->addRow(buttons);
}

void CCopyMultipleKFsDlg::OnOK()
{
    const int32_t start = m_start->GetFrames();
    const int32_t end = m_end->GetFrames();
    if (start > end) {
        orvia::ServiceOrDefault<PromptService>().Prompt(
            PromptRequest::FromType(QString::fromLatin1(keyframes::kStartAfterEndText), MB_OK | MB_ICONEXCLAMATION));
        return;
    }
    QStringList chosen;
    for (int row = 0; row < m_attributes->count(); ++row) {
        if (m_attributes->item(row)->isSelected())
            chosen.push_back(m_attributes->item(row)->text());
    }
    if (keyframes::CopyKeys(m_node, start, end, chosen, m_list))
        m_copiedFrom = &m_node;
    accept();
}

} // namespace orvia::ui
