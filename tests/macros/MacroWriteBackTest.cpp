// The catalogue writing the shot box's macros into a document's text: a new
// procedure, a rename onto another name, a refused name, a deletion, and
// the catalogue's updates held or skipped while a recording runs.

#include "macros/MacroDocumentSupport.h"
#include "macros/editor/ScriptEditorView.h"
#include "macros/library/MacroClock.h"
#include "macros/library/MacroLibrary.h"
#include "macros/state/MacroCodes.h"

#include <gtest/gtest.h>

namespace {

using orvia::macros::CMacroLibrary;
using orvia::test::CRecordingCatalogueOwner;
using orvia::test::MacroDocumentFixture;

TEST(MacroWriteBack, ANewProcedureIntoAnEmptyDocument)
{
    MacroDocumentFixture fixture;
    CRecordingCatalogueOwner owner;
    CMacroLibrary library(&owner);
    auto* document = fixture.NewDocument(QString());
    ASSERT_EQ(library.LoadMacroElements(document), 0);
    ASSERT_EQ(library.WriteMacroElements(document, QString(), QStringLiteral("Hello"), QString(),
                                         QStringLiteral("GREEN"), 0, QStringLiteral("Orvia.Status = \"hi\"")),
              0);
    const QString expected = QStringLiteral("\r\nSub Hello\r\n'DESC:\r\n'ICON:GREEN\r\n'HKEY:\r\n"
                                            "Orvia.Status = \"hi\"\r\nEnd Sub\r\n");
    EXPECT_EQ(document->Text(), expected);
    EXPECT_EQ(document->Data().textLength, expected.size());
    // The spans the catalogue keeps are those a fresh parse finds.
    const orvia::macros::CProcedureData* written = library.FindProcedure(document, QStringLiteral("Hello"));
    ASSERT_NE(written, nullptr);
    CMacroLibrary parsed(&owner);
    ASSERT_EQ(parsed.LoadMacroElements(document), 0);
    const orvia::macros::CProcedureData* fresh = parsed.FindProcedure(document, QStringLiteral("Hello"));
    ASSERT_NE(fresh, nullptr);
    for (const char* name : {"SUB0", "NAME", "DESC", "ICON", "HKEY", "CODE"}) {
        const auto* mine = written->FindElement(QString::fromLatin1(name));
        const auto* theirs = fresh->FindElement(QString::fromLatin1(name));
        ASSERT_TRUE(mine && theirs) << name;
        EXPECT_EQ(mine->offset, theirs->offset) << name;
        EXPECT_EQ(mine->length, theirs->length) << name;
        EXPECT_EQ(mine->lineCount, theirs->lineCount) << name;
    }
    EXPECT_EQ(document->Data().lastLine, 7);
    // The edit is the editor's own, undone in one step.
    document->EditView()->undo();
    EXPECT_FALSE(document->Text().contains(QStringLiteral("'ICON:GREEN")));
}

TEST(MacroWriteBack, RenamingOntoAnotherNameDeletesTheOtherFirst)
{
    MacroDocumentFixture fixture;
    CRecordingCatalogueOwner owner;
    CMacroLibrary library(&owner);
    auto* document = fixture.NewDocument(QStringLiteral("Sub A\r\nOrvia.Status = \"a\"\r\nEnd Sub\r\n"
                                                        "Sub B\r\nOrvia.Status = \"b\"\r\nEnd Sub\r\n"));
    ASSERT_EQ(library.LoadMacroElements(document), 0);
    ASSERT_EQ(library.WriteMacroElements(document, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("d"),
                                         QString(), 0x20074, QStringLiteral("Orvia.Status = \"new\"\r\n")),
              0);
    EXPECT_EQ(document->Text(), QStringLiteral("Sub B\r\n'DESC:d\r\n'ICON:\r\n'HKEY:Ctrl+F5\r\n"
                                               "Orvia.Status = \"new\"\r\nEnd Sub\r\n"));
    const auto* renamed = library.FindProcedure(document, QStringLiteral("B"));
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->HotKey(), 0x20074u);
    EXPECT_EQ(library.FindProcedure(document, QStringLiteral("A")), nullptr);
}

TEST(MacroWriteBack, RefusedNamesAndMissingProcedures)
{
    MacroDocumentFixture fixture;
    CRecordingCatalogueOwner owner;
    CMacroLibrary library(&owner);
    const QString text = QStringLiteral("Sub A\r\nEnd Sub\r\n");
    auto* document = fixture.NewDocument(text);
    ASSERT_EQ(library.LoadMacroElements(document), 0);
    EXPECT_EQ(library.WriteMacroElements(document, QStringLiteral("A"), QStringLiteral("a b"), QString(), QString(), 0,
                                         QString()),
              orvia::macros::kMacroInvalidName);
    EXPECT_EQ(library.WriteMacroElements(document, QString(), QStringLiteral("1a"), QString(), QString(), 0, QString()),
              orvia::macros::kMacroInvalidName);
    EXPECT_EQ(document->Text(), text);
    EXPECT_EQ(library.Procedures().size(), 1u);
    EXPECT_EQ(library.WriteMacroElements(document, QStringLiteral("Z"), QStringLiteral("Y"), QString(), QString(), 0,
                                         QString()),
              orvia::macros::kMacroNotFound);
    EXPECT_EQ(library.WriteMacroElements(nullptr, QString(), QStringLiteral("Y"), QString(), QString(), 0, QString()),
              orvia::macros::kMacroBadArgument);
    EXPECT_EQ(library.DeleteProcedure(document, QStringLiteral("Z")), orvia::macros::kMacroDoesNotExist);
    ASSERT_EQ(library.DeleteProcedure(document, QStringLiteral("A")), 0);
    EXPECT_TRUE(document->Text().isEmpty());
    EXPECT_EQ(library.FindProcedure(document, QStringLiteral("A")), nullptr);
    EXPECT_EQ(document->Data().textLength, 0);
}

TEST(MacroWriteBack, PrefixedLines)
{
    const struct
    {
        const char* prefix;
        const char* text;
        const char* output;
        int32_t lines;
    } rows[] = {
        {"'DESC:", "", "'DESC:\r\n", 1},
        {"'DESC:", "one\r\ntwo", "'DESC:one\r\n'DESC:two\r\n", 2},
        {"", "a\r\n", "a\r\n", 1},
        {"Sub ", "Go", "Sub Go\r\n", 1},
    };
    for (const auto& row : rows) {
        QString output;
        EXPECT_EQ(orvia::macros::FormatPrefixedLines(QString::fromLatin1(row.prefix), QString::fromLatin1(row.text),
                                                     &output),
                  row.lines)
            << row.text;
        EXPECT_EQ(output, QString::fromLatin1(row.output));
    }
}

TEST(MacroCatalogueUpdates, HeldUpdatesOnlyCountUntilReleased)
{
    MacroDocumentFixture fixture;
    CRecordingCatalogueOwner owner;
    CMacroLibrary library(&owner);
    auto* kept = fixture.NewDocument(QStringLiteral("Sub Kept\r\nEnd Sub\r\n"));
    auto* gone = fixture.NewDocument(QStringLiteral("Sub Gone\r\nEnd Sub\r\n"));
    ASSERT_EQ(library.AddDocument(kept), 0);
    ASSERT_EQ(library.AddDocument(gone), 0);
    owner.offers.clear();
    library.HoldUpdates();
    EXPECT_EQ(library.RemoveDocument(gone), 0);
    EXPECT_EQ(library.PendingUpdates(), 1);
    EXPECT_TRUE(owner.offers.empty());
    EXPECT_EQ(library.DocumentCount(), 1);
    // The release runs the update: every document re-read and published.
    EXPECT_EQ(library.ReleaseUpdates(), 0);
    EXPECT_EQ(library.PendingUpdates(), 0);
    ASSERT_EQ(owner.offers.size(), 1u);
    EXPECT_EQ(owner.offers.front().name, QStringLiteral("Kept"));
    EXPECT_EQ(owner.offers.front().hotKeyId, 1);
}

TEST(MacroCatalogueUpdates, RefreshIfChangedSkipsWhileRecording)
{
    MacroDocumentFixture fixture;
    CRecordingCatalogueOwner owner;
    CMacroLibrary library(&owner);
    auto* document = fixture.NewDocument(QStringLiteral("Sub One\r\nEnd Sub\r\n"));
    ASSERT_EQ(library.AddDocument(document), 0);
    owner.offers.clear();
    // A change of the text after the catalogue was in step.
    document->EditView()->appendPlainText(QStringLiteral("Sub Two\r\nEnd Sub"));
    ASSERT_LT(document->Data().syncStamp, document->Data().textStamp);
    owner.recording = true;
    EXPECT_EQ(library.RefreshIfChanged(), 0);
    EXPECT_TRUE(owner.offers.empty());
    owner.recording = false;
    EXPECT_EQ(library.RefreshIfChanged(), 0);
    ASSERT_EQ(owner.offers.size(), 2u);
    EXPECT_GE(document->Data().syncStamp, document->Data().textStamp);
    // In step now: nothing more.
    owner.offers.clear();
    EXPECT_EQ(library.RefreshIfChanged(), 0);
    EXPECT_TRUE(owner.offers.empty());
}

TEST(MacroCatalogueUpdates, ADocumentWithoutCodeIsListedAndNotParsed)
{
    MacroDocumentFixture fixture;
    CRecordingCatalogueOwner owner;
    CMacroLibrary library(&owner);
    auto* document = fixture.NewDocument(QStringLiteral("' only a comment\r\n"));
    EXPECT_EQ(library.AddDocument(document), 0);
    EXPECT_TRUE(library.ContainsDocument(document));
    EXPECT_TRUE(owner.offers.empty());
    EXPECT_EQ(library.AddDocument(nullptr), orvia::macros::kMacroBadArgument);
}

TEST(MacroCatalogueUpdates, StampsComeFromAMonotonicClockOfSixtyFourBits)
{
    const uint64_t first = orvia::macros::MacroClockNow();
    const uint64_t second = orvia::macros::MacroClockNow();
    EXPECT_GT(first, 0u);
    EXPECT_GE(second, first);
    static_assert(sizeof(orvia::macros::CScriptEditorDoc::State::textStamp) == 8);
}

} // namespace
