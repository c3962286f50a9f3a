#include "ui/keyframes/ModKeyframeAttr.h"

#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/controls/TimeCode.h"
#include "ui/effectdialogs/EaseDlg.h"
#include "ui/ports/DbLinkDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvia::ui {

namespace {

constexpr double kModKeyValueMinimum = -1000.0;
constexpr double kModKeyValueMaximum = 1000.0;
constexpr double kModKeyValueStep = 0.1;
constexpr double kModKeyValueLargeStep = 1.0;
constexpr int32_t kModKeyLinear = 0;
constexpr int32_t kModKeySpline = 1;
constexpr int32_t kModKeyJump = 2;
// A key without a database link starts from record 1 with no flags.
constexpr int32_t kModKeyFreshLinkRecord = 1;

// The texts of the last key link edited in this process: a new link starts
// from them, as operators link key after key to one table.
struct ModKeyLastLinkTexts
{
    QString dataSource;
    QString table;
    QString field;
};

ModKeyLastLinkTexts& ModKeyLastLink()
{
    static ModKeyLastLinkTexts last;
    return last;
}

} // namespace

CModKeyframeAttr::CModKeyframeAttr(CNode* node, int32_t attribute, const QString& name,
                                   const keyframes::KeyEdit& edit, float framesPerSecond, QWidget* parent)
    : QDialog(parent), m_node(node), m_attribute(attribute), m_edit(edit)
{
    setWindowTitle(QStringLiteral("Modify Keyframe Attributes"));
    const bool single = attribute >= 0;
    auto* layout = new QVBoxLayout(this);
    auto* frameGroup = new QGroupBox(QStringLiteral("Frame"), this);
    auto* frameLayout = new QHBoxLayout(frameGroup);
    m_frame = new CTimeCode(frameGroup);
    m_frame->SetFrameRate(framesPerSecond);
    m_frame->SetFrames(m_edit.frame);
    frameLayout->addWidget(m_frame);
    layout->addWidget(frameGroup);

    auto* kindGroup = new QGroupBox(QStringLiteral("Interpolation"), this);
    auto* kindLayout = new QHBoxLayout(kindGroup);
    auto* kinds = new QButtonGroup(this);
    m_linear = new QRadioButton(QStringLiteral("&Linear"), kindGroup);
    m_spline = new QRadioButton(QStringLiteral("&Spline"), kindGroup);
    m_jump = new QRadioButton(QStringLiteral("&Jump"), kindGroup);
    m_ease = new QRadioButton(QStringLiteral("&Ease"), kindGroup);
    for (QRadioButton* button : {m_linear, m_spline, m_jump, m_ease}) {
        kinds->addButton(button);
        kindLayout->addWidget(button);
    }
    layout->addWidget(kindGroup);
    connect(m_linear, &QRadioButton::clicked, this, [this] { m_edit.kind = kModKeyLinear; });
    connect(m_spline, &QRadioButton::clicked, this, [this] { m_edit.kind = kModKeySpline; });
    connect(m_jump, &QRadioButton::clicked, this, [this] { m_edit.kind = kModKeyJump; });
    connect(m_ease, &QRadioButton::clicked, this, [this] { OnEase(); });

    m_name = new QLabel(name, this);
    m_value = new CSpinEdit(this);
    m_value->SetShortProperty2(1);
    m_value->SetParameters(kModKeyValueMinimum, kModKeyValueMaximum, m_edit.value, kModKeyValueStep,
                           kModKeyValueLargeStep);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(m_name);
    valueRow->addWidget(m_value);
    layout->addLayout(valueRow);
    const bool showValue = keyframes::ShowsValueField(single, name, m_edit.value);
    m_value->setVisible(showValue);
    m_value->setEnabled(showValue);
    m_name->setVisible(single);
    m_name->setEnabled(single);

    m_link = new QPushButton(QStringLiteral("DBLink Keyframe"), this);
    m_link->setVisible(single);
    m_link->setEnabled(single && Service<IDbLinkDialog>() != nullptr);
    connect(m_link, &QPushButton::clicked, this, [this] { OnDbLink(); });
    layout->addWidget(m_link);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    CheckKind();
}

QRadioButton* CModKeyframeAttr::KindButton(int32_t kind) const
{
    if (kind == kModKeyLinear)
        return m_linear;
    if (kind == kModKeySpline)
        return m_spline;
    if (kind == kModKeyJump)
        return m_jump;
    return keyframes::IsEaseKind(kind) ? m_ease : nullptr;
}

void CModKeyframeAttr::CheckKind()
{
    for (QRadioButton* button : {m_linear, m_spline, m_jump, m_ease}) {
        button->setAutoExclusive(false);
        button->setChecked(button == KindButton(m_edit.kind));
        button->setAutoExclusive(true);
    }
}

void CModKeyframeAttr::OnEase()
{
    const keyframes::KeyEdit start = keyframes::EaseDialogStart(m_edit);
    CEaseDlg dialog(nullptr, m_frame->GetFrameRate());
    dialog.SetEaseType(start.kind);
    dialog.SetEaseTime(start.easeTime);
    const bool confirmed = m_easeAnswer ? m_easeAnswer(dialog) : dialog.exec() == QDialog::Accepted;
    if (confirmed)
        keyframes::ApplyEaseChoice(m_edit, dialog.GetEaseType(), dialog.GetEaseTime());
    CheckKind();
}

void CModKeyframeAttr::OnOK()
{
    m_edit.frame = m_frame->GetFrames();
    if (m_value->isEnabled())
        m_edit.value = m_value->GetValue();
    accept();
}

void CModKeyframeAttr::OnDbLink()
{
    IDbLinkDialog* links = Service<IDbLinkDialog>();
    CTransformation* transformation = m_node ? m_node->GetTransformation() : nullptr;
    if (!links || m_attribute < 0 || !transformation)
        return;
    const KeyDBLink* existing = transformation->GetKeyDBLink(m_attribute, m_edit.frame, false);
    KeyDBLink link;
    link.number1 = kModKeyFreshLinkRecord;
    if (existing)
        link = *existing;
    DbLinkValues values{link.text1, link.text2, link.text3, link.number1, static_cast<uint32_t>(link.number2), true};
    if (values.dataSource.isEmpty() && values.table.isEmpty() && values.field.isEmpty()) {
        const ModKeyLastLinkTexts& last = ModKeyLastLink();
        values.dataSource = last.dataSource;
        values.table = last.table;
        values.field = last.field;
    }
    if (!links->Run(this, values))
        return;
    // Looked up again: the dialog may have run the event loop.
    KeyDBLink* target = transformation->GetKeyDBLink(m_attribute, m_edit.frame, true);
    *target = KeyDBLink{values.dataSource, values.table, values.field, values.recordNumber,
                        static_cast<int32_t>(values.linkFlags)};
    ModKeyLastLink() = ModKeyLastLinkTexts{values.dataSource, values.table, values.field};
}

} // namespace orvia::ui
