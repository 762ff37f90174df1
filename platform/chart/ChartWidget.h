#pragma once
// A widget that shows one page. Mouse events go to the graph under the
// pointer first (its last mouse position set before); a double click the
// graph leaves alone opens the edit dialog on the object hit, when one is.
#include "platform/chart/ChartEditDialog.h"
#include "platform/chart/ChartPage.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace chart {

class ChartWidget : public QWidget {
public:
    ChartWidget(std::unique_ptr<Page> page, QWidget* parent);
    ~ChartWidget() override;

    Page& GetPage() const { return *page_; }
    void SetEditTexts(const EditTexts& texts) { editTexts_ = texts; }
    const EditTexts& GetEditTexts() const { return editTexts_; }
    // Opens the edit dialog on an object of a graph; true when it changed.
    bool EditObject(Graph& graph, ObjectId id);
    // Replaces the dialog (tests answer it without a modal loop).
    using EditHandler = std::function<bool(Graph&, ObjectId)>;
    void SetEditHandler(EditHandler handler) { editHandler_ = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Graph* Target(QMouseEvent* event);

    std::unique_ptr<Page> page_;
    Graph* pressed_ = nullptr;  // the graph a press went to, until release
    EditTexts editTexts_;
    EditHandler editHandler_;
};

}  // namespace chart
