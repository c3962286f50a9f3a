#pragma once

// CStatusPaneInfo: what the status bar keeps for one pane: its command id,
// text and background colours (COLORREF, 0x00BBGGRR; -1 the bar's default),
// the pane's own text, its width (0: fitted to the text; -1: stretches),
// its text alignment and its own font (none: the bar's default font), with
// the logical-font record it was made from when it was given as one.

#include "core/types/FontRecords.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <optional>

struct CStatusPaneInfo
{
    static constexpr int32_t kDefaultColor = -1;
    static constexpr int32_t kStretch = -1;

    uint32_t id = 0;
    int32_t textColor = kDefaultColor;
    int32_t backgroundColor = kDefaultColor;
    QString text;
    int32_t width = 0;
    bool centred = false;
    // The text is shown as it stands: an "&" marks no mnemonic.
    bool noPrefix = false;
    bool enabled = true;
    std::optional<QFont> font;
    std::optional<orvia::LogFontA> logFont;
};
