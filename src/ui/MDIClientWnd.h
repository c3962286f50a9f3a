#pragma once

// CMDIClientWnd: the area behind the main frame's child windows. It paints
// its background picture stretched over the whole client area (not tiled,
// no aspect kept), repainted at every size.

#include <QImage>
#include <QMdiArea>

class CMDIClientWnd : public QMdiArea
{
public:
    explicit CMDIClientWnd(QWidget* parent = nullptr);

    const QImage& Background() const { return m_background; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_background; // 215 x 215
};
