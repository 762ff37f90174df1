#pragma once
// The PLC Errors Definition File (ERRORPLCINFO + language extension): for each
// logic error number the range of its information texts, and the texts by
// their global numbers. An ini file:
//   [FILE_TYPE_INFO]  TipoFichero=PLC Errors Definition File, Version=1.0
//   [ERROR_INFO_0], [ERROR_INFO_1] ... without gaps, each with ErrorNumber,
//   ErrorInfoBaseNumber, ErrorInfoLimitNumber and Error<n> keys from the base
//   number upwards.
#include <cstdint>
#include <map>
#include <string>

// The information-text numbers of one PLC error: base and limit.
struct Range_st {
    int32_t base = 0;
    int32_t limit = 0;
    bool operator==(const Range_st&) const = default;
};

using PlcErrorTexts = std::map<int32_t, std::string>;
using PlcErrorRanges = std::map<int32_t, Range_st>;

// Reads the file at path (a program path or an absolute one). 0 when the file
// is missing or its header is not the expected type and version: the maps
// then keep what they held. Otherwise both maps are emptied and filled, and
// 1 is returned. Sections are read from ERROR_INFO_0 until one lacks a number
// (or gives -1); a number that is not numeric reads 0. Texts are read from the
// base number for as long as consecutive keys exist (the limit does not stop
// them), a text "-" counts as absent, and a later section's text replaces an
// earlier one of the same number. Texts keep their whole length.
int ReadPlcErrorsFile(const std::string& path, PlcErrorTexts& texts, PlcErrorRanges& ranges);
