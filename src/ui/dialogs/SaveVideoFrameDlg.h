#pragma once

// CSaveVideoFrameDlg: the "Save Captured Frame" file dialog the video
// capture tool opens to store a grabbed frame. It offers the four still
// formats (Bitmap, JPEG, TIFF, TARGA, in that order, Bitmap first), starts
// in the images folder and labels its OK button "Save Frame". Choosing
// another format puts that format's extension on the typed name ("frame1"
// with JPEG gives "frame1.jpg"); an empty name stays empty. The caller
// writes the file to the chosen path.

#include <QFileDialog>
#include <QString>

#include <cstdint>

class QLineEdit;

class CSaveVideoFrameDlg : public QFileDialog
{
public:
    static constexpr int32_t kFilterCount = 4;

    explicit CSaveVideoFrameDlg(QWidget* parent = nullptr);

    // 1 to 4: the format chosen (1 Bitmap).
    int32_t FilterIndex() const { return m_filterIndex; }
    // The extension of a filter index ("bmp", "jpg", "tif", "tga"); empty
    // outside 1 to 4.
    static QString ExtensionOf(int32_t filterIndex);
    // The chosen file's path, after OK.
    QString GetPathName() const;

    // The format changed to `filterIndex` (1 to 4): its extension becomes
    // the default and goes on the typed name.
    void OnTypeChange(int32_t filterIndex);

private:
    void ApplyFilterType();
    QLineEdit* FileNameEdit() const;

    int32_t m_filterIndex = 1;
};
