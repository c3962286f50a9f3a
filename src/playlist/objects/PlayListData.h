#pragma once

// CPlayListData: the automation object GetItem hands out for one playlist
// line: a copy of its nine texts and two colours made when it was asked
// for (later changes of the line do not reach it). It lives until its
// last reference goes and holds neither the document nor the line.
//
// Members, in map order: Control, Parameter, Effect, Speed, File, InTime,
// OutTime, Channel, Zarn (texts), Color, BackColor (numbers); all read-only.

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <array>
#include <cstdint>

namespace orvia::playlist {

class CPlayListLine;

class CPlayListData : public CDispatchObject
{
public:
    static constexpr std::size_t kTextCount = 9;

    explicit CPlayListData(const CPlayListLine& line);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CPlayListData"; }

    // Text i: 0 Control ... 8 the spare field (fields 1 to 9 of the line).
    QString Text(std::size_t index, const char* logName);
    int32_t Color();
    int32_t BackColor();

private:
    std::array<QString, kTextCount> m_texts;
    uint32_t m_colour = 0;
    uint32_t m_backColour = 0;
};

} // namespace orvia::playlist
