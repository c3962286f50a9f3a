#pragma once

// CDialogVideoCapture: the modeless "Video Capture" tool window. It binds
// to one output with a video input, switches that output's live video view
// on and off, grabs frames of the input into the board's capture samples
// and turns the grabbed frame into an image: a still file ("Save", through
// "Save Captured Frame"), the canvas background ("Set Background") or the
// picture of the current scene's node "Video Capture" ("Add Timeline",
// which reuses the node's image once it exists). The picture can be moved
// by up to 100 pixels each way ("Offset Image"; the uncovered rows and
// columns turn black), and a key grabbed after the fill (an input with a
// key that does not deliver both) un-premultiplies the fill.
//
// The capture features are bits of the bound output's feature word (View,
// De-Interlace, Thumbnails, key, shaped, automatic background, byte order,
// row order, key level); the offsets are kept under "VideoCapture". The
// outputs come from the frame-buffer manager the source function answers.
// User-interface thread only.

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace orvia {
class CFrameBuffer;
class ICaptureCanvas;
class IFrameBufferManager;
class IVideoInputCapture;
} // namespace orvia

namespace orvia::ui {
class CSpinEditBase;
}

class CDialogVideoCapture : public QDialog
{
public:
    // Feature bits of the bound output.
    enum Feature : int32_t
    {
        kFeatureView = 0,
        kFeatureDeinterlace = 1,
        kFeatureThumbnails = 2,
        kFeatureHasKey = 3,
        kFeatureShaped = 4,
        kFeatureAutoBackground = 5,
        kFeatureRgbaOrder = 6,
        kFeatureBottomUp = 7,
        kFeatureKeyLevel709 = 8
    };
    static constexpr int32_t kProgramInputFlag = 0x10000;
    static constexpr int32_t kOffsetLimit = 100;
    static constexpr int32_t kIntervalMinimum = 1, kIntervalMaximum = 120;
    static constexpr int32_t kSampleChoices = 8;
    static constexpr const char* kTimelineNodeName = "Video Capture";
    static constexpr const char* kRegistrySection = "VideoCapture";

    using ManagerSource = std::function<orvia::IFrameBufferManager*()>;
    // Asks for the path to save a frame to; empty when cancelled. Unset:
    // the "Save Captured Frame" dialog.
    using SavePathChooser = std::function<QString(QWidget* parent)>;

    CDialogVideoCapture(QWidget* owner, ManagerSource managers);
    ~CDialogVideoCapture() override;

    // Binds the bound output again (its features read anew).
    void Refresh();
    void SetSavePathChooser(SavePathChooser chooser) { m_choosePath = std::move(chooser); }

    // ---- the operations of the buttons ----
    void OnView();
    void OnConfigure();
    void OnCapture();
    void OnDisplay();
    void OnClear();
    bool OnSetBackground();
    bool OnAddTimeline();
    void OnSave();
    // Writes the grabbed frame to `path` (".bmp", ".jpg", ".tif", ".tga").
    bool SaveFrame(const QString& path);
    void OnSourceChanged();
    void OnShow();
    // The interval text corrected into 1 to 120.
    void ClampInterval();

    // Moves a picture of 32-bit pixels by (dx, dy): negative left or up;
    // the pixels uncovered become 0.
    static void ShiftPixels(std::vector<uint32_t>& pixels, int32_t width, int32_t height, int32_t dx, int32_t dy);
    // The un-premultiply table's entry (c, k).
    static uint8_t Unpremultiplied(uint8_t colour, uint8_t key);
    // The fill's colour bytes un-premultiplied by the key's first byte, its
    // fourth byte the key.
    static void CombineKey(std::vector<uint32_t>& fill, const std::vector<uint32_t>& key);

    // ---- what the dialog shows, for its callers ----
    int32_t BoundNumber() const { return m_bound; }
    int32_t Sample() const { return m_sample; }
    bool Thumbnails() const { return m_thumbnails; }
    int32_t VideoWidth() const { return m_videoWidth; }
    int32_t VideoHeight() const { return m_videoHeight; }
    QComboBox* SourceList() const { return m_sourceList; }
    QComboBox* SampleList() const { return m_sampleList; }
    QLineEdit* IntervalEdit() const { return m_intervalEdit; }
    orvia::ui::CSpinEditBase* OffsetX() const { return m_offsetX; }
    orvia::ui::CSpinEditBase* OffsetY() const { return m_offsetY; }
    QCheckBox* ViewCheck() const { return m_viewCheck; }
    QCheckBox* ThumbnailsCheck() const { return m_thumbnailsCheck; }
    QPushButton* ConfigureButton() const { return m_configure; }
    QPushButton* Button(const QString& text) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void OnInitDialog();
    void FillSourceList();
    void BindFrameBuffer(orvia::CFrameBuffer* buffer);
    orvia::CFrameBuffer* Bound() const;
    orvia::IFrameBufferManager* Manager() const;
    orvia::CFrameBuffer* Output(int32_t number) const;
    orvia::IVideoInputCapture* BoundCapture() const;
    void ReadControls();
    void WriteControls();
    bool Grab(orvia::CFrameBuffer& buffer);
    // The grabbed picture moved by the offsets, with the key combined in
    // where the key comes in a second grab; false when nothing was read.
    bool CapturedPicture(orvia::CFrameBuffer& buffer, std::vector<uint32_t>* pixels);
    // Add Timeline's grab into the node `name` of the canvas: its image
    // reloaded (`reuse`) or a new node; false when nothing was placed.
    bool PlaceOnTimeline(orvia::CFrameBuffer& buffer, orvia::ICaptureCanvas& canvas, const QString& name, bool reuse);
    // The picture as RGBA bytes, top row first.
    std::vector<uint8_t> RgbaRows(const orvia::CFrameBuffer& buffer, const std::vector<uint32_t>& pixels) const;
    void StoreOffsets();
    int32_t OffsetOf(const orvia::ui::CSpinEditBase* edit) const;

    QWidget* m_owner; // not owned
    ManagerSource m_managers;
    SavePathChooser m_choosePath;

    bool m_view = false;
    bool m_thumbnails = false;
    int32_t m_sample = 1;
    int32_t m_source = 0;
    bool m_deinterlace = false;
    bool m_hasKey = false;
    bool m_shaped = false;
    bool m_keyLevel709 = false;
    bool m_autoBackground = false;
    int32_t m_interval = 0;
    int32_t m_bound = -1; // the bound output's number; -1 none
    int32_t m_videoWidth = 0;
    int32_t m_videoHeight = 0;

    QComboBox* m_sourceList = nullptr;
    QCheckBox* m_viewCheck = nullptr;
    QPushButton* m_configure = nullptr;
    QComboBox* m_sampleList = nullptr;
    QLineEdit* m_intervalEdit = nullptr;
    QLineEdit* m_dimensions = nullptr;
    orvia::ui::CSpinEditBase* m_offsetX = nullptr;
    orvia::ui::CSpinEditBase* m_offsetY = nullptr;
    QCheckBox* m_deinterlaceCheck = nullptr;
    QCheckBox* m_thumbnailsCheck = nullptr;
};
