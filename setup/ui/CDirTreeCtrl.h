#pragma once
// A tree of the computer's folders, read lazily: the roots are "/", the
// home folder and the mounted volumes; a folder's subfolders are read from
// the disk each time it opens and forgotten when it closes. The user picks a
// folder, creates "WORK" in it and names it at once, removes an empty folder
// and renames folders by editing their labels. Roots cannot be renamed or
// removed. Each item keeps its full path; labels are the folders' names.
#include <QTreeWidget>

#include <string>
#include <vector>

class CDirTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    // Item kinds; each shows its icon (kind 0: a closed folder, an open one
    // while selected).
    enum Kind { kFolder = 0, kFloppyDrive = 1, kDisk = 2, kNetworkDrive = 3, kOpticalDrive = 4 };
    static constexpr int kIconIds[] = {189, 190, 196, 195, 197, 198};  // images 0-5
    static constexpr const char* kWorkFolderName = "WORK";

    struct Root {
        std::string path;  // the file system's bytes
        Kind kind = kDisk;
    };
    // "/", the home folder, and the volumes mounted under /media, /mnt and
    // /run/media or of a network or optical file system.
    static std::vector<Root> SystemRoots();
    // Whether the folder holds a folder (hidden ones not counted).
    static bool HasSubfolder(const std::string& path);
    // The components of path below root ("/home/a" and "/home/a/b/c" give
    // "b", "c"); false when root is not one of path's leading folders.
    static bool SplitBelow(const std::string& root, const std::string& path, std::vector<std::string>& components);

    explicit CDirTreeCtrl(QWidget* parent = nullptr);

    // The roots to list (SystemRoots unless set).
    void SetRoots(std::vector<Root> roots);
    // Lists the roots, then opens the path: from the root holding it, each
    // component is looked for among the children (the exact name first,
    // else without regard to case), selected and opened, up to the first
    // one missing. The deepest folder reached stays selected.
    void Display(const std::string& path);
    // Full path of the selected item; empty with none.
    std::string GetSelectedPath() const;
    // Removes the selected folder when it is empty; false (nothing changed)
    // otherwise.
    bool RemoveSelectedFolder();
    // Creates "WORK" in the selected folder, selects it and opens its label
    // for naming; false (nothing changed) when it cannot be created (it
    // exists, the folder is not writable).
    bool CreateWorkFolder();

    static QString PathOf(const QTreeWidgetItem* item);

private:
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const QString& label, const QString& path, Kind kind);
    void ReadChildren(QTreeWidgetItem* item);
    void ForgetChildren(QTreeWidgetItem* item);
    void Refresh(QTreeWidgetItem* item);
    void OnItemChanged(QTreeWidgetItem* item, int column);
    QTreeWidgetItem* FindChild(QTreeWidgetItem* item, const QString& name) const;

    std::vector<Root> m_Roots;
    bool m_RootsSet = false;
};
