#pragma once
// The entry points the program calls to reach its drives. Every call returns
// a code of ErrorCodes.h: 0 done, 1000 for closing a handle that is not open,
// 4001... for failures.
//
// Threads: any thread may call (the connect worker, the UI thread). Calls on
// one handle run one at a time; a second call waits until the first is done.
// Callbacks run on the thread of the call that invokes them, while it holds
// its handle: they must not wait for another thread that may be calling the
// library on that handle, and a call on the same handle from inside a
// callback returns kDriveBusy at once.
//
// Text (names, values, file names) is Windows-1252 bytes, as the program
// holds it. Null pointers and names that are empty give kBadArgument.
#include "platform/vcom/LinkCallbacks.h"

#include <cstdint>
#include <string>

namespace vcom {

// The mode argument of the open calls: 3 for a two-wire RS-485 line (the
// master may hear its own request), 2 for RS-232 and RS-422.
inline constexpr int kModeFullDuplex = 2;
inline constexpr int kModeHalfDuplex = 3;
// The flag of DRIVE_OpenMODBUS.
inline constexpr int kModbusAsciiFlag = 0;
inline constexpr int kModbusRtuFlag = 1;

// Opens port COM<port> (the port map) for the native protocol, the program's
// protocols 0 and 1, at the baud rate; node 0 for the one drive on the line,
// 1-254 for one of several. Nothing is sent. *handle receives the link's
// handle (left alone on failure).
int DRIVE_Open(int port, int baud, int mode, int node, int* handle);
// Opens the port for Modbus: rtuFlag 1 RTU, 0 ASCII; node 0 (unit 1) or 1-247.
int DRIVE_OpenMODBUS(int port, int baud, int mode, int rtuFlag, int node, int* handle);
// Keeps the name callback and its drive index for the handle's life; the
// Modbus links ask it for every name. A record with an empty function
// removes it.
int DRIVE_SetCallback(int handle, const ModbusCallback* callback);

// value receives the drive's value text (at most 1023 bytes on the native
// protocol); it is emptied when the call fails.
int VCOM_ReadVar(int handle, const char* name, std::string& value);
int VCOM_WriteVar(int handle, const char* name, const char* value);

// Registers from number address (counted from 1): count of them, 1-125
// read, 1-123 written, into or from values (which holds count). Modbus only.
int DRIVE_ReadMultipleRegisters(int handle, int address, uint16_t* values, int count);
int DRIVE_WriteMultipleRegisters(int handle, int address, const uint16_t* values, int count);

// Reads *length bytes of the memory domain (at most kMaxDomainRead) from
// its start; *length receives the number of bytes delivered and buffer
// their hexadecimal text, two upper-case digits a byte. Native only.
inline constexpr int kMaxDomainRead = 1 << 20;
int VCOM_ReadDom(int handle, const char* name, std::string& buffer, int* length);

// Drive files (native only), with the progress callback after each chunk.
// ReadTab: the drive file remoteName (or the first the pattern matches,
// "*.MOT") into localDir/localName, replaced only when the transfer is whole
// and checked. WriteTab: localDir/localName (or the first local file the
// pattern matches) to the drive file remoteName.
int VCOM_ReadTab(int handle, const char* localDir, const char* remoteName, const char* localName);
int VCOM_WriteTab(int handle, const char* localDir, const char* localName, const char* remoteName);
// Keeps the transfer callbacks for the handle's transfers; four empty ones
// remove them.
int Vexnet_SetCallbacks(int handle, const TransferCallbacks* callbacks);

// 1 while the handle is open and its line has not been lost, else 0. Never
// waits for a call running on the handle.
int VCOM_IsActive(int handle);
// Closes the link after the call running on it, if any: 0, or
// kSilentClose (1000) when the handle is not open.
int VCOM_Close(int handle);

}  // namespace vcom
