#include "setup/ui/BitGrid.h"

#include "setup/ui/DialogSupport.h"
#include "platform/win/numbers.h"
#include "setup/core/NvTarvikInfo.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

// Bits of the row, most significant first, as the parameter's mask allows.
constexpr int kMaxBits = 32;

// Shows the bits of the bound parameter's value text, without editing.
class BitGridStandIn : public BitGrid {
public:
    BitGridStandIn(QWidget* parent, win::WindowId parentWindow) : parentWindow_(parentWindow)
    {
        table_ = WithId(new QTableWidget(1, 0, parent), 1390);
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table_->verticalHeader()->hide();
        table_->setShowGrid(true);
    }

    QWidget* Widget() override { return table_; }

    int Bind(int drive, const std::string& parameter, int set, uint32_t mask) override
    {
        if (!NvTarvikInfo::FindItem(drive, parameter))
            return -1;
        drive_ = drive;
        parameter_ = parameter;
        set_ = set;
        int bits = 0;
        while (bits < kMaxBits && (mask >> bits) != 0)
            ++bits;
        table_->setColumnCount(bits);
        for (int column = 0; column < bits; ++column) {
            const int bit = bits - 1 - column;
            table_->setHorizontalHeaderItem(column, new QTableWidgetItem(QString::number(bit)));
            table_->setColumnWidth(column, 28);
        }
        // One row of cells, and no room around it.
        table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const int frame = 2 * table_->frameWidth();
        table_->setFixedSize(bits * 28 + frame,
                             table_->horizontalHeader()->sizeHint().height() + table_->rowHeight(0) + frame);
        return 0;
    }

    void Refresh() override
    {
        std::string text;
        int32_t value = 0;
        const bool known = NvTarvikInfo::GetParameterValue(drive_, &value, parameter_, set_) == 0;
        for (int column = 0; column < table_->columnCount(); ++column) {
            const int bit = table_->columnCount() - 1 - column;
            const QString shown = known ? QString::number((static_cast<uint32_t>(value) >> bit) & 1u)
                                        : QStringLiteral("-");
            table_->setItem(0, column, new QTableWidgetItem(shown));
        }
        win::PostMessage(parentWindow_, VN_GRIDPARBITABIT_CHANGED, 0, 0);
    }

private:
    win::WindowId parentWindow_;
    QTableWidget* table_;
    int drive_ = -1;
    std::string parameter_;
    int set_ = 0;
};

BitGridFactory& Factory()
{
    static BitGridFactory factory;
    return factory;
}

}  // namespace

void SetBitGridFactory(BitGridFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<BitGrid> MakeBitGrid(QWidget* parent, win::WindowId parentWindow)
{
    if (Factory())
        if (std::unique_ptr<BitGrid> grid = Factory()(parent, parentWindow))
            return grid;
    return std::make_unique<BitGridStandIn>(parent, parentWindow);
}
