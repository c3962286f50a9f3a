#pragma once

// CAnimationSaveDlg: the "Save Animation" dialog of Save As: the program's
// own (not the desktop's) save dialog with the export options below its
// file rows. Its file types are the rows of the export file-type table,
// each "<description> (*.<extension>)"; the type chosen stays chosen for the
// next dialog of the process, and the folder of the last export is where
// the next one opens (else the message folder). The typed file name follows
// the type: "clip.png" becomes "clip.avi" when AVI is chosen.
//
// Each type enables the options it can use (its capability mask) and sets
// the frame range the operator has not edited: a movie or plug-in type the
// whole animation (a message of several transforms the active transform's
// frames), a still the current frame, and a still switches Field Render off
// unless the operator clicked it here. The options start as the "FileSave"
// settings hold them (Use RLE starts off each time) and are stored there
// on OK.
//
// OK checks the range ("Start Frame must be between 0 and %d", "End Frame
// must be greater than 0", an end before the start) and the size ("Image
// Width must be greater than or equal to 100", "Image Height must be
// greater than 1"): a refusal is shown and the dialog stays open. Choice()
// then gives the export request: with "All Files" the typed extension picks
// the type ("clip.tga" Targa; "clip.xyz" or "clip" nothing). User-interface
// thread only.

#include "document/ports/DocumentChoices.h"

#include <QFileDialog>

#include <cstdint>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace orvia::ui {

class CAnimationSaveDlg : public QFileDialog
{
public:
    // Capability bits of a file kind.
    static constexpr uint32_t kCanMatte = 0x1;
    static constexpr uint32_t kCanSaveAlpha = 0x2;
    static constexpr uint32_t kCanInvertAlpha = 0x4;
    static constexpr uint32_t kCanFieldRender = 0x8;
    static constexpr uint32_t kCanInvertFieldsAndSafeTitle = 0x10;
    static constexpr uint32_t kCanShapeVideo = 0x40;
    static constexpr uint32_t kCanRunLength = 0x80;
    static constexpr uint32_t kCanFollowActivation = 0x100;
    static constexpr uint32_t kCanSize = 0x200;
    static constexpr int32_t kLeastWidth = 100;
    static constexpr int32_t kLeastHeight = 2;

    CAnimationSaveDlg(const SaveAsSetup& setup, QWidget* parent);

    // The capability mask of a file kind, and whether its range is the
    // whole animation (movies, plug-ins, messages) rather than one frame.
    static uint32_t CapabilityMask(int32_t kind);
    static bool IsAnimationKind(int32_t kind);
    // "PNG (*.png)" for each row, in table order.
    static QStringList FilterList(const std::vector<ExportFileType>& rows);

    // The file type row chosen now, and the name the file box holds.
    const ExportFileType& CurrentRow() const;
    QString TypedFileName() const;
    // The checks of OK, then the options stored; false with the refusal
    // shown (RefusalText) and the dialog left open.
    bool ValidateAndStore();
    const QString& RefusalText() const { return m_refusal; }
    // After OK: what the document does (not accepted for "All Files" with
    // an extension no type has).
    SaveAsChoice Choice() const;

    void accept() override;

private:
    void BuildOptions();
    QCheckBox* AddOption(const char* name, const QString& text, bool* member);
    void ApplyFilterType();
    void EnableControlsForType();
    void OnSaveAlphaClicked();
    void OnFieldRenderClicked();
    void ShowRange(int32_t start, int32_t end);
    bool Refuse(const QString& text);

    SaveAsSetup m_setup;
    std::vector<ExportFileType> m_rows;
    QStringList m_filters;
    int32_t m_start = 0;
    int32_t m_end = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_frameCount = 1;
    bool m_matte = false;
    bool m_saveAlpha = false;
    bool m_invertAlpha = false;
    bool m_invertFields = false;
    bool m_fieldRender = false;
    bool m_fieldRenderSetByUser = false;
    bool m_clipToSafeTitle = false;
    bool m_shapeVideo = false;
    bool m_useRle = false;
    bool m_followActivation = false;
    bool m_transformRange = false;
    int32_t m_transformFirst = 0;
    int32_t m_transformLast = 0;
    QString m_refusal;
    QLineEdit* m_startEdit = nullptr;
    QLineEdit* m_endEdit = nullptr;
    QLineEdit* m_widthEdit = nullptr;
    QLineEdit* m_heightEdit = nullptr;
    QCheckBox* m_matteBox = nullptr;
    QCheckBox* m_saveAlphaBox = nullptr;
    QCheckBox* m_invertAlphaBox = nullptr;
    QCheckBox* m_shapeVideoBox = nullptr;
    QCheckBox* m_safeTitleBox = nullptr;
    QCheckBox* m_fieldRenderBox = nullptr;
    QCheckBox* m_invertFieldsBox = nullptr;
    QCheckBox* m_followBox = nullptr;
    QCheckBox* m_rleBox = nullptr;
};

} // namespace orvia::ui
