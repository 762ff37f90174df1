#pragma once
// The failed reads of one reading of every parameter. A drive that lacks
// names, or a line that damages its answers, fails read after read: the
// first failure of each code is shown in a box that asks whether to go on;
// the later ones of that code are only counted, and one box at the end
// names them all.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ReadFailureReport {
public:
    // Names quoted per code in the box at the end; the rest are counted.
    static constexpr size_t kMaxNamesListed = 10;

    // connecting: the reading belongs to a connect run, so the question is
    // whether to go on with the connection.
    explicit ReadFailureReport(bool connecting) : connecting_(connecting) {}

    // A failed read of name. The first failure of its code is shown in a box
    // (while boxes may be shown); the later ones are counted. False when the
    // user chose to stop there.
    bool Add(int code, const std::string& name);
    // The failures counted without a box of their own, in one box; nothing
    // when there were none.
    void ShowSummary() const;
    // That box's text; empty when nothing was counted.
    std::string SummaryText() const;
    // Failures counted without a box of their own.
    uint64_t Counted() const;

private:
    struct Kind {
        int code = 0;
        uint64_t counted = 0;            // after the first
        std::vector<std::string> names;  // the first kMaxNamesListed counted
    };

    bool connecting_;
    std::vector<Kind> kinds_;  // in the order they first failed
};

// "<ERROR code><name>" and the code's text from the communication error
// table, as every failed read is reported.
std::string ReadFailureText(int code, const std::string& name);
// Whether boxes of the drive services may be shown now: over a live main
// frame, while no stop was asked for.
bool MayReportReadFailures();
