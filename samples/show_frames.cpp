// Shows the frames a running Orvia publishes for one of its frame buffers
// (its shared frames, read-only) in a window, as they come, over a dark
// background (the key is the frames' alpha).
//
//   show_frames <frame buffer> [seconds]
//
// It waits for the frame buffer's frames to appear and shows them until
// `seconds` (default 20) have passed or the window is closed, then prints how
// many frames it showed. 0 when at least one frame was shown.

#include "output/virtual/SharedFrameReader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t kBgra = 0x80E1;

bool ReadNumber(const char* text, long low, long high, long* value)
{
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < low || number > high)
        return false;
    *value = number;
    return true;
}

// The window: it polls the shared frames and paints the newest one.
class FrameWindow : public QWidget
{
public:
    FrameWindow(int32_t frameBuffer, long seconds) : m_frameBuffer(frameBuffer), m_seconds(seconds)
    {
        setWindowTitle(QStringLiteral("Orvia FB%1").arg(frameBuffer));
        resize(960, 540);
        m_clock.start();
        connect(&m_poll, &QTimer::timeout, this, [this] { Poll(); });
        m_poll.start(5);
    }
    int Shown() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x20, 0x28, 0x30));
        if (m_picture.isNull()) {
            painter.setPen(Qt::white);
            painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Waiting for FB%1's frames").arg(m_frameBuffer));
            return;
        }
        const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_picture);
    }

private:
    void Poll()
    {
        if (m_clock.elapsed() > m_seconds * 1000) {
            close();
            return;
        }
        if (!m_reader.IsOpen() && !m_reader.Open(m_frameBuffer))
            return;
        int32_t frame = -1;
        bool fresh = false;
        for (;;) {
            const orvia::CSharedFrameReader::Result result = m_reader.ReadNext(&m_pixels, &frame);
            if (result == orvia::CSharedFrameReader::Result::Frame) {
                fresh = true;
                continue;
            }
            if (result == orvia::CSharedFrameReader::Result::Broken)
                m_reader.Close();
            if (result != orvia::CSharedFrameReader::Result::Missed)
                break;
        }
        if (!fresh)
            return;
        // The frames are stored bottom row first, with premultiplied colour.
        const QImage::Format format =
            m_reader.GetPixelFormat() == kBgra ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGBA8888_Premultiplied;
        const QImage stored(m_pixels.data(), m_reader.GetWidth(), m_reader.GetHeight(), m_reader.GetStride(), format);
        m_picture = stored.mirrored();
        ++m_shown;
        update();
    }

    int32_t m_frameBuffer;
    long m_seconds;
    orvia::CSharedFrameReader m_reader;
    std::vector<uint8_t> m_pixels;
    QImage m_picture;
    QTimer m_poll;
    QElapsedTimer m_clock;
    int m_shown = 0;
};

} // namespace

int main(int argc, char** argv)
{
    long frameBuffer = 0;
    long seconds = 20;
    if (argc < 2 || argc > 3 || !ReadNumber(argv[1], 0, 99, &frameBuffer) ||
        (argc > 2 && !ReadNumber(argv[2], 1, 3600, &seconds))) {
        std::fprintf(stderr, "usage: show_frames <frame buffer 0-99> [seconds 1-3600]\n");
        return 2;
    }
    QApplication application(argc, argv);
    FrameWindow window(static_cast<int32_t>(frameBuffer), seconds);
    window.show();
    application.exec();
    std::printf("%d frames of FB%ld shown\n", window.Shown(), frameBuffer);
    return window.Shown() > 0 ? 0 : 1;
}
