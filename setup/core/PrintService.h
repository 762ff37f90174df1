#pragma once
// Printing a text file belongs to the host (the Qt shell prints on the
// default printer, or to a PDF file when there is none). The core reaches it
// through this interface, which the program installs at start-up
// (NvTarvikInfo::SetPrintService) and a test replaces with a recorder.
#include <string>

class PrintService {
public:
    virtual ~PrintService() = default;
    // Prints the text file (a resolved path, Windows-1252, CRLF) under the
    // title. False when it could not be printed; the service has then told
    // the user why.
    virtual bool PrintTextFile(const std::string& path, const std::string& title) = 0;
};

enum class PrintResult {
    Printed,         // the service took the file
    FileNotWritten,  // the print file could not be written: nothing printed
    NoPrintService,  // no service installed: the file is written, not printed
    PrintFailed,     // the service refused or failed
};
