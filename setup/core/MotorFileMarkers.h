#pragma once
// The markers of a drive's motor file (uploaded as text), which name the
// motors it holds and its version:
//   #MOT_<code> <anything>   one motor; the code runs from the line's first
//                            '_' to the first blank after it
//   #VER_<version>           the file's version: five characters after the
//                            line's first '_'
// Lines are trimmed on the left; a line with both markers is a motor line.
#include <string>
#include <string_view>

class CMotorList;

struct MotorFileMarker {
    enum class Kind { None, Motor, Version };
    Kind kind = Kind::None;
    std::string text;  // the motor code or the version text
};

// None for a line of no marker, and for a motor line without a blank after
// its '_' or with an empty code.
MotorFileMarker ParseMotorFileMarker(std::string_view line);

// Reads the markers of a local copy of the motor file into the catalogue:
// its file name text and its motors are cleared first, then each motor line
// adds a motor of the given kind (0 synchronous, 1 asynchronous) and each
// version line sets the file name text. False, with the catalogue
// unchanged, when the file cannot be opened.
bool ReadMotorFileMarkers(const std::string& path, int motorKind, CMotorList& motors);
