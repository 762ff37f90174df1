#pragma once
// The motor catalogue (DESCRIP\MOTOR.DSC): every line is one motor of the
// synchronous or of the asynchronous list, in file order.
//
// Line forms (fields cut at ','; a missing field reads as 0):
//   S,code,first real,torque,speed 2                          synchronous
//   kind,code,first real,torque,power,speed 1,speed 2         any other kind
// Reals are read as the leading decimal number, speeds as unsigned decimal
// truncated to 16 bits.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMotor {
public:
    // Torque in Nm, power in kW (0 for synchronous motors), speeds in r.p.m.
    CMotor(std::string code, float firstReal, float torque, float power, uint16_t speed1, uint16_t speed2);
    virtual ~CMotor() = default;

    std::string GetCode() const { return m_Code; }
    float GetFirstReal() const { return m_FirstReal; }
    float GetTorque() const { return m_Torque; }
    float GetPower() const { return m_Power; }
    uint16_t GetSpeed1() const { return m_Speed1; }
    uint16_t GetSpeed2() const { return m_Speed2; }

    // "%.10g" of the number the catalogue wrote: 2.3 gives "2.3", not the
    // float's "2.299999952".
    std::string GetTorqueText() const;
    std::string GetPowerText() const;
    std::string GetSpeed1Text() const;
    std::string GetSpeed2Text() const;

private:
    std::string m_Code;
    float m_FirstReal = 0;
    float m_Power = 0;
    float m_Torque = 0;
    uint16_t m_Speed1 = 0;
    uint16_t m_Speed2 = 0;
};

class CMotorList {
public:
    // Kind arguments: 0 synchronous, 1 asynchronous; any other kind names no
    // list (AddMotor excepted, see there).
    static constexpr int kSynchronous = 0;
    static constexpr int kAsynchronous = 1;

    CMotorList() = default;
    CMotorList(const CMotorList&) = delete;
    CMotorList& operator=(const CMotorList&) = delete;
    virtual ~CMotorList() = default;

    // One catalogue line: to the synchronous list when its first field is
    // exactly "S", else to the asynchronous list.
    void AddLine(std::string line);
    // A motor whose code is the text's first comma field and whose numbers
    // are 0: synchronous for kind 0, asynchronous for any other kind.
    void AddMotor(std::string text, int kind);

    void SetFileName(const std::string& name) { m_FileName = name; }
    std::string GetFileName() const { return m_FileName; }

    int GetCount(int kind) const;
    // Null outside 0..count-1 and for a kind other than 0 and 1.
    const CMotor* GetMotorAt(int index, bool asynchronous) const;
    const CMotor* GetMotorOfKindAt(int index, int kind) const;
    // The first motor of the list whose code equals code (case-sensitive).
    const CMotor* FindMotor(const std::string& code, bool asynchronous) const;
    const CMotor* FindMotorOfKind(const std::string& code, int kind) const;
    void RemoveAll();

private:
    using Motors = std::vector<std::unique_ptr<CMotor>>;
    const Motors* ListOfKind(int kind) const;

    Motors m_Synchronous;
    Motors m_Asynchronous;
    std::string m_FileName;
};
