#pragma once
// What the user is told when a drive's descriptor set did not load, in the
// language in use (the model's own Describe is the English form the
// simulator prints).
#include <string>

struct DescriptorLoadResult;

// Empty for a load that succeeded.
std::string DescriptorLoadMessage(const DescriptorLoadResult& result);
