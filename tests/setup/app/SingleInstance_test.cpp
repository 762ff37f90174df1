// One running instance per program folder, whoever runs it: the start-up
// check of the application object against a second start of the same user,
// an instance of another user, and a socket another user planted.
#include "platform/win/headless_host.h"
#include "platform/win/host.h"
#include "platform/win/instance.h"
#include "platform/win/paths.h"
#include "setup/app/NvTarvikApp.h"
#include "setup/core/NvTarvikInfo.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using testsupport::UnprivilegedProcess;

// A program folder with the shipped data, settings and texts loaded, and a
// headless host that records the boxes.
class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::TestApplication();
        NvTarvikInfo::ResetProcessState();
        std::filesystem::copy(testsupport::SourcePath("data"), dir.Path(), std::filesystem::copy_options::recursive);
        // Another user may work in this program folder too.
        ::chmod(dir.Path().c_str(), 0755);
        std::filesystem::create_directories(dir / "TMP");
        ::chmod((dir / "TMP").c_str(), 01777);
        win::SetProgramFolder(dir.Path());
        win::SetHost(&host);
        NvTarvikInfo::LoadSettings();
    }
    void TearDown() override
    {
        win::SetHost(nullptr);
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder({});
    }

    testsupport::TempDir dir;
    win::HeadlessHost host;
};


TEST_F(SingleInstance, SecondStartOfTheSameUserAsksTheFirstAndEnds)
{
    NvTarvikApp first;
    ASSERT_EQ(first.ActivateOtherInstance(), 1);
    {
        NvTarvikApp second;
        EXPECT_EQ(second.ActivateOtherInstance(), 0);
    }
    EXPECT_TRUE(host.Boxes().empty()) << "the first one comes to the front, nothing is shown";
}

TEST_F(SingleInstance, FolderInUseByAnotherUserIsNamedAndThisStartEnds)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run as a second user";
    const std::string lock = NvTarvikInfo::GetFullPath(kInstanceLockFile);
    UnprivilegedProcess other([&] {
        static win::FolderLock held;
        return held.TryLock(lock) == win::FolderLock::State::Held;
    });
    ASSERT_TRUE(other.Ok());

    NvTarvikApp app;
    EXPECT_EQ(app.ActivateOtherInstance(), 0);
    const std::vector<win::BoxRecord> boxes = host.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("Another instance is using it"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(dir.Path()), std::string::npos) << boxes[0].text;
}

TEST_F(SingleInstance, SocketAnotherUserPlantedInTheSharedFolderIsNotAsked)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run as a second user";
    // Where a predictable name in the shared temporary folder would be.
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(dir.Path()), QCryptographicHash::Sha1).toHex().left(16);
    const std::string planted = (QDir::tempPath() + QStringLiteral("/TarvikSetup-%1-%2").arg(::geteuid()).arg(
                                                         QString::fromLatin1(hash)))
                                    .toStdString();
    std::filesystem::remove(planted);
    UnprivilegedProcess other([&] {
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, planted.c_str(), sizeof address.sun_path - 1);
        return server >= 0 && ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
               ::chmod(planted.c_str(), 0777) == 0 && ::listen(server, 8) == 0;
    });
    ASSERT_TRUE(other.Ok());

    NvTarvikApp app;
    EXPECT_EQ(app.ActivateOtherInstance(), 1) << "the program starts";
    EXPECT_TRUE(host.Boxes().empty());
    std::filesystem::remove(planted);
}

}  // namespace
