// The Verilog format: one module of inputs, outputs and assign statements
// whose right sides are sums of products.
#include "exchange/Formats.h"

#include <map>
#include <set>

namespace Exchange::detail {

namespace {

// The tokenizer and the writer share this one set, and they must agree: a word the tokenizer would
// turn into a Keyword has to be written escaped, or it could not be read back as a name. The set
// is built on the first call.
const std::set<std::string> &Keywords()
{
    static const std::set<std::string> keywords = {
        "always", "and", "assign", "begin", "buf", "case", "default", "else", "end", "endcase", "endmodule",
        "for", "function", "if", "initial", "inout", "input", "integer", "module", "nand", "nor", "not", "or",
        "output", "parameter", "reg", "supply0", "supply1", "task", "tri", "wire", "xnor", "xor"};
    return keywords;
}

// Tells whether a name can be written bare. A digit or '$' is accepted after the first character
// only, so "x1" passes and "1x" does not; the empty name and the keywords fail too.
bool SimpleIdentifier(const std::string &name)
{
    if (name.empty() || Keywords().count(name))
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = (c >= '0' && c <= '9') || c == '$';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

/// A name as Verilog writes it: escaped ("\name ") unless a plain identifier.
std::string Identifier(const std::string &name)
{
    // The trailing blank belongs to the escaped form: an escaped name runs up to white space, so
    // without it a following ")" or ";" would become part of the name. An input called "or" is
    // written as "\or " and comes back as a Name.
    return SimpleIdentifier(name) ? name : "\\" + name + " ";
}

/// A plain name that is a keyword becomes a Keyword; an escaped name is
/// always a Name, whatever its text.
struct Token {
    enum Kind { Name, Keyword, Constant, Punct, End } kind = End;
    std::string text; ///< the name, the constant's value ('0', '1', 'x') or the punctuation
    std::size_t line = 0;
};

// Cuts the whole text up before any parsing, so a bad character or number is reported ahead of any
// error of grammar. The list ends in an End token, which lets the parser look at the current token
// without a bounds check.
std::vector<Token> Tokens(const std::string &text, const std::string &file)
{
    std::vector<Token> tokens;
    std::size_t i = 0, line = 1;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (text.compare(i, 2, "//") == 0) {
            // The newline itself stays unread, so that the next round of the loop counts it.
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            if (end == std::string::npos)
                throw Error(file, line, "a comment that never ends");
            // Newlines inside the comment still count, or every later error would name too early a
            // line.
            for (std::size_t j = i; j < end; ++j)
                line += text[j] == '\n';
            i = end + 2;
        } else if (c == '\\') {
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n' &&
                   text[end] != '\r')
                ++end;
            if (end == i + 1)
                throw Error(file, line, "an empty escaped name");
            // The backslash is dropped, so "\a " and "a" give the same name. The kind is Name
            // without a look at the keywords, which is what lets a signal carry a keyword's text.
            tokens.push_back({Token::Name, text.substr(i + 1, end - i - 1), line});
            i = end;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') {
            std::size_t end = i;
            // The cast is needed because std::isalnum is undefined for a negative char.
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_' ||
                                         text[end] == '$'))
                ++end;
            std::string word = text.substr(i, end - i);
            const Token::Kind kind = Keywords().count(word) ? Token::Keyword : Token::Name;
            tokens.push_back({kind, std::move(word), line});
            i = end;
        } else if (c >= '0' && c <= '9') {
            std::size_t end = i;
            // Letters and quotes are taken along with the digits, so a literal such as 4'b0101 is
            // refused whole, by its full text, instead of breaking into pieces.
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '\''))
                ++end;
            const std::string number = text.substr(i, end - i);
            std::string value;
            if (number == "1'b0" || number == "0")
                value = "0";
            else if (number == "1'b1" || number == "1")
                value = "1";
            else if (number == "1'bx" || number == "1'bX")
                value = "x";
            else
                throw Error(file, line, "the number " + number + ": only 1'b0, 1'b1 and 1'bx are read");
            tokens.push_back({Token::Constant, value, line});
            i = end;
        } else if (std::string("(),;=&|~!?:").find(c) != std::string::npos) {
            // Each punctuation token is one character. "a && b" therefore gives two '&' tokens,
            // and the second is refused where a factor should start.
            tokens.push_back({Token::Punct, std::string(1, c), line});
            ++i;
        } else {
            throw Error(file, line, std::string("the character '") + c + "' is not read here");
        }
    }
    tokens.push_back({Token::End, "", line});
    return tokens;
}

using Cubes = std::vector<std::string>; // input planes of '0', '1', '-'

/// Reads the module; an expression becomes a list of cubes by pushing
/// negations down to the names and multiplying out products of sums.
class Parser {
public:
    // Tokenizing happens here, so the constructor itself throws on text that cannot be cut into
    // tokens.
    Parser(const std::string &text, const std::string &file) : FFile(file), FTokens(Tokens(text, file)) {}

    // Reads declarations and assignments in file order, keeps the cubes of each output apart, and
    // turns them into rows only after endmodule, when the numbers of inputs and outputs are final.
    // It uses up the tokens, so it works once per Parser.
    Minimal::Function Module()
    {
        Expect("module");
        const Token &name = Next();
        if (name.kind != Token::Name)
            Fail(name, "a module name");
        // Port names are only collected here, since their declarations come later. The order of
        // inputs and outputs in the result follows the declarations, not this list.
        std::vector<std::string> ports;
        if (Accept("(")) {
            if (!Accept(")")) {
                do {
                    ports.push_back(Name("a port name"));
                } while (Accept(","));
                Expect(")");
            }
        }
        Expect(";");
        // The index held here is shared by outputNames, assigned and done, so the three must grow
        // together.
        std::map<std::string, std::size_t> outputOf;
        std::vector<std::pair<Cubes, Cubes>> assigned; // on, don't-care per output
        std::vector<bool> done;
        while (!Accept("endmodule")) {
            const Token &t = Next();
            if (t.kind == Token::Keyword && (t.text == "input" || t.text == "output")) {
                const bool input = t.text == "input";
                Accept("wire");
                do {
                    // Taken before Name() moves on, to keep the line for the messages below. The
                    // reference stays valid because the token list does not change after
                    // construction.
                    const Token &n = Peek();
                    const std::string name = Name("a name");
                    CheckName(name, FFile, n.line);
                    // Inputs and outputs share one set of names, so a name cannot be both.
                    if (FInputOf.count(name) || outputOf.count(name))
                        throw Error(FFile, n.line, "the name '" + name + "' is given twice");
                    if (input) {
                        FInputOf[name] = FFunction.inputNames.size();
                        FFunction.inputNames.push_back(name);
                    } else {
                        outputOf[name] = FFunction.outputNames.size();
                        FFunction.outputNames.push_back(name);
                        assigned.emplace_back();
                        done.push_back(false);
                    }
                } while (Accept(","));
                Expect(";");
            } else if (t.kind == Token::Keyword && t.text == "assign") {
                const Token &n = Peek();
                const std::string name = Name("an output name");
                // Only outputs declared so far are found, so a declaration must come before its
                // assign.
                const auto o = outputOf.find(name);
                if (o == outputOf.end())
                    throw Error(FFile, n.line, "'" + name + "' is not an output");
                // A separate flag is needed because empty cube lists do not mean unassigned:
                // "assign f = 1'b0;" leaves both lists empty.
                if (done[o->second])
                    throw Error(FFile, n.line, "'" + name + "' is assigned twice");
                done[o->second] = true;
                Expect("=");
                assigned[o->second] = Assignment();
                // From here on these products count towards the limit for every later expression.
                FHeld += assigned[o->second].first.size() + assigned[o->second].second.size();
                CheckCubeCells(FHeld, Width(), FFunction.outputNames.size(), FFile, n.line);
                Expect(";");
            } else if (t.kind == Token::End) {
                Fail(t, "endmodule");
            } else {
                Fail(t, "input, output, assign or endmodule");
            }
        }
        if (Peek().kind != Token::End)
            Fail(Peek(), "the end of the file after endmodule");
        // Checked after the body, once all declarations are known.
        for (const std::string &p : ports) {
            if (!FInputOf.count(p) && !outputOf.count(p))
                throw Error(FFile, 0, "the port '" + p + "' is neither an input nor an output");
        }
        if (FFunction.outputNames.empty())
            throw Error(FFile, 0, "no output");
        const std::size_t outputs = FFunction.outputNames.size();
        // Checked again with the final sizes: inputs or outputs declared after the last assign
        // widen every row beyond what was counted then.
        CheckCubeCells(FHeld, Width(), outputs, FFile, 0);
        for (std::size_t k = 0; k < outputs; ++k) {
            if (!done[k])
                throw Error(FFile, 0, "output '" + FFunction.outputNames[k] + "' is never assigned");
            // Each product becomes a row of its own for one output, even if another output has the
            // same product. With outputs f and g, the plane "1-" of g becomes inputs "1-", outputs
            // "01".
            for (const std::string &c : assigned[k].first)
                Add(FFunction.onSet, c, k);
            for (const std::string &c : assigned[k].second)
                Add(FFunction.dcSet, c, k);
        }
        return FFunction;
    }

private:
    void Add(std::vector<Minimal::Cube> &cubes, const std::string &plane, std::size_t k)
    {
        /* inputs declared after the assign widen the plane */
        std::string inputs = plane;
        // New inputs are appended, so existing columns keep their place and the missing ones read
        // '-': the plane "1" becomes "1--" once there are three inputs.
        inputs.resize(FFunction.inputNames.size(), '-');
        Minimal::Cube cube{inputs, std::string(FFunction.outputNames.size(), '0')};
        cube.outputs[k] = '1';
        cubes.push_back(std::move(cube));
    }

    /// ON, or ON ? 1'b1 : DC ? 1'bx : 1'b0
    std::pair<Cubes, Cubes> Assignment()
    {
        // With inputs a and b, "a ? 1'b1 : b ? 1'bx : 1'b0" gives the on list {"1-"} and the
        // don't-care list {"-1"}. The sum stops by itself at '?', which is no operator to it.
        Cubes on = Sum(false);
        if (!Accept("?"))
            return {on, {}};
        ExpectConstant("1");
        Expect(":");
        Cubes dc = Sum(false);
        Expect("?");
        ExpectConstant("x");
        Expect(":");
        ExpectConstant("0");
        return {on, dc};
    }

    /// sum := product { | product }; negated: the complement, by De Morgan.
    Cubes Sum(bool negated)
    {
        // Calling Product for each operand is what makes '&' bind tighter than '|'.
        Cubes result = Product(negated);
        while (Accept("|")) {
            Cubes next = Product(negated);
            // ~(a | b) is ~a & ~b: the operands arrive already negated, as {"0-"} and {"-0"}, and
            // are multiplied to {"00"}.
            result = negated ? And(result, next) : Or(std::move(result), next);
        }
        return result;
    }

    // The mirror of Sum: negated, the product turns into a sum, so ~(a & b) gives {"0-", "-0"}.
    Cubes Product(bool negated)
    {
        Cubes result = Factor(negated);
        while (Accept("&")) {
            Cubes next = Factor(negated);
            result = negated ? Or(std::move(result), next) : And(result, next);
        }
        return result;
    }

    // Each '~' or '!' flips the flag, so "~~a" is a. The negation reaches just the primary that
    // follows: "~a & b" gives {"01"}.
    Cubes Factor(bool negated)
    {
        const Token *t = &Next();
        while (t->kind == Token::Punct && (t->text == "~" || t->text == "!")) {
            negated = !negated;
            t = &Next();
        }
        return Primary(*t, negated);
    }

    Cubes Primary(const Token &t, bool negated)
    {
        if (t.kind == Token::Punct && t.text == "(") {
            // Each open parenthesis adds a round of Sum, Product, Factor and Primary to the call
            // stack, and the limit bounds that. The count drops again at ')', so parentheses side
            // by side do not add up.
            if (++FDepth > MaxVerilogDepth)
                throw Error(FFile, t.line, "parentheses nested more than " + std::to_string(MaxVerilogDepth) + " deep");
            // The negation is handed inwards and applied at the names and constants, so no
            // finished list ever has to be complemented.
            Cubes inner = Sum(negated);
            Expect(")");
            --FDepth;
            return inner;
        }
        if (t.kind == Token::Constant) {
            if (t.text == "x")
                Fail(t, "1'bx only as ON ? 1'b1 : DC ? 1'bx : 1'b0");
            // Constant one is a single cube of dashes, constant zero an empty list: Or with it
            // adds nothing, And with it leaves nothing. For "~1'b0" the text is not "1" but
            // negated is set, so the result is one.
            const bool one = (t.text == "1") != negated;
            return one ? Cubes{std::string(Width(), '-')} : Cubes{};
        }
        if (t.kind == Token::Name) {
            // Only inputs are looked up, so an output used on a right side is refused as unknown.
            const auto in = FInputOf.find(t.text);
            if (in == FInputOf.end())
                throw Error(FFile, t.line, "unknown name '" + t.text + "'");
            std::string cube(Width(), '-');
            // One literal, dashes elsewhere: the third of four inputs, negated, is "--0-".
            cube[in->second] = negated ? '0' : '1';
            return {cube};
        }
        Fail(t, "a name, a constant, ~ or (");
    }

    // Counts the inputs declared so far. It can grow between assignments but not within one, so
    // all planes of an expression have the same length, which And relies on.
    std::size_t Width() const { return FFunction.inputNames.size(); }

    Cubes Or(Cubes a, const Cubes &b)
    {
        a.insert(a.end(), b.begin(), b.end());
        Limit(a.size());
        return a;
    }

    // Multiplies two sums by intersecting each cube of one with each of the other. Equal or
    // covered products are kept: (a | b) & (a | b) gives "1-", "11", "11", "-1".
    Cubes And(const Cubes &a, const Cubes &b)
    {
        // Tested on the full count before anything is built, although contradictory products are
        // dropped later.
        Limit(a.size() * b.size());
        /* a product of two sums: the work of every multiplication in the
           file counts against one budget */
        if (a.size() > 1 && b.size() > 1) {
            FMultiplied += a.size() * b.size();
            if (FMultiplied > MaxVerilogWork)
                throw Error(FFile, Peek().line, "the file multiplies out to more than " +
                                                    std::to_string(MaxVerilogWork) + " products in all");
        }
        Cubes result;
        for (const std::string &x : a) {
            for (const std::string &y : b) {
                std::string c = x;
                bool empty = false;
                for (std::size_t i = 0; i < c.size() && !empty; ++i) {
                    if (y[i] == '-')
                        continue;
                    // A column asked to be both 0 and 1 holds for no input, so the product
                    // vanishes: "1-" with "0-" gives nothing, while "1-0" with "-10" gives "110".
                    if (c[i] != '-' && c[i] != y[i])
                        empty = true;
                    c[i] = y[i];
                }
                if (!empty)
                    result.push_back(std::move(c));
            }
        }
        return result;
    }

    /// The products held so far, those of the assignments read included,
    /// stay within MaxRows.
    void Limit(std::size_t cubes)
    {
        // The first test stands alone so that a huge count is caught before the addition could
        // wrap around.
        if (cubes > MaxRows || FHeld + cubes > MaxRows)
            throw Error(FFile, Peek().line, "the file multiplies out to more than " + std::to_string(MaxRows) +
                                                " products");
        CheckCubeCells(FHeld + cubes, Width(), 0, FFile, Peek().line);
    }

    // The index stays in range because neither Next nor Accept steps past the End token.
    const Token &Peek() const { return FTokens[FAt]; }
    const Token &Next()
    {
        const Token &t = FTokens[FAt];
        if (t.kind != Token::End)
            ++FAt;
        return t;
    }
    bool Accept(const std::string &text)
    {
        const Token &t = Peek();
        // The kind is tested as well as the text, so an escaped name such as "\endmodule " is not
        // taken for the keyword.
        if ((t.kind == Token::Keyword || t.kind == Token::Punct) && t.text == text) {
            ++FAt;
            return true;
        }
        return false;
    }
    void Expect(const std::string &text)
    {
        if (!Accept(text))
            Fail(Peek(), "'" + text + "'");
    }
    void ExpectConstant(const std::string &value)
    {
        // The token's value is compared, not its spelling, so a plain "1" serves as well as
        // "1'b1".
        const Token &t = Next();
        if (t.kind != Token::Constant || t.text != value)
            Fail(t, "1'b" + value);
    }
    std::string Name(const std::string &what)
    {
        const Token &t = Next();
        if (t.kind != Token::Name)
            Fail(t, what);
        return t.text;
    }
    [[noreturn]] void Fail(const Token &t, const std::string &expected)
    {
        throw Error(FFile, t.line,
                    "expected " + expected + (t.kind == Token::End ? ", found the end of the file"
                                                                   : ", found '" + t.text + "'"));
    }

    std::string FFile;
    // Fixed after construction; the parser holds references into it.
    std::vector<Token> FTokens;
    std::size_t FAt = 0;
    std::size_t FDepth = 0;      ///< parentheses open
    std::size_t FHeld = 0;       ///< products of the assignments read
    std::size_t FMultiplied = 0; ///< products formed multiplying sums, all expressions together
    Minimal::Function FFunction;
    // Input name to its index in inputNames, which is also its column in every input plane.
    std::map<std::string, std::size_t> FInputOf;
};

// Writes the rows of one output as a sum of products. With inputs a, b, c the rows "1-0" and "01-"
// become "(a & ~c) | (~a & b)".
std::string SumText(const Minimal::Function &function, const std::vector<Minimal::Cube> &cubes, std::size_t k)
{
    std::string text;
    for (const Minimal::Cube &c : cubes) {
        if (c.outputs[k] != '1')
            continue;
        std::string product;
        for (std::size_t i = 0; i < c.inputs.size(); ++i) {
            if (c.inputs[i] == '-')
                continue;
            if (!product.empty())
                product += " & ";
            product += (c.inputs[i] == '0' ? "~" : "") + Identifier(function.inputNames[i]);
        }
        // A row without literals covers every input, so the whole sum is one and the other rows no
        // longer matter.
        if (product.empty())
            return "1'b1";
        if (!text.empty())
            text += " | ";
        text += "(" + product + ")";
    }
    return text.empty() ? "1'b0" : text;
}

} // namespace

Minimal::Function ReadVerilog(const std::string &text, const std::string &file)
{
    return Parser(text, file).Module();
}

// Writes the shape that Parser reads: declarations ahead of the assigns that use them, and
// don't-cares in the one conditional form Assignment accepts.
std::string WriteVerilog(const Minimal::Function &source, const std::string &model, const std::string &file)
{
    const Minimal::Function function = OnAndDontCare(source, file);
    std::string text = "module " + Identifier(model) + "(";
    std::string separator;
    for (const auto *names : {&function.inputNames, &function.outputNames}) {
        for (const std::string &n : *names) {
            text += separator + Identifier(n);
            separator = ", ";
        }
    }
    text += ");\n";
    for (const std::string &n : function.inputNames)
        text += "  input " + Identifier(n) + ";\n";
    for (const std::string &n : function.outputNames)
        text += "  output " + Identifier(n) + ";\n";
    for (std::size_t k = 0; k < function.outputNames.size(); ++k) {
        const std::string on = SumText(function, function.onSet, k);
        const std::string dc = SumText(function, function.dcSet, k);
        text += "  assign " + Identifier(function.outputNames[k]) + " = ";
        // SumText returns "1'b0" just when no row sets this output, so the conditional is left out
        // if there are no don't-cares. Otherwise the line reads like "(a) ? 1'b1 : (b) ? 1'bx :
        // 1'b0".
        text += dc == "1'b0" ? on : on + " ? 1'b1 : " + dc + " ? 1'bx : 1'b0";
        text += ";\n";
    }
    text += "endmodule\n";
    return text;
}

} // namespace Exchange::detail
