// The motion program's variables of the drive model (DriveMotionProgram.h).
#include "sim/drive/DriveModel.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"

namespace drivesim {

bool DriveModel::SyncProgram()
{
    for (const DriveFile& file : files_)
        if (win::EqualNoCase(file.name, kMotionProgramFile)) {
            program_.SetProgram(file.bytes);
            program_.Update(Now());
            return true;
        }
    return false;
}

std::optional<Status> DriveModel::ReadProgramVariable(const std::string& key, std::string& value)
{
    if (key != "LV29" && key != "LV30" && key != "LV31")
        return std::nullopt;
    if (!SyncProgram())
        return std::nullopt;
    if (key == "LV29")
        value = program_.Reply();
    else if (key == "LV30")
        value = win::FormatInt(program_.Running() ? 1 : 0);
    else
        value = win::FormatInt(program_.Line());
    return Status::Done;
}

std::optional<Status> DriveModel::WriteProgramVariable(const std::string& key, std::string_view value)
{
    const bool pulse = key == "LV15" || key == "LV16" || key == "LV17" || key == "LV18";
    if (!pulse && key != "LV29")
        return std::nullopt;
    if (!SyncProgram())
        return std::nullopt;
    if (key == "LV29") {
        program_.Command(value);
        return Status::Done;
    }
    Entry* entry = FindEntry(key);
    if (entry == nullptr)
        return std::nullopt;
    const int64_t previous = RawNumber(key);
    const Status status = WriteEntry(*entry, 0, value, false);
    if (status == Status::Done)
        program_.Written(key, previous, RawNumber(key), Now());
    return status;
}

}  // namespace drivesim
