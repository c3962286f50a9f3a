#pragma once

// CAutoFollowDlg: the modeless tool window "Auto Follow and Size". It edits
// the auto-follow relation of one node of the canvas: the reference node it
// follows, which point of the node meets which anchor point of the
// reference on each axis (with an offset), whether it takes the reference's
// size (with padding), and how fast it moves to its new place.
//
// Every change is applied to the node at once (CNode::SetAutoFollow, then the
// scene's auto-follow list is rebuilt and applied), recorded as macro
// statements while a macro records, and announced to the document's views
// (hint 11 with the node). OK and Cancel only hide the window.
//
// The canvas view shows it with the selected node ("Auto Follow/Size").
// From then on it hears the document's selection changes and edits each
// newly selected node (one that cannot follow anything leaves the node
// shown). The node is re-checked against the view's document before each
// use, so a node deleted meanwhile is never touched.
//
// "Evaluate On Demand" and its "Evaluate" button are kept hidden and
// disabled (the flag is kept as the node's record holds it); "From External
// Scene" shows only for a node whose relation names another scene.

#include "document/ports/DocumentView.h"
#include "scene/node/AutoFollowSettings.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>

class CNode;
class CSceneGraph;
class CTimelineDoc;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class CAutoFollowDlg : public QWidget, public orvia::IDocumentView
{
public:
    // The hint announced after an applied change (the node as the object).
    static constexpr uint32_t kHintAutoFollowChanged = 11;
    static constexpr int kAxes = 3;
    static constexpr int kPointsPerAxis = 3;

    explicit CAutoFollowDlg(QWidget* parent = nullptr);
    ~CAutoFollowDlg() override;

    // Makes `node` (null: none) of `document`, shown in the canvas view
    // `view`, the edited node. A node that cannot follow anything (no
    // position, a text window) is refused: false, and nothing changes.
    bool SetTarget(QWidget* view, CTimelineDoc* document, CNode* node);
    // The canvas frame rate, for the fixed duration's time code.
    void SetFrameRate(double framesPerSecond);

    CNode* Target() const;
    // The document's selection changed (hint 1): the newly selected node
    // becomes the edited one while the window is open.
    void OnUpdate(orvia::IDocumentView* sender, uint32_t hint, void* object) override;
    // The document closed: the window lets go of it (it may go before the window).
    void OnDocumentForgotten() override { m_document = nullptr; }
    // "Evaluate": the node is evaluated once now, as if "Evaluate On
    // Demand" were off, then the flag is put back.
    void Evaluate();
    const CAutoFollowSettings& Settings() const { return m_settings; }

    // The controls, for the canvas and its tests.
    QComboBox* ReferenceCombo() const { return m_reference; }
    QComboBox* NodeKindCombo() const { return m_nodeKind; }
    QCheckBox* AxisCheck(int axis) const { return m_axisCheck[axis]; }
    QRadioButton* ConnectButton(int axis, int point) const { return m_connect[axis][point]; }
    QRadioButton* AnchorButton(int axis, int point) const { return m_anchor[axis][point]; }
    QDoubleSpinBox* OffsetSpin(int axis) const { return m_offset[axis]; }
    QPushButton* OffsetReset(int axis) const { return m_offsetReset[axis]; }
    QCheckBox* ScaleCheck(int axis) const { return m_scaleCheck[axis]; }
    QDoubleSpinBox* PaddingSpin(int axis) const { return m_padding[axis]; }
    QRadioButton* FixedButton() const { return m_fixed; }
    QRadioButton* PixelsButton() const { return m_pixels; }
    QSpinBox* FramesEdit() const { return m_frames; }
    QLabel* TimeCodeLabel() const { return m_timeCode; }
    QDoubleSpinBox* PixelsSpin() const { return m_pixelsSpin; }
    QCheckBox* LockedBox() const { return m_locked; }
    QCheckBox* FirstFrameBox() const { return m_firstFrame; }
    QCheckBox* ExternalBox() const { return m_external; }
    QCheckBox* OnDemandBox() const { return m_onDemand; }
    QPushButton* EvaluateButton() const { return m_evaluate; }
    QLineEdit* NameEdit() const { return m_name; }
    QPushButton* OkButton() const { return m_ok; }

    // The point code of button `point` on `axis` (Z's back is 3).
    static int32_t PointCode(int axis, int point);
    // A match-kind combo's text as its kind (empty -1).
    static int32_t KindOfText(const QString& text);

private:
    // What changed, for the recorded statement.
    enum class Changed { None, AxisCheck, Connect, Anchor, Reference, Offset, Scale, Padding, Frames, Pixels, TimingMode };

    void Build();
    QGroupBox* BuildPosition();
    QGroupBox* BuildScale();
    QGroupBox* BuildTiming();
    void Connect();

    CSceneGraph* LiveScene() const;
    void FillReferences();
    void OnReferenceChosen(int index);
    void ReadControls();
    void ShowSettings();
    void ShowKind(QComboBox* combo, int32_t kind);
    void ApplyEnableRules();
    void Apply(Changed changed, int axis = 0);
    void Record(Changed changed, int axis);
    void ShowTimeCode();
    void AttachDocument(CTimelineDoc* document);

    CAutoFollowSettings m_settings;
    QPointer<QWidget> m_view;
    CTimelineDoc* m_document = nullptr; // not owned
    CNode* m_target = nullptr;          // not owned; checked against the document before use
    bool m_preambleRecorded = false;
    bool m_enable = true;
    bool m_showing = false;
    bool m_singleTake = true;
    double m_frameRate = 30.0;

    QLineEdit* m_name = nullptr;
    QCheckBox* m_locked = nullptr;
    QCheckBox* m_firstFrame = nullptr;
    QCheckBox* m_onDemand = nullptr;
    QPushButton* m_evaluate = nullptr;
    QComboBox* m_reference = nullptr;
    QCheckBox* m_external = nullptr;
    QLineEdit* m_sceneName = nullptr;
    QComboBox* m_sceneKind = nullptr;
    QComboBox* m_nodeKind = nullptr;
    std::array<QCheckBox*, kAxes> m_axisCheck{};
    std::array<std::array<QRadioButton*, kPointsPerAxis>, kAxes> m_connect{};
    std::array<std::array<QRadioButton*, kPointsPerAxis>, kAxes> m_anchor{};
    std::array<QDoubleSpinBox*, kAxes> m_offset{};
    std::array<QPushButton*, kAxes> m_offsetReset{};
    std::array<QCheckBox*, kAxes> m_scaleCheck{};
    std::array<QDoubleSpinBox*, kAxes> m_padding{};
    std::array<QPushButton*, kAxes> m_paddingReset{};
    QRadioButton* m_fixed = nullptr;
    QRadioButton* m_pixels = nullptr;
    QSpinBox* m_frames = nullptr;
    QLabel* m_timeCode = nullptr;
    QDoubleSpinBox* m_pixelsSpin = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
