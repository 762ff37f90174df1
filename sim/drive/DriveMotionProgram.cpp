#include "sim/drive/DriveMotionProgram.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"

namespace drivesim {

namespace {

std::optional<int> Hex4(std::string_view text, size_t pos)
{
    if (text.size() < pos + 4)
        return std::nullopt;
    int value = 0;
    for (size_t i = pos; i < pos + 4; ++i) {
        const int digit = win::HexDigitValue(text[i], win::HexCase::UpperOnly);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

std::string Hex4Text(int value)
{
    return win::FormatHex(static_cast<uint32_t>(value), true, 4);
}

}  // namespace

void MotionProgram::SetProgram(std::string_view bytes)
{
    if (bytes == text_)
        return;
    text_ = std::string(bytes);
    lines_.clear();
    size_t start = 0;
    while (start < text_.size()) {
        size_t end = text_.find('\n', start);
        if (end == std::string::npos)
            end = text_.size();
        lines_.push_back(win::Trim(std::string_view(text_).substr(start, end - start)));
        start = end + 1;
    }
    running_ = false;
    slots_.fill(-1);
    line_ = lines_.empty() ? -1 : 1;
}

bool MotionProgram::HasInstruction(int line) const
{
    return line >= 1 && line <= LineCount() && !lines_[static_cast<size_t>(line - 1)].empty();
}

void MotionProgram::Update(uint32_t now)
{
    // At most one pass over the program per update, whatever the clock did.
    for (int steps = 0; running_ && steps <= LineCount() && now - lineStart_ >= kLineRunMs; ++steps) {
        lineStart_ += kLineRunMs;
        ++line_;
        if (line_ > LineCount()) {
            line_ = -1;
            Stop();
            break;
        }
        if (halting_ || singleLine_) {
            Stop();
            break;
        }
        bool breakpoint = false;
        for (size_t slot = 0; slot < slots_.size(); ++slot)
            if (slots_[slot] == line_) {
                breakpoint = true;
                if (slot == 0)
                    slots_[0] = -1;
            }
        if (breakpoint)
            Stop();
    }
}

void MotionProgram::Written(std::string_view name, int64_t previous, int64_t value, uint32_t now)
{
    Update(now);
    if (!(previous == 0 && value == 1))
        return;
    if (name == "LV15") {
        if (running_ || lines_.empty())
            return;
        if (line_ < 1)
            line_ = 1;
        running_ = true;
        halting_ = false;
        singleLine_ = io_.number("LV14") != 0;
        lineStart_ = now;
    } else if (name == "LV16") {
        if (running_)
            halting_ = true;
    } else if (name == "LV17") {
        Stop();
        line_ = lines_.empty() ? -1 : 1;
        io_.set("LV27", 0);
        io_.set("LV28", 0);
    } else if (name == "LV18") {
        Stop();
    }
}

void MotionProgram::Command(std::string_view text)
{
    const std::string command = win::Trim(text);
    const std::optional<int> request = Hex4(command, 0);
    const std::optional<int> slot = Hex4(command, 4);
    const std::optional<int> line = Hex4(command, 8);
    if (command.size() != 12 || !request || !slot || !line || *request > 2 || *slot > 8) {
        reply_ = std::string(kBreakpointBadCommand);
        return;
    }
    if (lines_.empty()) {
        reply_ = std::string(kBreakpointNoProgram);
        return;
    }
    if (*request == 2) {
        reply_.clear();
        for (int s = 0; s < 9; ++s) {
            const int held = slots_[static_cast<size_t>(s)];
            reply_ += (held > 0 ? "0001" : "0000") + Hex4Text(s) + Hex4Text(held > 0 ? held : 0);
        }
        return;
    }
    if (*request == 0) {
        slots_[static_cast<size_t>(*slot)] = -1;
        reply_ = "0000" + Hex4Text(*slot) + "0000";
        return;
    }
    if (*line < 1 || *line > LineCount()) {
        reply_ = std::string(kBreakpointOutside);
        return;
    }
    if (!HasInstruction(*line)) {
        reply_ = std::string(kBreakpointNoInstruction);
        return;
    }
    slots_[static_cast<size_t>(*slot)] = *line;
    reply_ = "0001" + Hex4Text(*slot) + Hex4Text(*line);
}

}  // namespace drivesim
