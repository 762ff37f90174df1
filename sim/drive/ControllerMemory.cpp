#include "sim/drive/ControllerMemory.h"

namespace drivesim {

uint8_t ControllerMemory::PatternByte(uint32_t address)
{
    return static_cast<uint8_t>((address ^ (address >> 8) ^ (address >> 16)) * 7 + 1);
}

uint8_t ControllerMemory::Read(uint32_t address) const
{
    auto it = bytes_.find(address);
    return it == bytes_.end() ? PatternByte(address) : it->second;
}

std::vector<uint8_t> ControllerMemory::Read(uint32_t address, size_t count) const
{
    std::vector<uint8_t> out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = Read(address + static_cast<uint32_t>(i));
    return out;
}

uint32_t ControllerMemory::ReadLittle(uint32_t address, int bytes) const
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | Read(address + static_cast<uint32_t>(i));
    return value;
}

bool ControllerMemory::HasRoomFor(uint32_t address, size_t count) const
{
    size_t fresh = 0;
    for (size_t i = 0; i < count; ++i)
        if (bytes_.find(address + static_cast<uint32_t>(i)) == bytes_.end())
            ++fresh;
    return bytes_.size() + fresh <= kMaxWrittenBytes;
}

bool ControllerMemory::WriteLittle(uint32_t address, uint32_t value, int bytes)
{
    std::vector<uint8_t> data;
    for (int i = 0; i < bytes; ++i)
        data.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return Write(address, data);
}

bool ControllerMemory::Write(uint32_t address, const std::vector<uint8_t>& bytes)
{
    if (!HasRoomFor(address, bytes.size()))
        return false;
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes_[address + static_cast<uint32_t>(i)] = bytes[i];
    return true;
}

}  // namespace drivesim
