// The boxes of a descriptor load that failed, in the language in use.
#include "setup/core/DescriptorMessages.h"

#include "setup/core/LanguageLibrary.h"
#include "setup/model/DescriptorLoader.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DescriptorMessages, EveryOutcomeInTheLanguageInUse)
{
    auto spanish = std::make_shared<LanguageLibrary>();
    ASSERT_TRUE(spanish->Load(testsupport::SourcePath("data/lang/spanish/ltarvik.txt")));
    SetCurrentLanguageLibrary(spanish);

    DescriptorLoadResult missing;
    missing.status = DescriptorLoadStatus::FilesMissing;
    missing.missingFiles = {"DESCRIP\\0400\\PAR.CAS", "DESCRIP\\MOTOR.DSC"};
    DescriptorLoadResult items;
    items.status = DescriptorLoadStatus::ItemsFileFailed;
    items.failedFile = "DESCRIP\\GRU100\\descriptor.cfg";
    items.detail = "line 12";
    DescriptorLoadResult itemsBare = items;
    itemsBare.detail.clear();
    DescriptorLoadResult unsafe;
    unsafe.status = DescriptorLoadStatus::UnsafeName;
    unsafe.failedFile = "../x";

    struct Case {
        const char* name;
        DescriptorLoadResult result;
        std::string expected;
    };
    const Case cases[] = {
        {"loaded", DescriptorLoadResult{}, ""},
        {"files missing", missing,
         "No se pudieron leer estos archivos de descriptores:\nDESCRIP\\0400\\PAR.CAS\nDESCRIP\\MOTOR.DSC\n"
         "Copie de nuevo la carpeta de descriptores del regulador en DESCRIP."},
        {"items file with detail", items,
         "No se pudo leer el archivo de elementos DESCRIP\\GRU100\\descriptor.cfg: line 12. Compruebe la carpeta de "
         "descriptores del regulador."},
        {"items file", itemsBare,
         "No se pudo leer el archivo de elementos DESCRIP\\GRU100\\descriptor.cfg. Compruebe la carpeta de "
         "descriptores del regulador."},
        {"unsafe name", unsafe,
         "La carpeta de descriptores \"../x\" no es un nombre de carpeta v\xE1lido. Elija de nuevo la carpeta de "
         "versi\xF3n del regulador."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DescriptorLoadMessage(c.result), c.expected);
    }
    SetCurrentLanguageLibrary(nullptr);
}

}  // namespace
