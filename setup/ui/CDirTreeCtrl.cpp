#include "setup/ui/CDirTreeCtrl.h"

#include "platform/win/text.h"
#include "setup/ui/AppIcons.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace {

constexpr int kPathRole = Qt::UserRole + 1;  // QString, the full path
constexpr int kNameRole = Qt::UserRole + 2;  // QString, the name on disk
constexpr int kIconSize = 16;

QString FromBytes(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string ToBytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString Join(const QString& folder, const QString& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

bool StartsWithFolder(const std::string& path, const std::string& folder)
{
    return path.rfind(folder, 0) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The subfolders of a folder as the tree lists them: no hidden ones, sorted
// without regard to case.
QStringList Subfolders(const QString& path)
{
    QDir folder(path);
    folder.setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    folder.setSorting(QDir::Name | QDir::IgnoreCase);
    return folder.entryList();
}

// Renames without replacing a folder of the new name.
bool RenameNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return false;
    return std::rename(source.constData(), target.constData()) == 0;
}

bool IsNameForRename(const QString& name)
{
    return !name.isEmpty() && !name.contains('/') && name != "." && name != ".." && !name.contains(QChar(0));
}

}  // namespace

std::vector<CDirTreeCtrl::Root> CDirTreeCtrl::SystemRoots()
{
    std::vector<Root> roots = {{"/", kDisk}};
    const std::string home = ToBytes(QDir::homePath());
    if (!home.empty() && home != "/")
        roots.push_back({home, kFolder});
    static const char* const kNetwork[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "9p",
                                           "davfs", "fuse.rclone"};
    static const char* const kOptical[] = {"iso9660", "udf"};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const std::string path = ToBytes(volume.rootPath());
        const std::string type = volume.fileSystemType().toStdString();
        if (path == "/" || path == home)
            continue;
        Kind kind = kDisk;
        for (const char* network : kNetwork)
            if (type == network)
                kind = kNetworkDrive;
        for (const char* optical : kOptical)
            if (type == optical)
                kind = kOpticalDrive;
        const bool mediaFolder = StartsWithFolder(path, "/media") || StartsWithFolder(path, "/mnt") ||
                                 StartsWithFolder(path, "/run/media");
        const bool systemFolder = StartsWithFolder(path, "/proc") || StartsWithFolder(path, "/sys") ||
                                  StartsWithFolder(path, "/dev") || StartsWithFolder(path, "/run") ||
                                  StartsWithFolder(path, "/snap");
        if (mediaFolder || (kind != kDisk && !systemFolder))
            roots.push_back({path, kind});
    }
    return roots;
}

bool CDirTreeCtrl::HasSubfolder(const std::string& path)
{
    QDirIterator entries(FromBytes(path), QDir::Dirs | QDir::NoDotAndDotDot);
    return entries.hasNext();
}

bool CDirTreeCtrl::SplitBelow(const std::string& root, const std::string& path, std::vector<std::string>& components)
{
    components.clear();
    std::string folder = root;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::string rest;
    if (folder == "/") {
        if (path.empty() || path[0] != '/')
            return false;
        rest = path.substr(1);
    } else {
        if (!StartsWithFolder(path, folder))
            return false;
        rest = path.size() > folder.size() ? path.substr(folder.size() + 1) : std::string();
    }
    size_t at = 0;
    while (at <= rest.size() && !rest.empty()) {
        const size_t end = std::min(rest.find('/', at), rest.size());
        components.push_back(rest.substr(at, end - at));
        at = end + 1;
    }
    return true;
}

CDirTreeCtrl::CDirTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setIconSize(QSize(kIconSize, kIconSize));
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemExpanded, this, &CDirTreeCtrl::ReadChildren);
    connect(this, &QTreeWidget::itemCollapsed, this, &CDirTreeCtrl::ForgetChildren);
    connect(this, &QTreeWidget::itemChanged, this, &CDirTreeCtrl::OnItemChanged);
}

void CDirTreeCtrl::SetRoots(std::vector<Root> roots)
{
    m_Roots = std::move(roots);
    m_RootsSet = true;
}

QString CDirTreeCtrl::PathOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kPathRole).toString() : QString();
}

QTreeWidgetItem* CDirTreeCtrl::AddItem(QTreeWidgetItem* parent, const QString& label, const QString& path, Kind kind)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, label);
    item->setData(0, kPathRole, path);
    item->setData(0, kNameRole, label);
    QIcon icon;
    if (kind == kFolder) {
        icon.addPixmap(AppPixmap(kIconIds[0], kIconSize), QIcon::Normal);
        icon.addPixmap(AppPixmap(kIconIds[1], kIconSize), QIcon::Selected);
    } else {
        icon = AppIcon(kIconIds[kind + 1]);
    }
    item->setIcon(0, icon);
    item->setChildIndicatorPolicy(HasSubfolder(ToBytes(path)) ? QTreeWidgetItem::ShowIndicator
                                                              : QTreeWidgetItem::DontShowIndicator);
    if (parent) {
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        // Sorted as the folder listing is, without regard to case.
        int at = 0;
        while (at < parent->childCount() && parent->child(at)->text(0).compare(label, Qt::CaseInsensitive) < 0)
            ++at;
        parent->insertChild(at, item);
    } else {
        addTopLevelItem(item);
    }
    return item;
}

void CDirTreeCtrl::ReadChildren(QTreeWidgetItem* item)
{
    ForgetChildren(item);
    const QString path = PathOf(item);
    for (const QString& name : Subfolders(path))
        AddItem(item, name, Join(path, name), kFolder);
    if (item->childCount() == 0)
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void CDirTreeCtrl::ForgetChildren(QTreeWidgetItem* item)
{
    qDeleteAll(item->takeChildren());
}

void CDirTreeCtrl::Display(const std::string& path)
{
    clear();
    if (!m_RootsSet)
        m_Roots = SystemRoots();
    const Root* holder = nullptr;
    QTreeWidgetItem* holderItem = nullptr;
    std::vector<std::string> components;
    for (const Root& root : m_Roots) {
        QTreeWidgetItem* item =
            AddItem(nullptr, FromBytes(root.path), FromBytes(root.path), root.kind);
        std::vector<std::string> below;
        if (SplitBelow(root.path, path, below) && (!holder || root.path.size() > holder->path.size())) {
            holder = &root;
            holderItem = item;
            components = below;
        }
    }
    if (!holderItem)
        return;
    // A folder without subfolders does not open, as a tree item without
    // children does not expand.
    auto open = [this](QTreeWidgetItem* item) {
        setCurrentItem(item);
        if (item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator)
            expandItem(item);
        return item->childCount() > 0;
    };
    QTreeWidgetItem* reached = holderItem;
    bool opened = open(holderItem);
    for (const std::string& component : components) {
        if (component.empty() || !opened)
            break;
        QTreeWidgetItem* next = FindChild(reached, FromBytes(component));
        if (!next)
            break;
        reached = next;
        opened = open(reached);
    }
    scrollToItem(reached);
}

QTreeWidgetItem* CDirTreeCtrl::FindChild(QTreeWidgetItem* item, const QString& name) const
{
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->data(0, kNameRole).toString() == name)
            return item->child(i);
    const std::string wanted = win::AsciiUpper(ToBytes(name));
    for (int i = 0; i < item->childCount(); ++i)
        if (win::AsciiUpper(ToBytes(item->child(i)->data(0, kNameRole).toString())) == wanted)
            return item->child(i);
    return nullptr;
}

std::string CDirTreeCtrl::GetSelectedPath() const
{
    return ToBytes(PathOf(currentItem()));
}

void CDirTreeCtrl::Refresh(QTreeWidgetItem* item)
{
    if (HasSubfolder(ToBytes(PathOf(item)))) {
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        if (!item->isExpanded())
            expandItem(item);
        return;
    }
    if (item->isExpanded())
        collapseItem(item);
    ForgetChildren(item);
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

bool CDirTreeCtrl::RemoveSelectedFolder()
{
    QTreeWidgetItem* item = currentItem();
    if (!item || !item->parent())
        return false;
    if (!QDir().rmdir(PathOf(item)))
        return false;
    QTreeWidgetItem* parent = item->parent();
    setCurrentItem(parent);
    delete item;
    Refresh(parent);
    return true;
}

bool CDirTreeCtrl::CreateWorkFolder()
{
    QTreeWidgetItem* item = currentItem();
    if (!item)
        return false;
    const QString name = QString::fromLatin1(kWorkFolderName);
    const QString path = Join(PathOf(item), name);
    if (!QDir().mkdir(path))
        return false;
    QTreeWidgetItem* created = nullptr;
    if (item->isExpanded()) {
        created = AddItem(item, name, path, kFolder);
    } else {
        Refresh(item);
        created = FindChild(item, name);
    }
    if (!created)
        return false;
    setCurrentItem(created);
    scrollToItem(created);
    editItem(created);
    return true;
}

void CDirTreeCtrl::OnItemChanged(QTreeWidgetItem* item, int column)
{
    if (column != 0)
        return;
    const QString name = item->data(0, kNameRole).toString();
    const QString typed = item->text(0);
    if (typed == name)
        return;
    const QString oldPath = PathOf(item);
    const qsizetype slash = oldPath.lastIndexOf('/');
    const QString newPath = oldPath.left(slash + 1) + typed;
    // Drives keep their names; a name may not lead elsewhere; a folder of
    // the new name is never replaced.
    if (!item->parent() || !IsNameForRename(typed) || !RenameNoReplace(oldPath, newPath)) {
        item->setText(0, name);
        return;
    }
    item->setData(0, kNameRole, typed);
    item->setData(0, kPathRole, newPath);
    // The folders below it now live under the new path.
    std::vector<QTreeWidgetItem*> below = {item};
    while (!below.empty()) {
        QTreeWidgetItem* at = below.back();
        below.pop_back();
        for (int i = 0; i < at->childCount(); ++i) {
            QTreeWidgetItem* child = at->child(i);
            child->setData(0, kPathRole, Join(PathOf(at), child->data(0, kNameRole).toString()));
            below.push_back(child);
        }
    }
}
