#pragma once
// The string ids of the texts the application shell shows, taken from the
// language library in use (LoadResourceString). Every id is listed in
// kAppStringIds; a test checks that the shipped files of all three languages
// hold each of them with the same "%s" fields. Code that needs a new text
// adds it here. The shell's ids are 50140-50159.
//
// A comment names a text's "%s" fields in the order they are filled.
#include <initializer_list>
#include <string>
#include <string_view>

// Printing (QtPrintService).
inline constexpr int kStringPrintCaption = 50140;           // box caption when the document has no title
inline constexpr int kStringPrintNoWindowSystem = 50141;
inline constexpr int kStringPrintFileUnreadable = 50142;    // the file to print
inline constexpr int kStringPrinterNotStarted = 50143;      // the printer's name
inline constexpr int kStringPrintingFailed = 50144;         // the printer's name
inline constexpr int kStringPdfFolderNotCreated = 50145;    // the PDF file
inline constexpr int kStringPdfNotWritten = 50146;          // the PDF file, the system's reason
inline constexpr int kStringPdfNotLaidOut = 50147;          // the PDF file
inline constexpr int kStringPdfSavedNoPrinter = 50148;      // the PDF file
inline constexpr int kStringPdfSaved = 50149;               // the PDF file

inline constexpr int kAppStringIds[] = {
    kStringPrintCaption,        kStringPrintNoWindowSystem, kStringPrintFileUnreadable, kStringPrinterNotStarted,
    kStringPrintingFailed,      kStringPdfFolderNotCreated, kStringPdfNotWritten,       kStringPdfNotLaidOut,
    kStringPdfSavedNoPrinter,   kStringPdfSaved,
};

// A text with its "%s" fields filled by values in order; "%%" is one '%'.
// Values go in as they are: a '%' inside one is not read as a field. A field
// without a value stays as written, a value without a field is dropped. Bytes
// are copied unchanged, so Windows-1252 texts stay Windows-1252.
inline std::string FillStringFields(std::string_view format, std::initializer_list<std::string_view> values)
{
    std::string text;
    text.reserve(format.size());
    const std::string_view* next = values.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '%') {
                text += '%';
                ++i;
                continue;
            }
            if (format[i + 1] == 's' && next != values.end()) {
                text += *next++;
                ++i;
                continue;
            }
        }
        text += format[i];
    }
    return text;
}
