#pragma once

// CBitmapFontProxy: the bitmap font of a browser font style: the image
// files of its characters, read once from the data source when the object
// is made (later changes through the style's RGBChar are not seen).

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>
#include <map>

namespace orvia::automation {

class CBitmapFontProxy : public CDispatchObject
{
public:
    // Reads bitmap font `fontId` of `dataSource`; an unreachable data
    // source gives a font without characters.
    CBitmapFontProxy(const QString& dataSource, int32_t fontId);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CBitmapFontProxy"; }

    // The characters that have an image file.
    int32_t GetRecordCount();
    // The file of the index-th character that has one, lowest code first;
    // empty outside 0 to RecordCount - 1.
    QString PathAndFile(int32_t index);

private:
    std::map<uint8_t, QString> m_files;
};

} // namespace orvia::automation
