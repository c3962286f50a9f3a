#pragma once

// The registry building blocks of the window layouts, under the product
// key: the key test, the "Total" counters of numbered windows, string and
// checked number values of a window key, the message counter's width and
// colour (with its older key), the keys the layout reset removes, and the
// test a restored rectangle must pass to be shown in the main frame.
//
// Every block opens (or creates) its own key; a read from a key that did
// not exist reports false and leaves the caller's value as it was.

#include "ui/WindowLayout.h"

#include <QString>

#include <cstdint>
#include <vector>

class CRegistryStore;

namespace orvia::ui {

inline constexpr int32_t kLayoutTotalLimit = 100;

// True when the subkey of the product key exists.
bool ProductRegistryKeyExists(const CRegistryStore& store, const QString& subkey);

// Creates the key; reading from a key that existed takes its "Total" when
// below 100 (1 otherwise; a missing value leaves `value`); else writes
// `value` as "Total".
void ReadWriteTotal(CRegistryStore& store, int32_t& value, const QString& subkey, bool read);

// Reading (from a key that existed): true when the value was read into
// `text`. Writing stores `text` and answers false.
bool ReadWriteRegistryString(CRegistryStore& store, const QString& name, QString& text, const QString& subkey,
                             bool read);

// A browser's checked numbers: "AssetType" 0 to 6, "ViewType" 0 to 2,
// "AssetSize" 2026 to 2028. Reading: true only for one of those names with
// a value in its range (stored in `number`). Writing stores `number` and
// answers false.
bool ReadWriteAssetValue(CRegistryStore& store, const QString& name, const QString& subkey, int32_t& number,
                         bool read);

// The message-number box of the canvas frame as the layout keeps it.
struct MessageCounterBox
{
    int32_t width = 0;
    uint32_t textColour = 0;
};
// Loading takes the width of the older "MessageNumTBWidth" key once and
// deletes that key; then "Message Counter" is written (saving, or a key
// just made) or read into the box.
void LoadSaveMessageCounter(CRegistryStore& store, MessageCounterBox& box, bool save);

// The keys the layout reset deletes: the docking windows', and the numbered
// browsers' and playlists' up to their saved totals.
std::vector<QString> WindowLayoutResetKeys(int32_t browserTotal, int32_t playlistTotal);
// Deletes them; the windows open at their default places at the next start.
void ResetWindowLayout(CRegistryStore& store);

// What the usable-rectangle test needs of the main frame (screen
// coordinates): whether it has a window, its child area's top, its client
// area (its restored place while minimised) and the caption height.
struct SavedRectFrame
{
    bool hasWindow = true;
    int32_t mdiClientTop = 0;
    LayoutRect area;
    bool minimised = false;
    int32_t captionHeight = 0;
};
// A top above the child area is moved down into it (size kept). Refused:
// an empty rectangle, one wider or taller than the area, and one none of
// whose top corners (nor those corners a caption lower) lie in the area,
// unless the frame is minimised.
bool IsSavedRectUsable(LayoutRect& rect, const SavedRectFrame& frame);

} // namespace orvia::ui
