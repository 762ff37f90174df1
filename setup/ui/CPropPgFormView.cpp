#include "setup/ui/CPropPgFormView.h"

#include <QLayout>
#include <QMdiSubWindow>
#include <QScrollBar>

#include <algorithm>

QSize SheetFitSize(const QSize& controlsExtent, int topMargin, const QSize& sheetSize, int secondTabHeight)
{
    return QSize(std::max(controlsExtent.width(), sheetSize.width()),
                 controlsExtent.height() + topMargin + sheetSize.height() - secondTabHeight);
}

CPropPgFormView::CPropPgFormView(int formId, QWidget* parent)
    : QScrollArea(parent), m_FormId(formId), m_Content(new QWidget), m_Form(new QWidget(m_Content)),
      m_Sheet(new CViewPropertySheet)
{
    setObjectName(QString::number(formId));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setWidget(m_Content);
}

CPropPgFormView::~CPropPgFormView()
{
    // A sheet never created has no parent to take it along.
    if (!m_Sheet->parent())
        delete m_Sheet;
}

bool CPropPgFormView::Create(QWidget* parent)
{
    if (parent)
        setParent(parent);
    m_ControlsExtent = GetControlsExtent();
    return true;
}

void CPropPgFormView::OnInitialUpdate()
{
    m_InitialUpdateDone = true;
    ResizeParentToFit();
    PositionSheet();
}

void CPropPgFormView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    if (!m_InitialUpdateDone)
        OnInitialUpdate();
}

void CPropPgFormView::SetTopMargin(int margin, bool resize)
{
    m_TopMargin = margin;
    if (resize)
        ResizeParentToFit();
}

void CPropPgFormView::RecalcLayout()
{
    m_ControlsExtent = GetControlsExtent();
    ResizeParentToFit();
}

QSize CPropPgFormView::GetControlsExtent() const
{
    // Only the form's own controls count: the sheet lives beside the form,
    // so measuring again never pushes the sheet below itself.
    const QList<QWidget*> controls = m_Form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (controls.isEmpty())
        return QSize(0, 0);
    // Laid out at their natural size, not stretched over the view's width.
    QLayout* own = m_Form->layout();
    const QSize shown = m_Form->size();
    if (own) {
        m_Form->resize(m_Form->sizeHint());
        own->activate();
    }
    QSize extent(0, 0);
    for (const QWidget* control : controls) {
        const QRect placed = control->geometry();
        extent = extent.expandedTo(QSize(placed.left() + placed.width(), placed.top() + placed.height()));
    }
    if (own) {
        m_Form->resize(shown);
        own->activate();
    }
    return extent;
}

QSize CPropPgFormView::FitSize() const
{
    return SheetFitSize(m_ControlsExtent, m_TopMargin, m_Sheet->GetCreationSize(), m_Sheet->GetSecondTabHeight());
}

void CPropPgFormView::PositionSheet()
{
    if (!m_Sheet->IsCreated())
        return;
    const QSize fit = FitSize();
    const QSize content = fit.expandedTo(viewport()->size());
    m_Content->resize(content);
    const int sheetTop = m_ControlsExtent.height() + m_TopMargin;
    m_Form->setGeometry(0, 0, content.width(), std::max(m_ControlsExtent.height(), 0));
    m_Sheet->setGeometry(0, sheetTop, content.width(), std::max(content.height() - sheetTop, 0));
}

QWidget* CPropPgFormView::FrameWindow() const
{
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(up))
            return up;
    }
    QWidget* top = window();
    return top == this ? nullptr : top;
}

void CPropPgFormView::ResizeParentToFit()
{
    QWidget* frame = FrameWindow();
    if (!frame || !m_Sheet->IsCreated())
        return;
    const int border = 2 * frameWidth();
    const QSize wanted = FitSize() + QSize(border, border);
    frame->resize(frame->size() + (wanted - size()));
    PositionSheet();
}

void CPropPgFormView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    PositionSheet();
}

void CPropPgFormView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    PositionSheet();
}
