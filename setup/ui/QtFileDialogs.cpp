#include "setup/ui/QtFileDialogs.h"

#include "platform/win/qt/QtHost.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>

namespace {

QString Patterns(const std::string& pattern)
{
    QStringList parts;
    for (const QString& part : win::qt::ToQString(pattern).split(';', Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            parts << (trimmed == "*.*" ? QStringLiteral("*") : trimmed);
    }
    return parts.join(' ');
}

QString Description(const std::string& description)
{
    QString text = win::qt::ToQString(description).trimmed();
    if (text.endsWith(')')) {
        const qsizetype open = text.lastIndexOf('(');
        if (open > 0)
            text = text.left(open).trimmed();
    }
    return text;
}

QWidget* Owner()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

std::string PathBytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

}  // namespace

QStringList QtNameFilters(const std::string& nulFilter)
{
    QStringList filters;
    for (const FileFilterEntry& entry : ParseFileFilter(nulFilter))
        filters << QStringLiteral("%1 (%2)").arg(Description(entry.description), Patterns(entry.pattern));
    return filters;
}

int NameFilterIndex(const std::string& nulFilter, const QString& nameFilter)
{
    const QStringList filters = QtNameFilters(nulFilter);
    const qsizetype index = filters.indexOf(nameFilter);
    return index < 0 ? 0 : static_cast<int>(index) + 1;
}

void QtFileDialogs::Configure(QFileDialog& dialog, const FileDialogRequest& request)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(win::qt::ToQString(request.title));
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (request.open)
        dialog.setFileMode(request.flags & OFN_ALLOWMULTISELECT ? QFileDialog::ExistingFiles
                                                                : QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.open && !(request.flags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QString suffix = win::qt::ToQString(request.defaultExtension);
    while (suffix.startsWith('.'))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.initialFolder.empty())
        dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(request.initialFolder)));
    if (!request.fileName.empty())
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(request.fileName)));
}

FileDialogResult QtFileDialogs::Result(const QFileDialog& dialog, const FileDialogRequest& request)
{
    FileDialogResult result;
    for (const QString& path : dialog.selectedFiles())
        result.paths.push_back(PathBytes(path));
    const int index = NameFilterIndex(request.filter, dialog.selectedNameFilter());
    if (index > 0)
        result.typePattern = TypePatternAt(request.filter, index);
    return result;
}

std::optional<FileDialogResult> QtFileDialogs::Run(const FileDialogRequest& request)
{
    QFileDialog dialog(Owner());
    Configure(dialog, request);
    if (request.typeChanged) {
        request.typeChanged(std::max(1, NameFilterIndex(request.filter, dialog.selectedNameFilter())));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&request](const QString& filter) {
            if (const int index = NameFilterIndex(request.filter, filter))
                request.typeChanged(index);
        });
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Result(dialog, request);
}

void QtFileDialogs::ConfigureFolder(QFileDialog& dialog, const FolderDialogRequest& request)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setWindowTitle(win::qt::ToQString(request.title));
    if (!request.initialFolder.empty())
        dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(request.initialFolder)));
}

std::optional<std::string> QtFileDialogs::RunFolder(const FolderDialogRequest& request)
{
    QFileDialog dialog(Owner());
    ConfigureFolder(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return PathBytes(dialog.selectedFiles().front());
}
