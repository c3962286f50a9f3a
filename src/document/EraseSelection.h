#pragma once

// CEraseSelection: what the canvas document's Erase command clears, as the
// erase dialog edits it: the erase mode (one radio choice) and the part
// flags, with the check boxes of the dialog's two groups ("2D Text" and
// "Scene") that fill the flags. The dialog shows this object and hands its
// clicks to it; the document keeps the mode and the flags between uses and
// reads them back when the dialog is confirmed. Without a dialog to show
// (the program runs without windows) the document takes the selection as it
// stands once opened: the dialog's default answer.
//
// The two groups share one flag word: the group of the current mode fills
// it. Plain value type, no threads.

#include <cstdint>

namespace orvia {

class CEraseSelection
{
public:
    enum Mode : int32_t
    {
        kThisWindow = 0,
        kAllWindows = 1,
        kScene = 2,
        kSceneAndBackground = 3, // a choice the dialog keeps hidden
        kFrameBuffers = 4,
    };
    // Part flags: text (the 2D group) or objects (the scene group), the
    // persistent timers, the background (either group), the templates.
    static constexpr uint32_t kPartText = 0x4;
    static constexpr uint32_t kPartObjects = kPartText;
    static constexpr uint32_t kPartTimers = 0x8;
    static constexpr uint32_t kPartBackground = 0x10;
    static constexpr uint32_t kPartTemplates = 0x20;

    // The document's choice before the first Erase.
    static constexpr int32_t kInitialMode = kScene;
    static constexpr uint32_t kInitialParts = kPartObjects | kPartTimers | kPartBackground;

    // The check boxes of the two groups.
    struct TextGroup
    {
        bool text = false;
        bool background = false;
        bool templates = false;
    };
    struct SceneGroup
    {
        bool objects = false;
        bool timers = false; // never enabled: its flag only travels along
        bool background = false;
    };

    CEraseSelection() = default;
    CEraseSelection(int32_t mode, uint32_t parts) : m_mode(mode), m_parts(parts) {}

    // The dialog opens: without a selected 2D text window "this window"
    // becomes "scene"; both groups' check boxes show the flags.
    void Open(bool textWindowSelected);

    // A radio choice: "this window" and "all windows" take the flags from
    // the 2D group's boxes, "scene" from the scene group's; the hidden
    // "scene + background" changes nothing else; "frame buffers" keeps them.
    void ChooseMode(int32_t mode);
    // The check boxes of the active group ("Text" and "Templates" exclude
    // each other); the boxes of the other group are disabled and a click
    // there changes nothing. "Persistent Timers" is never enabled.
    void SetText(bool checked);
    void SetTemplates(bool checked);
    void SetTextBackground(bool checked);
    void SetObjects(bool checked);
    void SetSceneBackground(bool checked);

    int32_t GetMode() const { return m_mode; }
    uint32_t GetParts() const { return m_parts; }
    const TextGroup& GetTextGroup() const { return m_textGroup; }
    const SceneGroup& GetSceneGroup() const { return m_sceneGroup; }
    // Which group the mode works with (the dialog enables it).
    bool IsTextGroupActive() const { return m_mode != kScene && m_mode != kFrameBuffers; }
    bool IsSceneGroupActive() const { return m_mode == kScene; }

private:
    void SetFlag(uint32_t flag, bool on);
    uint32_t TextGroupFlags() const;
    uint32_t SceneGroupFlags() const;

    int32_t m_mode = kInitialMode;
    uint32_t m_parts = kPartText;
    TextGroup m_textGroup;
    SceneGroup m_sceneGroup;
};

} // namespace orvia
