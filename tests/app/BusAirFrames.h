#pragma once

// What a bus client's play puts on air, as another program sees it: FB1's
// shared frames read since the reader was made, and the box round a
// frame's ink (the pixels that differ from its top left corner, the clear
// colour) over the whole frame or over each row of ink. Also the lower
// third the bus tests play: a group "Lower Third" holding a text window
// "Title" inserted by the canvas view (sized and placed for the canvas),
// and template fields added to that window.

#include "output/virtual/SharedFrameReader.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "views/MfcglView.h"

#include <QCoreApplication>
#include <QImage>
#include <QRect>

#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

namespace orvia::test {

// The box round the pixels of `frame` that differ from its clear colour.
inline QRect BusInkBox(const QImage& frame)
{
    const QRgb clear = frame.pixel(0, 0);
    QRect box;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (frame.pixel(x, y) != clear)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// One box per row of ink, top to bottom: runs of scan lines holding ink,
// parted by scan lines without any.
inline std::vector<QRect> BusInkRows(const QImage& frame)
{
    const QRgb clear = frame.pixel(0, 0);
    std::vector<QRect> rows;
    bool inRow = false;
    for (int y = 0; y < frame.height(); ++y) {
        QRect line;
        for (int x = 0; x < frame.width(); ++x) {
            if (frame.pixel(x, y) != clear)
                line |= QRect(x, y, 1, 1);
        }
        if (line.isEmpty()) {
            inRow = false;
            continue;
        }
        if (!inRow)
            rows.emplace_back();
        rows.back() |= line;
        inRow = true;
    }
    return rows;
}

// FB1's shared frames published after the reader was made (each play
// numbers its frames from the start again, so any frame read is new).
class BusAirFrames
{
public:
    BusAirFrames()
    {
        std::vector<uint8_t> pixels;
        int32_t number = -1;
        if (m_reader.Open(kAirBuffer))
            while (m_reader.ReadNext(&pixels, &number) == CSharedFrameReader::Result::Frame) {
            }
    }

    // The newest frame published since the last one read; none within 20 s
    // (or the given milliseconds).
    std::optional<QImage> Newest(int milliseconds = 20000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        std::vector<uint8_t> pixels;
        std::optional<QImage> newest;
        while (!newest && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents();
            int32_t number = -1;
            while ((m_reader.IsOpen() || m_reader.Open(kAirBuffer)) &&
                   m_reader.ReadNext(&pixels, &number) == CSharedFrameReader::Result::Frame) {
                // Bytes in the order the output wrote them: B, G, R, A is
                // QImage's 32-bit ARGB in memory.
                const QImage::Format format =
                    m_reader.GetPixelFormat() == kGlBgra ? QImage::Format_ARGB32 : QImage::Format_RGBA8888;
                newest = QImage(pixels.data(), m_reader.GetWidth(), m_reader.GetHeight(), m_reader.GetStride(), format)
                             .copy();
            }
            if (!newest)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return newest;
    }

private:
    static constexpr int32_t kAirBuffer = 1;
    static constexpr uint32_t kGlBgra = 0x80E1; // GL_BGRA
    CSharedFrameReader m_reader;
};

// "Lower Third" with the text window "Title" under it, the window as the
// canvas inserts one. The window, or null.
inline CWindow2D* AddBusLowerThird(CMfcglView& view, CSceneGraph& scene)
{
    auto* group = new CNode(new CPrimitive(false), &scene, true);
    group->SetName(QStringLiteral("Lower Third"));
    if (scene.AddLink(group, nullptr, -1, true) < 0)
        return nullptr;
    auto* window = dynamic_cast<CWindow2D*>(view.InsertObject(CWindow2D::kText, nullptr, nullptr, 0));
    CNode* title = window ? window->GetOwnerNode() : nullptr;
    if (!title)
        return nullptr;
    title->AddRef();
    scene.RemoveNode(title, false, false);
    title->SetName(QStringLiteral("Title"));
    const bool linked = scene.AddLink(title, group, -1, true) >= 0;
    title->Release();
    return linked ? window : nullptr;
}

// A template field of `window` holding `text`, left at `left` and `top` in
// the window, 50 high. The field, or null.
inline CLegacyRowBased* AddBusField(CWindow2D& window, int number, const QString& name, const QString& text,
                                    int left, int top)
{
    constexpr int kFieldWidth = 390;
    constexpr int kFieldHeight = 50;
    tagTemplate0 settings;
    settings.number = number;
    settings.name = name;
    settings.placement = {left, top, left + kFieldWidth, top + kFieldHeight};
    settings.text = text;
    CLegacy2DElement* element = window.LegacyWindow().DLObject().AddLegacy2D(&settings);
    return element ? element->RowBased() : nullptr;
}

} // namespace orvia::test
