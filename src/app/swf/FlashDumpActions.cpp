// CFlashDump: actions, buttons, PlaceObject2 and edit texts.

#include "app/swf/FlashFileDumperPrivate.h"

#include <cstring>
#include <utility>

namespace orvia {

namespace {

// Action codes from this one on carry a 16-bit length.
constexpr uint8_t kActionHasLength = 0x80;

// The actions whose text takes no fields.
constexpr std::pair<uint8_t, const char*> kPlainActions[] = {
    {0x04, "gotoNextFrame"}, {0x05, "gotoPrevFrame"},  {0x06, "play"},           {0x07, "stop"},
    {0x08, "toggleQuality"}, {0x09, "stopSounds"},     {0x0A, "add"},            {0x0B, "subtract"},
    {0x0C, "multiply"},      {0x0D, "divide"},         {0x0E, "equal"},          {0x0F, "lessThan"},
    {0x10, "logicalAnd"},    {0x11, "logicalOr"},      {0x12, "logicalNot"},     {0x13, "stringEqual"},
    {0x14, "stringLength"},  {0x15, "subString"},      {0x18, "int"},            {0x1C, "eval"},
    {0x1D, "setVariable"},   {0x20, "setTargetExpression"}, {0x21, "stringConcat"}, {0x22, "getProperty"},
    {0x23, "setProperty"},   {0x24, "duplicateClip"},  {0x25, "removeClip"},     {0x26, "trace"},
    {0x27, "startDragMovie"}, {0x28, "stopDragMovie"}, {0x29, "stringLessThan"}, {0x30, "random"},
    {0x31, "mbLength"},      {0x32, "ord"},            {0x33, "chr"},            {0x34, "getTimer"},
    {0x35, "mbSubString"},   {0x36, "mbOrd"},          {0x37, "mbChr"},          {0x9E, "callFrame"},
};

const char* PlainActionText(uint8_t code)
{
    for (const auto& [value, text] : kPlainActions) {
        if (value == code)
            return text;
    }
    return nullptr;
}

// PlaceObject2 flags.
constexpr uint8_t kPlaceMove = 0x01;
constexpr uint8_t kPlaceCharacter = 0x02;
constexpr uint8_t kPlaceMatrix = 0x04;
constexpr uint8_t kPlaceColourTransform = 0x08;
constexpr uint8_t kPlaceRatio = 0x10;
constexpr uint8_t kPlaceName = 0x20;
constexpr uint8_t kPlaceClipDepth = 0x40;

// DefineEditText flags.
constexpr uint16_t kEditHasFont = 0x0001;
constexpr uint16_t kEditHasLength = 0x0002;
constexpr uint16_t kEditHasColour = 0x0004;
constexpr uint16_t kEditHasText = 0x0080;
constexpr uint16_t kEditHasLayout = 0x2000;

// Push data types.
constexpr uint8_t kPushString = 0;
constexpr uint8_t kPushFloat = 1;

} // namespace

void CFlashDump::DumpActions()
{
    // Each action takes at least a byte; a read past the limit gives the
    // zero code that ends them.
    for (;;) {
        const uint8_t code = U8();
        Out("      %saction code 0x%02x ", Indent(), static_cast<unsigned>(code));
        if (code == 0) {
            Out("\n");
            break;
        }
        uint16_t length = 0;
        if (code >= kActionHasLength) {
            length = U16();
            Out("has length %-5u ", static_cast<unsigned>(length));
        }
        const std::size_t next = m_pos + length;
        if (const char* text = PlainActionText(code)) {
            Out("%s\n", text);
        } else {
            switch (code) {
            case 0x81:
                Out("gotoFrame %5u\n", static_cast<unsigned>(U16()));
                break;
            case 0x83: {
                const std::string url = String();
                Out("getUrl %s target %s\n", url.c_str(), String().c_str());
                break;
            }
            case 0x8A: {
                const unsigned frame = U16();
                Out("waitForFrame %-5u skipCount %-5u\n", frame, static_cast<unsigned>(U8()));
                break;
            }
            case 0x8B:
                Out("setTarget %s\n", String().c_str());
                break;
            case 0x8C:
                Out("gotoLabel %s\n", String().c_str());
                break;
            case 0x8D:
                Out("waitForFrameExpression skipCount %-5u\n", static_cast<unsigned>(U8()));
                break;
            case 0x96: {
                const uint8_t type = U8();
                if (type == kPushString) {
                    Out("pushData (string): %s\n", String().c_str());
                } else if (type == kPushFloat) {
                    const uint32_t word = U32();
                    float value = 0.0f;
                    std::memcpy(&value, &word, sizeof value);
                    Out("pushData (float): %08x %.1f\n", static_cast<unsigned>(word), static_cast<double>(value));
                } else {
                    Out("pushData invalid dataType: %02x\n", static_cast<unsigned>(type));
                }
                break;
            }
            case 0x99:
                Out("branchAlways offset: %-5u\n", static_cast<unsigned>(U16()));
                break;
            case 0x9A: {
                const uint8_t method = U8();
                Out("%s\n", method == 1   ? "getUrl2 sendvars=GET"
                            : method == 2 ? "getUrl2 sendvars=POST"
                                          : "getUrl2 sendvars=Don't send");
                break;
            }
            case 0x9D:
                Out("branchIfTrue offset: %-5u\n", static_cast<unsigned>(U16()));
                break;
            case 0x9F: {
                const uint8_t flag = U8();
                if (flag == 0)
                    Out("gotoExpression and Stop\n");
                else if (flag == 1)
                    Out("gotoExpression and Play\n");
                else
                    Out("gotoExpression invalid stopFlag: %d\n", static_cast<int>(flag));
                break;
            }
            default:
                Out("UNKNOWN?\n");
                break;
            }
        }
        m_pos = next;
        if (m_overrun)
            break;
    }
}

void CFlashDump::DumpButtonRecords(bool withColourTransform)
{
    for (uint8_t flags = U8(); flags != 0 && !m_overrun; flags = U8()) {
        const int character = U16();
        const int layer = U16();
        Out("%s\tParseButtonRecord: char:%d layer:%d ", Indent(), character, layer);
        if (flags & 0x08)
            Out("HIT ");
        if (flags & 0x04)
            Out("DOWN ");
        if (flags & 0x02)
            Out("OVER ");
        if (flags & 0x01)
            Out("UP ");
        Out("\n");
        DumpMatrix();
        if (withColourTransform)
            DumpColourTransform(true);
    }
}

void CFlashDump::DumpButton()
{
    U16();
    DumpButtonRecords(false);
    DumpActions();
}

void CFlashDump::DumpButton2()
{
    Out("%stagDefineButton2 \ttagid %-5u\n", Indent(), static_cast<unsigned>(U16()));
    U8();
    const uint16_t firstOffset = U16();
    DumpButtonRecords(true);
    // The condition blocks, each with the offset of the next (0: the last).
    uint16_t offset = firstOffset;
    while (offset != 0 && !m_overrun) {
        const std::size_t start = m_pos;
        offset = U16();
        Out("%sCondition: %04x\n", Indent(), static_cast<unsigned>(U16()));
        DumpActions();
        if (offset != 0)
            m_pos = start + offset;
    }
    Out("\n");
}

void CFlashDump::DumpPlaceObject2()
{
    const uint8_t flags = U8();
    const unsigned depth = U16();
    Out("%stagPlaceObject2 \tflags %-5u depth %-5u ", Indent(), static_cast<unsigned>(flags), depth);
    if (flags & kPlaceMove)
        Out("move ");
    if (flags & kPlaceCharacter)
        Out("tag %-5u\n", static_cast<unsigned>(U16()));
    else
        Out("\n");
    if (flags & kPlaceMatrix)
        DumpMatrix();
    if (flags & kPlaceColourTransform)
        DumpColourTransform(true);
    if (flags & kPlaceRatio)
        Out("      ratio %u\n", static_cast<unsigned>(U16()));
    if (flags & kPlaceName)
        Out("      instance name %s\n", String().c_str());
    if (flags & kPlaceClipDepth)
        Out("      clipDepth %i\n", static_cast<int>(U16()));
}

void CFlashDump::DumpEditText()
{
    const int character = U16();
    Rect();
    const uint16_t flags = U16();
    Out("%stagDefineEditText: tagid %d flags:%04x ", Indent(), character, static_cast<unsigned>(flags));
    if (flags & kEditHasFont) {
        const int font = U16();
        Out("FontId:%d FontHeight:%d ", font, static_cast<int>(U16()));
    }
    if (flags & kEditHasColour)
        Colour(true);
    if (flags & kEditHasLength)
        Out("length:%d ", static_cast<int>(U16()));
    if (flags & kEditHasLayout) {
        U8();
        U16();
        U16();
        U16();
        U16();
    }
    Out("variable:%s ", String().c_str());
    if (flags & kEditHasText)
        Out("text:%s ", String().c_str());
    Out("\n");
}

} // namespace orvia
