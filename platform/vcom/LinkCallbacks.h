#pragma once
// The two callback records the program hands the library and the library
// keeps for as long as a link is open: the Modbus name map (DRIVE_SetCallback)
// and the transfer callbacks (Vexnet_SetCallbacks).
#include <functional>

namespace vcom {

// Where a name's value sits in Modbus registers, as the name callback fills
// it: data type (0 number, 1 text), number of 16-bit registers, register
// number counted from 1, and whether a number is signed (registers carry no
// sign; the item's own decides how the link renders it).
struct ModbusMapEntry {
    int dataType = 0;
    int registers = 0;
    int address = 0;
    bool isSigned = true;
};

// Fills the entry and returns 0, or returns -1 for a name without registers.
// drive: the value the program gave with the function.
using MapModbusNameFunction = std::function<int(int drive, const char* name, ModbusMapEntry* entry)>;

struct ModbusCallback {
    MapModbusNameFunction mapName;  // empty: no map, every name is "not possible on this link"
    int drive = 0;
};

// Progress of a file transfer in bytes; a result other than 0 stops it.
using TransferCallback = std::function<int(int done, int total)>;

// Four callbacks, of which only the fourth is called; the first three are
// kept and never called. A record of four empty callbacks removes them.
struct TransferCallbacks {
    TransferCallback reserved1;
    TransferCallback reserved2;
    TransferCallback reserved3;
    TransferCallback progress;
};

}  // namespace vcom
