// Macro files as the script editor's documents open and save them: the
// plain ".omx" form, the header form byte for byte with its refusals, the
// reset option, UTF-16 text kept, the default file and the messages of
// empty and unreadable files.

#include "macros/MacroDocumentSupport.h"
#include "macros/editor/MacroFileForm.h"
#include "macros/state/MacroCodes.h"
#include "platform/prompt/PromptCollector.h"

#include <QDir>

#include <gtest/gtest.h>

#include <string>

namespace {

using orvia::macros::CScriptEditorDoc;
using orvia::test::MacroDocumentFixture;

const std::string kFileHeaderLine = "'M01  !!! DO NOT EDIT THE FIRST 4 LINES OF THIS FILE !!!\r\n";

std::string HeaderFile(const std::string& charset, const std::string& onLoad, const std::string& reset,
                       const std::string& text)
{
    return kFileHeaderLine + charset + "\r\n'ONLOAD:" + onLoad + "\r\n" + reset + "\r\n" + text;
}

QStringList PromptTexts(const orvia::PromptCollector& prompts)
{
    QStringList texts;
    for (const orvia::PromptRecord& record : prompts.Records())
        texts.append(record.text);
    return texts;
}

TEST(MacroFileForm, OpeningByNameAndHeader)
{
    const std::string macro = "Sub Go\r\nOrvia.Status = \"x\"\r\nEnd Sub\r\n";
    const struct
    {
        const char* name;
        std::string bytes;
        const char* prompt;   // the first message shown, "" for none
        bool textIsWholeFile; // else the text after the header
        bool reset;
        const char* onLoad;
    } rows[] = {
        {"Plain.OMX", HeaderFile("'CHARSET:ANSI", "Go", "'RESET:YES", macro), "", true, false, ""},
        {"Lower.orv", "'m01" + HeaderFile("'CHARSET:ANSI", "", "'RESET:NO", macro).substr(4), "Invalid Macro File",
         false, false, ""},
        {"Version.orv", "'M02" + HeaderFile("'CHARSET:ANSI", "", "'RESET:NO", macro).substr(4),
         "Unexpected version", false, false, ""},
        {"ResetYes.orv", HeaderFile("'CHARSET:ANSI", "Go", "'RESET:yes", macro), "", false, true, "Go"},
        {"ResetNo.orv", HeaderFile("'CHARSET:ANSI", "", "'RESET:NO", macro), "", false, false, ""},
        {"Comments.orv", HeaderFile("'CHARSET:ANSI", "", "'RESET:NO", "' one\r\n  ' two\r\n"), "Empty Macro File!",
         false, false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MacroDocumentFixture fixture;
        orvia::PromptCollector prompts;
        const QString path = fixture.WriteFile(row.name, row.bytes);
        CScriptEditorDoc* document = fixture.documents.OpenDocumentFile(path, false);
        ASSERT_NE(document, nullptr);
        const QStringList texts = PromptTexts(prompts);
        if (*row.prompt) {
            ASSERT_FALSE(texts.isEmpty());
            EXPECT_TRUE(texts.front().endsWith(QString::fromLatin1(row.prompt))) << texts.front().toStdString();
        } else {
            EXPECT_TRUE(texts.isEmpty()) << texts.join(QStringLiteral(" | ")).toStdString();
        }
        const bool refused = std::string(row.prompt).find("Invalid") != std::string::npos
            || std::string(row.prompt).find("version") != std::string::npos;
        const std::string expected = row.textIsWholeFile ? row.bytes
            : refused                                    ? std::string()
                                                         : row.bytes.substr(row.bytes.find("\r\n", row.bytes.find("'RESET")) + 2);
        EXPECT_EQ(document->Text().toStdString(), expected);
        EXPECT_EQ(document->Data().reset, row.reset);
        EXPECT_EQ(document->Data().onLoad, QString::fromLatin1(row.onLoad));
        EXPECT_EQ(document->PathName(), path);
    }
}

TEST(MacroFileForm, AResetLineSetsOrClearsAndNoneKeeps)
{
    MacroDocumentFixture fixture;
    CScriptEditorDoc* document = fixture.NewDocument(QString());
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->Data().reset);
    const std::string withoutReset = kFileHeaderLine + "'CHARSET:ANSI\r\n'ONLOAD:\r\n";
    document->Data().reset = true;
    ASSERT_TRUE(document->ReadHeaderForm(QByteArray::fromStdString(withoutReset)));
    EXPECT_TRUE(document->Data().reset);
    ASSERT_TRUE(document->ReadHeaderForm(QByteArray::fromStdString(HeaderFile("'CHARSET:ANSI", "", "'RESET:NO", ""))));
    EXPECT_FALSE(document->Data().reset);
}

TEST(MacroFileForm, SavingTheHeaderFormWritesAnsiByteForByte)
{
    MacroDocumentFixture fixture;
    orvia::PromptCollector prompts;
    // Read as UNICODE, written as ANSI: Windows-1252 holds every character.
    std::string unicode = HeaderFile("'CHARSET:UNICODE", "Go", "'RESET:YES", "");
    for (char c : std::string("Sub Go\r\nEnd Sub\r\n")) {
        unicode += c;
        unicode += '\0';
    }
    const QString path = fixture.WriteFile("X.orv", unicode);
    CScriptEditorDoc* document = fixture.documents.OpenDocumentFile(path, false);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->Text(), QStringLiteral("Sub Go\r\nEnd Sub\r\n"));
    ASSERT_TRUE(document->OnSaveDocument());
    EXPECT_EQ(orvia::test::readFile(path.toStdString()),
              HeaderFile("'CHARSET:ANSI", "Go", "'RESET:YES", "Sub Go\r\nEnd Sub\r\n"));
    EXPECT_FALSE(document->IsModified());
}

TEST(MacroFileForm, TextOutsideTheAnsiCodePageIsKeptAsUtf16)
{
    MacroDocumentFixture fixture;
    orvia::PromptCollector prompts;
    const QString text = QStringLiteral("Sub Go\r\n' \u03A9mega \u4E2D\r\nEnd Sub\r\n");
    const QByteArray bytes = orvia::macros::WriteHeaderMacroFile(QStringLiteral("Go"), false, text);
    EXPECT_TRUE(bytes.contains("'CHARSET:UNICODE\r\n"));
    const QString path = fixture.WriteFile("Wide.orv", bytes.toStdString());
    CScriptEditorDoc* document = fixture.documents.OpenDocumentFile(path, false);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->Text(), text);
    EXPECT_TRUE(prompts.Records().empty());
    // Saved again, the same bytes.
    ASSERT_TRUE(document->OnSaveDocument());
    EXPECT_EQ(QByteArray::fromStdString(orvia::test::readFile(path.toStdString())), bytes);
}

TEST(MacroFileForm, AMissingFileGivesAnEmptyDocumentWithItsPath)
{
    MacroDocumentFixture fixture;
    orvia::PromptCollector prompts;
    const QString path = fixture.Path("Missing.omx");
    CScriptEditorDoc* document = orvia::macros::OpenMacroDocument(path, true, false);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->PathName(), path);
    EXPECT_TRUE(document->Text().isEmpty());
    // Asked again, the same document; saving writes the file there.
    EXPECT_EQ(orvia::macros::OpenMacroDocument(path, true, false), document);
    document->SetText(QStringLiteral("Sub A\r\nEnd Sub\r\n"));
    ASSERT_TRUE(document->OnSaveDocument());
    EXPECT_EQ(orvia::test::readFile(path.toStdString()), "Sub A\r\nEnd Sub\r\n");
    // Not open and not to be opened: none.
    EXPECT_EQ(orvia::macros::OpenMacroDocument(fixture.Path("Other.omx"), false, false), nullptr);
}

TEST(MacroFileForm, AnUnreadablePlainFileFailsWithTheIoError)
{
    MacroDocumentFixture fixture;
    orvia::PromptCollector prompts;
    const QString path = fixture.Path("Folder.omx");
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(fixture.documents.OpenDocumentFile(path, false), nullptr);
    const QStringList texts = PromptTexts(prompts);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.front().startsWith(QStringLiteral("I/O error: 0xa001a1"))) << texts.front().toStdString();
    EXPECT_TRUE(fixture.documents.Documents().empty());
}

TEST(MacroFileForm, MacroCodeOutsideCommentLines)
{
    const struct
    {
        const char* text;
        bool code;
    } rows[] = {
        {"", false}, {"  \r\n\t\n", false}, {"' a\r\n   'b", false}, {"x = 1 ' c", true}, {"' a\r\nSub A", true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(orvia::macros::HasMacroCode(QString::fromLatin1(row.text)), row.code) << row.text;
    EXPECT_TRUE(orvia::macros::IsMacroFileName(QStringLiteral("a/b.OmX")));
    EXPECT_TRUE(orvia::macros::IsMacroFileName(QString()));
    EXPECT_FALSE(orvia::macros::IsMacroFileName(QStringLiteral("Orvia.orv")));
}

} // namespace
