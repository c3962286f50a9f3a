#pragma once

// tagTemplate0: a template's settings as the template bar, the legacy import
// and automation exchange them with the engine (AddLegacy2D, GetLegacyData,
// UpdateLegacy2D): the template's font and effects, its placement, its
// numbers and switches, its database link and its name and default text.
// A value type; nothing in it is stored as it lies in memory.

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"

#include <QString>

#include <cstdint>
#include <string>

struct tagTemplate0
{
    static constexpr size_t kLinkTextSize = 80;   // bytes of each database-link text, NUL included
    // Bits of `options`: switches of the template that scripts and the
    // template bar set; stored with the template.
    static constexpr int32_t kOptionWordWrap = 0x1;
    static constexpr int32_t kOptionNumeric = 0x2;
    static constexpr int32_t kOptionAutoErase = 0x4;
    static constexpr int32_t kOptionUseTemplateRect = 0x8;   // the field's rectangle takes in its frame

    LOGFONTA font = orvia::engine2d::DefaultLogFont();
    EFFPAR effects;
    orvia::engine2d::Rect32 placement{0, 0, 200, 60};   // in the window's client pixels
    int32_t justification = orvia::engine2d::kJustifyLeft;
    int32_t number = -1;          // field number; -1: not a numbered field
    int32_t priority = 0;
    int32_t textLines = 1;        // rows the template shows (0: as many as the text has)
    int32_t options = 0;          // kOption* bits
    int32_t remoteUpdate = 1;
    int32_t externalUpdate = 0;
    int32_t autoFollow = 0;       // bit 0: placed after the template before it
    int32_t autoFollowSpacing = 0;
    int32_t allCaps = 0;
    int32_t sizeToFit = 0;
    int32_t linkWord = 0;         // byte 0: the database link is on
    int32_t linkValue2 = 0;
    std::string dataSource;       // database link: data source, table, column
    std::string table;
    std::string column;
    QString name;
    QString text;                 // the text the template starts with
};
