/*
 * Turns a checked program into one GLSL string by walking its syntax tree. A Writer serves a
 * single write() call and appends to one stream in the order GLSL needs: version line, uniforms,
 * functions, then main(). Statements go straight to that stream, while expressions are built as
 * strings by recursion through expr(), so a caller can place an operand's text wherever the GLSL
 * form wants it. Types, call targets and semantics are taken from the checked tree as they stand
 * and are not verified again here.
 */
#include "platform/cg/CgGlslWriter.h"

#include "platform/cg/CgIntrinsics.h"
#include "platform/cg/CgLexer.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

std::string name(const std::string& cg) {
    return CgGlslWriter::kNamePrefix + cg;
}

// Reprints a number so that GLSL reads it as a float. The lexer has dropped any suffix, so "2f"
// arrives as "2" and must leave as "2.0"; "1e10" becomes "1e+10", which the exponent already marks
// as a float.
std::string floatLiteral(const std::string& text) {
    double v = std::strtod(text.c_str(), nullptr);
    char buffer[64];
    // Nine significant digits are enough to give back the same 32-bit float.
    std::snprintf(buffer, sizeof buffer, "%.9g", v);
    std::string s = buffer;
    if (s.find_first_of(".en") == std::string::npos) {
        s += ".0";
    }
    return s;
}

// Goes through the value so that the output is plain decimal: "0x1F" becomes "31", and "010"
// becomes "10", which GLSL would otherwise read as octal 8.
std::string intLiteral(const std::string& text) {
    return std::to_string(cgIntegerValue(text));
}

// Builds a vec4 from a value of the given width, so a float2 v gives vec4(v, 0.0, 1.0). A width of
// four needs no wrapping and falls to the default.
std::string padTo4(const std::string& value, int components) {
    switch (components) {
    case 1:
        return "vec4(" + value + ", 0.0, 0.0, 1.0)";
    case 2:
        return "vec4(" + value + ", 0.0, 1.0)";
    case 3:
        return "vec4(" + value + ", 1.0)";
    default:
        return value;
    }
}

// The first components of a vec4 built-in, as the parameter's type.
std::string narrow(const std::string& value, int components, int available) {
    // Indexed by the number of components wanted; the empty entry only keeps index 1 on ".x".
    static const char* const kSwizzle[] = {"", ".x", ".xy", ".xyz", ".xyzw"};
    if (components == available) {
        return value;
    }
    if (components < available) {
        return value + kSwizzle[components];
    }
    // Asked for more than the built-in has (float4 NORMAL): pad.
    return padTo4(value, available);
}

// Holds the program by reference, so the program must outlive the Writer; write() keeps to this by
// using a temporary.
class Writer {
public:
    explicit Writer(const CgCheckedProgram& p) : p_(p) {}

    std::string run() {
        const CgFunction& entry = p_.ast.functions[p_.entryIndex];
        out_ << "#version 120\n";
        out_ << "// " << (p_.stage == CgStage::Vertex ? "Vertex" : "Fragment")
             << " program translated from Cg, entry function '" << entry.name << "'.\n";
        for (const CgUniform& u : p_.uniforms) {
            out_ << "uniform " << u.type.glslName() << " " << name(u.name) << ";\n";
        }
        // Functions keep the order of the syntax tree, because GLSL wants a function declared
        // before it is called. The entry function is among them, and main() comes last since it
        // calls it.
        for (const CgFunction& f : p_.ast.functions) {
            out_ << "\n";
            function(f);
        }
        out_ << "\n";
        shaderMain(entry);
        return out_.str();
    }

private:
    // A uniform parameter is written without a qualifier, as a plain input: its value comes from
    // main(), which passes the global uniform in the call.
    void function(const CgFunction& f) {
        out_ << f.returnType.glslName() << " " << name(f.name) << "(";
        for (std::size_t i = 0; i < f.params.size(); ++i) {
            const CgParam& p = f.params[i];
            if (i > 0) {
                out_ << ", ";
            }
            if (p.qualifier == CgQualifier::Out) {
                out_ << "out ";
            } else if (p.qualifier == CgQualifier::InOut) {
                out_ << "inout ";
            }
            out_ << p.type.glslName() << " " << name(p.name);
        }
        out_ << ")\n";
        statement(*f.body, 0);
    }

    // Gives the GLSL expression for a varying parameter, cut or padded to the parameter's width. A
    // vertex float3 POSITION reads gl_Vertex.xyz. The last argument of narrow() is the built-in's
    // own width, which is 3 only for gl_Normal.
    std::string input(const CgParam& p) const {
        const std::string& s = p.semantic;
        int n = p.type.components();
        if (p_.stage == CgStage::Vertex) {
            if (s == "POSITION") {
                return narrow("gl_Vertex", n, 4);
            }
            if (s == "NORMAL") {
                return narrow("gl_Normal", n, 3);
            }
            if (s == "COLOR0") {
                return narrow("gl_Color", n, 4);
            }
            if (s == "COLOR1") {
                return narrow("gl_SecondaryColor", n, 4);
            }
            // What remains must be a texture coordinate: "TEXCOORD" has eight letters, so
            // substr(8) leaves the number, and TEXCOORD3 gives gl_MultiTexCoord3. A new semantic
            // needs its own test above this line.
            return narrow("gl_MultiTexCoord" + s.substr(8), n, 4);
        }
        if (s == "COLOR0") {
            return narrow("gl_Color", n, 4);
        }
        if (s == "COLOR1") {
            return narrow("gl_SecondaryColor", n, 4);
        }
        return narrow("gl_TexCoord[" + s.substr(8) + "]", n, 4);
    }

    // TEXCOORDn is the fallback for a vertex program, and the colour for a fragment program, so a
    // semantic not named here ends up in one of those two.
    std::string outputTarget(const std::string& s) const {
        if (p_.stage == CgStage::Vertex) {
            if (s == "POSITION") {
                return "gl_Position";
            }
            if (s == "COLOR0") {
                return "gl_FrontColor";
            }
            if (s == "COLOR1") {
                return "gl_FrontSecondaryColor";
            }
            return "gl_TexCoord[" + s.substr(8) + "]";
        }
        return s == "DEPTH" ? "gl_FragDepth" : "gl_FragColor";
    }

    // gl_FragDepth is a single float and takes the value as it is; the other targets are vec4 and
    // need the padding.
    void store(const std::string& semantic, const std::string& value, const CgType& type) {
        std::string target = outputTarget(semantic);
        out_ << "    " << target << " = "
             << (semantic == "DEPTH" ? value : padTo4(value, type.components())) << ";\n";
    }

    // The call is collected in a string of its own while the locals for out parameters go to the
    // stream. That way their declarations stand before the statement that uses them.
    void shaderMain(const CgFunction& f) {
        out_ << "void main()\n{\n";
        std::string call = name(f.name) + "(";
        for (std::size_t i = 0; i < f.params.size(); ++i) {
            const CgParam& p = f.params[i];
            if (i > 0) {
                call += ", ";
            }
            if (p.qualifier == CgQualifier::Uniform) {
                call += name(p.name);
            } else if (p.qualifier == CgQualifier::Out) {
                // Named after the parameter's index, which the storing loop below uses to form the
                // same name again. Without the "u_" prefix it cannot clash with a name of the
                // program.
                std::string local = "cg_out" + std::to_string(i);
                out_ << "    " << p.type.glslName() << " " << local << ";\n";
                call += local;
            } else {
                call += input(p);
            }
        }
        call += ")";
        if (f.returnType.isVoid()) {
            out_ << "    " << call << ";\n";
        } else {
            out_ << "    " << f.returnType.glslName() << " cg_result = " << call << ";\n";
            store(f.returnSemantic, "cg_result", f.returnType);
        }
        // Runs after the call has been written, since only then do the locals hold values. A
        // returned value is stored before them.
        for (std::size_t i = 0; i < f.params.size(); ++i) {
            const CgParam& p = f.params[i];
            if (p.qualifier == CgQualifier::Out) {
                store(p.semantic, "cg_out" + std::to_string(i), p.type);
            }
        }
        out_ << "}\n";
    }

    void indent(int depth) {
        for (int i = 0; i < depth; ++i) {
            out_ << "    ";
        }
    }

    // Writes one statement with its line end. Depth counts indentation steps and affects the
    // layout only.
    void statement(const CgStmt& s, int depth) {
        switch (s.kind) {
        case CgStmtKind::Block:
            indent(depth);
            out_ << "{\n";
            for (const auto& child : s.body) {
                statement(*child, depth + 1);
            }
            indent(depth);
            out_ << "}\n";
            break;
        case CgStmtKind::Declare:
            indent(depth);
            out_ << s.declType.glslName() << " " << name(s.name);
            if (s.expr) {
                out_ << " = " << expr(*s.expr);
            }
            out_ << ";\n";
            break;
        case CgStmtKind::Expression:
            indent(depth);
            out_ << expr(*s.expr) << ";\n";
            break;
        case CgStmtKind::Return:
            indent(depth);
            out_ << "return";
            if (s.expr) {
                out_ << " " << expr(*s.expr);
            }
            out_ << ";\n";
            break;
        case CgStmtKind::If:
            indent(depth);
            out_ << "if (" << expr(*s.expr) << ")\n";
            branch(*s.body[0], depth);
            // The second slot is null when there is no else part.
            if (s.body[1]) {
                indent(depth);
                out_ << "else\n";
                branch(*s.body[1], depth);
            }
            break;
        case CgStmtKind::Discard:
            indent(depth);
            out_ << "discard;\n";
            break;
        case CgStmtKind::Empty:
            indent(depth);
            out_ << ";\n";
            break;
        }
    }

    // Puts braces around a lone statement. In "if (a) if (b) x; else y;" they keep the else with
    // the inner if, and a declaration used as a branch stays in its own scope.
    void branch(const CgStmt& s, int depth) {
        if (s.kind == CgStmtKind::Block) {
            statement(s, depth);
        } else {
            indent(depth);
            out_ << "{\n";
            statement(s, depth + 1);
            indent(depth);
            out_ << "}\n";
        }
    }

    std::string list(const CgExpr& e) {
        std::string s;
        for (std::size_t i = 0; i < e.args.size(); ++i) {
            if (i > 0) {
                s += ", ";
            }
            s += expr(*e.args[i]);
        }
        return s;
    }

    // Returns the expression as text. Operators are put in parentheses, so the grouping of the
    // tree survives without any precedence rules: a product over a sum comes out as ((u_a + u_b) *
    // u_c).
    std::string expr(const CgExpr& e) {
        switch (e.kind) {
        case CgExprKind::Literal:
            if (e.type.scalar == CgScalar::Float) {
                return floatLiteral(e.text);
            }
            if (e.type.scalar == CgScalar::Int) {
                return intLiteral(e.text);
            }
            return e.text;
        case CgExprKind::Name:
            return name(e.text);
        case CgExprKind::Call:
            return call(e);
        case CgExprKind::Construct:
            if (e.type.isMatrix()) {
                // GLSL fills a matrix column by column from the same list, so the result is turned
                // over to get the rows the Cg text gave.
                return "transpose(" + e.type.glslName() + "(" + list(e) + "))";
            }
            return e.type.glslName() + "(" + list(e) + ")";
        case CgExprKind::Member:
            return swizzle(e);
        case CgExprKind::Index: {
            const CgExpr& base = *e.args[0];
            if (base.type.isMatrix()) {
                std::string m = expr(base);
                // The row is read from the index's text, so a matrix index must be an integer
                // literal. M[1] of a float3x3 becomes vec3(u_M[0][1], u_M[1][1], u_M[2][1]): GLSL
                // takes the column first, so the row number stays fixed while the column runs.
                std::string row = intLiteral(e.args[1]->text);
                std::string s = e.type.glslName() + "(";
                for (int c = 0; c < base.type.size; ++c) {
                    s += (c > 0 ? ", " : "") + m + "[" + std::to_string(c) + "][" + row + "]";
                }
                return s + ")";
            }
            return expr(base) + "[" + expr(*e.args[1]) + "]";
        }
        case CgExprKind::Unary:
            return "(" + e.text + expr(*e.args[0]) + ")";
        case CgExprKind::Binary:
            // Only the product needs this case, because GLSL's other arithmetic operators already
            // work component by component on matrices. list() supplies the two operands.
            if (e.text == "*" && e.args[0]->type.isMatrix() && e.args[1]->type.isMatrix()) {
                return "matrixCompMult(" + list(e) + ")";
            }
            return "(" + expr(*e.args[0]) + " " + e.text + " " + expr(*e.args[1]) + ")";
        case CgExprKind::Assign:
            return "(" + expr(*e.args[0]) + " " + e.text + " " + expr(*e.args[1]) + ")";
        case CgExprKind::Conditional:
            return "(" + expr(*e.args[0]) + " ? " + expr(*e.args[1]) + " : " + expr(*e.args[2]) +
                   ")";
        case CgExprKind::Convert: {
            const CgExpr& inner = *e.args[0];
            // An integer literal turned into a float is written as a float at once: 0x10 becomes
            // 16.0, or vec3(16.0) when the target is a float3, instead of a conversion around an
            // int.
            if (inner.kind == CgExprKind::Literal && inner.type.scalar == CgScalar::Int &&
                e.type.scalar == CgScalar::Float) {
                std::string literal = floatLiteral(intLiteral(inner.text));
                return e.type.isScalar() ? literal : e.type.glslName() + "(" + literal + ")";
            }
            return e.type.glslName() + "(" + expr(inner) + ")";
        }
        }
        return "";
    }

    // For a scalar f, f.xxx becomes vec3(u_f) and f.x just u_f. The letters can be ignored because
    // a scalar has only one component to pick.
    std::string swizzle(const CgExpr& e) {
        const CgExpr& base = *e.args[0];
        std::string b = expr(base);
        if (base.type.isScalar()) {
            // Cg lets a scalar be swizzled (f.xxx); GLSL does not.
            return e.type.isScalar() ? b : e.type.glslName() + "(" + b + ")";
        }
        return b + "." + e.text;
    }

    std::string call(const CgExpr& e) {
        if (e.callTarget == CgCallTarget::UserFunction) {
            return name(e.text) + "(" + list(e) + ")";
        }
        // Used below without a null test: a call that is not to a user function must name an entry
        // of the intrinsic table.
        const CgIntrinsic* intrinsic = findCgIntrinsic(e.text);
        // Both operands keep their order, so GLSL's own * picks the row-vector or column-vector
        // product from their types.
        if (intrinsic->shape == CgIntrinsicShape::Mul) {
            return "(" + expr(*e.args[0]) + " * " + expr(*e.args[1]) + ")";
        }
        if (e.text == "saturate") {
            return "clamp(" + expr(*e.args[0]) + ", 0.0, 1.0)";
        }
        return std::string(intrinsic->glsl) + "(" + list(e) + ")";
    }

    const CgCheckedProgram& p_;
    std::ostringstream out_;
};

} // namespace

std::string CgGlslWriter::write(const CgCheckedProgram& program) {
    return Writer(program).run();
}

std::string CgGlslWriter::uniformName(const std::string& cgName) {
    return name(cgName);
}
