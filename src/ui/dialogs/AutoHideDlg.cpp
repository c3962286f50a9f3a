#include "ui/dialogs/AutoHideDlg.h"

#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/TemplateDataList.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/TemplateData.h"
#include "transitions/TransitionConditionContent.h"
#include "ui/controls/BalloonMessages.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QStatusBar>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace orvia::ui {

namespace {

const QString kAutoHideNone = QStringLiteral("{None}");
constexpr int32_t kAutoHideInformationIcon = 1;

// Refills the list each time it drops down.
class AutoHideDropDown : public QObject
{
public:
    explicit AutoHideDropDown(AutoHideDlg* dialog) : QObject(dialog), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            m_dialog->FillTemplates();
        return QObject::eventFilter(watched, event);
    }

private:
    AutoHideDlg* m_dialog;
};

} // namespace

AutoHideDlg::AutoHideDlg(QWidget* parent)
    : QWidget(parent, Qt::Tool), m_chosenName(kAutoHideNone), m_templates(std::make_unique<CTemplateDataList>())
{
    setWindowTitle(QStringLiteral("Auto Hide"));
    m_nodeName = new QLabel;
    m_list = new QComboBox;
    m_list->setEditable(true);
    m_help = new QToolButton;
    m_help->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Hide")));
    layout->addWidget(m_nodeName);
    layout->addWidget(new QLabel(QStringLiteral("When")));
    layout->addWidget(m_list);
    layout->addWidget(new QLabel(QStringLiteral("is empty")));
    layout->addWidget(m_help);
    m_list->installEventFilter(new AutoHideDropDown(this));
    connect(m_list, &QComboBox::activated, this, [this](int index) { OnTemplateChosen(index); });
    connect(m_help, &QToolButton::clicked, this, [this] { ShowHelp(); });
}

AutoHideDlg::~AutoHideDlg() = default;

void AutoHideDlg::DockAboveStatusBar(QWidget* mainWindow)
{
    auto* frame = qobject_cast<QMainWindow*>(mainWindow);
    QStatusBar* bar = frame ? frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!bar || !bar->isVisible())
        return;
    const QPoint barTopLeft = bar->mapToGlobal(QPoint(0, 0));
    // A window's position is its frame's.
    move(barTopLeft.x(), barTopLeft.y() - frameGeometry().height());
}

CSceneGraph* AutoHideDlg::Scene() const
{
    if (m_node && m_node->GetScene())
        return m_node->GetScene();
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    return document ? document->GetCurrentScene() : nullptr;
}

bool AutoHideDlg::Accepts() const
{
    const CPrimitive* primitive = m_node ? m_node->GetPrimitive() : nullptr;
    return primitive && (primitive->GetContentCondition() || CPrimitive::MakeContentCondition());
}

void AutoHideDlg::SetNode(CNode* node)
{
    m_node = node;
    m_nodeName->setText(node ? node->GetNodeName() : QString());
    m_chosenName = kAutoHideNone;
    m_chosenIdentity.clear();
    const CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    orvia::ITransitionCondition::Description target;
    if (primitive && primitive->DescribeContentCondition(target)) {
        m_chosenIdentity = target.names;
        m_chosenName = target.names;
        if (target.names.startsWith(QLatin1Char('{'))) {
            if (CSceneGraph* scene = Scene()) {
                m_templates->Build(*scene, 0, CTemplateDataList::kFlat);
                for (int32_t i = 0; i < m_templates->GetCount(); ++i) {
                    const CTemplateData* entry = m_templates->GetAt(i);
                    if (entry && entry->GetObjectName() == target.names)
                        m_chosenName = entry->GetDisplayName();
                }
            }
        } else {
            m_chosenIdentity.clear();
        }
    }
    FillTemplates();
}

void AutoHideDlg::FillTemplates()
{
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    m_list->addItem(kAutoHideNone, -1);
    m_templates->DeleteAll();
    CSceneGraph* scene = Scene();
    int selected = m_chosenName == kAutoHideNone ? 0 : -1;
    if (Accepts() && scene) {
        m_templates->Build(*scene, 0, CTemplateDataList::kFlat);
        for (int32_t i = 0; i < m_templates->GetCount(); ++i) {
            const CTemplateData* entry = m_templates->GetAt(i);
            if (!entry || entry->GetNode() == m_node)
                continue;
            m_list->addItem(entry->GetDisplayName(), i);
            const bool match = m_chosenIdentity.isEmpty() ? entry->GetDisplayName() == m_chosenName
                                                          : entry->GetObjectName() == m_chosenIdentity;
            if (match)
                selected = m_list->count() - 1;
        }
    }
    if (selected >= 0)
        m_list->setCurrentIndex(selected);
    else
        m_list->setEditText(m_chosenName);
}

void AutoHideDlg::OnTemplateChosen(int index)
{
    CPrimitive* primitive = m_node ? m_node->GetPrimitive() : nullptr;
    if (!primitive || index < 0 || index >= m_list->count())
        return;
    const int32_t position = m_list->itemData(index).toInt();
    const CTemplateData* entry = position >= 0 ? m_templates->GetAt(position) : nullptr;
    if (entry) {
        const QString identity = entry->GetObjectName();
        const bool braced = identity.startsWith(QLatin1Char('{'));
        m_chosenIdentity = braced ? identity : QString();
        m_chosenName = entry->GetDisplayName();
        primitive->SetContentCondition(braced ? identity : m_chosenName, QString(), braced);
        if (auto* content = dynamic_cast<CTransitionConditionContent*>(primitive->GetContentCondition()))
            content->SetMatchByObjectId(braced);
    } else {
        m_chosenIdentity.clear();
        m_chosenName = kAutoHideNone;
        primitive->SetContentCondition(QString(), QString(), false);
    }
    if (CSceneGraph* scene = Scene()) {
        bool changed = false;
        scene->BuildAutoFollowList(&changed, nullptr);
    }
    if (CTimelineDoc* document = orvia::Service<CTimelineDoc>())
        document->UpdateAllViews(kAutoHideHint, m_node);
}

void AutoHideDlg::ShowHelp()
{
    ShowBalloonMessage(QStringLiteral("Auto Hide"), QStringLiteral("Hides a node when a designated text template is empty"),
                       m_help, kAutoHideInformationIcon);
}

} // namespace orvia::ui
