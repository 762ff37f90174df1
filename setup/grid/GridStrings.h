#pragma once
// The language-library strings and text-table entries the grid family shows;
// a test checks all three languages hold them.
#include "setup/core/NvTarvikInfo.h"

// Headings of the cam-file list: number, value, file.
inline constexpr int kStringCamNumber = 50850;
inline constexpr int kStringCamValue = 50851;
inline constexpr int kStringCamFile = 50852;

inline constexpr int kGridStringIds[] = {kStringCamNumber, kStringCamValue, kStringCamFile};

// A value the set grid refuses.
inline constexpr TextRef kTextSetGridInvalidValue{9, 19};

inline constexpr TextRef kGridTextRefs[] = {kTextSetGridInvalidValue};
