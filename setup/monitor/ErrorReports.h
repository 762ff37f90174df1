#pragma once
// The active-error page without widgets: reads the drive's error reports
// (the list form of 4-digit codes, or the bit form of DV9 and the DV14 chain
// of error groups), adds the detail lines of errors that carry one, and
// keeps the lines the page's list shows.
#include "setup/core/TextTables.h"
#include "setup/model/PlcErrorsFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CErrorGroup;
class CErrorGroupList;
class CGrupoMensajes;
class CGroupList;

// The software version from which the bit form's words are 32 bits wide.
inline constexpr const char* kWideWordVersion = "V04.01";
// The most a DV14 domain is taken as text (its buffer).
inline constexpr size_t kMaxErrorDomainBytes = 1024;

// What the page knows of its drive.
struct ErrorDriveFacts {
    int drive = 0;
    bool hasErrorList = true;  // list form (codes) rather than bit form
    bool isMcFamily = false;
    int family = 0;
    std::string softwareVersion;
    bool hasStatusBar = false;  // command class 202 enabled: warnings shown in bit form
    bool dv14IsText = true;     // DV14 a memory domain holding 5-digit decimal words
    bool hasQV22 = false;
    const CErrorGroupList* errorGroups = nullptr;
    const CGrupoMensajes* warningTexts = nullptr;
    const CGroupList* groups = nullptr;
    const PlcErrorTexts* plcTexts = nullptr;
    const PlcErrorRanges* plcRanges = nullptr;
};

// Upper-cased version compared byte-wise with kWideWordVersion.
bool HasWideErrorWords(const std::string& softwareVersion);

// The facts of drive index drive, read through the core.
ErrorDriveFacts ReadErrorDriveFacts(int drive);

class ErrorDriveAccess {
public:
    virtual ~ErrorDriveAccess() = default;
    // 0 on success, else the library's code (the core shows the error box).
    virtual int ReadVar(int drive, const std::string& name, std::string& value) = 0;
    virtual int WriteVar(int drive, const std::string& name, const std::string& value) = 0;
    // The domain's bytes as text up to the first zero byte, at most
    // kMaxErrorDomainBytes of them.
    virtual int ReadDomainText(int drive, const std::string& name, std::string& text) = 0;
};

class CoreErrorAccess : public ErrorDriveAccess {
public:
    int ReadVar(int drive, const std::string& name, std::string& value) override;
    int WriteVar(int drive, const std::string& name, const std::string& value) override;
    int ReadDomainText(int drive, const std::string& name, std::string& text) override;
};

using ErrorTextSource = std::function<std::string(TextRef)>;
// A box of the language library: the string id and text put after it.
using ErrorMessageBox = std::function<void(int stringId, const std::string& after)>;

// One 4-character piece of a code text; nullopt-like: ok false when the
// piece is not four hexadecimal digits.
struct ErrorCode {
    bool ok = false;
    int number = 0;  // bit 15 cleared
    bool isError = true;
};
ErrorCode ReadErrorCode(const std::string& text, size_t position);

class ActiveErrorPage {
public:
    ActiveErrorPage(ErrorDriveFacts facts, ErrorDriveAccess& access, ErrorTextSource texts, ErrorMessageBox box);

    // The page became active: emptied, read again.
    void Activate();
    // 35008 from the drive-status bar: bit 0 warnings, bit 1 errors.
    void ShowStatus(int argument);

    const std::vector<std::string>& Lines() const { return m_Lines; }
    int Selection() const { return m_Selection; }  // -1: none
    bool ShowsWarnings() const { return m_ShowWarnings != 0; }
    bool ShowsErrors() const { return m_ShowErrors != 0; }

    // Line forms, public for the tables.
    void AddErrorLine(int number, int second, const std::string& text, bool isError);
    // Answers whether the error has a detail variable; its line is then
    // added here (the plain text when the detail cannot be read).
    bool ShowErrorDetail(int code, const std::string& plainText);
    void FormatErrorDetail(int code, const std::string& value, const std::string& plainText);

private:
    void RefreshErrors();
    void ShowMcList();
    void ShowCodeList();
    void ShowWarningBits();
    void ShowErrorBits();
    void WalkErrorGroups();
    void ShowGroupBits(const CErrorGroup& group, uint32_t bits, int width);
    void AddSummaryLines(bool forErrors);
    void AddTitleLine(const std::string& text);
    void AddLine(const std::string& text, bool select);
    void Clear();
    std::string Text(TextRef ref) const { return m_Texts ? m_Texts(ref) : std::string(); }

    std::string DetailHeading(int code) const;
    std::string SercosEntries(const std::string& list) const;
    void FormatError500(const std::string& value, const std::string& plainText);
    void FormatIdentifierList(int code, const std::string& value);
    void FormatLogicError(int code, const std::string& value);

    ErrorDriveFacts m_Facts;
    ErrorDriveAccess& m_Access;
    ErrorTextSource m_Texts;
    ErrorMessageBox m_Box;
    std::vector<std::string> m_Lines;
    int m_Selection = -1;
    int m_ShowWarnings = 0;
    int m_ShowErrors = 2;
    bool m_HasSetParams = false;
    bool m_WideWords = false;
    int m_ErrorCount = 0;
    int m_TextlessCount = 0;
    std::string m_WarningBits;
    std::string m_ErrorRest;
};
