// The drive-I/O runner under the Qt host: the work runs beside the
// user-interface thread, which goes on painting and serving the work's
// boxes; the user's input to the windows open at the start is held off
// until the work ends; and the caller learns whether its window survived.
#include "setup/ui/DriveIoRunner.h"

#include "platform/win/host.h"
#include "platform/win/messagebox.h"
#include "platform/win/qt/QtHost.h"
#include "platform/win/qt/QtWindow.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

constexpr auto kGenerous = std::chrono::seconds(30);

// Waits on the worker until the condition holds; false after the deadline.
bool WorkWaitsFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kGenerous;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A window of the program with a button, a text field and a paint counter.
class Window : public QWidget, public win::qt::QtWindow {
public:
    Window() : QtWindow(this)
    {
        auto* layout = new QVBoxLayout(this);
        button = new QPushButton(QStringLiteral("Press"), this);
        edit = new QLineEdit(this);
        layout->addWidget(button);
        layout->addWidget(edit);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        resize(200, 100);
    }
    QPushButton* button = nullptr;
    QLineEdit* edit = nullptr;
    int clicks = 0;
    std::atomic<int> paints{0};

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        QWidget::paintEvent(event);
    }
};

class DriveIoRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::TestApplication();
        host_ = std::make_unique<win::qt::QtHost>();
        win::SetHost(host_.get());
    }
    void TearDown() override
    {
        win::SetHost(nullptr);
        host_.reset();
    }

    // Calls step on the user-interface thread every few milliseconds while
    // it lives.
    static std::unique_ptr<QTimer> Every(const std::function<void()>& step)
    {
        auto timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, step);
        timer->start(5);
        return timer;
    }

    std::unique_ptr<win::qt::QtHost> host_;
};

TEST_F(DriveIoRunnerTest, TheWindowPaintsButTakesNoInputWhileTheWorkRuns)
{
    Window window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    testsupport::ProcessEvents();

    std::atomic<bool> tried{false};
    bool runningSeen = false;
    int paintsBefore = 0;
    auto user = Every([&] {
        if (tried)
            return;
        runningSeen = DriveIoRunner::IsRunning();
        paintsBefore = window.paints;
        window.update();
        QTest::mouseClick(window.button, Qt::LeftButton);
        QTest::keyClicks(window.edit, QStringLiteral("typed"));
        tried = true;
    });
    const std::thread::id ui = std::this_thread::get_id();
    std::thread::id worker;
    bool painted = false;
    const bool lives = DriveIoRunner::Run(window.Id(), [&] {
        worker = std::this_thread::get_id();
        painted = WorkWaitsFor([&] { return tried && window.paints > paintsBefore; });
    });
    user.reset();

    EXPECT_TRUE(lives);
    EXPECT_NE(worker, ui) << "the work runs beside the user-interface thread";
    EXPECT_TRUE(painted) << "the window repaints while the work runs";
    EXPECT_TRUE(runningSeen);
    EXPECT_EQ(window.clicks, 0) << "a click during the work is held off";
    EXPECT_TRUE(window.edit->text().isEmpty()) << "typing during the work is held off";
    EXPECT_FALSE(DriveIoRunner::IsRunning());

    // Afterwards the window takes input again.
    QTest::mouseClick(window.button, Qt::LeftButton);
    QTest::keyClicks(window.edit, QStringLiteral("typed"));
    EXPECT_EQ(window.clicks, 1);
    EXPECT_EQ(window.edit->text(), QStringLiteral("typed"));
}

TEST_F(DriveIoRunnerTest, ABoxOfTheWorkTakesTheUsersAnswer)
{
    Window window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto user = Every([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (QAbstractButton* no = box->button(QMessageBox::No))
            QTest::mouseClick(no, Qt::LeftButton);
    });
    int answer = 0;
    DriveIoRunner::Run(window.Id(), [&] {
        answer = win::MessageBox(window.Id(), "Write the table?", "Parameters", win::MB_YESNO);
    });
    user.reset();

    EXPECT_EQ(answer, win::IDNO) << "a box that opens during the work takes the user's click";
}

TEST_F(DriveIoRunnerTest, TellsWhetherTheOwnerOutlivedTheWork)
{
    struct Case {
        const char* name;
        bool hasOwner;
        bool closedMeanwhile;
        bool lives;
    };
    const Case cases[] = {
        {"no owner", false, false, true},
        {"an owner that stays", true, false, true},
        {"an owner destroyed while the work runs", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_unique<Window>();
        const win::WindowId owner = c.hasOwner ? window->Id() : 0;
        std::atomic<bool> gone{false};
        auto destroyer = Every([&] {
            if (c.closedMeanwhile && window) {
                window.reset();
                gone = true;
            }
        });
        const bool lives = DriveIoRunner::Run(owner, [&] {
            if (c.closedMeanwhile) {
                EXPECT_TRUE(WorkWaitsFor([&] { return gone.load(); }));
            }
        });
        EXPECT_EQ(lives, c.lives);
    }
}

TEST_F(DriveIoRunnerTest, OffTheUserInterfaceThreadTheWorkRunsAtOnce)
{
    std::thread::id caller;
    std::thread::id ranOn;
    bool lives = false;
    bool runningSeen = true;
    std::thread other([&] {
        caller = std::this_thread::get_id();
        lives = DriveIoRunner::Run(0, [&] {
            ranOn = std::this_thread::get_id();
            runningSeen = DriveIoRunner::IsRunning();
        });
    });
    other.join();
    EXPECT_EQ(ranOn, caller);
    EXPECT_TRUE(lives);
    EXPECT_FALSE(runningSeen) << "only a run beside the user-interface thread holds the line for the windows";
}

}  // namespace
