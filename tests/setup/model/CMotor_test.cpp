#include "setup/model/CMotor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LineCase {
    const char* name;
    std::string line;
    int kind;  // list the motor joins
    std::string code;
    float firstReal;
    std::string torque;
    std::string power;
    std::string speed1;
    std::string speed2;
};

const LineCase kLines[] = {
    {"synchronous", "S,FKM42.30,1,2,3000", 0, "FKM42.30", 1, "2", "0", "0", "3000"},
    {"asynchronous", "A,AM-7,1,2,3,1500,6000", 1, "AM-7", 1, "2", "3", "1500", "6000"},
    {"decimals shown as written", "A,AM-8,0.5,2.3,0.75,1450,9000", 1, "AM-8", 0.5f, "2.3", "0.75", "1450", "9000"},
    {"kind must be exactly S", "s,lower,1,2,3,4,5", 1, "lower", 1, "2", "3", "4", "5"},
    {"kind with a blank", "S ,blank,1,2,3,4,5", 1, "blank", 1, "2", "3", "4", "5"},
    {"missing fields read 0", "S,short", 0, "short", 0, "0", "0", "0", "0"},
    {"speed wraps at 16 bits", "S,fast,0,1,70000", 0, "fast", 0, "1", "0", "0", "4464"},
    {"bad numbers read 0", "A,bad,x,y,z,-,?", 1, "bad", 0, "0", "0", "0", "0"},
    {"extra fields ignored", "S,extra,1,2,3,4,5", 0, "extra", 1, "2", "0", "0", "3"},
    {"beyond the float range", "S,huge,0,1e300,1", 0, "huge", 0, "inf", "0", "0", "1"},
};

TEST(MotorCatalogue, EachLineBecomesOneMotorOfItsList)
{
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.name);
        CMotorList motors;
        motors.AddLine(c.line);
        ASSERT_EQ(motors.GetCount(c.kind), 1);
        ASSERT_EQ(motors.GetCount(1 - c.kind), 0);
        const CMotor* m = motors.GetMotorOfKindAt(0, c.kind);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetCode(), c.code);
        EXPECT_EQ(m->GetFirstReal(), c.firstReal);
        EXPECT_EQ(m->GetTorqueText(), c.torque);
        EXPECT_EQ(m->GetPowerText(), c.power);
        EXPECT_EQ(m->GetSpeed1Text(), c.speed1);
        EXPECT_EQ(m->GetSpeed2Text(), c.speed2);
    }
}

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        motors.AddLine("S,SM-1,0,1.5,3000");
        motors.AddLine("S,SM-2,0,3,2000");
        motors.AddLine("S,SM-1,0,9,1000");  // same code again
        motors.AddLine("A,AM-1,0,10,4,1500,6000");
    }

    CMotorList motors;
};

TEST_F(Catalogue, CountsAndIndexesOfEitherKind)
{
    struct Case { int kind; int count; };
    const Case counts[] = {{0, 3}, {1, 1}, {2, 0}, {-1, 0}};
    for (const Case& c : counts)
        EXPECT_EQ(motors.GetCount(c.kind), c.count) << c.kind;

    EXPECT_EQ(motors.GetMotorAt(1, false)->GetCode(), "SM-2");
    EXPECT_EQ(motors.GetMotorAt(0, true)->GetCode(), "AM-1");
    struct Missing { const char* name; int index; int kind; };
    const Missing missing[] = {
        {"negative index", -1, 0}, {"index at the count", 3, 0}, {"asynchronous past end", 1, 1}, {"kind 2", 0, 2},
    };
    for (const Missing& c : missing)
        EXPECT_EQ(motors.GetMotorOfKindAt(c.index, c.kind), nullptr) << c.name;
    EXPECT_EQ(motors.GetMotorAt(3, false), nullptr);
}

TEST_F(Catalogue, FindTakesTheFirstExactCodeOfTheChosenList)
{
    struct Case { const char* name; std::string code; int kind; const CMotor* found; };
    const Case cases[] = {
        {"first of two equal codes", "SM-1", 0, motors.GetMotorAt(0, false)},
        {"other list", "SM-1", 1, nullptr},
        {"case-sensitive", "sm-1", 0, nullptr},
        {"asynchronous", "AM-1", 1, motors.GetMotorAt(0, true)},
        {"kind 2 finds nothing", "AM-1", 2, nullptr},
        {"not there", "XX", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(motors.FindMotorOfKind(c.code, c.kind), c.found);
        if (c.kind == 0 || c.kind == 1) {
            EXPECT_EQ(motors.FindMotor(c.code, c.kind == 1), c.found);
        }
    }
    EXPECT_EQ(motors.FindMotor("SM-1", false)->GetTorqueText(), "1.5");
}

TEST_F(Catalogue, AddMotorTakesTheFirstFieldAndAnyOtherKindIsAsynchronous)
{
    motors.AddMotor("M0,ignored,5", 0);
    motors.AddMotor("M5", 5);
    motors.AddMotor("M-1", -1);
    ASSERT_EQ(motors.GetCount(0), 4);
    ASSERT_EQ(motors.GetCount(1), 3);
    const CMotor* m0 = motors.GetMotorAt(3, false);
    EXPECT_EQ(m0->GetCode(), "M0");
    EXPECT_EQ(m0->GetTorqueText(), "0");
    EXPECT_EQ(m0->GetSpeed2Text(), "0");
    EXPECT_EQ(motors.GetMotorAt(1, true)->GetCode(), "M5");
    EXPECT_EQ(motors.GetMotorAt(2, true)->GetCode(), "M-1");

    motors.SetFileName("MOTOR.DSC");
    motors.RemoveAll();
    EXPECT_EQ(motors.GetCount(0), 0);
    EXPECT_EQ(motors.GetCount(1), 0);
    EXPECT_EQ(motors.GetFileName(), "MOTOR.DSC");
}

}  // namespace
