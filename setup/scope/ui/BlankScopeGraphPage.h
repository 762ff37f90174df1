#pragma once
// The graph page the window uses while no drawn page is installed: a blank
// area that keeps only what the window reads back (cursor positions, the
// status text, the colours), so the window works without a graph.
#include "setup/scope/ui/ScopeGraphPage.h"

#include <array>
#include <cstdint>
#include <string>

class BlankScopeGraphPage : public ScopeGraphPage {
public:
    explicit BlankScopeGraphPage(QWidget* parent);

    void SetTimeBase(double period, double timePerDivision, int triggerSample) override;
    void SetCursorPosition(int cursor, int sample, bool show) override;
    int GetCursorPosition(int cursor) override;
    void SetTraceData(int index, bool analogue, const scope::TraceData* data) override;
    void ShowTrace(int index, bool show, bool analogue) override;
    void SetTraceOffset(int index, double level) override;
    void RedrawAll() override;
    void ClearGraph() override;
    void SetStatusText(const std::string& text) override;
    std::string GetStatusText() override;
    void LoadColors(const std::string& path) override;
    bool SaveColors(const std::string& path) override;
    uint32_t GetTraceColor(int index, bool analogue) override;
    void SetTraceColor(int index, uint32_t rgb, bool analogue) override;

    int GetZoom() override;
    void SetZoom(int factor) override;
    bool Scroll(bool left) override;
    double GetViewStart() override;
    void SetTriggerPosition(int sample) override;
    void ShowCursorMarker(int cursor, bool show) override;
    int MoveCursor(int cursor, bool left, int samples) override;
    int StepCursor(int cursor, bool left) override;
    int CursorToViewStart(int cursor, bool show) override;
    int CursorToViewEnd(int cursor, bool show) override;
    int CursorToViewCentre(int cursor, bool show) override;
    uint32_t GetCursorColor(int cursor) override;
    void DetachTraceData(int index, bool analogue) override;
    void EditObject(int index, int kind, bool analogue) override;
    void ChooseObjectColor(int objectId) override;

protected:
    // Samples of the longest analogue trace set (0 without any).
    int samples_ = 0;
    std::array<int, 3> cursors_{};
    std::array<int, 4> analogueCounts_{};
    std::array<uint32_t, 4> analogueColours_{};
    std::array<uint32_t, 8> digitalColours_{};
    std::string status_;
    int zoom_ = 1;
};
