#pragma once

// CMyFileDialog: the one open-file dialog through which a graphic, a movie,
// a 3D object or a plain file is picked. Beside the file list it shows a
// preview pane (a fill button) with the chosen picture's or movie frame's
// width, height and depth, a "Merge Layers" choice for layered pictures and,
// for a background, the placement. It remembers the last picture folder and
// the Preview state for the life of the program (CFileDialogMemory),
// refuses movies taller than 65535 lines and stays above the other windows.
// For 3D objects the preview is the chosen model turning (C3DOpenGL), unless
// playout runs.
// Callers construct it, call the setters, run DoModal and read the chosen
// path and the result fields. User-interface thread only.

#include <QFileDialog>
#include <QString>

#include <cstdint>
#include <memory>

class C3DOpenGL;
class CFillButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace orvia::ui {
class CFileDialogMemory;
}

class CMyFileDialog : public QFileDialog
{
public:
    // What the dialog lists (SetFileKind).
    static constexpr int32_t kKindGraphic = 0;
    static constexpr int32_t kKindBasicGraphic = 1;
    static constexpr int32_t kKindMovie = 2;
    static constexpr int32_t kKind3DObject = 3;
    static constexpr int32_t kKindOpen = 4;
    static constexpr int32_t kMaxMovieHeight = 65535;
    // The caller's flags: a save dialog keeps only "the file must exist".
    static constexpr uint32_t kFlagFileMustExist = 0x1000;

    // `filter` is pairs of description and pattern apart by "|" (patterns
    // apart by ";"), as the kinds' own filters are.
    CMyFileDialog(bool open, const QString& defaultExtension, const QString& fileName, uint32_t flags,
                  const QString& filter, QWidget* parent);
    ~CMyFileDialog() override;

    // Filter and title by kind (0 to 4); `allow3DPreview` is false while
    // playout runs.
    void SetFileKind(int32_t kind, bool allow3DPreview);
    void SetBackgroundMode();
    void SetTextureSourceTitle();
    // Seeds the folder and the name from the caller's current path (a
    // stored Windows path is mapped to this machine). False when the path
    // is empty or the dialog is up.
    bool ResolveTypedPath(const QString& path);
    // Replaces the filter; an index below 1 keeps the current one.
    void SetFilter(const QString& filter, int32_t index);
    // 1 (IDOK) or 2 (IDCANCEL).
    int DoModal();

    QString GetSelectedPath() const;
    QString GetFileName() const { return m_fileName; }

    // Result fields after IDOK.
    bool PreviewOn() const { return m_previewOn; }
    int32_t ImageWidth() const { return m_width; }
    int32_t ImageHeight() const { return m_height; }
    int32_t ImageDepth() const { return m_depth; }
    int32_t MergeLayers() const { return m_mergeLayers; }
    bool Centre() const { return m_centre; }
    bool TriangleStrips() const { return m_triangleStrips; }
    int32_t Kind() const { return m_kind; }
    bool IsSelectionAcceptable() const { return m_acceptable; }

    // What the file list and the dialog's own controls tell the dialog.
    void OnSelectionChanged(const QString& path);
    void OnFolderChanged(const QString& folder);
    void OnPreviewClicked(bool on);
    // The turning 3D preview of a model file in place of the preview pane
    // (only while the 3D preview is allowed); whether one shows.
    bool ShowPreview3D(const QString& path);
    void DestroyPreview3D();
    C3DOpenGL* Preview3D() const { return m_preview3D; }

    // One run over `parent` for a kind from the caller's current file, with
    // the caller's own filter and title when given (else the kind's); the
    // chosen path, empty when cancelled.
    static QString ChooseFile(QWidget* parent, int32_t kind, const QString& current, const QString& filter = QString(),
                              const QString& title = QString());

    // Qt name filters of "|"-separated description and pattern pairs.
    static QStringList NameFiltersOf(const QString& pairs);
    // The dimensions of a picture file without previewing it (zeros when
    // nothing reads it).
    static void ReadDimensions(const QString& path, int32_t* width, int32_t* height, int32_t* depth);

    // The Open button: a refused movie says why and the dialog stays up.
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildSidePanel();
    void InitDialog();
    void ReadFileNameBox();
    void UpdateFolderAndName();
    void ShowDimensions(bool dimensions, bool depth);
    void WriteDimensions();
    void PreviewInPane(const QString& path);
    void ApplyViewMode();
    QString FolderPart() const;

    orvia::ui::CFileDialogMemory* m_memory = nullptr;
    std::unique_ptr<orvia::ui::CFileDialogMemory> m_ownMemory; // without the program's
    bool m_open = true;
    bool m_previewOn = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_depth = 0;
    bool m_backgroundMode = false;
    int32_t m_mergeLayers = 1;
    bool m_firstPsdPending = true;
    bool m_centre = false;
    bool m_acceptable = true;
    bool m_is3D = false;
    bool m_allow3DPreview = true;
    bool m_triangleStrips = false;
    int32_t m_kind = kKindGraphic;
    bool m_viewModeApplied = false;
    bool m_initialised = false;
    QString m_fileName;
    QString m_folder;
    QString m_fullPath; // the chosen path after a run
    QString m_previewed; // the path the side panel last described

    CFillButton* m_preview = nullptr;
    QCheckBox* m_previewCheck = nullptr;
    QCheckBox* m_mergeCheck = nullptr;
    QCheckBox* m_stripsCheck = nullptr;
    QLabel* m_no3DLabel = nullptr;
    C3DOpenGL* m_preview3D = nullptr; // a child of the side panel while shown
    QWidget* m_sidePanel = nullptr;
    QLabel* m_widthLabel = nullptr;
    QLabel* m_heightLabel = nullptr;
    QLabel* m_depthLabel = nullptr;
    QLineEdit* m_widthBox = nullptr;
    QLineEdit* m_heightBox = nullptr;
    QLabel* m_depthBox = nullptr;
    QGroupBox* m_placement = nullptr;
    QRadioButton* m_sizeToFit = nullptr;
    QRadioButton* m_centreButton = nullptr;
};
