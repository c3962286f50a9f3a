#pragma once

// CAutoSpacingPropPage: the "Auto Spacing" property page. It works on the
// scene and node the editor has selected: it turns a group node into an
// auto-spacing group (and back), and sets the group's direction, alignment,
// spacing area (canvas pixels, or the bounds of a reference node), default
// and minimum spacing, what happens to entries that do not fit, and the
// first-frame option; it shows the spacing applied now. Every change is
// applied at once and the views are told through the notify callback (the
// document's UpdateAllViews: hint 0 redraw, 1 a node, 4 a group made, 19 a
// group changed).
//
// Spacings are shown as the operator sees them: a vertical group's stored
// spacing negated. User-interface thread only.

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class CAutoSpacingPrimitive;
class CNode;
class CSceneGraph;
class QAbstractButton;
class QCheckBox;
class QToolButton;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CAutoSpacingPropPage : public QWidget
{
public:
    using Notify = std::function<void(int32_t hint, CNode* node)>;
    static const char* const kDirectiveInsideGroup;  // a node inside a group
    static const char* const kDirectiveNotAGroup;    // a node that cannot be converted
    static const char* const kUnattached;            // "{Unattached}"

    explicit CAutoSpacingPropPage(QWidget* parent = nullptr);

    void SetNotify(Notify notify) { m_notify = std::move(notify); }
    // Shows the page for the scene's selected node (null: none).
    void LoadFrom(CSceneGraph* scene, CNode* selected);
    // Takes the controls into the group (making it first when the node has
    // none), lays it out and tells the views.
    void Apply();

    // ---- controls
    QLineEdit* NameField() const { return m_name; }
    QCheckBox* EnableBox() const { return m_enable; }
    QLabel* Directive() const { return m_directive; }
    QRadioButton* HorizontalButton() const { return m_horizontal; }
    QRadioButton* VerticalButton() const { return m_vertical; }
    // The alignment button of a code (0, 1, 2; 4, 5, 6).
    QAbstractButton* AlignmentButton(int32_t code) const;
    QRadioButton* PixelsButton() const { return m_pixels; }
    QRadioButton* ObjectButton() const { return m_object; }
    QPushButton* ResetButton() const { return m_reset; }
    // 0 left, 1 right, 2 top, 3 bottom.
    QDoubleSpinBox* AreaField(int side) const { return m_area[static_cast<std::size_t>(side)]; }
    QComboBox* ReferenceList() const { return m_reference; }
    QCheckBox* GuidesBox() const { return m_guides; }
    QLineEdit* CurrentSpacingField() const { return m_current; }
    QDoubleSpinBox* DefaultField() const { return m_default; }
    QDoubleSpinBox* MinimumField() const { return m_minimum; }
    QRadioButton* HideButton() const { return m_hide; }
    QRadioButton* OverflowButton() const { return m_overflow; }
    QCheckBox* FirstFrameBox() const { return m_firstFrame; }
    // The help buttons: how to set auto spacing up, and the spacings' rule.
    QToolButton* SetupHelpButton() const { return m_setupHelp; }
    QToolButton* SpacingHelpButton() const { return m_spacingHelp; }
    static const char* const kSetupHelp;
    // Whether the system shows balloon tips, which the help buttons use
    // (else their help comes as a message box): the DWORD "EnableBalloonTips"
    // of the system's Explorer settings, kept in the settings store under
    // kBalloonTipsKey. False without that key; true when the value is
    // missing or not a DWORD; else whether it is not 0.
    static bool AreBalloonTipsEnabled();
    static const char* const kBalloonTipsKey;    // "Explorer\\Advanced"
    static const char* const kBalloonTipsValue;  // "EnableBalloonTips"
    static const char* const kSpacingHelp;  // "The default offset space must be greater than the minimum offset space"

private:
    void Build();
    void Connect();
    // Apply; `madeNow` when the group was just made (the views hear hint 4).
    void ApplyToGroup(bool madeNow);
    CAutoSpacingPrimitive* Group() const;
    void UpdateVisibility();
    void ShowCurrentSpacing();
    void EnableDirection(bool vertical);
    void SetAreaMode(bool pixels);
    void FillReferenceList();
    void OnReferenceChosen(int index);
    void OnConvert(bool checked);
    void OnAlignment(int32_t code);
    void OnAreaChanged(int side, double value);
    void OnDefaultChanged(double value);
    void OnMinimumChanged(double value);
    void OnReset();
    void AfterSpinChange(CAutoSpacingPrimitive& group);
    void ShowArea(const std::array<double, 4>& area);
    void Tell(int32_t hint, CNode* node);
    int32_t ChosenAlignment() const;

    CSceneGraph* m_scene = nullptr;
    CNode* m_selected = nullptr;
    Notify m_notify;
    // Whether "Evaluate First Frame Only" is offered ("Auto Follow Single
    // Take" of the settings, read at construction).
    bool m_singleTake = true;
    bool m_loading = false;
    // While the views are being told of the page's own change (their
    // refresh must not load the page again under it).
    bool m_telling = false;
    QString m_referenceName;

    QLineEdit* m_name = nullptr;
    QCheckBox* m_enable = nullptr;
    QLabel* m_directive = nullptr;
    QRadioButton* m_horizontal = nullptr;
    QRadioButton* m_vertical = nullptr;
    std::array<QPushButton*, 6> m_align{};
    QRadioButton* m_pixels = nullptr;
    QRadioButton* m_object = nullptr;
    QPushButton* m_reset = nullptr;
    std::array<QDoubleSpinBox*, 4> m_area{};
    QComboBox* m_reference = nullptr;
    QCheckBox* m_guides = nullptr;
    QLineEdit* m_current = nullptr;
    QPushButton* m_defaultZero = nullptr;
    QDoubleSpinBox* m_default = nullptr;
    QPushButton* m_minimumZero = nullptr;
    QDoubleSpinBox* m_minimum = nullptr;
    QRadioButton* m_hide = nullptr;
    QRadioButton* m_overflow = nullptr;
    QCheckBox* m_firstFrame = nullptr;
    QToolButton* m_setupHelp = nullptr;
    QToolButton* m_spacingHelp = nullptr;
};
