#pragma once

// CWindowCommands: the application's commands that show and hide the kinds
// of windows of the main window (browsers, keyframe graph, timeline, scene
// graph, scene tree, properties, clip control panel), "Show Basic Windows
// Only", the activation shortcuts, and the update handlers that enable and
// check their menu items. It keeps the application's shown flags
// (WindowShownFlags) in step with the windows that exist.
//
// The windows themselves come through WindowKindAccess: how many of a kind
// exist, whether a kind can be made (its template is present), making one,
// showing or hiding every window of a kind. Kinds whose windows are not
// built answer none and cannot be made, so turning them on clears their
// flag again, as it does when making a window fails.
//
// User-interface thread only.

#include "app/WindowTable.h"
#include "document/commands/CommandMap.h"
#include "platform/messaging/WindowMessages.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>

class CTimelineDoc;

namespace orvia {

enum class WindowKind { Browser, ClipControl, KeyframeGraph, Playlist, Properties, SceneGraph, SceneTree, Timeline,
                        ShotBox, TemplateUpdate };

// The menu item state an update handler gives.
struct CommandUpdate
{
    bool enabled = true;
    bool checked = false;
    bool operator==(const CommandUpdate&) const = default;
};

struct WindowKindAccess
{
    std::function<int(WindowKind)> count;
    std::function<bool(WindowKind)> hasTemplate;
    // Makes one window of the kind; false when it could not be made.
    std::function<bool(WindowKind)> create;
    std::function<void(WindowKind, bool shown)> show;
};

class CWindowCommands
{
public:
    // ---- command ids ----

    // `document` answers the canvas document (null: none); `uiHidden`
    // whether the program runs hidden for automation; `basicWindows` the
    // preference store's nine basic-window flags (browser, clip control,
    // keyframe graph, playlist, properties, scene graph, scene tree,
    // timeline, shot box).
    CWindowCommands(WindowShownFlags& shown, WindowKindAccess windows, std::function<CTimelineDoc*()> document,
                    std::function<bool()> uiHidden, std::function<bool(WindowKind)> isBasicWindow);

    // The command table of the window kinds (WindowCommands.cpp).
    using CommandMap = cmd::CommandMap<CWindowCommands>;
    static std::span<const CommandMap::CommandRow> CommandRows();
    static bool HandlesCommand(uint32_t command);
    // A command of the table; false when it is not one.
    bool OnCommand(uint32_t command);
    // The update handler of a command; none when the map has no handler.
    std::optional<CommandUpdate> OnUpdate(uint32_t command);

    // Running as an automation server or plug-in instance, the timeline and
    // the scene graph go together: toggling one toggles the other when
    // their flags differ, and the timeline then lays out its rows again
    // (`relayoutTimeline`). Without a query they go alone.
    void SetServerMode(std::function<bool()> serverMode, std::function<void()> relayoutTimeline)
    {
        m_serverMode = std::move(serverMode);
        m_relayoutTimeline = std::move(relayoutTimeline);
    }

    bool IsBasicWindowsOnly() const { return m_basicWindowsOnly; }
    void SetBasicWindowsOnly(bool on) { m_basicWindowsOnly = on; }

    // The macro line an activation shortcut records ("Orvia.ActivateFrame ...").
    static QString ActivationMacroLine(uint32_t command);

private:
    void ToggleBrowsers();
    void NewBrowser();
    void ToggleKeyframeGraph();
    void ToggleTimeline();
    void ToggleProperties();
    void ToggleSceneGraph();
    void ToggleSceneTree();
    void ToggleDocumentKind(WindowKind kind, bool& flag);
    void ShowBasicWindows();
    // In server mode the other of the timeline and the scene graph follows.
    void PairTimelineAndSceneGraph(WindowKind toggled);
    void OpenClipControlPanel();
    // "T&emplate Update\tAlt+T": the canvas document's template update window.
    void OpenTemplateUpdate();
    void Activate(uint32_t command);
    CommandUpdate UpdateDocumentKind(WindowKind kind, bool& flag);
    int Count(WindowKind kind) const { return m_windows.count ? m_windows.count(kind) : 0; }
    void Show(WindowKind kind, bool shown);

    WindowShownFlags& m_shown;
    WindowKindAccess m_windows;
    std::function<CTimelineDoc*()> m_document;
    std::function<bool()> m_uiHidden;
    std::function<bool(WindowKind)> m_isBasic;
    bool m_basicWindowsOnly = false;
    std::function<bool()> m_serverMode;
    std::function<void()> m_relayoutTimeline;
};

// True when `text` is exactly the one character `c`.
bool IsSingleChar(const QString& text, QChar c);
// The conditional-transition dialog's id (10122).
bool IsConditionalTransitionDialog(uint32_t dialogId);

// The plug-ins' menu commands: each registration takes the next id from
// ID_PLUGIN_MENU_FIRST on, up to ID_PLUGIN_MENU_LAST; -1 when the range is used up.
class CPluginMenuCommands
{
public:
    int32_t Register(const QString& location, const QString& text, uint32_t flags);
    int32_t GetRegisteredCount() const { return m_next - static_cast<int32_t>(orvia::cmd::ID_PLUGIN_MENU_FIRST); }
    // The id given to the last registration (0 before the first).
    uint32_t GetLastId() const { return m_last; }

private:
    int32_t m_next = static_cast<int32_t>(orvia::cmd::ID_PLUGIN_MENU_FIRST);
    uint32_t m_last = 0;
};

// ---- digit accelerators (the key messages: platform/messaging/WindowMessages.h) ----
// Modifier bits of an accelerator.
inline constexpr uint32_t kAccelShift = 0x04;
inline constexpr uint32_t kAccelControl = 0x08;
inline constexpr uint32_t kAccelAlt = 0x10;

struct KeyMessage
{
    uint32_t message = 0;
    int32_t virtualKey = 0;
    uint32_t modifiers = 0;
};

struct AcceleratorEntry
{
    int32_t virtualKey = 0;
    uint32_t modifiers = 0;
    uint32_t command = 0;
};

// For a key-down, system key-down or system character message that the
// table maps to commands ID_FONT_KEY_FIRST to ID_FONT_KEY_LAST (index from ID_FONT_KEY_FIRST, kind 0) or
// ID_SHIFT_FONT_KEY_FIRST to ID_SHIFT_FONT_KEY_LAST (index from ID_SHIFT_FONT_KEY_FIRST, kind 1): true, with index and
// kind written where the pointers are not null. Without a table (null), never.
bool TranslateDigitAccelerator(const std::vector<AcceleratorEntry>* table, const KeyMessage& message, int32_t* index,
                               int32_t* kind);

} // namespace orvia
