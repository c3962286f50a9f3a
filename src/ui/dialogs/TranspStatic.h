#pragma once

// CTranspStatic: a text label drawn straight over its parent's picture (no
// background of its own), in white. A new text is painted at once, so that
// a label on a window whose thread is busy (the splash during start-up)
// still shows each text.

#include <QLabel>

class CTranspStatic : public QLabel
{
public:
    explicit CTranspStatic(QWidget* parent = nullptr);

    // Sets the text and paints it now.
    void SetTextNow(const QString& text);
};
