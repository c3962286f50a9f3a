#include "automation/appproxies/browser/BrowserMessageProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/image/ImageProxy.h"

namespace orvia::automation {

namespace {

using MessageRecordP = CBrowserMessageProxy;

void AddMessageText(CDispatchMap& map, const char* name, const char* logName, QString BrowserAssetRecord::*field)
{
    AddMethod<MessageRecordP>(map, name, {}, VT_BSTR, [logName, field](MessageRecordP& p, DispatchCall&) {
        return Variant::FromString(p.Field(logName, field));
    });
}

CDispatchMap MakeMessageRecordMap()
{
    CDispatchMap map;
    AddMethod<MessageRecordP>(map, "RecordID", {}, VT_I4,
                            [](MessageRecordP& p, DispatchCall&) { return Variant::FromI4(p.RecordID()); });
    AddMethod<MessageRecordP>(map, "MessageNumber", {}, VT_I4,
                              [](MessageRecordP& p, DispatchCall&) { return Variant::FromI4(p.MessageNumber()); });
    AddMethod<MessageRecordP>(map, "Thumbnail", {}, VT_DISPATCH,
                            [](MessageRecordP& p, DispatchCall&) { return Variant::FromDispatch(p.Thumbnail()); });
    AddMessageText(map, "Author", "CBrowserMessageProxy::Author", &BrowserAssetRecord::author);
    AddMessageText(map, "Title", "CBrowserMessageProxy::Title", &BrowserAssetRecord::title);
    AddMessageText(map, "Comments", "CBrowserMessageProxy::Comments", &BrowserAssetRecord::comments);
    AddMessageText(map, "Keywords", "CBrowserMessageProxy::KeyWords", &BrowserAssetRecord::keywords);
    AddMessageText(map, "Subject", "CBrowserMessageProxy::Subject", &BrowserAssetRecord::subject);
    AddMessageText(map, "URL", "CBrowserMessageProxy::PathAndFile", &BrowserAssetRecord::pathAndFile);
    return map;
}

} // namespace

const CDispatchMap& CBrowserMessageProxy::Map()
{
    static const CDispatchMap map = MakeMessageRecordMap();
    return map;
}

QString CBrowserMessageProxy::Field(const char* member, QString BrowserAssetRecord::*field)
{
    return RunMember(this, member, EntryLine(member, this), [&] { return Record().*field; });
}

int32_t CBrowserMessageProxy::RecordID()
{
    return RunMember(this, "CBrowserMessageProxy::RecordID", EntryLine("CBrowserMessageProxy::RecordID", this),
                     [&] { return Record().id; });
}

int32_t CBrowserMessageProxy::MessageNumber()
{
    return RunMember(this, "CBrowserMessageProxy::MessageNumber",
                     EntryLine("CBrowserMessageProxy::MessageNumber", this), [&] { return Record().messageNumber; });
}

CDispatchObject* CBrowserMessageProxy::Thumbnail()
{
    return RunMember(this, "CBrowserMessageProxy::Thumbnail", EntryLine("CBrowserMessageProxy::Thumbnail", this),
                     [&]() -> CDispatchObject* {
                         // A new image object of the stored thumbnail; none
                         // without one or for bytes that are no picture.
                         auto* image = new CImageProxy();
                         if (image->LoadStoredBitmap(Record().thumbnail))
                             return image;
                         image->Release();
                         return nullptr;
                     });
}

} // namespace orvia::automation
