#pragma once
// The Table Blocks Definition File: a drive's positioning table on the PC,
// a sectioned key=value text (CIniFile) with every field of the 128 blocks.
//
//   [FILE_TYPE_INFO]  Version=1.0 or 2.0, TipoFichero=Table Blocks Definition File
//   [GENERAL_INFO]    BlockNumber=128, SoftVersion=, Device=
//   [BLOCK_<n>]       n = 1-128: CONDITIONAL_JMP (version 2.0 only), INCR_CNT,
//                     NEXT, LOOP, PROGOUT, TIME, FAST_INPUT, EVENT_TYPE,
//                     VEL_POS, POS_VAL, POS_MODE
//
// Version 2.0 carries the conditional jump; the drive's family and software
// version decide which version it takes (TableFileVersionFor), and a file
// of a higher version is refused.
#include "setup/model/NvTableInfo.h"

#include <cstdint>
#include <string>
#include <string_view>

class CIniFile;

inline constexpr const char* kTableFileType = "Table Blocks Definition File";

// Results of a load.
inline constexpr int kTableFileLoaded = 0;
inline constexpr int kTableFileBad = -1;        // unreadable, another type, unknown version, a value out of range
inline constexpr int kTableFileTooNew = -2;     // a version the drive does not take

// 1 for BEX below 103 and BEXi up to 100, else 2 (BEX from 103, every other
// family, no family). versionNumber as VersionToNumber gives it.
int TableFileVersionFor(int family, int32_t versionNumber);

// The whole file in a new CIniFile (file must be empty). Version 2 writes
// CONDITIONAL_JMP in every block.
void BuildTableFile(const NvTableInfo& table, int version, CIniFile& file);
// Builds the file for the drive and replaces path only once it is written
// whole; the old file stays on any failure. False with the reason in error.
bool SaveTableFile(const std::string& path, const NvTableInfo& table, int family, int32_t versionNumber,
                   std::string* error = nullptr);

// Why a file was refused, for messages and tests: the block (1-128, 0 for
// the header) and key of the first value out of range; empty for a load.
struct TableFileRefusal {
    int block = 0;
    std::string key;
};

// Fills table from a file read whole, for a drive that takes driveVersion
// (1 or 2). The table changes only on kTableFileLoaded; every block then
// differs from the drive (m_InDrive 0).
int ReadTableFile(const CIniFile& file, NvTableInfo& table, int driveVersion, TableFileRefusal* refusal = nullptr);
// A file by path, or its bytes (LF or CR LF), for the drive's family and
// version. kTableFileBad also when the path cannot be read.
int LoadTableFile(const std::string& path, NvTableInfo& table, int family, int32_t versionNumber,
                  TableFileRefusal* refusal = nullptr);
int LoadTableFileBytes(std::string_view bytes, NvTableInfo& table, int family, int32_t versionNumber,
                       TableFileRefusal* refusal = nullptr);
