/*
 * Checks how CgLexer::tokenize cuts Cg text into tokens, each with a kind, its text and a place
 * counted from 1. One long sample covers good input token by token. A table of bad inputs covers
 * the other way out, a thrown CgCompileError whose diagnostic carries the place and the message.
 */
#include "platform/cg/CgLexer.h"

#include "platform/cg/CgDiagnostic.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

TEST(CgLexer, SplitsWordsNumbersAndOperatorsWithPositions) {
    auto tokens =
        CgLexer::tokenize("float3 a = b.xyz * 2.5f; // note\n  x += .5e1h /* c */ != 0x1F");
    struct Expected {
        CgTokenKind kind;
        const char* text;
        int line;
        int column;
    };
    // Comments give no tokens but still take up columns, and number suffixes are dropped from the
    // text only: 2.5f fills columns 20 to 23, so the ';' is at 24. Hexadecimal text stays as
    // written. The list closes with an empty End token just past the last character, at column 29.
    const Expected expected[] = {
        {CgTokenKind::Identifier, "float3", 1, 1},
        {CgTokenKind::Identifier, "a", 1, 8},
        {CgTokenKind::Punct, "=", 1, 10},
        {CgTokenKind::Identifier, "b", 1, 12},
        {CgTokenKind::Punct, ".", 1, 13},
        {CgTokenKind::Identifier, "xyz", 1, 14},
        {CgTokenKind::Punct, "*", 1, 18},
        {CgTokenKind::Float, "2.5", 1, 20},
        {CgTokenKind::Punct, ";", 1, 24},
        {CgTokenKind::Identifier, "x", 2, 3},
        {CgTokenKind::Punct, "+=", 2, 5},
        {CgTokenKind::Float, ".5e1", 2, 8},
        {CgTokenKind::Punct, "!=", 2, 22},
        {CgTokenKind::Integer, "0x1F", 2, 25},
        {CgTokenKind::End, "", 2, 29},
    };
    // Asserted, as the loop would otherwise read past the end of expected when there are more
    // tokens.
    ASSERT_EQ(tokens.size(), std::size(expected));
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tokens[i].kind, expected[i].kind);
        EXPECT_EQ(tokens[i].text, expected[i].text);
        EXPECT_EQ(tokens[i].line, expected[i].line);
        EXPECT_EQ(tokens[i].column, expected[i].column);
    }
}

struct LexError {
    const char* name; // the test's name: letters, digits and '_' only
    const char* source;
    int line;
    int column;
    const char* message;
};

// Printed into the listed test names, which must not change from one build to the next.
void PrintTo(const LexError& c, std::ostream* out) {
    *out << c.name;
}

std::string lexErrorName(const ::testing::TestParamInfo<LexError>& info) {
    return info.param.name;
}

class CgLexerErrors : public ::testing::TestWithParam<LexError> {};

TEST_P(CgLexerErrors, ReportsPosition) {
    const LexError& c = GetParam();
    try {
        CgLexer::tokenize(c.source);
        // FAIL returns from the test and throws nothing, so the catch block sees only the lexer's
        // own error.
        FAIL() << "no error for " << c.source;
    } catch (const CgCompileError& e) {
        EXPECT_EQ(e.diagnostic().line, c.line);
        EXPECT_EQ(e.diagnostic().column, c.column);
        EXPECT_NE(e.diagnostic().message.find(c.message), std::string::npos)
            << e.diagnostic().message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CgLexerErrors,
    ::testing::Values(LexError{"UnexpectedCharacter", "a\n  @", 2, 3, "unexpected character '@'"},
                      LexError{"UnterminatedComment", "x /* open", 1, 3, "unterminated comment"},
                      LexError{"PreprocessorLine", "\n#include \"x\"", 2, 1, "preprocessor"},
                      LexError{"EmptyExponent", "1.0e+", 1, 4, "exponent"},
                      LexError{"LettersAfterNumber", "12abc", 1, 3, "after number"},
                      LexError{"HexWithoutDigits", "0x", 1, 1, "hexadecimal"},
                      LexError{"ControlCharacter", "a \x01", 1, 3, "code 1"}),
    lexErrorName);

} // namespace
