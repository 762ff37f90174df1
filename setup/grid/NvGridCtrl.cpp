#include "setup/grid/NvGridCtrl.h"

#include "platform/win/qt/QtHost.h"
#include "setup/ui/CComboInListView.h"
#include "setup/ui/CXHeaderCtrl.h"
#include "setup/ui/AppIcons.h"
#include "setup/model/NvQtlControl.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int kTextMargin = 6;   // each side of a text, for the column fit
constexpr int kIconSize = 14;    // icon of an icon-button cell
constexpr int kCheckGap = 4;     // between a check box and its text

QRect ToQRect(const GridRect& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

GridRect ToGridRect(const QRect& r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QColor FromColorRef(uint32_t c)
{
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

QString ToQ(const std::string& text)
{
    return win::qt::ToQString(text);
}

// The three header images of bitmap 131: none, the empty box (the drawing's
// element "box" alone), the checked box (the whole drawing).
QList<QPixmap> HeaderImages()
{
    constexpr int size = 16;
    constexpr double scale = size / 32.0;  // the drawings' view box is 32 x 32
    QPixmap blank(size, size);
    blank.fill(Qt::transparent);
    QPixmap box = blank;
    QSvgRenderer renderer(AppBitmapPath(NvGridCtrl::kHeaderImagesBitmap));
    const QString element = QStringLiteral("box");
    if (renderer.isValid() && renderer.elementExists(element)) {
        const QRectF bounds = renderer.boundsOnElement(element);
        QPainter painter(&box);
        renderer.render(&painter, element, QRectF(bounds.topLeft() * scale, bounds.size() * scale));
    }
    return {blank, box, AppBitmap(NvGridCtrl::kHeaderImagesBitmap, size)};
}

}  // namespace

// ---- Model: the store's texts and headings -----------------------------------------

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(GridCellStore& store, QObject* parent) : QAbstractTableModel(parent), m_Store(store) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_Store.GetRowCount(); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_Store.GetColumnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole)
            return ToQ(m_Store.GetCellText(index.row(), index.column()));
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::DisplayRole)
            return ToQ(m_Store.GetHeading(section));
        if (role == kHeaderImageRole)
            return m_Store.GetHeaderCheck(section);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    using QAbstractTableModel::beginInsertColumns;
    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endInsertColumns;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveRows;
    using QAbstractTableModel::endResetModel;
    void HeadingsChanged(int first, int last) { emit headerDataChanged(Qt::Horizontal, first, last); }

private:
    GridCellStore& m_Store;
};

// ---- Delegate: every cell drawn by its type --------------------------------------------

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(NvGridCtrl* grid) : QStyledItemDelegate(grid), m_Grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void DrawText(QPainter* p, const QRect& rect, const QString& text, const QFont& font) const
    {
        const QFontMetrics metrics(font);
        p->setFont(font);
        p->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, metrics.elidedText(text, Qt::ElideRight, rect.width()));
    }
    void DrawSunken(QPainter* p, const QRect& r, const QPalette& palette) const
    {
        p->setPen(palette.color(QPalette::Dark));
        p->drawLine(r.topLeft(), r.topRight());
        p->drawLine(r.topLeft(), r.bottomLeft());
        p->setPen(palette.color(QPalette::Light));
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->drawLine(r.topRight(), r.bottomRight());
    }
    void DrawButtonFace(QPainter* p, const QRect& r, bool pushed) const
    {
        QStyleOptionButton button;
        button.initFrom(m_Grid);
        button.rect = r;
        button.state = QStyle::State_Enabled | (pushed ? QStyle::State_Sunken : QStyle::State_Raised);
        m_Grid->style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, p, m_Grid);
    }

    NvGridCtrl* m_Grid;
};

void GridDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const int column = index.column();
    const QRect rect = option.rect;
    const QString text = index.data().toString();
    const GridCell_st* cell = m_Grid->Cell(row, column);
    const GridColors& colors = m_Grid->Colors();
    p->save();
    if (!cell) {
        p->setPen(colors.defaultText);
        DrawText(p, rect, text, option.font);
        p->restore();
        return;
    }
    QColor back;
    QColor fore;
    const bool focused = column == m_Grid->FocusColumn() && m_Grid->IsRowFocused(row);
    if (cell->Alarm) {
        back = colors.alarmBack;
        fore = colors.alarmText;
    } else if (focused) {
        back = QToolTip::palette().color(QPalette::ToolTipBase);
        fore = QToolTip::palette().color(QPalette::ToolTipText);
    } else if (option.state & QStyle::State_Selected) {
        back = colors.selectedBack;
        fore = colors.selectedText;
    } else {
        back = cell->BackColor == kGridDefaultColor ? colors.defaultBack : FromColorRef(cell->BackColor);
        fore = cell->TextColor != kGridDefaultColor ? FromColorRef(cell->TextColor)
                                                    : (cell->Enabled ? colors.defaultText : colors.disabledText);
    }
    p->fillRect(rect, back);
    p->setPen(fore);
    QFont font = option.font;
    if (cell->Emphasis)
        font.setBold(true);
    const QPalette& palette = m_Grid->palette();
    switch (cell->Type) {
    case GCT_COMBO:
        if ((option.state & QStyle::State_Selected) && column == m_Grid->FocusColumn()) {
            const int arrow = m_Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            QRect textRect = rect.adjusted(0, 0, -arrow, 0);
            DrawText(p, textRect, text, font);
            QStyleOption arrowOption;
            arrowOption.initFrom(m_Grid);
            arrowOption.rect = QRect(rect.right() - arrow + 1, rect.top(), arrow, rect.height());
            DrawButtonFace(p, arrowOption.rect, false);
            p->setPen(palette.color(QPalette::ButtonText));
            m_Grid->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrowOption, p, m_Grid);
        } else {
            DrawText(p, rect, text, font);
        }
        break;
    case GCT_CHECK: {
        const QRect box = ToQRect(CheckBoxRect(ToGridRect(rect), !text.isEmpty()));
        p->fillRect(box, colors.defaultBack);
        DrawSunken(p, box.adjusted(1, 0, 0, 0), palette);
        if (cell->State == 1) {
            p->setPen(QPen(cell->Enabled ? QColor(Qt::black) : colors.disabledText, 1));
            const int xs[] = {0, -1, -2, -3, -4, -5, -6};
            const int ys[] = {0, 1, 2, 3, 4, 3, 2};
            // Seven strokes three pixels long from (box left + 9, box top + 3),
            // drawn for a 13-pixel box and grown with a taller one.
            const double scale = std::max(1.0, box.height() / 13.0);
            for (int i = 0; i < 7; ++i) {
                const double x = box.left() + (9 + xs[i]) * scale;
                const double y = box.top() + (3 + ys[i]) * scale;
                p->fillRect(QRectF(x, y, scale, 3 * scale), p->pen().color());
            }
        }
        if (!text.isEmpty()) {
            p->setPen(fore);
            const QRect textRect(box.right() + kCheckGap, rect.top(), rect.right() - box.right() - kCheckGap,
                                 rect.height());
            DrawText(p, textRect, text, font);
        }
        break;
    }
    case GCT_HEADER:
        DrawButtonFace(p, rect, false);
        p->setPen(palette.color(QPalette::ButtonText));
        DrawText(p, rect, text, font);
        break;
    case GCT_BITS: {
        const int n = static_cast<int>(cell->Bits.size());
        const std::vector<GridRect> boxes = BitBoxes(ToGridRect(rect), n);
        if (!boxes.empty())
            p->fillRect(QRect(rect.left(), rect.top(), n * (rect.height() - 1), rect.height() - 1), colors.defaultBack);
        for (int j = 0; j < n; ++j) {
            const QRect box = ToQRect(boxes[j]);
            DrawSunken(p, box, palette);
            p->fillRect(box.adjusted(2, 2, -2, -2), cell->Bits[j] == 1 ? QColor(0, 255, 0) : QColor(200, 200, 200));
        }
        break;
    }
    case GCT_ICONBUTTON: {
        DrawButtonFace(p, rect, cell->State != 0);
        const QPixmap icon = AppPixmap(cell->IconId, kIconSize);
        if (!icon.isNull())
            p->drawPixmap(rect.left() + (rect.width() - kIconSize) / 2, rect.top() + (rect.height() - kIconSize) / 2, icon);
        break;
    }
    default:
        DrawText(p, rect, text, font);
        break;
    }
    p->restore();
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridCell_st* cell = m_Grid->Cell(index.row(), index.column());
    QFont font = option.font;
    if (cell && cell->Emphasis)
        font.setBold(true);
    const QFontMetrics metrics(font);
    const int height = metrics.height() + 6;
    const int textWidth = metrics.horizontalAdvance(index.data().toString());
    int width = textWidth + 2 * kTextMargin;
    if (cell) {
        switch (cell->Type) {
        case GCT_COMBO:
            width += m_Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            break;
        case GCT_CHECK:
            width = 9 + height + (textWidth ? kCheckGap + textWidth + 2 * kTextMargin : 9);
            break;
        case GCT_BITS:
            width = static_cast<int>(cell->Bits.size()) * (height - 1) + 2;
            break;
        case GCT_ICONBUTTON:
            width = kIconSize + 2 * kTextMargin;
            break;
        default:
            break;
        }
    }
    return {width, height};
}

// ---- The grid ----------------------------------------------------------------------------

NvGridCtrl::NvGridCtrl(QWidget* parent) : QTableView(parent), QtWindow(this)
{
    const QPalette& palette = this->palette();
    m_Colors.disabledText = palette.color(QPalette::Disabled, QPalette::Text);
    m_Colors.defaultBack = palette.color(QPalette::Base);
    m_Colors.defaultText = palette.color(QPalette::Text);
    m_Colors.selectedBack = palette.color(QPalette::Highlight);
    m_Colors.selectedText = palette.color(QPalette::HighlightedText);

    m_Model = new GridModel(m_Store, this);
    m_Header = new CXHeaderCtrl(Qt::Horizontal, this);
    setHorizontalHeader(m_Header);
    setModel(m_Model);
    setItemDelegate(new GridDelegate(this));
    m_Header->SetImageList(HeaderImages());
    m_Header->setSectionsClickable(true);
    m_Header->setHighlightSections(false);
    m_Header->setStretchLastSection(false);
    m_Header->setSectionResizeMode(QHeaderView::Interactive);
    connect(m_Header, &QHeaderView::sectionClicked, this, &NvGridCtrl::OnColumnClicked);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setMouseTracking(true);
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
}

NvGridCtrl::~NvGridCtrl()
{
    Unregister();
}

int NvGridCtrl::InsertColumn(int column, const std::string& heading, int, int, int)
{
    if (column < 0)
        return -1;
    column = std::min(column, GetColumnCount());
    m_Model->beginInsertColumns({}, column, column);
    const int result = m_Store.InsertColumn(column, heading);
    m_Model->endInsertColumns();
    return result;
}

int NvGridCtrl::GetColumnCount() const
{
    return m_Store.GetColumnCount();
}

int NvGridCtrl::GetRowCount() const
{
    return m_Store.GetRowCount();
}

int NvGridCtrl::InsertRow(int row, const std::string& text)
{
    if (row < 0)
        return -1;
    row = std::min(row, GetRowCount());
    m_Model->beginInsertRows({}, row, row);
    const int result = m_Store.InsertRow(row, text);
    m_Model->endInsertRows();
    return result;
}

int NvGridCtrl::InsertItem(const NvGridItem& item)
{
    const int row = InsertRow(item.row, item.column == 0 ? item.text : std::string());
    if (row >= 0 && item.column != 0)
        SetCellText(row, item.column, item.text);
    return row;
}

int NvGridCtrl::SetItem(const NvGridItem& item)
{
    if (item.row < 0)
        return -1;
    if (!Cell(item.row, item.column) || !m_Store.SetCellText(item.row, item.column, item.text))
        return 0;
    InvalidateCell(item.row, -1);
    return 1;
}

int NvGridCtrl::DeleteRow(int row)
{
    if (row < 0 || row >= GetRowCount())
        return 0;
    m_Model->beginRemoveRows({}, row, row);
    const int result = m_Store.DeleteRow(row);
    m_Model->endRemoveRows();
    return result;
}

void NvGridCtrl::DeleteAllRows()
{
    m_Model->beginResetModel();
    m_Store.DeleteAllRows();
    m_Model->endResetModel();
}

void NvGridCtrl::DeleteAllColumns()
{
    m_Model->beginResetModel();
    m_Store.DeleteAllRows();
    m_Store.DeleteAllColumns();
    m_Model->endResetModel();
}

int NvGridCtrl::GetFocusedRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void NvGridCtrl::SetFocusedRow(int row)
{
    if (row < 0 || row >= GetRowCount()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(m_Model->index(row, std::max(0, FocusColumn())), QItemSelectionModel::NoUpdate);
}

bool NvGridCtrl::IsRowFocused(int row) const
{
    return hasFocus() && row == GetFocusedRow();
}

void NvGridCtrl::SetFocusColumn(int column)
{
    m_Store.SetFocusColumn(column);
    viewport()->update();
}

// ---- Cells --------------------------------------------------------------------------------

std::string NvGridCtrl::GetCellText(int row, int column) const
{
    return m_Store.GetCellText(row, column);
}

int NvGridCtrl::SetCellText(int row, int column, const std::string& text)
{
    const int result = m_Store.SetCellText(row, column, text);
    if (result)
        InvalidateCell(row, column);
    return result;
}


int NvGridCtrl::Repainted(int result, int row, int column)
{
    if (result)
        InvalidateCell(row, column);
    return result;
}

int NvGridCtrl::SetCellEdit(int row, int column, const char* text)
{
    const int result = m_Store.SetCellEdit(row, column, text);
    InvalidateCell(row, column);
    return result;
}

int NvGridCtrl::SetCellCustom(int row, int column, const char* text)
{
    const int result = m_Store.SetCellCustom(row, column, text);
    InvalidateCell(row, column);
    return result;
}

int NvGridCtrl::SetCellHeader(int row, int column)
{
    return Repainted(m_Store.SetCellHeader(row, column), row, column);
}

int NvGridCtrl::SetCellCombo(int row, int column, int flag, const std::vector<std::string>* options, int count,
                             int selection)
{
    return Repainted(m_Store.SetCellCombo(row, column, flag, options, count, selection), row, column);
}

int NvGridCtrl::SetCellCheck(int row, int column, int state)
{
    const int result = m_Store.SetCellCheck(row, column, state);
    if (result) {
        InvalidateCell(row, column);
        RepaintHeader();
    }
    return result;
}

int NvGridCtrl::SetCellIcon(int row, int column, int iconId)
{
    return Repainted(m_Store.SetCellIcon(row, column, iconId), row, column);
}

int NvGridCtrl::SetCellBits(int row, int column, const std::vector<int>& bits)
{
    return Repainted(m_Store.SetCellBits(row, column, bits), row, column);
}

int NvGridCtrl::SetCellBold(int row, int column, int flag)
{
    return Repainted(m_Store.SetCellBold(row, column, flag), row, column);
}

int NvGridCtrl::EnableCell(int row, int column, int flag)
{
    return Repainted(m_Store.EnableCell(row, column, flag), row, column);
}

int NvGridCtrl::SetCellAlarm(int row, int column, int flag)
{
    return Repainted(m_Store.SetCellAlarm(row, column, flag), row, column);
}

int NvGridCtrl::SetRowAlarm(int row, int flag)
{
    const int result = m_Store.SetRowAlarm(row, flag);
    if (result)
        InvalidateCell(row, -1);
    return result;
}

int NvGridCtrl::CountChecked(int column) const
{
    return m_Store.CountChecked(column);
}

void NvGridCtrl::InvalidateCell(int row, int column)
{
    if (row < 0 || row >= GetRowCount() || column >= GetColumnCount())
        return;
    if (column < 0) {
        for (int c = 0; c < GetColumnCount(); ++c)
            viewport()->update(visualRect(m_Model->index(row, c)));
        return;
    }
    viewport()->update(visualRect(m_Model->index(row, column)));
}

int NvGridCtrl::GetCellRect(int row, int column, GridRect* out) const
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount())
        return 0;
    *out = ToGridRect(visualRect(m_Model->index(row, column)));
    return 1;
}

int NvGridCtrl::BitFromPoint(int x, int y, int row, int column, const GridRect& cell, int* bit) const
{
    return m_Store.BitFromPoint(x, y, row, column, cell, bit);
}

// ---- Columns ---------------------------------------------------------------------------------

int NvGridCtrl::GetColumnWidthSetting(int column, int* out) const
{
    return m_Store.GetColumnWidthSetting(column, out);
}

int NvGridCtrl::SetColumnWidthSetting(int column, int setting)
{
    return m_Store.SetColumnWidthSetting(column, setting);
}

int NvGridCtrl::AutoSizeColumns()
{
    for (int column = 0; column < GetColumnCount(); ++column) {
        int setting = 0;
        if (m_Store.GetColumnWidthSetting(column, &setting) != 0)
            break;
        int width = setting;
        if (setting == kWidthFitContents)
            width = sizeHintForColumn(column);
        else if (setting == kWidthFitContentsAndHeading)
            width = std::max({sizeHintForColumn(column), m_Header->sectionSizeHint(column), HeadingWidth(column)});
        setColumnWidth(column, std::max(0, width));
    }
    updateGeometry();
    return 1;
}

void NvGridCtrl::FitHeightToRows()
{
    AutoSizeColumns();
    int height = 2 * frameWidth();
    if (!m_Header->isHidden())
        height += m_Header->sizeHint().height();
    for (int row = 0; row < GetRowCount(); ++row)
        height += rowHeight(row);
    if (GetRowCount() == 0)
        height += verticalHeader()->defaultSectionSize();
    setFixedHeight(height);
    AutoSizeColumns();
}

int NvGridCtrl::HeadingWidth(int column) const
{
    // As the header paints it: spacing, the check image, spacing, the text,
    // spacing; and the room the tests of cut texts ask for.
    const QString heading = ToQ(m_Store.GetHeading(column));
    if (heading.isEmpty())
        return 0;
    int width = m_Header->fontMetrics().horizontalAdvance(heading) + 3 * CXHeaderCtrl::kSpacing;
    if (m_Store.GetHeaderCheck(column) > CHECK_NONE)
        width += m_Header->ImageSize().width() + CXHeaderCtrl::kSpacing;
    return width;
}

void NvGridCtrl::ScheduleAutoSize(bool fitHeight)
{
    m_FitHeightPending = m_FitHeightPending || fitHeight;
    if (m_AutoSizePending)
        return;
    m_AutoSizePending = true;
    updateGeometry();
    QTimer::singleShot(0, this, [this] { RunScheduledAutoSize(); });
}

void NvGridCtrl::RunScheduledAutoSize()
{
    if (!m_AutoSizePending)
        return;
    m_AutoSizePending = false;
    if (m_FitHeightPending) {
        m_FitHeightPending = false;
        FitHeightToRows();
    } else {
        AutoSizeColumns();
    }
}

int NvGridCtrl::GetHeaderCheck(int column) const
{
    return m_Store.GetHeaderCheck(column);
}

int NvGridCtrl::SetHeaderCheck(int column, int image)
{
    const int result = m_Store.SetHeaderCheck(column, image);
    if (result)
        RepaintHeader();
    return result;
}

void NvGridCtrl::RepaintHeader()
{
    if (GetColumnCount() > 0)
        m_Model->HeadingsChanged(0, GetColumnCount() - 1);
    m_Header->viewport()->update();
}

void NvGridCtrl::OnColumnClicked(int column)
{
    if (m_Store.ColumnClick(column)) {
        RepaintHeader();
        viewport()->update();
    }
}

QSize NvGridCtrl::sizeHint() const
{
    const_cast<NvGridCtrl*>(this)->RunScheduledAutoSize();
    int width = 2 * frameWidth();
    for (int column = 0; column < GetColumnCount(); ++column)
        width += columnWidth(column);
    if (verticalScrollBar()->isVisible())
        width += verticalScrollBar()->sizeHint().width();
    const QSize base = QTableView::sizeHint();
    return {std::max(width, 40), maximumHeight() < QWIDGETSIZE_MAX ? maximumHeight() : base.height()};
}

QSize NvGridCtrl::minimumSizeHint() const
{
    return {std::min(sizeHint().width(), 120), QTableView::minimumSizeHint().height()};
}

// ---- Notices ---------------------------------------------------------------------------------

win::WindowId NvGridCtrl::NotifyWindow() const
{
    if (m_NotifyWindow)
        return m_NotifyWindow;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* window = dynamic_cast<win::qt::QtWindow*>(w))
            return window->Id();
    return 0;
}

win::LRESULT NvGridCtrl::SendToParent(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) const
{
    const win::WindowId window = NotifyWindow();
    return window && win::IsWindow(window) ? win::SendMessage(window, msg, wParam, lParam) : 0;
}

void NvGridCtrl::PostToParent(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) const
{
    if (const win::WindowId window = NotifyWindow())
        win::PostMessage(window, msg, wParam, lParam);
}

void NvGridCtrl::OnCheckChanged(int, int) {}
void NvGridCtrl::OnCustomCell(int, int) {}

std::string NvGridCtrl::ToolTipText(int, int)
{
    return {};
}

// ---- Editors -----------------------------------------------------------------------------------

void NvGridCtrl::OpenTextEditor(int row, int column)
{
    const QRect rect = visualRect(m_Model->index(row, column)).translated(viewport()->pos());
    auto* editor = new CListEditCtrl(row, column, ToQ(GetCellText(row, column)));
    connect(editor, &CListEditCtrl::EndLabelEdit, this, &NvGridCtrl::OnEndLabelEdit);
    editor->Create(this, rect, kTextEditorId);
    editor->setMaxLength(32767);
    editor->selectAll();
}

void NvGridCtrl::OpenComboEditor(int row, int column)
{
    const GridCell_st* cell = Cell(row, column);
    QStringList options;
    if (cell && cell->ComboList)
        for (const std::string& option : *cell->ComboList)
            options.append(ToQ(option));
    // The drop-down list opens below the cell by itself.
    const QRect rect = visualRect(m_Model->index(row, column)).translated(viewport()->pos());
    auto* combo = new CComboInListView(row, column, options);
    connect(combo, &CComboInListView::EndLabelEdit, this, &NvGridCtrl::OnEndLabelEdit);
    combo->Create(this, rect, kComboEditorId);
    combo->setCurrentIndex(combo->findText(ToQ(GetCellText(row, column)), Qt::MatchExactly));
    combo->setMaxVisibleItems(kComboDropRows);
    combo->showPopup();
}

void NvGridCtrl::OnEndLabelEdit(const NvEndLabelEdit& notice)
{
    if (!notice.text || notice.row < 0)
        return;
    SetCellText(notice.row, notice.column, win::qt::FromQString(*notice.text));
    SendToParent(WM_NVGRIDCTRL_EDIT_CHANGED, GridCellParam(notice.row, notice.column), Handle());
}

// ---- Mouse and keys -------------------------------------------------------------------------------

void NvGridCtrl::Carry(GridAction action, int row, int column)
{
    switch (action) {
    case GridAction::None:
        break;
    case GridAction::RepaintRow:
        InvalidateCell(row, -1);
        break;
    case GridAction::RepaintCell:
        InvalidateCell(row, column);
        break;
    case GridAction::OpenEditor:
        OpenTextEditor(row, column);
        break;
    case GridAction::OpenCombo:
        OpenComboEditor(row, column);
        break;
    case GridAction::Custom:
        OnCustomCell(row, column);
        break;
    case GridAction::CheckToggled:
        InvalidateCell(row, column);
        OnCheckChanged(row, column);
        SendToParent(WM_NVGRIDCTRL_CHECKBOX_CLICKED, static_cast<win::WPARAM>(row), column);
        m_Store.UpdateHeaderCheck(column);
        RepaintHeader();
        break;
    case GridAction::BitToggled:
        InvalidateCell(row, column);
        SendToParent(WM_NVGRIDCTRL_CHECKARRAYBOX_CLICKED, static_cast<win::WPARAM>(row), column);
        break;
    case GridAction::ButtonClicked:
        InvalidateCell(row, column);
        SendToParent(WM_NVGRIDCTRL_BUTTON_CLICKED, static_cast<win::WPARAM>(row), column);
        break;
    }
}

void NvGridCtrl::mousePressEvent(QMouseEvent* event)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    m_PressRow = -1;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || event->button() != Qt::LeftButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    const GridAction action = m_Store.ButtonDown(index.row(), index.column());
    QTableView::mousePressEvent(event);
    m_PressRow = index.row();
    Carry(action, index.row(), index.column());
}

void NvGridCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Each click of a double click counts as a click of its own.
    mousePressEvent(event);
}

void NvGridCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    const int pressRow = m_PressRow;
    m_PressRow = -1;
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    if (!index.isValid() || index.row() != pressRow)
        return;
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    GridRect rect;
    GetCellRect(index.row(), index.column(), &rect);
    Carry(m_Store.Click(index.row(), index.column(), point.x(), point.y(), rect), index.row(), index.column());
}

void NvGridCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const int heldRow = m_Store.HeldRow();
    const int heldColumn = m_Store.HeldColumn();
    if (heldRow >= 0) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (m_Store.MouseMove(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1))
            InvalidateCell(heldRow, heldColumn);
    }
    QTableView::mouseMoveEvent(event);
}

void NvGridCtrl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool moved = event->key() == Qt::Key_Left ? m_Store.KeyLeft() : m_Store.KeyRight();
        if (moved && GetFocusedRow() >= 0) {
            InvalidateCell(GetFocusedRow(), -1);
            viewport()->repaint();
        }
        event->accept();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const int row = GetFocusedRow();
        if (row < 0) {
            QTableView::keyPressEvent(event);
            return;
        }
        Carry(m_Store.Enter(row), row, FocusColumn());
        event->accept();
        return;
    }
    default:
        QTableView::keyPressEvent(event);
    }
}

void NvGridCtrl::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    viewport()->update();
}

void NvGridCtrl::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}

bool NvGridCtrl::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Paint)
        RunScheduledAutoSize();
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        std::string text = index.isValid() ? ToolTipText(index.row(), index.column()) : std::string();
        if (text.size() > NvQtlControl::kMaxToolTipLength)
            text.resize(NvQtlControl::kMaxToolTipLength);
        if (text.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), ToQ(text), viewport(), visualRect(index));
        return true;
    }
    return QTableView::viewportEvent(event);
}
