#include "automation/appproxies/browser/BrowserImageProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/image/ImageProxy.h"

namespace orvia::automation {

namespace {

using ImageRecordP = CBrowserImageProxy;

void AddImageText(CDispatchMap& map, const char* name, const char* logName, QString BrowserAssetRecord::*field)
{
    AddMethod<ImageRecordP>(map, name, {}, VT_BSTR, [logName, field](ImageRecordP& p, DispatchCall&) {
        return Variant::FromString(p.Field(logName, field));
    });
}

CDispatchMap MakeImageRecordMap()
{
    CDispatchMap map;
    AddMethod<ImageRecordP>(map, "RecordID", {}, VT_I4,
                            [](ImageRecordP& p, DispatchCall&) { return Variant::FromI4(p.RecordID()); });
    AddMethod<ImageRecordP>(map, "Thumbnail", {}, VT_DISPATCH,
                            [](ImageRecordP& p, DispatchCall&) { return Variant::FromDispatch(p.Thumbnail()); });
    AddImageText(map, "Author", "CBrowserImageProxy::Author", &BrowserAssetRecord::author);
    AddImageText(map, "Title", "CBrowserImageProxy::Title", &BrowserAssetRecord::title);
    AddImageText(map, "Comments", "CBrowserImageProxy::Comments", &BrowserAssetRecord::comments);
    AddImageText(map, "KeyWords", "CBrowserImageProxy::KeyWords", &BrowserAssetRecord::keywords);
    AddImageText(map, "Subject", "CBrowserImageProxy::Subject", &BrowserAssetRecord::subject);
    AddImageText(map, "URL", "CBrowserImageProxy::PathAndFile", &BrowserAssetRecord::pathAndFile);
    return map;
}

} // namespace

const CDispatchMap& CBrowserImageProxy::Map()
{
    static const CDispatchMap map = MakeImageRecordMap();
    return map;
}

QString CBrowserImageProxy::Field(const char* member, QString BrowserAssetRecord::*field)
{
    return RunMember(this, member, EntryLine(member, this), [&] { return Record().*field; });
}

int32_t CBrowserImageProxy::RecordID()
{
    return RunMember(this, "CBrowserImageProxy::RecordID", EntryLine("CBrowserImageProxy::RecordID", this),
                     [&] { return Record().id; });
}

CDispatchObject* CBrowserImageProxy::Thumbnail()
{
    return RunMember(this, "CBrowserImageProxy::Thumbnail", EntryLine("CBrowserImageProxy::Thumbnail", this),
                     [&]() -> CDispatchObject* { return new CImageProxy(Record().pathAndFile); });
}

} // namespace orvia::automation
