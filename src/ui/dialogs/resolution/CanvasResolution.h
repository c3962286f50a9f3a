#pragma once

// CCanvasResolution: "Canvas Resolution", each output's canvas standard
// (raster, pixel aspect, frame rate), its import and conversion options
// and its full-scene anti-aliasing. "Settings For" chooses the output; the
// resolution list offers the built-in SD and HD standards (not to a GPU
// display output, which takes user-defined ones only) and the user-defined
// resolutions, which New, Update and Delete edit ("Default" can be neither
// updated nor deleted). Apply gives the fields to the chosen output, Apply
// All to every listed one, OK applies, stores the user-defined resolutions
// and makes the options the program's defaults. Apply is refused while a
// width, height, frame rate or pixel aspect is 0 or below: the output keeps
// its standard. The caller reads Changed and AntialiasChanged afterwards.

#include "gl/CS.h"

#include <QDialog>

#include <array>
#include <vector>

class CustomCS;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace orvia {
class CFrameBuffer;
class CMainFrame;
class IFrameBufferManager;
}

class CCanvasResolution : public QDialog
{
public:
    static constexpr int kAntialiasFlagCount = 5;

    // `frame` gives the program's defaults (may be null in tests).
    CCanvasResolution(orvia::CMainFrame* frame, orvia::IFrameBufferManager* manager, QWidget* parent);

    // Whether Apply, Apply All or OK ran.
    bool Changed() const { return m_changed; }
    // Whether the anti-aliasing of output `number` (0 to 4) was changed.
    bool AntialiasChanged(int number) const;

    QComboBox* FrameBufferList() const { return m_frameBuffers; }
    QComboBox* ResolutionList() const { return m_resolutions; }
    QComboBox* ModeList() const { return m_modes; }
    QLineEdit* WidthEdit() const { return m_width; }
    QLineEdit* HeightEdit() const { return m_height; }
    QLineEdit* RateEdit() const { return m_rate; }
    QLineEdit* AspectEdit() const { return m_aspect; }
    QCheckBox* GraphicsImportBox() const { return m_graphicsImport; }
    QCheckBox* ConversionBox() const { return m_conversion; }
    QCheckBox* AntialiasBox() const { return m_antialias; }
    QPushButton* NewButton() const { return m_new; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* UpdateButton() const { return m_update; }
    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* ApplyAllButton() const { return m_applyAll; }

    // New: asks the name, then AddUserResolution.
    void OnNew();
    // A user-defined resolution of the fields under `name`; false when the
    // name is taken ("Duplicate User Defined Name") or the output refuses it.
    bool AddUserResolution(const QString& name);
    void OnUpdate();
    void OnDelete();
    void OnApply();
    void OnApplyAll();
    void accept() override;

private:
    struct Changes
    {
        bool standard = false;
        bool graphicsImport = false;
        bool conversion = false;
        bool antialias = false;
        bool Any() const { return standard || graphicsImport || conversion || antialias; }
    };

    orvia::CFrameBuffer* ChosenBuffer() const;
    orvia::CFrameBuffer* BufferAt(int index) const;
    void FillFrameBuffers();
    void LoadBuffer();
    void FillResolutions(orvia::CFrameBuffer& buffer, const CS& current);
    void ShowResolution();
    void FillAntialiasingModes();
    void ShowAntialiasing();
    void UpdateAntialiasCheck();
    void UpdateApplyButtons();
    void SetEditsWritable(bool writable);
    CS FieldStandard() const;
    bool FieldsUsable() const;
    int32_t ModeValue() const;
    Changes GetChanges() const;
    const CS* SelectedStandard() const;
    CustomCS* SelectedUserResolution() const;
    bool RefuseUnusableFields();
    void ApplyAntialiasing(orvia::CFrameBuffer& buffer);
    void MakeAntialiasDefault();

    orvia::CMainFrame* m_frame;
    orvia::IFrameBufferManager* m_manager;
    std::vector<CS> m_builtIns;
    int m_loadedIndex = -1;
    std::array<int32_t, 2> m_scan{0, 0};
    // The buffer's import and conversion values: -1 (unset) until changed.
    int32_t m_graphicsImportValue = -1;
    int32_t m_conversionValue = -1;
    std::array<bool, kAntialiasFlagCount> m_antialiasChanged{};
    bool m_changed = false;
    bool m_loading = false;

    QComboBox* m_frameBuffers = nullptr;
    QComboBox* m_resolutions = nullptr;
    QComboBox* m_modes = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QLineEdit* m_rate = nullptr;
    QLineEdit* m_aspect = nullptr;
    QCheckBox* m_graphicsImport = nullptr;
    QCheckBox* m_conversion = nullptr;
    QCheckBox* m_antialias = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_applyAll = nullptr;
};
