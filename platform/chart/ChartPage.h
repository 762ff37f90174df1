#pragma once
// A page: graphs at fractional rectangles of one drawing area. The derived
// page makes its graphs in CreateGraphs, which Create runs exactly once;
// resizing only lays the same graphs out again. The page owns its graphs and
// deletes each once with itself.
#include "platform/chart/ChartGraph.h"

#include <memory>
#include <utility>
#include <vector>

namespace chart {

class Page {
public:
    Page() = default;
    virtual ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // Runs CreateGraphs the first time; later calls do nothing.
    void Create();
    bool Created() const { return created_; }

    // Adds a graph and builds its scene.
    template <class G, class... Args>
    G* AddGraph(Args&&... args)
    {
        auto graph = std::make_unique<G>(std::forward<Args>(args)...);
        G* raw = graph.get();
        graphs_.push_back(std::move(graph));
        raw->CreateScene();
        return raw;
    }
    const std::vector<std::unique_ptr<Graph>>& Graphs() const { return graphs_; }

    void SetBackground(Rgb color) { background_ = color; }
    // Lays every graph out at its fraction of target and paints it.
    void Paint(QPainter& painter, const QRect& target);
    // Lays out without painting (the mouse maths of a page not yet shown).
    void Layout(const QRect& target);
    // The last graph whose rectangle holds the pixel, or null.
    Graph* GraphAt(QPoint pixel) const;

    static QRect PlaceOf(const Graph& graph, const QRect& target);

protected:
    virtual void CreateGraphs() = 0;

private:
    std::vector<std::unique_ptr<Graph>> graphs_;
    Rgb background_ = MakeRgb(192, 192, 192);
    bool created_ = false;
};

}  // namespace chart
