#pragma once

// CSafeTitleAdjust: "Safe Title Adjust", the live editor of the main
// frame's safe-title area (left, top, width, height in canvas pixels, and
// width and height in percent of the canvas). Each change goes to the main
// frame at once and redraws the canvas view; the percentages and the sizes
// follow each other. "&Reset" puts back a centred 80 % area, "C&enter"
// centres the current size; "&Save" and "Re&call" write and read ".saf"
// files (SafeTitleFile); Cancel puts the values of the dialog's opening back.
//
// LoadFile is also used without showing the dialog, when a ".saf" file is
// opened through the application. Without a main frame the dialog edits its
// own values only. User-interface thread only.

#include "mainframe/SafeTitleFile.h"

#include <QDialog>

#include <array>
#include <cstdint>

class CMfcglView;

namespace orvia {
class CMainFrame;
}
namespace orvia::ui {
class CSpinEditBase;
}

class CSafeTitleAdjust : public QDialog
{
public:
    using Field = orvia::SafeTitleFile::Field;
    using Values = orvia::SafeTitleFile::Values;

    // The controls' ids, in the fields' order.
    static constexpr std::array<int32_t, orvia::SafeTitleFile::kFieldCount> kControlIds{1309, 1310, 2789,
                                                                                        2790, 2791, 2792};
    // The area while none is set, and the share of the canvas of Reset.
    static constexpr Values kFirstUseValues{0.0f, 0.0f, 576.0f, 389.0f, 80.0f, 80.0f};

    // Reads the canvas size and the values of `frame` (may be null); `view`
    // (may be null) is the canvas view redrawn after each change.
    CSafeTitleAdjust(orvia::CMainFrame* frame, CMfcglView* view, QWidget* parent = nullptr);

    // Loads a ".saf" file into the controls and the main frame, then
    // redraws. An empty path does nothing; a file that cannot be read, is
    // short or of a newer version changes nothing. False in both cases.
    bool LoadFile(const QString& path);
    // Writes the current values to a ".saf" file; false when it could not.
    bool SaveFile(const QString& path) const;

    void OnReset();
    void OnCenter();
    // The file dialogs of "&Save" and "Re&call".
    void OnSave();
    void OnRecall();

    const Values& CurrentValues() const { return m_values; }
    orvia::ui::CSpinEditBase* Control(Field field) const { return m_controls[field]; }
    QString MessageFolder() const;

    void accept() override;
    void reject() override;

private:
    void BuildControls();
    // Sets the six controls to `values` (ranges as at the opening) without
    // their change events.
    void ShowValues(const Values& values);
    void OnValueChanged(Field field, double value);
    // Copies the six values to the main frame.
    void ApplyToMainFrame();
    void RedrawCanvas(bool forgetCachedArea);
    double FieldMaximum(Field field) const;

    orvia::CMainFrame* m_frame;
    CMfcglView* m_view;
    int32_t m_canvasWidth = 0;
    int32_t m_canvasHeight = 0;
    Values m_values{};
    Values m_openingValues{};
    // The main frame's own values at the opening, which Cancel restores.
    Values m_frameOpeningValues{};
    std::array<orvia::ui::CSpinEditBase*, orvia::SafeTitleFile::kFieldCount> m_controls{};
};
