// The files dialog's rules: the listing by active extension, base and drive
// names, the upload's names, and the hand-over of transfers to one worker
// at a time as the timer ticks.
#include "setup/motion/debugger/McFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

namespace {

using testsupport::TempDir;

const std::vector<std::string> kExtensions = {"mcc", "CAM", "pos"};

TEST(McFileListing, FilesByExtensionInOrderWithDriveNames)
{
    TempDir dir;
    dir.Write("prog.MCC", "1");
    dir.Write("profile.cam", "2");
    dir.Write("notes.txt", "3");
    dir.MakeFolder("sub.pos");
    const McFileListing listing = ListMcFiles(dir.Path(), kExtensions);
    ASSERT_EQ(listing.rows.size(), 2u);
    EXPECT_EQ(listing.rows[0].name, "prog.MCC");
    EXPECT_EQ(listing.rows[0].driveName, "1.MCC");
    EXPECT_EQ(listing.rows[1].name, "profile.cam");
    EXPECT_EQ(listing.rows[1].driveName, "1.CAM");
    EXPECT_FALSE(listing.ambiguous);
    EXPECT_TRUE(TransferEnabled(listing, kDirectionDownload));
    EXPECT_TRUE(TransferEnabled(listing, kDirectionUpload));
}

TEST(McFileListing, TwoFilesOfOneExtensionAreRedAndBlockTheDownload)
{
    TempDir dir;
    dir.Write("a.mcc", "1");
    dir.Write("B.MCC", "2");
    dir.Write("c.pos", "3");
    const McFileListing listing = ListMcFiles(dir.Path(), kExtensions);
    ASSERT_EQ(listing.rows.size(), 3u);
    EXPECT_TRUE(listing.rows[0].alarm);
    EXPECT_TRUE(listing.rows[1].alarm);
    EXPECT_FALSE(listing.rows[2].alarm);
    EXPECT_TRUE(listing.ambiguous);
    EXPECT_FALSE(TransferEnabled(listing, kDirectionDownload));
    EXPECT_TRUE(TransferEnabled(listing, kDirectionUpload));
}

TEST(McFileListing, EmptyAndMissingFolders)
{
    TempDir dir;
    McFileListing listing = ListMcFiles(dir.Path(), kExtensions);
    EXPECT_FALSE(listing.folderMissing);
    EXPECT_TRUE(listing.rows.empty());
    EXPECT_FALSE(TransferEnabled(listing, kDirectionDownload));
    EXPECT_TRUE(TransferEnabled(listing, kDirectionUpload));

    for (const std::string& folder : {dir / "none", dir.Write("file", "x"), std::string()}) {
        listing = ListMcFiles(folder, kExtensions);
        EXPECT_TRUE(listing.folderMissing) << folder;
        EXPECT_FALSE(TransferEnabled(listing, kDirectionUpload));
    }
}

TEST(McFileNames, BaseNamesOfFolders)
{
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\WORK\\AXIS1", "AXIS1"}, {"C:\\WORK\\V1.2", "V1"}, {"C:\\WORK\\AXIS1\\", "AXIS1"},
        {"/home/tech/axis.old.3", "axis.old"}, {"/home/tech/", "tech"}, {"C:", ""}, {"", ""}, {".hidden", ""},
    };
    for (const auto& [folder, base] : cases)
        EXPECT_EQ(FolderBaseName(folder), base) << folder;
}

TEST(McFileNames, DriveNamesAndSeparators)
{
    EXPECT_EQ(DriveFileNameFor("prog.mcc"), "1.MCC");
    EXPECT_EQ(DriveFileNameFor("a.b.Cam"), "1.CAM");
    EXPECT_EQ(DriveFileNameFor("noext"), "1");
    EXPECT_EQ(WithoutTrailingSeparator("C:\\W\\"), "C:\\W");
    EXPECT_EQ(WithoutTrailingSeparator("/w//"), "/w/");
    EXPECT_EQ(WithoutTrailingSeparator("/w"), "/w");
}

TEST(McUploadNames, ExistingAndMissing)
{
    TempDir dir;
    dir.Write("AXIS.MCC", "old");
    dir.Write("axis.pos", "old");
    EXPECT_EQ(UploadNames("AXIS", kExtensions), (std::vector<std::string>{"AXIS.mcc", "AXIS.CAM", "AXIS.pos"}));
    EXPECT_EQ(ExistingUploadFiles(dir.Path(), "AXIS", kExtensions), (std::vector<std::string>{"AXIS.MCC", "axis.pos"}));
    EXPECT_EQ(MissingUploads("AXIS", kExtensions, {"axis.MCC"}), (std::vector<std::string>{"AXIS.CAM", "AXIS.pos"}));
    EXPECT_TRUE(MissingUploads("AXIS", kExtensions, {"AXIS.mcc", "AXIS.CAM", "AXIS.pos"}).empty());
}

// The dialog's side of the transfers, with real worker threads.
struct Dialog {
    std::vector<bool> enables;
    std::vector<McDownloadJob> downloads;
    std::vector<std::string> written;  // in the order the workers wrote
    std::vector<std::vector<std::string>> arrivedReports;
    int refills = 0;
    std::vector<std::thread> workers;
    std::set<std::string> failing;

    McTransfers transfers{Effects()};

    McTransfers::Effects Effects()
    {
        McTransfers::Effects e;
        e.enableDialog = [this](bool on) { enables.push_back(on); };
        e.startDownload = [this](const McDownloadJob& job) {
            downloads.push_back(job);
            workers.emplace_back([this, job] {
                transfers.RunDownload(job, [this](const McDownloadJob& j) {
                    written.push_back(j.localName);
                    return failing.count(j.localName) ? 5 : 0;
                });
            });
        };
        e.startUpload = [this](const McUploadJob& job) {
            workers.emplace_back([this, job] {
                transfers.RunUpload(job, [](const McUploadJob& j) {
                    return std::vector<std::string>{j.baseName + ".mcc"};
                });
            });
        };
        e.uploadArrived = [this](const std::vector<std::string>& names) { arrivedReports.push_back(names); };
        e.uploadEnded = [this] { ++refills; };
        return e;
    }
    ~Dialog()
    {
        for (std::thread& t : workers)
            t.join();
    }
};

TEST(McTransfers, DownloadHandsOverOneRowAtATimeAndGoesOnAfterAFailure)
{
    Dialog dialog;
    dialog.failing.insert("b.pos");
    const std::vector<std::string> names = {"a.mcc", "b.pos", "c.cam"};
    ASSERT_TRUE(dialog.transfers.BeginDownload());
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        dialog.transfers.DownloadTick(2, "/work/axis", names);
        return !dialog.enables.empty() && dialog.enables.back();
    })) << "the download never ended";
    ASSERT_EQ(dialog.downloads.size(), 3u);
    EXPECT_EQ(dialog.written, names);
    EXPECT_EQ(dialog.downloads[1].driveName, "1.POS");
    EXPECT_EQ(dialog.downloads[2].drive, 2);
    EXPECT_EQ(dialog.downloads[2].folder, "/work/axis");
    // Disabled at each hand-over, enabled only once the last has ended.
    EXPECT_EQ(std::count(dialog.enables.begin(), dialog.enables.end(), true), 1);
    EXPECT_EQ(std::count(dialog.enables.begin(), dialog.enables.end(), false), 3);
    EXPECT_FALSE(dialog.transfers.DownloadBusy());
}

TEST(McTransfers, NoRowsOnlyEnables)
{
    Dialog dialog;
    dialog.transfers.BeginDownload();
    dialog.transfers.DownloadTick(0, "/w", {});
    EXPECT_EQ(dialog.enables, std::vector<bool>{true});
    EXPECT_TRUE(dialog.downloads.empty());
}

TEST(McTransfers, UploadReportsWhatArrivedOnceAndRefillsEveryTick)
{
    Dialog dialog;
    ASSERT_TRUE(dialog.transfers.BeginUpload());
    dialog.transfers.UploadTick(0, "/w", "AXIS");
    EXPECT_EQ(dialog.enables, std::vector<bool>{false});
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !dialog.transfers.UploadBusy(); }));
    dialog.transfers.UploadTick(0, "/w", "AXIS");
    dialog.transfers.UploadTick(0, "/w", "AXIS");
    EXPECT_EQ(dialog.arrivedReports, (std::vector<std::vector<std::string>>{{"AXIS.mcc"}}));
    EXPECT_EQ(dialog.refills, 2);
    EXPECT_EQ(dialog.enables.back(), true);
    // Pressing the button again repeats the whole upload.
    dialog.transfers.BeginUpload();
    dialog.transfers.UploadTick(0, "/w", "AXIS");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !dialog.transfers.UploadBusy(); }));
    dialog.transfers.UploadTick(0, "/w", "AXIS");
    EXPECT_EQ(dialog.arrivedReports.size(), 2u);
}

}  // namespace
