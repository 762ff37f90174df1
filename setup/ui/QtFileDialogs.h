#pragma once
// The program's file-dialog service: Qt's own file dialog (the same on every
// desktop), modal over the active window. The filter's entries become Qt
// name filters, and the one the user leaves chosen gives back the pattern as
// the filter wrote it. Name filters match without regard to case, so
// "*.PAR" finds "a.par". Paths are the file system's bytes.
#include "setup/ui/FileDialogs.h"

#include <QString>
#include <QStringList>

class QFileDialog;

// "Parameters(*.par)" + "*.par" -> "Parameters (*.par)": a description's own
// parenthesised part gives way to the patterns, ';' becomes a blank and
// "*.*" (every file on Windows) becomes "*". One per entry, in order.
QStringList QtNameFilters(const std::string& nulFilter);
// The entry (1-based) whose name filter is nameFilter; 0 when none is.
int NameFilterIndex(const std::string& nulFilter, const QString& nameFilter);

class QtFileDialogs : public FileDialogService {
public:
    std::optional<FileDialogResult> Run(const FileDialogRequest& request) override;
    std::optional<std::string> RunFolder(const FolderDialogRequest& request) override;

    // The dialog as Run shows it, and what it answered (for tests).
    static void Configure(QFileDialog& dialog, const FileDialogRequest& request);
    static FileDialogResult Result(const QFileDialog& dialog, const FileDialogRequest& request);
    static void ConfigureFolder(QFileDialog& dialog, const FolderDialogRequest& request);
};
