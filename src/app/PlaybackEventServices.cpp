#include "app/PlaybackEventServices.h"
#include "app/SdBoardTools.h"

#include "app/TransitionGpiBinding.h"
#include "document/ports/ClockTimerDialog.h"
#include "document/ports/TransitionGpi.h"
#include "events/ports/DataCommandTarget.h"
#include "mainframe/MainFrame.h"
#include "objects2d/clocks/ClockTimer.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/SceneManager.h"
#include "platform/codepages/CodePage.h"
#include "platform/log/Logger.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "playlist/view/PlaylistWindowLink.h"
#include "remote/VLPortManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/ports/TransformEvents.h"
#include "transitions/NetworkTarget.h"
#include "transitions/ports/RulesHost.h"
#include "ui/eventdialogs/DialogWaitForLEGpio.h"

#include <string>

namespace orvia {

namespace {

// A transition query that activates the transition on the peer, and the
// transition type it carries (which the peer ignores).
constexpr int32_t kActivateNetworkTransition = 4;
constexpr int32_t kActivationTransitionType = 5;

// wParam of UWM_RUN_MACRO: the main frame runs the text (the other
// value, CMainFrame::kMacroNameQuery, only asks whether a procedure of that
// name exists).
constexpr uintptr_t kMacroText = 0;
static_assert(kMacroText != CMainFrame::kMacroNameQuery);
constexpr double kActionTime = 0.0;
// The answer when the node's primitive takes no data commands.
constexpr int32_t kNoDataCommandTarget = -1;
// The answers of a wait for one GPI input.
constexpr int32_t kWaitArrived = 1;
constexpr int32_t kWaitCancelled = 2;

} // namespace

CPlaybackEventServices::CPlaybackEventServices(MainFrameSource source, void* context)
    : m_source(source), m_context(context)
{
}

bool CPlaybackEventServices::RunMacro(const QString& text, bool wait)
{
    CMainFrame* frame = m_source ? m_source(m_context) : nullptr;
    if (!frame) {
        return false;
    }
    if (!wait) {
        return PostMessage(frame->Receiver(), msg::UWM_RUN_MACRO, kMacroText, 0, MakePayload<QString>(text));
    }
    if (!SendMessage(frame->Receiver(), msg::UWM_RUN_MACRO, kMacroText, 0, MakePayload<QString>(text), kMacroWaitMs)) {
        CLogger::Instance().Log(7, "Main", "The macro of a playback event got no answer within %u ms", kMacroWaitMs);
        return false;
    }
    return true;
}

void CPlaybackEventServices::RefreshDatabaseLinks(CSceneGraph& scene)
{
    // On the playing thread, under the main frame's data-link lock: the scene
    // lives while its event runs, and the questions reach the operator
    // through the prompt service from any thread.
    if (CMainFrame* frame = m_source ? m_source(m_context) : nullptr) {
        frame->UpdateDataLinks(&scene, CMainFrame::kDataLinkScene);
    }
}

bool CPlaybackEventServices::ActivateGlobalTransition(ISceneOutput& output, bool allOutputs,
                                                      const QString& description, const QString& transition,
                                                      int32_t descriptionMatch, int32_t transitionMatch)
{
    auto* buffer = dynamic_cast<CFrameBuffer*>(&output);
    return buffer
        && CSceneManager::ActivateOnOutputs(*buffer, allOutputs, description, transition, descriptionMatch,
                                            transitionMatch);
}

bool CPlaybackEventServices::QueueNetworkTransition(const QString& address)
{
    // Host, frame buffer, message and transition: the transition is
    // activated on that machine's output.
    QStringList pieces;
    if (!transitions::ParseNetworkTarget(address, pieces))
        return false;
    const IRulesHost* host = Service<IRulesHost>();
    INetworkTransitionThread* network = host ? host->GetNetworkThread() : nullptr;
    if (!network)
        return false;
    network->QueueTransitionQuery(kActivateNetworkTransition, pieces[0], pieces[1], pieces[2], pieces[3],
                                  kActivationTransitionType);
    return true;
}

void CPlaybackEventServices::ReportFrameNotify(const QString& sceneFile, const QString& nodeName, uint16_t id)
{
    // The remote-control port's event line; it goes out only while the
    // remote interface sends its events ("Xmit Pro Events").
    if (CVLPortManager* ports = Service<CVLPortManager>()) {
        ports->SendUpdateEvent(Utf16ToCp1252(sceneFile), Utf16ToCp1252(nodeName), id);
    }
}

void CPlaybackEventServices::RunClockTimerActions(CSceneGraph& scene, int32_t action)
{
    const QString transform = scene.GetActiveTransformName();
    const ITransformEvents& events = scene.GetTransformEvents();
    for (CNode* node = events.GetNextNode(transform, nullptr, false); node;
         node = events.GetNextNode(transform, node, false)) {
        if (auto* clock = dynamic_cast<CClockTimer*>(node->GetPrimitive())) {
            clock->DoAction(action, kActionTime);
        }
    }
}

int32_t CPlaybackEventServices::ExecuteDataCommand(CNode& node, uint32_t commands, int32_t repeatFrames)
{
    auto* target = dynamic_cast<events::IDataCommandTarget*>(node.GetPrimitive());
    return target ? target->ExecuteCommand(commands, repeatFrames) : kNoDataCommandTarget;
}

void CPlaybackEventServices::ReadGlobalMessage(int32_t number, const QString& text)
{
    CMainFrame* frame = m_source ? m_source(m_context) : nullptr;
    if (!frame) {
        return;
    }
    PostMessage(frame->Receiver(), msg::UWM_READ_MESSAGE, static_cast<uintptr_t>(number), 0,
                text.isEmpty() ? nullptr : MakePayload<std::string>(text.toStdString()));
}

void CPlaybackEventServices::PlaylistTake()
{
    if (playlist::CPlaylistWindowLink* link = Service<playlist::CPlaylistWindowLink>())
        link->Take();
}

void CPlaybackEventServices::PlaylistLine(int32_t direction)
{
    if (playlist::CPlaylistWindowLink* link = Service<playlist::CPlaylistWindowLink>())
        link->MoveLine(direction);
}

void CPlaybackEventServices::Squeezeback(int32_t number, uintptr_t, intptr_t)
{
    CSdBoardTools::OnGpi(number);
}

void CPlaybackEventServices::RunClockTimerAction(int32_t action, void* node, bool allClocks)
{
    IClockTimerDialog* timers = Service<IClockTimerDialog>();
    if (!timers) {
        return;
    }
    try {
        if (allClocks) {
            timers->PerformActionOnAllTimers(action);
            return;
        }
        // The node's scene must still hold it.
        auto* target = static_cast<CNode*>(node);
        CSceneGraph* scene = target ? target->GetScene() : nullptr;
        if (scene && scene->ContainsNode(target)) {
            timers->PerformAction(action, target);
        }
    } catch (...) {
        // A clock/timer action's exceptions are dropped.
    }
}

bool CPlaybackEventServices::ActivateTransition(int32_t, int32_t sceneId, const QString& name)
{
    // The scene id is the binding's handle of the scene.
    auto* binding = dynamic_cast<CTransitionGpiBinding*>(Service<ITransitionGpi>());
    return !binding || binding->Activate(sceneId, name);
}

bool CPlaybackEventServices::OfferToWaitDialog(int32_t number)
{
    // As the manager hands an event on to the wait: lParam the GPI number.
    return m_waitDialog && m_waitDialog->OnGpiMessage(msg::UWM_GPI_WAIT_INPUT, 0, number) != 0;
}

int32_t CPlaybackEventServices::WaitForGpi(const CGPIPin& pin)
{
    // One wait at a time: a second one while a dialog is open is refused.
    if (m_waitDialog)
        return 0;
    CDialogWaitForLEGpio dialog;
    dialog.SetPin(pin);
    m_waitDialog = &dialog;
    const int result = dialog.exec();
    m_waitDialog = nullptr;
    return result == QDialog::Accepted ? kWaitArrived : kWaitCancelled;
}

} // namespace orvia
