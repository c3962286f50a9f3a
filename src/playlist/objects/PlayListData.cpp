#include "playlist/objects/PlayListData.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "playlist/lines/PlayListLine.h"

namespace orvia::playlist {

namespace {

struct DataTextMember
{
    const char* name;
    const char* logName;
};

constexpr DataTextMember kDataTexts[CPlayListData::kTextCount] = {
    {"Control", "CPlayListData::GetControl"}, {"Parameter", "CPlayListData::GetParameter"},
    {"Effect", "CPlayListData::GetEffect"},   {"Speed", "CPlayListData::GetSpeed"},
    {"File", "CPlayListData::GetFile"},       {"InTime", "CPlayListData::GetInTime"},
    {"OutTime", "CPlayListData::GetOutTime"}, {"Channel", "CPlayListData::GetChannel"},
    {"Zarn", "CPlayListData::GetZarn"},
};

CDispatchMap MakePlayListDataMap()
{
    CDispatchMap map;
    for (std::size_t i = 0; i < CPlayListData::kTextCount; ++i) {
        automation::AddReadOnly<CPlayListData>(map, kDataTexts[i].name, VT_BSTR, [i](CPlayListData& data) {
            return Variant::FromString(data.Text(i, kDataTexts[i].logName));
        });
    }
    automation::AddReadOnly<CPlayListData>(map, "Color", VT_I4,
                                           [](CPlayListData& data) { return Variant::FromI4(data.Color()); });
    automation::AddReadOnly<CPlayListData>(map, "BackColor", VT_I4,
                                           [](CPlayListData& data) { return Variant::FromI4(data.BackColor()); });
    return map;
}

} // namespace

CPlayListData::CPlayListData(const CPlayListLine& line) : m_colour(line.textColour), m_backColour(line.backColour)
{
    for (std::size_t i = 0; i < kTextCount; ++i)
        m_texts[i] = QString::fromUtf8(line.Text(static_cast<int32_t>(i) + 1));
}

const CDispatchMap& CPlayListData::Map()
{
    static const CDispatchMap map = MakePlayListDataMap();
    return map;
}

QString CPlayListData::Text(std::size_t index, const char* logName)
{
    return automation::RunMember(this, logName, automation::EntryLine(logName, this),
                                 [&] { return index < kTextCount ? m_texts[index] : QString(); });
}

int32_t CPlayListData::Color()
{
    return automation::RunMember(this, "CPlayListData::GetColor", automation::EntryLine("CPlayListData::GetColor", this),
                                 [this] { return static_cast<int32_t>(m_colour); });
}

int32_t CPlayListData::BackColor()
{
    return automation::RunMember(this, "CPlayListData::GetBackColor",
                                 automation::EntryLine("CPlayListData::GetBackColor", this),
                                 [this] { return static_cast<int32_t>(m_backColour); });
}

} // namespace orvia::playlist
