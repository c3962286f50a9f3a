#pragma once

// CAdvncdTextFXDlg: "Advanced Text Effects", where an operator builds,
// saves and recalls the in and out character animations of a text window
// or a 3D template and applies them. It edits one of its two records at a time (the side),
// offers the eleven built-in presets, every effect of the ".tfx" files in
// the effects folder and the window's current effects in one list, fits
// the window's transformation to the frames the effects need and applies
// both records to the window.
//
// A changed preset is entered in the list as "Custom Effect 1", then 2, ...
// Applying records equal to the window's own does nothing. A ".tfx" file
// that cannot be read is told and changes neither the list nor the
// records. User-interface thread only.

#include "templates3d/textfx/TextFXParams.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class C3DTemplate;
class CPrimitive;
class CWindow2D;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace orvia::ui {
class CTimeCode;
}

class CAdvncdTextFXDlg : public QDialog
{
public:
    using Params = TextFXParams;
    static constexpr const char* kTitle = "Advanced Text Effects";
    static constexpr const char* kCustomName = "Custom Effect %d";
    static constexpr const char* kClearQuestion = "Clear all text effects?";
    static constexpr const char* kSaveTitle = "Save Text Effect";
    static constexpr const char* kRecallTitle = "Recall Text Effect";
    static constexpr const char* kFileFilter = "Text Effect file (*.tfx)";
    static constexpr const char* kExtension = ".tfx";
    // Asks for a ".tfx" path to save to (true) or read (false); empty: cancelled.
    using FileChooser = std::function<QString(bool save, const QString& folder)>;

    // `canvasWidth` gives the default travel (35 at 720 pixels, else 45).
    CAdvncdTextFXDlg(CPrimitive* primitive, int32_t canvasWidth, QWidget* parent = nullptr);
    ~CAdvncdTextFXDlg() override;

    // The folder of ".tfx" files, one for the process (the effects asset
    // folder when the canvas opens the dialog).
    static void SetEffectsFolder(const QString& folder);
    static QString EffectsFolder();

    // The frame rate the duration's time code is shown at (29.97 until given).
    void SetFrameRate(float framesPerSecond);
    float GetFrameRate() const;

    // Resets the fields to their defaults and shows them.
    void SetDefaults();
    void FillEffectList();
    // Enters a copy of the record in the list (see the class note); its
    // index, or -1 for an empty name.
    int32_t AddEffectEntry(const Params& record);
    // Between the controls and the edited record.
    void ExchangeRecord(bool load);
    // Applies both records to the window; false when nothing was applied.
    bool Apply();
    void OnOK();
    // "E&xecute": applies, then plays the canvas from its start; true when
    // a play started. "Stop" sends the canvas view its stop command.
    bool OnExecute();
    void OnStop();
    // The up-down beside "Curre&nt Row" moves a text window's edit row by
    // `step`; the one beside "Current Te&mplate" steps to the previous or
    // next template of the scene and retargets the dialog to it (enabling
    // that radio). Both apply first, then re-read the target's records and
    // refresh the canvas. False when there was nothing to step to.
    bool StepRow(int32_t step);
    bool StepTemplate(int32_t step);
    // The two buttons of each up-down: [0] up (previous), [1] down (next).
    QToolButton* RowStepButton(bool next) const { return m_rowSteps[next ? 1 : 0]; }
    QToolButton* TemplateStepButton(bool next) const { return m_templateSteps[next ? 1 : 0]; }
    CPrimitive* Target() const { return m_primitive; }
    QPushButton* ExecuteButton() const { return m_executeButton; }
    QPushButton* StopButton() const { return m_stopButton; }
    void OnSave();
    void OnRecall();
    void OnClear();
    void OnSelectEffect(int index);
    void SelectSide(bool out);
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    const Params& InRecord() const { return m_in; }
    const Params& OutRecord() const { return m_out; }
    bool EditsOut() const { return m_editingOut; }
    QComboBox* EffectList() const { return m_effect; }
    QSpinBox* OffsetField() const { return m_offset; }
    QSpinBox* DurationField() const;
    QSpinBox* CharDelayField() const;
    QSpinBox* RowDelayField() const;
    QSpinBox* FadeField() const { return m_fade; }
    QSpinBox* KernField() const { return m_kern; }
    QAbstractButton* DirectionButton(int32_t direction) const;
    // The radio of an apply-to scope (Params::kCurrentTemplate, ...).
    QAbstractButton* ScopeButton(int32_t scope) const;
    int32_t DefaultOffset() const { return m_defaultOffset; }
    // How many times the window took records from the dialog.
    int32_t GetApplyCount() const { return m_applied; }
    // The frame the text's last character ends its staggered run at, as
    // the last apply found it (the rows' character and row delays).
    QLabel* StaggerEndLabel() const { return m_staggerEnd; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Entry
    {
        QString name;
        Params record;
    };
    void Build();
    // Ticks the direction's button.
    void CheckDirection(int32_t direction);
    void ReadTargetEffects();
    bool ReadWindowRecords(Params* in, Params* out) const;
    // The longest row's character count and the number of rows of the window.
    void CountRows(int32_t* maxChars, int32_t* rows) const;
    void FitTransformation(int32_t inFrames, int32_t outFrames);
    bool DiffersFromPreset(const Params& record, int32_t preset) const;
    // The same for a 3D template (AdvncdTextFXDlgTemplate.cpp): its kept
    // records, the characters of its longest line and its lines, and the
    // records applied to its glyphs.
    bool ReadTemplateRecords(Params* in, Params* out) const;
    void CountTemplateRows(int32_t* maxChars, int32_t* rows) const;
    void ApplyToTemplate();
    void Retarget(C3DTemplate* target);
    void RefreshCanvas();
    Params& Edited() { return m_editingOut ? m_out : m_in; }
    QString ChooseFile(bool save);

    CPrimitive* m_primitive; // not owned
    CWindow2D* m_window;     // the primitive as a text window, or null
    C3DTemplate* m_template; // the primitive as a 3D template, or null
    Params m_in{};
    Params m_out{};
    bool m_editingOut = false;
    int32_t m_defaultOffset;
    int32_t m_openingLength = 0;
    int32_t m_customCounter = 1;
    int32_t m_applied = 0;
    QLabel* m_staggerEnd = nullptr;
    void ShowStaggerEnd(int32_t maxChars, int32_t rows);
    std::vector<Entry> m_entries;
    FileChooser m_chooser;
    bool m_loading = false;

    QComboBox* m_effect = nullptr;
    QPushButton* m_executeButton = nullptr;
    std::array<QToolButton*, 2> m_rowSteps{};
    std::array<QToolButton*, 2> m_templateSteps{};
    QPushButton* m_stopButton = nullptr;
    QRadioButton* m_inSide = nullptr;
    QRadioButton* m_outSide = nullptr;
    QButtonGroup* m_scope = nullptr;
    orvia::ui::CTimeCode* m_duration = nullptr;
    orvia::ui::CTimeCode* m_charDelay = nullptr;
    orvia::ui::CTimeCode* m_rowDelay = nullptr;
    QCheckBox* m_eachRow = nullptr;
    QCheckBox* m_random = nullptr;
    QButtonGroup* m_direction = nullptr;
    QSpinBox* m_offset = nullptr;
    QButtonGroup* m_zoom = nullptr;
    QButtonGroup* m_scaling = nullptr;
    QCheckBox* m_vertical = nullptr;
    QCheckBox* m_horizontal = nullptr;
    QDoubleSpinBox* m_scale = nullptr;
    QSpinBox* m_blurH = nullptr;
    QSpinBox* m_blurV = nullptr;
    QSpinBox* m_rotation = nullptr;
    QButtonGroup* m_axis = nullptr;
    QSpinBox* m_fade = nullptr;
    QSpinBox* m_kern = nullptr;
    QButtonGroup* m_anchor = nullptr;
};
