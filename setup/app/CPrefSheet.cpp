#include "setup/app/CPrefSheet.h"

#include "setup/app/CPrefPages.h"
#include "setup/ui/DialogSupport.h"
#include "setup/core/NvTarvikInfo.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kIdSheetOk = 117;
constexpr int kIdSheetCancel = 118;
constexpr int kPrefTable = 7;

}  // namespace

CPrefSheet::CPrefSheet(const CComSettings& com, const CMMISettings& mmi, std::string languageFolder, QWidget* parent,
                       int firstPage)
    : QDialog(parent), com_(com), mmi_(mmi), languageFolder_(std::move(languageFolder))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(TableText(kPrefTable, 0));

    tabs_ = new QTabWidget(this);
    // Every tab in sight: the sheet is as wide as its tab row.
    tabs_->setUsesScrollButtons(false);
    pages_ = {new CPrefComm(com_, tabs_),    new CPrefWorkdir(mmi_, tabs_), new CPrefIdioma(mmi_, languageFolder_, tabs_),
              new CPrefApp(mmi_, tabs_),     new CPrefBoot(mmi_, tabs_),    new CPrefOscilo(mmi_, tabs_)};
    const QString titles[] = {TableText(kPrefTable, 1), TableText(kPrefTable, 7),  TableText(kPrefTable, 5),
                              TableText(kPrefTable, 10), DialogCaption(142),       TableText(kPrefTable, 15)};
    for (int i = 0; i < kPageCount; ++i)
        tabs_->addTab(pages_[static_cast<size_t>(i)], titles[i]);

    QPushButton* ok = MakeButton(this, kIdSheetOk, DialogText(333, kIdSheetOk), kIconOk);
    QPushButton* cancel = MakeButton(this, kIdSheetCancel, DialogText(333, kIdSheetCancel), kIconCancel);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Escape and the close button end the sheet as Cancel does.
    connect(this, &QDialog::rejected, this, &QWidget::close);

    const int first = firstPage >= 0 && firstPage < kPageCount ? firstPage : kComm;
    tabs_->setCurrentIndex(first);
    OnPageChanged(first);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { OnPageChanged(index); });
}

CPrefPage* CPrefSheet::PageAt(int index) const
{
    return index >= 0 && index < kPageCount ? pages_[static_cast<size_t>(index)] : nullptr;
}

void CPrefSheet::OnPageChanged(int index)
{
    if (CPrefPage* left = PageAt(current_))
        left->Deactivate();
    current_ = index;
    if (CPrefPage* shown = PageAt(index))
        shown->Activate();
}

void CPrefSheet::OnOk()
{
    if (CPrefPage* shown = PageAt(current_))
        shown->Deactivate();
    hide();
    NvTarvikInfo::ApplyPreferences(com_, mmi_);
    close();
}
