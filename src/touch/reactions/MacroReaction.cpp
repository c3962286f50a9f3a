#include "touch/reactions/MacroReaction.h"

#include "events/chain/EventText.h"
#include "mainframe/MainFrame.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"

namespace orvia::touch {

namespace {

// wParam of the run-macro message that runs its text (the other value asks
// whether a procedure of that name exists). The text travels as the
// message's own copy, which the main frame lets go of after the run.
constexpr uintptr_t kRunMacroText = 0;
static_assert(kRunMacroText != CMainFrame::kMacroNameQuery);

} // namespace

CMacroReaction::CMacroReaction(CSceneGraph* owner) : CReaction(kKindMacro), m_owner(owner) {}

CMacroReaction::CMacroReaction(const CMacroReaction& other) : CReaction(kKindMacro), automation::IMacroReaction()
{
    std::lock_guard lock(other.m_textLock);
    m_reserved = other.m_reserved;
    m_macro = other.m_macro;
    m_owner = other.m_owner;
}

CMacroReaction::~CMacroReaction()
{
    m_alive->Detach();
}

void CMacroReaction::SetOwner(CSceneGraph* owner)
{
    std::lock_guard lock(m_textLock);
    m_owner = owner;
}

CSceneGraph* CMacroReaction::GetOwner() const
{
    std::lock_guard lock(m_textLock);
    return m_owner;
}

QString CMacroReaction::GetMacro() const
{
    std::lock_guard lock(m_textLock);
    return m_macro;
}

void CMacroReaction::SetMacro(const QString& macro)
{
    std::lock_guard lock(m_textLock);
    m_macro = macro;
}

std::unique_ptr<automation::IReaction> CMacroReaction::Clone() const
{
    return std::make_unique<CMacroReaction>(*this);
}

QString CMacroReaction::ExpandedMacro() const
{
    QString text;
    CSceneGraph* owner = nullptr;
    {
        std::lock_guard lock(m_textLock);
        text = m_macro;
        owner = m_owner;
    }
    if (owner && owner->HasSceneElements())
        text.replace(QLatin1String(kSceneIndexPlaceholder), QString::number(owner->GetSerial()));
    return text;
}

bool CMacroReaction::RunMacro()
{
    CSceneGraph* owner = GetOwner();
    CMainFrame* frame = Service<CMainFrame>();
    if (!owner || !owner->GetFrameBuffer() || !frame)
        return false;
    return PostMessage(frame->Receiver(), msg::UWM_RUN_MACRO, kRunMacroText, 0, MakePayload<QString>(ExpandedMacro()));
}

void CMacroReaction::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        std::lock_guard lock(m_textLock);
        ar << kVersion;
        events::WriteText(ar, m_reserved);
        events::WriteText(ar, m_macro);
        return;
    }
    int32_t version = 0;
    ar >> version;
    if (version > kVersion)
        throw CArchiveException(CArchiveException::badSchema, QString());
    QString reserved = events::ReadText(ar);
    QString macro = events::ReadText(ar);
    std::lock_guard lock(m_textLock);
    m_reserved = std::move(reserved);
    m_macro = std::move(macro);
}

} // namespace orvia::touch
