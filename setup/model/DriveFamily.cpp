#include "setup/model/DriveFamily.h"

const std::array<std::string_view, kDriveFamilyCount + 1> DriveFamilyNames = {
    "", "KEL", "PUX", "WUN", "BEX", "ZAL", "PUXi", "BEXi", "HOP", "PUXiVa", "GRU", "NEV-S", "UJ-ZAL",
};

bool IsDriveFamily(int family)
{
    return family >= 1 && family <= kDriveFamilyCount;
}

std::string GetDriveFamilyName(int family)
{
    if (!IsDriveFamily(family))
        return {};
    return std::string(DriveFamilyNames[static_cast<size_t>(family)]);
}

int FindDriveFamily(std::string_view word)
{
    for (int family = 1; family <= kDriveFamilyCount; ++family) {
        if (DriveFamilyNames[static_cast<size_t>(family)] == word)
            return family;
    }
    return FamilyNone;
}

bool IsMcDriveFamily(int family)
{
    switch (family) {
    case FamilyPUX:
    case FamilyBEX:
    case FamilyPUXi:
    case FamilyBEXi:
    case FamilyPUXiVa:
        return true;
    default:
        return false;
    }
}

bool IsFixedKindFamily(int family)
{
    return family == FamilyZAL || family == FamilyUJZAL || family == FamilyGRU || family == FamilyNEVS;
}

bool IsSafeFolderName(std::string_view name)
{
    constexpr size_t kMaxLength = 64;
    if (name.empty() || name.size() > kMaxLength || name.front() == '.' || name.front() == ' ' ||
        name.back() == ' ')
        return false;
    for (char c : name) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '-' && c != '_' && c != '.' && c != ' ')
            return false;
    }
    return true;
}

std::string VersionFolderFor(int family, std::string_view gp5Value)
{
    std::string folder;
    if (IsDriveFamily(family) && family != FamilyKEL && family != FamilyWUN && family != FamilyHOP)
        folder = GetDriveFamilyName(family);
    folder.append(gp5Value);
    return IsSafeFolderName(folder) ? folder : std::string();
}
