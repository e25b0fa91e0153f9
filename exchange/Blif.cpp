// The BLIF format: a two-level model, one .names per output over the primary
// inputs, don't-cares in an .exdc section.
#include "exchange/Formats.h"

#include "truthtable/TruthTable.h"

#include <map>

namespace Exchange::detail {

namespace {

/// A logical line: continuation lines ("\" at the end) joined, comments cut.
struct Statement {
    std::vector<std::string> words;
    // The line where the statement begins, so an error in a continued statement is reported at its
    // first line.
    std::size_t number = 0;
};

// Gathers words over several lines until one does not end in a backslash, then keeps the statement
// only if it has words. ReadBlif can therefore take words[0] without a check.
std::vector<Statement> Statements(const std::string &text)
{
    std::vector<Statement> statements;
    Statement current;
    bool continued = false;
    for (const Line &line : SplitLines(text)) {
        std::string t = line.text;
        // The comment is cut before the backslash is looked for. A backslash in front of a comment
        // still continues the line, while one inside the comment does not.
        const std::size_t hash = t.find('#');
        if (hash != std::string::npos)
            t.resize(hash);
        t = Trim(t);
        const bool continues = !t.empty() && t.back() == '\\';
        if (continues)
            t.pop_back();
        if (!continued)
            current = Statement{{}, line.number};
        for (std::string &w : Words(t))
            current.words.push_back(std::move(w));
        continued = continues;
        if (!continued && !current.words.empty())
            statements.push_back(std::move(current));
    }
    if (continued && !current.words.empty())
        statements.push_back(std::move(current));
    return statements;
}

/// One .names of an output: its inputs as positions in the primary inputs,
/// its rows, and whether the rows give the off-set.
struct NamesBlock {
    // In the order of the row's columns; the same input may appear more than once.
    std::vector<std::size_t> inputs;
    std::vector<std::string> rows;
    // Settled by the first row. A block without rows keeps false and so stands for an empty
    // on-set, the constant 0.
    bool offSet = false;
    std::size_t number = 0;
};

} // namespace

Minimal::Function ReadBlif(const std::string &text, const std::string &file)
{
    Minimal::Function function;
    std::map<std::string, std::size_t> inputOf, outputOf;
    std::vector<NamesBlock> on, dc; // by output
    std::vector<bool> fed, dcFed;
    bool inExdc = false, ended = false, modelSeen = false;
    NamesBlock *current = nullptr;
    std::size_t rows = 0;

    // Inputs and outputs share one set of names, so a name can stand on one side only. The four
    // vectors kept by output grow together, so one index serves them all.
    auto declare = [&](const Statement &s, bool input) {
        for (std::size_t i = 1; i < s.words.size(); ++i) {
            const std::string &n = s.words[i];
            CheckName(n, file, s.number);
            if (inputOf.count(n) || outputOf.count(n))
                throw Error(file, s.number, "the name '" + n + "' is given twice");
            if (input) {
                inputOf[n] = function.inputNames.size();
                function.inputNames.push_back(n);
            } else {
                outputOf[n] = function.outputNames.size();
                function.outputNames.push_back(n);
                on.emplace_back();
                dc.emplace_back();
                fed.push_back(false);
                dcFed.push_back(false);
            }
        }
    };

    for (const Statement &s : Statements(text)) {
        const std::string &head = s.words[0];
        if (ended)
            throw Error(file, s.number, "text after .end");
        if (head[0] != '.') {
            if (!current)
                throw Error(file, s.number, "a row outside a .names");
            // Counts the rows of all blocks together, the .exdc's included; the total is used
            // again below to check the size of the cubes.
            if (++rows > MaxRows)
                throw Error(file, s.number, "more than " + std::to_string(MaxRows) + " rows");
            std::string plane, value;
            if (current->inputs.empty()) {
                if (s.words.size() != 1)
                    throw Error(file, s.number, "a constant's row holds one value");
                value = s.words[0];
            } else {
                if (s.words.size() != 2)
                    throw Error(file, s.number, "a row holds an input plane and one value");
                plane = s.words[0];
                value = s.words[1];
                if (plane.size() != current->inputs.size())
                    throw Error(file, s.number,
                                std::to_string(plane.size()) + " input columns where the .names has " +
                                    std::to_string(current->inputs.size()));
                if (plane.find_first_not_of("01-") != std::string::npos)
                    throw Error(file, s.number, "an input plane holds only 0, 1 and -");
            }
            if (value != "0" && value != "1")
                throw Error(file, s.number, "a row's value is 0 or 1");
            const bool offRow = value == "0";
            if (current->rows.empty())
                current->offSet = offRow;
            else if (current->offSet != offRow)
                throw Error(file, s.number, "rows of the on-set and the off-set in one .names");
            // A constant's row is stored as an empty plane, so rows still shows that there was
            // one, and the cube built from it has no literals.
            current->rows.push_back(plane);
            continue;
        }
        // Any directive closes the open .names. This also keeps the pointer valid, since a later
        // .outputs may enlarge on and dc and move the blocks it points into.
        current = nullptr;
        if (head == ".model") {
            if (modelSeen)
                throw Error(file, s.number, "a second .model: one model is read");
            modelSeen = true;
        } else if (head == ".inputs" || head == ".outputs") {
            if (inExdc)
                throw Error(file, s.number, head + " inside .exdc");
            declare(s, head == ".inputs");
        } else if (head == ".names") {
            if (s.words.size() < 2)
                throw Error(file, s.number, ".names without an output");
            const std::string &out = s.words.back();
            const auto o = outputOf.find(out);
            if (o == outputOf.end())
                throw Error(file, s.number,
                            "'" + out + "' is not an output: only outputs over the inputs are read");
            // Each section has its own flags, so an output may have one .names in the model and
            // another in the .exdc.
            std::vector<bool> &feds = inExdc ? dcFed : fed;
            if (feds[o->second])
                throw Error(file, s.number, "a second .names for '" + out + "'");
            feds[o->second] = true;
            NamesBlock &cover = (inExdc ? dc : on)[o->second];
            cover.number = s.number;
            for (std::size_t i = 1; i + 1 < s.words.size(); ++i) {
                const auto in = inputOf.find(s.words[i]);
                if (in == inputOf.end())
                    throw Error(file, s.number, "unknown input name '" + s.words[i] + "'");
                cover.inputs.push_back(in->second);
            }
            current = &cover;
        } else if (head == ".exdc") {
            if (inExdc)
                throw Error(file, s.number, "a second .exdc");
            inExdc = true;
        } else if (head == ".end") {
            ended = true;
        } else {
            throw Error(file, s.number, "unsupported directive " + head);
        }
    }
    if (function.outputNames.empty())
        throw Error(file, 0, "no .outputs");
    // Only the model has to define each output. One left out of the .exdc keeps an empty block
    // there and has no don't-cares.
    for (std::size_t k = 0; k < fed.size(); ++k) {
        if (!fed[k])
            throw Error(file, 0, "output '" + function.outputNames[k] + "' has no .names");
    }

    /* cubes over all inputs; an off-set cover goes through a truth table */
    const std::size_t n = function.inputNames.size();
    const std::size_t outputs = function.outputNames.size();
    CheckCubeCells(rows, n, outputs, file, 0);
    // Widens each row to all inputs. With inputs a, b, c and ".names c a f", the row plane 10 sets
    // c to 1 and a to 0 and becomes 0-1. Only column k of the outputs is set.
    auto cubes = [&](const NamesBlock &cover, std::size_t k, std::vector<Minimal::Cube> &into) {
        for (const std::string &plane : cover.rows) {
            Minimal::Cube cube{std::string(n, '-'), std::string(outputs, '0')};
            for (std::size_t i = 0; i < plane.size(); ++i) {
                char &c = cube.inputs[cover.inputs[i]];
                if (plane[i] == '-')
                    continue;
                if (c != '-' && c != plane[i]) { // an input named twice with both values
                    // For ".names a a f" the plane 01 asks for both values of a and covers no
                    // point, so the x marks the cube to be dropped after the loop.
                    cube.outputs[k] = 'x';
                    break;
                }
                c = plane[i];
            }
            if (cube.outputs[k] == 'x')
                continue;
            cube.outputs[k] = '1';
            into.push_back(std::move(cube));
        }
    };
    /* an .exdc point is a don't-care even where the model gives 1: through
       a truth table when there is one, else the on-set cut by the .exdc's cubes */
    bool needsTable = false, dontCares = false;
    for (std::size_t k = 0; k < outputs; ++k) {
        needsTable = needsTable || on[k].offSet || dc[k].offSet;
        dontCares = dontCares || !dc[k].rows.empty();
    }
    needsTable = needsTable || (dontCares && n <= TruthTable::MaxInputs);
    if (!needsTable) {
        for (std::size_t k = 0; k < outputs; ++k) {
            cubes(on[k], k, function.onSet);
            cubes(dc[k], k, function.dcSet);
        }
        function.onSet = CubesWithout(function, function.onSet, function.dcSet, function.dcSet.size(), file,
                                      "the on-set without the .exdc's don't-cares");
        return function;
    }
    // Too many inputs get this far only with an off-set, since don't-cares alone ask for the
    // tables only within the limit.
    if (n > TruthTable::MaxInputs)
        throw Error(file, 0, "an off-set .names is read through a truth table, of at most " +
                                 std::to_string(TruthTable::MaxInputs) + " inputs");
    CheckTableSize(n, outputs, file, 0);
    /* per output, the set its rows give, complemented for an off-set */
    TruthTable::FunctionTable onTable(function.inputNames, function.outputNames);
    TruthTable::FunctionTable dcTable(function.inputNames, function.outputNames);
    for (std::size_t k = 0; k < outputs; ++k) {
        for (auto [cover, table] : {std::pair{&on[k], &onTable}, std::pair{&dc[k], &dcTable}}) {
            /* the output alone: a table of every output per output would
               grow with the square of their number */
            Minimal::Function one{function.inputNames, {function.outputNames[k]}, {}, {}, {}, false};
            cubes(*cover, k, one.onSet);
            // The cubes were built with a column for each output of the whole function, but this
            // one has a single output, so the string is replaced by one column.
            for (Minimal::Cube &c : one.onSet)
                c.outputs = "1";
            const TruthTable::FunctionTable set = TruthTable::FunctionTable::FromFunction(one);
            for (std::size_t r = 0; r < set.Rows(); ++r) {
                // The inequality complements the set for an off-set. If the only row over a and b
                // is 11 with value 0, the point 11 is out and 00, 01 and 10 are in.
                const bool in = (set.Get(r, 0) == TruthTable::Value::One) != cover->offSet;
                if (in)
                    table->Set(r, k, TruthTable::Value::One);
            }
        }
    }
    TruthTable::FunctionTable table(function.inputNames, function.outputNames);
    for (std::size_t r = 0; r < table.Rows(); ++r) {
        for (std::size_t k = 0; k < outputs; ++k) {
            // The order of the two tests decides an overlap: asked the other way round, a point in
            // both sets would become One.
            if (dcTable.Get(r, k) == TruthTable::Value::One)
                table.Set(r, k, TruthTable::Value::DontCare);
            else if (onTable.Get(r, k) == TruthTable::Value::One)
                table.Set(r, k, TruthTable::Value::One);
        }
    }
    return table.ToFunction();
}

namespace {

void WriteNames(std::string &text, const Minimal::Function &function, const std::vector<Minimal::Cube> &cubes,
                std::size_t k)
{
    /* a constant is a .names without inputs (tools refuse a cover of no
       rows over inputs): no row for 0, the row "1" for 1 */
    std::vector<const std::string *> rows;
    bool one = false;
    for (const Minimal::Cube &c : cubes) {
        if (c.outputs[k] != '1')
            continue;
        rows.push_back(&c.inputs);
        // A cube of dashes alone covers every point, so the output is the constant 1 whatever its
        // other cubes are. Without inputs the plane is empty, which counts as full too.
        one = one || c.inputs.find_first_not_of('-') == std::string::npos;
    }
    text += ".names";
    // An output f without cubes gives ".names f" and no row; with a full cube it gives ".names f"
    // and the row 1, and the other cubes are left out as already covered.
    if (rows.empty() || one) {
        text += " " + function.outputNames[k] + (one ? "\n1\n" : "\n");
        return;
    }
    for (const std::string &n : function.inputNames)
        text += " " + n;
    text += " " + function.outputNames[k] + "\n";
    for (const std::string *plane : rows)
        text += *plane + " 1\n";
}

} // namespace

// Each output gets a .names, even a constant, because ReadBlif rejects a model output without one.
// The .exdc has to follow all of the model's .names, since the reader takes every cover after it
// as don't-cares.
std::string WriteBlif(const Minimal::Function &source, const std::string &model, const std::string &file)
{
    const Minimal::Function function = OnAndDontCare(source, file);
    std::string text = ".model " + model + "\n.inputs";
    for (const std::string &n : function.inputNames)
        text += " " + n;
    text += "\n.outputs";
    for (const std::string &n : function.outputNames)
        text += " " + n;
    text += "\n";
    for (std::size_t k = 0; k < function.outputNames.size(); ++k)
        WriteNames(text, function, function.onSet, k);
    // Once the section is written, outputs without don't-cares get a .names without rows in it,
    // which reads back as an empty set.
    if (!function.dcSet.empty()) {
        text += ".exdc\n";
        for (std::size_t k = 0; k < function.outputNames.size(); ++k)
            WriteNames(text, function, function.dcSet, k);
    }
    text += ".end\n";
    return text;
}

} // namespace Exchange::detail
