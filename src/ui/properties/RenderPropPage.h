#pragma once

// CRenderPropPage: the page "Rendering" of the properties window: the
// render state of the shown primitive (polygon mode, winding, back faces,
// antialiasing, lighting, depth testing and writing, separate specular,
// composite transform, blending) and its scene's two-pass rendering. A
// change is written into every node selected in the timeline and all the
// nodes below each (children before their parent); the canvas repaints.
//
// "Depth Testing" off also turns depth writing off, and "Depth Writing" on
// turns depth testing on, for each selected node whose primitive does not
// carry kDepthUncoupledFlag. Blend values outside 1-6 show as "Default" (2).
//
// User-interface thread only; the primitive is not owned.

#include <QWidget>

#include <cstdint>
#include <functional>

class CNode;
class CPrimitive;
class CTimelineDoc;
class QAbstractButton;
class QButtonGroup;
class QComboBox;

class CRenderPropPage : public QWidget
{
public:
    // The primitive flag that keeps its depth test and depth write apart.
    static constexpr uint32_t kDepthUncoupledFlag = 0x2000;
    // Blend values, "Default" among them.
    static constexpr int32_t kBlendDefault = 2;
    static constexpr int32_t kBlendFirst = 1;
    static constexpr int32_t kBlendLast = 6;
    // The scene render mode of two-pass rendering.
    static constexpr int32_t kTwoPassRenderMode = 2;

    // A setting of the page (the button groups' captions).
    enum class Setting
    {
        PolygonMode,
        Winding,
        Backfaces,
        Antialiasing,
        Lighting,
        DepthTesting,
        DepthWriting,
        SeparateSpecular,
        CompositeTransform,
        TwoPass
    };

    explicit CRenderPropPage(CTimelineDoc* document, QWidget* parent = nullptr);

    // The primitive shown (null: nothing), shown at once.
    void SetObject(CPrimitive* primitive);
    CPrimitive* GetObject() const { return m_object; }
    // Shows the shown primitive's state.
    void Refresh();

    // The button of a setting's value: `choice` counts the group's buttons
    // from 0 in caption order ("Solid", "Wireframe", "Points"; "Enabled",
    // "Disabled"; ...).
    QAbstractButton* Button(Setting setting, int choice) const;
    QComboBox* BlendList() const { return m_blend; }

    // The name shown for a stored blend value, and back (unknown: 2).
    static QString BlendName(int32_t value);
    static int32_t BlendValue(const QString& name);

private:
    using Apply = std::function<void(CPrimitive&)>;

    void Build();
    QButtonGroup* AddGroup(Setting setting, const QString& caption, const QStringList& choices);
    void OnChoice(Setting setting, int choice);
    void OnTwoPass(bool on);
    // `apply` on every selected node's subtree; true when a node was there.
    void ApplyToSelection(const Apply& apply);
    void ApplyToTree(CNode& node, const Apply& apply);
    // The depth coupling: `apply` on the subtree of each selected node
    // whose primitive lacks kDepthUncoupledFlag; true when one was coupled.
    bool ApplyCoupled(const Apply& apply);
    void RepaintCanvas();

    CTimelineDoc* m_document;
    CPrimitive* m_object = nullptr;
    bool m_showing = false;
    QButtonGroup* m_groups[10] = {};
    QComboBox* m_blend = nullptr;
};
