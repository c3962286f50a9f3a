#include "ui/SplashDlg.h"

#include "platform/log/Logger.h"
#include "ui/dialogs/TranspStatic.h"

#include <Magick++.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// The window's size without a picture.
constexpr int kSplashPlainWidth = 500;
constexpr int kSplashPlainHeight = 400;
const char* const kSplashFace = "Arial Black";
constexpr int kSplashSmallFont = 16;
constexpr int kSplashLargeFont = 20;
constexpr int kSplashTimeText = 128;
const char* const kSplashComments = "On-air graphics";
const char* const kSplashLegal = "All rights reserved.";

QFont SplashFont(int pixels)
{
    QFont font(QString::fromLatin1(kSplashFace));
    font.setPixelSize(pixels);
    font.setWeight(QFont::Black);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QLabel* SplashLabel(QWidget* parent, const QString& text, int pixels)
{
    auto* label = new QLabel(text, parent);
    label->setFont(SplashFont(pixels));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(colours);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// The picture's bytes decoded as 8-bit BGRA, alpha on; null when they are no picture.
QImage DecodeSplashPicture(const QByteArray& bytes)
{
    try {
        Magick::Blob blob(bytes.constData(), static_cast<size_t>(bytes.size()));
        Magick::Image image;
        image.read(blob);
        image.matte(true);
        const size_t width = image.columns();
        const size_t height = image.rows();
        QImage picture(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
        if (picture.isNull())
            return QImage();
        std::vector<uint8_t> pixels(width * height * 4);
        image.write(0, 0, width, height, "BGRA", Magick::CharPixel, pixels.data());
        for (size_t y = 0; y < height; ++y)
            std::memcpy(picture.scanLine(static_cast<int>(y)), pixels.data() + y * width * 4, width * 4);
        return picture;
    } catch (const std::exception& error) {
        CLogger::Instance().Log(7, "SplashScreen", "The splash picture cannot be decoded: %s", error.what());
        return QImage();
    }
}

} // namespace

CSplashDlg::CSplashDlg(int timeoutMs) : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("OrviaSplash"));
    setWindowTitle(QStringLiteral("Orvia"));
    resize(kSplashPlainWidth, kSplashPlainHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    m_version = SplashLabel(this, QStringLiteral("VERSION %1").arg(QStringLiteral(ORVIA_VERSION_STRING)).toUpper(),
                            kSplashLargeFont);
    m_comments = SplashLabel(this, QString::fromLatin1(kSplashComments).toUpper(), kSplashLargeFont);
    m_title = SplashLabel(this, QStringLiteral("Orvia").toUpper(), kSplashLargeFont);
    m_legal = SplashLabel(this, QString::fromLatin1(kSplashLegal), kSplashSmallFont);
    m_status = new CTranspStatic(this);
    m_status->setFont(SplashFont(kSplashLargeFont));
    OnInitDialog();
    if (timeoutMs > 0)
        m_timerId = startTimer(timeoutMs);
    setFocus();
}

CSplashDlg::~CSplashDlg() = default;

void CSplashDlg::OnInitDialog()
{
    m_status->show();
    LoadSplashImage(kSplashPicture);
    if (HasPicture()) {
        // The picture's size about the window's centre (half pixels dropped).
        const QRect before = geometry();
        const int dx = (m_picture.width() - before.width()) / 2;
        const int dy = (m_picture.height() - before.height()) / 2;
        setGeometry(before.x() - dx, before.y() - dy, m_picture.width(), m_picture.height());
    }
    PlaceLabels();
}

void CSplashDlg::PlaceLabels()
{
    const int w = width();
    const int h = height();
    for (QLabel* label : {static_cast<QLabel*>(m_status), m_version, m_comments, m_title, m_legal})
        label->adjustSize();
    m_title->move(20, h - 96);
    m_version->move(20, h - 70);
    m_comments->move(w - m_comments->width() - 20, h - 70);
    m_status->setGeometry(20, h - 40, w - 40, m_status->sizeHint().height());
    m_legal->move(w - m_legal->width() - 20, 10);
}

void CSplashDlg::LoadSplashImage(uint32_t resourceId)
{
    m_picture = QImage();
    QFile file(QStringLiteral(":/orvia/images/%1.png").arg(resourceId));
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_picture = DecodeSplashPicture(file.readAll());
}

bool CSplashDlg::ShowStatus(const QString& text)
{
    if (!m_status || isMinimized())
        return false;
    m_status->SetTextNow(text);
    if (!text.isEmpty() && CLogger::DebuggerEchoWanted()) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char time[kSplashTimeText] = {};
        std::strftime(time, sizeof time, "%X", &local);
        std::fprintf(stderr, "Splash Status %s: %s\n", time, text.toUtf8().constData());
    }
    return true;
}

QString CSplashDlg::GetStatus() const
{
    return m_status ? m_status->text() : QString();
}

void CSplashDlg::paintEvent(QPaintEvent* event)
{
    if (m_picture.isNull()) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(rect(), m_picture);
}

void CSplashDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    killTimer(m_timerId);
    m_timerId = 0;
    // The main window comes to the top, then the splash goes.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(window) && window->isVisible())
            window->raise();
    }
    setAttribute(Qt::WA_DeleteOnClose);
    close();
}
