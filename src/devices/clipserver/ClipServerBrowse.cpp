#include "devices/clipserver/ClipServerBrowse.h"

namespace orvia::clipserver {

namespace {

constexpr const char* kBrowseStillsWord = "STILLS";
constexpr const char* kBrowseClipsWord = "CLIPS";
// The longest filter text the browser sends.
constexpr size_t kLongestBrowseFilter = 4096;

bool IsSendableFilter(const std::string& filter)
{
    if (filter.size() > kLongestBrowseFilter)
        return false;
    for (char c : filter) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

} // namespace

CClipServerBrowse::CClipServerBrowse(ClipServerPart part, uint16_t port) : CClipServerFile(port), m_part(part) {}

const char* CClipServerBrowse::KindWord() const
{
    return m_part == ClipServerPart::Ddr ? kBrowseClipsWord : kBrowseStillsWord;
}

bool CClipServerBrowse::AskList(const Fields& request)
{
    m_list.clear();
    Fields reply;
    if (!Ask(request, &reply))
        return false;
    if (!ReadFileList(reply, &m_list)) {
        SetError("The clip server's file list is damaged");
        return false;
    }
    return true;
}

bool CClipServerBrowse::GenerateFileList(int32_t first, int32_t last)
{
    return AskList({"LIST", KindWord(), "RANGE", std::to_string(first), std::to_string(last)});
}

bool CClipServerBrowse::GenerateFileList(const std::string& filter)
{
    if (!IsSendableFilter(filter)) {
        m_list.clear();
        SetError("The filter holds a character the clip server cannot take");
        return false;
    }
    return AskList({"LIST", KindWord(), "FILTER", filter});
}

std::string CClipServerBrowse::FileListName(int32_t index) const
{
    if (index < 0 || index >= FileListSize())
        return {};
    return m_list[static_cast<size_t>(index)];
}

bool CClipServerBrowse::GetQueltaThumbnail(int32_t number, std::vector<uint8_t>* pixels)
{
    Fields reply;
    if (!Ask({"THUMB", KindWord(), std::to_string(number)}, &reply))
        return false;
    if (!ReadThumbnail(reply, pixels)) {
        SetError("The clip server's thumbnail is not 133 x 100 pixels");
        return false;
    }
    return true;
}

bool CClipServerBrowse::GetEventInfo(const std::string& clipName, ClipEventInfo* info)
{
    if (!IsListName(clipName)) {
        SetError("Invalid clip name");
        return false;
    }
    Fields reply;
    if (!Ask({"EVENTINFO", clipName}, &reply))
        return false;
    if (!ReadEventInfo(reply, info)) {
        SetError("The clip server's event information is damaged");
        return false;
    }
    return true;
}

} // namespace orvia::clipserver
