#include "setup/core/MotorFileMarkers.h"

#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"
#include "setup/model/CMotor.h"

namespace {

constexpr size_t kVersionLength = 5;

}  // namespace

MotorFileMarker ParseMotorFileMarker(std::string_view line)
{
    const std::string text = win::TrimLeft(line);
    const size_t underscore = text.find('_');
    if (text.find("#MOT_") != std::string::npos) {
        // Looking for the blank only after the '_' keeps a blank before it
        // from giving a negative length.
        const size_t blank = text.find(' ', underscore + 1);
        if (blank == std::string::npos || blank == underscore + 1)
            return {};
        return {MotorFileMarker::Kind::Motor, text.substr(underscore + 1, blank - underscore - 1)};
    }
    if (text.find("#VER_") != std::string::npos)
        return {MotorFileMarker::Kind::Version, text.substr(underscore + 1, kVersionLength)};
    return {};
}

bool ReadMotorFileMarkers(const std::string& path, int motorKind, CMotorList& motors)
{
    win::TextReader in;
    if (!in.Open(win::ResolvePath(path)))
        return false;
    motors.SetFileName({});
    motors.RemoveAll();
    std::string line;
    while (in.ReadLine(line)) {
        const MotorFileMarker marker = ParseMotorFileMarker(line);
        if (marker.kind == MotorFileMarker::Kind::Motor)
            motors.AddMotor(marker.text, motorKind);
        else if (marker.kind == MotorFileMarker::Kind::Version)
            motors.SetFileName(marker.text);
    }
    return true;
}
