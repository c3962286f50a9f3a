#pragma once

// CTemplateBackgroundSample: the "2D Text Template" bar's sample of the
// field's background: a solid background in its colour, a ramp with each
// of its cells shaded from the colours of its four corners, a picture
// scaled into the sample, or light grey when the field has none. A picture file dropped on it (a local file) is handed to
// the bar, which asks how it becomes the field's background.
//
// A solid or ramp background paints itself into the sample
// (CBackground::DrawPreview) through the sample's own OpenGL preview window
// (CGlPreviewWindow), on black, a solid at its alpha; where OpenGL cannot
// draw, the sample paints the colour or the cells itself. The sample is
// drawn when the background is set and kept until the next; it keeps a copy
// of a solid or ramp background, never a pointer to the field's.
// User-interface thread only.

#include "ui/colour/RampCells.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CBackground;
class CPrimitive;
class QMimeData;

namespace orvia::ui {

class CGlPreviewWindow;

class CTemplateBackgroundSample : public QWidget
{
public:
    static constexpr int kControlId = 1430;
    // The sample of a field without a background.
    static constexpr QRgb kNoBackground = 0xFFC0C0C0;

    explicit CTemplateBackgroundSample(QWidget* parent = nullptr);
    ~CTemplateBackgroundSample() override;

    // The field's background object (null: none) is drawn from now on.
    void SetBackground(const CPrimitive* background);
    // Called with the file of a picture dropped on the sample.
    void SetOnFileDropped(std::function<void(const QString&)> dropped) { m_dropped = std::move(dropped); }
    // The sample as last drawn, the control's size.
    const QImage& Picture() const { return m_picture; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Draw();
    // The background's own preview; false when OpenGL drew nothing.
    bool DrawBackgroundPreview(const QSize& area);
    void DrawRamp(const QSize& area);
    // The local file a drag carries, empty when it carries none.
    static QString DroppedFile(const QMimeData* data);

    std::function<void(const QString&)> m_dropped;
    // What the sample shows: a colour, ramp cells or a picture file.
    enum class Kind { kNone, kSolid, kRamp, kPicture };
    Kind m_kind = Kind::kNone;
    QColor m_colour;
    std::vector<RampCell> m_cells;   // -1..1, y up
    QString m_pictureFile;
    std::unique_ptr<CBackground> m_background;   // a copy of a solid or ramp
    std::unique_ptr<CGlPreviewWindow> m_preview;
    QImage m_picture;
};

} // namespace orvia::ui
