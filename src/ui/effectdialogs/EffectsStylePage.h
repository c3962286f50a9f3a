#pragma once

// CEffectsStylePage: the "2D Font FX" page of a 2D text style. It edits the
// style's effect record in place: the face's fill, transparency and blur and
// up to six edges, each with its kind, direction, size, transparency, blur
// and fill (a colour, a bitmap or, for an edge, a gradient). Edges are added,
// cut, copied and pasted (CFontEffectEdges). After every change the page's
// live sample (CFontSample) draws the record again; "&APPLY" sets the
// record's apply state to 2 and tells the owner.
//
// Gradients: a component whose ramp is switched on shows "Colo&r" and its
// ramp in the fill swatch; clicking the swatch then runs the colour picker
// (CColorDlg) on the ramp's four corners. Choosing a bitmap for an edge
// switches its ramp off (a bitmap is drawn only without one); choosing
// "Colo&r" again switches it back on when the page set it aside.
//
// Without a record the page changes nothing. User-interface thread only.

#include "text/engine2d/effectparams/EffparRecord.h"
#include "ui/PropertyPage.h"
#include "ui/effectdialogs/DialogRunner.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class CColourSwatch;
class CFontEffectEdges;
class CFontSample;
class EFFPAR;
class QAbstractButton;
class QButtonGroup;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

class CEffectsStylePage : public QWidget, public orvia::ui::IPropertyPage
{
public:
    static const char* const kCannotReadTexture; // "Cannot read texture file"
    // The record's apply state after "&APPLY".
    static constexpr int32_t kAppliedState = 2;
    using SampleRefresh = std::function<void(const EFFPAR&)>;
    using FileChooser = std::function<QString()>;

    explicit CEffectsStylePage(QWidget* parent = nullptr);
    ~CEffectsStylePage() override;

    // The record edited (not owned; null for none); the first line is selected.
    void SetStyleRecord(EFFPAR* record);
    // Told with the record after every change (besides the page's own sample).
    void SetSampleRefresh(SampleRefresh refresh) { m_sample = std::move(refresh); }
    // Told after "&APPLY".
    void SetOnApply(std::function<void()> applied) { m_applied = std::move(applied); }
    // How a bitmap fill's file is chosen (a file dialog unless given).
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    bool IsModified() const { return m_modified; }
    // How the colour picker of a gradient runs (exec() unless given).
    void SetDialogRunner(orvia::ui::DialogRunner runner) { m_runner = std::move(runner); }
    // Told when the page becomes the sheet's active one, before it shows
    // the record again (the owner may hand it the current style first).
    void SetOnActivate(std::function<void()> activated) { m_activated = std::move(activated); }
    void OnSetActive() override;

    QListWidget* ComponentList() const { return m_list; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* CutButton() const { return m_cut; }
    QPushButton* CopyButton() const { return m_copy; }
    QPushButton* PasteButton() const { return m_paste; }
    QPushButton* ApplyButton() const { return m_apply; }
    // The kind radio of a CFontEffectEdges kind.
    QRadioButton* KindButton(int32_t kind) const;
    QSpinBox* DirectionField() const { return m_direction; }
    QSpinBox* SizeField() const { return m_size; }
    QSlider* SizeSlider() const { return m_sizeSlider; }
    QSpinBox* TransparencyField() const { return m_transparency; }
    QSlider* TransparencySlider() const { return m_transparencySlider; }
    QSpinBox* BlurField() const { return m_blur; }
    QGroupBox* FillGroup() const { return m_fillGroup; }
    QRadioButton* ColourButton() const { return m_colourFill; }
    QRadioButton* BitmapButton() const { return m_bitmapFill; }
    CColourSwatch* FillSwatch() const { return m_swatch; }
    CFontSample* Sample() const { return m_sampleView; }

private:
    void Build();
    void Connect();
    QSpinBox* AddValue(QWidget* group, int id, int sliderId, int maximum, QSlider** slider);
    void FillList(int32_t select);
    void OnSelectComponent();
    void LoadComponent();
    void EnableCommands();
    void OnValueChanged();
    void OnKindChosen(int32_t kind);
    void OnFillKind();
    void OnSwatchClicked();
    void OnAdd();
    void OnCut();
    void OnCopy();
    void OnPaste();
    void OnApply();
    void StoreBitmap(const QString& name);
    // The ramp of the current component: its anchors, its switch, its case.
    AnchorInformation* RampOf(int32_t line) const;
    int32_t* RampSwitchOf(int32_t line) const;
    int32_t* RampCaseOf(int32_t line) const;
    void ShowRamp(int32_t line);
    void PickRamp(int32_t line);
    int32_t Line() const;
    void Refresh();

    EFFPAR* m_record = nullptr; // not owned
    std::unique_ptr<CFontEffectEdges> m_edges;
    SampleRefresh m_sample;
    std::function<void()> m_applied;
    std::function<void()> m_activated;
    FileChooser m_chooseFile;
    orvia::ui::DialogRunner m_runner;
    // Components whose ramp the page switched off for a bitmap.
    std::array<bool, kEdgeSlots + 1> m_rampSetAside{}; // by list line
    bool m_loading = false;
    bool m_modified = false;

    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_cut = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_paste = nullptr;
    QPushButton* m_apply = nullptr;
    QSpinBox* m_direction = nullptr;
    QButtonGroup* m_kinds = nullptr;
    QSpinBox* m_size = nullptr;
    QSlider* m_sizeSlider = nullptr;
    QSpinBox* m_transparency = nullptr;
    QSlider* m_transparencySlider = nullptr;
    QSpinBox* m_blur = nullptr;
    QSlider* m_blurSlider = nullptr;
    QGroupBox* m_fillGroup = nullptr;
    QRadioButton* m_colourFill = nullptr;
    QRadioButton* m_bitmapFill = nullptr;
    CColourSwatch* m_swatch = nullptr;
    CFontSample* m_sampleView = nullptr;
};
