#pragma once
// The rows of a table view as a Qt model: per row its key, its column texts
// and its image index (ItemTable.h). The view fills it from the drive; the
// model only holds and shows the texts.
#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <vector>

struct ItemRow {
    uint32_t key = 0;
    QStringList texts;  // one per column
    int image = 0;      // 0-3
};

class ItemRowsModel : public QAbstractTableModel {
public:
    // Right-aligned columns from this one on (the value columns); -1 none.
    explicit ItemRowsModel(int firstRightColumn, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void SetTitles(const QStringList& titles);  // the number of columns too
    const QStringList& Titles() const { return titles_; }
    // The tool tips of the headings, by column; missing or empty: none.
    void SetTitleTips(const QStringList& tips);
    void SetRows(std::vector<ItemRow> rows);
    // The rows again in the order of keys (each a key of a row).
    void Reorder(const std::vector<uint32_t>& keys);
    const std::vector<ItemRow>& Rows() const { return rows_; }
    const ItemRow& Row(int row) const { return rows_[static_cast<size_t>(row)]; }
    int FindKey(uint32_t key) const;  // -1 when no row has it
    void SetText(int row, int column, const QString& text);
    void SetImage(int row, int image);

private:
    int firstRightColumn_;
    QStringList titles_;
    QStringList tips_;
    std::vector<ItemRow> rows_;
};

// The icon of a row image (16 pixels), cached.
class QPixmap;
const QPixmap& RowImagePixmap(int image);
