// The shared message-host cases against the headless host.
#include "platform/win/headless_host.h"
#include "tests/platform/win/host_cases.h"

#include <deque>

namespace {

using hostcases::BoxStep;
using hostcases::HostCases;
using hostcases::ShownBox;

// Answers boxes from the steps: the hook is the box's modal loop.
class HeadlessDriver : public hostcases::HostDriver {
public:
    HeadlessDriver()
    {
        host_.SetBoxHook([this](const win::BoxRecord&) { return WhileOpen(); });
    }
    win::Host& Host() override { return host_; }
    void ScriptBoxes(std::vector<BoxStep> steps) override
    {
        for (auto& step : steps)
            steps_.push_back(std::move(step));
    }
    std::vector<ShownBox> ShownBoxes() override
    {
        std::vector<ShownBox> shown;
        for (const win::BoxRecord& box : host_.Boxes())
            shown.push_back({box.text, box.caption, box.flags & win::MB_TYPEMASK, box.flags & win::MB_ICONMASK});
        return shown;
    }

private:
    int WhileOpen()
    {
        if (steps_.empty())
            return 0;
        BoxStep step = std::move(steps_.front());
        steps_.pop_front();
        if (step.whileOpen)
            step.whileOpen();
        win::WaitPumping(step.holdMs);
        return step.answer;
    }

    win::HeadlessHost host_;
    std::deque<BoxStep> steps_;
};

INSTANTIATE_TEST_SUITE_P(Hosts, HostCases,
                         ::testing::Values(hostcases::HostKind{
                             "Headless", [] { return std::make_unique<HeadlessDriver>(); }}),
                         hostcases::HostName);

}  // namespace

