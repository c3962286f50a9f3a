#include "views/timeline/TransitionTabs.h"

#include "document/TimelineDoc.h"
#include "document/ports/DocumentView.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/LocalNodesSwitch.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/TransformEvents.h"
#include "views/ports/TimelineDialogs.h"
#include "views/timeline/TimelineCommandIds.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDebug>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace orvia::timeline {

namespace {

const QString kTabsFilterPrompt = QStringLiteral("<enter filter text>");
const QString kTabsDefaultName = QStringLiteral("Default");
constexpr int kTabsButtonSize = 22;
constexpr int kTabsFilterWidth = 90;
constexpr uint32_t kTabsSceneChangedHint = 23;

// The names before the others, in this order (the default's place second).
const QString kTabsEffectIn = QStringLiteral("Effect In");
const QString kTabsEffectOut = QStringLiteral("Effect Out");
const QString kTabsUpdateIn = QStringLiteral("Update In");
const QString kTabsUpdateOut = QStringLiteral("Update Out");

QStringList TabsTransitionNames(const CSceneGraph& scene)
{
    QStringList names;
    QString name;
    while (scene.GetNextTransformName(name, nullptr))
        names.push_back(name);
    return names;
}

// A name of the scene's transitions not taken yet: base, then "base 2"...
QString TabsUniqueName(const CSceneGraph& scene, const QString& base)
{
    QString name = base;
    for (int number = 2; scene.HasTransform(name); ++number)
        name = QStringLiteral("%1 %2").arg(base).arg(number);
    return name;
}

// The filter text of every bar: one for the program, as the operator sees
// one filter whichever timeline shows it.
QString& TabsFilterText()
{
    static QString text;
    return text;
}

} // namespace

QString CTransitionTabs::SharedFilterText()
{
    return TabsFilterText();
}

bool CTransitionTabs::ShowLocalNodes() const
{
    return IsShowingLocalNodes();
}

CTransitionTabs::CTransitionTabs(CTimelineDoc& document, QWidget* parent) : QWidget(parent), m_document(document)
{
    setFixedHeight(kHeight);
    m_tabs = new QTabBar(this);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->installEventFilter(this);
    m_picker = new QToolButton(this);
    m_picker->setToolTip(QStringLiteral("Transition Picker"));
    m_picker->setText(QStringLiteral("..."));
    m_filter = new QLineEdit(this);
    m_filter->setText(TabsFilterText().isEmpty() ? kTabsFilterPrompt : TabsFilterText());
    m_filter->installEventFilter(this);
    m_fallback = new QToolButton(this);
    m_fallback->setToolTip(QStringLiteral("Fallback Transition"));
    m_fallback->setText(QStringLiteral("F"));
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_rebuilding)
            ActivateTab(index);
    });
    connect(m_filter, &QLineEdit::textEdited, this, [this](const QString& text) { OnFilterEdited(text); });
    connect(m_picker, &QToolButton::clicked, this, [this] { OnCommand(kCmdTransitionPicker); });
    connect(m_fallback, &QToolButton::clicked, this, [this] { OnCommand(kCmdFallbackTransition); });
}

void CTransitionTabs::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int tabsWidth = std::max(1, width() - 2 * kTabsButtonSize - kTabsFilterWidth);
    m_tabs->setGeometry(0, 0, tabsWidth, kHeight);
    m_picker->setGeometry(tabsWidth, 0, kTabsButtonSize, kTabsButtonSize);
    m_filter->setGeometry(tabsWidth + kTabsButtonSize, 0, kTabsFilterWidth, kTabsButtonSize);
    m_fallback->setGeometry(tabsWidth + kTabsButtonSize + kTabsFilterWidth, 0, kTabsButtonSize, kTabsButtonSize);
}

CSceneGraph* CTransitionTabs::CurrentScene() const
{
    return m_document.GetCurrentScene();
}

QString CTransitionTabs::DefaultName(CSceneGraph* scene) const
{
    const QString name = scene ? scene->GetTransformSetName() : QString();
    return name.isEmpty() ? kTabsDefaultName : name;
}

bool CTransitionTabs::RecreateTabList(CSceneGraph* scene)
{
    if (!scene)
        scene = CurrentScene();
    if (!scene) {
        qDebug("CTimelineBar::RecreateTabList no Scenegraph found!!!!\n");
        return false;
    }
    m_rebuilding = true;
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    m_counter = 0;
    // A scene on air keeps its transitions: no tab to switch them.
    if (scene->IsPlayingOnOutput()) {
        m_rebuilding = false;
        return true;
    }
    const QString defaultName = DefaultName(scene);
    const QStringList names = TabsTransitionNames(*scene);
    if (names.size() < 2) {
        m_tabs->setCurrentIndex(AddTab(defaultName));
        m_rebuilding = false;
        return true;
    }
    const QString leading[] = {kTabsEffectIn, defaultName, kTabsEffectOut, kTabsUpdateIn, kTabsUpdateOut};
    for (const QString& name : leading) {
        if (names.contains(name) || name == defaultName)
            AddTab(name);
    }
    for (const QString& name : names) {
        if (std::find(std::begin(leading), std::end(leading), name) == std::end(leading))
            AddTab(name);
    }
    const int active = TabNames().indexOf(scene->GetActiveTransformName());
    if (active >= 0)
        m_tabs->setCurrentIndex(active);
    m_rebuilding = false;
    return true;
}

int CTransitionTabs::AddTab(const QString& name)
{
    CSceneGraph* scene = CurrentScene();
    const QString active = scene ? scene->GetActiveTransformName() : QString();
    const QString& filter = TabsFilterText();
    if (!filter.isEmpty() && !name.contains(filter, Qt::CaseSensitive) && name != active)
        return -1;
    const int index = m_tabs->insertTab(m_counter++, name);
    m_tabs->setTabToolTip(index, name);
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->setTabToolTip(i, QStringLiteral("%1 (%2 of %3)").arg(m_tabs->tabText(i)).arg(i + 1).arg(m_tabs->count()));
    return index;
}

QStringList CTransitionTabs::TabNames() const
{
    QStringList names;
    for (int i = 0; i < m_tabs->count(); ++i)
        names.push_back(m_tabs->tabText(i));
    return names;
}

int CTransitionTabs::CurrentTab() const
{
    return m_tabs->currentIndex();
}

bool CTransitionTabs::ActivateTab(int index)
{
    CSceneGraph* scene = CurrentScene();
    if (!scene || index < 0 || index >= m_tabs->count())
        return false;
    const QString name = m_tabs->tabText(index);
    scene->ActivateTransform(name, CSceneGraph::kRefreshViews);
    RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.Transition(%1).Activate\r\n").arg(VBScriptString(name)));
    return true;
}

void CTransitionTabs::SelectAdjacentTab(bool backwards)
{
    const int count = m_tabs->count();
    if (count < 2)
        return;
    const int current = std::max(0, CurrentTab());
    m_tabs->setCurrentIndex((current + (backwards ? count - 1 : 1)) % count);
}

int CTransitionTabs::TabFromPoint(QPoint global) const
{
    QPoint at = m_tabs->mapFromGlobal(global);
    if (m_tabs->count() > 0) {
        const int top = m_tabs->tabRect(0).top();
        if (at.y() >= top && at.y() - top <= kTabHitSlack)
            at.setY(top);
    }
    return m_tabs->tabAt(at);
}

std::unique_ptr<QMenu> CTransitionTabs::MakeTabMenu(const QString& name)
{
    m_menuName = name;
    auto menu = std::make_unique<QMenu>(this);
    const bool isDefault = name == DefaultName(CurrentScene());
    const auto add = [this, &menu](uint32_t id, const QString& text) {
        QAction* action = menu->addAction(text);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        return action;
    };
    add(kCmdRenameTransition, name)->setEnabled(!isDefault);
    menu->addSeparator();
    add(kCmdAddTransition, QStringLiteral("&Add Transition"));
    add(kCmdCopyTransition, QStringLiteral("&Copy Transition"));
    add(kCmdRemoveTransition, QStringLiteral("&Remove Transition"))->setEnabled(!isDefault);
    menu->addSeparator();
    QAction* local = add(kCmdShowLocalNodes, QStringLiteral("&Show Local Nodes"));
    local->setCheckable(true);
    local->setChecked(ShowLocalNodes());
    return menu;
}

bool CTransitionTabs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tabs && event->type() == QEvent::ContextMenu) {
        const QPoint global = static_cast<QContextMenuEvent*>(event)->globalPos();
        const int index = TabFromPoint(global);
        if (index >= 0 && !m_tabs->tabText(index).isEmpty())
            MakeTabMenu(m_tabs->tabText(index))->exec(global);
        return true;
    }
    if (watched == m_filter && event->type() == QEvent::FocusIn && m_filter->text() == kTabsFilterPrompt)
        m_filter->clear();
    if (watched == m_filter && event->type() == QEvent::FocusOut && m_filter->text().isEmpty())
        m_filter->setText(kTabsFilterPrompt);
    return QWidget::eventFilter(watched, event);
}

void CTransitionTabs::OnFilterEdited(const QString& text)
{
    if (text == kTabsFilterPrompt || text == TabsFilterText())
        return;
    TabsFilterText() = text;
    RecreateTabList(nullptr);
    m_document.UpdateAllViews(nullptr, kTabsSceneChangedHint, nullptr);
}

bool CTransitionTabs::OnCommand(uint32_t command)
{
    CSceneGraph* scene = CurrentScene();
    switch (command) {
    case kCmdAddTransition:
        AddTransition();
        return true;
    case kCmdCopyTransition:
        CopyTransition();
        return true;
    case kCmdRemoveTransition:
        RemoveTransition();
        return true;
    case kCmdRenameTransition:
        RenameTransition();
        return true;
    case kCmdShowLocalNodes:
        SetShowLocalNodes(!ShowLocalNodes());
        if (IDocumentView* canvas = m_document.GetMfcglView())
            canvas->OnUpdate(nullptr, 0, nullptr);
        return true;
    case kCmdTransitionPicker:
        if (scene)
            views::RunTransitionPicker(*scene, QCursor::pos());
        return true;
    case kCmdFallbackTransition:
        if (scene)
            views::RunTransitionOptions(*scene);
        return true;
    default:
        return false;
    }
}

void CTransitionTabs::AddTransition()
{
    CSceneGraph* scene = CurrentScene();
    if (!scene)
        return;
    const QString name = TabsUniqueName(*scene, QStringLiteral("Transition"));
    if (!scene->AddTransition(name, true))
        return;
    const bool holdsNodes = scene->GetNextNodeInTransform(nullptr, &name) != nullptr;
    RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.AddTransition %1, %2\r\n")
                        .arg(VBScriptString(name), holdsNodes ? QStringLiteral("true") : QStringLiteral("false")));
}

// Every node of the transition gets a copy of its transformation under the
// new name.
void CTransitionTabs::CopyTransition()
{
    CSceneGraph* scene = CurrentScene();
    if (!scene || m_menuName.isEmpty() || !scene->HasTransform(m_menuName))
        return;
    const QString source = m_menuName;
    const QString name = TabsUniqueName(*scene, source);
    if (!scene->AddTransition(name, false))
        return;
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        const CTransformation* transformation = node->FindTransformation(source);
        if (!transformation)
            continue;
        auto* copy = new CTransformation(*transformation);
        copy->SetName(name);
        if (!node->AddTransformationObject(name, copy)) {
            delete copy;
            continue;
        }
        scene->GetTransformEvents().AddNode(name, node);
    }
    RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.Transition(%1).Copy %2, 0\r\n")
                        .arg(VBScriptString(source), VBScriptString(name)));
    RecreateTabList(scene);
}

void CTransitionTabs::RemoveTransition()
{
    CSceneGraph* scene = CurrentScene();
    if (!scene || m_menuName.isEmpty())
        return;
    if (m_menuName != DefaultName(scene))
        scene->DeleteTransition(m_menuName, true);
    RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.DeleteTransition(%1)\r\n").arg(VBScriptString(m_menuName)));
    RecreateTabList(scene);
}

void CTransitionTabs::RenameTransition()
{
    CSceneGraph* scene = CurrentScene();
    if (!scene || m_menuName.isEmpty() || m_menuName == DefaultName(scene))
        return;
    const QStringList before = TabsTransitionNames(*scene);
    if (!scene->RenameTransitionDialog(m_menuName))
        return;
    const QStringList after = TabsTransitionNames(*scene);
    for (const QString& name : after) {
        if (!before.contains(name) && name != m_menuName) {
            RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.Transition(%1).Name = %2\r\n")
                                .arg(VBScriptString(m_menuName), VBScriptString(name)));
            break;
        }
    }
    RecreateTabList(scene);
}

} // namespace orvia::timeline
