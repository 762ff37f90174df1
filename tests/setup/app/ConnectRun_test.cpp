// A connect run whose parameter reads fail, seen from the main window: one
// question, and the connect command ends the run while the later failures
// are being counted.
#include "tests/setup/app/ShellFixture.h"

#include "platform/win/qt/QtHost.h"
#include "setup/app/MainFrameCommands.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/TextTables.h"
#include "sim/drive/DriveSimulator.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using apptest::ShellFixture;

// Presses Yes (the default button) on every box as it opens, keeps its text
// and saves a screenshot of the first.
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::function<void()> onBox) : onBox_(std::move(onBox))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start(5);
    }
    std::vector<std::string> texts;

private:
    void Answer()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible() || box->property("answered").toBool())
                continue;
            box->setProperty("answered", true);
            if (texts.empty())
                testsupport::SaveScreenshot(box, "ReadFailureQuestion");
            texts.push_back(win::qt::FromQString(box->text()));
            onBox_();
            if (QAbstractButton* button = box->defaultButton())
                button->click();
            else
                box->reject();
        }
    }
    std::function<void()> onBox_;
    QTimer timer_;
};

TEST(ConnectRun, ConnectCommandEndsARunWhoseReadsFail)
{
    ShellFixture shell;
    // The motion controller at node 2 of a bus of two; it lacks every
    // parameter of its descriptor but the descriptor folder's number.
    shell.MapPort(98, "sim:pux");
    shell.SetSetting("Port", "98");
    shell.SetSetting("CommProtocol", "1");
    shell.SetSetting("Speed", "19200");
    shell.SetSetting("MaxAxis", "2");
    shell.SetSetting("ActiveAxis", "2");
    drivesim::DriveSimulator& sim = *shell.Simulators().Get("pux");
    drivesim::DriveFaults faults;
    std::istringstream lines(shell.Folder().Read("DESCRIP/PUX0602/PAR.DSC"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != ';' && line.rfind("GP5,", 0) != 0)
            faults.refusedNames.push_back(line.substr(0, line.find(',')));
    faults.slowAnswerMs = 5;
    sim.SetFaults(faults);
    std::atomic<uint64_t> atQuestion{0};
    BoxAnswerer boxes([&] { atQuestion = sim.Counters().requests; });

    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(ShellFixture::WaitUntil(
        [&] { return atQuestion.load() != 0 && sim.Counters().requests >= atQuestion.load() + 20; }));
    ASSERT_EQ(NvTarvikInfo::GetConnectionStatus(), kConnecting) << "the failures are being counted";
    NvTarvikMainFrm& frame = shell.Frame();
    ASSERT_TRUE(frame.Action(ID_CONNECT)->isEnabled());

    const uint64_t asked = sim.Counters().requests;
    // The disconnect waits (pumping) for the run to end.
    frame.Action(ID_CONNECT)->trigger();
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kDisconnected);
    ASSERT_TRUE(ShellFixture::WaitDisconnected());
    EXPECT_FALSE(frame.Action(ID_CONNECT)->isChecked());
    EXPECT_LE(sim.Counters().requests, asked + 12) << "the parameter under way and the step's end, no more";
    ASSERT_EQ(boxes.texts.size(), 1u) << boxes.texts.back();
    EXPECT_EQ(boxes.texts[0].rfind("<ERROR 4005><AP1", 0), 0u) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find(LoadResourceString(kStringReadFailureGoOnConnecting)), std::string::npos);
}

}  // namespace
