#include "ui/properties/PlayoutPropPg.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/ports/MessageFrame.h"
#include "document/transformevents/TransformEvent.h"
#include "document/transformevents/TransformEventMgr.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/scenes/OnAirTransitionEnd.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/PlayStates.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/ScenePlayEntry.h"
#include "scene/ports/TransformEvents.h"
#include "ui/properties/DynamicButton.h"
#include "ui/properties/DynamicButtonArray.h"
#include "views/timeline/TransitionTabs.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace {

using orvia::CFrameBuffer;
using orvia::CPlayItem;

// Where the page's controls start.
constexpr int kPlayoutMargin = 10;
constexpr int kPlayoutCommandTop = 10;
constexpr int kPlayoutFirstGroupTop = 45;
constexpr int kPlayoutGroupLeft = 7;
constexpr int kPlayoutCollapsedWidth = 25, kPlayoutCollapsedHeight = 10;
constexpr int kPlayoutPageBottomMargin = 10;
// The play-state word asking a running scene to stop.
constexpr uint32_t kPlayoutStopRequest = 2;
// The document's last-change-source word for a press on this page (the
// font bar's colour picker reads it); play-out mode leaves it alone.
constexpr int32_t kPlayoutChangeSource = 5;

void PlayoutNoteChangeSource(CTimelineDoc* document)
{
    const orvia::IMessageFrame* frame = orvia::Service<orvia::IMessageFrame>();
    if (document && !(frame && frame->IsPlayoutMode()))
        document->SetLastChangeSource(kPlayoutChangeSource);
}

CFrameBuffer* PlayoutCurrentBuffer(CTimelineDoc* document)
{
    orvia::IFrameBufferManager* manager = document ? document->GetFrameBufferMgr() : nullptr;
    return manager ? dynamic_cast<CFrameBuffer*>(manager->GetFrameBuffer(manager->GetCurrentNumber())) : nullptr;
}

// The transition filter the timeline bars show.
QString PlayoutTransitionFilter()
{
    return orvia::timeline::CTransitionTabs::SharedFilterText();
}

// The scene's active transition was activated and has not reached its end
// yet (its end gives the event its fired mark).
bool PlayoutTransitionRuns(CSceneGraph& scene)
{
    auto* events = dynamic_cast<CTransformEventMgr*>(&scene.GetTransformEvents());
    const QString name = scene.GetActiveTransformName();
    // A name held without its event has nothing running.
    if (!events || name.isEmpty() || !events->HasEvent(name))
        return false;
    const CTransformEvent* event = events->FindOrCreateEvent(name, false, false);
    return event && !event->IsActivated();
}

// A playing scene whose active transition runs has it ended on its output
// (it jumps to its end; the plug-ins hear its end once). False when the
// transition runs on and could not be ended; true when nothing ran or it
// ended.
bool PlayoutEndRunningTransition(CSceneGraph& scene, const CFrameBuffer& buffer)
{
    namespace state = orvia::PlayState;
    const bool playing = (scene.GetPlayStateWord() & (state::kOnAir | state::kPlaying)) != 0;
    if (!playing || !PlayoutTransitionRuns(scene))
        return true;
    return orvia::COnAirTransitionEnd::End(scene, buffer.GetNumber());
}

// A scene button's text: the message's file name, else its title.
QString PlayoutItemText(const orvia::CPlayItem& item)
{
    QString text = item.GetFileName();
    if (text.isEmpty())
        text = item.GetTitle();
    return text.isEmpty() ? QStringLiteral("Untitled") : text;
}

void PlayoutSystemColours(QPushButton& button, bool enabled)
{
    button.setEnabled(enabled);
    button.setStyleSheet(QString());
}

} // namespace

CPlayoutPropPg::CPlayoutPropPg(CTimelineDoc* document, QWidget* parent) : QWidget(parent), m_document(document)
{
    setWindowTitle(QStringLiteral("Playout"));
    m_play = new QPushButton(QStringLiteral("Play"), this);
    m_play->setGeometry(kPlayoutMargin, kPlayoutCommandTop, CDynamicButtonArray::kButtonWidth,
                        CDynamicButtonArray::kButtonHeight);
    m_transfer = new QPushButton(QStringLiteral("Transfer"), this);
    m_transfer->setGeometry(kPlayoutMargin + CDynamicButtonArray::kColumnStep, kPlayoutCommandTop,
                            CDynamicButtonArray::kButtonWidth, CDynamicButtonArray::kButtonHeight);
    connect(m_play, &QPushButton::clicked, this, [this] { PressPlay(); });
    connect(m_transfer, &QPushButton::clicked, this, [this] { PressTransfer(); });
    for (int index = 0; index < kSceneGroupCount; ++index) {
        auto* box = new QGroupBox(QStringLiteral("Frame Buffer %1").arg(index + 1), this);
        box->setGeometry(kPlayoutGroupLeft, kPlayoutFirstGroupTop, CDynamicButtonArray::kGroupWidth,
                         kPlayoutCollapsedHeight);
        m_groupBoxes[static_cast<size_t>(index)] = box;
        m_groups[static_cast<size_t>(index)] = std::make_unique<CDynamicButtonArray>(*this, *box);
    }
    m_transitionsBox = new QGroupBox(QStringLiteral("Transitions"), this);
    m_transitionsBox->setGeometry(kPlayoutGroupLeft, kPlayoutFirstGroupTop, CDynamicButtonArray::kGroupWidth,
                                  kPlayoutCollapsedHeight);
    m_transitions = std::make_unique<CDynamicButtonArray>(*this, *m_transitionsBox);
    if (m_document)
        m_document->AddView(this);
    OnInitDialog();
}

CPlayoutPropPg::~CPlayoutPropPg()
{
    if (m_document)
        m_document->RemoveView(this);
    ClearGroups();
}

void CPlayoutPropPg::OnInitDialog()
{
    UpdateSceneButtons(m_document);
}

uint32_t CPlayoutPropPg::SceneColour(const CSceneGraph* scene)
{
    return scene && scene->UsesFieldRendering() ? kRed : kGreen;
}

uint32_t CPlayoutPropPg::SceneButtonColour(CSceneGraph* scene)
{
    namespace state = orvia::PlayState;
    const uint32_t word = scene ? scene->GetPlayStateWord() : 0;
    const bool playing = (word & (state::kOnAir | state::kPlaying)) != 0;
    const bool phase = (word & (state::kUpdateIn | state::kUpdateOut | state::kEffectOutTransform)) != 0;
    return playing && (phase || PlayoutTransitionRuns(*scene)) ? kYellow : SceneColour(scene);
}

void CPlayoutPropPg::ClearGroups()
{
    for (auto& group : m_groups)
        group->Clear();
    m_transitions->Clear();
    m_currentGroup = nullptr;
}

void CPlayoutPropPg::UpdateSceneButtons(CTimelineDoc* document)
{
    if (document && document != m_document)
        return; // another document's page
    ClearGroups();
    orvia::IFrameBufferManager* manager = m_document ? m_document->GetFrameBufferMgr() : nullptr;
    const int32_t last = manager ? manager->GetCount() - 1 : 0;
    // With the canvas buffer alone its scenes fill the one group.
    m_singleCanvas = last <= 0;
    const int32_t first = m_singleCanvas ? 0 : 1;
    CFrameBuffer* currentBuffer = PlayoutCurrentBuffer(m_document);
    CPlayItem* active = currentBuffer ? currentBuffer->GetActiveItem() : nullptr;
    CSceneGraph* current = active ? active->GetScene() : nullptr;
    int used = 0;
    const QGroupBox* previous = nullptr;
    for (int32_t number = first; manager && number <= std::max(first, last) && used < kSceneGroupCount; ++number) {
        auto* buffer = dynamic_cast<CFrameBuffer*>(manager->GetFrameBuffer(number));
        if (!buffer)
            break;
        const int32_t role = orvia::StripRoleFlags(manager->GetFrameBufferRole(buffer->GetOutputIndex()));
        if (!m_singleCanvas && (role == orvia::kRolePreview || role == orvia::kRole3DRight))
            continue; // its group goes to the next buffer
        QGroupBox* box = m_groupBoxes[static_cast<size_t>(used)];
        box->setTitle(m_singleCanvas ? QStringLiteral("Canvas Scenes") : QStringLiteral("Frame Buffer %1").arg(number));
        if (!FillSceneGroup(*m_groups[static_cast<size_t>(used)], *buffer, previous, current))
            break;
        previous = box;
        ++used;
    }
    for (int index = used; index < kSceneGroupCount; ++index)
        m_groupBoxes[static_cast<size_t>(index)]->hide();
    BuildTransitions(current, previous);
    if (m_singleCanvas) {
        PlayoutSystemColours(*m_play, false);
        PlayoutSystemColours(*m_transfer, false);
    } else {
        UpdateCommandButtons();
    }
}

bool CPlayoutPropPg::FillSceneGroup(CDynamicButtonArray& group, CFrameBuffer& buffer, const QGroupBox* previous,
                                    CSceneGraph* current)
{
    QGroupBox& box = group.Placeholder();
    const int top = previous ? previous->geometry().bottom() + 1 + kGroupGap : box.geometry().top();
    const int left = previous ? previous->geometry().left() : box.geometry().left();
    box.setGeometry(left, top, kPlayoutCollapsedWidth, kPlayoutCollapsedHeight);
    group.SetFrameBuffer(&buffer);
    std::vector<CPlayItem*> items;
    std::vector<CPlayItem*> outputItems;
    buffer.GetSceneList(items, false);
    if (buffer.GetOutputSceneManager())
        buffer.GetSceneList(outputItems, true);
    items.insert(items.end(), outputItems.begin(), outputItems.end());
    for (CPlayItem* item : items) {
        CSceneGraph* scene = item->GetScene();
        CDynamicButton* button = group.Add(PlayoutItemText(*item), scene, true);
        if (!button)
            continue;
        connect(button, &QPushButton::clicked, this, [this, button] { PressSceneButton(*button); });
        button->SetColour(SceneButtonColour(scene));
        if (scene && scene == current) {
            button->SetSelected(true);
            m_currentGroup = &group;
            group.SetCurrent(button);
        }
    }
    box.setVisible(!group.IsEmpty());
    return !group.IsEmpty();
}

void CPlayoutPropPg::BuildTransitions(CSceneGraph* scene, const QGroupBox* previous)
{
    m_transitions->Clear();
    QGroupBox& box = *m_transitionsBox;
    const int top = previous ? previous->geometry().bottom() + 1 + kGroupGap : kPlayoutFirstGroupTop;
    box.setGeometry(kPlayoutGroupLeft, top, kPlayoutCollapsedWidth, kPlayoutCollapsedHeight);
    const QString filter = PlayoutTransitionFilter();
    QString name = scene ? scene->GetMessageName() : QString();
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    box.setTitle(QStringLiteral("Transitions for %1").arg(name) + (filter.isEmpty() ? QString() : QStringLiteral(" (filtered)")));
    box.setGeometry(kPlayoutGroupLeft, top, CDynamicButtonArray::kGroupWidth, kPlayoutCollapsedHeight);
    if (scene) {
        const orvia::ITransformEvents& events = scene->GetTransformEvents();
        for (const QString& transition : events.GetEventNames()) {
            // A name held for a transition not made yet has no entry to activate.
            if (!events.HasEvent(transition))
                continue;
            if (!filter.isEmpty() && !transition.contains(filter, Qt::CaseSensitive))
                continue;
            CDynamicButton* button = m_transitions->Add(transition, scene, false);
            if (button)
                connect(button, &QPushButton::clicked, this, [this, button] { PressTransitionButton(*button); });
        }
    }
    box.show();
    // The page reaches down to the transitions.
    const int bottom = box.geometry().bottom() + kPlayoutPageBottomMargin;
    if (bottom > minimumHeight())
        setMinimumHeight(bottom);
}

CFrameBuffer* CPlayoutPropPg::CommandBuffer(CSceneGraph** scene) const
{
    CDynamicButton* button = m_currentGroup ? m_currentGroup->Current() : nullptr;
    CSceneGraph* own = button ? button->Scene() : nullptr;
    CFrameBuffer* buffer = own ? m_currentGroup->FrameBuffer() : nullptr;
    orvia::IFrameBufferManager* manager = buffer ? buffer->GetManager() : nullptr;
    if (!manager || manager->GetCount() <= 1)
        return nullptr;
    if (scene)
        *scene = own;
    return buffer;
}

void CPlayoutPropPg::UpdatePlayButton()
{
    if (m_playUpdating || !m_play)
        return;
    m_playUpdating = true;
    CSceneGraph* scene = nullptr;
    if (CommandBuffer(&scene) && !m_singleCanvas) {
        m_play->setEnabled(true);
        m_play->setStyleSheet(QStringLiteral("QPushButton { color: #ffffff; background-color: #%1; }")
                                  .arg(SceneColour(scene), 6, 16, QLatin1Char('0')));
        m_play->setText(scene->IsRunning() ? QStringLiteral("Stop") : QStringLiteral("Play"));
    } else {
        PlayoutSystemColours(*m_play, false);
    }
    m_playUpdating = false;
}

void CPlayoutPropPg::UpdateTransferButton()
{
    CSceneGraph* scene = nullptr;
    if (CommandBuffer(&scene) && !m_singleCanvas) {
        m_transfer->setEnabled(true);
        m_transfer->setStyleSheet(QStringLiteral("QPushButton { color: #ffffff; background-color: #%1; }")
                                      .arg(SceneColour(scene), 6, 16, QLatin1Char('0')));
    } else {
        PlayoutSystemColours(*m_transfer, false);
    }
}

void CPlayoutPropPg::UpdateCommandButtons()
{
    UpdatePlayButton();
    UpdateTransferButton();
}

CDynamicButtonArray* CPlayoutPropPg::GroupOf(const CDynamicButton& button) const
{
    for (const auto& group : m_groups) {
        if (group->Holds(&button))
            return group.get();
    }
    return nullptr;
}

const QGroupBox* CPlayoutPropPg::LastShownGroupBox() const
{
    const QGroupBox* last = nullptr;
    for (const QGroupBox* box : m_groupBoxes) {
        if (box->isVisibleTo(this))
            last = box;
    }
    return last;
}

void CPlayoutPropPg::SelectButton(CDynamicButtonArray& group, CDynamicButton* button)
{
    if (CDynamicButton* old = group.Current(); old && old != button) {
        old->SetSelected(false);
        old->SetColour(SceneButtonColour(old->Scene()));
    }
    group.SetCurrent(button);
    if (button) {
        button->SetSelected(true);
        button->SetColour(SceneButtonColour(button->Scene()));
    }
}

void CPlayoutPropPg::PressSceneButton(CDynamicButton& button)
{
    CDynamicButtonArray* group = GroupOf(button);
    CSceneGraph* scene = button.Scene();
    CFrameBuffer* buffer = group ? group->FrameBuffer() : nullptr;
    if (!group || !scene || !buffer)
        return;
    if (buffer != PlayoutCurrentBuffer(m_document) && !m_singleCanvas) {
        // Another output's scene: its running transition ends, nothing is
        // selected here.
        PlayoutEndRunningTransition(*scene, *buffer);
        button.SetColour(SceneButtonColour(scene));
        return;
    }
    PlayoutNoteChangeSource(m_document);
    m_currentGroup = group;
    // A transition that runs on and cannot be ended keeps the press from
    // selecting.
    if (!PlayoutEndRunningTransition(*scene, *buffer))
        return;
    CDynamicButton* current = group->Current();
    if (!current || current->Scene() != scene) {
        // The document's current scene becomes the pressed one, on the side
        // of the buffer that holds it.
        auto* item = dynamic_cast<CPlayItem*>(scene->GetPlayEntry());
        std::vector<CPlayItem*> onOutput;
        if (buffer->GetOutputSceneManager())
            buffer->GetSceneList(onOutput, true);
        const bool output = std::find(onOutput.begin(), onOutput.end(), item) != onOutput.end();
        if (item)
            buffer->SelectSceneByName(item, output, true);
        HighlightScene(scene);
    } else {
        SelectButton(*group, current);
    }
    orvia::RecordMacroLine(QStringLiteral("With Orvia.FrameBuffer(%1)\r\n\tset sc = .SceneByFilename(%2)")
                               .arg(buffer->GetNumber())
                               .arg(orvia::VBScriptString(button.FullText()))
                           + QStringLiteral("\r\n\t.SelectScene(sc)\r\nset sc = Nothing\r\nEnd With\r\n"));
    // The page takes the focus back; its commands stay off meanwhile.
    m_commandsEnabled = false;
    setFocus();
    m_commandsEnabled = true;
}

void CPlayoutPropPg::PressTransitionButton(CDynamicButton& button)
{
    if (!m_commandsEnabled || !button.Scene())
        return;
    PlayoutNoteChangeSource(m_document);
    button.Scene()->ActivateTransform(button.FullText(), CSceneGraph::kRefreshViews);
    orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.Transition(%1).Activate\r\n")
                               .arg(orvia::VBScriptString(button.FullText())));
}

void CPlayoutPropPg::PressPlay()
{
    CSceneGraph* scene = nullptr;
    CFrameBuffer* buffer = m_commandsEnabled ? CommandBuffer(&scene) : nullptr;
    if (!buffer || !scene)
        return;
    PlayoutNoteChangeSource(m_document);
    if (scene->IsRunning()) {
        if (orvia::IScenePlayEntry* entry = scene->GetPlayEntry())
            entry->SetPlayState(kPlayoutStopRequest, false);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    buffer->Take(true, nullptr, nullptr);
    QApplication::restoreOverrideCursor();
    UpdatePlayButton();
}

void CPlayoutPropPg::PressTransfer()
{
    if (CFrameBuffer* buffer = m_commandsEnabled ? CommandBuffer(nullptr) : nullptr) {
        PlayoutNoteChangeSource(m_document);
        buffer->SwapOutput();
    }
}

void CPlayoutPropPg::HighlightScene(CSceneGraph* scene)
{
    if (!m_currentGroup)
        return;
    if (!scene) {
        if (CDynamicButton* old = m_currentGroup->Current()) {
            old->SetSelected(false);
            old->update();
        }
        m_currentGroup->SetCurrent(nullptr);
        return;
    }
    CDynamicButton* button = m_currentGroup->Find(scene);
    SelectButton(*m_currentGroup, button);
    if (button)
        BuildTransitions(scene, LastShownGroupBox());
    UpdateCommandButtons();
}

void CPlayoutPropPg::Recolour(CSceneGraph* scene, int32_t frameBufferNumber)
{
    if (!scene)
        return;
    // The group of that buffer (the canvas buffer's scenes are in the first).
    for (const auto& group : m_groups) {
        const CFrameBuffer* buffer = group->FrameBuffer();
        const bool ofBuffer = buffer && (buffer->GetNumber() == frameBufferNumber || (frameBufferNumber == 0 && group == m_groups[0]));
        if (CDynamicButton* button = ofBuffer ? group->Find(scene) : nullptr)
            button->SetColour(SceneButtonColour(scene));
    }
}

void CPlayoutPropPg::OnUpdate(orvia::IDocumentView* sender, uint32_t hint, void* object)
{
    (void)sender;
    if (orvia::hint::Code(hint) == orvia::hint::kSceneContinued)
        Recolour(static_cast<CSceneGraph*>(object), static_cast<int32_t>(orvia::hint::Argument(hint)));
}
