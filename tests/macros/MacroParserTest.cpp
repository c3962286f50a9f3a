// The macro text parsed into the catalogue: a macro's elements and their
// spans, header lines out of order, procedures that are not macros,
// global declarations, a Sub without its end line, and the document's
// bookkeeping.

#include "macros/MacroDocumentSupport.h"
#include "macros/library/MacroLibrary.h"
#include "macros/state/MacroCodes.h"
#include "macros/grammar/MacroLineScanner.h"

#include <regex.h>

#include <gtest/gtest.h>

namespace {

using orvia::macros::CMacroLibrary;
using orvia::macros::CProcedureData;
using orvia::macros::CProcedureElement;
using orvia::test::CRecordingCatalogueOwner;
using orvia::test::MacroDocumentFixture;

struct ParserSpan
{
    int32_t firstLine;
    int32_t lineCount;
    int32_t offset;
    int32_t length;
};

void ExpectSpan(const CProcedureData& procedure, const char* name, ParserSpan span)
{
    const CProcedureElement* element = procedure.FindElement(QString::fromLatin1(name));
    ASSERT_NE(element, nullptr) << name;
    EXPECT_EQ(element->firstLine, span.firstLine) << name;
    EXPECT_EQ(element->lineCount, span.lineCount) << name;
    EXPECT_EQ(element->offset, span.offset) << name;
    EXPECT_EQ(element->length, span.length) << name;
}

QString ElementText(const CProcedureData& procedure, const char* name)
{
    const CProcedureElement* element = procedure.FindElement(QString::fromLatin1(name));
    return element ? element->Text() : QStringLiteral("<none>");
}

TEST(MacroParser, AMacroWithItsHeaderLines)
{
    MacroDocumentFixture fixture;
    CRecordingCatalogueOwner owner;
    CMacroLibrary library(&owner);
    const QString text = QStringLiteral("Sub Hello\r\n'DESC:one\r\n'DESC:two\r\n'ICON: GREEN \r\n'HKEY:Ctrl+F5\r\n"
                                        "Orvia.Status = \"a\"\r\nOrvia.Status = \"b\"\r\nEnd Sub\r\n");
    auto* document = fixture.NewDocument(text);
    ASSERT_EQ(library.LoadMacroElements(document), 0);
    ASSERT_EQ(library.Procedures().size(), 1u);
    const CProcedureData& hello = *library.Procedures().front();
    EXPECT_EQ(ElementText(hello, "SUB0"), QStringLiteral("Hello"));
    EXPECT_EQ(ElementText(hello, "DESC"), QStringLiteral("one\r\ntwo\r\n"));
    EXPECT_EQ(ElementText(hello, "ICON"), QStringLiteral("GREEN"));
    EXPECT_EQ(hello.HotKey(), 0x20074u);
    EXPECT_EQ(ElementText(hello, "CODE"), QStringLiteral("Orvia.Status = \"a\"\r\nOrvia.Status = \"b\"\r\n"));
    const int32_t desc = static_cast<int32_t>(text.indexOf(QStringLiteral("'DESC")));
    const int32_t icon = static_cast<int32_t>(text.indexOf(QStringLiteral("'ICON")));
    const int32_t hotKey = static_cast<int32_t>(text.indexOf(QStringLiteral("'HKEY")));
    const int32_t code = static_cast<int32_t>(text.indexOf(QStringLiteral("Orvia")));
    const int32_t end = static_cast<int32_t>(text.indexOf(QStringLiteral("End Sub")));
    ExpectSpan(hello, "SUB0", {0, 8, 0, static_cast<int32_t>(text.size())});
    ExpectSpan(hello, "NAME", {0, 1, 0, desc});
    ExpectSpan(hello, "DESC", {1, 2, desc, icon - desc});
    ExpectSpan(hello, "ICON", {3, 1, icon, hotKey - icon});
    ExpectSpan(hello, "HKEY", {4, 1, hotKey, code - hotKey});
    ExpectSpan(hello, "CODE", {5, 2, code, end - code});
    EXPECT_EQ(document->Data().textLength, text.size());
    EXPECT_EQ(document->Data().trailing, 0);
    EXPECT_EQ(document->Data().lastLine, 8);
}

TEST(MacroParser, HeaderLinesOutOfOrderStayInTheCode)
{
    MacroDocumentFixture fixture;
    CRecordingCatalogueOwner owner;
    CMacroLibrary library(&owner);
    auto* document = fixture.NewDocument(
        QStringLiteral("Sub Hello\r\n'HKEY:Ctrl+F5\r\n'ICON:GREEN\r\nOrvia.Status = \"a\"\r\nEnd Sub"));
    ASSERT_EQ(library.LoadMacroElements(document), 0);
    ASSERT_EQ(library.Procedures().size(), 1u);
    const CProcedureData& hello = *library.Procedures().front();
    EXPECT_EQ(hello.HotKey(), 0x20074u);
    EXPECT_EQ(ElementText(hello, "ICON"), QString());
    EXPECT_EQ(hello.FindElement(QStringLiteral("ICON"))->lineCount, 0);
    EXPECT_EQ(ElementText(hello, "CODE"), QStringLiteral("'ICON:GREEN\r\nOrvia.Status = \"a\"\r\n"));
    EXPECT_EQ(document->Data().trailing, 7);
}

TEST(MacroParser, FunctionsAndSubsWithArgumentsAreReservedAndPublicLinesDeclare)
{
    MacroDocumentFixture fixture;
    CRecordingCatalogueOwner owner;
    CMacroLibrary library(&owner);
    auto* document = fixture.NewDocument(QStringLiteral("Function Twice(a, b)\r\nTwice = a + b\r\nEnd Function\r\n"
                                                        "Sub Show(x)\r\nOrvia.Status = x\r\nEnd Sub\r\n"
                                                        "Public Sub Go\r\nEnd Sub\r\n"
                                                        "Sub Real\r\nEnd Sub\r\n"));
    ASSERT_EQ(library.LoadMacroElements(document), 0);
    EXPECT_NE(library.FindReserved(document, QStringLiteral("Twice")), nullptr);
    EXPECT_NE(library.FindReserved(document, QStringLiteral("Show")), nullptr);
    EXPECT_EQ(library.FindProcedure(document, QStringLiteral("Twice")), nullptr);
    EXPECT_EQ(library.FindProcedure(document, QStringLiteral("Show")), nullptr);
    EXPECT_NE(library.FindProcedure(document, QStringLiteral("Real")), nullptr);
    // A Public Sub line is a declaration, not a macro.
    EXPECT_EQ(library.FindProcedure(document, QStringLiteral("Go")), nullptr);
    QString declaration;
    ASSERT_EQ(library.GlobalDeclarationCount(), 1);
    ASSERT_TRUE(library.GetGlobalDeclaration(0, &declaration));
    EXPECT_EQ(declaration, QStringLiteral("Public SubGo\r\n"));
    EXPECT_TRUE(document->Data().globals);
    EXPECT_FALSE(library.GetGlobalDeclaration(1, &declaration));
    EXPECT_TRUE(declaration.isEmpty());
}

TEST(MacroParser, AClassHoldsNoMacrosAndNoGlobalsAndItsLinesStayWhenGlobalsAreWritten)
{
    MacroDocumentFixture fixture;
    CRecordingCatalogueOwner owner;
    CMacroLibrary library(&owner);
    const QString classBlock = QStringLiteral("Class Tally\r\n"
                                              "  Private mTotal\r\n"
                                              "  Public Sub Reset\r\n"
                                              "    mTotal = 0\r\n"
                                              "  End Sub\r\n"
                                              "End Class\r\n");
    const QString text = QStringLiteral("Public g\r\n") + classBlock + QStringLiteral("Sub Real\r\nEnd Sub\r\n");
    auto* document = fixture.NewDocument(text);
    ASSERT_EQ(library.LoadMacroElements(document), 0);
    EXPECT_NE(library.FindProcedure(document, QStringLiteral("Real")), nullptr);
    EXPECT_EQ(library.FindProcedure(document, QStringLiteral("Reset")), nullptr);
    ASSERT_EQ(library.GlobalDeclarationCount(), 1);
    QString declaration;
    ASSERT_TRUE(library.GetGlobalDeclaration(0, &declaration));
    EXPECT_EQ(declaration, QStringLiteral("Public g\r\n"));
    // Writing the globals back moves "Public g" to the top and leaves the class whole.
    EXPECT_EQ(orvia::macros::ReplaceGlobalDeclarationLines(text, {QStringLiteral("Public g\r\n")}),
              QStringLiteral("Public g\r\n") + classBlock + QStringLiteral("Sub Real\r\nEnd Sub\r\n"));
}

TEST(MacroParser, ADeclarationOfThreeNamesIsListedOnceForAllDocuments)
{
    MacroDocumentFixture fixture;
    CRecordingCatalogueOwner owner;
    CMacroLibrary library(&owner);
    auto* first = fixture.NewDocument(QStringLiteral("Public a, b ,c\r\n"));
    auto* second = fixture.NewDocument(QStringLiteral("public a, b ,c\r\nPublic a\r\n"));
    ASSERT_EQ(library.LoadMacroElements(first), 0);
    ASSERT_EQ(library.LoadMacroElements(second), 0);
    QStringList declarations;
    QString declaration;
    for (int index = 0; library.GetGlobalDeclaration(index, &declaration); ++index)
        declarations.append(declaration);
    EXPECT_EQ(declarations, (QStringList{QStringLiteral("Public a\r\n"), QStringLiteral("Public b\r\n"),
                                         QStringLiteral("Public c\r\n"), QStringLiteral("public a\r\n"),
                                         QStringLiteral("public b\r\n"), QStringLiteral("public c\r\n")}));
    // Each document's global procedure holds its own lines once.
    const CProcedureData* globals = nullptr;
    for (const auto& procedure : library.Procedures()) {
        if (procedure->Document() == second && procedure->IsGlobalProcedure())
            globals = procedure.get();
    }
    ASSERT_NE(globals, nullptr);
    EXPECT_EQ(globals->ElementCount(), 4u);
    EXPECT_EQ(globals->ElementAt(3)->Name(), QStringLiteral("GLOBAL03"));
}

TEST(MacroParser, ASubWithoutItsEndLineIsDroppedAndParsingStops)
{
    MacroDocumentFixture fixture;
    CRecordingCatalogueOwner owner;
    CMacroLibrary library(&owner);
    // The engine reads B whole, on its one line; the parser sees no End line
    // after it, so B is dropped and the lines after it are never parsed.
    auto* document = fixture.NewDocument(QStringLiteral("Sub A\r\nEnd Sub\r\nSub B : Orvia.Status = \"b\" : End Sub\r\n"
                                                        "Public late\r\n"));
    ASSERT_EQ(library.LoadMacroElements(document), 0) << fixture.host.host.ErrorText().toStdString();
    EXPECT_NE(library.FindProcedure(document, QStringLiteral("A")), nullptr);
    EXPECT_EQ(library.FindProcedure(document, QStringLiteral("B")), nullptr);
    EXPECT_EQ(library.GlobalDeclarationCount(), 0);
}

TEST(MacroParser, TheEngineRefusingTheTextEndsTheParse)
{
    MacroDocumentFixture fixture;
    CRecordingCatalogueOwner owner;
    CMacroLibrary library(&owner);
    auto* document = fixture.NewDocument(QStringLiteral("Sub A\r\nIf Then\r\nEnd Sub\r\n"));
    EXPECT_LT(library.LoadMacroElements(document), 0);
    EXPECT_TRUE(library.Procedures().empty());
    EXPECT_EQ(library.LoadMacroElements(nullptr), orvia::macros::kMacroBadArgument);
}

TEST(MacroLineScanner, LinesEndAtEachKindOfBreak)
{
    orvia::macros::CMacroLineScanner scanner(QStringLiteral("a\r\nb\rc\nd"));
    QStringList lines;
    for (int line = scanner.LineIndex(); line >= 0; line = scanner.NextLine())
        lines.append(scanner.Text().mid(scanner.LineOffset(), scanner.LineLength()));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("a\r\n"), QStringLiteral("b\r"), QStringLiteral("c\n"),
                                  QStringLiteral("d")}));
    EXPECT_EQ(scanner.NextLine(), -1);
    // An expression sees only its line, the break included.
    orvia::macros::CMacroLineScanner one(QStringLiteral("x 'DESC:hi\r\n'DESC:no"));
    const int index = one.AddExpression(" *'DESC:(.*)", REG_EXTENDED, 0);
    ASSERT_EQ(one.Compile(), 0);
    ASSERT_EQ(one.Match(index), 0);
    EXPECT_EQ(one.Capture(index, 1), QStringLiteral("hi\r\n"));
    EXPECT_EQ(one.Match(index + 1), -1);
    EXPECT_EQ(one.AddExpression("(", REG_EXTENDED, 0), 1);
    EXPECT_NE(one.Compile(), 0);
}

} // namespace
