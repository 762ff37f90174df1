#pragma once
// What every step of the boot engine returns: ok, or failed. Errors travel
// back through this value only; the engine state keeps that the run has ended
// (BootEngine_st::fatal, BootState.h).
#include <cstdint>
#include <utility>

namespace boot {

// Ok, or failed. A failure carries the message id and detail of the report it
// made (the run's first fatal report, when a step fails after one); a failure
// that made no report has both 0.
struct [[nodiscard]] BootResult {
    bool failed = false;
    int16_t messageId = 0;
    uint32_t detail = 0;

    static BootResult Ok() { return {}; }
    static BootResult Fail(int16_t messageId = 0, uint32_t detail = 0) { return {true, messageId, detail}; }
    bool IsOk() const { return !failed; }
    bool IsFailed() const { return failed; }
    // Sets *flag (when given) on failure; true when failed. The bridge to a
    // caller that keeps an int failure flag.
    bool Mark(int* flag) const {
        if (failed && flag != nullptr)
            *flag = 1;
        return failed;
    }
};

// A step's value together with its result; the value is the step's own
// default when it failed.
template <typename T>
struct [[nodiscard]] BootValue {
    T value{};
    BootResult result;

    static BootValue Ok(T value) { return {std::move(value), BootResult::Ok()}; }
    static BootValue Failed(BootResult result, T value = T{}) { return {std::move(value), result}; }
    bool IsOk() const { return result.IsOk(); }
    bool IsFailed() const { return result.IsFailed(); }
    // Sets *flag (when given) on failure; the value. The bridge to a caller
    // that keeps an int failure flag.
    T Mark(int* flag) const {
        result.Mark(flag);
        return value;
    }
};

}  // namespace boot
