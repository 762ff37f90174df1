#include "setup/ui/QtPrintService.h"

#include "setup/ui/AppStrings.h"
#include "platform/win/messagebox.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"
#include "setup/core/LanguageLibrary.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <optional>

namespace {

constexpr const char* kCreator = "TarvikSetup";
constexpr qreal kFontPoints = 9.0;
constexpr qreal kMarginMillimetres = 15.0;
// Lines of a page that are not text: the title, a blank under it, a blank
// above the page number and the page number.
constexpr int kFrameLines = 4;

QString FromCp1252(std::string_view bytes)
{
    return QString::fromStdString(win::Cp1252ToUtf8(bytes));
}

std::string ToCp1252(const QString& text)
{
    return win::Utf8ToCp1252(text.toStdString());
}

// A text of the language library in use with its fields filled.
std::string Text(int id, std::initializer_list<std::string_view> values = {})
{
    return FillTextFields(LoadResourceString(id), values);
}

// File-system paths are UTF-8; box texts are Windows-1252.
std::string PathForBox(const std::string& path)
{
    return win::Utf8ToCp1252(path);
}

QFont PrintFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(kFontPoints);
    return font;
}

// Paints the text page by page in the device's paint rectangle, the title at
// the top of each page and "n / m" at the bottom. False when the device
// refused a new page.
bool PaintPages(QPainter& painter, QPagedPaintDevice& device, const QString& text, const QString& title)
{
    const QFont font = PrintFont();
    painter.setFont(font);
    const QFontMetricsF metrics(font, &device);
    const qreal lineHeight = std::max<qreal>(metrics.lineSpacing(), 1.0);
    const qreal charWidth = std::max<qreal>(metrics.horizontalAdvance(QLatin1Char('M')), 1.0);
    const qreal width = device.width();
    const qreal height = device.height();
    const int columns = static_cast<int>(width / charWidth);
    const int rows = static_cast<int>(height / lineHeight) - kFrameLines;

    const std::vector<QStringList> pages = QtPrintService::LayOutPages(text, columns, rows);
    const QString heading = metrics.elidedText(title, Qt::ElideRight, width);
    const QString pageCount = QString::number(pages.size());
    for (size_t index = 0; index < pages.size(); ++index) {
        if (index > 0 && !device.newPage())
            return false;
        painter.drawText(QPointF(0, metrics.ascent()), heading);
        qreal y = 2 * lineHeight + metrics.ascent();
        for (const QString& line : pages[index]) {
            painter.drawText(QPointF(0, y), line);
            y += lineHeight;
        }
        const QRectF footer(0, height - lineHeight, width, lineHeight);
        painter.drawText(footer, Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(index + 1) + QStringLiteral(" / ") + pageCount);
    }
    return true;
}

}  // namespace

bool QtPrintService::PrintTextFile(const std::string& path, const std::string& title)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!qobject_cast<const QGuiApplication*>(app)) {
        Box(Text(kStringPrintNoWindowSystem), title, win::MB_OK | win::MB_ICONERROR);
        return false;
    }
    // Fonts, printers and the PDF writer belong to the GUI thread.
    if (QThread::currentThread() != app->thread())
        return win::RunPrompt([&] { return PrintOnGuiThread(path, title); }, false);
    return PrintOnGuiThread(path, title);
}

std::string QtPrintService::PdfPathFor(std::string_view title) const
{
    const std::string folder = options_.pdfFolder.empty() ? win::ResolvePath("TMP") : options_.pdfFolder;
    return win::JoinPath(folder, SafeFileName(title) + ".pdf");
}

std::string QtPrintService::SafeFileName(std::string_view title)
{
    static const QString kKept = QStringLiteral(" -_().");
    QString name;
    for (const QChar c : FromCp1252(title))
        name += (c.isLetterOrNumber() || kKept.contains(c)) ? c : QLatin1Char('_');
    const auto isEdge = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('.'); };
    const auto trim = [&isEdge](QString& text) {
        while (!text.isEmpty() && isEdge(text.front()))
            text.remove(0, 1);
        while (!text.isEmpty() && isEdge(text.back()))
            text.chop(1);
    };
    trim(name);
    name.truncate(kMaxFileNameChars);
    trim(name);
    return name.isEmpty() ? std::string("PARS") : name.toStdString();
}

std::vector<QStringList> QtPrintService::LayOutPages(const QString& text, int columns, int linesPerPage)
{
    columns = std::max(columns, 1);
    linesPerPage = std::max(linesPerPage, 1);
    std::vector<QStringList> pages;
    QStringList page;
    const auto add = [&](const QString& line) {
        page.append(line);
        if (page.size() == linesPerPage) {
            pages.push_back(page);
            page.clear();
        }
    };

    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    for (QString raw : lines) {
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        QString line;
        for (const QChar c : raw) {
            if (c == QLatin1Char('\t'))
                line += QString(kTabWidth - line.size() % kTabWidth, QLatin1Char(' '));
            else if (c.category() == QChar::Other_Control)
                line += QLatin1Char(' ');
            else
                line += c;
        }
        if (line.isEmpty())
            add(line);
        for (qsizetype start = 0; start < line.size(); start += columns)
            add(line.mid(start, columns));
    }
    if (!page.isEmpty() || pages.empty())
        pages.push_back(page);
    return pages;
}

bool QtPrintService::PrintOnGuiThread(const std::string& path, const std::string& title)
{
    const std::optional<std::string> bytes = win::ReadFileBytes(path);
    if (!bytes) {
        Box(Text(kStringPrintFileUnreadable, {PathForBox(path)}), title, win::MB_OK | win::MB_ICONERROR);
        return false;
    }
    const QString text = FromCp1252(*bytes);
    const QString heading = FromCp1252(title);
    return PrintOnPrinterOrPdf(
        [&](QPainter& painter, QPagedPaintDevice& device) { return PaintPages(painter, device, text, heading); },
        title, false);
}

bool QtPrintService::PrintPainted(const PaintedDocument& document, const std::string& title)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!qobject_cast<const QGuiApplication*>(app)) {
        Box(Text(kStringPrintNoWindowSystem), title, win::MB_OK | win::MB_ICONERROR);
        return false;
    }
    const DevicePainter paint = [&document](QPainter& painter, QPagedPaintDevice& device) {
        const QRect page(0, 0, device.width(), device.height());
        for (int index = 0; index < std::max(document.pages, 1); ++index) {
            if (index > 0 && !device.newPage())
                return false;
            painter.save();
            const bool painted = document.paint ? document.paint(painter, page, index) : true;
            painter.restore();
            if (!painted)
                return false;
        }
        return true;
    };
    if (QThread::currentThread() != app->thread())
        return win::RunPrompt([&] { return PrintOnPrinterOrPdf(paint, title, document.landscape); }, false);
    return PrintOnPrinterOrPdf(paint, title, document.landscape);
}

bool QtPrintService::PrintOnPrinterOrPdf(const DevicePainter& paint, const std::string& title, bool landscape)
{
    if (!options_.forcePdf) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull()) {
            QPrinter printer(info, QPrinter::HighResolution);
            if (printer.isValid())
                return PrintOnPrinter(printer, paint, title, landscape);
        }
    }
    return WritePdf(paint, title, !options_.forcePdf, landscape);
}

bool QtPrintService::PrintOnPrinter(QPrinter& printer, const DevicePainter& paint, const std::string& title,
                                    bool landscape)
{
    const std::string printerName = ToCp1252(printer.printerName());
    printer.setDocName(FromCp1252(title));
    printer.setCreator(QString::fromLatin1(kCreator));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
                           QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&printer)) {
        Box(Text(kStringPrinterNotStarted, {printerName}), title, win::MB_OK | win::MB_ICONERROR);
        return false;
    }
    const bool painted = paint(painter, printer);
    if (!painted)
        printer.abort();
    const bool ended = painter.end();
    if (!painted || !ended || printer.printerState() == QPrinter::Error ||
        printer.printerState() == QPrinter::Aborted) {
        Box(Text(kStringPrintingFailed, {printerName}), title, win::MB_OK | win::MB_ICONERROR);
        return false;
    }
    return true;
}

bool QtPrintService::WritePdf(const DevicePainter& paint, const std::string& title, bool noPrinter, bool landscape)
{
    const std::string pdfPath = PdfPathFor(title);
    const std::string pdfForBox = PathForBox(pdfPath);
    if (!win::CreateParentFolders(pdfPath)) {
        Box(Text(kStringPdfFolderNotCreated, {pdfForBox}), title, win::MB_OK | win::MB_ICONERROR);
        return false;
    }

    // The file is written beside its final name and renamed over it when
    // whole, so a failure never leaves half a PDF in place of an older one.
    QSaveFile file(QString::fromStdString(pdfPath));
    if (!file.open(QIODevice::WriteOnly)) {
        Box(Text(kStringPdfNotWritten, {pdfForBox, ToCp1252(file.errorString())}), title,
            win::MB_OK | win::MB_ICONERROR);
        return false;
    }
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(FromCp1252(title));
        writer.setCreator(QString::fromLatin1(kCreator));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
                              QPageLayout::Millimeter);
        QPainter painter;
        if (painter.begin(&writer)) {
            painted = paint(painter, writer);
            painted = painter.end() && painted;
        }
    }
    if (!painted) {
        file.cancelWriting();  // the temporary file goes with the QSaveFile
        Box(Text(kStringPdfNotLaidOut, {pdfForBox}), title, win::MB_OK | win::MB_ICONERROR);
        return false;
    }
    if (!file.commit()) {
        Box(Text(kStringPdfNotWritten, {pdfForBox, ToCp1252(file.errorString())}), title,
            win::MB_OK | win::MB_ICONERROR);
        return false;
    }

    Box(Text(noPrinter ? kStringPdfSavedNoPrinter : kStringPdfSaved, {pdfForBox}), title,
        win::MB_OK | win::MB_ICONINFORMATION);
    return true;
}

int QtPrintService::Box(const std::string& text, const std::string& title, uint32_t flags) const
{
    return win::MessageBox(options_.owner, text, title.empty() ? LoadResourceString(kStringPrintCaption) : title,
                           flags);
}
