/*
 * Turns Cg source text into a syntax tree by recursive descent, with one cursor moving over a
 * token list made beforehand. Control runs from the list of functions through parameters, blocks
 * and statements down to expressions, where the precedence levels hand over to unary, postfix and
 * primary forms. Nodes are owned through unique pointers and passed upwards, so an exception frees
 * the partial tree. The cursor and the depth counter are the shared state; lookahead leaves the
 * cursor alone. Calls and names are not resolved here, and operand types are not matched.
 */
#include "platform/cg/CgParser.h"

#include "platform/cg/CgDiagnostic.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

// Words that cannot name a function, parameter or variable and cannot stand as an operand. Type
// names are not listed, because parseCgTypeName() recognises those. "true" and "false" are in the
// set, so primary() has to test for them before it consults it.
const std::set<std::string>& reservedWords() {
    static const std::set<std::string> words = {
        "in",     "out",           "inout",  "uniform",  "const",    "return",    "if",
        "else",   "discard",       "true",   "false",    "for",      "while",     "do",
        "struct", "typedef",       "switch", "break",    "continue", "static",    "goto",
        "case",   "default",       "extern", "packed",   "register", "interface", "technique",
        "pass",   "sampler_state", "asm",    "volatile", "inline",   "shared",    "varying"};
    return words;
}

// These get an error that names the word, both at the start of a statement and at the start of a
// top-level item. A word added here belongs in reservedWords() as well, or it could still be
// declared as a name.
const std::set<std::string>& unsupportedStatements() {
    static const std::set<std::string> words = {"for",     "while",    "do",   "switch",
                                                "break",   "continue", "goto", "struct",
                                                "typedef", "static",   "asm"};
    return words;
}

std::string upper(std::string s) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Holds a single parse and owns its tokens. Since tokens_ does not change after construction, the
// references that peek() and next() return stay valid while the cursor moves on; many methods keep
// one for node positions and messages.
class Parser {
public:
    explicit Parser(std::vector<CgToken> tokens) : tokens_(std::move(tokens)) {}

    // Reads functions until the End token, so a text without tokens gives a tree with no functions
    // and no error here. Each round consumes a whole function or throws, which is why the loop
    // finishes.
    CgProgramAst program() {
        CgProgramAst ast;
        while (peek().kind != CgTokenKind::End) {
            ast.functions.push_back(function());
        }
        return ast;
    }

private:
    // Depth guard for the recursive descent.
    class Nest {
    public:
        // Counts one level for as long as the guard lives. The limit is not a count of brackets: a
        // pair of parentheses passes through primary, assignment, seven calls of binary and unary,
        // ten levels in all. A plain expression statement in a function body reaches level 12, so
        // 78 nested pairs give 792 and pass, while 79 give 802 and exceed 800.
        Nest(Parser& p, const CgToken& at) : p_(p) {
            if (++p_.depth_ > CgParser::kMaxDepth) {
                // A constructor that throws runs no destructor, so the counter stays raised. That
                // has no effect, because nothing in the parser catches the exception and the parse
                // ends.
                throw CgCompileError(at.line, at.column, "nesting is too deep");
            }
        }
        ~Nest() { --p_.depth_; }
        // A copy would lower the counter twice for one increment.
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

    private:
        Parser& p_;
    };

    // Looks ahead without consuming. The index is held at the last token, so looking past the end
    // yields End again. This needs a list that is not empty and ends with End: size() - 1 would
    // wrap around for an empty one.
    const CgToken& peek(std::size_t ahead = 0) const {
        std::size_t i = std::min(pos_ + ahead, tokens_.size() - 1);
        return tokens_[i];
    }
    // Consumes a token but stays on the last one, so End can be read repeatedly and pos_ remains a
    // valid index.
    const CgToken& next() {
        const CgToken& t = tokens_[pos_];
        if (pos_ + 1 < tokens_.size()) {
            ++pos_;
        }
        return t;
    }
    bool isPunct(const char* p, std::size_t ahead = 0) const {
        const CgToken& t = peek(ahead);
        return t.kind == CgTokenKind::Punct && t.text == p;
    }
    bool isWord(const char* w, std::size_t ahead = 0) const {
        const CgToken& t = peek(ahead);
        return t.kind == CgTokenKind::Identifier && t.text == w;
    }
    // The attribute lets primary() end in a call of fail() without returning a value.
    [[noreturn]] void fail(const CgToken& t, const std::string& message) const {
        throw CgCompileError(t.line, t.column, message);
    }
    static std::string describe(const CgToken& t) {
        if (t.kind == CgTokenKind::End) {
            return "the end of the text";
        }
        return "'" + t.text + "'";
    }
    void expect(const char* p) {
        if (!isPunct(p)) {
            fail(peek(), std::string("expected '") + p + "' but found " + describe(peek()));
        }
        next();
    }

    // A type word at the current token, or false. Types outside the subset are errors.
    bool tryType(CgType& type, std::size_t ahead = 0) const {
        const CgToken& t = peek(ahead);
        if (t.kind != CgTokenKind::Identifier) {
            return false;
        }
        bool unsupported = false;
        if (parseCgTypeName(t.text, type, unsupported)) {
            return true;
        }
        // A known type outside the subset throws even when the caller is just probing, so a false
        // result means the word is no type at all. The type argument is to be used after a true
        // result.
        if (unsupported) {
            fail(t, "type '" + t.text + "' is outside the supported Cg subset");
        }
        return false;
    }

    // Void passes as a type here because a function may return it; param(), declaration() and
    // primary() refuse it themselves.
    CgType type() {
        CgType t;
        if (!tryType(t)) {
            fail(peek(), "expected a type but found " + describe(peek()));
        }
        next();
        return t;
    }

    // The caller passes the noun for the message, as in "expected a variable name but found '='".
    // Type names are refused too, because statement() and primary() read a leading type word as a
    // declaration or a constructor and could not reach a variable of that name.
    std::string identifier(const char* what) {
        const CgToken& t = peek();
        if (t.kind != CgTokenKind::Identifier) {
            fail(t, std::string("expected ") + what + " but found " + describe(t));
        }
        CgType dummy;
        bool unsupported = false;
        if (reservedWords().count(t.text) != 0 || parseCgTypeName(t.text, dummy, unsupported)) {
            fail(t, "'" + t.text + "' is a reserved word and cannot be used as a name");
        }
        next();
        return t.text;
    }

    // Returns the semantic in upper case, so "position" and "POSITION" come out the same. Any
    // identifier is accepted; whether it is a known semantic is not tested here.
    std::string semantic() {
        const CgToken& t = peek();
        if (t.kind != CgTokenKind::Identifier) {
            fail(t, "expected a semantic but found " + describe(t));
        }
        next();
        if (isPunct("<")) {
            fail(peek(), "annotations are outside the supported Cg subset");
        }
        return upper(t.text);
    }

    CgFunction function() {
        const CgToken& start = peek();
        // These checks come before type() for the sake of their messages: "uniform float4 c;"
        // would otherwise fail as a missing type.
        if (start.kind == CgTokenKind::Identifier) {
            if (unsupportedStatements().count(start.text) != 0) {
                fail(start, "'" + start.text + "' is outside the supported Cg subset");
            }
            if (start.text == "uniform" || start.text == "const" || start.text == "extern") {
                fail(start, "global variables are outside the supported Cg subset; declare "
                            "uniform parameters of the entry function");
            }
        }
        CgFunction f;
        f.line = start.line;
        f.column = start.column;
        f.returnType = type();
        f.name = identifier("a function name");
        // A global such as "float4 c;" reads like a function up to its name, and the missing '('
        // is what tells the two apart.
        if (!isPunct("(")) {
            fail(peek(), "global variables are outside the supported Cg subset; expected '(' "
                         "after '" +
                             f.name + "'");
        }
        next();
        // "f(void)" means the same as "f()". Both tokens are checked, so "f(void x)" goes on to
        // param() and is refused there.
        if (isWord("void") && isPunct(")", 1)) {
            next();
        }
        if (!isPunct(")")) {
            // A comma commits the loop to another parameter: "f(float a,)" fails in param(),
            // because ')' is not a type.
            while (true) {
                f.params.push_back(param());
                if (isPunct(",")) {
                    next();
                    continue;
                }
                break;
            }
        }
        expect(")");
        if (isPunct(":")) {
            next();
            f.returnSemantic = semantic();
        }
        if (isPunct(";")) {
            fail(peek(), "function declarations without a body are outside the supported "
                         "Cg subset");
        }
        f.body = block();
        return f;
    }

    CgParam param() {
        CgParam p;
        const CgToken& start = peek();
        p.line = start.line;
        p.column = start.column;
        bool qualified = false;
        // Looping lets a second qualifier, as in "in uniform float x", get its own message. When
        // none is written, p.qualifier keeps the default from CgParam.
        while (true) {
            CgQualifier q;
            if (isWord("in")) {
                q = CgQualifier::In;
            } else if (isWord("out")) {
                q = CgQualifier::Out;
            } else if (isWord("inout")) {
                q = CgQualifier::InOut;
            } else if (isWord("uniform")) {
                q = CgQualifier::Uniform;
            } else if (isWord("const")) {
                fail(peek(), "'const' parameters are outside the supported Cg subset");
            } else {
                break;
            }
            if (qualified) {
                fail(peek(), "a parameter takes one qualifier of in, out, inout and uniform");
            }
            qualified = true;
            p.qualifier = q;
            next();
        }
        p.type = type();
        if (p.type.isVoid()) {
            fail(start, "a parameter cannot be void");
        }
        // The record ends up with the position of the name, not of the qualifier or type; the void
        // error above still points at the start.
        p.line = peek().line;
        p.column = peek().column;
        p.name = identifier("a parameter name");
        if (isPunct("[")) {
            fail(peek(), "arrays are outside the supported Cg subset");
        }
        if (isPunct(":")) {
            next();
            p.semantic = semantic();
        }
        if (isPunct("=")) {
            fail(peek(), "default parameter values are outside the supported Cg subset");
        }
        return p;
    }

    // Serves for nested blocks and for function bodies, so a function's body is a Block node with
    // its statements in source order.
    std::unique_ptr<CgStmt> block() {
        Nest nest(*this, peek());
        auto s = std::make_unique<CgStmt>();
        s->kind = CgStmtKind::Block;
        s->line = peek().line;
        s->column = peek().column;
        expect("{");
        while (!isPunct("}")) {
            // statement() would fail at End too, but with a message about a missing expression;
            // this one names the brace.
            if (peek().kind == CgTokenKind::End) {
                fail(peek(), "expected '}' but found the end of the text");
            }
            statement(s->body);
        }
        next();
        return s;
    }

    // Appends one statement (a declaration of several names appends several).
    void statement(std::vector<std::unique_ptr<CgStmt>>& out) {
        // The guard lives while nested branches are parsed, so each "else if" of a chain costs
        // another level although the source looks flat.
        Nest nest(*this, peek());
        const CgToken& t = peek();
        auto s = std::make_unique<CgStmt>();
        s->line = t.line;
        s->column = t.column;
        if (isPunct("{")) {
            out.push_back(block());
            return;
        }
        if (isPunct(";")) {
            next();
            s->kind = CgStmtKind::Empty;
            out.push_back(std::move(s));
            return;
        }
        // The order matters: keywords are tested first, then declarations, and whatever remains is
        // parsed as an expression statement.
        if (t.kind == CgTokenKind::Identifier) {
            if (unsupportedStatements().count(t.text) != 0) {
                fail(t, "'" + t.text + "' is outside the supported Cg subset");
            }
            if (t.text == "return") {
                next();
                s->kind = CgStmtKind::Return;
                // "return;" leaves expr null. Whether that suits the function's return type is not
                // checked here.
                if (!isPunct(";")) {
                    s->expr = expression();
                }
                expect(";");
                out.push_back(std::move(s));
                return;
            }
            if (t.text == "discard") {
                next();
                s->kind = CgStmtKind::Discard;
                expect(";");
                out.push_back(std::move(s));
                return;
            }
            if (t.text == "if") {
                next();
                s->kind = CgStmtKind::If;
                expect("(");
                s->expr = expression();
                expect(")");
                // The body of an If has two entries, the branch for true and the else branch,
                // which is null when absent. An else goes to the nearest if, because the inner
                // call consumes it first: in "if (a) if (b) x = 1; else x = 2;" it belongs to b.
                std::vector<std::unique_ptr<CgStmt>> branch;
                subStatement(branch);
                s->body.push_back(std::move(branch[0]));
                if (isWord("else")) {
                    next();
                    std::vector<std::unique_ptr<CgStmt>> other;
                    subStatement(other);
                    s->body.push_back(std::move(other[0]));
                } else {
                    s->body.push_back(nullptr);
                }
                out.push_back(std::move(s));
                return;
            }
            if (t.text == "else") {
                fail(t, "'else' without 'if'");
            }
            if (t.text == "uniform" || t.text == "in" || t.text == "out" || t.text == "inout") {
                fail(t, "'" + t.text + "' applies to parameters only");
            }
            CgType declType;
            bool isConst = false;
            if (isWord("const")) {
                isConst = true;
                next();
            }
            // A type word followed by '(' is a constructor, as in "float3(1, 2, 3);", and takes
            // the expression path. t still refers to the first token, "const" if there was one, so
            // the void error of declaration() points there.
            if (tryType(declType) && !isPunct("(", 1)) {
                next();
                declaration(out, declType, isConst, t);
                return;
            }
            if (isConst) {
                fail(peek(), "expected a type after 'const' but found " + describe(peek()));
            }
        }
        s->kind = CgStmtKind::Expression;
        s->expr = expression();
        expect(";");
        out.push_back(std::move(s));
    }

    // The branch of an if: one statement; a declaration there is wrapped in a block.
    void subStatement(std::vector<std::unique_ptr<CgStmt>>& out) {
        // One statement can yield several nodes: "if (c) float a = 1, b = 2;" gives two. The
        // callers take just the first entry of out, so they are gathered in one block. Every path
        // of statement() that returns has appended a node, so list[0] exists.
        std::vector<std::unique_ptr<CgStmt>> list;
        statement(list);
        if (list.size() == 1 && list[0]->kind != CgStmtKind::Declare) {
            out.push_back(std::move(list[0]));
            return;
        }
        auto b = std::make_unique<CgStmt>();
        b->kind = CgStmtKind::Block;
        b->line = list[0]->line;
        b->column = list[0]->column;
        b->body = std::move(list);
        out.push_back(std::move(b));
    }

    // Appends one Declare node for each name, with its own copy of the type and the const flag, so
    // "const float a = 1, b = 2;" becomes two independent nodes.
    void declaration(std::vector<std::unique_ptr<CgStmt>>& out, const CgType& declType,
                     bool isConst, const CgToken& start) {
        if (declType.isVoid()) {
            fail(start, "a variable cannot be void");
        }
        while (true) {
            auto s = std::make_unique<CgStmt>();
            s->kind = CgStmtKind::Declare;
            s->line = peek().line;
            s->column = peek().column;
            s->declType = declType;
            s->isConst = isConst;
            s->name = identifier("a variable name");
            if (isPunct("[")) {
                fail(peek(), "arrays are outside the supported Cg subset");
            }
            if (isPunct(":")) {
                fail(peek(), "semantics on local variables are outside the supported Cg subset");
            }
            if (isPunct("=")) {
                next();
                // A comma after the initialiser starts the next name, so this calls assignment();
                // expression() would refuse the comma.
                s->expr = assignment();
            }
            out.push_back(std::move(s));
            if (isPunct(",")) {
                next();
                continue;
            }
            break;
        }
        expect(";");
    }

    // All expression nodes are made here, which gives each a source position. The kind decides
    // which further fields the caller fills in.
    std::unique_ptr<CgExpr> make(CgExprKind kind, const CgToken& at, std::string text = {}) {
        auto e = std::make_unique<CgExpr>();
        e->kind = kind;
        e->line = at.line;
        e->column = at.column;
        e->text = std::move(text);
        return e;
    }

    // For places that hold exactly one expression, such as conditions, parentheses and index
    // brackets. Lists separated by commas call assignment() directly.
    std::unique_ptr<CgExpr> expression() {
        auto e = assignment();
        if (isPunct(",")) {
            fail(peek(), "the comma operator is outside the supported Cg subset");
        }
        return e;
    }

    // Groups to the right through the recursive call: "a = b = c" becomes a = (b = c). A compound
    // operator is not expanded; "a += b" is an Assign node with the text "+=". The left side may
    // be any conditional expression, so the tree alone does not prove that it can be assigned to.
    std::unique_ptr<CgExpr> assignment() {
        Nest nest(*this, peek());
        auto lhs = conditional();
        const CgToken& t = peek();
        if (t.kind == CgTokenKind::Punct && (t.text == "=" || t.text == "+=" || t.text == "-=" ||
                                             t.text == "*=" || t.text == "/=")) {
            next();
            auto e = make(CgExprKind::Assign, t, t.text);
            e->args.push_back(std::move(lhs));
            e->args.push_back(assignment());
            return e;
        }
        if (t.kind == CgTokenKind::Punct && t.text == "%=") {
            fail(t, "operator '%=' is outside the supported Cg subset");
        }
        return lhs;
    }

    // The arguments are the condition, the value for true and the value for false, in that order.
    // The last arm goes through assignment(), so "a ? b : c ? d : e" groups as a ? b : (c ? d :
    // e).
    std::unique_ptr<CgExpr> conditional() {
        auto c = binary(0);
        if (isPunct("?")) {
            const CgToken& t = next();
            auto e = make(CgExprKind::Conditional, t);
            e->args.push_back(std::move(c));
            e->args.push_back(assignment());
            expect(":");
            e->args.push_back(assignment());
            return e;
        }
        return c;
    }

    // Binary operators by precedence level, lowest first.
    static int levelOf(const CgToken& t) {
        if (t.kind != CgTokenKind::Punct) {
            return -1;
        }
        const std::string& p = t.text;
        if (p == "||")
            return 0;
        if (p == "&&")
            return 1;
        if (p == "==" || p == "!=")
            return 2;
        if (p == "<" || p == ">" || p == "<=" || p == ">=")
            return 3;
        if (p == "+" || p == "-")
            return 4;
        if (p == "*" || p == "/")
            return 5;
        // No level that loops in binary() equals -1, so such a token ends all the loops and is
        // left for the caller. A new highest level also needs the 5 in binary() raised.
        return -1;
    }

    // Each level takes its operands from the next higher one, and level 6 hands over to unary().
    // In "a + b * c", level 4 takes a, sees '+' and gets its right operand from level 5, which
    // gathers b * c.
    std::unique_ptr<CgExpr> binary(int level) {
        Nest nest(*this, peek());
        if (level > 5) {
            return unary();
        }
        auto lhs = binary(level + 1);
        int chain = 0;
        while (true) {
            const CgToken& t = peek();
            // These operators have no level, so without this test they would end the loops and
            // surface as a missing ';' or ')'.
            if (t.kind == CgTokenKind::Punct &&
                (t.text == "%" || t.text == "&" || t.text == "|" || t.text == "^" ||
                 t.text == "<<" || t.text == ">>")) {
                fail(t, "operator '" + t.text + "' is outside the supported Cg subset");
            }
            if (levelOf(t) != level) {
                return lhs;
            }
            // The loop groups to the left, "a - b - c" as (a - b) - c, so each operator deepens
            // the tree without recursion here; destroying the nested nodes does recurse. The chain
            // is therefore counted on top of depth_. In a plain statement level 4 runs at depth 8,
            // so 792 '+' operators pass and the next is refused.
            if (depth_ + ++chain > CgParser::kMaxDepth) {
                fail(t, "expression is too long");
            }
            next();
            auto e = make(CgExprKind::Binary, t, t.text);
            e->args.push_back(std::move(lhs));
            e->args.push_back(binary(level + 1));
            lhs = std::move(e);
        }
    }

    // Prefix operators nest by recursion, so "-!a" applies '-' to "!a". They bind tighter than
    // binary operators and looser than suffixes: "-v.x" negates v.x.
    std::unique_ptr<CgExpr> unary() {
        Nest nest(*this, peek());
        const CgToken& t = peek();
        if (t.kind == CgTokenKind::Punct) {
            if (t.text == "-" || t.text == "+" || t.text == "!") {
                next();
                auto e = make(CgExprKind::Unary, t, t.text);
                e->args.push_back(unary());
                return e;
            }
            if (t.text == "++" || t.text == "--" || t.text == "~") {
                fail(t, "operator '" + t.text + "' is outside the supported Cg subset");
            }
        }
        return postfix();
    }

    // Wraps the operand in one node per suffix, from left to right, so "m[0].xyz" is a Member node
    // whose argument is an Index node.
    std::unique_ptr<CgExpr> postfix() {
        auto e = primary();
        int chain = 0;
        while (true) {
            const CgToken& t = peek();
            // Suffixes deepen the tree in a flat loop as well, so they are limited in the same way
            // as the chains in binary().
            if ((isPunct(".") || isPunct("[")) && depth_ + ++chain > CgParser::kMaxDepth) {
                fail(t, "expression is too long");
            }
            if (isPunct(".")) {
                next();
                const CgToken& m = peek();
                if (m.kind != CgTokenKind::Identifier) {
                    fail(m, "expected a component name after '.' but found " + describe(m));
                }
                next();
                auto member = make(CgExprKind::Member, t, m.text);
                // The new node takes the position of its operand, so for "color.rgb" it is that of
                // color and not of the dot. The copy must come before the move below, which leaves
                // e null.
                member->line = e->line;
                member->column = e->column;
                member->args.push_back(std::move(e));
                e = std::move(member);
            } else if (isPunct("[")) {
                next();
                auto index = make(CgExprKind::Index, t);
                index->line = e->line;
                index->column = e->column;
                index->args.push_back(std::move(e));
                index->args.push_back(expression());
                expect("]");
                e = std::move(index);
            } else if (isPunct("++") || isPunct("--")) {
                fail(t, "operator '" + t.text + "' is outside the supported Cg subset");
            } else {
                return e;
            }
        }
    }

    // Shared by calls and constructors. Arguments keep their source order, and "f()" adds none.
    void arguments(CgExpr& call) {
        expect("(");
        if (!isPunct(")")) {
            while (true) {
                call.args.push_back(assignment());
                if (isPunct(",")) {
                    next();
                    continue;
                }
                break;
            }
        }
        expect(")");
    }

    std::unique_ptr<CgExpr> primary() {
        Nest nest(*this, peek());
        const CgToken& t = peek();
        switch (t.kind) {
        case CgTokenKind::Integer:
        case CgTokenKind::Float: {
            next();
            auto e = make(CgExprKind::Literal, t, t.text);
            // A literal gets its type while parsing. Its text is kept as the token has it and is
            // not converted to a number.
            e->type = CgType::makeScalar(t.kind == CgTokenKind::Integer ? CgScalar::Int
                                                                        : CgScalar::Float);
            return e;
        }
        case CgTokenKind::Identifier: {
            if (t.text == "true" || t.text == "false") {
                next();
                auto e = make(CgExprKind::Literal, t, t.text);
                e->type = CgType::makeScalar(CgScalar::Bool);
                return e;
            }
            CgType ctor;
            // Types are tested before reserved words and names, so a type word in an operand
            // commits to a constructor call and "float3 + a" is refused.
            if (tryType(ctor)) {
                next();
                if (!isPunct("(")) {
                    fail(peek(),
                         "expected '(' after type '" + t.text + "' but found " + describe(peek()));
                }
                if (ctor.isVoid() || ctor.isSampler()) {
                    fail(t, "type '" + t.text + "' has no constructor");
                }
                auto e = make(CgExprKind::Construct, t, t.text);
                e->constructType = ctor;
                arguments(*e);
                return e;
            }
            if (reservedWords().count(t.text) != 0) {
                fail(t, "unexpected '" + t.text + "' in an expression");
            }
            next();
            // The '(' alone tells a call from a name; whether such a function or variable exists
            // is left open.
            if (isPunct("(")) {
                auto e = make(CgExprKind::Call, t, t.text);
                arguments(*e);
                return e;
            }
            return make(CgExprKind::Name, t, t.text);
        }
        case CgTokenKind::Punct:
            if (t.text == "(") {
                CgType cast;
                // A cast shows as a type and a ')' right after the '('. In "(float3(1, 2, 3))" the
                // token after the type is '(', so it passes as a constructor in parentheses.
                if (tryType(cast, 1) && isPunct(")", 2)) {
                    fail(t, "casts are outside the supported Cg subset; use a constructor");
                }
                next();
                // Parentheses leave no node behind. The shape of the tree carries the grouping, so
                // code that prints expressions must put in its own.
                auto e = expression();
                expect(")");
                return e;
            }
            if (t.text == "{") {
                fail(t, "initialiser lists are outside the supported Cg subset");
            }
            break;
        case CgTokenKind::End:
            break;
        }
        // Reached for End and for punctuation that starts no operand, such as the ')' in "a + )".
        fail(t, "expected an expression but found " + describe(t));
    }

    std::vector<CgToken> tokens_;
    std::size_t pos_ = 0;
    // Levels now open, changed by Nest alone; binary() and postfix() read it to limit their
    // chains.
    int depth_ = 0;
};

} // namespace

// The whole text is split into tokens before parsing starts, and the temporary parser is gone when
// the tree is returned.
CgProgramAst CgParser::parse(const std::string& source) {
    return Parser(CgLexer::tokenize(source)).program();
}
