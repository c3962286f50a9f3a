#pragma once

// The legacy mode of objects inserted into a message, from the message's
// version text ("_VersionAndBuild", such as "Orvia Version 6.5 Build 1200"):
// the number after "Version " below 7.0 gives true, from 7.0 on false; a
// text without "Version " or without a number after it gives nothing (the
// object keeps its default).

#include <QString>

#include <optional>

namespace orvia::views {

std::optional<bool> LegacyModeOfVersionText(const QString& text);

} // namespace orvia::views
