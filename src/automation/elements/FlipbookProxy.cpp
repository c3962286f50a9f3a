#include "automation/elements/FlipbookProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/elements/ElementKinds.h"
#include "objects2d/flipbook/FlipbookSeries.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/ports/ImageObjects.h"
#include "objects2d/flipbook/FlipbookPrimitive.h"

namespace orvia::automation {

namespace {

using FlipP = CFlipbookProxy;

void AddFlipSwitch(CDispatchMap& map, const char* name, bool (FlipP::*get)(), void (FlipP::*set)(bool))
{
    AddProperty<FlipP>(
        map, name, VT_BOOL, [get](FlipP& p) { return Variant::FromBool((p.*get)()); },
        [set](FlipP& p, const Variant& v) { (p.*set)(v.Int64() != 0); });
}

CDispatchMap MakeFlipbookMap()
{
    CDispatchMap map(&CElementProxy::Map());
    AddFlipSwitch(map, "Loop", &FlipP::GetLoop, &FlipP::SetLoop);
    AddReadOnly<FlipP>(map, "PageCount", VT_I4, [](FlipP& p) { return Variant::FromI4(p.PageCount()); });
    AddMethod<FlipP>(map, "Page", {VT_I4}, VT_DISPATCH,
                     [](FlipP& p, DispatchCall& c) { return DispatchValue(p.Page(c.Long(0))); });
    AddMethod<FlipP>(map, "ResetFlipbook", {}, VT_EMPTY, [](FlipP& p, DispatchCall&) {
        p.ResetFlipbook();
        return Variant();
    });
    AddFlipSwitch(map, "EmbedImageData", &FlipP::GetEmbedImageData, &FlipP::SetEmbedImageData);
    AddFlipSwitch(map, "CompressImageData", &FlipP::GetCompressImageData, &FlipP::SetCompressImageData);
    AddFlipSwitch(map, "IgnorePauses", &FlipP::GetIgnorePauses, &FlipP::SetIgnorePauses);
    AddFlipSwitch(map, "PlayToEnd", &FlipP::GetPlayToEnd, &FlipP::SetPlayToEnd);
    AddMethod<FlipP>(map, "Replace", {VT_BSTR, VT_BSTR}, VT_BOOL, [](FlipP& p, DispatchCall& c) {
        return Variant::FromBool(p.Replace(c.Text(0), c.Text(1)));
    });
    return map;
}

} // namespace

#define ORVIA_FLIPBOOK_MEMBER(name) "CFlipbookProxy::" name, EntryLine("CFlipbookProxy::" name, this)

CFlipbookProxy::CFlipbookProxy(CPrimitive* primitive, CNode* node) : CEmbeddableImageElementProxy(primitive, node)
{
    m_kind = elementkind::kFlipbook;
}

const CDispatchMap& CFlipbookProxy::Map()
{
    static const CDispatchMap map = MakeFlipbookMap();
    return map;
}

template <class Result, class Body>
Result CFlipbookProxy::WithFlipbook(Result empty, Body&& body)
{
    return WithPrimitive(empty, [&](CPrimitive& primitive) {
        auto* flipbook = dynamic_cast<CFlipbookPrimitive*>(&primitive);
        return flipbook ? static_cast<Result>(body(*flipbook)) : empty;
    });
}

CDispatchObject* CFlipbookProxy::PageObject(CFlipbookPrimitive& flipbook, int32_t index)
{
    C2DObjectPrimitive* page = flipbook.PageImage(index);
    IImageObjects* images = ImageObjects();
    return page && images ? images->NewImageObjectOf(*page) : nullptr;
}

bool CFlipbookProxy::GetLoop()
{
    // A proxy over no flipbook reads FALSE (there is nothing to loop).
    return RunMember(this, ORVIA_FLIPBOOK_MEMBER("GetLoop"),
                     [this] { return WithFlipbook(false, [](CFlipbookPrimitive& f) { return f.GetLoop(); }); });
}

void CFlipbookProxy::SetLoop(bool loop)
{
    RunMember(this, ORVIA_FLIPBOOK_MEMBER("SetLoop"), [&] {
        WithFlipbook(false, [&](CFlipbookPrimitive& f) {
            f.SetLoop(loop);
            return true;
        });
    });
}

int32_t CFlipbookProxy::PageCount()
{
    return RunMember(this, ORVIA_FLIPBOOK_MEMBER("PageCount"),
                     [this] { return WithFlipbook(0, [](CFlipbookPrimitive& f) { return f.PageCount(); }); });
}

CDispatchObject* CFlipbookProxy::Page(int32_t index)
{
    return RunMember(this, "CFlipbookProxy::Page", EntryLine("CFlipbookProxy::Page", this, QString::asprintf(",%d", index)),
                     [&] {
                         return WithFlipbook(static_cast<CDispatchObject*>(nullptr),
                                             [&](CFlipbookPrimitive& f) { return PageObject(f, index); });
                     });
}

void CFlipbookProxy::ResetFlipbook()
{
    RunMember(this, ORVIA_FLIPBOOK_MEMBER("ResetFlipbook"), [this] { m_pageCursor = 0; });
}

bool CFlipbookProxy::GetEmbedImageData()
{
    return RunMember(this, ORVIA_FLIPBOOK_MEMBER("GetEmbedImageData"),
                     [this] { return WithFlipbook(true, [](CFlipbookPrimitive& f) { return f.IsEmbedImageData(); }); });
}

void CFlipbookProxy::SetEmbedImageData(bool embed)
{
    RunMember(this, ORVIA_FLIPBOOK_MEMBER("SetEmbedImageData"), [&] {
        WithFlipbook(false, [&](CFlipbookPrimitive& f) {
            f.SetEmbedImageData(embed);
            return true;
        });
    });
}

bool CFlipbookProxy::GetCompressImageData()
{
    return RunMember(this, ORVIA_FLIPBOOK_MEMBER("GetCompressImageData"), [this] {
        return WithFlipbook(true, [](CFlipbookPrimitive& f) { return f.GetCompressImageData(); });
    });
}

void CFlipbookProxy::SetCompressImageData(bool compress)
{
    RunMember(this, ORVIA_FLIPBOOK_MEMBER("SetCompressImageData"), [&] {
        WithFlipbook(false, [&](CFlipbookPrimitive& f) {
            f.SetCompressImageData(compress);
            return true;
        });
    });
}

bool CFlipbookProxy::GetIgnorePauses()
{
    return RunMember(this, ORVIA_FLIPBOOK_MEMBER("GetIgnorePauses"),
                     [this] { return WithFlipbook(true, [](CFlipbookPrimitive& f) { return f.GetIgnorePauses(); }); });
}

void CFlipbookProxy::SetIgnorePauses(bool ignore)
{
    RunMember(this, ORVIA_FLIPBOOK_MEMBER("SetIgnorePauses"), [&] {
        WithFlipbook(false, [&](CFlipbookPrimitive& f) {
            f.SetIgnorePauses(ignore);
            return true;
        });
    });
}

bool CFlipbookProxy::GetPlayToEnd()
{
    return RunMember(this, ORVIA_FLIPBOOK_MEMBER("GetPlayToEnd"),
                     [this] { return WithFlipbook(true, [](CFlipbookPrimitive& f) { return f.GetPlayToEnd(); }); });
}

void CFlipbookProxy::SetPlayToEnd(bool playToEnd)
{
    RunMember(this, ORVIA_FLIPBOOK_MEMBER("SetPlayToEnd"), [&] {
        WithFlipbook(false, [&](CFlipbookPrimitive& f) {
            f.SetPlayToEnd(playToEnd);
            return true;
        });
    });
}

bool CFlipbookProxy::Replace(const QString& firstFile, const QString& lastFile)
{
    return RunMember(this, "CFlipbookProxy::Replace",
                     EntryLine("CFlipbookProxy::Replace", this,
                               QStringLiteral(",zFirstFile=\"%1\",zLastFile=\"%2\"").arg(firstFile, lastFile)),
                     [&] {
                         IElementCanvas* canvas = Canvas();
                         if (!canvas || !canvas->HasActiveView())
                             return false;
                         bool isFlipbook = WithFlipbook(false, [](CFlipbookPrimitive&) { return true; });
                         if (!isFlipbook)
                             return false;
                         ResetFlipbook();
                         FlipbookSeries series;
                         if (!FlipbookSeries::Parse(firstFile, lastFile, &series))
                             return false;
                         const bool madeCurrent = canvas->MakeCurrent();
                         const bool loaded = WithFlipbook(false, [&](CFlipbookPrimitive& f) {
                             f.SetLoop(false);
                             return f.LoadSequence(series.prefix, series.extension, series.first, series.last,
                                                   series.width);
                         });
                         if (madeCurrent)
                             canvas->ReleaseContext();
                         if (loaded)
                             RedrawCanvasView(nullptr, 1);
                         return loaded;
                     });
}

CDispatchObject* CFlipbookProxy::GetImage()
{
    return RunMember(this, ORVIA_FLIPBOOK_MEMBER("GetImage"), [this] {
        return WithFlipbook(static_cast<CDispatchObject*>(nullptr), [&](CFlipbookPrimitive& f) -> CDispatchObject* {
            const int32_t count = f.PageCount();
            if (count == 0)
                return nullptr;
            if (m_pageCursor >= count || m_pageCursor < 0)
                m_pageCursor = 0;
            return PageObject(f, m_pageCursor++);
        });
    });
}

CDispatchObject* CFlipbookProxy::GetImageData()
{
    return RunMember(this, ORVIA_FLIPBOOK_MEMBER("GetImageData"), []() -> CDispatchObject* { return nullptr; });
}

#undef ORVIA_FLIPBOOK_MEMBER

} // namespace orvia::automation
