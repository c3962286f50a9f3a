#pragma once

// CHyperLink: a text that shows a link (a web page or a "mailto:" address).
// It is drawn in the link colour, in the visited colour after a successful
// click, and in the hover colour while the pointer is over it; the underline
// follows the mode (1 always, 0 never, -1 only while the pointer is over
// it, checked every 100 ms). The link is its tooltip. A click opens it with
// the desktop's program ("xdg-open", started directly with the link as its
// one argument, never through a shell); a link that cannot be opened beeps
// and says "Unable to open hyperlink:" with the reason.
//
// A link left empty is the text; a text left empty is the link.

#include <QBasicTimer>
#include <QColor>
#include <QLabel>

class CHyperLink : public QLabel
{
public:
    static constexpr int kUnderlineAlways = 1;
    static constexpr int kUnderlineNever = 0;
    static constexpr int kUnderlineHover = -1;
    // OpenLink's answers above this opened the link (the shell's convention).
    static constexpr int kOpenedAbove = 32;

    explicit CHyperLink(QWidget* parent = nullptr);

    void SetLink(const QString& link);
    const QString& GetLink() const { return m_link; }
    // An invalid hover colour takes the palette's highlight.
    void SetLinkColors(const QColor& link, const QColor& visited, const QColor& hover);
    bool GetVisitedState() const { return m_visited; }
    void SetUnderlineMode(int mode);
    void SetFitToText(bool fit);
    bool IsOver() const { return m_over; }
    // The colour the text is drawn in now.
    QColor TextColor() const;

    // The click: opens the link; on failure beeps and shows the reason.
    void OnClicked();
    // Starts the desktop's program for `link`: above 32 when it started, else
    // the reason's code (2 no such program, 5 refused, 8 no memory, 0 other).
    static int OpenLink(const QString& link);
    // "Unable to open hyperlink:\n\n" and the text for `code`.
    static QString OpenErrorText(int code);

    // The pointer's watch (also run by the 100 ms timer): leaves the link
    // when `local` is outside the control.
    void TrackPointer(const QPoint& local);

protected:
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void ApplyLook();
    void FitToText();

    QColor m_linkColour{0, 0, 238};
    QColor m_visitedColour{85, 26, 139};
    QColor m_hoverColour{255, 0, 0};
    bool m_over = false;
    bool m_visited = false;
    int m_underline = kUnderlineHover;
    bool m_fitToText = true;
    QString m_link;
    QBasicTimer m_hoverTimer;
};
