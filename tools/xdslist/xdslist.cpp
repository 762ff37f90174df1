#include "tools/xdslist/xdslist.h"

#include "platform/win/numbers.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace xdslist {

namespace {

constexpr std::string_view kNoEmulators = "No XDS100 emulators were found on the system.\n\n";

// "%-<width>s"
std::string PadRight(std::string text, size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// A text field of a record; bounded by its size even when a faulty list
// left it without its terminating zero.
std::string FieldText(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

void PrintError(std::ostream& out, ftdi::FtStatus status)
{
    // The status is printed as "%d" prints it.
    out << "Error #" << win::FormatInt(static_cast<int32_t>(status))
        << " occurred while scanning for XDS100 emulators.\n\n";
}

}  // namespace

void list_xds100_emulators(std::ostream& out, ftdi::DeviceListSource& source)
{
    out << "Scanning for XDS100 emulators...\n\n";

    uint32_t count = 0;
    ftdi::FtStatus status = source.CreateDeviceInfoList(&count);
    if (status != ftdi::kFtOk) {
        PrintError(out, status);
        return;
    }
    std::unique_ptr<ftdi::FtDeviceInfoRecord[]> records;
    if (count > 0 && count <= kMaxDeviceRecords)
        records.reset(new (std::nothrow) ftdi::FtDeviceInfoRecord[count]());
    if (!records) {
        out << kNoEmulators;
        return;
    }

    uint32_t copied = count;
    status = source.GetDeviceInfoList(records.get(), &copied);
    if (status != ftdi::kFtOk) {
        PrintError(out, status);
        return;
    }
    // Never read past the records allocated, whatever count came back.
    copied = std::min(copied, count);

    int listed = 0;
    for (uint32_t i = 0; i < copied; ++i) {
        const ftdi::FtDeviceInfoRecord& record = records[i];
        std::string description = FieldText(record.description, sizeof record.description);
        if (record.id != kXds100Id || description.empty() || description.back() != 'A')
            continue;
        if (listed == 0)
            out << PadRight("Index", 5) << "  " << PadRight("Serial number", 13) << "  " << "Description" << "\n";
        std::string serial = FieldText(record.serialNumber, sizeof record.serialNumber);
        // Drops the interface letter of both texts; the blank before it in the
        // description stays, as the listing always printed it.
        description.pop_back();
        if (!serial.empty())
            serial.pop_back();
        out << PadRight(win::FormatInt(listed), 5) << "  " << PadRight(serial, 13) << "  " << description << "\n";
        ++listed;
    }
    out << (listed > 0 ? std::string_view("\n") : kNoEmulators);
}

void list_xds100_emulators()
{
    ftdi::SystemDeviceList source;
    list_xds100_emulators(std::cout, source);
    std::cout.flush();
}

}  // namespace xdslist
