#include "setup/boot/rules/CommSettingsRules.h"

#include "platform/win/numbers.h"

#include <iterator>

namespace boot {

int IndexIn(const int* list, int count, int value)
{
    for (int i = 0; i < count; ++i)
        if (list[i] == value)
            return i;
    return -1;
}

CommSettingsForm::CommSettingsForm(const CommSettingsRecord& record, std::vector<win::PortInfo> ports,
                                   bool serviceMode)
    : record_(record), serviceMode_(serviceMode)
{
    for (const win::PortInfo& port : ports) {
        portNumbers_.push_back(port.number);
        view_.ports.push_back(port.label);
    }
    for (int baud : kBaudList)
        view_.bauds.push_back(win::FormatInt(baud));
    for (int bits : kDataBitsList)
        view_.dataBits.push_back(win::FormatInt(bits));
    for (int bits : kStopBitsList)
        view_.stopBits.push_back(win::FormatInt(bits));
    for (const char* parity : kParityList)
        view_.parities.push_back(parity);

    view_.portIndex = IndexIn(portNumbers_.data(), static_cast<int>(portNumbers_.size()), record.port);
    view_.baudIndex = IndexIn(kBaudList, record.baudRate);
    view_.dataBitsIndex = IndexIn(kDataBitsList, record.dataBits);
    view_.stopBitsIndex = IndexIn(kStopBitsList, record.stopBits);
    view_.parityIndex = record.parity >= 0 && record.parity < static_cast<int>(std::size(kParityList)) ? record.parity : -1;
    view_.saveTable = record.saveTable != 0;
    view_.writeTable = record.writeTable != 0;
    view_.writeMotor = record.writeMotor != 0;
    view_.writeTableEnabled = serviceMode_ || view_.saveTable;
}

void CommSettingsForm::SelectPort(int index)
{
    view_.portIndex = index >= 0 && index < static_cast<int>(portNumbers_.size()) ? index : -1;
}

void CommSettingsForm::SelectBaud(int index)
{
    view_.baudIndex = index >= 0 && index < static_cast<int>(std::size(kBaudList)) ? index : -1;
}

void CommSettingsForm::SetSaveTable(bool checked)
{
    view_.saveTable = checked;
    if (serviceMode_)
        return;
    view_.writeTableEnabled = checked;
    if (!checked)
        view_.writeTable = false;
}

void CommSettingsForm::SetWriteTable(bool checked)
{
    if (view_.writeTableEnabled)
        view_.writeTable = checked;
}

void CommSettingsForm::SetWriteMotor(bool checked)
{
    view_.writeMotor = checked;
}

void CommSettingsForm::Default()
{
    const int com1 = IndexIn(portNumbers_.data(), static_cast<int>(portNumbers_.size()), 1);
    if (com1 >= 0)
        view_.portIndex = com1;
    view_.baudIndex = IndexIn(kBaudList, 9600);
    view_.dataBitsIndex = IndexIn(kDataBitsList, 8);
    view_.stopBitsIndex = IndexIn(kStopBitsList, 1);
    view_.parityIndex = 0;
    view_.saveTable = true;
    view_.writeTable = true;
    view_.writeMotor = true;
    view_.writeTableEnabled = true;
}

CommSettingsRecord CommSettingsForm::Accept() const
{
    CommSettingsRecord result = record_;
    if (view_.portIndex >= 0)
        result.port = portNumbers_[static_cast<size_t>(view_.portIndex)];
    if (view_.baudIndex >= 0)
        result.baudRate = kBaudList[view_.baudIndex];
    if (view_.dataBitsIndex >= 0)
        result.dataBits = kDataBitsList[view_.dataBitsIndex];
    if (view_.stopBitsIndex >= 0)
        result.stopBits = kStopBitsList[view_.stopBitsIndex];
    if (view_.parityIndex >= 0)
        result.parity = view_.parityIndex;
    result.saveTable = view_.saveTable ? 1 : 0;
    result.writeTable = view_.writeTable ? 1 : 0;
    result.writeMotor = view_.writeMotor ? 1 : 0;
    return result;
}

}  // namespace boot
