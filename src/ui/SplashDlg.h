#pragma once

// CSplashDlg: the start-up splash window: the product picture (image 10190)
// with the version lines and one status line that names the start-up step
// under way. The window takes the picture's size about its centre, stays on
// top without a frame, and lives until start-up closes it, or, made with a
// time-out above 0, until the time-out has passed: it then brings the main
// window to the top and closes itself (the window deletes itself on close).
// Without the picture it keeps its own size and a plain background.
//
// ShowStatus puts a text on the status line at once (start-up runs without
// returning to the loop) and, for a text that is not empty, writes
// "Splash Status <time of day>: <text>" to the debugger echo (standard
// error while a debugger is attached or ORVIA_LOG_STDERR is set). A text
// sent while the splash is minimised goes nowhere (false).

#include <QImage>
#include <QWidget>

#include <cstdint>

class CTranspStatic;
class QLabel;

class CSplashDlg : public QWidget
{
public:
    static constexpr uint32_t kSplashPicture = 10190;
    static constexpr int kNoTimeout = -1;

    explicit CSplashDlg(int timeoutMs = kNoTimeout);
    ~CSplashDlg() override;

    bool ShowStatus(const QString& text);
    QString GetStatus() const;
    // Replaces the picture with the program's image `resourceId` (none when
    // it is missing or cannot be decoded).
    void LoadSplashImage(uint32_t resourceId);
    bool HasPicture() const { return !m_picture.isNull(); }
    QSize PictureSize() const { return m_picture.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void OnInitDialog();
    void PlaceLabels();

    CTranspStatic* m_status = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_comments = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_legal = nullptr;
    QImage m_picture;
    int m_timerId = 0;
};
