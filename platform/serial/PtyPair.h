#pragma once
// A pseudo-terminal pair: the slave side stands in for a serial port (open it
// by SlavePath with SerialDevice, or hand the path to any program), the master
// side is a raw byte stream for the peer (the drive simulator, a test).
//
// The pair keeps a descriptor of the slave open for its whole life, so a
// client may close and reopen the port (as the baud scan does) without the
// master seeing a hang-up. Closing the master hangs the slave up: clients then
// read Closed, as after unplugging an adapter.
#include "platform/serial/SerialError.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace serial {

class PtyPair {
public:
    PtyPair() = default;
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // Creates the pair with the slave in raw mode. An open pair is closed first.
    SerialError Open();
    // Closes both sides; safe to repeat.
    void Close();
    // Closes the master only: the far end vanishes for every client.
    void CloseMaster();
    bool IsOpen() const { return master_ >= 0; }

    // e.g. "/dev/pts/3"; stays set after CloseMaster, empty after Close.
    const std::string& SlavePath() const { return slavePath_; }
    // The master descriptor (non-blocking), for an event loop; -1 when closed.
    int MasterHandle() const { return master_; }

    // The master side, with the same deadline rules as SerialDevice.
    ReadResult Read(uint8_t* buf, size_t max, int timeoutMs);
    ReadResult ReadExactly(uint8_t* buf, size_t n, int timeoutMs);
    SerialError WaitReadable(int timeoutMs);
    SerialError Write(const uint8_t* data, size_t n, int timeoutMs);

    // The errno of the last master-side call; 0 when it was no system error.
    int LastErrno() const { return lastErrno_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    int lastErrno_ = 0;
};

}  // namespace serial
