#include "app/WindowCommands.h"

#include "document/TimelineDoc.h"
#include "scene/ports/MacroRecording.h"
#include "platform/services/ServiceSlot.h"

#include <utility>

namespace orvia {

CWindowCommands::CWindowCommands(WindowShownFlags& shown, WindowKindAccess windows,
                                 std::function<CTimelineDoc*()> document, std::function<bool()> uiHidden,
                                 std::function<bool(WindowKind)> isBasicWindow)
    : m_shown(shown), m_windows(std::move(windows)), m_document(std::move(document)), m_uiHidden(std::move(uiHidden)),
      m_isBasic(std::move(isBasicWindow))
{
}

std::span<const CWindowCommands::CommandMap::CommandRow> CWindowCommands::CommandRows()
{
    using Map = CommandMap;
    static constexpr Map::CommandRow kRows[] = {
        Map::Row(cmd::ID_WINDOW_BROWSERS, Map::Run<&CWindowCommands::ToggleBrowsers>),
        Map::Row(cmd::ID_NEW_BROWSER, Map::Run<&CWindowCommands::NewBrowser>),
        Map::Row(cmd::ID_WINDOW_KEYFRAME_GRAPH, Map::Run<&CWindowCommands::ToggleKeyframeGraph>),
        Map::Row(cmd::ID_WINDOW_PROPERTIES, Map::Run<&CWindowCommands::ToggleProperties>),
        Map::Row(cmd::ID_WINDOW_TIMELINE, Map::Run<&CWindowCommands::ToggleTimeline>),
        Map::Row(cmd::ID_CLIP_CONTROL_PANEL, Map::Run<&CWindowCommands::OpenClipControlPanel>),
        Map::Row(cmd::ID_TEMPLATE_UPDATE, Map::Run<&CWindowCommands::OpenTemplateUpdate>),
        Map::Row(cmd::ID_SHOW_BASIC_WINDOWS, Map::Run<&CWindowCommands::ShowBasicWindows>),
        Map::Row(cmd::ID_ACTIVATE_SCENE_GRAPH, Map::Run<&CWindowCommands::Activate>),
        Map::Row(cmd::ID_ACTIVATE_SCENES_VIEW, Map::Run<&CWindowCommands::Activate>),
        // The scene windows.
        Map::Row(cmd::ID_WINDOW_SCENE_GRAPH, Map::Run<&CWindowCommands::ToggleSceneGraph>),
        Map::Row(cmd::ID_WINDOW_SCENE_TREE, Map::Run<&CWindowCommands::ToggleSceneTree>),
    };
    return kRows;
}

bool CWindowCommands::HandlesCommand(uint32_t command)
{
    return CommandMap::Find(CommandRows(), command) != nullptr;
}

bool CWindowCommands::OnCommand(uint32_t command)
{
    const CommandMap::CommandRow* row = CommandMap::Find(CommandRows(), command);
    if (!row)
        return false;
    row->run(*this, command);
    return true;
}

void CWindowCommands::OpenClipControlPanel()
{
    if (m_windows.create)
        m_windows.create(WindowKind::ClipControl);
}

void CWindowCommands::OpenTemplateUpdate()
{
    if (m_windows.create)
        m_windows.create(WindowKind::TemplateUpdate);
}

std::optional<CommandUpdate> CWindowCommands::OnUpdate(uint32_t command)
{
    CTimelineDoc* document = m_document ? m_document() : nullptr;
    switch (command) {
    case cmd::ID_WINDOW_BROWSERS:
    case cmd::ID_NEW_BROWSER: {
        if (Count(WindowKind::Browser) == 0)
            m_shown.browsers = false;
        const bool enabled = m_windows.hasTemplate && m_windows.hasTemplate(WindowKind::Browser);
        return CommandUpdate{enabled, m_shown.browsers};
    }
    case cmd::ID_WINDOW_CANVASES:
        return CommandUpdate{true, m_shown.canvas};
    case cmd::ID_WINDOW_KEYFRAME_GRAPH:
        return UpdateDocumentKind(WindowKind::KeyframeGraph, m_shown.keyframeGraph);
    case cmd::ID_WINDOW_TIMELINE:
        return UpdateDocumentKind(WindowKind::Timeline, m_shown.timeline);
    case cmd::ID_WINDOW_SCENE_GRAPH:
        return UpdateDocumentKind(WindowKind::SceneGraph, m_shown.sceneGraph);
    case cmd::ID_WINDOW_SCENE_TREE:
        return UpdateDocumentKind(WindowKind::SceneTree, m_shown.sceneTree);
    case cmd::ID_WINDOW_PROPERTIES:
        return UpdateDocumentKind(WindowKind::Properties, m_shown.propertySheet);
    case cmd::ID_WINDOW_PLAYLIST: {
        if (Count(WindowKind::Playlist) == 0)
            m_shown.playlist = false;
        const bool enabled = m_windows.hasTemplate && m_windows.hasTemplate(WindowKind::Playlist);
        return CommandUpdate{enabled, m_shown.playlist};
    }
    case cmd::ID_CLIP_CONTROL_PANEL:
        return CommandUpdate{document != nullptr, false};
    case cmd::ID_TEMPLATE_UPDATE:
        return CommandUpdate{document && document->GetCurrentScene(), false};
    case cmd::ID_WINDOW_CASCADE:
    case cmd::ID_WINDOW_TILE:
        return CommandUpdate{!(m_uiHidden && m_uiHidden()), false};
    default:
        if (command >= cmd::ID_PLUGIN_MENU_FIRST && command <= cmd::ID_PLUGIN_MENU_LAST)
            return CommandUpdate{true, false};
        return std::nullopt;
    }
}

// Enabled with a canvas document; a kind without a window reads as hidden.
CommandUpdate CWindowCommands::UpdateDocumentKind(WindowKind kind, bool& flag)
{
    const bool hasDocument = m_document && m_document();
    if (!hasDocument || Count(kind) == 0)
        flag = false;
    return CommandUpdate{hasDocument, flag};
}

void CWindowCommands::Show(WindowKind kind, bool shown)
{
    if (m_windows.show)
        m_windows.show(kind, shown);
}

void CWindowCommands::ToggleBrowsers()
{
    m_shown.browsers = !m_shown.browsers;
    Show(WindowKind::Browser, m_shown.browsers);
    if (m_shown.browsers && Count(WindowKind::Browser) == 0) {
        const bool made = m_windows.create && m_windows.create(WindowKind::Browser);
        if (!made)
            m_shown.browsers = false;
    }
}

// "New browser": one more browser window, shown with the others.
void CWindowCommands::NewBrowser()
{
    if (m_windows.create && m_windows.create(WindowKind::Browser)) {
        m_shown.browsers = true;
        Show(WindowKind::Browser, true);
    }
}

void CWindowCommands::ToggleKeyframeGraph()
{
    m_shown.keyframeGraph = !m_shown.keyframeGraph;
    Show(WindowKind::KeyframeGraph, m_shown.keyframeGraph);
    if (m_shown.keyframeGraph && Count(WindowKind::KeyframeGraph) == 0) {
        const bool made = m_document && m_document() && m_windows.create && m_windows.create(WindowKind::KeyframeGraph);
        if (!made)
            m_shown.keyframeGraph = false;
    }
}

// The timeline shows or hides; turned on without one, one is made for the
// canvas document (the flag goes off again when it cannot be).
void CWindowCommands::ToggleTimeline()
{
    ToggleDocumentKind(WindowKind::Timeline, m_shown.timeline);
    PairTimelineAndSceneGraph(WindowKind::Timeline);
}

void CWindowCommands::PairTimelineAndSceneGraph(WindowKind toggled)
{
    if (!m_serverMode || !m_serverMode())
        return;
    if (m_shown.timeline != m_shown.sceneGraph) {
        if (toggled == WindowKind::Timeline)
            ToggleDocumentKind(WindowKind::SceneGraph, m_shown.sceneGraph);
        else
            ToggleDocumentKind(WindowKind::Timeline, m_shown.timeline);
    }
    if (m_relayoutTimeline && m_document && m_document())
        m_relayoutTimeline();
}

// The scene windows show or hide; turned on without one, one is made for
// the canvas document (the flag goes off again when it cannot be).
void CWindowCommands::ToggleDocumentKind(WindowKind kind, bool& flag)
{
    flag = !flag;
    Show(kind, flag);
    if (flag && Count(kind) == 0) {
        const bool made = m_document && m_document() && m_windows.create && m_windows.create(kind);
        if (!made)
            flag = false;
    }
}

void CWindowCommands::ToggleSceneGraph()
{
    ToggleDocumentKind(WindowKind::SceneGraph, m_shown.sceneGraph);
    PairTimelineAndSceneGraph(WindowKind::SceneGraph);
}

void CWindowCommands::ToggleSceneTree()
{
    ToggleDocumentKind(WindowKind::SceneTree, m_shown.sceneTree);
}

// The properties window shows or hides; turned on without one, one is made
// for the canvas document (the flag goes off again when it cannot be).
void CWindowCommands::ToggleProperties()
{
    // Without a window the flag reads as hidden, as the menu shows it.
    if (Count(WindowKind::Properties) == 0)
        m_shown.propertySheet = false;
    m_shown.propertySheet = !m_shown.propertySheet;
    if (Count(WindowKind::Properties) > 0) {
        Show(WindowKind::Properties, m_shown.propertySheet);
        return;
    }
    if (m_shown.propertySheet) {
        const bool made = m_document && m_document() && m_windows.create && m_windows.create(WindowKind::Properties);
        if (!made)
            m_shown.propertySheet = false;
    }
}

// Every window of a kind that is not basic hides (or shows again); canvas
// windows always stay. The shown flags then take the basic-window values.
void CWindowCommands::ShowBasicWindows()
{
    m_basicWindowsOnly = !m_basicWindowsOnly;
    const bool show = !m_basicWindowsOnly;
    const auto basic = [this](WindowKind kind) { return m_isBasic && m_isBasic(kind); };
    for (WindowKind kind : {WindowKind::ShotBox, WindowKind::Playlist, WindowKind::Properties, WindowKind::Browser,
                            WindowKind::ClipControl, WindowKind::KeyframeGraph, WindowKind::SceneGraph,
                            WindowKind::SceneTree, WindowKind::Timeline}) {
        if (!basic(kind))
            Show(kind, show);
    }
    m_shown.browsers = basic(WindowKind::Browser);
    m_shown.propertySheet = basic(WindowKind::Properties);
    m_shown.sceneGraph = basic(WindowKind::SceneGraph);
    m_shown.sceneTree = basic(WindowKind::SceneTree);
    m_shown.keyframeGraph = basic(WindowKind::KeyframeGraph);
    m_shown.timeline = basic(WindowKind::Timeline);
}

QString CWindowCommands::ActivationMacroLine(uint32_t command)
{
    return command == cmd::ID_ACTIVATE_SCENE_GRAPH ? QStringLiteral("Orvia.ActivateFrame \"Scene Graph\"\r\n")
                                                   : QStringLiteral("Orvia.ActivateFrame \"Scenes View\"\r\n");
}

void CWindowCommands::Activate(uint32_t command)
{
    const WindowKind kind = command == cmd::ID_ACTIVATE_SCENE_GRAPH ? WindowKind::SceneGraph : WindowKind::SceneTree;
    if (Count(kind) > 0)
        Show(kind, true);
    RecordMacroLine(ActivationMacroLine(command));
}

bool IsSingleChar(const QString& text, QChar c)
{
    return text.size() == 1 && text.front() == c;
}

bool IsConditionalTransitionDialog(uint32_t dialogId)
{
    return dialogId == 10122;
}

int32_t CPluginMenuCommands::Register(const QString& location, const QString& text, uint32_t flags)
{
    (void)location;
    (void)flags;
    if (text.isEmpty() || m_next > static_cast<int32_t>(cmd::ID_PLUGIN_MENU_LAST))
        return -1;
    m_last = static_cast<uint32_t>(m_next++);
    return 0;
}

bool TranslateDigitAccelerator(const std::vector<AcceleratorEntry>* table, const KeyMessage& message, int32_t* index,
                               int32_t* kind)
{
    if (!table)
        return false;
    if (message.message != msg::WM_KEYDOWN && message.message != msg::WM_SYSKEYDOWN &&
        message.message != msg::WM_SYSCHAR)
        return false;
    for (const AcceleratorEntry& entry : *table) {
        if (entry.virtualKey != message.virtualKey || entry.modifiers != message.modifiers)
            continue;
        int32_t foundIndex = -1;
        int32_t foundKind = -1;
        if (entry.command >= cmd::ID_FONT_KEY_FIRST && entry.command <= cmd::ID_FONT_KEY_LAST) {
            foundIndex = static_cast<int32_t>(entry.command - cmd::ID_FONT_KEY_FIRST);
            foundKind = 0;
        } else if (entry.command >= cmd::ID_SHIFT_FONT_KEY_FIRST && entry.command <= cmd::ID_SHIFT_FONT_KEY_LAST) {
            foundIndex = static_cast<int32_t>(entry.command - cmd::ID_SHIFT_FONT_KEY_FIRST);
            foundKind = 1;
        } else {
            return false;
        }
        if (index)
            *index = foundIndex;
        if (kind)
            *kind = foundKind;
        return true;
    }
    return false;
}

} // namespace orvia
