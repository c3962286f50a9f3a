// DrawList: the overlay drawing list of the current canvas document
// replaced by the shapes of a client's overlay record stream.
//
// The stream comes by reference only, as a reference to an array of 32-bit
// words (or of bytes, four to a word, little-endian) that the caller holds
// in this process (a plug-in, a macro); a stream by value, which is what a
// client of another process can send, changes nothing. The array's own
// length bounds every read, so a stream that states more records than it
// holds ends with its last whole record.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/ports/OutputChannelHost.h"
#include "automation/root/OverlayElement.h"
#include "automation/root/OverlayRecords.h"
#include "document/ITVElementList.h"
#include "platform/log/Logger.h"

#include <memory>
#include <vector>

namespace orvia::automation {

namespace {

bool IsWordKind(VARTYPE kind)
{
    return kind == VT_I4 || kind == VT_UI4 || kind == VT_INT || kind == VT_UINT;
}

bool IsByteKind(VARTYPE kind)
{
    return kind == VT_I1 || kind == VT_UI1;
}

// The words of the stream argument; false when it is no such array.
bool StreamWords(const Variant& argument, std::vector<uint32_t>* words)
{
    Variant stream;
    if (!argument.IsByRef() || Failed(argument.CopyDeref(&stream)) || !stream.IsArray())
        return false;
    const std::vector<Variant>& elements = stream.Array();
    if (IsWordKind(stream.BaseType())) {
        for (const Variant& element : elements)
            words->push_back(static_cast<uint32_t>(element.UInt64()));
        return true;
    }
    if (IsByteKind(stream.BaseType())) {
        for (size_t at = 0; at + 4 <= elements.size(); at += 4) {
            uint32_t word = 0;
            for (size_t i = 0; i < 4; ++i)
                word |= static_cast<uint32_t>(elements[at + i].UInt64() & 0xFF) << (8 * i);
            words->push_back(word);
        }
        return true;
    }
    return false;
}

} // namespace

void COrviaObject::DrawList(const Variant& argument)
{
    RunMember(this, "COrviaObject::DrawList",
              EntryLine("COrviaObject::DrawList", this,
                        QStringLiteral(",var=\"") + QString::fromStdString(VariantToLogString(argument))
                            + QStringLiteral("\"")),
              [&] {
                  std::vector<uint32_t> words;
                  if (!StreamWords(argument, &words))
                      return;
                  IOutputChannelHost* host = OutputChannelHost();
                  int32_t width = 0;
                  int32_t height = 0;
                  CITVElementList* list = host ? host->ActiveCanvasOverlay(&width, &height) : nullptr;
                  if (!list)
                      return;
                  list->RemoveAll();
                  for (const OverlayShape& shape : COverlayRecords::Parse(words, height))
                      list->AddHead(std::make_unique<COverlayElement>(shape));
                  list->LayOut(width, height);
                  host->RepaintActiveCanvas();
              });
}

} // namespace orvia::automation
