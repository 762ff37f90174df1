#pragma once
// A cam profile: master/slave points with an interpolation between them,
// the project file (.cpj) that holds one, and the cam file (.cam) built
// from several. Both files are text of ours, described in README.md.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace camedit {

enum class Interpolation { Linear, Smooth };
const char* InterpolationName(Interpolation interpolation);
std::optional<Interpolation> InterpolationOf(std::string_view name);

struct CamPoint {
    double master = 0;
    double slave = 0;
    bool operator==(const CamPoint&) const = default;
};

inline constexpr size_t kMaxPoints = 10000;

struct CamProfile {
    Interpolation interpolation = Interpolation::Linear;
    std::vector<CamPoint> points;
    bool operator==(const CamProfile&) const = default;
};

// The slave position at a master position: the interpolation between the
// two points around it, the end points' slave outside them; 0 without
// points.
double SlaveAt(const CamProfile& profile, double master);
// Empty when the profile can be used: at least two points, masters rising
// strictly, every number finite; else what is wrong (English, for the
// editor's texts to name by code).
enum class ProfileFault { None, TooFewPoints, MastersNotRising, NotFinite, TooManyPoints };
ProfileFault CheckProfile(const CamProfile& profile);

struct ReadError {
    int line = 0;  // 1-based; 0 for the file as a whole
    std::string what;
};

// ".cpj": "CPJ 1", "INTERPOLATION <name>", "POINT <master> <slave>" lines.
std::string WriteProject(const CamProfile& profile);
std::optional<CamProfile> ReadProject(std::string_view text, ReadError* error = nullptr);

struct CamEntry {
    uint32_t value = 0;
    CamProfile profile;
    bool operator==(const CamEntry&) const = default;
};
inline constexpr size_t kMaxCams = 256;
// ".cam": "CAMFILE 1", "CAMS <n>", then per cam "CAM <i> VALUE <v>
// INTERPOLATION <name> POINTS <k>" and k lines "<master> <slave>".
std::string WriteCamFile(const std::vector<CamEntry>& cams);
std::optional<std::vector<CamEntry>> ReadCamFile(std::string_view text, ReadError* error = nullptr);

}  // namespace camedit
