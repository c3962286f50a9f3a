// Fuzz target: a text file a macro names to the canvas view's selection
// object (CSelection::ImportText, src/macros/selection/Selection.cpp): the
// file is split into lines, and each line that is not empty is typed into
// the view key by key.
//
// Input: the file's bytes.
//
// Checked besides crashes and hangs:
// - the import answers true (the file is there to be read);
// - what reached the view, read back as text (the character of each key
//   and each character sent on its own), is the file's lines without their
//   line feeds, one after the other, in the system's 8-bit encoding;
// - a key sent with a character is a plain key code (0 to 255), sent once.

#include "FuzzSupport.h"

#include "macros/selection/Selection.h"
#include "views/ports/SelectionObjects.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <span>
#include <string>

using orvia::fuzz::Fail;

namespace {

constexpr uint32_t kHighestPlainKey = 0xFF;

// The view as the selection object drives it: the text that reached it.
class CTypedTextView : public orvia::views::ISelectionTarget
{
public:
    void SendSelectionKey(uint32_t virtualKey, uint32_t repeat, const orvia::views::SelectionKeyState&,
                          const QString& text) override
    {
        if (virtualKey > kHighestPlainKey || repeat != 0)
            Fail("a typed character was sent as key %u repeated %u", virtualKey, repeat);
        if (text.size() != 1)
            Fail("key %u was sent with %lld characters", virtualKey, static_cast<long long>(text.size()));
        typed += text;
    }
    void SendSelectionCharacter(char16_t character) override { typed += QChar(character); }
    void TypeUnicodeCharacter(char16_t) override { Fail("an import typed a Unicode character"); }
    void SendSelectionCommand(uint32_t command) override { Fail("an import ran command %u", command); }
    bool SelectionCommandState(uint32_t, bool*, bool*) override { return false; }

    QString typed;
};

// The text the file's non-empty lines type, as the import reads them.
QString ExpectedText(const QByteArray& bytes)
{
    QString text;
    for (const QByteArray& line : bytes.split('\n')) {
        if (!line.isEmpty())
            text += QString::fromLocal8Bit(line);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = orvia::fuzz::PrivatePath("import.txt");
    orvia::fuzz::WriteFile(path, std::span<const uint8_t>(data, size));
    CTypedTextView view;
    auto* selection = new orvia::macros::CSelection(&view);
    const bool imported = selection->ImportText(QString::fromStdString(path));
    selection->Detach();
    if (!imported)
        Fail("the import of a file that is there answered false");
    const QString expected =
        ExpectedText(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (view.typed != expected)
        Fail("the view got %lld characters, the file's lines hold %lld", static_cast<long long>(view.typed.size()),
             static_cast<long long>(expected.size()));
    return 0;
}
