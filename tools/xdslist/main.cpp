// xdslist: takes no arguments, prints the table and always ends with 0.
#include "tools/xdslist/xdslist.h"

int main()
{
    xdslist::list_xds100_emulators();
    return 0;
}
