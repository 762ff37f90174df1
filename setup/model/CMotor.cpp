#include "setup/model/CMotor.h"

#include "platform/win/numbers.h"
#include "setup/model/Helpers.h"

#include <charconv>
#include <limits>
#include <utility>

namespace {

// The float's shortest decimal text, which reads back as the same float, is
// the number the catalogue wrote; "%.10g" of the float widened to double
// would show its binary error instead.
std::string FloatText(float value)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return DoubleToText(value);
    double shortest = 0;
    auto [parsedEnd, parseEc] = std::from_chars(buffer, end, shortest);
    if (parseEc != std::errc() || parsedEnd != end)
        return DoubleToText(value);
    return DoubleToText(shortest);
}

float ReadReal(std::string& line)
{
    // A value beyond the float range becomes an infinity (a plain conversion
    // would be undefined).
    double value = TextToDouble(GetNextToken(line, ','));
    if (value > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (value < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

uint16_t ReadSpeed(std::string& line)
{
    return TextToUShort(GetNextToken(line, ','), 10);
}

}  // namespace

CMotor::CMotor(std::string code, float firstReal, float torque, float power, uint16_t speed1, uint16_t speed2)
    : m_Code(std::move(code)), m_FirstReal(firstReal), m_Power(power), m_Torque(torque), m_Speed1(speed1),
      m_Speed2(speed2)
{
}

std::string CMotor::GetTorqueText() const
{
    return FloatText(m_Torque);
}

std::string CMotor::GetPowerText() const
{
    return FloatText(m_Power);
}

std::string CMotor::GetSpeed1Text() const
{
    return win::FormatUnsigned(m_Speed1);
}

std::string CMotor::GetSpeed2Text() const
{
    return win::FormatUnsigned(m_Speed2);
}

void CMotorList::AddLine(std::string line)
{
    std::string kind = GetNextToken(line, ',');
    std::string code = GetNextToken(line, ',');
    float firstReal = ReadReal(line);
    float torque = ReadReal(line);
    if (kind == "S") {
        uint16_t speed2 = ReadSpeed(line);
        m_Synchronous.push_back(std::make_unique<CMotor>(std::move(code), firstReal, torque, 0.0f, 0, speed2));
        return;
    }
    float power = ReadReal(line);
    uint16_t speed1 = ReadSpeed(line);
    uint16_t speed2 = ReadSpeed(line);
    m_Asynchronous.push_back(std::make_unique<CMotor>(std::move(code), firstReal, torque, power, speed1, speed2));
}

void CMotorList::AddMotor(std::string text, int kind)
{
    auto motor = std::make_unique<CMotor>(GetNextToken(text, ','), 0.0f, 0.0f, 0.0f, 0, 0);
    (kind == kSynchronous ? m_Synchronous : m_Asynchronous).push_back(std::move(motor));
}

const CMotorList::Motors* CMotorList::ListOfKind(int kind) const
{
    if (kind == kSynchronous)
        return &m_Synchronous;
    if (kind == kAsynchronous)
        return &m_Asynchronous;
    return nullptr;
}

int CMotorList::GetCount(int kind) const
{
    const Motors* motors = ListOfKind(kind);
    return motors ? static_cast<int>(motors->size()) : 0;
}

const CMotor* CMotorList::GetMotorAt(int index, bool asynchronous) const
{
    return GetMotorOfKindAt(index, asynchronous ? kAsynchronous : kSynchronous);
}

const CMotor* CMotorList::GetMotorOfKindAt(int index, int kind) const
{
    const Motors* motors = ListOfKind(kind);
    if (!motors || index < 0 || static_cast<size_t>(index) >= motors->size())
        return nullptr;
    return (*motors)[static_cast<size_t>(index)].get();
}

const CMotor* CMotorList::FindMotor(const std::string& code, bool asynchronous) const
{
    return FindMotorOfKind(code, asynchronous ? kAsynchronous : kSynchronous);
}

const CMotor* CMotorList::FindMotorOfKind(const std::string& code, int kind) const
{
    const Motors* motors = ListOfKind(kind);
    if (!motors)
        return nullptr;
    for (const auto& motor : *motors)
        if (motor->GetCode() == code)
            return motor.get();
    return nullptr;
}

void CMotorList::RemoveAll()
{
    m_Synchronous.clear();
    m_Asynchronous.clear();
}
