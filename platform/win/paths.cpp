#include "platform/win/paths.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/win/text.h"

namespace fs = std::filesystem;

namespace win {

namespace {

std::mutex g_folderMutex;
std::string g_folderOverride;  // guarded by g_folderMutex

// Keeps a lone "/" (the root).
std::string StripTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Absolute, so a later change of the working folder does not move it.
std::string NormaliseFolder(std::string folder)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(folder, ec);
    if (!ec)
        folder = absolute.string();
    return StripTrailingSlashes(std::move(folder));
}

std::string ExecutableFolder()
{
    static const std::string folder = [] {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (ec || !exe.has_parent_path()) {
            fs::path cwd = fs::current_path(ec);
            return ec ? std::string(".") : StripTrailingSlashes(cwd.string());
        }
        return StripTrailingSlashes(exe.parent_path().string());
    }();
    return folder;
}

std::string ToSlashes(std::string_view path)
{
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

bool HasWildcard(std::string_view name)
{
    return name.find_first_of("*?") != std::string_view::npos;
}

// The entry of folder that name stands for: the exact name when it exists,
// else the first entry in byte order that equals it without regard to case.
// A name with a NUL byte is never looked up: the system would see only the
// part before it.
std::optional<std::string> FindEntry(const std::string& folder, std::string_view name)
{
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    const std::string dir = folder.empty() ? std::string(".") : folder;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(JoinPath(dir, name), ec)))
        return std::string(name);

    std::optional<std::string> best;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (EqualNoCase(entry, name) && (!best || entry < *best))
            best = std::move(entry);
    }
    return best;
}

DirEntry MakeEntry(const std::string& folder, std::string name)
{
    DirEntry entry;
    std::error_code ec;
    const std::string full = JoinPath(folder.empty() ? std::string(".") : folder, name);
    fs::file_status st = fs::status(full, ec);
    entry.isFolder = fs::is_directory(st);
    if (fs::is_regular_file(st)) {
        std::uintmax_t size = fs::file_size(full, ec);
        if (!ec)
            entry.size = size;
    }
    entry.name = std::move(name);
    return entry;
}

// Pattern matching. A pattern is first rewritten the way Windows file search
// rewrites it for long names, then run as a small automaton over the name
// (one pass, one set of states: time is pattern length x name length, with
// no backtracking however many '*' there are).
//
//   "*.*" (the whole pattern)  becomes "*".
//   '*'                        any run of characters, points included.
//   '*' before a '.'           (DosStar) any run that leaves the name's last
//                              point unconsumed: "*.DSC" matches "a.b.dsc",
//                              not "par.dscx".
//   '?'                        (DosQm) one character other than a point; at a
//                              point or at the end of the name it matches
//                              nothing, so "AB??" matches "AB", "ABC", "ABCD"
//                              and "??.txt" matches "a.txt".
//   '.' before '?', '*', or    (DosDot) a point, or nothing at the end of the
//   at the end of the pattern  name: "*." matches "README", not "a.txt";
//                              "BEX*.*" matches "BEX" and "BEX1.2".
//   any other character        itself, without regard to ASCII case.
enum class StepKind : std::uint8_t { Literal, Star, DosStar, DosQm, DosDot };

struct Step {
    StepKind kind;
    char ch;
};

char FoldCase(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::vector<Step> CompilePattern(std::string_view pattern)
{
    if (pattern == "*.*")
        pattern = "*";
    std::vector<Step> steps;
    steps.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        const bool last = i + 1 == pattern.size();
        const char next = last ? '\0' : pattern[i + 1];
        if (c == '?') {
            steps.push_back({StepKind::DosQm, c});
        } else if (c == '*') {
            if (!last && next == '.') {
                steps.push_back({StepKind::DosStar, c});
            } else if (steps.empty() || steps.back().kind != StepKind::Star) {
                steps.push_back({StepKind::Star, c});  // "**" is "*"
            }
        } else if (c == '.' && (last || next == '?' || next == '*')) {
            steps.push_back({StepKind::DosDot, c});
        } else {
            steps.push_back({StepKind::Literal, FoldCase(c)});
        }
    }
    return steps;
}

}  // namespace

std::string ProgramFolder()
{
    {
        std::lock_guard<std::mutex> lock(g_folderMutex);
        if (!g_folderOverride.empty())
            return g_folderOverride;
    }
    const char* home = std::getenv("TARVIK_HOME");
    if (home && *home)
        return NormaliseFolder(home);
    return ExecutableFolder();
}

void SetProgramFolder(std::string folder)
{
    if (!folder.empty())
        folder = NormaliseFolder(std::move(folder));
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_folderOverride = std::move(folder);
}

std::string ResolvePathIn(std::string_view base, std::string_view path)
{
    const std::string p = ToSlashes(path);
    std::string current = (!p.empty() && p.front() == '/') ? std::string("/") : StripTrailingSlashes(std::string(base));
    // Once a component is missing, nothing below it can exist.
    bool found = true;
    size_t pos = 0;
    while (pos < p.size()) {
        size_t end = p.find('/', pos);
        if (end == std::string::npos)
            end = p.size();
        std::string_view component(p.data() + pos, end - pos);
        pos = end + 1;
        if (component.empty())
            continue;
        if (found && component != "." && component != "..") {
            if (auto entry = FindEntry(current, component)) {
                current = JoinPath(current, *entry);
                continue;
            }
            found = false;
        }
        current = JoinPath(current, component);
    }
    return current;
}

std::string ResolvePath(std::string_view path)
{
    return ResolvePathIn(ProgramFolder(), path);
}

bool CreateParentFolders(const std::string& resolvedPath)
{
    const size_t slash = resolvedPath.find_last_of('/');
    if (slash == std::string::npos)
        return true;  // the working folder
    const std::string parent = StripTrailingSlashes(resolvedPath.substr(0, slash));
    if (parent.empty() || parent == "/")
        return true;
    if (parent.find('\0') != std::string::npos)
        return false;
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec)
        return false;
    return fs::is_directory(parent, ec);
}

bool WildcardMatch(std::string_view pattern, std::string_view name)
{
    const std::vector<Step> steps = CompilePattern(pattern);
    const size_t count = steps.size();
    const size_t lastPoint = name.rfind('.');
    // active[s]: the first s steps have matched the name read so far.
    std::vector<char> active(count + 1, 0);
    std::vector<char> next(count + 1, 0);
    active[0] = 1;
    for (size_t i = 0;; ++i) {
        const bool finished = i == name.size();
        const char c = finished ? '\0' : name[i];

        // Steps that may match nothing here; a forward pass reaches every
        // state, since these only ever lead one step on.
        for (size_t s = 0; s < count; ++s) {
            if (!active[s])
                continue;
            switch (steps[s].kind) {
            case StepKind::Star:
            case StepKind::DosStar:
                active[s + 1] = 1;
                break;
            case StepKind::DosQm:
                if (finished || c == '.')
                    active[s + 1] = 1;
                break;
            case StepKind::DosDot:
                if (finished)
                    active[s + 1] = 1;
                break;
            case StepKind::Literal:
                break;
            }
        }
        if (finished)
            return active[count] != 0;

        std::fill(next.begin(), next.end(), 0);
        bool any = false;
        const char folded = FoldCase(c);
        for (size_t s = 0; s < count; ++s) {
            if (!active[s])
                continue;
            size_t to = count + 1;  // none
            switch (steps[s].kind) {
            case StepKind::Star:
                to = s;
                break;
            case StepKind::DosStar:
                if (i != lastPoint)
                    to = s;
                break;
            case StepKind::DosQm:
                if (c != '.')
                    to = s + 1;
                break;
            case StepKind::DosDot:
                if (c == '.')
                    to = s + 1;
                break;
            case StepKind::Literal:
                if (steps[s].ch == folded)
                    to = s + 1;
                break;
            }
            if (to <= count) {
                next[to] = 1;
                any = true;
            }
        }
        if (!any)
            return false;
        active.swap(next);
    }
}

std::vector<DirEntry> ListDirectory(std::string_view pathWithPattern)
{
    const std::string p = ToSlashes(pathWithPattern);
    const size_t slash = p.find_last_of('/');
    std::string folder;
    std::string pattern;
    if (slash == std::string::npos) {
        folder = ProgramFolder();
        pattern = p;
    } else {
        folder = ResolvePath(slash == 0 ? std::string_view("/") : std::string_view(p).substr(0, slash));
        pattern = p.substr(slash + 1);
    }

    std::vector<DirEntry> entries;
    if (pattern.empty() || pattern.find('\0') != std::string::npos)
        return entries;
    if (!HasWildcard(pattern)) {
        if (auto name = FindEntry(folder, pattern))
            entries.push_back(MakeEntry(folder, std::move(*name)));
        return entries;
    }

    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? std::string(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name == "." || name == ".." || !WildcardMatch(pattern, name))
            continue;
        entries.push_back(MakeEntry(folder, std::move(name)));
    }
    // Without regard to case, as people read a folder list; names that differ
    // only in case fall back to byte order, so the first of them is the one
    // ResolvePath picks.
    std::vector<std::pair<std::string, DirEntry>> keyed;
    keyed.reserve(entries.size());
    for (auto& e : entries)
        keyed.emplace_back(AsciiUpper(e.name), std::move(e));
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return a.second.name < b.second.name;
    });
    entries.clear();
    for (auto& k : keyed)
        entries.push_back(std::move(k.second));
    return entries;
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    std::string out = StripTrailingSlashes(std::string(folder));
    while (!name.empty() && name.front() == '/')
        name.remove_prefix(1);
    if (name.empty())
        return out;
    if (out.back() != '/')
        out += '/';
    out += name;
    return out;
}

}  // namespace win
