#include "setup/monitor/DirectAccessRules.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/monitor/BlockDecoders.h"

bool IsDomainName(std::string_view mnemonic)
{
    return mnemonic == "QV17" || mnemonic == "S17" || mnemonic == "JV5" || mnemonic == "JV6";
}

std::optional<std::string> EncodeDoubleSlotInput(std::string_view typed)
{
    const std::optional<double> value = win::ParseDouble(typed);
    if (!value)
        return std::nullopt;
    return DoubleSlotValue(*value);
}

std::string DecodeDoubleSlotAnswer(std::string_view answer)
{
    return DoubleSlotText(answer);
}

bool HasSingleSymbolList(int family)
{
    return family == 5 || family == 10 || family == 12;
}

bool SymbolButtonAllowed(int family, const std::string& softwareVersion)
{
    return HasSingleSymbolList(family) || softwareVersion.compare("V03.03") >= 0;
}

DirectAccessPresenter::DirectAccessPresenter(int family, std::string softwareVersion)
    : m_Family(family), m_Version(std::move(softwareVersion))
{
}

void DirectAccessPresenter::SetMode(ExecuteMode mode)
{
    m_View.mode = mode;
    m_View.executeIcon = mode == ExecuteMode::Read ? 185 : 184;
}

void DirectAccessPresenter::FocusMnemonic()
{
    SetMode(ExecuteMode::Read);
    m_View.pickShown = false;
}

void DirectAccessPresenter::FocusValue(const std::string& mnemonic, const std::string& value)
{
    SetMode(ExecuteMode::Write);
    m_View.mnemonic = mnemonic;
    m_View.value = value;
    bool wanted = false;
    if (!m_View.mnemonic.empty()) {
        m_View.mnemonic = win::TrimLeft(m_View.mnemonic);
        wanted = !m_View.mnemonic.empty() && m_View.mnemonic.front() == '%';
    }
    m_View.pickShown = wanted && SymbolButtonAllowed(m_Family, m_Version);
}

void DirectAccessPresenter::ToggleList()
{
    if (HasSingleSymbolList(m_Family))
        return;
    m_View.listSelector = m_View.listSelector == 1 ? 0 : 1;
    m_View.pickCaption = m_View.listSelector == 1 ? "Dsp" : "165";
}

void DirectAccessPresenter::Execute(const std::string& mnemonic, const std::string& value, const ToolDriveIo& io,
                                    const std::function<void()>& refused)
{
    m_View.mnemonic = mnemonic;
    m_View.value = value;
    if (m_View.mode == ExecuteMode::Read)
        Read(io);
    else
        Write(io, refused);
    FocusMnemonic();
}

void DirectAccessPresenter::Read(const ToolDriveIo& io)
{
    std::string answer;
    const std::string& name = m_View.mnemonic;
    const int result = IsDomainName(name) ? io.readDomain(name, answer) : io.read(name, answer, true);
    if (result != 0)
        return;
    m_View.value = IsDoubleSlotName(name) ? DecodeDoubleSlotAnswer(answer) : answer;
}

void DirectAccessPresenter::Write(const ToolDriveIo& io, const std::function<void()>& refused)
{
    const std::string name = m_View.mnemonic;
    const size_t all = name.find(".*");
    if (all != std::string::npos) {
        const std::string prefix = name.substr(0, all + 1);
        for (int set = 0; set < 8; ++set) {
            m_View.mnemonic = prefix + std::to_string(set);
            if (io.write(m_View.mnemonic, m_View.value, true) != 0)
                break;
        }
        return;
    }
    if (IsDoubleSlotName(name)) {
        const std::optional<std::string> bits = EncodeDoubleSlotInput(m_View.value);
        if (!bits) {
            if (refused)
                refused();
            return;
        }
        io.write(name, *bits, true);
        return;
    }
    io.write(name, m_View.value, true);
}
