#pragma once
// The chart classes under the names their callers use: a data set over the
// caller's arrays, graphs (the real-time graph is the one every page holds),
// pages that make their graphs once, and the page's window.
#include "platform/chart/ChartPage.h"
#include "platform/chart/ChartWidget.h"

#include <memory>
#include <string>

// A data set: the arrays stay the caller's and must outlive it. kind is
// kept for the callers; every set of this program is kind 1 (points joined
// by lines).
class QCStaticData : public chart::DataSet {
public:
    QCStaticData(std::string name, const double* x, const double* y, int count, int kind = 1)
        : DataSet(x, y, count), name_(std::move(name)), kind_(kind)
    {
    }
    const std::string& Name() const { return name_; }
    int Kind() const { return kind_; }

private:
    std::string name_;
    int kind_;
};

class QCGraphWnd : public chart::Graph {
public:
    using Graph::Graph;
};

class QCRTGraphWnd : public QCGraphWnd {
public:
    using QCGraphWnd::QCGraphWnd;
};

// A page; CreateGraphs is run once, when the page is created.
class QCPage : public chart::Page {};

// The window of a page (the page is owned by it).
class QCPageWnd : public chart::ChartWidget {
public:
    QCPageWnd(std::unique_ptr<QCPage> page, QWidget* parent) : ChartWidget(std::move(page), parent) {}
};
