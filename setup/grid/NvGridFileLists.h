#pragma once
// Two file lists for the motion programming dialogs, without drive access.
// NvGridCamFileList: per cam its number, an edited value (1024 at first), a
// browse button (icon 190, WM_NVGRIDCTRL_BUTTON_CLICKED) and the file.
// NvGridMCFileList: per motion-program file a check box with its name on
// the drive ("1" and the upper-case extension) and its path, read-only;
// alarm rows show red text on the normal background.
#include "setup/grid/NvGridCtrl.h"

#include <string>

class NvGridCamFileList : public NvGridCtrl {
    Q_OBJECT
public:
    explicit NvGridCamFileList(QWidget* parent = nullptr);

    static constexpr int kBrowseIcon = 190;
    static constexpr int kInitialValue = 1024;

    // The first call makes the four columns and count rows; every call fits
    // the columns. 0.
    int Init(int count);
    // Appends the next numbered row; 1, or 0 when it cannot be inserted.
    int AddRow();
    // The last row deleted; 0 on an empty list.
    int DeleteLastRow();

private:
    void MakeRow(int row);
    bool m_Built = false;
};

class NvGridMCFileList : public NvGridCtrl {
    Q_OBJECT
public:
    explicit NvGridMCFileList(QWidget* parent = nullptr);

    // Columns "Drive path" and "Path" the first time; fits them. 0.
    int Init();
    // Appends a row for path; 1, or 0 when it cannot be inserted.
    int AddFile(const std::string& path, int checked);

    // "1" and the upper-case extension of path with its point: "a/b.mcc"
    // gives "1.MCC"; a path without extension gives "1".
    static std::string DriveFileName(const std::string& path);

private:
    bool m_Built = false;
};
