// The Qt host under offscreen Qt: the shared message-host cases, then what is
// Qt's own (box widgets, owners, the window base).
#include "platform/win/qt/QtHost.h"
#include "platform/win/qt/QtWindow.h"
#include "tests/platform/win/host_cases.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <deque>

namespace {

using hostcases::BoxStep;
using hostcases::HostCases;
using hostcases::ShownBox;

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "qthost_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

uint32_t ButtonsOf(QMessageBox::StandardButtons buttons)
{
    struct Row {
        QMessageBox::StandardButtons buttons;
        uint32_t type;
    };
    const Row rows[] = {
        {QMessageBox::Ok, win::MB_OK},
        {QMessageBox::Ok | QMessageBox::Cancel, win::MB_OKCANCEL},
        {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, win::MB_ABORTRETRYIGNORE},
        {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, win::MB_YESNOCANCEL},
        {QMessageBox::Yes | QMessageBox::No, win::MB_YESNO},
        {QMessageBox::Retry | QMessageBox::Cancel, win::MB_RETRYCANCEL},
    };
    for (const Row& row : rows) {
        if (row.buttons == buttons)
            return row.type;
    }
    return 0xFF;
}

uint32_t IconOf(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Critical:
        return win::MB_ICONERROR;
    case QMessageBox::Question:
        return win::MB_ICONQUESTION;
    case QMessageBox::Warning:
        return win::MB_ICONWARNING;
    case QMessageBox::Information:
        return win::MB_ICONINFORMATION;
    default:
        return 0;
    }
}

// Plays the user: watches for the application's modal box and presses the
// button of each step (after its hold), as a person at the screen would.
class QtDriver : public hostcases::HostDriver {
public:
    QtDriver()
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
        poll_.start(5);
    }
    win::Host& Host() override { return host_; }
    void ScriptBoxes(std::vector<BoxStep> steps) override
    {
        for (auto& step : steps)
            steps_.push_back(std::move(step));
    }
    std::vector<ShownBox> ShownBoxes() override { return shown_; }

private:
    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (box != current_) {
            current_ = box;
            pressed_ = false;
            opened_ = std::chrono::steady_clock::now();
            shown_.push_back({win::qt::FromQString(box->text()), win::qt::FromQString(box->windowTitle()),
                              ButtonsOf(box->standardButtons()), IconOf(box->icon())});
            step_ = BoxStep{-1, 0, nullptr};  // unscripted: Escape
            if (!steps_.empty()) {
                step_ = std::move(steps_.front());
                steps_.pop_front();
            }
            if (step_.whileOpen)
                step_.whileOpen();
        }
        if (!current_ || pressed_ || step_.answer == 0)
            return;
        if (std::chrono::steady_clock::now() - opened_ < std::chrono::milliseconds(step_.holdMs))
            return;
        pressed_ = true;
        if (QAbstractButton* button = current_->button(win::qt::QtHost::ButtonFor(step_.answer)))
            button->click();
        else
            current_->reject();
    }

    win::qt::QtHost host_;
    QTimer poll_;
    std::deque<BoxStep> steps_;
    std::vector<ShownBox> shown_;
    QPointer<QMessageBox> current_;
    BoxStep step_;
    bool pressed_ = false;
    std::chrono::steady_clock::time_point opened_;
};

INSTANTIATE_TEST_SUITE_P(Hosts, HostCases,
                         ::testing::Values(hostcases::HostKind{"Qt", [] { return std::make_unique<QtDriver>(); }}),
                         hostcases::HostName);

class TestWidget : public QWidget, public win::qt::QtWindow {
public:
    TestWidget() : QtWindow(this) {}
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM w, win::LPARAM l) override
    {
        if (msg == win::WM_USER + 7)
            return static_cast<win::LRESULT>(w) + l;
        return QtWindow::OnMessage(msg, w, l);
    }
};

class QtHostTest : public ::testing::Test {
protected:
    void SetUp() override { win::SetHost(&host_); }
    void TearDown() override { win::SetHost(nullptr); }

    // Runs check on the box once it is open (from the box's own loop).
    static void WhenBoxOpens(std::function<void(QMessageBox*)> check)
    {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, check] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                poll->stop();
                poll->deleteLater();
                check(box);
            }
        });
        poll->start(5);
    }

    win::qt::QtHost host_;
};

TEST_F(QtHostTest, BoxesShowTheFlagsAndTheirTextAsPlainText)
{
    struct Case {
        const char* name;
        uint32_t flags;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        int escapeAnswer;
    };
    const Case cases[] = {
        {"ok info", win::MB_OK | win::MB_ICONINFORMATION, QMessageBox::Information, QMessageBox::Ok,
         QMessageBox::Ok, win::IDOK},
        {"ok-cancel warning", win::MB_OKCANCEL | win::MB_ICONWARNING, QMessageBox::Warning,
         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, win::IDCANCEL},
        {"abort-retry-ignore error, second default", win::MB_ABORTRETRYIGNORE | win::MB_ICONERROR | win::MB_DEFBUTTON2,
         QMessageBox::Critical, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Retry,
         win::IDABORT},
        {"yes-no-cancel question, third default", win::MB_YESNOCANCEL | win::MB_ICONQUESTION | win::MB_DEFBUTTON3,
         QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel,
         win::IDCANCEL},
        {"yes-no, no icon", win::MB_YESNO, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
         win::IDNO},
        {"retry-cancel stop", win::MB_RETRYCANCEL | win::MB_ICONSTOP, QMessageBox::Critical,
         QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry, win::IDCANCEL},
    };
    TestWidget owner;
    // Windows-1252 "ó" and a text that looks like markup.
    const std::string text = "Configuraci\xF3n <ERROR 5><PORT 1>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool checked = false;
        WhenBoxOpens([&](QMessageBox* box) {
            checked = true;
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->standardButtons(), c.buttons);
            EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(c.defaultButton));
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->text(), QString::fromUtf8("Configuración <ERROR 5><PORT 1>"));
            EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Año"));
            EXPECT_EQ(box->parentWidget(), &owner);
            QTest::keyClick(box, Qt::Key_Escape);
        });
        EXPECT_EQ(win::MessageBox(owner.Id(), text, "A\xF1o", c.flags), c.escapeAnswer);
        EXPECT_TRUE(checked);
    }
}

TEST_F(QtHostTest, OwnerDestroyedWhileItsBoxIsOpenGivesTheCancelAnswer)
{
    auto* owner = new TestWidget;
    const win::WindowId ownerId = owner->Id();
    WhenBoxOpens([owner](QMessageBox*) { delete owner; });  // the box goes with its parent
    EXPECT_EQ(win::MessageBox(ownerId, "Lost", "Error", win::MB_OKCANCEL), win::IDCANCEL);
    EXPECT_FALSE(win::IsWindow(ownerId));
}

// A dialog over its disabled frame shows a box owned by the frame (as the
// core's error boxes are): once answered, the keys go to the dialog again,
// not to the disabled frame.
TEST_F(QtHostTest, TheWindowInUseTakesTheKeysAgainAfterABox)
{
    TestWidget frame;
    frame.show();
    frame.setEnabled(false);  // as the access dialog's opener does
    QDialog dialog(&frame);
    dialog.setEnabled(true);
    auto* edit = new QLineEdit(&dialog);
    new QPushButton(QStringLiteral("OK"), &dialog);
    dialog.show();
    dialog.activateWindow();
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 5000));

    for (uint32_t flags : {win::MB_OK | win::MB_ICONERROR, win::MB_YESNO | win::MB_ICONQUESTION}) {
        SCOPED_TRACE(flags);
        WhenBoxOpens([](QMessageBox* box) {
            EXPECT_TRUE(box->isEnabled()) << "a box of a disabled owner can be answered";
            box->buttons().front()->click();
        });
        win::MessageBox(frame.Id(), "Refused", "Error", flags);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, 5000));
        EXPECT_EQ(QApplication::focusWidget(), edit);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
        EXPECT_EQ(edit->text(), QString::fromLatin1((flags & win::MB_YESNO) ? "abab" : "ab"));
    }
}

TEST_F(QtHostTest, QtWindowIsAWindowForItsLifeAndTakesItsMessages)
{
    win::WindowId id = 0;
    {
        TestWidget widget;
        id = widget.Id();
        ASSERT_TRUE(win::IsWindow(id));
        EXPECT_EQ(win::qt::QtHost::WidgetOf(id), &widget);
        EXPECT_EQ(win::SendMessage(id, win::WM_USER + 7, 40, 2), 42);

        widget.show();
        ASSERT_TRUE(widget.isVisible());
        ASSERT_TRUE(win::PostMessage(id, win::WM_CLOSE, 0, 0));
        for (int i = 0; i < 100 && widget.isVisible(); ++i)
            host_.PumpFor(10);  // outside a pumping wait, so the close is taken
        EXPECT_FALSE(widget.isVisible());
    }
    EXPECT_FALSE(win::IsWindow(id));
    EXPECT_EQ(win::qt::QtHost::WidgetOf(id), nullptr);
}

TEST(QtText, Windows1252RoundTripsThroughQt)
{
    const std::string bytes = "\x80 \xF3\xF1 \xB5";
    EXPECT_EQ(win::qt::ToQString(bytes), QString::fromUtf8("€ óñ µ"));
    EXPECT_EQ(win::qt::FromQString(win::qt::ToQString(bytes)), bytes);
    EXPECT_EQ(win::qt::FromQString(QString::fromUtf8("中")), "?");
}

}  // namespace
