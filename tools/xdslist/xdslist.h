#pragma once
// xdslist: lists the XDS100 JTAG emulators attached through FTDI USB chips,
// one row per emulator, so a technician can tell which serial number to use.
#include "platform/ftdi/DeviceInfoList.h"

#include <cstdint>
#include <ostream>

namespace xdslist {

// An XDS100 emulator is the first interface of a chip with this id; the
// description of that interface ends in 'A'.
inline constexpr uint32_t kXds100Id = 0x0403A6D0;

// No USB tree holds this many interfaces (127 devices per bus); a larger
// count is not allocated and reads as no memory for the records.
inline constexpr uint32_t kMaxDeviceRecords = 4096;

// Writes the whole listing to out from the given list.
void list_xds100_emulators(std::ostream& out, ftdi::DeviceListSource& source);
// The program: the listing of the system's list on standard output.
void list_xds100_emulators();

}  // namespace xdslist
