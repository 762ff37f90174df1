#include "platform/chart/ChartWidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace chart {

ChartWidget::ChartWidget(std::unique_ptr<Page> page, QWidget* parent) : QWidget(parent), page_(std::move(page))
{
    page_->Create();
    page_->Layout(rect());
}

ChartWidget::~ChartWidget() = default;

bool ChartWidget::EditObject(Graph& graph, ObjectId id)
{
    if (!graph.Exists(id))
        return false;
    if (editHandler_)
        return editHandler_(graph, id);
    ChartEditDialog dialog(graph.Attributes(id), editTexts_, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    graph.SetAttributes(id, dialog.Attributes());
    update();
    return true;
}

void ChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    page_->Paint(painter, rect());
}

void ChartWidget::resizeEvent(QResizeEvent*)
{
    page_->Layout(rect());
}

Graph* ChartWidget::Target(QMouseEvent* event)
{
    Graph* graph = pressed_ ? pressed_ : page_->GraphAt(event->position().toPoint());
    if (graph)
        graph->SetLastMouse(event->position());
    return graph;
}

void ChartWidget::mousePressEvent(QMouseEvent* event)
{
    pressed_ = nullptr;
    Graph* graph = Target(event);
    if (!graph)
        return QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        pressed_ = graph;
    if (graph->MousePress(event->position()))
        update();
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event)
{
    Graph* graph = Target(event);
    if (graph && graph->MouseMove(event->position()))
        update();
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event)
{
    Graph* graph = Target(event);
    if (event->button() == Qt::LeftButton)
        pressed_ = nullptr;
    if (graph && graph->MouseRelease(event->position()))
        update();
}

void ChartWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    pressed_ = nullptr;
    Graph* graph = Target(event);
    if (!graph)
        return;
    if (graph->MouseDoubleClick(event->position())) {
        update();
        return;
    }
    if (const ObjectId id = graph->HitTest(event->position()))
        EditObject(*graph, id);
}

}  // namespace chart
