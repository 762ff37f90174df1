#pragma once
// What a programming run is asked to do: the operation and the values the
// boot run hands CBootWin::Program, and what a failed burn reports back. The
// sequence (ProgramSequence.h) and the transfers (SegmentTransfer.h) both
// take it.
#include <cstdint>

namespace boot {

// Operations of a programming request.
inline constexpr int kOperationProgram = 1;       // 1, 2, 6, 7 and any unknown value
inline constexpr int kOperationEraseUpper = 3;    // block 7 (6 and 7 from firmware 0x503)
inline constexpr int kOperationEraseAll = 4;      // blocks 0 to 7
inline constexpr int kOperationReadMemory = 5;    // into memoria.hex
inline constexpr int kOperationModules = 8;       // module entry 8, line by line
inline constexpr int kOperationChecksumTest = 9;  // program without stamp, checksum test on

// 1 for the operations that program flash (1, 2, 6, 7, 9 and unknown values).
inline int IsProgrammingOperation(int operation) {
    switch (operation) {
    case kOperationEraseUpper:
    case kOperationEraseAll:
    case kOperationReadMemory:
    case kOperationModules:
        return 0;
    default:
        return 1;
    }
}

}  // namespace boot

// Filled by the boot run and handed to CBootWin::Program.
struct BootProgRequest_st {
    uint32_t imageVersion = 0;
    uint32_t loaderType = 0;            // low byte goes into the load command; 1 and 5 pick their layouts
    uint32_t driveFirmwareVersion = 0;  // from the identification; the erase uses it
    int operation = boot::kOperationProgram;
    // Written by a burn that the drive reports as failed.
    uint32_t burnErrorKind = 0;
    uint32_t burnDataRam = 0;
    uint32_t burnDataFlash = 0;
    uint32_t burnFlashErrorAddress = 0;
    uint32_t burnRamErrorAddress = 0;
    // The memory range of operation 5 (inclusive bounds as the drive takes them).
    uint32_t fromAddress = 0;
    uint32_t toAddress = 0;
    int programming = 1;       // IsProgrammingOperation(operation)
    uint8_t checksumTest = 0;  // 1 with the dialog's checksum-test setting or operation 9
};
