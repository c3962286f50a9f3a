#pragma once

// CTypeOnCurveDlg: the "Spline Editor" dialog of a spline window: the text,
// the path editor (CPathEditor) in which the operator draws the path, the
// fade-in and fade-out counts (0 to 2000), "&Show Text At" a frame or
// "&Animate" along the timeline, "Use &Reverse Path" and the baseline
// offset. It opens on a copy of the window's path (its arcs and points go
// into the editor) and, on OK, fills that copy from the editor's segments
// (last to first with the reverse box ticked). OK without a segment shows
// "No path was entered!" and keeps the dialog open.
//
// The text field's font comes from the settings section "Spline Editor"
// ("Font Name", "Font Height" in pixels) and goes back there when the dialog
// closes.
//
// No keyboard layout is switched: Linux has no portable call for the
// input language of one dialog, so the desktop's own stays in force.

#include "effects/ports/SplinePathEditor.h"

#include <QDialog>

class CFxData;
class QCheckBox;
class QDoubleSpinBox;
class QRadioButton;
class QSlider;

namespace orvia::ui {

class CPathEditor;
class CWideRichEdit;
class CTimeCode;

class CTypeOnCurveDlg : public QDialog
{
public:
    static constexpr const char* kDefaultText = "Testing Type on a Curve";
    static constexpr int kMostFade = 2000;

    CTypeOnCurveDlg(CFxData& path, const SplineEditSettings& settings, QWidget* parent = nullptr);

    // The arcs and points of the path into the editor (other kinds are not shown).
    void FillPathEditor();
    // The settings as the controls hold them.
    SplineEditSettings Settings() const;
    CPathEditor& Editor() const { return *m_editor; }
    CWideRichEdit& TextField() const { return *m_text; }
    QCheckBox& ReverseBox() const { return *m_reverse; }
    QRadioButton& ShowAtButton() const { return *m_showAt; }
    CTimeCode& ShowAtField() const { return *m_showAtFrames; }

    void accept() override;
    void done(int result) override;

    static constexpr const char* kSettingsSection = "Spline Editor";

private:
    void Build(const SplineEditSettings& settings);
    void OnModeClicked();
    void LoadFieldFont();
    void SaveFieldFont() const;
    // The editor's segments into the path; false when it has none.
    bool TakePath();

    CFxData& m_path; // not owned: the caller's copy
    CWideRichEdit* m_text = nullptr;
    CPathEditor* m_editor = nullptr;
    QSlider* m_fadeIn = nullptr;
    QSlider* m_fadeOut = nullptr;
    QRadioButton* m_showAt = nullptr;
    QRadioButton* m_animate = nullptr;
    QCheckBox* m_reverse = nullptr;
    QDoubleSpinBox* m_baseline = nullptr;
    CTimeCode* m_showAtFrames = nullptr;
};

} // namespace orvia::ui
