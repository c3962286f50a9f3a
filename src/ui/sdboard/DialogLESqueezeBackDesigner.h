#pragma once

// CDialogLESqueezeBackDesigner: shapes the start or the end picture of both
// videos of the squeezeback dialog's current slot by sliders and edits, with
// a live preview on the current tab's board (a T command at every change).
// It reads and writes the dialog's current record; the geometry, anchors,
// locked aspect and justification are CSqueezeDesign's.

#include "output/sdboard/squeeze/SqueezeDesign.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;

namespace orvia::ui {

class CDialogLESqueezeBack;

class CDialogLESqueezeBackDesigner : public QDialog
{
public:
    // The designer over the dialog's current slot for its start (end)
    // values, modally; on OK the record holds them (and the other end, when
    // never set, the same picture).
    static void RunFor(CDialogLESqueezeBack& dialog, bool end);

    CDialogLESqueezeBackDesigner(CDialogLESqueezeBack& dialog, bool end, int32_t limit);

    // Sliders and edits from the model; the previews and the background
    // switch sent; Video B off when the dialog interpolates.
    void OnInitDialog();
    // Start (false) or End (true): the values of the mode left go into the record.
    void SwitchMode(bool end);
    // The values into the record (its end picture when `end`).
    void StoreToParent(bool end);
    void SetWidth(int32_t video, int32_t width);
    void SetHeight(int32_t video, int32_t height);
    void SetPosition(int32_t video, bool x, int32_t value);
    void Justify(int32_t video, CSqueezeDesign::Edge where);
    void SetAnchor(int32_t video, CSqueezeDesign::Anchor anchor, bool checked);
    void Copy(int32_t video);
    void Paste(int32_t video);
    void SendPreview(int32_t video);

    CSqueezeDesign& Design() { return m_design; }
    bool IsEnd() const { return m_end; }

private:
    struct VideoControls
    {
        std::array<QSlider*, 4> sliders{};  // width, height, Y, X
        std::array<QLineEdit*, 4> edits{};
        std::array<QLineEdit*, 4> clips{};  // top, left, right, bottom
        QCheckBox* lockAspect = nullptr;
        std::array<QCheckBox*, 4> anchors{};  // UL, UR, LL, LR
        QCheckBox* on = nullptr;
        QPushButton* copy = nullptr;
        QPushButton* paste = nullptr;
        QWidget* box = nullptr;
    };

    void BuildForm();
    void BuildVideo(int32_t video, QWidget* box);
    void ShowValues();
    void ReadControls();
    void Send(const std::string& command);
    void SetCaption();

    CDialogLESqueezeBack& m_dialog;
    CSqueezeDesign m_design;
    bool m_end;
    bool m_ready = false;
    bool m_showing = false;
    std::array<VideoControls, 2> m_videos{};
    QButtonGroup* m_layer = nullptr;
    QButtonGroup* m_mode = nullptr;
    QCheckBox* m_background = nullptr;
    QCheckBox* m_graphicPlane = nullptr;
    QCheckBox* m_graphicOnTop = nullptr;
};

} // namespace orvia::ui
