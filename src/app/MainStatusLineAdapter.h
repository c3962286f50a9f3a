#pragma once

// CMainStatusLineAdapter: the outputs' status line (orvia::IMainStatusLine)
// on the main frame's, reached through the message frame service at each
// text; nothing shows without one. Keeps no state.

#include "output/ports/MainStatusLine.h"

namespace orvia {

class CMainStatusLineAdapter : public IMainStatusLine
{
public:
    void ShowStatusText(const QString& text) override;
};

} // namespace orvia
