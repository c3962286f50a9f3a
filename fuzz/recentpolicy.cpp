// Fuzz target: a desktop settings file as the recent-documents policy reads
// it (orvia::RecentHistoryPolicy), and the privacy tool's printed answer.
//
// Input: the file's bytes, also taken as the tool's output.
//
// Checked besides crashes: an answer never depends on lines outside the
// "[Settings]" group, so the input behind another group's header reads as
// the input alone.

#include "FuzzSupport.h"

#include "app/RecentHistoryPolicy.h"

#include <QByteArray>

#include <cstdint>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto alone = orvia::RecentHistoryPolicy::SettingsFileForbidsHistory(text);
    const auto after = orvia::RecentHistoryPolicy::SettingsFileForbidsHistory(text + "\n[Other]\ngtk-recent-files-enabled=false\n");
    if (alone != after)
        Fail("a line of another group changed the answer");
    orvia::RecentHistoryPolicy::PrivacySwitchForbidsHistory(text);
    return 0;
}
