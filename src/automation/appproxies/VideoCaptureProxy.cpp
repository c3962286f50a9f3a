#include "automation/appproxies/VideoCaptureProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "core/ports/CaptureCanvas.h"
#include "platform/services/ServiceSlot.h"

namespace orvia::automation {

namespace {

using CaptureProxy = CVideoCaptureProxy;

CDispatchMap MakeVideoCaptureMap()
{
    CDispatchMap map;
    AddMethod<CaptureProxy>(map, "CaptureAllSamples", {VT_I4, VT_I4, VT_I4, VT_I4}, VT_EMPTY, [](CaptureProxy& p, DispatchCall& c) {
        p.CaptureAllSamples(c.Long(0), c.Long(1), c.Long(2), c.Long(3));
        return Variant();
    });
    AddMethod<CaptureProxy>(map, "DisplayAllSamples", {VT_BOOL, VT_I4}, VT_EMPTY, [](CaptureProxy& p, DispatchCall& c) {
        p.DisplayAllSamples(c.Bool(0), c.Long(1));
        return Variant();
    });
    AddMethod<CaptureProxy>(map, "DisplaySample", {VT_I4, VT_BOOL, VT_I4}, VT_EMPTY, [](CaptureProxy& p, DispatchCall& c) {
        p.DisplaySample(c.Long(0), c.Bool(1), c.Long(2));
        return Variant();
    });
    AddMethod<CaptureProxy>(map, "CaptureSample", {VT_I4, VT_I4, VT_I4}, VT_EMPTY, [](CaptureProxy& p, DispatchCall& c) {
        p.CaptureSample(c.Long(0), c.Long(1), c.Long(2));
        return Variant();
    });
    AddMethod<CaptureProxy>(map, "Transfer", {VT_I4, VT_I4, VT_BSTR}, VT_I4, [](CaptureProxy& p, DispatchCall& c) {
        return Variant::FromI4(p.Transfer(c.Long(0), c.Long(1), c.Narrow(2)));
    });
    AddMethod<CaptureProxy>(map, "Display", {VT_I4, VT_BOOL, VT_I4}, VT_EMPTY, [](CaptureProxy& p, DispatchCall& c) {
        p.Display(c.Long(0), c.Bool(1), c.Long(2));
        return Variant();
    });
    AddMethod<CaptureProxy>(map, "SaveFrame", {VT_I4, VT_BSTR}, VT_I4,
                 [](CaptureProxy& p, DispatchCall& c) { return Variant::FromI4(p.SaveFrame(c.Long(0), c.Narrow(1))); });
    AddMethod<CaptureProxy>(map, "Blank", {VT_I4}, VT_EMPTY, [](CaptureProxy& p, DispatchCall& c) {
        p.Blank(c.Long(0));
        return Variant();
    });
    AddMethod<CaptureProxy>(map, "VideoCaptureSample", {VT_I4, VT_I4, VT_I4}, VT_EMPTY, [](CaptureProxy& p, DispatchCall& c) {
        p.VideoCaptureSample(c.Long(0), c.Long(1), c.Long(2));
        return Variant();
    });
    AddMethod<CaptureProxy>(map, "VideoCaptureDisplay", {VT_I4, VT_BOOL, VT_I4}, VT_EMPTY, [](CaptureProxy& p, DispatchCall& c) {
        p.VideoCaptureDisplay(c.Long(0), c.Bool(1), c.Long(2));
        return Variant();
    });
    AddMethod<CaptureProxy>(map, "TransferToCanvas", {VT_I4}, VT_I4,
                 [](CaptureProxy& p, DispatchCall& c) { return Variant::FromI4(p.TransferToCanvas(c.Long(0))); });
    AddMethod<CaptureProxy>(map, "CapturePreviewVideoDisplayOn", {VT_I4}, VT_EMPTY, [](CaptureProxy& p, DispatchCall& c) {
        p.CapturePreviewVideoDisplayOn(c.Long(0));
        return Variant();
    });
    AddMethod<CaptureProxy>(map, "CapturePreviewVideoDisplayOff", {VT_I4}, VT_EMPTY, [](CaptureProxy& p, DispatchCall& c) {
        p.CapturePreviewVideoDisplayOff(c.Long(0));
        return Variant();
    });
    AddMethod<CaptureProxy>(map, "CaptureCleanMotionArtifacts", {VT_I4}, VT_EMPTY, [](CaptureProxy& p, DispatchCall& c) {
        p.CaptureCleanMotionArtifacts(c.Long(0));
        return Variant();
    });
    return map;
}

QString CleanFlag(bool on)
{
    return QString::number(on ? 1 : 0);
}

} // namespace

const CDispatchMap& CVideoCaptureProxy::Map()
{
    static const CDispatchMap map = MakeVideoCaptureMap();
    return map;
}

void CVideoCaptureProxy::CaptureAllSamples(int32_t delay, int32_t captureChannel, int32_t captureSamples,
                                           int32_t displaySamples)
{
    RunMember(this, "CVideoCaptureProxy::CaptureAllSamples",
              EntryLine("CVideoCaptureProxy::CaptureAllSamples", this,
                        QString::asprintf(",delay=%d,captureChannel=%d,captureSamples=%d,displaySamplesOnOff=%d", delay,
                                          captureChannel, captureSamples, displaySamples)),
              [&] { m_capture.CaptureAllSamples(delay, captureChannel, captureSamples, displaySamples); });
}

void CVideoCaptureProxy::DisplayAllSamples(bool clean, int32_t captureChannel)
{
    RunMember(this, "CVideoCaptureProxy::DisplayAllSamples",
              EntryLine("CVideoCaptureProxy::DisplayAllSamples", this,
                        QStringLiteral(",bClean=") + CleanFlag(clean) + QString::asprintf(",captureChannel=%d", captureChannel)),
              [&] { m_capture.DisplayAllSamples(clean, captureChannel); });
}

void CVideoCaptureProxy::DisplaySample(int32_t sample, bool clean, int32_t captureChannel)
{
    RunMember(this, "CVideoCaptureProxy::DisplaySample",
              EntryLine("CVideoCaptureProxy::DisplaySample", this,
                        QString::asprintf(",i=%d,bClean=", sample) + CleanFlag(clean)
                            + QString::asprintf(",captureChannel=%d", captureChannel)),
              [&] { m_capture.DisplaySample(sample, clean, captureChannel); });
}

void CVideoCaptureProxy::CaptureSample(int32_t sample, int32_t captureChannel, int32_t displaySamples)
{
    RunMember(this, "CVideoCaptureProxy::CaptureSample",
              EntryLine("CVideoCaptureProxy::CaptureSample", this,
                        QString::asprintf(",i=%d,captureChannel=%d,displaySamplesOnOff=%d", sample, captureChannel,
                                          displaySamples)),
              [&] { m_capture.CaptureSample(sample, captureChannel, displaySamples); });
}

int32_t CVideoCaptureProxy::Transfer(int32_t airChannel, int32_t captureChannel, const QByteArray& transferMessage)
{
    return RunMember(this, "CVideoCaptureProxy::Transfer",
                     EntryLine("CVideoCaptureProxy::Transfer", this,
                               QString::asprintf(",airChannel=%d,captureChannel=%d,pTransferMsg=\"", airChannel,
                                                 captureChannel)
                                   + QString::fromLocal8Bit(transferMessage) + QStringLiteral("\"")),
                     [&] { return m_capture.Transfer(airChannel, captureChannel, transferMessage); });
}

void CVideoCaptureProxy::Display(int32_t selection, bool clean, int32_t captureChannel)
{
    RunMember(this, "CVideoCaptureProxy::Display",
              EntryLine("CVideoCaptureProxy::Display", this,
                        QString::asprintf(",iSel=%d,bClean=", selection) + CleanFlag(clean)
                            + QString::asprintf(",captureChannel=%d", captureChannel)),
              [&] { m_capture.Display(selection, clean, captureChannel); });
}

int32_t CVideoCaptureProxy::SaveFrame(int32_t captureChannel, const QByteArray& path)
{
    return RunMember(this, "CVideoCaptureProxy::SaveFrame",
                     EntryLine("CVideoCaptureProxy::SaveFrame", this,
                               QString::asprintf(",captureChannel=%d,pPathAndFile=\"", captureChannel)
                                   + QString::fromLocal8Bit(path) + QStringLiteral("\"")),
                     [&] { return m_capture.SaveFrame(captureChannel, QString::fromLocal8Bit(path)); });
}

void CVideoCaptureProxy::Blank(int32_t captureChannel)
{
    RunMember(this, "CVideoCaptureProxy::Blank",
              EntryLine("CVideoCaptureProxy::Blank", this, QString::asprintf(",captureChannel=%d", captureChannel)),
              [&] { m_capture.Blank(captureChannel); });
}

void CVideoCaptureProxy::VideoCaptureSample(int32_t sample, int32_t captureChannel, int32_t displaySamples)
{
    RunMember(this, "CVideoCaptureProxy::VideoCaptureSample",
              EntryLine("CVideoCaptureProxy::VideoCaptureSample", this,
                        QString::asprintf(",sample=%d,captureChannel=%d,displaySamplesOnOff=%d", sample, captureChannel,
                                          displaySamples)),
              [&] { m_capture.VideoCaptureSample(sample, captureChannel, displaySamples); });
}

void CVideoCaptureProxy::VideoCaptureDisplay(int32_t display, bool clean, int32_t captureChannel)
{
    RunMember(this, "CVideoCaptureProxy::VideoCaptureDisplay",
              EntryLine("CVideoCaptureProxy::VideoCaptureDisplay", this,
                        QString::asprintf(",display=%d,bClean=", display) + CleanFlag(clean)
                            + QString::asprintf(",captureChannel=%d", captureChannel)),
              [&] { m_capture.VideoCaptureDisplay(display, clean, captureChannel); });
}

int32_t CVideoCaptureProxy::TransferToCanvas(int32_t captureChannel)
{
    return RunMember(this, "CVideoCaptureProxy::TransferToCanvas",
                     EntryLine("CVideoCaptureProxy::TransferToCanvas", this,
                               QString::asprintf(",captureChannel=%d", captureChannel)),
                     [&] { return m_capture.TransferToCanvas(captureChannel, Service<ICaptureCanvas>()); });
}

void CVideoCaptureProxy::CapturePreviewVideoDisplayOn(int32_t preview)
{
    RunMember(this, "CVideoCaptureProxy::CapturePreviewVideoDisplayOn",
              EntryLine("CVideoCaptureProxy::CapturePreviewVideoDisplayOn", this,
                        QString::asprintf(",preview=%d", preview)),
              [&] { m_capture.CapturePreviewVideoDisplayOn(preview); });
}

void CVideoCaptureProxy::CapturePreviewVideoDisplayOff(int32_t preview)
{
    RunMember(this, "CVideoCaptureProxy::CapturePreviewVideoDisplayOff",
              EntryLine("CVideoCaptureProxy::CapturePreviewVideoDisplayOff", this,
                        QString::asprintf(",preview=%d", preview)),
              [&] { m_capture.CapturePreviewVideoDisplayOff(preview); });
}

void CVideoCaptureProxy::CaptureCleanMotionArtifacts(int32_t captureChannel)
{
    RunMember(this, "CVideoCaptureProxy::CaptureCleanMotionArtifacts",
              EntryLine("CVideoCaptureProxy::CaptureCleanMotionArtifacts", this,
                        QString::asprintf(",captureChannel=%d", captureChannel)),
              [&] { m_capture.CaptureCleanMotionArtifacts(captureChannel); });
}

} // namespace orvia::automation
