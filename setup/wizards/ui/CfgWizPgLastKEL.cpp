#include "setup/wizards/ui/CfgWizPage.h"

// Pages 2.2, 3, 4 and 4.1: to be built.
namespace {

const setup::PageTable kPg2_2Table{389, 42, "", {}, {}};
const setup::PageTable kPg3Table{177, 34, "", {}, {}};
const setup::PageTable kPg4Table{388, 35, "", {}, {}};
const setup::PageTable kPg4_1Table{390, 35, "", {}, {}};

}  // namespace

std::unique_ptr<CfgWizPage> MakeCfgWizPg2_2KEL(int drive)
{
    return std::make_unique<CfgWizPage>(kPg2_2Table, drive);
}

std::unique_ptr<CfgWizPage> MakeCfgWizPg3KEL(int drive)
{
    return std::make_unique<CfgWizPage>(kPg3Table, drive);
}

std::unique_ptr<CfgWizPage> MakeCfgWizPg4KEL(int drive)
{
    return std::make_unique<CfgWizPage>(kPg4Table, drive);
}

std::unique_ptr<CfgWizPage> MakeCfgWizPg4_1KEL(int drive)
{
    return std::make_unique<CfgWizPage>(kPg4_1Table, drive);
}

