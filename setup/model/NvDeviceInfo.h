#pragma once
// The base of every device record. It carries a number and a text that no
// operation of the program reads or writes; drives derive from it.
#include <cstdint>
#include <string>

class NvDeviceInfo {
public:
    NvDeviceInfo() = default;
    virtual ~NvDeviceInfo() = default;

    NvDeviceInfo(const NvDeviceInfo&) = delete;
    NvDeviceInfo& operator=(const NvDeviceInfo&) = delete;

protected:
    int32_t m_DeviceNumber = 0;
    std::string m_DeviceText;
};
