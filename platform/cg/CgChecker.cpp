/*
 * Walks a parsed Cg program, rejects what the supported subset does not allow, and annotates the
 * tree with types, name and call targets and conversion nodes. A first pass over the functions
 * gathers their names; a second checks each one in source order, signature before body, with
 * statements leading down into expressions. Expressions are checked bottom-up, so a node's rule
 * reads what its operands have already been given. The scope stack, the current function's index
 * and its return type are shared state that has to be set before a body is walked. The first error
 * throws CgCompileError and ends the check.
 */
#include "platform/cg/CgChecker.h"

#include "platform/cg/CgDiagnostic.h"
#include "platform/cg/CgIntrinsics.h"
#include "platform/cg/CgLexer.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace {

// What a name in scope stands for; checkName copies all three fields onto the expression that uses
// the name.
struct Symbol {
    CgType type;
    CgNameTarget target = CgNameTarget::Local;
    // False for samplers, uniforms and const variables. A plain input parameter stays true, so the
    // body may write to it.
    bool assignable = true;
};

// Accepts TEXCOORD0 to TEXCOORD7. The length test comes first, so s[8] is read only when it
// exists. A bare TEXCOORD passes too, because canonicalCgSemantic has turned it into TEXCOORD0
// before checkVarying is called.
bool isTexcoord(const std::string& s) {
    return s.size() == 9 && s.compare(0, 8, "TEXCOORD") == 0 && s[8] >= '0' && s[8] <= '7';
}

// This list and the three after it expect canonical names: COLOR would be refused, COLOR0 is
// accepted. checkVarying picks the list by stage and direction.
bool vertexInput(const std::string& s) {
    return s == "POSITION" || s == "NORMAL" || s == "COLOR0" || s == "COLOR1" || isTexcoord(s);
}
bool vertexOutput(const std::string& s) {
    return s == "POSITION" || s == "COLOR0" || s == "COLOR1" || isTexcoord(s);
}
// POSITION is not in this list, so a fragment program that declares it as an input is rejected,
// although a vertex program has to write it.
bool fragmentInput(const std::string& s) {
    return s == "COLOR0" || s == "COLOR1" || isTexcoord(s);
}
bool fragmentOutput(const std::string& s) {
    return s == "COLOR0" || s == "DEPTH";
}

// Holds the tree by reference and edits it in place, so the AST must outlive the object and must
// not be moved before run has returned. One object serves one call of run: functionNames_ is not
// cleared, so a second call would stop at the first function as defined twice.
class Checker {
public:
    Checker(CgProgramAst& ast, CgStage stage) : ast_(ast), stage_(stage) {}

    // Collects the function names before any body is checked, so that a local or parameter that
    // clashes with a function defined further down is still caught. Fills in the stage, entry
    // index and uniforms, and leaves out.ast for the caller.
    CgCheckedProgram run(const std::string& entry) {
        // One past the last index stands for "not found"; checkCall uses the same convention.
        std::size_t entryIndex = ast_.functions.size();
        for (std::size_t i = 0; i < ast_.functions.size(); ++i) {
            const CgFunction& f = ast_.functions[i];
            if (functionNames_.count(f.name) != 0) {
                fail(f.line, f.column,
                     "function '" + f.name +
                         "' is defined twice; overloading is outside the "
                         "supported Cg subset");
            }
            // checkCall looks for an intrinsic first, so a user function with such a name could
            // not be reached.
            if (findCgIntrinsic(f.name) != nullptr) {
                fail(f.line, f.column,
                     "function '" + f.name + "' has the name of a standard function");
            }
            functionNames_.insert(f.name);
            if (f.name == entry) {
                entryIndex = i;
            }
        }
        if (entryIndex == ast_.functions.size()) {
            fail(1, 1, "entry function '" + entry + "' not found");
        }
        CgCheckedProgram out;
        for (std::size_t i = 0; i < ast_.functions.size(); ++i) {
            current_ = i;
            checkFunction(ast_.functions[i], i == entryIndex, out.uniforms);
        }
        out.stage = stage_;
        out.entryIndex = entryIndex;
        return out;
    }

private:
    // Does not return, which lets callers go on after a failed test without an else, as checkName
    // does when it dereferences sym.
    [[noreturn]] void fail(int line, int column, const std::string& message) const {
        throw CgCompileError(line, column, message);
    }
    [[noreturn]] void fail(const CgExpr& e, const std::string& message) const {
        fail(e.line, e.column, message);
    }

    const char* stageName() const { return stage_ == CgStage::Vertex ? "vertex" : "fragment"; }

    // For the entry function this also rewrites semantics to canonical form in the tree and
    // appends its uniforms in declaration order. Other functions may carry neither semantics nor
    // uniform parameters.
    void checkFunction(CgFunction& f, bool isEntry, std::vector<CgUniform>& uniforms) {
        // Drops the scopes of the previous function; the single scope pushed next receives the
        // parameters.
        scopes_.clear();
        scopes_.emplace_back();
        std::set<std::string> inputs;
        std::set<std::string> outputs;
        bool hasPosition = false;
        if (f.returnType.isSampler()) {
            fail(f.line, f.column, "a function cannot return a sampler");
        }
        if (!f.returnSemantic.empty()) {
            if (!isEntry) {
                fail(f.line, f.column, "semantics apply to the entry function only");
            }
            f.returnSemantic = canonicalCgSemantic(f.returnSemantic);
        }
        // The result is handled before the parameters, so its semantic is already in outputs and
        // an out parameter that repeats it is reported as used twice.
        if (isEntry && !f.returnType.isVoid()) {
            if (f.returnSemantic.empty()) {
                fail(f.line, f.column,
                     "the result of entry function '" + f.name + "' needs a semantic");
            }
            checkVarying(f.line, f.column, f.returnType, f.returnSemantic, false, "result");
            outputs.insert(f.returnSemantic);
            hasPosition = hasPosition || f.returnSemantic == "POSITION";
        }
        for (CgParam& p : f.params) {
            if (functionNames_.count(p.name) != 0) {
                fail(p.line, p.column, "parameter '" + p.name + "' has the name of a function");
            }
            if (scopes_.back().count(p.name) != 0) {
                fail(p.line, p.column, "parameter '" + p.name + "' is declared twice");
            }
            Symbol sym;
            sym.type = p.type;
            sym.target = CgNameTarget::Parameter;
            sym.assignable = !p.type.isSampler();
            if (!isEntry) {
                if (p.qualifier == CgQualifier::Uniform) {
                    fail(p.line, p.column, "uniform parameters belong to the entry function");
                }
                if (!p.semantic.empty()) {
                    fail(p.line, p.column, "semantics apply to the entry function only");
                }
                // A sampler is not assignable, so no call could supply an argument for an out or
                // inout one.
                if (p.type.isSampler() && p.qualifier != CgQualifier::In) {
                    fail(p.line, p.column, "a sampler parameter can only be an input");
                }
            } else if (p.qualifier == CgQualifier::Uniform) {
                if (!p.semantic.empty()) {
                    fail(p.line, p.column,
                         "uniform parameter '" + p.name + "' cannot have a semantic");
                }
                sym.target = CgNameTarget::Uniform;
                sym.assignable = false;
                uniforms.push_back(CgUniform{p.name, p.type});
            } else {
                if (p.qualifier == CgQualifier::InOut) {
                    fail(p.line, p.column,
                         "inout parameters of the entry function are outside the supported Cg "
                         "subset");
                }
                if (p.type.isSampler()) {
                    fail(p.line, p.column, "sampler parameter '" + p.name + "' must be uniform");
                }
                if (p.semantic.empty()) {
                    fail(p.line, p.column, "varying parameter '" + p.name + "' needs a semantic");
                }
                // Stored in canonical form before the duplicate test, so that COLOR and COLOR0
                // count as the same semantic.
                p.semantic = canonicalCgSemantic(p.semantic);
                bool isOut = p.qualifier == CgQualifier::Out;
                checkVarying(p.line, p.column, p.type, p.semantic, !isOut, p.name);
                // Inputs and outputs are tracked apart: a vertex program may both read and write
                // POSITION, while two outputs on TEXCOORD0 are refused.
                std::set<std::string>& used = isOut ? outputs : inputs;
                if (!used.insert(p.semantic).second) {
                    fail(p.line, p.column,
                         "semantic " + p.semantic + " is used twice for " +
                             (isOut ? "outputs" : "inputs"));
                }
                hasPosition = hasPosition || (isOut && p.semantic == "POSITION");
            }
            scopes_.back()[p.name] = sym;
        }
        // checkVarying has already made sure that a POSITION output has four components, so only
        // its presence is tested here.
        if (isEntry && stage_ == CgStage::Vertex && !hasPosition) {
            fail(f.line, f.column, "a vertex program must have a POSITION output");
        }
        // Can only fire for a fragment program, since a vertex program that gets here has a
        // POSITION output.
        if (isEntry && outputs.empty()) {
            fail(f.line, f.column,
                 "a " + std::string(stageName()) + " program must have an output");
        }
        // Has to be set before the body is walked, because checkStmt converts each returned value
        // to this type.
        returnType_ = f.returnType;
        // The body shares the parameters' scope, as in GLSL: no local may redeclare one.
        checkBlockContents(*f.body);
        if (!f.returnType.isVoid() && !alwaysReturns(*f.body)) {
            fail(f.line, f.column, "function '" + f.name + "' must end with a return statement");
        }
    }

    // Tests one varying in three steps: the semantic must exist for this stage and direction, the
    // type must be built of floats, and POSITION and DEPTH need a fixed width.
    void checkVarying(int line, int column, const CgType& type, const std::string& semantic,
                      bool input, const std::string& what) {
        bool ok = stage_ == CgStage::Vertex
                      ? (input ? vertexInput(semantic) : vertexOutput(semantic))
                      : (input ? fragmentInput(semantic) : fragmentOutput(semantic));
        if (!ok) {
            fail(line, column,
                 "semantic " + semantic + " is not a " + stageName() + " " +
                     (input ? "input" : "output"));
        }
        if (!type.isFloatBased()) {
            fail(line, column,
                 "'" + what +
                     "' must be float, float2, float3 or float4 to be "
                     "passed between stages, not " +
                     type.cgName());
        }
        // A POSITION input may have fewer than four components, such as a float3 vertex position,
        // but the output may not. DEPTH needs no direction test because it is accepted only as a
        // fragment output.
        if ((semantic == "POSITION" && !input && type.components() != 4) ||
            (semantic == "DEPTH" && type.components() != 1)) {
            fail(line, column,
                 "semantic " + semantic + " needs a " + (semantic == "DEPTH" ? "float" : "float4") +
                     ", not " + type.cgName());
        }
    }

    // Judges by structure alone and does not evaluate conditions. "if (c) return a; else return
    // b;" counts as returning; an if without an else does not, even when its branch returns. In a
    // block one returning statement is enough, wherever it stands.
    static bool alwaysReturns(const CgStmt& s) {
        switch (s.kind) {
        case CgStmtKind::Return:
        // A discard ends the fragment, so no value is needed on that path.
        case CgStmtKind::Discard:
            return true;
        case CgStmtKind::Block:
            for (const auto& child : s.body) {
                if (alwaysReturns(*child)) {
                    return true;
                }
            }
            return false;
        case CgStmtKind::If:
            // body[1] is null when there is no else, so that test has to come before the
            // dereference.
            return s.body[1] != nullptr && alwaysReturns(*s.body[0]) && alwaysReturns(*s.body[1]);
        default:
            return false;
        }
    }

    // Searches from the innermost scope outwards, so an inner declaration hides an outer one of
    // the same name. The pointer refers into scopes_ and must not be kept after that scope is
    // popped.
    const Symbol* lookup(const std::string& name) const {
        for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
            auto found = it->find(name);
            if (found != it->end()) {
                return &found->second;
            }
        }
        return nullptr;
    }

    // Pushes no scope of its own: checkStmt opens one for a nested block, while checkFunction
    // relies on the body sharing the scope of the parameters.
    void checkBlockContents(CgStmt& block) {
        for (auto& s : block.body) {
            checkStmt(*s);
        }
    }

    void checkStmt(CgStmt& s) {
        switch (s.kind) {
        case CgStmtKind::Block:
            scopes_.emplace_back();
            checkBlockContents(s);
            scopes_.pop_back();
            break;
        case CgStmtKind::Declare: {
            if (s.declType.isSampler()) {
                fail(s.line, s.column, "sampler variables are outside the supported Cg subset");
            }
            if (functionNames_.count(s.name) != 0) {
                fail(s.line, s.column, "variable '" + s.name + "' has the name of a function");
            }
            // Looks at the innermost scope only, so a nested block may hide a name from an
            // enclosing one.
            if (scopes_.back().count(s.name) != 0) {
                fail(s.line, s.column, "variable '" + s.name + "' is declared twice");
            }
            // The initialiser is checked before the name enters the scope, so in "float x = x;"
            // the right-hand x means an outer variable, or is undeclared if there is none.
            if (s.expr) {
                checkExpr(*s.expr);
                convertTo(s.expr, s.declType, "the initialiser of '" + s.name + "'");
            } else if (s.isConst) {
                fail(s.line, s.column, "constant '" + s.name + "' needs an initialiser");
            }
            Symbol sym;
            sym.type = s.declType;
            sym.assignable = !s.isConst;
            scopes_.back()[s.name] = sym;
            break;
        }
        case CgStmtKind::Expression:
            checkExpr(*s.expr);
            break;
        case CgStmtKind::Return:
            if (returnType_.isVoid()) {
                if (s.expr) {
                    fail(s.line, s.column, "a void function cannot return a value");
                }
            } else {
                if (!s.expr) {
                    fail(s.line, s.column, "return needs a value of type " + returnType_.cgName());
                }
                checkExpr(*s.expr);
                convertTo(s.expr, returnType_, "the returned value");
            }
            break;
        case CgStmtKind::If:
            checkExpr(*s.expr);
            // There is no implicit conversion to bool, so "if (n)" with an int n is an error and
            // has to be written as a comparison.
            if (s.expr->type != CgType::makeScalar(CgScalar::Bool)) {
                fail(*s.expr, "the condition of 'if' must be bool, not " + s.expr->type.cgName());
            }
            for (auto& branch : s.body) {
                // The else entry may be null. Each branch gets a scope even when it is a lone
                // declaration, so that its name does not stay visible after the if.
                if (branch) {
                    scopes_.emplace_back();
                    checkStmt(*branch);
                    scopes_.pop_back();
                }
            }
            break;
        case CgStmtKind::Discard:
            if (stage_ != CgStage::Fragment) {
                fail(s.line, s.column, "'discard' is only allowed in fragment programs");
            }
            break;
        case CgStmtKind::Empty:
            break;
        }
    }

    // Wraps slot in a Convert node to target, or fails when the language converts no such
    // way implicitly.
    void convertTo(std::unique_ptr<CgExpr>& slot, const CgType& target, const std::string& what) {
        const CgType& from = slot->type;
        // Equal types pass untouched. This is also the only way for a bool, matrix or sampler to
        // get through, as the cases below cover int and float scalars and vectors.
        if (from == target) {
            return;
        }
        bool ok = false;
        // Between scalars, only int to float is accepted here; float to int would lose the
        // fraction and is refused.
        if (from.isScalar() && from.scalar != CgScalar::Bool) {
            if (target.isScalar()) {
                ok = target.scalar == CgScalar::Float;
            } else if (target.isVector()) {
                // A scalar may fill a vector when the scalar types agree or the vector holds
                // floats: int to int2, int to float3 and float to float3 pass, float to int2 does
                // not.
                ok = target.scalar != CgScalar::Bool &&
                     (from.scalar == target.scalar || target.scalar == CgScalar::Float);
            }
        } else if (from.isVector() && target.isVector() && from.size == target.size) {
            // Vectors are neither cut nor padded, since the sizes already match here. int3 to
            // float3 passes and float3 to int3 fails.
            ok = from.scalar == CgScalar::Int && target.scalar == CgScalar::Float;
        }
        if (!ok) {
            fail(*slot,
                 "cannot convert " + from.cgName() + " to " + target.cgName() + " in " + what);
        }
        wrap(slot, target);
    }

    // Does no check of its own; the caller must already know that the conversion is allowed.
    static void wrap(std::unique_ptr<CgExpr>& slot, const CgType& target) {
        wrapInConversion(slot, target);
    }

    // Visits the operands before the node itself, because each rule reads their type and
    // assignable fields and may put a conversion node in an operand's place.
    void checkExpr(CgExpr& e) {
        switch (e.kind) {
        case CgExprKind::Literal:
            checkLiteral(e);
            break;
        case CgExprKind::Name:
            checkName(e);
            break;
        case CgExprKind::Call:
            for (auto& a : e.args) {
                checkExpr(*a);
            }
            checkCall(e);
            break;
        case CgExprKind::Construct:
            for (auto& a : e.args) {
                checkExpr(*a);
            }
            checkConstruct(e);
            break;
        case CgExprKind::Member:
            checkExpr(*e.args[0]);
            checkSwizzle(e);
            break;
        case CgExprKind::Index:
            checkExpr(*e.args[0]);
            checkExpr(*e.args[1]);
            checkIndex(e);
            break;
        case CgExprKind::Unary:
            checkExpr(*e.args[0]);
            checkUnary(e);
            break;
        case CgExprKind::Binary:
            checkExpr(*e.args[0]);
            checkExpr(*e.args[1]);
            checkBinary(e);
            break;
        case CgExprKind::Assign:
            checkExpr(*e.args[0]);
            checkExpr(*e.args[1]);
            checkAssign(e);
            break;
        case CgExprKind::Conditional:
            for (auto& a : e.args) {
                checkExpr(*a);
            }
            checkConditional(e);
            break;
        case CgExprKind::Convert:
            break;
        }
    }

    void checkLiteral(CgExpr& e) {
        if (e.type.scalar == CgScalar::Int) {
            // Cleared first because library conversions set errno on failure but do not reset it
            // on success; an old value would make a valid literal look too large.
            errno = 0;
            long long v = cgIntegerValue(e.text);
            // The limit is the largest 32-bit signed int: 2147483647 passes and 2147483648 fails.
            if (errno != 0 || v > 2147483647LL) {
                fail(e, "integer " + e.text + " is too large");
            }
        } else if (e.type.scalar == CgScalar::Float) {
            double v = std::strtod(e.text.c_str(), nullptr);
            // A number beyond double, such as 1e400, comes back from strtod as infinity. The
            // second test catches those that fit a double but not a float, such as 1e39.
            if (!std::isfinite(v) || std::fabs(v) > 3.4e38) {
                fail(e, "number " + e.text + " is too large for a float");
            }
        }
    }

    // Copies what is known of the symbol to the node, where later checks read it without looking
    // the name up again.
    void checkName(CgExpr& e) {
        const Symbol* sym = lookup(e.text);
        if (sym == nullptr) {
            if (functionNames_.count(e.text) != 0 || findCgIntrinsic(e.text) != nullptr) {
                fail(e, "function '" + e.text + "' used without a call");
            }
            fail(e, "'" + e.text + "' is not declared");
        }
        e.type = sym->type;
        e.nameTarget = sym->target;
        e.assignable = sym->assignable;
    }

    // Turns letters into component indices. On a float4, .zyx gives a float3; on a float2, .z
    // fails because its index 2 is not below 2. A scalar takes only x or r, which may be repeated,
    // so s.xxx is a float3.
    void checkSwizzle(CgExpr& e) {
        const CgExpr& base = *e.args[0];
        const CgType& bt = base.type;
        if (!bt.isScalar() && !bt.isVector()) {
            fail(e, "'." + e.text + "' applies to scalars and vectors, not " + bt.cgName());
        }
        const std::string& s = e.text;
        if (s.empty() || s.size() > 4) {
            fail(e, "'." + s + "' is not a swizzle");
        }
        const std::string sets[] = {"xyzw", "rgba"};
        int which = -1;
        for (int k = 0; k < 2; ++k) {
            // The first letter picks the set and the others must come from the same one: .xg is
            // refused because g is not in "xyzw".
            if (sets[k].find(s[0]) != std::string::npos) {
                which = k;
            }
        }
        if (which < 0) {
            fail(e, "'." + s + "' is not a swizzle of " + bt.cgName());
        }
        std::set<char> seen;
        bool repeated = false;
        for (char c : s) {
            std::size_t index = sets[which].find(c);
            if (index == std::string::npos || static_cast<int>(index) >= bt.components()) {
                fail(e, "'." + s + "' is not a swizzle of " + bt.cgName());
            }
            repeated = repeated || !seen.insert(c).second;
        }
        e.type = CgType::makeVector(bt.scalar, static_cast<int>(s.size()));
        // With a repeated letter one component would be written twice, so v.xx can be read but not
        // assigned. A swizzle of a scalar is not assignable either.
        e.assignable = base.assignable && !repeated && bt.isVector();
    }

    void checkIndex(CgExpr& e) {
        CgExpr& base = *e.args[0];
        CgExpr& index = *e.args[1];
        if (index.type != CgType::makeScalar(CgScalar::Int)) {
            fail(index, "an index must be int, not " + index.type.cgName());
        }
        long long literal = -1;
        if (index.kind == CgExprKind::Literal) {
            literal = cgIntegerValue(index.text);
        }
        if (base.type.isVector()) {
            // Only a literal is tested against the size: v[3] fails on a float3, whose last index
            // is 2, while v[i] with an int i is accepted.
            if (index.kind == CgExprKind::Literal && literal >= base.type.size) {
                fail(index, "index " + index.text + " is out of range for " + base.type.cgName());
            }
            e.type = CgType::makeScalar(base.type.scalar);
            e.assignable = base.assignable;
            return;
        }
        if (base.type.isMatrix()) {
            // The base has to be a plain name and the row a literal, so neither m[i] nor mul(a,
            // b)[0] passes. The row that results can be read but not assigned.
            if (base.kind != CgExprKind::Name || index.kind != CgExprKind::Literal) {
                fail(e, "only a matrix variable indexed by a constant row number is supported");
            }
            if (literal >= base.type.size) {
                fail(index, "row " + index.text + " is out of range for " + base.type.cgName());
            }
            e.type = CgType::makeVector(CgScalar::Float, base.type.size);
            e.assignable = false;
            return;
        }
        fail(e, "values of type " + base.type.cgName() + " cannot be indexed");
    }

    void checkUnary(CgExpr& e) {
        const CgType& t = e.args[0]->type;
        if (e.text == "!") {
            if (t != CgType::makeScalar(CgScalar::Bool)) {
                fail(e, "operator '!' needs a bool, not " + t.cgName());
            }
        } else if (!t.isNumeric()) {
            fail(e, "operator '" + e.text + "' needs a number, not " + t.cgName());
        }
        e.type = t;
    }

    // Three families have their own rules: logic on two bools, comparison of scalars giving a
    // bool, and arithmetic, where the operands are brought to a common scalar type before the
    // result type is set.
    void checkBinary(CgExpr& e) {
        const std::string& op = e.text;
        // Copies, not references, so the original operand types are still at hand after wrap has
        // changed the operand slots.
        CgType a = e.args[0]->type;
        CgType b = e.args[1]->type;
        if (op == "&&" || op == "||") {
            CgType boolType = CgType::makeScalar(CgScalar::Bool);
            if (a != boolType || b != boolType) {
                fail(e, "operator '" + op + "' needs two bools, not " + a.cgName() + " and " +
                            b.cgName());
            }
            e.type = boolType;
            return;
        }
        if (op == "==" || op == "!=" || op == "<" || op == ">" || op == "<=" || op == ">=") {
            if (!a.isScalar() || !b.isScalar()) {
                fail(e, "operator '" + op + "' compares scalars only; " + a.cgName() + " and " +
                            b.cgName() + " are outside the supported Cg subset");
            }
            bool ordered = op != "==" && op != "!=";
            // Bools compare only with each other, and only by == and !=. An int is not converted
            // to meet a bool.
            if (a.scalar == CgScalar::Bool || b.scalar == CgScalar::Bool) {
                if (ordered || a != b) {
                    fail(e, "operator '" + op + "' cannot compare " + a.cgName() + " and " +
                                b.cgName());
                }
            } else {
                promoteScalars(e);
            }
            e.type = CgType::makeScalar(CgScalar::Bool);
            return;
        }
        // + - * /
        if (!a.isNumeric() || !b.isNumeric()) {
            fail(e,
                 "operator '" + op + "' needs numbers, not " + a.cgName() + " and " + b.cgName());
        }
        // One float operand makes the whole operation float: in int2 * float the int2 is wrapped
        // to float2, and the result is float2.
        CgScalar base = (a.scalar == CgScalar::Float || b.scalar == CgScalar::Float)
                            ? CgScalar::Float
                            : CgScalar::Int;
        // A scalar goes with any numeric shape, but two non-scalars have to agree in kind and
        // size: float3 + float2 and float4x4 * float4 are both refused.
        if (!a.isScalar() && !b.isScalar() && (a.kind != b.kind || a.size != b.size)) {
            fail(e, "operator '" + op + "' needs operands of the same size, not " + a.cgName() +
                        " and " + b.cgName() + " (use mul() for matrix products)");
        }
        for (auto& operand : e.args) {
            if (operand->type.scalar != base) {
                if (operand->type.isMatrix()) {
                    fail(*operand, "int matrices are outside the supported Cg subset");
                }
                // Changes the scalar type and keeps the shape, so in float3 * 2 the 2 becomes a
                // float, not a float3.
                wrap(operand, operand->type.withScalar(base));
            }
        }
        // The result has the shape of the non-scalar operand if there is one: float * float3 takes
        // it from b, float3 * float from a.
        e.type = (a.isScalar() ? b : a).withScalar(base);
    }

    // Both operands of a comparison to the same scalar type (int -> float).
    void promoteScalars(CgExpr& e) {
        bool anyFloat =
            e.args[0]->type.scalar == CgScalar::Float || e.args[1]->type.scalar == CgScalar::Float;
        if (anyFloat) {
            for (auto& operand : e.args) {
                if (operand->type.scalar != CgScalar::Float) {
                    wrap(operand, CgType::makeScalar(CgScalar::Float));
                }
            }
        }
    }

    // Relies on the assignable flag that checkName, checkSwizzle or checkIndex left on the target.
    // The value is converted to the target's type, not the reverse, so assigning a float to an int
    // fails.
    void checkAssign(CgExpr& e) {
        CgExpr& target = *e.args[0];
        if (!target.assignable) {
            if (target.nameTarget == CgNameTarget::Uniform) {
                fail(target, "uniform parameter '" + target.text + "' cannot be assigned");
            }
            fail(target, "the left side of '" + e.text + "' cannot be assigned");
        }
        const CgType& t = target.type;
        if (e.text == "=") {
            convertTo(e.args[1], t, "the assignment");
        } else {
            if (!t.isNumeric()) {
                fail(e, "operator '" + e.text + "' needs a number on the left, not " + t.cgName());
            }
            if (t.isMatrix() && (e.text == "*=" || e.text == "/=")) {
                fail(e, "operator '" + e.text +
                            "' on matrices is outside the supported Cg "
                            "subset");
            }
            CgType rhs = e.args[1]->type;
            // A scalar on the right stays a scalar: for a float3 v, "v *= 2" converts the 2 to
            // float only, whereas "v = 2" above widens it to float3.
            if (rhs.isScalar() && !t.isScalar()) {
                convertTo(e.args[1], CgType::makeScalar(t.scalar), "the assignment");
            } else {
                convertTo(e.args[1], t, "the assignment");
            }
        }
        e.type = t;
    }

    void checkConditional(CgExpr& e) {
        if (e.args[0]->type != CgType::makeScalar(CgScalar::Bool)) {
            fail(*e.args[0], "the condition of '?:' must be bool, not " + e.args[0]->type.cgName());
        }
        CgType a = e.args[1]->type;
        CgType b = e.args[2]->type;
        if (a.isSampler() || b.isSampler() || a.isVoid() || b.isVoid()) {
            fail(e, "'?:' cannot choose between " + a.cgName() + " and " + b.cgName());
        }
        if (a != b) {
            // Picks which side to convert. With an int and a float it is the int, wherever it
            // stands: c ? 1 : 2.5 wraps the first choice, c ? 2.5 : 1 the second.
            bool widenB = a.isVector() || (a.isScalar() && a.scalar == CgScalar::Float);
            if (widenB) {
                convertTo(e.args[2], a, "'?:'");
            } else {
                convertTo(e.args[1], b, "'?:'");
            }
        }
        e.type = e.args[1]->type;
    }

    // Matches arguments by component count and leaves their nodes unwrapped. A float4 takes a
    // float3 and a scalar because 3 + 1 = 4; a total of 3 or 5 is an error.
    void checkConstruct(CgExpr& e) {
        const CgType& t = e.constructType;
        e.type = t;
        for (const auto& a : e.args) {
            if (!a->type.isScalar() && !a->type.isVector()) {
                fail(*a, "constructor " + t.cgName() + " cannot take a " + a->type.cgName());
            }
        }
        if (e.args.empty()) {
            fail(e, "constructor " + t.cgName() + " needs arguments");
        }
        if (t.isScalar()) {
            if (e.args.size() != 1 || !e.args[0]->type.isScalar()) {
                fail(e, "constructor " + t.cgName() + " takes one scalar");
            }
            return;
        }
        // Matrices are square, so a float3x3 wants 9 components where a float3 wants 3.
        int want = t.isVector() ? t.size : t.size * t.size;
        // One scalar fills the whole vector. float3(1) has to be let through here, because its
        // total of 1 would fail the count below.
        if (t.isVector() && e.args.size() == 1 && e.args[0]->type.isScalar()) {
            return;
        }
        int total = 0;
        for (const auto& a : e.args) {
            total += a->type.components();
        }
        if (t.isMatrix()) {
            // For a float3x3 this holds for exactly three arguments, each a three-component
            // vector.
            bool rows = e.args.size() == static_cast<std::size_t>(t.size);
            for (const auto& a : e.args) {
                rows = rows && a->type.components() == t.size && a->type.isVector();
            }
            bool scalars = e.args.size() == static_cast<std::size_t>(want);
            if (!rows && !scalars) {
                fail(e, "constructor " + t.cgName() + " takes " + std::to_string(t.size) +
                            " rows of float" + std::to_string(t.size) + " or " +
                            std::to_string(want) + " scalars");
            }
            for (const auto& a : e.args) {
                if (a->type.scalar == CgScalar::Bool) {
                    fail(*a, "constructor " + t.cgName() + " cannot take a bool");
                }
            }
            return;
        }
        if (total != want) {
            fail(e, "constructor " + t.cgName() + " needs " + std::to_string(want) +
                        " components but is given " + std::to_string(total));
        }
    }

    // The arguments already have their types from checkExpr; this step resolves the name and then
    // converts or verifies each argument against its parameter.
    void checkCall(CgExpr& e) {
        if (const CgIntrinsic* intrinsic = findCgIntrinsic(e.text)) {
            e.callTarget = CgCallTarget::Intrinsic;
            checkCgIntrinsicCall(e, *intrinsic);
            return;
        }
        std::size_t index = ast_.functions.size();
        for (std::size_t i = 0; i < ast_.functions.size(); ++i) {
            if (ast_.functions[i].name == e.text) {
                index = i;
            }
        }
        if (index == ast_.functions.size()) {
            fail(e, "function '" + e.text + "' is not declared");
        }
        // Only functions with a lower index may be called. That rules out direct recursion and
        // also mutual recursion, since two functions cannot each come before the other.
        if (index == current_) {
            fail(e, "recursion is outside the supported Cg subset");
        }
        if (index > current_) {
            fail(e, "function '" + e.text + "' is used before it is defined");
        }
        const CgFunction& f = ast_.functions[index];
        if (f.params.size() != e.args.size()) {
            fail(e, "function '" + e.text + "' takes " + std::to_string(f.params.size()) +
                        " arguments, not " + std::to_string(e.args.size()));
        }
        for (std::size_t i = 0; i < f.params.size(); ++i) {
            const CgParam& p = f.params[i];
            if (p.qualifier == CgQualifier::In) {
                convertTo(e.args[i], p.type,
                          "argument " + std::to_string(i + 1) + " of '" + e.text + "'");
            } else {
                // The callee writes to these arguments and no conversion is made on the way back,
                // so the types must be equal: an int variable cannot receive an out float.
                if (!e.args[i]->assignable || e.args[i]->type != p.type) {
                    fail(*e.args[i], "argument " + std::to_string(i + 1) + " of '" + e.text +
                                         "' must be an assignable " + p.type.cgName());
                }
            }
        }
        e.callTarget = CgCallTarget::UserFunction;
        e.type = f.returnType;
    }

    CgProgramAst& ast_;
    CgStage stage_;
    // Complete before the first body is checked and unchanged afterwards.
    std::set<std::string> functionNames_;
    // Innermost scope last. The first one holds the parameters together with the outermost locals
    // of the body.
    std::vector<std::map<std::string, Symbol>> scopes_;
    CgType returnType_;
    // Index of the function being checked, set by run before each checkFunction call and compared
    // in checkCall.
    std::size_t current_ = 0;
};

} // namespace

// Brings alternative names to one spelling, so that the semantic lists and duplicate tests deal
// with a single name. Matching is exact; any other text comes back unchanged for checkVarying to
// judge.
std::string canonicalCgSemantic(const std::string& semantic) {
    if (semantic == "COLOR" || semantic == "DIFFUSE") {
        return "COLOR0";
    }
    if (semantic == "SPECULAR") {
        return "COLOR1";
    }
    if (semantic == "TEXCOORD") {
        return "TEXCOORD0";
    }
    return semantic;
}

CgCheckedProgram CgChecker::check(CgProgramAst ast, CgStage stage, const std::string& entry) {
    CgCheckedProgram out = Checker(ast, stage).run(entry);
    // Moved only after run is done, since the Checker works on this object by reference. The
    // result names the entry by index, which stays valid across the move.
    out.ast = std::move(ast);
    return out;
}
