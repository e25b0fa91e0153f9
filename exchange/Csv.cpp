// The truth-table CSV format.
#include "exchange/Formats.h"

#include "truthtable/TruthTable.h"

namespace Exchange::detail {

namespace {

constexpr char Separator[] = "|";

// A comma always ends a field and quoting is unknown, so "A,B," gives three fields, the last one
// empty, and an empty line gives one. Trimming each field lets " | " still compare equal to
// Separator.
std::vector<std::string> Fields(const std::string &line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(Trim(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

// Leading blanks are trimmed first, so an indented '#' also starts a comment. A '#' further along
// a line stays part of its field.
bool Skipped(const std::string &line)
{
    const std::string t = Trim(line);
    return t.empty() || t[0] == '#';
}

} // namespace

Minimal::Function ReadCsv(const std::string &text, const std::string &file)
{
    const std::vector<Line> lines = SplitLines(text);
    // This index runs on from the skipped lines through the header into the rows, so no line is
    // looked at twice.
    std::size_t at = 0;
    while (at < lines.size() && Skipped(lines[at].text))
        ++at;
    if (at == lines.size())
        throw Error(file, 0, "no header line of input and output names");

    /* header */
    const Line &header = lines[at++];
    std::vector<std::string> names = Fields(header.text);
    // names.size() stands for "no '|' column found", since no real index can reach it; the test
    // for a second '|' and marked both rely on that.
    std::size_t separator = names.size();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == Separator) {
            if (separator != names.size())
                throw Error(file, header.number, "more than one '|' column");
            separator = i;
        }
    }
    const bool marked = separator != names.size();
    // Without a mark, separator is the index of the last column, which is itself the output.
    // "A,B,F" gives 2, so the inputs are A and B and the outputs start at 2; "A,B,|,F,G" also
    // gives 2, but there the outputs start at 3, past the mark.
    if (!marked)
        separator = names.empty() ? 0 : names.size() - 1;
    std::vector<std::string> inputs(names.begin(), names.begin() + std::ptrdiff_t(separator));
    std::vector<std::string> outputs(names.begin() + std::ptrdiff_t(separator + (marked ? 1 : 0)), names.end());
    if (outputs.empty())
        throw Error(file, header.number, "no output column");
    // An empty name is refused here, so a trailing comma in the header is an error and not an
    // unnamed output.
    for (const auto *list : {&inputs, &outputs}) {
        for (const std::string &n : *list)
            CheckName(n, file, header.number);
    }
    CheckUnique(inputs, outputs, file, header.number);
    if (inputs.size() > TruthTable::MaxInputs)
        throw Error(file, header.number,
                    std::to_string(inputs.size()) + " inputs: a truth table holds at most " +
                        std::to_string(TruthTable::MaxInputs));
    // This must come before the table is built: the table has a row for each input combination,
    // however few rows the file lists.
    CheckTableSize(inputs.size(), outputs.size(), file, header.number);

    /* rows */
    TruthTable::FunctionTable table(inputs, outputs);
    // One flag per input combination tells a row given as all 0 from a row left out, which the
    // table's values alone could not.
    std::vector<bool> seen(table.Rows());
    std::size_t rows = 0;
    for (; at < lines.size(); ++at) {
        const Line &line = lines[at];
        if (Skipped(line.text))
            continue;
        if (++rows > MaxRows)
            throw Error(file, line.number, "more than " + std::to_string(MaxRows) + " rows");
        const std::vector<std::string> fields = Fields(line.text);
        // Equal column counts keep the indexing below in range, for the inputs, the '|' column and
        // the outputs alike.
        if (fields.size() != names.size())
            throw Error(file, line.number,
                        std::to_string(fields.size()) + " columns where the header has " +
                            std::to_string(names.size()));
        // The first input becomes the highest bit of the row number: 1, 0, 1 for A, B, C goes 1,
        // 2, 5, so the values are stored in row 5.
        std::size_t row = 0;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const std::string &f = fields[i];
            if (f != "0" && f != "1")
                throw Error(file, line.number, "input " + inputs[i] + " is '" + f + "', not 0 or 1");
            row = row << 1 | (f == "1");
        }
        // In an unmarked file separator points at the output column, so this test applies only
        // when the header had a '|'.
        if (marked && fields[separator] != Separator)
            throw Error(file, line.number, "'" + fields[separator] + "' where the '|' column stands");
        // A repeated combination is refused even when its outputs agree with the earlier row.
        if (seen[row])
            throw Error(file, line.number, "this input combination is given twice");
        seen[row] = true;
        const std::size_t first = separator + (marked ? 1 : 0);
        for (std::size_t k = 0; k < outputs.size(); ++k) {
            const std::string &f = fields[first + k];
            TruthTable::Value value;
            if (f == "0")
                value = TruthTable::Value::Zero;
            else if (f == "1")
                value = TruthTable::Value::One;
            else if (f == "X" || f == "x" || f == "-")
                value = TruthTable::Value::DontCare;
            else
                throw Error(file, line.number, "output " + outputs[k] + " is '" + f + "', not 0, 1 or X");
            table.Set(row, k, value);
        }
    }
    return table.ToFunction();
}

// Every input combination is written, rows of zeros included, so the file does not lean on the
// reader's rule for rows left out.
std::string WriteCsv(const Minimal::Function &function, const std::string &file)
{
    TruthTable::FunctionTable table;
    // The size is checked before FromFunction expands the cubes into a full table.
    CheckTableSize(function.inputNames.size(), function.outputNames.size(), file, 0);
    try {
        table = TruthTable::FunctionTable::FromFunction(function);
    } catch (const TruthTable::TooManyInputs &e) {
        throw Error(file, 0, e.what());
    }
    std::string text;
    // The comma follows each input but precedes each output, so a function without inputs gives
    // the header "|,F", which ReadCsv reads back as no inputs and one output.
    for (const std::string &n : table.InputNames())
        text += n + ",";
    text += Separator;
    for (const std::string &n : table.OutputNames())
        text += "," + n;
    text += '\n';
    const std::size_t n = table.Inputs();
    // Each value takes two characters with its comma, and the '|' and the line end add two. With 2
    // inputs and 1 output a row such as "0,1,|,1" and its line end makes 2 * 3 + 2 = 8.
    text.reserve(text.size() + table.Rows() * (2 * (n + table.Outputs()) + 2));
    for (std::size_t row = 0; row < table.Rows(); ++row) {
        for (std::size_t i = 0; i < n; ++i) {
            text += table.InputBit(row, i) ? '1' : '0';
            text += ',';
        }
        text += Separator;
        for (std::size_t k = 0; k < table.Outputs(); ++k) {
            text += ',';
            text += TruthTable::ValueChar(table.Get(row, k));
        }
        text += '\n';
    }
    return text;
}

} // namespace Exchange::detail
