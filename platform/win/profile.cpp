#include "platform/win/profile.h"

// How a profile file reads and writes, as Windows does it:
//
// Reading
// - Lines end in LF or CRLF; bytes are Windows-1252 and pass untouched, NUL
//   bytes included. No line has a length limit.
// - A line whose trimmed text begins with '[' and holds a ']' starts a section;
//   its name is the trimmed text between '[' and the first ']' (text after the
//   ']' is ignored). A line that begins with '[' without a ']' is no section and
//   no key: it is ignored and kept.
// - A line whose trimmed text begins with ';' is a comment.
// - key=value: the key is the text before the first '=', the value the text
//   after it, both trimmed. A ';' later in the line is part of the value. A
//   value enclosed in matching single or double quotes is read without them.
// - A line in a section with no '=' is a key with an empty value: it is listed
//   and reads as "" (not the default). A line whose key is empty ("=x") is
//   ignored, as an empty name cannot be told from the end of a name list.
// - Lines before the first section belong to no section and are never read.
// - Section and key names compare without regard to ASCII case; the names a
//   caller passes are trimmed as the file's are. Only the first section of a
//   name is searched and within it the first key of a name wins.
// - Listings name each section or key once, spelled as first found, in file
//   order; a section "[]" is not listed (its empty name would end the list).
//   A key listing of a missing section is an empty list, never the default.
// - A missing key, section or file gives the default with its trailing blanks
//   removed.
// - Integers: blanks, an optional sign, then decimal digits; the digits that
//   follow are ignored ("12abc" is 12). No digit (or an empty value, or a
//   missing key) gives the default; a number beyond 32 bits saturates at
//   INT32_MIN or INT32_MAX.
//
// Writing
// - Everything the write does not touch (comments, blank lines, unknown lines,
//   the order of everything, each line's own line end) stays byte for byte.
//   New lines end in CRLF; a last line without a line end gets one before
//   anything is added after it.
// - An existing key line is replaced in place by "key=value" with the key
//   spelled as in the file. A new key goes after the last key line of the first
//   section of the name (so before the blank lines and comments that close it),
//   or right after the section line when it has none. A missing section is
//   appended at the end: "[section]" then "key=value".
// - A null value deletes every line of the key in the first section of the
//   name, so the key then reads as missing. A null key deletes every section of
//   the name, each from its section line up to the next section.
// - The file is created when missing; its folder never is. A file that exists
//   but cannot be read is not replaced. Deleting what is not there writes
//   nothing. The save goes to a temporary file renamed over the old one.
// - Refused (false, nothing written): a null section; a line break in any
//   argument; a key that is empty, holds '=', or begins with ';' or '['; a
//   section name holding ']'. Each would be read back as something else.
//
// Reading again
// - The last few files read are kept parsed and reused while stat shows the
//   same file (device, inode, size, modification and change times) and the
//   file was older than the read by more than the file clock's granularity;
//   a file changed in any way since is read again.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <unordered_map>

#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"

namespace win {

namespace {

enum class LineKind { Other, Section, Key };

// One line of the file as offsets into its bytes.
struct Line {
    size_t begin = 0;
    size_t contentEnd = 0;  // before the CR LF
    size_t end = 0;         // after the line end
    LineKind kind = LineKind::Other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // trimmed, quotes kept
};

std::string_view TrimView(std::string_view text)
{
    size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    size_t last = text.size();
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::string_view TrimRightView(std::string_view text)
{
    size_t last = text.size();
    while (last > 0 && IsBlank(text[last - 1]))
        --last;
    return text.substr(0, last);
}

void Classify(std::string_view content, Line& line)
{
    std::string_view text = TrimView(content);
    if (text.empty() || text[0] == ';')
        return;
    if (text[0] == '[') {
        size_t close = text.find(']');
        if (close == std::string_view::npos)
            return;
        line.kind = LineKind::Section;
        line.name = TrimView(text.substr(1, close - 1));
        return;
    }
    size_t eq = text.find('=');
    std::string_view name = eq == std::string_view::npos ? text : TrimView(text.substr(0, eq));
    if (name.empty())
        return;
    line.kind = LineKind::Key;
    line.name = name;
    if (eq != std::string_view::npos)
        line.value = TrimView(text.substr(eq + 1));
}

// The file's bytes and its lines. Lines point into bytes, so a Profile is
// neither copied nor moved.
class Profile {
public:
    Profile() = default;
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // False when the file cannot be read (missing, a folder, no permission).
    bool Load(const std::string& path)
    {
        auto read = ReadFileBytes(path);
        if (!read)
            return false;
        Assign(std::move(*read));
        return true;
    }

    void Assign(std::string bytes)
    {
        bytes_ = std::move(bytes);
        lines_.clear();
        Split();
    }

    const std::string& Bytes() const { return bytes_; }
    const std::vector<Line>& Lines() const { return lines_; }

    // Makes the lookups below use hash tables (for a file read many times).
    void BuildIndex()
    {
        size_t section = npos;
        for (size_t i = 0; i < lines_.size(); ++i) {
            const Line& line = lines_[i];
            if (line.kind == LineKind::Section) {
                section = i;
                sectionIndex_.emplace(AsciiUpper(line.name), i);
            } else if (line.kind == LineKind::Key && section != npos) {
                keyIndex_.emplace(KeyName(section, line.name), i);
            }
        }
        indexed_ = true;
    }

    // Index of the first section named name, or npos.
    size_t FindSection(std::string_view name) const
    {
        if (indexed_) {
            auto found = sectionIndex_.find(AsciiUpper(name));
            return found == sectionIndex_.end() ? npos : found->second;
        }
        for (size_t i = 0; i < lines_.size(); ++i)
            if (lines_[i].kind == LineKind::Section && EqualNoCase(lines_[i].name, name))
                return i;
        return npos;
    }

    // One past the last line of the section that starts at line index section.
    size_t SectionEnd(size_t section) const
    {
        size_t i = section + 1;
        while (i < lines_.size() && lines_[i].kind != LineKind::Section)
            ++i;
        return i;
    }

    // The first line of key name in the section at index section, or npos.
    size_t FindKey(size_t section, std::string_view name) const
    {
        if (indexed_) {
            auto found = keyIndex_.find(KeyName(section, name));
            return found == keyIndex_.end() ? npos : found->second;
        }
        size_t end = SectionEnd(section);
        for (size_t i = section + 1; i < end; ++i)
            if (lines_[i].kind == LineKind::Key && EqualNoCase(lines_[i].name, name))
                return i;
        return npos;
    }

    static constexpr size_t npos = static_cast<size_t>(-1);

private:
    void Split()
    {
        std::string_view all = bytes_;
        size_t pos = 0;
        while (pos < all.size()) {
            size_t lf = all.find('\n', pos);
            Line line;
            line.begin = pos;
            line.end = lf == std::string_view::npos ? all.size() : lf + 1;
            line.contentEnd = lf == std::string_view::npos ? all.size() : lf;
            if (line.contentEnd > pos && all[line.contentEnd - 1] == '\r')
                --line.contentEnd;
            Classify(all.substr(pos, line.contentEnd - pos), line);
            lines_.push_back(line);
            pos = line.end;
        }
    }

    // A key of the index: the section's line index, then the name in capitals.
    static std::string KeyName(size_t section, std::string_view name)
    {
        std::string key = std::to_string(section);
        key += ':';
        key += AsciiUpper(name);
        return key;
    }

    std::string bytes_;
    std::vector<Line> lines_;
    bool indexed_ = false;
    std::unordered_map<std::string, size_t> sectionIndex_;  // first section of a name
    std::unordered_map<std::string, size_t> keyIndex_;      // first key of a name per section
};

// What stat says of a file's content. Any write changes the change time (and
// a replacing save the inode), so an equal stamp means the same bytes, unless
// the write fell within the clock's granularity of the read (see Trusted).
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const Stamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<Stamp> StampOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

int64_t Nanoseconds(const timespec& t)
{
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// File times come from a coarse clock (one tick, up to 10 ms), so a write
// just after the read may keep the stamp. A stamp older than the read by
// more than that margin is safe to reuse; a fresher file is read again.
bool Trusted(const Stamp& stamp, const timespec& readAt)
{
    constexpr int64_t kMarginNs = 50'000'000;
    const int64_t newest = std::max(Nanoseconds(stamp.modified), Nanoseconds(stamp.changed));
    return newest < Nanoseconds(readAt) - kMarginNs;
}

// The files read last, parsed and indexed, reused while their stamp stays:
// a reader that asks thousands of keys of one file reads it once.
class ProfileCache {
public:
    // The parsed file, or null when it cannot be read.
    std::shared_ptr<const Profile> Get(const std::string& path)
    {
        const std::optional<Stamp> before = StampOf(path);
        if (before) {
            std::lock_guard lock(mutex_);
            for (const Entry& entry : entries_)
                if (entry.path == path && entry.stamp == *before)
                    return entry.profile;
        }
        timespec readAt{};
        ::clock_gettime(CLOCK_REALTIME, &readAt);
        auto profile = std::make_shared<Profile>();
        if (!profile->Load(path))
            return nullptr;
        profile->BuildIndex();
        const std::optional<Stamp> after = StampOf(path);
        if (before && after && *after == *before && Trusted(*before, readAt) &&
            static_cast<size_t>(before->size) <= kMaxCachedBytes)
            Keep(path, *before, profile);
        return profile;
    }

    void Forget(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [&](const Entry& entry) { return entry.path == path; });
    }

private:
    static constexpr size_t kMaxEntries = 8;
    static constexpr size_t kMaxCachedBytes = 16u << 20;

    struct Entry {
        std::string path;
        Stamp stamp;
        std::shared_ptr<const Profile> profile;
    };

    void Keep(const std::string& path, const Stamp& stamp, std::shared_ptr<const Profile> profile)
    {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [&](const Entry& entry) { return entry.path == path; });
        if (entries_.size() >= kMaxEntries)
            entries_.erase(entries_.begin());
        entries_.push_back({path, stamp, std::move(profile)});
    }

    std::mutex mutex_;
    std::vector<Entry> entries_;  // oldest first
};

// Never destroyed: objects torn down at exit may still read their settings.
ProfileCache& TheCache()
{
    static ProfileCache* cache = new ProfileCache;
    return *cache;
}

std::string_view Unquote(std::string_view value)
{
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

// The value of key in section, or nothing when the section or key is missing.
std::optional<std::string> LookUpIn(const Profile& profile, const char* section, const char* key)
{
    size_t s = profile.FindSection(TrimView(section));
    if (s == Profile::npos)
        return std::nullopt;
    size_t k = profile.FindKey(s, TrimView(key));
    if (k == Profile::npos)
        return std::nullopt;
    return std::string(Unquote(profile.Lines()[k].value));
}

// The same in the file as it is now; nothing when the file is missing too.
std::optional<std::string> LookUp(const char* section, const char* key, const std::string& file)
{
    std::shared_ptr<const Profile> profile = TheCache().Get(ResolvePath(file));
    if (!profile)
        return std::nullopt;
    return LookUpIn(*profile, section, key);
}

// Names of the lines of one kind in [first, end), each once.
std::vector<std::string> ListNames(const Profile& profile, LineKind kind, size_t first, size_t end)
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (size_t i = first; i < end; ++i) {
        const Line& line = profile.Lines()[i];
        if (line.kind != kind || line.name.empty())
            continue;
        if (seen.insert(AsciiUpper(line.name)).second)
            names.emplace_back(line.name);
    }
    return names;
}

// Section names (section null) or key names of a section (key null).
std::vector<std::string> List(const char* section, const std::string& file)
{
    std::shared_ptr<const Profile> profile = TheCache().Get(ResolvePath(file));
    if (!profile)
        return {};
    if (!section)
        return ListNames(*profile, LineKind::Section, 0, profile->Lines().size());
    size_t s = profile->FindSection(TrimView(section));
    if (s == Profile::npos)
        return {};
    return ListNames(*profile, LineKind::Key, s + 1, profile->SectionEnd(s));
}

std::string JoinList(const std::vector<std::string>& names)
{
    std::string list;
    for (const auto& name : names) {
        list += name;
        list += '\0';
    }
    return list;
}

std::string DefaultValue(const char* defaultText)
{
    return std::string(TrimRightView(defaultText ? defaultText : ""));
}

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool StorableSection(std::string_view name)
{
    return !HasLineBreak(name) && name.find(']') == std::string_view::npos;
}

bool StorableKey(std::string_view name)
{
    return !name.empty() && !HasLineBreak(name) && name.find('=') == std::string_view::npos &&
           name[0] != ';' && name[0] != '[';
}

// Appends a line end to text when its last line has none.
void EndLastLine(std::string& text)
{
    if (text.empty() || text.back() == '\n')
        return;
    text += text.back() == '\r' ? "\n" : "\r\n";
}

// The file without every section named name.
std::string DeleteSections(const Profile& profile, std::string_view name)
{
    const auto& lines = profile.Lines();
    std::string out;
    out.reserve(profile.Bytes().size());
    size_t i = 0;
    while (i < lines.size()) {
        if (lines[i].kind == LineKind::Section && EqualNoCase(lines[i].name, name)) {
            i = profile.SectionEnd(i);
            continue;
        }
        out.append(profile.Bytes(), lines[i].begin, lines[i].end - lines[i].begin);
        ++i;
    }
    return out;
}

// The file without the lines of key name in the first section named section.
std::string DeleteKey(const Profile& profile, std::string_view section, std::string_view name)
{
    size_t s = profile.FindSection(section);
    if (s == Profile::npos)
        return profile.Bytes();
    size_t end = profile.SectionEnd(s);
    const auto& lines = profile.Lines();
    std::string out;
    out.reserve(profile.Bytes().size());
    for (size_t i = 0; i < lines.size(); ++i) {
        bool drop = i > s && i < end && lines[i].kind == LineKind::Key && EqualNoCase(lines[i].name, name);
        if (!drop)
            out.append(profile.Bytes(), lines[i].begin, lines[i].end - lines[i].begin);
    }
    return out;
}

// The file with key name set to value in the first section named section.
std::string SetKey(const Profile& profile, std::string_view section, std::string_view name, std::string_view value)
{
    const std::string& bytes = profile.Bytes();
    const auto& lines = profile.Lines();
    size_t s = profile.FindSection(section);
    if (s == Profile::npos) {
        std::string out = bytes;
        EndLastLine(out);
        out.append("[").append(section).append("]\r\n");
        out.append(name).append("=").append(value).append("\r\n");
        return out;
    }
    size_t k = profile.FindKey(s, name);
    if (k != Profile::npos) {
        const Line& line = lines[k];
        std::string out = bytes.substr(0, line.begin);
        out.append(line.name).append("=").append(value);
        out.append(bytes, line.contentEnd, std::string::npos);
        return out;
    }
    size_t after = s;
    for (size_t i = s + 1, end = profile.SectionEnd(s); i < end; ++i)
        if (lines[i].kind == LineKind::Key)
            after = i;
    std::string out = bytes.substr(0, lines[after].end);
    EndLastLine(out);
    out.append(name).append("=").append(value).append("\r\n");
    out.append(bytes, lines[after].end, std::string::npos);
    return out;
}

bool PathExists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

uint32_t GetPrivateProfileString(const char* section, const char* key, const char* defaultText,
                                 char* buffer, uint32_t size, const std::string& file)
{
    if (!buffer || size == 0)
        return 0;
    if (section && key) {
        std::string text = LookUp(section, key, file).value_or(DefaultValue(defaultText));
        size_t n = std::min<size_t>(text.size(), size - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
        return static_cast<uint32_t>(n);
    }
    std::string list = JoinList(List(section, file));
    if (list.size() < size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        if (list.empty() && size > 1)
            buffer[1] = '\0';
        return static_cast<uint32_t>(list.size());
    }
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

std::string GetPrivateProfileString(const char* section, const char* key, const char* defaultText,
                                    const std::string& file)
{
    if (section && key)
        return LookUp(section, key, file).value_or(DefaultValue(defaultText));
    return JoinList(List(section, file));
}

int32_t GetPrivateProfileInt(const char* section, const char* key, int32_t defaultValue, const std::string& file)
{
    if (!section || !key)
        return defaultValue;
    auto value = LookUp(section, key, file);
    if (!value)
        return defaultValue;
    std::string_view text = *value;
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return defaultValue;
    // Stops growing just past the 32-bit range, so any run of digits fits.
    constexpr int64_t cap = int64_t{1} << 32;
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = std::min(cap, magnitude * 10 + (text[i] - '0'));
    int64_t number = negative ? -magnitude : magnitude;
    return static_cast<int32_t>(std::clamp<int64_t>(number, INT32_MIN, INT32_MAX));
}

namespace {

bool Storable(const char* section, const char* key, const char* value)
{
    return section && StorableSection(TrimView(section)) && (!key || StorableKey(TrimView(key))) &&
           (!value || !HasLineBreak(value));
}

// The file's bytes with one change made (the arguments are storable).
std::string Changed(const Profile& profile, const char* section, const char* key, const char* value)
{
    const std::string_view sectionName = TrimView(section);
    if (!key)
        return DeleteSections(profile, sectionName);
    if (!value)
        return DeleteKey(profile, sectionName, TrimView(key));
    return SetKey(profile, sectionName, TrimView(key), value);
}

// Saves bytes over path unless they are what it holds.
bool SaveChanged(const std::string& path, const std::string& before, bool existed, const std::string& after,
                 int* systemError)
{
    if (after == before && (existed || after.empty()))
        return true;
    TheCache().Forget(path);
    return SaveFileSafely(path, after, nullptr, systemError);
}

}  // namespace

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const std::string& file)
{
    if (!Storable(section, key, value))
        return false;
    std::string path = ResolvePath(file);
    Profile profile;
    bool existed = profile.Load(path);
    if (!existed && PathExists(path))
        return false;
    return SaveChanged(path, profile.Bytes(), existed, Changed(profile, section, key, value), nullptr);
}

bool WritePrivateProfileStrings(const std::vector<ProfileChange>& changes, const std::string& file, int* systemError)
{
    if (systemError)
        *systemError = 0;
    std::string path = ResolvePath(file);
    Profile profile;
    const bool existed = profile.Load(path);
    if (!existed && PathExists(path)) {
        if (systemError)
            *systemError = ::access(path.c_str(), R_OK) != 0 ? errno : EISDIR;
        return false;
    }
    const std::string before = profile.Bytes();
    bool refused = false;
    for (const ProfileChange& change : changes) {
        const char* value = change.value ? change.value->c_str() : nullptr;
        // A NUL in a name would end it early; the name is not what was asked.
        if (change.section.find('\0') != std::string::npos || change.key.find('\0') != std::string::npos ||
            (change.value && change.value->find('\0') != std::string::npos) ||
            !Storable(change.section.c_str(), change.key.c_str(), value)) {
            refused = true;
            continue;
        }
        profile.Assign(Changed(profile, change.section.c_str(), change.key.c_str(), value));
    }
    if (!SaveChanged(path, before, existed, profile.Bytes(), systemError))
        return false;
    if (refused && systemError)
        *systemError = EINVAL;
    return !refused;
}

struct ProfileSnapshot::Content {
    std::shared_ptr<const Profile> profile;
};

ProfileSnapshot::ProfileSnapshot(const std::string& file)
{
    if (std::shared_ptr<const Profile> profile = TheCache().Get(ResolvePath(file)))
        content_ = std::make_shared<const Content>(Content{std::move(profile)});
}

std::string ProfileSnapshot::GetString(const char* section, const char* key, const char* defaultText) const
{
    std::optional<std::string> value;
    if (content_ && section && key)
        value = LookUpIn(*content_->profile, section, key);
    return value ? std::move(*value) : DefaultValue(defaultText);
}

std::vector<std::string> GetPrivateProfileSectionNames(const std::string& file)
{
    return List(nullptr, file);
}

std::vector<std::string> GetPrivateProfileKeys(const char* section, const std::string& file)
{
    if (!section)
        return {};
    return List(section, file);
}

}  // namespace win
