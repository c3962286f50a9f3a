#pragma once

// CDelayLoopChangeDlg: walks the nodes of one scene and asks, one question
// at a time, for a delay in place of each pause that waits for something
// outside the scene (a key press or a GPI) and for a count in place of each
// endless loop, so that the scene plays from start to end on its own (an
// editing system renders it as a clip). Every OK writes to the scene at
// once; Cancel ends the walk and keeps what was written.
// User-interface thread only.

#include <QDialog>

#include <cstdint>

class CNode;
class CSceneGraph;
class QLabel;
class QSlider;

namespace orvia::ui {
class CSpinEditBase;
class CTimeCode;
} // namespace orvia::ui

class CDelayLoopChangeDlg : public QDialog
{
public:
    // The checks' bits.
    static constexpr uint32_t kCheckLoops = 1;
    static constexpr uint32_t kCheckPauses = 2;
    // What is on screen.
    enum class Mode { Nothing, Loop, Pause };

    explicit CDelayLoopChangeDlg(QWidget* parent = nullptr);

    void SetCheck(uint32_t bit, bool on);
    void SetScene(CSceneGraph* scene) { m_scene = scene; }
    // Frames per second of the messages' times (the main frame's rate).
    void SetFrameRate(double framesPerSecond) { m_frameRate = framesPerSecond; }
    // IDOK at once without a scene or with nothing to ask; else the modal
    // loop's IDOK or IDCANCEL.
    int32_t DoModal();

    // The controls and state, for the operator's entries in tests.
    Mode CurrentMode() const { return m_mode; }
    QString MessageText() const;
    QString InputLabel() const;
    orvia::ui::CTimeCode* DelayControl() const { return m_delay; }
    orvia::ui::CSpinEditBase* IterationsControl() const { return m_iterations; }

    void accept() override;

private:
    // Prepares the controls; false when there is nothing to ask.
    bool InitDialog();
    void Scan(CNode* from);
    // The pause to ask about on the node after the pause frame, or -1;
    // `kind` gets its type.
    int32_t FindPause(CNode& node, int32_t after, int32_t* kind) const;
    // The first enabled endless loop of the node: false for none.
    bool FindEndlessLoop(CNode& node, int32_t* first, int32_t* last) const;
    void AskPause(int32_t kind);
    void AskLoop(int32_t first, int32_t last);
    void WritePause();
    void WriteLoop();
    int32_t WholeFramesPerSecond() const;

    QLabel* m_message = nullptr;
    QSlider* m_slider = nullptr;
    orvia::ui::CTimeCode* m_delay = nullptr;
    orvia::ui::CSpinEditBase* m_iterations = nullptr;
    QLabel* m_inputLabel = nullptr;
    CSceneGraph* m_scene = nullptr;
    CNode* m_node = nullptr;
    int32_t m_pauseFrame = -1;
    int32_t m_loopFrame = -1;
    uint32_t m_checks = 0;
    Mode m_mode = Mode::Nothing;
    double m_frameRate = 29.97;
};
