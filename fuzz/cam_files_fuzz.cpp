// Arbitrary bytes as a cam project (.cpj) and as a cam file (.cam). Besides
// not crashing: what reads is within the limits, and written again it reads
// back the same and writes the same bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/camedit/CamProfile.h"

#include "fuzz/FuzzSupport.h"

using fuzzsupport::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    camedit::ReadError error;
    if (const auto project = camedit::ReadProject(bytes, &error)) {
        Require(project->points.size() <= camedit::kMaxPoints);
        const std::string text = camedit::WriteProject(*project);
        const auto again = camedit::ReadProject(text);
        Require(again.has_value() && *again == *project);
        Require(camedit::WriteProject(*again) == text);
    } else {
        Require(error.line >= 0 && !error.what.empty());
    }
    if (const auto cams = camedit::ReadCamFile(bytes, &error)) {
        Require(cams->size() <= camedit::kMaxCams);
        const std::string text = camedit::WriteCamFile(*cams);
        const auto again = camedit::ReadCamFile(text);
        Require(again.has_value() && *again == *cams);
    }
    return 0;
}
