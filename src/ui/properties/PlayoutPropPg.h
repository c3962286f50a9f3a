#pragma once

// CPlayoutPropPg: the properties window's "Playout" page. It shows a group
// of buttons for each output frame buffer (up to four; a preview or right-
// eye output gets none), a button for each message loaded on it (its
// canvas's, then its output's, in play-map order), and a group of buttons
// for the named transitions of the current scene. A scene button selects
// its scene; a transition button activates its transition; "Play" takes the
// current scene to air or stops it; "Transfer" swaps the outputs. Scene
// buttons are red for a scene rendered in fields, green otherwise, yellow
// while a transition runs.
//
// The page is a view of the canvas document: it hears the play-state notice
// (the "Play" button shows "Stop" while the scene runs) and the scene
// continued hint (the scene's button is coloured anew). Each selection and
// activation is recorded as a macro line while macros are recorded.
//
// User-interface thread only.

#include "document/ports/DocumentView.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class CDynamicButton;
class CDynamicButtonArray;
class CSceneGraph;
class CTimelineDoc;
class QGroupBox;
class QPushButton;

namespace orvia {
class CFrameBuffer;
}

class CPlayoutPropPg : public QWidget, public orvia::IDocumentView
{
public:
    static constexpr int kSceneGroupCount = 4;
    // The controls' ids.
    static constexpr int kFirstGroupId = 2559, kTransitionsGroupId = 2563;
    static constexpr int kTransferId = 5091, kPlayId = 3620;
    // The button colours (0xRRGGBB).
    static constexpr uint32_t kRed = 0xC00000, kGreen = 0x00C000, kYellow = 0xC0C000;
    static constexpr int kGroupGap = 5; // between one group's box and the next

    explicit CPlayoutPropPg(CTimelineDoc* document, QWidget* parent = nullptr);
    ~CPlayoutPropPg() override;

    CTimelineDoc* Document() const { return m_document; }
    // Builds the page for the document (its first showing).
    void OnInitDialog();
    // Rebuilds every group for the document's frame buffers.
    void UpdateSceneButtons(CTimelineDoc* document);
    // The current scene changed (null: none).
    void HighlightScene(CSceneGraph* scene);

    // ---- what the operator presses ----
    void PressSceneButton(CDynamicButton& button);
    void PressTransitionButton(CDynamicButton& button);
    void PressPlay();
    void PressTransfer();

    // ---- orvia::IDocumentView ----
    void OnUpdate(orvia::IDocumentView* sender, uint32_t hint, void* object) override;
    void OnPlayStateApplied() override { UpdatePlayButton(); }

    // ---- what the page shows ----
    CDynamicButtonArray& SceneGroup(int index) const { return *m_groups[static_cast<size_t>(index)]; }
    CDynamicButtonArray& TransitionsGroup() const { return *m_transitions; }
    QPushButton& PlayButton() const { return *m_play; }
    QPushButton& TransferButton() const { return *m_transfer; }
    CDynamicButtonArray* CurrentGroup() const { return m_currentGroup; }
    // The scene's colour on "Play" and "Transfer": red for a scene rendered
    // in fields, else green.
    static uint32_t SceneColour(const CSceneGraph* scene);
    // The scene's colour on its own button: yellow while it plays and one of
    // its transitions runs (its active transition has not reached its end,
    // or it enters or leaves by an update transition or its "Effect Out"),
    // else as SceneColour.
    static uint32_t SceneButtonColour(CSceneGraph* scene);

private:
    void ClearGroups();
    bool FillSceneGroup(CDynamicButtonArray& group, orvia::CFrameBuffer& buffer, const QGroupBox* previous,
                        CSceneGraph* current);
    void BuildTransitions(CSceneGraph* scene, const QGroupBox* previous);
    void UpdatePlayButton();
    void UpdateTransferButton();
    void UpdateCommandButtons();
    // The current group's current button's scene and its frame buffer,
    // when the buffer belongs to a manager of more than one buffer.
    orvia::CFrameBuffer* CommandBuffer(CSceneGraph** scene) const;
    void Recolour(CSceneGraph* scene, int32_t frameBufferNumber);
    void SelectButton(CDynamicButtonArray& group, CDynamicButton* button);
    CDynamicButtonArray* GroupOf(const CDynamicButton& button) const;
    const QGroupBox* LastShownGroupBox() const;

    CTimelineDoc* m_document;
    QPushButton* m_play = nullptr;
    QPushButton* m_transfer = nullptr;
    std::array<QGroupBox*, kSceneGroupCount> m_groupBoxes{};
    QGroupBox* m_transitionsBox = nullptr;
    std::array<std::unique_ptr<CDynamicButtonArray>, kSceneGroupCount> m_groups;
    std::unique_ptr<CDynamicButtonArray> m_transitions;
    CDynamicButtonArray* m_currentGroup = nullptr;
    bool m_playUpdating = false; // the "Play" update in progress (a nested one is skipped)
    bool m_commandsEnabled = true;
    bool m_singleCanvas = false;
};
