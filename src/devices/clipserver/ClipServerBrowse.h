#pragma once

// CClipServerBrowse: what the asset browser asks of the clip server, over
// the still store's connection (stills) or the DDR's (clips): the file
// list by a range of still numbers or by a filter, a still's or an event's
// 133 x 100 thumbnail, and a clip's event information
// (docs/formats/clip-server-protocol.md, "Browsing"). Each object is made
// for one load or one worker run and connects on its first request.
//
// A failed call answers false with the reason in GetLastHWError(); a
// thumbnail is used only when the reply holds exactly 133 x 100 x 4 bytes.

#include "devices/clipserver/ClipServerBrowseReplies.h"
#include "devices/clipserver/ClipServerFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvia::clipserver {

class CClipServerBrowse : public CClipServerFile
{
public:
    // Stills through the still store's host, clips through the DDR's.
    explicit CClipServerBrowse(ClipServerPart part, uint16_t port = kDefaultPort);

    // The still numbers first to last (stills), or the entries the filter
    // text passes; the filter is the server's to read and must hold no
    // control character.
    bool GenerateFileList(int32_t first, int32_t last);
    bool GenerateFileList(const std::string& filter);
    int32_t FileListSize() const { return static_cast<int32_t>(m_list.size()); }
    // The entry's name (a still's number in decimal, or a clip's name);
    // empty outside the list.
    std::string FileListName(int32_t index) const;

    // The thumbnail of still (or event) `number`: 133 x 100 pixels of
    // B, G, R, A bytes, rows top first. False when the server has none or
    // the reply has another size.
    bool GetQueltaThumbnail(int32_t number, std::vector<uint8_t>* pixels);
    // The event information of the clip `clipName`.
    bool GetEventInfo(const std::string& clipName, ClipEventInfo* info);

protected:
    ClipServerPart Part() const override { return m_part; }

private:
    bool AskList(const Fields& request);
    const char* KindWord() const;

    const ClipServerPart m_part;
    std::vector<std::string> m_list;
};

} // namespace orvia::clipserver
