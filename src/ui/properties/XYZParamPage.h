#pragma once

// CXYZParamPage: the page "XYZ" of the properties window: position,
// rotation, scale and centre of the selected node at the canvas frame, its
// quaternion spin count and short-path flag, and the switches "Lock Aspect
// Ratio" and "Relative to Position". Each value typed or dragged is stored
// and reported to the sheet with its attribute id (0-11, 48, 53; 54 for the
// switches); the properties view keys it into the nodes selected in the
// timeline. Lights and cameras get their own captions and groups.
//
// Scale with "Lock Aspect Ratio": the other axes follow by their old
// ratios; 0 is ignored, and a ratio or divisor of 0 is skipped, so a node
// scaled from 0 never gets an infinite or undefined scale.
//
// The page also edits the selected nodes itself (XYZParamPageEdits.cpp):
// rotation steps by the "Preferences" settings "XRotationStep",
// "YRotationStep", "ZRotationStep" (default "45.0"), resets, "Reset to
// Default" and alignment, one undo step per node.
//
// User-interface thread only; the primitive and node are not owned.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CNode;
class CPrimitive;
class CTimelineDoc;
class QString;

class CXYZParamPage : public QWidget
{
public:
    // Dialog ids of the page's controls (FindDlgControl).
    enum ControlId : int
    {
        kRotateGroup = 1346,
        kPositionGroup = 1347,
        kScaleGroup = 1348,
        kCentreGroup = 1363,
        kRotationX = 1311,
        kRotationY = 1233,
        kRotationZ = 1241,
        kSpins = 1242,
        kShortPath = 5674,
        kPositionX = 1309,
        kPositionY = 1310,
        kPositionZ = 1315,
        kScaleX = 1313,
        kScaleY = 1314,
        kScaleZ = 1312,
        kCentreX = 1316,
        kCentreY = 1321,
        kCentreZ = 1322,
        kLockAspect = 1340,
        kRelative = 1343,
        kStepX = 5573,
        kStepY = 5574,
        kStepZ = 5575,
        kStepXPlus = 4220,
        kStepXMinus = 4221,
        kStepYPlus = 4222,
        kStepYMinus = 4223,
        kStepZPlus = 4224,
        kStepZMinus = 4225,
        kResetScaleX = 4210,
        kResetPositionX = 4213,
        kResetRotationX = 4216,
        kResetSpins = 4219,
        kResetCentreX = 5050,
        kResetToDefault = 2023,
        kAlignPositionFirst = 5361, // L M R T M B F M B
        kAlignCentreFirst = 5370,   // L M R T M B F M B BL
        kAlignCentreBaseline = 5379,
        kNoDirectionLabel = 1359,
        kNoPositionLabel = 1358,
    };
    // The report code of the two switches.
    static constexpr int32_t kSwitchesCode = 54;
    // Alignment modes: 0-2 left/top/front, middle, right/bottom (3 back
    // for the centre's depth), 4 a 3D template's baseline, 5 unchanged.
    static constexpr int32_t kAlignBaseline = 4;
    static constexpr int32_t kAlignUnchanged = 5;

    // The values the view fills and the page reports.
    struct Values
    {
        double position[3] = {0.0, 0.0, 0.0};
        double rotation[3] = {0.0, 0.0, 0.0};
        double scale[3] = {0.0, 0.0, 0.0};
        double centre[3] = {0.0, 0.0, 0.0};
        int32_t spins = 0;
        bool shortPath = false;
        bool lockAspect = true;
        bool relative = true;
    };

    explicit CXYZParamPage(CTimelineDoc* document, QWidget* parent = nullptr);
    ~CXYZParamPage() override;

    // The canvas frame the direct edits work at (the properties view's).
    void SetFrameQuery(std::function<int32_t()> query) { m_frame = std::move(query); }
    // Told true before and false after each of the page's own edits of the
    // selected nodes (the properties view refreshes once, afterwards).
    void SetEditObserver(std::function<void(bool editing)> observer) { m_editObserver = std::move(observer); }

    Values& GetValues() { return m_values; }
    const Values& GetValues() const { return m_values; }
    // The member a report code carries (54: 0).
    double ReportedValue(int32_t code) const;
    bool ZFollowsAspect() const { return m_zFollowsAspect; }
    // True while a locked scale change reports the axes that follow it; the
    // view gathers them into the last report's undo step.
    bool IsReportBatch() const { return m_reportBatch; }

    // Captions and groups for the primitive (null: the plain ones).
    void SetPrimitive(CPrimitive* primitive, CNode* node);
    // Every control but "Reset to Default" takes the flag.
    void EnableControls(bool enable);
    bool AreControlsEnabled() const { return m_controlsEnabled; }
    // Shows the members, the step settings and the quaternion controls.
    void ShowValues();

    // The control of a dialog id (FindDlgControl).
    QWidget* Control(int id) const;

    // ---- the direct edits (every node of the timeline set) ----
    // Turns rotation 3, 4 or 5 by `step` degrees.
    void RotationStep(int32_t attribute, double step);
    // Writes the default of an attribute (0-11, 53).
    void ResetAttribute(int32_t attribute);
    // "Reset to Default".
    void OnReset();
    // Position alignment (x, y modes 0-2, 5 unchanged) through the output's
    // aligned position; centre alignment from the primitives' extents.
    void AlignPositions(int32_t xMode, int32_t yMode);
    void AlignCentres(int32_t xMode, int32_t yMode, int32_t zMode);
    // The profile setting of a rotation step (axis 0-2) and its text.
    static QString StepSettingName(int axis);
    static QString StepText(int axis);

private:
    struct Controls;

    void Build();
    void ConnectEdits();
    void OnValueEdited(int id, double value);
    void OnScaleEdited(int axis, double value);
    void Report(int32_t code);
    void SwitchGroup(int group, bool on);
    void OnStepButton(int axis, bool plus);
    int32_t CurrentFrame() const;
    double DefaultValue(CNode& node, int32_t attribute, bool* skip) const;
    bool WriteValue(CNode& node, int32_t attribute, int32_t frame, double value) const;
    void WriteRotationReset(CNode& node, int32_t attribute, int32_t frame) const;
    void TellViews(uint32_t hint, CNode* node) const;
    class EditScope;

    CTimelineDoc* m_document;
    std::unique_ptr<Controls> m_controls;
    std::function<int32_t()> m_frame;
    std::function<void(bool)> m_editObserver;
    Values m_values;
    CPrimitive* m_primitive = nullptr;
    CNode* m_node = nullptr;
    bool m_zFollowsAspect = true;
    bool m_controlsEnabled = true;
    bool m_showing = false;
    bool m_reportBatch = false;
    // What the groups were last switched for: a refresh for the same
    // primitive in the same state switches nothing.
    struct SwitchedFor
    {
        const CPrimitive* primitive = nullptr;
        int32_t typeId = -1;
        int32_t mask = 0;
        int32_t lightKind = -1;
        bool locked = false;
        bool flatDepth = false;
        bool operator==(const SwitchedFor&) const = default;
    };
    std::optional<SwitchedFor> m_switchedFor;
};
