#include "setup/wizards/ui/CfgWizPage.h"

namespace {

const setup::PageTable kPg0Table{165, 31, "", {}, {}};

}  // namespace

std::unique_ptr<CfgWizPage> MakeCfgWizPg0KEL(int drive)
{
    return std::make_unique<CfgWizPage>(kPg0Table, drive);
}
