#include "setup/grid/MotorCode.h"

#include <algorithm>
#include <sstream>

namespace {

using K = MotorFieldKind;

struct Spec {
    const char* label;
    int start;  // LHT: from the row after the model, relative to the "."
    int length;
    K kind;
    int index;
    const char* separator;
};

const std::vector<Spec>& SeriesSpecs(const std::string& series)
{
    static const std::vector<Spec> mqb = {
        {"SIZE", 3, 1, K::Level, 1, ""},        {"SHAFT HEIGHT", 4, 1, K::Level, 2, ""},
        {"", 5, 1, K::Separator, 0, "."},       {"MAX SPEED", 6, 2, K::Level, 3, ""},
        {"WINDING", 8, 1, K::Level, 4, ""},     {"", 9, 1, K::Separator, 0, "."},
        {"FEEDBACK", 10, 2, K::Fixed, 7, ""},   {"", 12, 1, K::Separator, 0, "."},
        {"FLANGE & SHAFT", 13, 1, K::Fixed, 9, ""}, {"BRAKE", 14, 1, K::Fixed, 10, ""},
        {"VENTILATION", 15, 1, K::Fixed, 11, ""}, {"", 16, 1, K::Separator, 0, "."},
        {"RELEASE", 17, 1, K::Level, 5, ""},
    };
    static const std::vector<Spec> mqa = {
        {"SIZE", 3, 1, K::Level, 1, ""},        {"SHAFT HEIGHT", 4, 1, K::Level, 2, ""},
        {"", 5, 1, K::Separator, 0, "."},       {"MAX SPEED", 6, 2, K::Level, 3, ""},
        {"WINDING", 8, 1, K::Level, 4, ""},     {"", 9, 1, K::Separator, 0, "."},
        {"FEEDBACK", 10, 2, K::Fixed, 7, ""},   {"", 12, 1, K::Separator, 0, "."},
        {"FLANGE & SHAFT", 13, 1, K::Fixed, 9, ""}, {"BRAKE", 14, 1, K::Fixed, 10, ""},
        {"CONNECTION", 15, 1, K::Fixed, 11, ""},
    };
    // After the model: offsets from p, the first ".".
    static const std::vector<Spec> lht = {
        {"", 0, 1, K::Separator, 0, "."},          {"FEEDBACK", 1, 2, K::Fixed, 3, ""},
        {"", 3, 1, K::Separator, 0, "."},          {"MOUNTING", 4, 1, K::Fixed, 5, ""},
        {"FLANGE & SHAFT", 5, 1, K::Fixed, 6, ""}, {"BALANCING GRADE", 6, 1, K::Fixed, 7, ""},
        {"BRAKE OPTION", 7, 1, K::Fixed, 8, ""},   {"BEARINGS", 8, 1, K::Fixed, 9, ""},
        {"", 9, 1, K::Separator, 0, "."},          {"WINDING VOLTAGE", 10, 1, K::Level, 2, ""},
        {"", 11, 1, K::Separator, 0, "-"},         {"RELEASE", 12, 1, K::Level, 3, ""},
    };
    static const std::vector<Spec> dq3 = {
        {"", 3, 1, K::Separator, 0, "-"},        {"BASE SPEED", 4, 1, K::Level, 1, ""},
        {"POWER", 5, 3, K::Level, 2, ""},        {"", 8, 1, K::Separator, 0, "-"},
        {"ENCODER", 9, 1, K::Fixed, 5, ""},      {"MOUNTING", 10, 1, K::Fixed, 6, ""},
        {"BALANCING GRADE", 11, 1, K::Fixed, 7, ""}, {"FLANGE & SHAFT", 12, 1, K::Fixed, 8, ""},
        {"", 13, 1, K::Separator, 0, "-"},       {"WINDING", 14, 1, K::Level, 3, ""},
        {"VERSION", 15, 2, K::Level, 4, ""},
    };
    static const std::vector<Spec> none;
    if (series == "MQB")
        return mqb;
    if (series == "MQA")
        return mqa;
    if (series == "LHT")
        return lht;
    if (series == "DQ3")
        return dq3;
    return none;
}

std::string Field(const std::string& padded, const MotorField& field)
{
    return field.start < padded.size() ? padded.substr(field.start, field.length) : std::string();
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::vector<MotorField> MotorLayout(const std::string& series, const std::string& code)
{
    const std::vector<Spec>& specs = SeriesSpecs(series);
    if (specs.empty())
        return {};
    std::vector<MotorField> layout;
    layout.push_back({"SERIE", 0, 3, K::Series, 0, ""});
    size_t p = 0;
    if (series == "LHT") {
        // The model runs from character 3 to the first "." after it; without
        // one, to the end of the code.
        const size_t dot = code.size() > 3 ? code.find('.', 3) : std::string::npos;
        p = dot == std::string::npos ? std::max<size_t>(code.size(), 3) : dot;
        layout.push_back({"MOTOR MODEL", 3, p - 3, K::Level, 1, ""});
    }
    for (const Spec& s : specs) {
        MotorField field{s.label, static_cast<size_t>(s.start) + p, static_cast<size_t>(s.length), s.kind, s.index,
                         s.separator};
        layout.push_back(field);
    }
    return layout;
}

std::string PaddedMotorCode(const std::string& code, const std::vector<MotorField>& layout)
{
    size_t needed = kMotorCodePad;
    for (const MotorField& field : layout)
        needed = std::max(needed, field.start + field.length);
    std::string padded = code;
    if (padded.size() < needed)
        padded.append(needed - padded.size(), kMotorCodeFill);
    return padded;
}

MotorCodeNode_st* MotorCodeNode_st::Child(const std::string& key) const
{
    for (const auto& [childKey, node] : children)
        if (childKey == key)
            return node.get();
    return nullptr;
}

std::vector<std::string> MotorCodeNode_st::Keys() const
{
    std::vector<std::string> keys;
    for (const auto& child : children)
        keys.push_back(child.first);
    return keys;
}

void BuildMotorTree(MotorCodeNode_st& root, const std::vector<std::string>& codes)
{
    root.children.clear();
    for (const std::string& code : codes) {
        if (code.size() < 3)
            continue;
        const std::string series = code.substr(0, 3);
        if (std::find(kMotorSeries.begin(), kMotorSeries.end(), series) == kMotorSeries.end())
            continue;
        std::vector<MotorField> layout = MotorLayout(series, code);
        // An LHT code without "." after its model is not catalogued.
        if (series == "LHT" && code.find('.', 3) == std::string::npos)
            continue;
        std::vector<const MotorField*> levels;
        for (const MotorField& field : layout)
            if (field.kind == K::Level)
                levels.push_back(&field);
        std::sort(levels.begin(), levels.end(), [](const MotorField* a, const MotorField* b) { return a->index < b->index; });
        const std::string padded = PaddedMotorCode(code, layout);
        MotorCodeNode_st* node = &root;
        std::vector<std::string> keys{series};
        for (const MotorField* level : levels)
            keys.push_back(Field(padded, *level));
        for (const std::string& key : keys) {
            MotorCodeNode_st* child = node->Child(key);
            if (!child) {
                node->children.emplace_back(key, std::make_unique<MotorCodeNode_st>());
                child = node->children.back().second.get();
                child->label = key;
            }
            node = child;
        }
    }
}

const std::vector<std::string>* MotorOptionLists::Find(const std::string& series, int row) const
{
    for (const Entry& entry : entries)
        if (entry.series == series && entry.row == row)
            return &entry.options;
    return nullptr;
}

bool ReadMotorOptionLists(const std::string& text, MotorOptionLists* lists, std::string* error)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == ';')
            continue;
        std::vector<std::string> fields;
        std::string field;
        std::istringstream parts(line);
        while (std::getline(parts, field, ','))
            fields.push_back(Trim(field));
        const auto fail = [&](const std::string& what) {
            if (error)
                *error = "line " + std::to_string(number) + ": " + what;
            return false;
        };
        if (fields.size() < 3)
            return fail("series, row and at least one option expected");
        if (SeriesSpecs(fields[0]).empty())
            return fail("unknown series " + fields[0]);
        const std::string& rowText = fields[1];
        if (rowText.empty() || rowText.size() > 2 || rowText.find_first_not_of("0123456789") != std::string::npos)
            return fail("row number expected");
        MotorOptionLists::Entry entry{fields[0], std::stoi(rowText), {}};
        for (size_t i = 2; i < fields.size(); ++i) {
            if (fields[i].empty())
                return fail("empty option");
            entry.options.push_back(fields[i]);
        }
        lists->entries.push_back(std::move(entry));
    }
    return true;
}

int FindMotorOption(const std::vector<std::string>& options, const std::string& text)
{
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i] == text)
            return static_cast<int>(i);
    return 0;
}

std::vector<MotorRow> WalkMotorCode(const MotorCodeNode_st& root, const MotorOptionLists& fixed,
                                    const std::string& code, bool keepUnmatched)
{
    if (root.children.empty())
        return {};
    const std::string given = code.size() >= 3 ? code.substr(0, 3) : code;
    const MotorCodeNode_st* seriesNode = root.Child(given);
    const std::string series = seriesNode ? given : root.children.front().first;
    if (!seriesNode)
        seriesNode = root.children.front().second.get();
    const std::vector<MotorField> layout = MotorLayout(series, code);
    const std::string padded = PaddedMotorCode(code, layout);
    std::vector<MotorRow> rows;
    // The catalogue rows in level order, each taking the node of the one before.
    const MotorCodeNode_st* node = seriesNode;
    for (const MotorField& field : layout) {
        MotorRow row;
        row.label = field.label;
        row.kind = field.kind;
        const std::string own = Field(padded, field);
        if (field.kind == K::Separator) {
            row.text = field.separator;
            row.matched = own == field.separator;
            rows.push_back(std::move(row));
            continue;
        }
        if (field.kind == K::Series)
            row.options = root.Keys();
        else if (field.kind == K::Level)
            row.options = node ? node->Keys() : std::vector<std::string>();
        else if (const std::vector<std::string>* list = fixed.Find(series, field.index))
            row.options = *list;
        const auto found = std::find(row.options.begin(), row.options.end(), field.kind == K::Series ? given : own);
        row.matched = found != row.options.end();
        row.selection = row.matched ? static_cast<int>(found - row.options.begin()) : 0;
        if (row.matched || !keepUnmatched)
            row.text = row.options.empty() ? std::string() : row.options[row.selection];
        else
            row.text = field.kind == K::Series ? given : own;
        if (field.kind == K::Level)
            node = node && !row.options.empty() ? node->Child(row.options[row.selection]) : nullptr;
        rows.push_back(std::move(row));
    }
    return rows;
}
