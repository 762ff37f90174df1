#include "setup/params/ItemRowsModel.h"

#include "setup/ui/AppIcons.h"
#include "setup/params/ItemTable.h"

#include <QPixmap>

#include <array>
#include <unordered_map>

ItemRowsModel::ItemRowsModel(int firstRightColumn, QObject* parent)
    : QAbstractTableModel(parent), firstRightColumn_(firstRightColumn)
{
}

int ItemRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ItemRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant ItemRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ItemRow& row = Row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return index.column() < row.texts.size() ? row.texts[index.column()] : QString();
    case Qt::ToolTipRole:
        // A column too narrow for its text still shows it whole.
        return index.column() < row.texts.size() ? row.texts[index.column()] : QString();
    case Qt::DecorationRole:
        if (index.column() == 0)
            return RowImagePixmap(row.image);
        return {};
    case Qt::TextAlignmentRole:
        if (firstRightColumn_ >= 0 && index.column() >= firstRightColumn_)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::UserRole:
        return QVariant::fromValue(row.key);
    default:
        return {};
    }
}

QVariant ItemRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= titles_.size())
        return {};
    if (role == Qt::DisplayRole)
        return titles_[section];
    if (role == Qt::TextAlignmentRole && firstRightColumn_ >= 0 && section >= firstRightColumn_)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && section < tips_.size() && !tips_[section].isEmpty())
        return tips_[section];
    return {};
}

void ItemRowsModel::SetTitleTips(const QStringList& tips)
{
    tips_ = tips;
    if (!titles_.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(titles_.size()) - 1);
}

void ItemRowsModel::SetTitles(const QStringList& titles)
{
    if (titles.size() == titles_.size()) {
        titles_ = titles;
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(titles_.size()) - 1);
        return;
    }
    beginResetModel();
    titles_ = titles;
    endResetModel();
}

void ItemRowsModel::SetRows(std::vector<ItemRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ItemRowsModel::Reorder(const std::vector<uint32_t>& keys)
{
    std::unordered_map<uint32_t, size_t> at;
    at.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i)
        at.emplace(rows_[i].key, i);
    std::vector<ItemRow> rows;
    rows.reserve(keys.size());
    for (uint32_t key : keys)
        if (const auto found = at.find(key); found != at.end())
            rows.push_back(std::move(rows_[found->second]));
    SetRows(std::move(rows));
}

int ItemRowsModel::FindKey(uint32_t key) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].key == key)
            return static_cast<int>(i);
    return -1;
}

void ItemRowsModel::SetText(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount())
        return;
    QStringList& texts = rows_[static_cast<size_t>(row)].texts;
    while (texts.size() <= column)
        texts.append(QString());
    if (texts[column] == text)
        return;
    texts[column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

void ItemRowsModel::SetImage(int row, int image)
{
    if (row < 0 || row >= rowCount() || rows_[static_cast<size_t>(row)].image == image)
        return;
    rows_[static_cast<size_t>(row)].image = image;
    emit dataChanged(index(row, 0), index(row, 0));
}

const QPixmap& RowImagePixmap(int image)
{
    static const std::array<QPixmap, 4> pixmaps = [] {
        std::array<QPixmap, 4> made;
        for (int i = 0; i < 4; ++i)
            made[static_cast<size_t>(i)] = AppPixmap(kRowImageIcons[i], 16);
        return made;
    }();
    return pixmaps[static_cast<size_t>(image & 3)];
}
