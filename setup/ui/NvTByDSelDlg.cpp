#include "setup/ui/NvTByDSelDlg.h"

#include "setup/ui/DialogSupport.h"
#include "setup/ui/SmallDialogRules.h"
#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "setup/core/NvTarvikInfo.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NvTByDSelDlg::NvTByDSelDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(DialogCaption(kDialogId));
    samplesEdit_ = WithId(new QLineEdit(this), 1632);
    periodEdit_ = WithId(new QLineEdit(this), 1633);
    perDivision_ = WithId(new QLabel(this), 1635);
    auto* grid = new QGridLayout;
    grid->addWidget(WithId(new QLabel(DialogText(kDialogId, 1634), this), 1634), 0, 0);
    grid->addWidget(samplesEdit_, 0, 1);
    grid->addWidget(WithId(new QLabel(DialogText(kDialogId, 1636), this), 1636), 1, 0);
    grid->addWidget(periodEdit_, 1, 1);
    grid->addWidget(WithId(new QLabel(DialogText(kDialogId, 1637), this), 1637), 2, 0);
    grid->addWidget(perDivision_, 2, 1);
    QPushButton* ok = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(MakeOkCancelRow(this, kDialogId, &ok));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
}

NvTByDSelDlg::~NvTByDSelDlg() = default;

int NvTByDSelDlg::exec()
{
    Populate();
    return QDialog::exec();
}

void NvTByDSelDlg::Populate()
{
    samplesEdit_->setText(QString::fromStdString(win::FormatUnsigned(samples_)));
    periodEdit_->setText(QString::fromStdString(win::FormatDouble(period_)));
    perDivision_->setText(QString::fromStdString(smalldialogs::TimePerDivisionText(samples_, period_)));
}

void NvTByDSelDlg::OnOk()
{
    const std::optional<uint32_t> samples = win::ParseUnsigned(Cp1252Bytes(samplesEdit_->text()));
    const std::optional<double> period = win::ParseDouble(Cp1252Bytes(periodEdit_->text()));
    if (!samples || !period || !smalldialogs::IsTimeBaseValid(*samples, *period)) {
        win::MessageBox(NvTarvikInfo::GetMainWindow(), "Incorrect value", "Error", win::MB_OK | win::MB_ICONERROR);
        return;
    }
    samples_ = *samples;
    period_ = *period;
    accept();
}
