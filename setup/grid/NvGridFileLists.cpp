#include "setup/grid/NvGridFileLists.h"

#include "setup/core/LanguageLibrary.h"
#include "setup/grid/GridStrings.h"

#include <algorithm>
#include <cctype>

NvGridCamFileList::NvGridCamFileList(QWidget* parent) : NvGridCtrl(parent) {}

void NvGridCamFileList::MakeRow(int row)
{
    InsertRow(row, std::to_string(row + 1));
    EnableCell(row, 0, 0);
    SetCellEdit(row, 1, std::to_string(kInitialValue).c_str());
    SetCellIcon(row, 2, kBrowseIcon);
    SetCellEdit(row, 3, "");
}

int NvGridCamFileList::Init(int count)
{
    if (!m_Built) {
        InsertColumn(0, LoadResourceString(kStringCamNumber));
        InsertColumn(1, LoadResourceString(kStringCamValue));
        InsertColumn(2, "");
        InsertColumn(3, LoadResourceString(kStringCamFile));
        for (int i = 0; i < count; ++i)
            MakeRow(i);
    }
    AutoSizeColumns();
    m_Built = true;
    return 0;
}

int NvGridCamFileList::AddRow()
{
    if (GetColumnCount() == 0)
        return 0;
    MakeRow(GetRowCount());
    return 1;
}

int NvGridCamFileList::DeleteLastRow()
{
    return DeleteRow(GetRowCount() - 1);
}

NvGridMCFileList::NvGridMCFileList(QWidget* parent) : NvGridCtrl(parent)
{
    // Disabled cells look enabled; alarm rows are red text on the normal
    // background.
    m_Colors.disabledText = m_Colors.defaultText;
    m_Colors.alarmBack = m_Colors.defaultBack;
    m_Colors.alarmText = QColor(255, 0, 0);
}

int NvGridMCFileList::Init()
{
    if (!m_Built) {
        InsertColumn(0, "Drive path");
        InsertColumn(1, "Path");
    }
    AutoSizeColumns();
    m_Built = true;
    return 0;
}

std::string NvGridMCFileList::DriveFileName(const std::string& path)
{
    // The extension of the file's name, not of a folder in the path.
    const size_t slash = path.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    std::string extension;
    if (dot != std::string::npos && dot >= nameStart)
        extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return "1" + extension;
}

int NvGridMCFileList::AddFile(const std::string& path, int checked)
{
    if (GetColumnCount() < 2)
        return 0;
    const int row = InsertRow(GetRowCount(), "");
    if (row < 0)
        return 0;
    EnableCell(row, 0, 0);
    EnableCell(row, 1, 0);
    SetCellEdit(row, 1, path.c_str());
    SetCellCheck(row, 0, checked);
    SetCellText(row, 0, DriveFileName(path));
    return 1;
}
