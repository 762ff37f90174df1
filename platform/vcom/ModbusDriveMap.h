#pragma once
// Registers every Modbus drive has where the program expects them, shared by
// the program's side (the name map of the connection, the positioning
// table) and the simulated drive, so that the two cannot drift apart.
// Register numbers count from 1, as the program passes them (PROTOCOL.md
// 2.2).
namespace vcom::modbus {

// The names the program maps to registers itself, whatever the drive: the
// identification, the version, and the values the connection reads.
struct FixedModbusName {
    const char* name;
    int registerNumber;
    int registers;
    bool text;  // two characters a register; else a number
};
inline constexpr FixedModbusName kFixedModbusNames[] = {
    {"GV2", 61, 13, true},   {"GV9", 281, 8, true},   {"GP5", 9602, 1, false},
    {"AA1", 8195, 2, false}, {"AA6", 8205, 2, false}, {"HV5", 8784, 1, false},
};

// The positioning table's register image: 128 blocks of twelve words, block
// i from register kTableFirstRegister + kTableBlockStride x i.
inline constexpr int kTableBlocks = 128;
inline constexpr int kTableBlockWords = 12;
inline constexpr int kTableFirstRegister = 24593;
inline constexpr int kTableBlockStride = 16;

constexpr int TableBlockRegister(int block)
{
    return kTableFirstRegister + kTableBlockStride * block;
}

}  // namespace vcom::modbus
