#include "setup/wizards/ui/CfgWizPage.h"

// Pages 1 and 2.0: to be built.
namespace {

const setup::PageTable kPg1Table{164, 32, "", {}, {}};
const setup::PageTable kPg2_0Table{166, 40, "", {}, {}};

}  // namespace

std::unique_ptr<CfgWizPage> MakeCfgWizPg1KEL(int drive)
{
    return std::make_unique<CfgWizPage>(kPg1Table, drive);
}

std::unique_ptr<CfgWizPage> MakeCfgWizPg2_0KEL(int drive)
{
    return std::make_unique<CfgWizPage>(kPg2_0Table, drive);
}

