#pragma once
// Printing the capture in view (command 32817): the printed window of
// samples, the traces it holds (in place, or copied with zeros where the
// window reaches beyond a trace), the S, D and trigger markers, and the
// table of 30 texts, painted through the shell's print service (one A4
// page, landscape, the page's fractions over the paper's printable area).
#include "platform/chart/ChartGraph.h"
#include "setup/scope/ScopeGraphControls.h"

#include <array>
#include <string>
#include <vector>

class QPainter;
class QRect;
class QtPrintService;

namespace scope {

class ScopeModel;

// First sample s (negative when the view begins before the capture) and
// count n of the printed window.
struct PrintedWindow {
    int first = 0;
    int count = 0;
};
PrintedWindow PrintedWindowOf(double viewStart, double period, int sampleCount, int zoom);

// One printed trace: its y values for the window, in place or copied.
struct PrintedSeries {
    bool present = false;
    const double* y = nullptr;
    std::vector<double> copy;  // holds y when not in place
    bool InPlace() const { return present && copy.empty(); }
};
// samples: the record's plotted array; empty prints nothing.
PrintedSeries SeriesFor(const std::vector<double>& samples, PrintedWindow window);

inline constexpr int kPrintInputs = 28;
inline constexpr int kPrintTexts = 30;
// The period and T/DIV lines end in this unit (both are in milliseconds).
inline constexpr const char* kPrintTimeSuffix = " ms";
// Entries 1-30 from the 28 inputs (index 0 is input 1).
std::array<std::string, kPrintTexts> PrintTableTexts(const std::array<std::string, kPrintInputs>& inputs,
                                                     double sampleCount, double period, double timePerDivision);
struct PrintTextPlace {
    double x, y;
};
extern const std::array<PrintTextPlace, kPrintTexts> kPrintTextPlaces;

// Everything the printed page shows.
struct ScopePrintJob {
    PrintedWindow window;
    double period = 0;
    double timePerDivision = 0;  // of the printed window
    std::vector<double> time;    // i x period, shared by every series
    // CH1, CH2, REF1, REF2, digital 1-8.
    std::array<PrintedSeries, 12> series;
    std::array<double, 3> cursors{};  // S, D, trigger, from the first printed sample
    bool triggerShown = false;
    std::array<std::string, kPrintTexts> texts;
};

// The read-outs the window shows: S time (1375), D time (1376), their
// difference (1377).
struct PrintReadouts {
    std::string sTime, dTime, difference;
};
ScopePrintJob MakePrintJob(const ScopeModel& model, ScopeGraphControls& graph, const PrintReadouts& readouts,
                           const std::string& axisKind);

// The 28 inputs as the window's state gives them.
std::array<std::string, kPrintInputs> PrintInputs(const ScopeModel& model, ScopeGraphControls& graph,
                                                  const PrintReadouts& readouts, const std::string& axisKind);

// Paints the page into target.
void PaintPrintPage(QPainter& painter, const QRect& target, const ScopePrintJob& job);

// Through the shell's print service: the default printer, else a PDF in
// TMP named from the title. False when it was not printed (the service told
// the user why).
bool PrintScope(QtPrintService& service, const ScopePrintJob& job, const std::string& title);

}  // namespace scope
