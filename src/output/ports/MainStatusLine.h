#pragma once

// IMainStatusLine: the first pane of the main window's status bar, as the
// outputs' long steps report their progress there (the SD boards' crawl and
// roll transfer while it makes a template's glyphs). An empty text clears
// the pane. A service; without one the text goes nowhere.
//
// Implemented by: src/app/MainStatusLineAdapter.h over the main frame's
// status line (document/ports/MessageFrame.h), installed at start-up.

#include <QString>

namespace orvia {

class IMainStatusLine
{
public:
    virtual ~IMainStatusLine() = default;
    virtual void ShowStatusText(const QString& text) = 0;
};

} // namespace orvia
