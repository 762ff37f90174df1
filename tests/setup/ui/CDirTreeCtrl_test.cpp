// The folder tree on a temporary folder: opening paths, creating "WORK",
// renaming by label and removing, with the disk checked after each step.
#include "setup/ui/CDirTreeCtrl.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(CDirTreeCtrl, PathsSplitBelowTheRootThatHoldsThem)
{
    const struct {
        const char* root;
        const char* path;
        bool holds;
        std::vector<std::string> components;
    } cases[] = {
        {"/", "/home/a/b", true, {"home", "a", "b"}},
        {"/", "/", true, {}},
        {"/home/a", "/home/a", true, {}},
        {"/home/a", "/home/a/b/", true, {"b", ""}},
        {"/home/a/", "/home/a/b", true, {"b"}},
        {"/home/a", "/home/ab/c", false, {}},
        {"/home/a", "relative/a", false, {}},
        {"/", "x//y", false, {}},
        {"/", "/x//y", true, {"x", "", "y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " " + c.path);
        std::vector<std::string> components;
        EXPECT_EQ(CDirTreeCtrl::SplitBelow(c.root, c.path, components), c.holds);
        if (c.holds) {
            EXPECT_EQ(components, c.components);
        }
    }
}

class DirTree : public ::testing::Test {
protected:
    DirTree()
    {
        base = fs::path(folder.Path()) / "Drive";
        fs::create_directories(base / "Alpha" / "Inner");
        fs::create_directories(base / "beta");
        fs::create_directories(base / "Empty");
        folder.Write("Drive/Alpha/Inner/notes.txt", "x");
        tree.SetRoots({{"/", CDirTreeCtrl::kDisk}, {base.string(), CDirTreeCtrl::kFolder}});
        tree.resize(320, 360);
        tree.show();
    }

    std::string At(const std::string& relative) const { return (base / relative).string(); }
    QTreeWidgetItem* Current() const { return tree.currentItem(); }
    QStringList Children(QTreeWidgetItem* item) const
    {
        QStringList names;
        for (int i = 0; i < item->childCount(); ++i)
            names << item->child(i)->text(0);
        return names;
    }

    bool app_ = (testsupport::TestApplication(), true);
    testsupport::TempDir folder;
    fs::path base;
    CDirTreeCtrl tree;
};

TEST_F(DirTree, OpeningAPathStopsAtItsFirstMissingPart)
{
    const struct {
        const char* name;
        std::string path;
        std::string selected;
    } cases[] = {
        {"whole path", At("Alpha/Inner"), At("Alpha/Inner")},
        {"a missing part", At("Alpha/missing/Inner"), At("Alpha")},
        {"case differs", At("ALPHA/inner"), At("Alpha/Inner")},
        {"the root itself", base.string(), base.string()},
        {"an empty part", At("Alpha//Inner"), At("Alpha")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tree.Display(c.path);
        EXPECT_EQ(tree.GetSelectedPath(), c.selected);
    }
    // The deepest root that holds the path is used, and folders are listed
    // sorted without regard to case, each with its expand button only when
    // it has subfolders.
    tree.Display(base.string());
    QTreeWidgetItem* root = Current();
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(Children(root), (QStringList{"Alpha", "beta", "Empty"}));
    EXPECT_EQ(root->child(0)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(root->child(2)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "/");
    tree.Display(At("Alpha/Inner"));
    EXPECT_TRUE(testsupport::FindCutTexts(&tree).empty());
    EXPECT_FALSE(testsupport::SaveScreenshot(&tree, "DirTree").empty());
}

TEST_F(DirTree, WorkFolderIsCreatedOnceNamedAsOnDiskAndOpenForNaming)
{
    tree.Display(At("beta"));
    QTreeWidgetItem* beta = Current();
    ASSERT_FALSE(beta->isExpanded());
    ASSERT_TRUE(tree.CreateWorkFolder());
    EXPECT_TRUE(fs::is_directory(At("beta/WORK")));
    EXPECT_TRUE(beta->isExpanded());
    EXPECT_EQ(Current()->text(0), "WORK");
    EXPECT_EQ(tree.GetSelectedPath(), At("beta/WORK"));
    auto* label = tree.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "WORK");
    // The user names it: the folder on disk takes the name.
    Current()->setText(0, "Job 7");
    EXPECT_TRUE(fs::is_directory(At("beta/Job 7")));
    EXPECT_FALSE(fs::exists(At("beta/WORK")));
    EXPECT_EQ(tree.GetSelectedPath(), At("beta/Job 7"));

    // Twice in an open folder: the second one is there, the third fails.
    tree.setCurrentItem(beta);
    ASSERT_TRUE(tree.CreateWorkFolder());
    EXPECT_EQ(Children(beta), (QStringList{"Job 7", "WORK"}));
    tree.setCurrentItem(beta);
    EXPECT_FALSE(tree.CreateWorkFolder());
    EXPECT_EQ(Children(beta), (QStringList{"Job 7", "WORK"}));
    EXPECT_EQ(Current(), beta);
}

TEST_F(DirTree, RenamingKeepsAnExistingFolderAndRefusesNamesThatLeadElsewhere)
{
    tree.Display(At("beta"));
    QTreeWidgetItem* beta = Current();
    const struct {
        const char* name;
        const char* typed;
    } refused[] = {{"an existing folder", "Empty"}, {"a path", "../beta2"}, {"empty", ""}, {"dot dot", ".."}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        beta->setText(0, r.typed);
        EXPECT_EQ(beta->text(0), "beta");
        EXPECT_EQ(tree.GetSelectedPath(), At("beta"));
        EXPECT_TRUE(fs::is_directory(At("beta")));
        EXPECT_TRUE(fs::is_directory(At("Empty")));
    }
    EXPECT_FALSE(fs::exists(fs::path(folder.Path()) / "beta2"));

    // A renamed open folder takes its subfolders' paths along.
    tree.Display(At("Alpha/Inner"));
    QTreeWidgetItem* alpha = Current()->parent();
    alpha->setText(0, "Gamma");
    EXPECT_TRUE(fs::is_directory(At("Gamma/Inner")));
    EXPECT_EQ(tree.GetSelectedPath(), At("Gamma/Inner"));

    // A root keeps its name.
    QTreeWidgetItem* root = tree.topLevelItem(1);
    EXPECT_FALSE(root->flags() & Qt::ItemIsEditable);
    root->setText(0, "renamed");
    EXPECT_EQ(root->text(0).toStdString(), base.string());
    EXPECT_TRUE(fs::is_directory(base));
}

TEST_F(DirTree, OnlyAnEmptyFolderIsRemoved)
{
    tree.Display(At("Alpha/Inner"));
    QTreeWidgetItem* alpha = Current()->parent();
    EXPECT_FALSE(tree.RemoveSelectedFolder());
    EXPECT_TRUE(fs::exists(At("Alpha/Inner/notes.txt")));
    EXPECT_EQ(tree.GetSelectedPath(), At("Alpha/Inner"));
    EXPECT_EQ(alpha->childCount(), 1);

    fs::remove(At("Alpha/Inner/notes.txt"));
    EXPECT_TRUE(tree.RemoveSelectedFolder());
    EXPECT_FALSE(fs::exists(At("Alpha/Inner")));
    EXPECT_EQ(Current(), alpha);
    EXPECT_EQ(alpha->childCount(), 0);
    EXPECT_EQ(alpha->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);

    tree.setCurrentItem(tree.topLevelItem(1));
    EXPECT_FALSE(tree.RemoveSelectedFolder());  // a root stays
    tree.setCurrentItem(nullptr);
    EXPECT_FALSE(tree.RemoveSelectedFolder());
    EXPECT_FALSE(tree.CreateWorkFolder());
}

TEST(CDirTreeCtrlSystem, RootsAreTheFileSystemTheHomeFolderAndTheVolumes)
{
    testsupport::TestApplication();
    const auto roots = CDirTreeCtrl::SystemRoots();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots[0].path, "/");
    for (const auto& root : roots) {
        EXPECT_TRUE(root.path.rfind("/proc", 0) != 0 && root.path.rfind("/sys", 0) != 0) << root.path;
    }
    CDirTreeCtrl tree;
    tree.resize(360, 420);
    tree.Display(QDir::homePath().toStdString());
    EXPECT_EQ(tree.GetSelectedPath(), QDir::homePath().toStdString());
}

}  // namespace
