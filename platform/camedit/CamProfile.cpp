#include "platform/camedit/CamProfile.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"

#include <algorithm>
#include <cmath>

namespace camedit {

namespace {

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && win::IsBlank(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !win::IsBlank(line[i]))
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::optional<double> Number(std::string_view word)
{
    const std::optional<double> value = win::ParseDouble(word);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::string Format(double value)
{
    return win::FormatDouble(value, 17);
}

// Lines without their ends, comments (';') and blank lines dropped; each
// with its 1-based number.
std::vector<std::pair<int, std::string_view>> Lines(std::string_view text)
{
    std::vector<std::pair<int, std::string_view>> lines;
    int number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++number;
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Blank as the words are cut: a line of blanks alone has no words.
        const auto first = std::find_if(line.begin(), line.end(), [](char c) { return !win::IsBlank(c); });
        if (first != line.end() && *first != ';')
            lines.emplace_back(number, line);
        if (end == text.size())
            break;
        start = end + 1;
    }
    return lines;
}

template <class T>
std::optional<T> Fail(ReadError* error, int line, std::string what)
{
    if (error)
        *error = {line, std::move(what)};
    return std::nullopt;
}

}  // namespace

const char* InterpolationName(Interpolation interpolation)
{
    return interpolation == Interpolation::Smooth ? "SMOOTH" : "LINEAR";
}

std::optional<Interpolation> InterpolationOf(std::string_view name)
{
    if (win::EqualNoCase(name, "LINEAR"))
        return Interpolation::Linear;
    if (win::EqualNoCase(name, "SMOOTH"))
        return Interpolation::Smooth;
    return std::nullopt;
}

double SlaveAt(const CamProfile& profile, double master)
{
    const std::vector<CamPoint>& p = profile.points;
    if (p.empty())
        return 0;
    if (master <= p.front().master)
        return p.front().slave;
    if (master >= p.back().master)
        return p.back().slave;
    for (size_t i = 1; i < p.size(); ++i) {
        if (master > p[i].master)
            continue;
        const double span = p[i].master - p[i - 1].master;
        double t = span > 0 ? (master - p[i - 1].master) / span : 1.0;
        if (profile.interpolation == Interpolation::Smooth)
            t = (1 - std::cos(t * 3.14159265358979323846)) / 2;
        return p[i - 1].slave + t * (p[i].slave - p[i - 1].slave);
    }
    return p.back().slave;
}

ProfileFault CheckProfile(const CamProfile& profile)
{
    if (profile.points.size() > kMaxPoints)
        return ProfileFault::TooManyPoints;
    if (profile.points.size() < 2)
        return ProfileFault::TooFewPoints;
    for (size_t i = 0; i < profile.points.size(); ++i) {
        const CamPoint& point = profile.points[i];
        if (!std::isfinite(point.master) || !std::isfinite(point.slave))
            return ProfileFault::NotFinite;
        if (i > 0 && !(point.master > profile.points[i - 1].master))
            return ProfileFault::MastersNotRising;
    }
    return ProfileFault::None;
}

std::string WriteProject(const CamProfile& profile)
{
    std::string text = "CPJ 1\r\n";
    text += std::string("INTERPOLATION ") + InterpolationName(profile.interpolation) + "\r\n";
    for (const CamPoint& point : profile.points)
        text += "POINT " + Format(point.master) + " " + Format(point.slave) + "\r\n";
    return text;
}

std::optional<CamProfile> ReadProject(std::string_view text, ReadError* error)
{
    const auto lines = Lines(text);
    if (lines.empty() || Words(lines.front().second) != std::vector<std::string_view>{"CPJ", "1"})
        return Fail<CamProfile>(error, lines.empty() ? 0 : lines.front().first, "not a cam project (CPJ 1)");
    CamProfile profile;
    bool interpolationSeen = false;
    for (size_t n = 1; n < lines.size(); ++n) {
        const auto& [number, line] = lines[n];
        const std::vector<std::string_view> words = Words(line);
        if (words[0] == "INTERPOLATION" && words.size() == 2 && !interpolationSeen) {
            const std::optional<Interpolation> kind = InterpolationOf(words[1]);
            if (!kind)
                return Fail<CamProfile>(error, number, "unknown interpolation");
            profile.interpolation = *kind;
            interpolationSeen = true;
        } else if (words[0] == "POINT" && words.size() == 3) {
            const std::optional<double> master = Number(words[1]);
            const std::optional<double> slave = Number(words[2]);
            if (!master || !slave)
                return Fail<CamProfile>(error, number, "a point that is no pair of numbers");
            if (profile.points.size() >= kMaxPoints)
                return Fail<CamProfile>(error, number, "too many points");
            profile.points.push_back({*master, *slave});
        } else {
            return Fail<CamProfile>(error, number, "unknown line");
        }
    }
    return profile;
}

std::string WriteCamFile(const std::vector<CamEntry>& cams)
{
    std::string text = "CAMFILE 1\r\nCAMS " + win::FormatUnsigned(static_cast<uint32_t>(cams.size())) + "\r\n";
    for (size_t i = 0; i < cams.size(); ++i) {
        const CamEntry& cam = cams[i];
        text += "CAM " + win::FormatUnsigned(static_cast<uint32_t>(i + 1)) + " VALUE " + win::FormatUnsigned(cam.value) +
                " INTERPOLATION " + InterpolationName(cam.profile.interpolation) + " POINTS " +
                win::FormatUnsigned(static_cast<uint32_t>(cam.profile.points.size())) + "\r\n";
        for (const CamPoint& point : cam.profile.points)
            text += Format(point.master) + " " + Format(point.slave) + "\r\n";
    }
    return text;
}

std::optional<std::vector<CamEntry>> ReadCamFile(std::string_view text, ReadError* error)
{
    using Result = std::vector<CamEntry>;
    const auto lines = Lines(text);
    if (lines.size() < 2 || Words(lines[0].second) != std::vector<std::string_view>{"CAMFILE", "1"})
        return Fail<Result>(error, lines.empty() ? 0 : lines[0].first, "not a cam file (CAMFILE 1)");
    const std::vector<std::string_view> head = Words(lines[1].second);
    const std::optional<uint32_t> count = head.size() == 2 && head[0] == "CAMS" ? win::ParseUnsigned(head[1]) : std::nullopt;
    if (!count || *count > kMaxCams)
        return Fail<Result>(error, lines[1].first, "no cam count (CAMS n) or too many cams");
    Result cams;
    size_t n = 2;
    for (uint32_t c = 0; c < *count; ++c) {
        if (n >= lines.size())
            return Fail<Result>(error, 0, "fewer cams than counted");
        const auto& [number, line] = lines[n++];
        const std::vector<std::string_view> w = Words(line);
        if (w.size() != 8 || w[0] != "CAM" || w[2] != "VALUE" || w[4] != "INTERPOLATION" || w[6] != "POINTS" ||
            win::ParseUnsigned(w[1]) != c + 1)
            return Fail<Result>(error, number, "not the head of cam " + std::to_string(c + 1));
        const std::optional<uint32_t> value = win::ParseUnsigned(w[3]);
        const std::optional<Interpolation> kind = InterpolationOf(w[5]);
        const std::optional<uint32_t> points = win::ParseUnsigned(w[7]);
        if (!value || !kind || !points || *points > kMaxPoints)
            return Fail<Result>(error, number, "a cam head with a bad value, interpolation or point count");
        CamEntry cam;
        cam.value = *value;
        cam.profile.interpolation = *kind;
        for (uint32_t p = 0; p < *points; ++p) {
            if (n >= lines.size())
                return Fail<Result>(error, 0, "fewer points than counted");
            const auto& [pointLine, pointText] = lines[n++];
            const std::vector<std::string_view> xy = Words(pointText);
            const std::optional<double> master = xy.size() == 2 ? Number(xy[0]) : std::nullopt;
            const std::optional<double> slave = xy.size() == 2 ? Number(xy[1]) : std::nullopt;
            if (!master || !slave)
                return Fail<Result>(error, pointLine, "a point that is no pair of numbers");
            cam.profile.points.push_back({*master, *slave});
        }
        cams.push_back(std::move(cam));
    }
    if (n != lines.size())
        return Fail<Result>(error, lines[n].first, "lines after the last cam");
    return cams;
}

}  // namespace camedit
