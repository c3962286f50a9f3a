#include "views/CanvasSelectionTarget.h"

#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "platform/services/ServiceSlot.h"
#include "views/MfcglView.h"
#include "views/VirtualKeyToQt.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>

namespace orvia::views {

namespace {

// The Qt key of a key the selection object sends: a key that types a
// printable character is that character's key; the others by code.
Qt::Key SelectionQtKey(uint32_t virtualKey, const QString& text)
{
    constexpr char16_t kFirstPrintable = 0x20;
    if (text.size() == 1 && text.at(0).unicode() >= kFirstPrintable)
        return static_cast<Qt::Key>(text.at(0).toUpper().unicode());
    return QtKeyOfVirtualKey(static_cast<int32_t>(virtualKey));
}

Qt::KeyboardModifiers SelectionQtModifiers(const SelectionKeyState& state)
{
    Qt::KeyboardModifiers modifiers;
    if (state.shift)
        modifiers |= Qt::ShiftModifier;
    if (state.ctrl)
        modifiers |= Qt::ControlModifier;
    if (state.alt)
        modifiers |= Qt::AltModifier;
    return modifiers;
}

} // namespace

CCanvasSelectionTarget::CCanvasSelectionTarget(CMfcglView& view) : m_view(view)
{
    ISelectionObjects* objects = Service<ISelectionObjects>();
    m_selection = objects ? objects->CreateSelection(*this) : nullptr;
    if (!m_selection)
        return;
    for (const cmd::CommandInfo& row : cmd::CommandTable()) {
        if (!row.action.empty())
            m_selection->RegisterCommand(row.id, QString::fromUtf8(row.action.data(),
                                                                   static_cast<qsizetype>(row.action.size())));
    }
}

CCanvasSelectionTarget::~CCanvasSelectionTarget()
{
    if (m_selection)
        m_selection->Detach();
}

void CCanvasSelectionTarget::SendSelectionKey(uint32_t virtualKey, uint32_t repeat, const SelectionKeyState& modifiers,
                                              const QString& text)
{
    const Qt::Key key = SelectionQtKey(virtualKey, text);
    const Qt::KeyboardModifiers held = SelectionQtModifiers(modifiers);
    // A repeat count presses the key that many times (none given: once).
    const uint32_t presses = std::max<uint32_t>(repeat, 1);
    for (uint32_t press = 0; press < presses; ++press) {
        QKeyEvent down(QEvent::KeyPress, key, held, text, press > 0);
        QCoreApplication::sendEvent(&m_view, &down);
    }
    QKeyEvent up(QEvent::KeyRelease, key, held, text);
    QCoreApplication::sendEvent(&m_view, &up);
}

void CCanvasSelectionTarget::SendSelectionCharacter(char16_t character)
{
    constexpr uint32_t kOneCharacter = 1;
    m_view.OnUniChar(character, kOneCharacter);
}

void CCanvasSelectionTarget::TypeUnicodeCharacter(char16_t character)
{
    m_view.OnChar(character, 1, 0);
}

void CCanvasSelectionTarget::SendSelectionCommand(uint32_t command)
{
    m_view.OnCommand(command);
}

bool CCanvasSelectionTarget::SelectionCommandState(uint32_t command, bool* enabled, bool* checked)
{
    cmd::CommandState state;
    CTimelineDoc* document = m_view.GetDocument();
    if (!m_view.OnUpdateCommand(command, state) && !(document && document->OnUpdateCommand(command, state)))
        return false;
    *enabled = state.enabled;
    *checked = state.checked;
    return true;
}

} // namespace orvia::views
