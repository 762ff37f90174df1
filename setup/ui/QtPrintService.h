#pragma once
// The program's print service: prints a Windows-1252 text file in a
// fixed-pitch font on the default printer, or writes it as a PDF file when
// there is no usable printer and tells the user where the file is. Every
// failure ends in a box that says what failed (win::MessageBox, so a test's
// headless host records it). The box texts and the caption of an untitled
// document are strings of the language library in use (AppStrings.h).
//
// Runs its Qt work on the GUI thread: a call from another thread is carried
// there through win::RunPrompt and waited for (false when prompts are
// cancelled meanwhile). Needs a QApplication.
#include "setup/core/PrintService.h"

#include "platform/win/window.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QRect;

class QtPrintService : public PrintService {
public:
    struct Options {
        // Where PDF files go (a resolved folder, created when missing);
        // empty: the program folder's TMP.
        std::string pdfFolder;
        // Write a PDF even when there is a printer.
        bool forcePdf = false;
        // The window that owns the boxes (0: none).
        win::WindowId owner = 0;
    };

    QtPrintService() = default;
    explicit QtPrintService(Options options) : options_(std::move(options)) {}

    bool PrintTextFile(const std::string& path, const std::string& title) override;

    // A document its caller paints, page by page, into each page's paint
    // rectangle (device pixels inside the margins), on the default printer
    // or into the title's PDF file, with the boxes of a text file. paint
    // false: the page could not be painted, the print failed.
    struct PaintedDocument {
        int pages = 1;
        bool landscape = false;
        std::function<bool(QPainter& painter, const QRect& page, int index)> paint;
    };
    bool PrintPainted(const PaintedDocument& document, const std::string& title);

    // The PDF file a title is written to: "<folder>/<SafeFileName(title)>.pdf".
    std::string PdfPathFor(std::string_view title) const;

    // A Windows-1252 title as a file name (UTF-8) without the extension:
    // letters and digits of any script, blank, '-', '_', '(', ')' and '.'
    // stay, every other character becomes '_'; blanks and points at either
    // end go (no hidden file, no ".."); at most kMaxFileNameChars characters.
    // "PARS" when nothing is left.
    static std::string SafeFileName(std::string_view title);
    static constexpr int kMaxFileNameChars = 80;

    // Lays out text as the printed page shows it: lines split at LF (a CR
    // before it dropped, no extra line for a final line end), tabs expanded
    // to the next multiple of kTabWidth, other control characters shown as
    // blanks, lines longer than columns wrapped, and the lines cut into pages
    // of linesPerPage (both at least 1). An empty text is one empty page.
    static std::vector<QStringList> LayOutPages(const QString& text, int columns, int linesPerPage);
    static constexpr int kTabWidth = 8;

private:
    // Paints every page on the device; false when a page failed.
    using DevicePainter = std::function<bool(QPainter&, QPagedPaintDevice&)>;
    bool PrintOnGuiThread(const std::string& path, const std::string& title);
    bool PrintOnPrinterOrPdf(const DevicePainter& paint, const std::string& title, bool landscape);
    bool PrintOnPrinter(QPrinter& printer, const DevicePainter& paint, const std::string& title, bool landscape);
    // noPrinter: the PDF stands in for a missing printer (the box says so).
    bool WritePdf(const DevicePainter& paint, const std::string& title, bool noPrinter, bool landscape);
    int Box(const std::string& text, const std::string& title, uint32_t flags) const;

    Options options_;
};
