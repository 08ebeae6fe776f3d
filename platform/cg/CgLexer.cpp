/*
 * Splits program text into tokens in one forward pass. Scanner skips blanks and comments, notes
 * the position, then picks a scanning method by the next character; the scanners consume text
 * through advance(), which keeps line and column in step with the offset. Numbers stay text in
 * their token, and cgIntegerValue() gives the value of an integer one when it is needed. The first
 * error throws, so no partial list is returned.
 */
#include "platform/cg/CgLexer.h"

#include "platform/cg/CgDiagnostic.h"

#include <cctype>
#include <cstdlib>

namespace {

// The cast matters: passing a negative char to the character functions is undefined, and bytes
// above 127 are negative where char is signed.
bool isIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool isIdentChar(char c) {
    return isIdentStart(c) || std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Operators of two characters, tried before single characters.
const char* const kTwoCharOps[] = {
    "+=", "-=", "*=", "/=", "==", "!=", "<=", ">=", "&&", "||", "++", "--", "%=", "<<", ">>", "::"};
// The closing zero of the string ends the search in scanPunct().
const char kSingleOps[] = "+-*/%=<>!?:;,.(){}[]&|^~";

class Scanner {
public:
    explicit Scanner(const std::string& s) : src_(s) {}

    std::vector<CgToken> run() {
        std::vector<CgToken> out;
        while (true) {
            skipSpaceAndComments();
            CgToken t;
            // Taken after the skipping, so the token points to its own first character and not to
            // the blanks before it. The End token gets the position where the text stops.
            t.line = line_;
            t.column = column_;
            if (pos_ >= src_.size()) {
                t.kind = CgTokenKind::End;
                out.push_back(t);
                return out;
            }
            char c = src_[pos_];
            if (isIdentStart(c)) {
                t.kind = CgTokenKind::Identifier;
                while (pos_ < src_.size() && isIdentChar(src_[pos_])) {
                    t.text += advance();
                }
            } else if (isDigit(c) ||
                       (c == '.' && pos_ + 1 < src_.size() && isDigit(src_[pos_ + 1]))) {
                scanNumber(t);
            } else if (c == '#') {
                throw CgCompileError(line_, column_, "preprocessor directives are not supported");
            } else {
                scanPunct(t);
            }
            out.push_back(t);
        }
    }

private:
    // Gives a zero character past the end, which matches no digit, letter or operator, so the
    // scanners can look ahead without testing bounds.
    char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < src_.size() ? src_[pos_ + ahead] : '\0';
    }

    // Must not be called at the end of the text, since it reads without a test. Only a newline
    // starts a new line; a carriage return or tab counts as one column.
    char advance() {
        char c = src_[pos_++];
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
        return c;
    }

    void skipSpaceAndComments() {
        while (pos_ < src_.size()) {
            char c = src_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                advance();
            } else if (c == '/' && peek(1) == '/') {
                while (pos_ < src_.size() && src_[pos_] != '\n') {
                    advance();
                }
            } else if (c == '/' && peek(1) == '*') {
                // Kept so that an unterminated comment is reported where it opens and not at the
                // end of the text.
                int startLine = line_;
                int startColumn = column_;
                advance();
                advance();
                while (true) {
                    if (pos_ >= src_.size()) {
                        throw CgCompileError(startLine, startColumn, "unterminated comment");
                    }
                    if (src_[pos_] == '*' && peek(1) == '/') {
                        advance();
                        advance();
                        break;
                    }
                    advance();
                }
            } else {
                return;
            }
        }
    }

    // Collects the digits as written and decides between integer and float by what it meets: a
    // dot, an exponent or a suffix makes it a float.
    void scanNumber(CgToken& t) {
        bool isFloat = false;
        // Tried first, because the decimal path would stop after the 0. An f is a digit here, so
        // 0x1F is the integer 31 and not a float.
        if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
            t.text += advance();
            t.text += advance();
            if (std::isxdigit(static_cast<unsigned char>(peek())) == 0) {
                throw CgCompileError(t.line, t.column, "malformed hexadecimal number");
            }
            while (std::isxdigit(static_cast<unsigned char>(peek())) != 0) {
                t.text += advance();
            }
        } else {
            while (isDigit(peek())) {
                t.text += advance();
            }
            if (peek() == '.') {
                isFloat = true;
                t.text += advance();
                while (isDigit(peek())) {
                    t.text += advance();
                }
            }
            if (peek() == 'e' || peek() == 'E') {
                // Distance from the e to the first exponent digit: 1 in "1e5", 2 in "1e-5". The
                // digit is checked before anything is consumed, so the error points to the e.
                std::size_t ahead = 1;
                if (peek(1) == '+' || peek(1) == '-') {
                    ahead = 2;
                }
                if (!isDigit(peek(ahead))) {
                    throw CgCompileError(line_, column_, "malformed exponent in number");
                }
                isFloat = true;
                for (std::size_t i = 0; i < ahead; ++i) {
                    t.text += advance();
                }
                while (isDigit(peek())) {
                    t.text += advance();
                }
            }
            if (peek() == 'f' || peek() == 'F' || peek() == 'h' || peek() == 'H') {
                isFloat = true;
                advance(); // the suffix says float; GLSL 1.20 has no suffixes
            }
        }
        // Refuses a number that runs into a letter, digit or underscore, such as "3abc", which
        // would otherwise split into a number and a name.
        if (isIdentChar(peek())) {
            throw CgCompileError(line_, column_,
                                 std::string("unexpected character '") + peek() + "' after number");
        }
        t.kind = isFloat ? CgTokenKind::Float : CgTokenKind::Integer;
    }

    void scanPunct(CgToken& t) {
        t.kind = CgTokenKind::Punct;
        // The longer operators must win, or "<=" would become "<" and "=". By the same rule "+++"
        // gives "++" and then "+".
        for (const char* op : kTwoCharOps) {
            if (peek() == op[0] && peek(1) == op[1]) {
                t.text += advance();
                t.text += advance();
                return;
            }
        }
        char c = peek();
        for (const char* p = kSingleOps; *p != '\0'; ++p) {
            if (*p == c) {
                t.text += advance();
                return;
            }
        }
        // Printable ASCII is shown in quotes; other bytes appear as a number, for example 195 for
        // the byte 0xC3, so the message itself stays readable.
        unsigned char u = static_cast<unsigned char>(c);
        std::string shown = (u >= 0x20 && u < 0x7f)
                                ? std::string("'") + c + "'"
                                : "with code " + std::to_string(static_cast<int>(u));
        throw CgCompileError(line_, column_, "unexpected character " + shown);
    }

    const std::string& src_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

} // namespace

long long cgIntegerValue(const std::string& text) {
    // The prefix is skipped by hand and the base given outright, so "0x1F" is read as "1F" in base
    // 16 and "010" as 10. Needs a token's text: no sign and no suffix.
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    return std::strtoll(text.c_str() + (hex ? 2 : 0), nullptr, hex ? 16 : 10);
}

std::vector<CgToken> CgLexer::tokenize(const std::string& source) {
    // Checked before scanning. The limit also keeps the int line and column counters far from
    // overflow.
    if (source.size() > kMaxSourceSize) {
        throw CgCompileError(1, 1, "program text is too long");
    }
    return Scanner(source).run();
}
