// CDialogVideoCapture: what becomes of a grabbed frame: moved by the
// offsets, combined with a separately grabbed key, written as a still
// file, set as the canvas background or shown as the picture of the
// scene's "Video Capture" node.

#include "ui/sdboard/DialogVideoCapture.h"

#include "core/capture/CapturedFrameFile.h"
#include "core/ports/CaptureCanvas.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/VideoInputCapture.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/dialogs/SaveVideoFrameDlg.h"
#include "views/MfcglView.h"
#include "views/MfcglViewFwd.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

using orvia::CFrameBuffer;

constexpr int32_t kPictureBytesPerPixel = 4;
constexpr int32_t kPictureAlphaByte = 3;
constexpr uint8_t kPictureOpaque = 255;
constexpr int32_t kUnpremultiplySide = 256;

// Entry (c, k) = min(255, floor(c * (255 / k) + 0.5)); for k = 0, 255 for
// any colour but 0. Built once, on first use.
const std::array<uint8_t, kUnpremultiplySide * kUnpremultiplySide>& UnpremultiplyTable()
{
    static const auto table = [] {
        std::array<uint8_t, kUnpremultiplySide * kUnpremultiplySide> made{};
        for (int32_t c = 0; c < kUnpremultiplySide; ++c) {
            for (int32_t k = 0; k < kUnpremultiplySide; ++k) {
                uint8_t entry = 0;
                if (k == 0)
                    entry = c > 0 ? kPictureOpaque : 0;
                else
                    entry = static_cast<uint8_t>(std::min(255.0, std::floor(c * (255.0 / k) + 0.5)));
                made[static_cast<size_t>(c * kUnpremultiplySide + k)] = entry;
            }
        }
        return made;
    }();
    return table;
}

void CapturePrompt(const char* text, uint32_t type)
{
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(QString::fromLatin1(text), type));
}

} // namespace

uint8_t CDialogVideoCapture::Unpremultiplied(uint8_t colour, uint8_t key)
{
    return UnpremultiplyTable()[static_cast<size_t>(colour) * kUnpremultiplySide + key];
}

void CDialogVideoCapture::ShiftPixels(std::vector<uint32_t>& pixels, int32_t width, int32_t height, int32_t dx,
                                      int32_t dy)
{
    if (width < 1 || height < 1 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return;
    const auto rowAt = [&pixels, width](int32_t row) { return pixels.begin() + static_cast<ptrdiff_t>(row) * width; };
    if (dy != 0) {
        const int32_t rows = std::min(std::abs(dy), height);
        if (dy < 0) {
            std::copy(rowAt(rows), rowAt(height), rowAt(0));
            std::fill(rowAt(height - rows), rowAt(height), 0u);
        } else {
            std::copy_backward(rowAt(0), rowAt(height - rows), rowAt(height));
            std::fill(rowAt(0), rowAt(rows), 0u);
        }
    }
    if (dx != 0) {
        const int32_t columns = std::min(std::abs(dx), width);
        for (int32_t row = 0; row < height; ++row) {
            const auto first = rowAt(row);
            const auto end = first + width;
            if (dx < 0) {
                std::copy(first + columns, end, first);
                std::fill(end - columns, end, 0u);
            } else {
                std::copy_backward(first, end - columns, end);
                std::fill(first, first + columns, 0u);
            }
        }
    }
}

void CDialogVideoCapture::CombineKey(std::vector<uint32_t>& fill, const std::vector<uint32_t>& key)
{
    const size_t count = std::min(fill.size(), key.size());
    auto* fillBytes = reinterpret_cast<uint8_t*>(fill.data());
    const auto* keyBytes = reinterpret_cast<const uint8_t*>(key.data());
    for (size_t i = 0; i < count; ++i) {
        uint8_t* pixel = fillBytes + i * kPictureBytesPerPixel;
        const uint8_t k = keyBytes[i * kPictureBytesPerPixel];
        for (int32_t c = 0; c < kPictureAlphaByte; ++c)
            pixel[c] = Unpremultiplied(pixel[c], k);
        pixel[kPictureAlphaByte] = k;
    }
}

int32_t CDialogVideoCapture::OffsetOf(const orvia::ui::CSpinEditBase* edit) const
{
    return static_cast<int32_t>(edit->value());
}

void CDialogVideoCapture::StoreOffsets()
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QString::fromLatin1(kRegistrySection);
    store.WriteProfileInt(section, QStringLiteral("XOffset"), OffsetOf(m_offsetX));
    store.WriteProfileInt(section, QStringLiteral("YOffset"), OffsetOf(m_offsetY));
}

bool CDialogVideoCapture::CapturedPicture(CFrameBuffer& buffer, std::vector<uint32_t>* pixels)
{
    auto* capture = dynamic_cast<orvia::IVideoInputCapture*>(&buffer);
    if (!capture || m_videoWidth < 1 || m_videoHeight < 1 || !capture->GetCapturedPixels(pixels))
        return false;
    const int32_t dx = OffsetOf(m_offsetX);
    const int32_t dy = OffsetOf(m_offsetY);
    ShiftPixels(*pixels, m_videoWidth, m_videoHeight, dx, dy);
    if (!m_hasKey || capture->HasKeyInput())
        return true;
    // The key comes in a second grab of the same input, once it carries it.
    CapturePrompt("Please connect key channel", orvia::MB_OK);
    const std::vector<uint32_t> fill = *pixels;
    Grab(buffer);
    std::vector<uint32_t> key;
    if (!capture->GetCapturedPixels(&key))
        return false;
    ShiftPixels(key, m_videoWidth, m_videoHeight, dx, dy);
    *pixels = fill;
    CombineKey(*pixels, key);
    return true;
}

std::vector<uint8_t> CDialogVideoCapture::RgbaRows(const CFrameBuffer& buffer,
                                                   const std::vector<uint32_t>& pixels) const
{
    const bool rgba = buffer.GetFeature(kFeatureRgbaOrder) != 0;
    const bool bottomUp = buffer.GetFeature(kFeatureBottomUp) != 0;
    const auto width = static_cast<size_t>(m_videoWidth);
    const auto height = static_cast<size_t>(m_videoHeight);
    const size_t rowBytes = width * kPictureBytesPerPixel;
    std::vector<uint8_t> rows(rowBytes * height);
    const auto* source = reinterpret_cast<const uint8_t*>(pixels.data());
    for (size_t row = 0; row < height; ++row) {
        const uint8_t* from = source + (bottomUp ? height - 1 - row : row) * rowBytes;
        uint8_t* to = rows.data() + row * rowBytes;
        for (size_t x = 0; x < width; ++x) {
            const uint8_t* p = from + x * kPictureBytesPerPixel;
            uint8_t* q = to + x * kPictureBytesPerPixel;
            q[0] = rgba ? p[0] : p[2];
            q[1] = p[1];
            q[2] = rgba ? p[2] : p[0];
            q[3] = m_hasKey ? p[kPictureAlphaByte] : kPictureOpaque;
        }
    }
    return rows;
}

bool CDialogVideoCapture::OnSetBackground()
{
    ReadControls();
    CFrameBuffer* buffer = Bound();
    if (!buffer || !m_owner)
        return false;
    auto* view = dynamic_cast<CMfcglView*>(buffer->GetCanvasView());
    if (!view)
        view = GetActiveMfcglView();
    if (!view || !view->GetDocument())
        return false;
    // The view draws nothing between the grab and the new background.
    view->LockRedraw(true);
    std::vector<uint32_t> pixels;
    bool set = CapturedPicture(*buffer, &pixels);
    if (set && !view->SetPixelBackground(RgbaRows(*buffer, pixels), m_videoWidth, m_videoHeight,
                                         kPictureBytesPerPixel, false)) {
        CapturePrompt("Failed to create DIB using captured video.", orvia::MB_OK | orvia::MB_ICONEXCLAMATION);
        set = false;
    }
    view->LockRedraw(false);
    if (!set)
        return false;
    StoreOffsets();
    view->Invalidate();
    return true;
}

bool CDialogVideoCapture::OnAddTimeline()
{
    ReadControls();
    CFrameBuffer* buffer = Bound();
    orvia::ICaptureCanvas* canvas = orvia::Service<orvia::ICaptureCanvas>();
    if (!buffer || !canvas || !canvas->HasActiveView() || !canvas->HasCurrentScene())
        return false;
    const QString name = QString::fromLatin1(kTimelineNodeName);
    const bool reuse = canvas->FindNode(name) == orvia::ICaptureCanvas::NodeContent::Image;
    // The view draws nothing from the grab until its image holds the picture.
    canvas->LockRendering(true);
    const bool placed = PlaceOnTimeline(*buffer, *canvas, name, reuse);
    canvas->LockRendering(false);
    if (!placed)
        return false;
    StoreOffsets();
    canvas->Invalidate();
    return true;
}

bool CDialogVideoCapture::PlaceOnTimeline(CFrameBuffer& buffer, orvia::ICaptureCanvas& canvas, const QString& name,
                                          bool reuse)
{
    std::vector<uint32_t> pixels;
    if (!CapturedPicture(buffer, &pixels))
        return false;
    const std::vector<uint8_t> rows = RgbaRows(buffer, pixels);
    orvia::CapturePicture picture;
    picture.pixels = rows.data();
    picture.width = m_videoWidth;
    picture.height = m_videoHeight;
    picture.referenceWidth = m_videoWidth;
    picture.referenceHeight = m_videoHeight;
    picture.adjustedPlacement = orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(
                                    QStringLiteral("Preference"), QStringLiteral("XY VIEW ADJUST"), 0)
                                != 0;
    picture.showProperties = true;
    canvas.MakeCurrent();
    if (reuse) {
        canvas.ReloadImage(name, picture);
    } else if (!canvas.AddImage(name, picture)) {
        CapturePrompt("Failed to create DIB using captured video.", orvia::MB_OK | orvia::MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void CDialogVideoCapture::OnSave()
{
    QString path;
    if (m_choosePath) {
        path = m_choosePath(this);
    } else {
        CSaveVideoFrameDlg dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            path = dialog.GetPathName();
    }
    if (!path.isEmpty())
        SaveFrame(path);
}

bool CDialogVideoCapture::SaveFrame(const QString& path)
{
    CFrameBuffer* buffer = Bound();
    if (!buffer || path.isEmpty())
        return false;
    if (!orvia::IsCapturedFrameExtension(QFileInfo(path).suffix().toLower())) {
        CapturePrompt("Not a valid filetype", orvia::MB_OK);
        return false;
    }
    auto* capture = dynamic_cast<orvia::IVideoInputCapture*>(buffer);
    std::vector<uint32_t> pixels;
    if (!capture || m_videoWidth < 1 || m_videoHeight < 1 || !capture->GetCapturedPixels(&pixels))
        return false;
    ShiftPixels(pixels, m_videoWidth, m_videoHeight, OffsetOf(m_offsetX), OffsetOf(m_offsetY));
    orvia::CapturedFrameImage frame;
    frame.pixels = reinterpret_cast<const uint8_t*>(pixels.data());
    frame.width = m_videoWidth;
    frame.height = m_videoHeight;
    frame.rgbaOrder = buffer->GetFeature(kFeatureRgbaOrder) != 0;
    frame.bottomUp = buffer->GetFeature(kFeatureBottomUp) != 0;
    frame.alpha = m_hasKey;
    return orvia::WriteCapturedFrame(path, frame) == orvia::CapturedFrameWrite::Done;
}
