#include "ui/eventdialogs/ActivateEventParamsDlg.h"

#include "events/kinds/PBEActivation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/TransformEvents.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {

const QString kAddText = QStringLiteral("&Add >>");
const QString kRemoveText = QStringLiteral("<< &Remove");

QListWidget* MakeList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

} // namespace

CActivateEventParamsDlg::CActivateEventParamsDlg(QWidget* parent)
    : QWidget(parent)
    , m_available(MakeList(this))
    , m_chosen(MakeList(this))
    , m_move(new QPushButton(kAddText, this))
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Available Transitions"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Transitions to Activate"), this), 0, 2);
    layout->addWidget(m_available, 1, 0);
    layout->addWidget(m_move, 1, 1);
    layout->addWidget(m_chosen, 1, 2);
    m_move->hide();
    connect(m_available, &QListWidget::itemSelectionChanged, this, [this] { ShowButtonFor(m_available, kAddText); });
    connect(m_chosen, &QListWidget::itemSelectionChanged, this, [this] { ShowButtonFor(m_chosen, kRemoveText); });
    connect(m_move, &QPushButton::clicked, this, &CActivateEventParamsDlg::OnMove);
}

bool CActivateEventParamsDlg::SetEvent(CPBEActivation* event, CSceneGraph* scene)
{
    ShowEvent(event, scene);
    return m_event && m_scene;
}

void CActivateEventParamsDlg::ShowEvent(CPlaybackEvent* event, CSceneGraph* scene)
{
    m_event = event;
    m_scene = scene;
    Fill();
}

QStringList CActivateEventParamsDlg::Chosen() const
{
    const auto* activation = dynamic_cast<const CPBEActivation*>(m_event);
    return activation ? activation->GetTransitions() : QStringList();
}

void CActivateEventParamsDlg::Add(const QString& name)
{
    if (auto* activation = dynamic_cast<CPBEActivation*>(m_event))
        activation->AddTransition(name);
}

void CActivateEventParamsDlg::Remove(const QString& name)
{
    if (auto* activation = dynamic_cast<CPBEActivation*>(m_event))
        activation->RemoveTransition(name);
}

void CActivateEventParamsDlg::Fill()
{
    const QSignalBlocker availableQuiet(m_available);
    const QSignalBlocker chosenQuiet(m_chosen);
    m_available->clear();
    m_chosen->clear();
    m_move->hide();
    if (!m_event || !m_scene)
        return;
    const QStringList chosen = Chosen();
    m_chosen->addItems(chosen);
    for (const QString& name : m_scene->GetTransformEvents().GetEventNames()) {
        if (!chosen.contains(name))
            m_available->addItem(name);
    }
}

void CActivateEventParamsDlg::ShowButtonFor(QListWidget* list, const QString& text)
{
    if (list->count() == 0) {
        m_move->hide();
        return;
    }
    m_move->setText(text);
    m_move->show();
}

QString CActivateEventParamsDlg::MacroLine(const CPlaybackEvent& event, bool added, const QString& name)
{
    const int32_t frame = std::max(event.GetKeyFrame(), 0);
    return QStringLiteral("ActiveCanvas.Scene.ActiveTransition.GetEvent(%1, %2).SetParam \"%3\", %4\r\n")
        .arg(event.GetKind())
        .arg(frame)
        .arg(added ? QStringLiteral("Add.Activation") : QStringLiteral("Del.Activation"))
        .arg(orvia::VBScriptString(name));
}

void CActivateEventParamsDlg::OnMove()
{
    if (!m_event || !m_scene)
        return;
    const bool adding = m_move->text() == kAddText;
    QListWidget* from = adding ? m_available : m_chosen;
    const int row = from->currentRow();
    QListWidgetItem* item = from->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString name = item->text();
    orvia::RecordMacroLine(MacroLine(*m_event, adding, name));
    if (adding)
        Add(name);
    else
        Remove(name);
    Fill();
    if (from->count() == 0)
        return;
    const QSignalBlocker quiet(from);
    from->setCurrentRow(std::min(row, from->count() - 1));
    ShowButtonFor(from, adding ? kAddText : kRemoveText);
}
