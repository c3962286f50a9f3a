#pragma once

// CPoponFile: a pop-on file: a compound storage file (CCompoundFile) whose
// root storage holds the text of a pop-on page and, optionally, its look
// (docs/formats/text-engine.md, "Pop-on file"):
//   "Text"    UTF-16LE text, rows split at CR LF, CR or LF (required);
//   "Font"    the 60-byte logical font of the text;
//   "Effects" the 3,680-byte effect block of the text;
//   "Layout"  uint32 version 1, int32 justification (0 keeps, 1-4), int32
//             leading in pixels (-4096 .. 4096).
// Stream names are compared without regard to case. Read refuses a file that
// is not a compound file, lacks "Text", or has a stream of the wrong size or
// out of range, with the reason in plain words; the text is at most
// kMaxTextUnits UTF-16 units and kMaxRows rows.

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

class CPoponFile
{
public:
    static constexpr int32_t kMaxTextUnits = 1 << 19;
    static constexpr int32_t kMaxRows = 4096;

    bool Read(std::span<const uint8_t> bytes, std::string* error = nullptr);
    bool ReadFile(const std::string& path, std::string* error = nullptr);

    const QString& Text() const { return m_text; }
    const std::optional<LOGFONTA>& Font() const { return m_font; }
    const std::optional<EFFPAR>& Effects() const { return m_effects; }
    int32_t Justification() const { return m_nJustification; }
    std::optional<int32_t> Leading() const { return m_leading; }

private:
    bool ReadContent(const class CCompoundFile& file, std::string* error);

    QString m_text;
    std::optional<LOGFONTA> m_font;
    std::optional<EFFPAR> m_effects;
    int32_t m_nJustification = 0;
    std::optional<int32_t> m_leading;
};
