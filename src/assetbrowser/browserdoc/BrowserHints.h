#pragma once

// The numbers a browser window's document, frame and views share: the asset
// kinds, the view kinds, the icon sizes and the update hints the views get.
// They are the numbers stored settings ("AssetType", "ViewType",
// "AssetSize") and logs quote, so they never change.

#include "platform/messaging/WindowMessages.h"

#include <cstdint>

namespace orvia::assetbrowser {

// Asset kinds (the frame's asset type and the document's kind).
inline constexpr int32_t kAssetNone = -1;
inline constexpr int32_t kAssetFonts = 0;
inline constexpr int32_t kAssetMessages = 1;
inline constexpr int32_t kAssetImages = 3;
inline constexpr int32_t kAssetQueltaStills = 4;
inline constexpr int32_t kAssetQueltaClips = 5;
inline constexpr int32_t kAssetVaranox = 6;
inline constexpr int32_t kAssetQuantel = 7;
// The number of kind slots (0 to 7; 2 has no asset of its own).
inline constexpr int32_t kAssetKindSlots = 8;
// The document's watched kind while its window is not active.
inline constexpr int32_t kAssetWatchNone = 100;

// View kinds.
inline constexpr int32_t kViewText = 0;
inline constexpr int32_t kViewIcons = 1;
inline constexpr int32_t kViewIconText = 2;

// Update hints; the icon sizes are stored as their hints.
inline constexpr int32_t kHintFontsLoaded = 2024;
inline constexpr int32_t kHintMessagesLoaded = 2025;
inline constexpr int32_t kHintLargeIcons = 2026;
inline constexpr int32_t kHintMediumIcons = 2027;
inline constexpr int32_t kHintSmallIcons = 2028;
inline constexpr int32_t kHintSelectRecord = 2029;
inline constexpr int32_t kHintImagesLoaded = 2030;
inline constexpr int32_t kHintQueltaLoaded = 2031;
inline constexpr int32_t kHintVaranoxList = 2032;
inline constexpr int32_t kHintViewState = 2033;
inline constexpr int32_t kHintReloadView = 2034;
// A record's file state changed (argument its index on the page): the
// view of the kind repaints it. The window's own messages' numbers.
inline constexpr int32_t kHintMessageFileState = static_cast<int32_t>(msg::UWM_BROWSER_MESSAGE_FILE_STATE);
inline constexpr int32_t kHintImageFileState = static_cast<int32_t>(msg::UWM_BROWSER_IMAGE_FILE_STATE);

// Icon cells of the three sizes; icon-and-text rows are always large.
inline constexpr int32_t kCellLarge = 100;
inline constexpr int32_t kCellMedium = 84;
inline constexpr int32_t kCellSmall = 68;
// The cell of a list no size was given.
inline constexpr int32_t kCellDefault = 60;

// The cell of an icon-size hint (the default cell for any other value).
inline constexpr int32_t CellForIconSize(int32_t hint)
{
    return hint == kHintLargeIcons    ? kCellLarge
           : hint == kHintMediumIcons ? kCellMedium
           : hint == kHintSmallIcons  ? kCellSmall
                                      : kCellDefault;
}

inline constexpr bool IsIconSizeHint(int32_t hint)
{
    return hint >= kHintLargeIcons && hint <= kHintSmallIcons;
}

} // namespace orvia::assetbrowser
