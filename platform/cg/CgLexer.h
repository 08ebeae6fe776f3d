// The tokenizer of the Cg subset: identifiers (keywords are identifiers to the parser),
// integer and floating-point numbers (with an optional f or h suffix), operators and
// punctuation. Line and block comments are skipped. Preprocessor lines and characters outside
// the language are errors.
#pragma once

#include <string>
#include <vector>

enum class CgTokenKind { Identifier, Integer, Float, Punct, End };

struct CgToken {
    CgTokenKind kind = CgTokenKind::End;
    std::string text; // identifier, operator, or the number as written
    int line = 1;
    int column = 1;
};

class CgLexer {
public:
    // Longest accepted text, in bytes; longer texts are refused with an error at 1:1.
    static constexpr std::size_t kMaxSourceSize = 1 << 20;

    // The tokens of the text, ending with one End token. Throws CgCompileError at the first
    // malformed token.
    static std::vector<CgToken> tokenize(const std::string& source);
};

// The value of an integer token: hexadecimal after "0x", decimal otherwise (a leading zero
// does not make it octal). Values beyond the 64-bit range saturate; overflow sets errno.
long long cgIntegerValue(const std::string& text);
