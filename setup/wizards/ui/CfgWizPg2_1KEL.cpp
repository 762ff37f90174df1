#include "setup/wizards/ui/CfgWizPage.h"

// Page 2.1: to be built.
namespace {

const setup::PageTable kPg2_1Table{171, 41, "", {}, {}};

}  // namespace

std::unique_ptr<CfgWizPage> MakeCfgWizPg2_1KEL(int drive)
{
    return std::make_unique<CfgWizPage>(kPg2_1Table, drive);
}

