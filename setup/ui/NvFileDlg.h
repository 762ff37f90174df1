#pragma once
// The program's open or save dialog, which also tells which file type the
// user chose: GetTypeExtension gives that type's pattern as written in the
// filter ("*.PAR"). It runs through the installed file-dialog service
// (FileDialogs.h). Before any type is reported the pattern is the first
// one of the filter; a type chosen and then cancelled stays the last
// chosen type's.
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class NvFileDlg {
public:
    static constexpr int kOk = 1;      // IDOK
    static constexpr int kCancel = 2;  // IDCANCEL

    // filter: NUL-separated (as NvExtensionsList::BuildFilter gives it) or
    // '|'-separated; empty lists every file.
    NvFileDlg(bool open, const std::string& defaultExtension = {}, const std::string& fileName = {},
              uint32_t flags = 0, const std::string& filter = {}, QWidget* parent = nullptr);
    // The same over C texts, any of them null for none. A filter text whose
    // first string holds '|' ends at its NUL; otherwise it is read up to the
    // empty string that ends a NUL-separated filter.
    NvFileDlg(bool open, const char* defaultExtension, const char* fileName, uint32_t flags, const char* filter,
              QWidget* parent = nullptr);

    // Five texts the callers hand over; kept, not shown.
    void SetTexts(const std::string& text1, const std::string& text2, const std::string& text3,
                  const std::string& text4, const std::string& text5);
    const std::array<std::string, 5>& GetTexts() const { return m_Texts; }

    void SetTitle(const std::string& title) { m_Title = title; }
    void SetInitialFolder(const std::string& folder) { m_InitialFolder = folder; }

    // kOk with a chosen file, else kCancel.
    int DoModal();
    // The chosen path (the first when several were chosen).
    std::string GetPathName() const;
    std::vector<std::string> GetPathNames() const { return m_Paths; }
    std::string GetTypeExtension() const { return m_TypePattern; }

    // A type was shown or chosen (1-based index into the filter).
    void OnTypeChange(int index);

private:
    bool m_Open;
    std::string m_DefaultExtension;
    std::string m_FileName;
    uint32_t m_Flags;
    std::string m_Filter;  // NUL-separated
    QWidget* m_Parent;
    std::string m_Title;
    std::string m_InitialFolder;
    std::array<std::string, 5> m_Texts;
    std::string m_TypePattern;
    std::vector<std::string> m_Paths;
};
